// Dragging snap modules with the pointer through the click manager: previewing at the nearest
// point within 100 pixels, floating in front of a wall, and what a release leaves behind.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SnapTestScene.h"
#include "core/Surface.h"
#include "platform/math/Rotation.h"

namespace {

using Engine::Ref;
using StandardConfigurator::Draggable;
using StandardConfigurator::DraggableSnap;
using StandardConfigurator::Product;
using StandardConfigurator::SnapPoint;
using StandardConfigurator::Surface;

class SnapDragTest : public Testing::SnapTestScene {
protected:
    // Every test starts with one cabinet that offers two free points, lower and upper. Both
    // pointers belong to the cabinet and are valid only while it exists.
    SnapDragTest() {
        cabinet = Place("snap_cabinet");
        lower = &PointOf(*cabinet, "shelf_1");
        upper = &PointOf(*cabinet, "shelf_2");
        Frame();
    }

    // A wall 2 m ahead, facing the camera, 6 x 4 m.
    Surface& Wall() { return *world.Instantiate(Template("snap_wall")).GetComponent<Surface>(); }

    Product* cabinet = nullptr;
    SnapPoint* lower = nullptr;
    SnapPoint* upper = nullptr;
};

TEST_F(SnapDragTest, ACandidateIsOfferedUpToExactlyOneHundredPixels) {
    // The lower shelf lies on the screen's vertical centre line; the upper one 58 px above it,
    // so from these pointers it is always farther than 100 px.
    ASSERT_EQ(ScreenOf(*lower).x, 640.0f);
    struct Case {
        float offset;
        bool offered;
    };
    for (const Case c : {Case{100.0f, true}, Case{100.5f, false}}) {
        SCOPED_TRACE(c.offset);
        DraggableSnap& module = SpawnModule("snap_shelf");
        HandPressTo(module);
        MoveTo(ScreenOf(*lower) + glm::vec2(c.offset, 0));
        ASSERT_TRUE(module.dragging);
        EXPECT_EQ(module.hoveredPoint.Get(), c.offered ? lower : nullptr);
        EXPECT_EQ(module.GetObject().IsActiveSelf(), c.offered) << "no wall to float over";
        EXPECT_EQ(module.IsValidPosition(), c.offered);
        Release();
    }
}

// Follows one drag from the preview to the attachment: the module may change its point as often as
// the pointer moves, and only the release occupies one.
TEST_F(SnapDragTest, ASpawnedModulePreviewsAtTheHoveredPointAndAttachesOnRelease) {
    DraggableSnap& module = SpawnModule("snap_shelf");
    HandPressTo(module);
    // Both points are within reach here, the upper at 30 px and the lower at about 65 px, so the
    // choice shows that the nearest wins and not the first in range.
    MoveTo(ScreenOf(*upper) + glm::vec2(30, 0));

    EXPECT_TRUE(module.dragging);
    EXPECT_EQ(Draggable::current.Get(), &module);
    EXPECT_EQ(module.hoveredPoint.Get(), upper);
    EXPECT_TRUE(module.GetObject().IsActiveSelf());
    // Equality holds without a tolerance because the preview stands exactly at the point, not at
    // the pointer 30 px beside it.
    EXPECT_EQ(module.GetTransform().GetPosition(), upper->GetTransform().GetPosition());
    EXPECT_FALSE(upper->occupied()) << "a preview does not occupy";

    // Now the lower point is 10 px away and the upper about 59 px, so the preview has to change
    // over in the middle of the drag.
    MoveTo(ScreenOf(*lower) + glm::vec2(-10, 0));
    EXPECT_EQ(module.hoveredPoint.Get(), lower);
    Release();

    EXPECT_EQ(module.point.Get(), lower);
    EXPECT_EQ(lower->GetOccupier(), &module);
    EXPECT_FALSE(upper->occupied());
    EXPECT_FALSE(module.dragging);
    EXPECT_FALSE(module.spawning);
    EXPECT_FALSE(Draggable::current);
    // The support tree follows from the occupied point; nothing else links the shelf to the
    // cabinet.
    EXPECT_EQ(module.product()->GetSupportProduct(), cabinet);
}

TEST_F(SnapDragTest, PressingAnAttachedModuleMovesItToAnotherPoint) {
    DraggableSnap& module = ModuleOf(*Place("snap_shelf"));
    ASSERT_TRUE(module.SetPoint(lower));
    // This press goes through the pointer ray, unlike HandPressTo in the spawning tests, so the
    // shelf must really be hit at this pixel.
    PressAt(ScreenOf(*lower));
    ASSERT_THAT(clickManager->currentPressed, ::testing::Contains(Ref<Engine::Component>(&module)))
        << "the pointer ray hits the shelf inside the open cabinet";

    MoveTo(ScreenOf(*upper));
    EXPECT_FALSE(lower->occupied()) << "the drag frees its point for the search";
    EXPECT_EQ(module.hoveredPoint.Get(), upper);
    Release();
    EXPECT_EQ(module.point.Get(), upper);
    EXPECT_FALSE(lower->occupied());
}

TEST_F(SnapDragTest, AModuleReleasedAwayFromEveryPointIsDestroyed) {
    DraggableSnap& module = SpawnModule("snap_shelf");
    // The module is destroyed by the release, so its reference must not be used afterwards. This
    // Ref is taken beforehand so that the product can still be asked whether it is alive.
    const Ref<Product> product = module.product();
    HandPressTo(module);
    // The pointer is 560 px to the right of the lower point, far outside the 100 px reach.
    MoveTo({1200, 650});
    EXPECT_FALSE(module.hoveredPoint);
    EXPECT_FALSE(module.GetObject().IsActiveSelf()) << "no surface to float over: hidden";
    Release();
    EXPECT_FALSE(IsAlive(product));
    // The registry must drop the entry itself, not keep a null where the product was.
    EXPECT_THAT(Product::All(), ::testing::Not(::testing::Contains(nullptr)));
    EXPECT_EQ(Product::All().size(), 1u) << "only the cabinet is left";
}

TEST_F(SnapDragTest, FloatingInFrontOfAWallIsOnlyAPreview) {
    // In front is the side the user looks from, whichever way the wall's normal points.
    for (const float turn : {0.0f, 180.0f}) {
        SCOPED_TRACE(turn);
        Surface& wall = Wall();
        // Turning the wall by 180 degrees reverses its normal but leaves it in the same plane, so
        // the same position is expected in both rounds.
        wall.GetTransform().SetLocalRotation(Engine::Rotation::FromEuler({0, turn, 0}));
        DraggableSnap& module = SpawnModule("snap_shelf");
        // A surface of the module itself, nearer the camera, must not catch it.
        Engine::SceneObject& top = module.GetObject().CreateChild("top");
        top.transform.SetLocalRotation(Engine::Rotation::FromEuler({0, 180, 0}));
        auto& topSurface = top.AddComponent<Surface>();
        topSurface.size = {10, 10};
        // The type matches the wall's, so the type cannot be what rules this surface out; only its
        // belonging to the dragged module can.
        topSurface.surfaceType = wall.surfaceType;
        module.GetTransform().SetLocalPosition({0, 1, 0});
        const Ref<Product> product = module.product();

        HandPressTo(module);
        const glm::vec2 pointer{1000, 500};
        MoveTo(pointer);
        EXPECT_FALSE(module.hoveredPoint);
        ASSERT_TRUE(module.GetObject().IsActiveSelf());
        const Engine::Ray ray = camera->ScreenPointToRay(pointer);
        float enter = 0;
        // The expected spot is worked out separately, by cutting the wall's plane with the camera
        // ray through the same pixel.
        ASSERT_TRUE(wall.ToPlane().Raycast(ray, enter));
        const glm::vec3 onWall = ray.GetPoint(enter);
        const glm::vec3 actual = module.GetTransform().GetPosition();
        EXPECT_NEAR(actual.x, onWall.x, 1e-4f);
        EXPECT_NEAR(actual.y, onWall.y, 1e-4f);
        // The wall lies at z 2 and the module is held 0.3 towards the camera: 2 - 0.3 = 1.7. The
        // shift runs along z only, so x and y stay those of the hit on the wall.
        EXPECT_NEAR(actual.z, 1.7f, 1e-4f) << "0.3 m in front of the wall";
        // Being shown is not the same as being placeable: a floating module is visible, yet its
        // position is invalid, and the release below destroys it.
        EXPECT_FALSE(module.IsValidPosition());
        MoveTo(pointer);
        EXPECT_NEAR(module.GetTransform().GetPosition().z, 1.7f, 1e-4f)
            << "now that the module is shown, its own surface is there too";

        Release();
        EXPECT_FALSE(IsAlive(product));
        // The wall has to go before the next round, which puts up its own in the same place.
        world.Destroy(wall.GetObject());
        Frame();
    }
}

TEST_F(SnapDragTest, TheFloatFollowsTheUisLastPointerEvent) {
    Wall();
    DraggableSnap& module = SpawnModule("snap_shelf");
    HandPressTo(module);
    // The input device and the UI are given different pointer positions, so the result shows which
    // of the two the float reads.
    input.MoveTo(1000, 500);
    ui.lastPointerPosition = {300, 400};
    Frame();
    const glm::vec3 actual = module.GetTransform().GetPosition();
    const Engine::Ray ray = camera->ScreenPointToRay({300, 400});
    // Solves the ray for the wall's plane z = 2: the distance still to cover in z divided by the
    // ray's z step. The module floats nearer than that, but its x and y are those of this hit.
    const float along = (2.0f - ray.origin.z) / ray.direction.z;
    EXPECT_NEAR(actual.x, ray.GetPoint(along).x, 1e-3f);
    EXPECT_NEAR(actual.y, ray.GetPoint(along).y, 1e-3f);
}

// A locked product cannot leave its parent, so a drag on it is handed over: the pressed list is
// replaced by the parent product and the parent's module.
TEST_F(SnapDragTest, DraggingALockedStartProductDragsItsParent) {
    Product* frame = Place("snap_frame");
    frame->GetTransform().SetLocalPosition({1.2f, 0.5f, 0});
    Frame();
    SnapPoint& hook = PointOf(*frame, "hook");
    // Nothing in the test attaches this shelf; the frame brings it along, already sitting on its
    // hook.
    DraggableSnap* locked = hook.GetOccupier();
    ASSERT_NE(locked, nullptr);
    DraggableSnap& frameModule = ModuleOf(*frame);

    PressAt(ScreenOf(hook));
    // The list holds the product first and its drag behaviour second, and the handover below keeps
    // this order.
    ASSERT_EQ(clickManager->currentPressed.size(), 2u);
    ASSERT_EQ(clickManager->currentPressed[1].Get(), locked) << "the pointer hits the shelf";
    MoveTo(ScreenOf(hook) + glm::vec2(0, 40));

    ASSERT_EQ(clickManager->currentPressed.size(), 2u);
    EXPECT_EQ(clickManager->currentPressed[0].Get(), frame);
    EXPECT_EQ(clickManager->currentPressed[1].Get(), &frameModule);
    EXPECT_FALSE(locked->dragging);
    EXPECT_EQ(locked->point.Get(), &hook) << "it stays on its parent";

    // The handover and the drag are checked on separate moves: the first swaps the pressed list,
    // and by this second one the frame must be dragging.
    MoveTo(ScreenOf(hook) + glm::vec2(0, 60));
    EXPECT_TRUE(frameModule.dragging);
    EXPECT_EQ(Draggable::current.Get(), &frameModule);
    // The locked shelf still occupies its hook while the frame is dragged, so it travels with its
    // parent.
    EXPECT_EQ(hook.GetOccupier(), locked);
}

}  // namespace
