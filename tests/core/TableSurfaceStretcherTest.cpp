/*
 * Checks that a table's side and end surfaces follow its length and that products standing on them
 * are carried along. Each test starts from a table placed on a floor, changes the length and
 * re-enables the stretcher, then reads the named part surfaces. Lengths are checked against the
 * authored table of 1.2, whose sides are 0.2 shorter than the table.
 */
#include "core/TableSurfaceStretcher.h"

#include <gtest/gtest.h>

#include <string>

#include "SurfaceScene.h"

using namespace StandardConfigurator;

namespace {

using StandardConfigurator::Surface;
using StandardConfigurator::SurfaceCollider;

constexpr float kTolerance = 1e-4f;

class TableSurfaceStretcherTest : public Testing::SurfaceScene {
protected:
    void SetUp() override {
        // Runs first because it expects empty registries, which the table placed below would fill.
        SurfaceScene::SetUp();
        table = &PlaceOn("surface_table", AddSurface("surface_floor"), {0, 0}).GetObject();
        stretcher = table->GetComponent<TableSurfaceStretcher>();
        ASSERT_NE(stretcher, nullptr);
    }
    [[nodiscard]] Surface& Part(const std::string& name) const {
        // The name must belong to a part with a Surface, as both lookups are dereferenced
        // directly.
        return *table->Find(name)->GetComponent<Surface>();
    }
    void Stretch(float length) {
        // The length must be set before the stretcher is enabled again, since enabling is what
        // applies it.
        stretcher->length = length;
        stretcher->SetEnabled(false);
        stretcher->SetEnabled(true);
    }

    Engine::SceneObject* table = nullptr;
    TableSurfaceStretcher* stretcher = nullptr;
};

TEST_F(TableSurfaceStretcherTest, SidesTakeTheLengthAndEndsMoveToTheTablesEnds) {
    // Applied once already when the table was created, with its authored length of 1.2.
    EXPECT_FLOAT_EQ(Part("side_front").size.x, 1.0f);
    EXPECT_FLOAT_EQ(Part("end_left").GetTransform().localPosition.x, -0.6f);

    // One length above the authored 1.2 and one below. Going from 2.0 to 0.8 also shows that sizes
    // come from the length itself, not from the previous stretch: the sides become 0.6 and the
    // ends move to -0.4 and 0.4.
    for (const float length : {2.0f, 0.8f}) {
        SCOPED_TRACE(length);
        Stretch(length);
        EXPECT_FLOAT_EQ(Part("side_front").size.x, length - 0.2f);
        EXPECT_FLOAT_EQ(Part("side_back").size.x, length - 0.2f);
        EXPECT_FLOAT_EQ(Part("side_front").size.y, 0.3f) << "only the width changes";
        EXPECT_FLOAT_EQ(Part("end_left").GetTransform().localPosition.x, -length / 2);
        EXPECT_FLOAT_EQ(Part("end_right").GetTransform().localPosition.x, length / 2);
        EXPECT_FLOAT_EQ(Part("end_middle").GetTransform().localPosition.x, length / 2)
            << "an end at x = 0 counts as the positive end";
        const glm::vec3 end = Part("end_left").GetTransform().localPosition;
        EXPECT_FLOAT_EQ(end.y, 0.75f);
        EXPECT_FLOAT_EQ(end.z, 0.0f);
        EXPECT_FLOAT_EQ(Part("end_left").size.x, 0.2f) << "ends keep their size";
    }
}

TEST_F(TableSurfaceStretcherTest, ProductsOnTheTableFollowAndStayInside) {
    Surface& side = Part("side_front");
    Surface& end = Part("end_right");
    // The vase's footprint is 0.2 x 0.2 around its origin.
    SurfaceCollider& onSide = PlaceOn("surface_vase", side, {0.35f, 0});
    SurfaceCollider& onEnd = PlaceOn("surface_vase", end, {0, 0.2f});

    // At the authored length the side spans [-0.5, 0.5], so the vase at 0.35 fits. Now its half
    // width of 0.1 and the 0.01 gap leave 0.3 - 0.01 - 0.1 = 0.19.
    Stretch(0.8f);
    // The side is now [-0.3, 0.3] wide: pulled back to 0.01 inside its right edge.
    EXPECT_VEC2_NEAR(onSide.localPos, glm::vec2(0.19f, 0), kTolerance);
    EXPECT_NEAR(glm::distance(onSide.GetTransform().GetPosition(), side.LocalToWorld({0.19f, 0})),
                0, kTolerance);
    // The end moved in by 0.2 and took its vase along, at the same surface coordinates.
    EXPECT_VEC2_NEAR(onEnd.localPos, glm::vec2(0, 0.2f), kTolerance);
    // The vase sits at x = 0 on the end, so its world x equals the end's new position, 0.8 / 2.
    EXPECT_NEAR(onEnd.GetTransform().GetPosition().x, 0.4f, kTolerance);
    EXPECT_NEAR(glm::distance(onEnd.GetTransform().GetPosition(), end.LocalToWorld({0, 0.2f})), 0,
                kTolerance);
}

}  // namespace
