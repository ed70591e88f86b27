// The placement rules on the demo catalogue in the demo room, driven by the pointer as a user
// drives them: products on different surfaces keep apart, a shelf out of the menu floats where
// the user can see it, and a finish change keeps one finish entry per material group.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "camera/MOPZCamera.h"
#include "core/ClickManager.h"
#include "core/Surface.h"
#include "core/SurfaceCollider.h"
#include "core/SurfaceHit.h"
#include "furniture/KorvanDraggableSurfaceObject.h"
#include "furniture/KorvanProductSpawner.h"
#include "persistence/CatalogueScene.h"
#include "platform/math/Rotation.h"
#include "platform/render/Camera.h"

using namespace Furniture;
using namespace StandardConfigurator;

namespace {

using StandardConfigurator::RuntimeUndo;
using StandardConfigurator::Surface;
using StandardConfigurator::SurfaceCollider;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;

class CatalogueRoomPlacementTest : public Testing::CatalogueScene {
protected:
    CatalogueRoomPlacementTest() : CatalogueScene(true) {
        world.CreateObject("Input").AddComponent<StandardConfigurator::ClickManager>();
        camera = Engine::Camera::GetMain(world);
        camera->SetPixelSize(kScreenWidth, kScreenHeight);
        input.SetDpi(100);
        input.SetScreenSize(kScreenWidth, kScreenHeight);
        // The views below are fixed by each test, not by the orbit.
        for (StandardConfigurator::MOPZCamera* orbit :
             world.FindAll<StandardConfigurator::MOPZCamera>())
            orbit->SetEnabled(false);
        Frame();
    }

    void LookFrom(const glm::vec3& eye, const glm::vec3& target) {
        Engine::Transform& pose = camera->GetTransform();
        pose.SetPosition(eye);
        pose.SetRotation(Engine::Rotation::LookRotation(target - eye, {0, 1, 0}));
    }

    Surface& RoomSurface(const std::string& name) {
        Engine::SceneObject* object = world.Find("Room/" + name + "/surface");
        EXPECT_NE(object, nullptr) << "the room has no " << name;
        return *object->GetComponent<Surface>();
    }

    // A product of that key on the surface at `at` (surface coordinates), with its start
    // products, grounded as the furniture spawner grounds it.
    KorvanProduct& PlaceOn(const std::string& key, Surface& surface, glm::vec2 at) {
        KorvanProduct& product = Place(Template(key));
        SurfaceCollider& footprint = *product.surfaceCollider();
        footprint.SetSurface(&surface);
        footprint.SetPosition(at);
        Frames(2);
        product.GetComponent<KorvanDraggableSurfaceObject>()->CheckGrounded();
        Frame();
        return product;
    }

    [[nodiscard]] glm::vec2 ScreenOf(const glm::vec3& point) const {
        const glm::vec3 screen = camera->WorldToScreenPoint(point);
        EXPECT_TRUE(screen.z > 0 && screen.x >= 0 && screen.x < kScreenWidth && screen.y >= 0 &&
                    screen.y < kScreenHeight)
            << "(" << point.x << ", " << point.y << ", " << point.z << ") is off the screen";
        return {screen.x, screen.y};
    }

    void PressAt(glm::vec2 pixel) {
        PointAt(pixel);
        input.Press(0);
        Frame();
    }
    void PointAt(glm::vec2 pixel) {
        input.MoveTo(pixel.x, pixel.y);
        ui.lastPointerPosition = pixel;
    }
    void MoveTo(glm::vec2 pixel) {
        PointAt(pixel);
        Frame();
    }
    void Release() {
        input.Release(0);
        Frame();
    }

    // Presses the product at `grab` (its own coordinates), drags it so that its footprint is
    // carried to `target` on its surface, holds it there for the physics steps to see it, and
    // releases it.
    void DragTo(KorvanProduct& product, const glm::vec3& grab, glm::vec2 target) {
        SurfaceCollider& footprint = *product.surfaceCollider();
        const Surface& surface = *footprint.surface;
        const glm::vec2 pressed = ScreenOf(product.GetTransform().TransformPoint(grab));
        StandardConfigurator::SurfaceHit hit;
        ASSERT_TRUE(surface.Raycast(camera->ScreenPointToRay(pressed), hit));
        const glm::vec2 goal = hit.pointUnclamped + (target - footprint.localPos);
        const glm::vec2 released = ScreenOf(surface.LocalToWorld(goal));
        PressAt(pressed);
        MoveTo(pressed + (released - pressed) * 0.5f);
        MoveTo(released);
        Frames(3);
        Release();
    }

