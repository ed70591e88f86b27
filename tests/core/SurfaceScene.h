#pragma once
// A core scene with the surface fixtures at hand: walls and floors from their templates, and
// surface products placed on them by surface coordinates.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "core/DraggableSurfaceObject.h"
#include "core/Product.h"
#include "core/Surface.h"
#include "core/SurfaceCollider.h"
#include "support/CoreScene.h"

namespace Testing {

class SurfaceScene : public CoreScene, public ::testing::Test {
public:
    // The previous test's world is gone by now, so whatever it registered must be too; the
    // suite's end checks the last one.
    void SetUp() override { ExpectRegistriesEmpty(); }
    static void TearDownTestSuite() {
        ExpectRegistriesEmpty();
        EXPECT_FALSE(StandardConfigurator::ClickManager::instance);
    }
    static void ExpectRegistriesEmpty() {
        EXPECT_TRUE(StandardConfigurator::Product::All().empty());
        EXPECT_FALSE(StandardConfigurator::Draggable::current);
        EXPECT_TRUE(StandardConfigurator::RuntimeUndo::undoHistory.empty());
    }

    // A room surface (a template without a product), optionally moved.
    StandardConfigurator::Surface& AddSurface(const std::string& templateName) {
        Engine::SceneObject& object = world.Instantiate(Template(templateName));
        auto* surface = object.GetComponent<StandardConfigurator::Surface>();
        EXPECT_NE(surface, nullptr) << templateName << " has no Surface";
        return *surface;
    }
    StandardConfigurator::Surface& AddSurface(const std::string& templateName,
                                              const glm::vec3& position, glm::vec2 size) {
        StandardConfigurator::Surface& surface = AddSurface(templateName);
        surface.GetTransform().SetLocalPosition(position);
        surface.size = size;
        return surface;
    }

    // A surface product registered on `surface` at `localPos`.
    StandardConfigurator::SurfaceCollider& PlaceOn(const std::string& templateName,
                                                   StandardConfigurator::Surface& surface,
                                                   glm::vec2 localPos) {
        StandardConfigurator::Product* product = Place(templateName);
        EXPECT_NE(product, nullptr) << templateName << " has no Product";
        StandardConfigurator::SurfaceCollider* footprint = product->surfaceCollider();
        EXPECT_NE(footprint, nullptr) << templateName << " has no SurfaceCollider";
        footprint->SetSurface(&surface);
        footprint->SetPosition(localPos);
        return *footprint;
    }

    static StandardConfigurator::DraggableSurfaceObject& DragOf(
        StandardConfigurator::SurfaceCollider& footprint) {
        auto* drag = footprint.GetComponent<StandardConfigurator::DraggableSurfaceObject>();
        EXPECT_NE(drag, nullptr);
        return *drag;
    }

    // The pixel under which the pointer ray meets `surface` at `localPoint`.
    [[nodiscard]] glm::vec2 PixelOn(const StandardConfigurator::Surface& surface,
                                    glm::vec2 localPoint) const {
        return ScreenOf(surface.LocalToWorld(localPoint));
    }
};

// Points and rectangles within a tolerance, with both values in the failure message.
[[nodiscard]] inline ::testing::AssertionResult Near(glm::vec2 actual, glm::vec2 expected,
                                                     float tolerance) {
    if (std::fabs(actual.x - expected.x) <= tolerance &&
        std::fabs(actual.y - expected.y) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ") is not within " << tolerance << " of ("
           << expected.x << ", " << expected.y << ")";
}
[[nodiscard]] inline ::testing::AssertionResult Near(const Engine::Rect& actual,
                                                     const Engine::Rect& expected,
                                                     float tolerance) {
    if (Near(actual.min(), expected.min(), tolerance) &&
        Near(actual.size(), expected.size(), tolerance)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.width << ", " << actual.height
           << ") is not within " << tolerance << " of (" << expected.x << ", " << expected.y << ", "
           << expected.width << ", " << expected.height << ")";
}

}  // namespace Testing

#define EXPECT_VEC2_NEAR(actual, expected, tolerance) \
    EXPECT_TRUE(::Testing::Near((actual), (expected), (tolerance)))
#define EXPECT_RECT_NEAR(actual, expected, tolerance) \
    EXPECT_TRUE(::Testing::Near((actual), (expected), (tolerance)))