    Engine::Camera* camera = nullptr;
};

TEST_F(CatalogueRoomPlacementTest, AProductDroppedIntoOneOnAnotherSurfaceGoesBack) {
    ASSERT_TRUE(roomLoaded) << roomLoaded.ToString();
    // The Nordvik cabinet stands on its legs against the back wall at the left corner.
    Surface& back = RoomSurface("Walls/Back");
    KorvanProduct& fixed = PlaceOn("nordvik_cabinet_80", back, {-2.59f, 0});
    struct Case {
        const char* name;
        const char* key;
        const char* surface;
        glm::vec2 start;
        // Where the drag puts the moved product, grabbed on its surface's plane.
        glm::vec2 into, beside;
        glm::vec3 grab;
    };
    // The left wall's x runs towards the back wall, the floor's y towards the camera.
    for (const Case& c : {
             Case{"cabinet on the left wall into the corner",
                  "nordvik_cabinet_80",
                  "Walls/Left",
                  {0, 0},
                  {2.09f, 0},
                  {1.5f, 0},
                  {0, 0.35f, 0}},
             Case{"table on the floor into the cabinet",
                  "lunde_table_60",
                  "Floor",
                  {-2.0f, -1.0f},
                  {-2.4f, -2.6f},
                  {-1.2f, -2.6f},
                  {0, 0, 0}},
         }) {
        SCOPED_TRACE(c.name);
        LookFrom({0.5f, 1.9f, 0.2f}, {-2.5f, 0.4f, 2.6f});
        KorvanProduct& moved = PlaceOn(c.key, RoomSurface(c.surface), c.start);
        SurfaceCollider& footprint = *moved.surfaceCollider();
        const glm::vec2 start = footprint.localPos;
        RuntimeUndo::ClearHistory(true, true);

        DragTo(moved, c.grab, c.into);
        EXPECT_NEAR(footprint.localPos.x, start.x, 1e-4f) << "reverted to where the press began";
        EXPECT_NEAR(footprint.localPos.y, start.y, 1e-4f);
        EXPECT_EQ(footprint.surface.Get(), &RoomSurface(c.surface));
        EXPECT_TRUE(RuntimeUndo::undoHistory.empty());

        // Clear of it, the same drag is a move.
        DragTo(moved, c.grab, c.beside);
        EXPECT_NEAR(footprint.localPos.x, c.beside.x, 0.02f);
        EXPECT_EQ(RuntimeUndo::undoHistory.size(), 1u);
        EXPECT_FALSE(fixed.draggable()->isColliding);
        world.Destroy(moved.GetObject());
        Frame();
    }
}

TEST_F(CatalogueRoomPlacementTest, AShelfOutOfTheMenuFloatsOnTheRoomsSideOfEverySurface) {
    ASSERT_TRUE(roomLoaded) << roomLoaded.ToString();
    // No cabinet stands in the room, so no point is ever offered and the shelf only floats.
    struct Case {
        const char* surface;
        glm::vec3 pointed;
        glm::vec3 intoTheRoom;
    };
    for (const Case& c : {Case{"Walls/Back", {0.4f, 1.4f, 3.5f}, {0, 0, -1}},
                          Case{"Walls/Left", {-3.0f, 1.2f, 2.0f}, {1, 0, 0}},
                          Case{"Walls/Right", {3.0f, 1.2f, 2.0f}, {-1, 0, 0}},
                          Case{"Floor", {0.5f, 0, 1.5f}, {0, 1, 0}}}) {
        SCOPED_TRACE(c.surface);
        LookFrom({0, 1.6f, -2.0f}, {0, 1.0f, 2.0f});
        auto& entry = world.CreateObject("Menu entry").AddComponent<KorvanProductSpawner>();
        entry.draggable =
            Template("nordvik_shelf_80").GetComponent<StandardConfigurator::Draggable>();
        PressAt({5, 5});
        StandardConfigurator::Draggable* shelf = entry.Spawn();
        ASSERT_NE(shelf, nullptr);
        const Engine::Ref<StandardConfigurator::Draggable> alive(shelf);
        MoveTo(ScreenOf(c.pointed));
        MoveTo(ScreenOf(c.pointed));

        ASSERT_TRUE(shelf->GetObject().IsActiveSelf());
        const glm::vec3 at = shelf->GetTransform().GetPosition();
        const glm::vec3 expected = c.pointed + c.intoTheRoom * 0.3f;
        EXPECT_NEAR(at.x, expected.x, 1e-3f);
        EXPECT_NEAR(at.y, expected.y, 1e-3f);
        EXPECT_NEAR(at.z, expected.z, 1e-3f);
        Release();
        Frame();
        EXPECT_FALSE(alive) << "floating is only a preview";
        world.Destroy(entry.GetObject());
    }
}

TEST_F(CatalogueRoomPlacementTest, AFinishChangeKeepsOneEntryPerMaterialGroupOnEveryPart) {
    auto ids = [](const KorvanProduct& product) {
        std::vector<std::string> out;
        for (const Engine::Ref<KorvanMaterial>& finish : product.hMaterials)
            out.push_back(finish ? finish->id : "-");
        return out;
    };
    using Ids = std::vector<std::string>;
    struct Case {
        int group;
        const char* finish;
        Ids cabinet, shelf, legs;
    };
    // The shelf offers lacquer (31) and white (10) and turns black (72) into white; the legs
    // offer black and brass; both have the one group.
    for (const Case& c :
         {Case{1, "31", {"10", "31"}, {"10"}, {"72"}}, Case{1, "72", {"10", "72"}, {"10"}, {"72"}},
          Case{0, "31", {"31", "10"}, {"31"}, {"72"}},
          Case{0, "72", {"72", "10"}, {"10"}, {"72"}}}) {
        SCOPED_TRACE(std::to_string(c.group) + " " + c.finish);
        KorvanProduct& cabinet = Place(Template("nordvik_cabinet_80"));
        Frames(2);
        KorvanProduct& shelf = Attach(cabinet, 1, "nordvik_shelf_80");
        Frames(2);
        auto* legs =
            dynamic_cast<KorvanProduct*>(PointNumbered(cabinet, 4)->GetOccupier()->product());
        ASSERT_NE(legs, nullptr);

        KorvanMaterial* finish = nullptr;
        ASSERT_TRUE(ResourceLookup::TryGetReference(c.finish, finish));
        cabinet.ChangeMaterial(finish, c.group, true);
        EXPECT_EQ(ids(cabinet), c.cabinet);
        EXPECT_EQ(ids(shelf), c.shelf);
        EXPECT_EQ(ids(*legs), c.legs);
        world.Destroy(cabinet.GetObject());
        for (KorvanProduct* part : {&shelf, legs})
            world.Destroy(part->GetObject());
        Frame();
    }
}

}  // namespace
