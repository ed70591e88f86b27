// The snap module's placement operations and its search for the nearest free, allowed and
// unobstructed snap point on screen.

#include <cmath>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SnapTestScene.h"
#include "platform/math/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using StandardConfigurator::DraggableSnap;
using StandardConfigurator::Product;
using StandardConfigurator::SnapPoint;

// Comparing the components one by one lets a failure name the axis that is off.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Every test starts with one cabinet that offers two snap points. The point pointers stay valid as
// long as the cabinet does, so tests move the cabinet but do not destroy it.
class DraggableSnapTest : public Testing::SnapTestScene {
protected:
    DraggableSnapTest() {
        cabinet = Place("snap_cabinet");
        lower = &PointOf(*cabinet, "shelf_1");
        upper = &PointOf(*cabinet, "shelf_2");
    }

    // This form passes no candidate list, so the module looks through the existing snap points.
    // Tests that must rule out a fallback to another point call the overload with an explicit
    // list.
    SnapPoint* Nearest(DraggableSnap& module, glm::vec2 pointer, float& distance) {
        return module.GetNearestPoint(*camera, pointer, distance);
    }
    SnapPoint* Nearest(DraggableSnap& module, glm::vec2 pointer) {
        float distance = 0;
        return Nearest(module, pointer, distance);
    }

    // A collider-only object (no product) or a product, centred on a world point.
    Engine::BoxCollider& Obstacle(const glm::vec3& at, Engine::SceneObject* parent = nullptr) {
        Engine::SceneObject& object = world.CreateObject("obstacle", parent);
        // The position is set in world space after the parent is assigned, so an obstacle under
        // the cabinet still lands exactly at the given place.
        object.transform.SetPosition(at);
        auto& box = object.AddComponent<Engine::BoxCollider>();
        box.size = glm::vec3(0.1f);
        return box;
    }
    Product& Block(const glm::vec3& at) {
        Product& block = *Place("snap_block");
        block.GetTransform().SetPosition(at);
        return block;
    }

    Product* cabinet = nullptr;
    SnapPoint* lower = nullptr;
    SnapPoint* upper = nullptr;
};

TEST_F(DraggableSnapTest, SetPointTakesThePointsWorldPoseAndLocalScaleAndOccupiesIt) {
    // The cabinet is moved and turned, and the point is tilted and mirrored on top of that. World
    // and local pose therefore differ, and a module that copied the point's local pose would fail
    // the checks below.
    cabinet->GetTransform().SetLocalPosition({1, 0, 2});
    cabinet->GetTransform().SetLocalRotation(Engine::Rotation::FromEuler({0, 30, 0}));
    lower->GetTransform().SetLocalScale({-1, 1, 1});
    lower->GetTransform().SetLocalRotation(Engine::Rotation::FromEuler({0, 0, 10}));
    DraggableSnap& module = ModuleOf(*Place("snap_shelf"));

    EXPECT_TRUE(module.SetPoint(lower));
    ExpectNear(module.GetTransform().GetPosition(), lower->GetTransform().GetPosition());
    // The angle between the rotations is compared instead of the components, because a quaternion
    // and its negative describe the same rotation.
    EXPECT_LT(Engine::Rotation::Angle(module.GetTransform().GetRotation(),
                                      lower->GetTransform().GetRotation()),
              1e-3f);
    EXPECT_EQ(module.GetTransform().localScale, glm::vec3(-1, 1, 1)) << "mirrors the module";
    EXPECT_EQ(module.point.Get(), lower);
    EXPECT_EQ(lower->GetOccupier(), &module);
    EXPECT_EQ(module.product()->GetSupportProduct(), cabinet);
    EXPECT_TRUE(module.IsValidPosition());

    // Passing null counts as a success and clears both sides of the link: the point loses its
    // occupier and the module loses its point, after which the position is no longer valid.
    EXPECT_TRUE(module.SetPoint(nullptr));
    EXPECT_FALSE(lower->occupied());
    EXPECT_FALSE(module.point);
    EXPECT_FALSE(module.IsValidPosition());
}

TEST_F(DraggableSnapTest, PreviewPlacesWithoutOccupying) {
    DraggableSnap& module = ModuleOf(*Place("snap_shelf"));
    module.PreviewAtPoint(upper);
    ExpectNear(module.GetTransform().GetPosition(), upper->GetTransform().GetPosition());
    EXPECT_FALSE(upper->occupied());
    EXPECT_FALSE(module.point);
    // A null preview moves nothing, so the module stays where the last preview put it.
    module.PreviewAtPoint(nullptr);
    ExpectNear(module.GetTransform().GetPosition(), upper->GetTransform().GetPosition());
}

TEST_F(DraggableSnapTest, SetPointOntoAPointHeldByAnotherModuleFailsLeavingTheOldPointFree) {
    DraggableSnap& holder = ModuleOf(*Place("snap_shelf"));
    DraggableSnap& mover = ModuleOf(*Place("snap_shelf"));
    ASSERT_TRUE(holder.SetPoint(lower));
    ASSERT_TRUE(mover.SetPoint(upper));
    // The pose is kept to show that a refused move does not shift the module. SetPoint gives up
    // the old point before it tries the new one, so after a failure the upper point is free
    // although the module still refers to it.
    const glm::vec3 before = mover.GetTransform().GetPosition();

    EXPECT_FALSE(mover.SetPoint(lower));
    EXPECT_EQ(lower->GetOccupier(), &holder);
    EXPECT_FALSE(upper->occupied()) << "detached from its old point";
    EXPECT_EQ(mover.point.Get(), upper) << "the reference is left as it was";
    EXPECT_EQ(mover.GetTransform().GetPosition(), before);

    // A module may be set again on the point it already holds, since its own occupation does not
    // count as a conflict.
    EXPECT_TRUE(holder.SetPoint(lower)) << "its own point again";
    EXPECT_EQ(lower->GetOccupier(), &holder);
}

TEST_F(DraggableSnapTest, SetPointNeverFreesAPointThatAnotherModuleHasTakenSince) {
    DraggableSnap& hidden = ModuleOf(*Place("snap_shelf"));
    DraggableSnap& taker = ModuleOf(*Place("snap_shelf"));
    ASSERT_TRUE(hidden.SetPoint(upper));
    upper->SetOccupier(nullptr);  // what hiding the module by undo does; it keeps its point
    ASSERT_TRUE(taker.SetPoint(upper));

    // The hidden module still refers to the upper point, so this call treats it as the old point
    // to leave. It may free a point only while it is the occupier itself. Otherwise it would evict
    // the taker and then succeed.
    EXPECT_FALSE(hidden.SetPoint(upper));
    EXPECT_EQ(upper->GetOccupier(), &taker);
}

TEST_F(DraggableSnapTest, FitsOnlyFreeOrOwnVisibleAllowedPointsOfOtherProducts) {
    DraggableSnap& module = ModuleOf(*Place("snap_shelf"));
    DraggableSnap& other = ModuleOf(*Place("snap_shelf"));
    DraggableSnap& frame = ModuleOf(*Place("snap_frame"));
    // The two hooks come from the same template and differ only in their owner. The refusal of one
    // and the acceptance of the other can thus only come from ownership.
    SnapPoint& ownHook = PointOf(*frame.product(), "hook");
    SnapPoint& otherHook = PointOf(*Place("snap_frame"), "hook");
    DraggableSnap& untemplated = ModuleOf(*Place("snap_shelf"));
    untemplated.product()->sourceTemplate = nullptr;

    // This check on the still free point is the baseline for the refusal that follows once the
    // other module has taken it.
    EXPECT_TRUE(module.FitsOn(*lower));
    ASSERT_TRUE(other.SetPoint(lower));
    EXPECT_FALSE(module.FitsOn(*lower)) << "occupied by another module";
    EXPECT_TRUE(other.FitsOn(*lower)) << "the point it occupies";
    EXPECT_FALSE(frame.FitsOn(ownHook)) << "one of its own points";
    EXPECT_TRUE(frame.FitsOn(otherHook));
    EXPECT_FALSE(untemplated.FitsOn(*upper)) << "a module without a template fits nowhere";
    // The list is unset last, because the check before it needs the upper point with its list
    // intact: there the missing template must be the only reason for the refusal.
    upper->allowedProducts.variable = nullptr;
    EXPECT_FALSE(module.FitsOn(*upper)) << "an unset list accepts nothing";
}

TEST_F(DraggableSnapTest, NearestIsTheClosestOnScreenAndTiesKeepTheListOrder) {
    Product* twin = Place("snap_cabinet");
    // The twin stands exactly where the first cabinet does, so both lower points project to the
    // same pixel and their distances tie.
    SnapPoint& twinLower = PointOf(*twin, "shelf_1");
    // The two cabinets stand in each other; only the order is looked at here.
    for (SnapPoint* point : SnapPoint::All()) {
        point->collisionCheck = false;
    }
    DraggableSnap& module = SpawnModule("snap_shelf");
    const glm::vec2 pointer = ScreenOf(*lower) + glm::vec2(0, 20);

    float distance = 0;
    EXPECT_EQ(Nearest(module, pointer, distance), lower) << "created first";
    EXPECT_FLOAT_EQ(distance, 20.0f);
    // With the twin's point listed first the same tie goes to the twin. The order of the given
    // list decides, and the default search merely happens to list older points first.
    EXPECT_EQ(module.GetNearestPoint(*camera, pointer, {&twinLower, lower}, distance), &twinLower);
    EXPECT_EQ(Nearest(module, ScreenOf(*upper) - glm::vec2(0, 25)), upper);

    // An occupied point is skipped for other modules but stays the occupier's own best choice.
    DraggableSnap& holder = ModuleOf(*Place("snap_shelf"));
    // Once the lower point is taken, the other module gets the twin's point at the same distance,
    // while the holder is still offered the point it occupies.
    ASSERT_TRUE(holder.SetPoint(lower));
    EXPECT_EQ(Nearest(module, pointer), &twinLower);
    EXPECT_EQ(Nearest(holder, pointer), lower);
}

TEST_F(DraggableSnapTest, NothingToOfferLeavesTheDistanceInfinite) {
    DraggableSnap& module = SpawnModule("snap_shelf");
    // The distance starts at 0, so the infinity checked below must have been written by the
    // search.
    float distance = 0;
    EXPECT_EQ(module.GetNearestPoint(*camera, {640, 360}, {}, distance), nullptr);
    EXPECT_EQ(distance, std::numeric_limits<float>::infinity());

    // Behind the camera a point has no place on the screen, wherever its projection falls.
    cabinet->GetTransform().SetLocalPosition({0, 0, -6.2f});
    // This confirms the setup: a negative depth means the point really is behind the camera. The
    // pointer is then put exactly on its projection, where a check on screen distance alone would
    // accept it.
    ASSERT_LT(camera->WorldToScreenPoint(lower->GetTransform().GetPosition()).z, 0.0f);
    EXPECT_EQ(Nearest(module, ScreenOf(*lower), distance), nullptr);
}

TEST_F(DraggableSnapTest, AForeignColliderAtTheCandidateRejectsItAndRemembersTheBlockedModule) {
    const glm::vec3 at = lower->GetTransform().GetPosition();
    // The shelf is wider than the cabinet's inside: it really overlaps the point's own product.
    ASSERT_FALSE(Engine::PhysicsWorld::Of(world)
                     .OverlapBox(at, {0.39f, 0.01f, 0.18f}, glm::quat(1, 0, 0, 0))
                     .empty());

    struct Case {
        const char* name;
        int obstacle;  // 0 none, 1 a product, 2 a collider of no product, 3 a trigger,
                       // 4 a collider of the point's product
        bool collisionCheck;
        bool offered;
    };
    // The pointer lies on the lower point in every row. A rejected candidate does not end the
    // search: the module is offered the upper point instead, so the expected result is either
    // lower or upper.
    const Case cases[] = {
        {"nothing but the point's own product", 0, true, true},
        {"another product", 1, true, false},
        {"another product, collision check off", 1, false, true},
        {"a wall without a product", 2, true, false},
        {"a trigger", 3, true, true},
        {"a part of the point's product", 4, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lower->collisionCheck = c.collisionCheck;
        Engine::SceneObject* obstacle = nullptr;
        if (c.obstacle == 1) {
            obstacle = &Block(at).GetObject();
        } else if (c.obstacle >= 2) {
            // Rows 2 and 4 put the same box at the same place and differ only in its parent. Under
            // the cabinet it belongs to the point's product and is ignored, while on its own it
            // blocks.
            Engine::BoxCollider& box =
                Obstacle(at, c.obstacle == 4 ? &cabinet->GetObject() : nullptr);
            box.isTrigger = c.obstacle == 3;
            obstacle = &box.GetObject();
        }
        DraggableSnap& module = SpawnModule("snap_shelf");
        float distance = 0;
        SnapPoint* found = Nearest(module, ScreenOf(*lower), distance);
        EXPECT_EQ(found, c.offered ? lower : upper);
        // The mark holds the product of the module that was blocked, not the obstacle it ran into.
        EXPECT_EQ(module.lastBlockingProduct.Get(), c.offered ? nullptr : module.product());
        if (!c.offered) {
            EXPECT_NEAR(distance, glm::distance(ScreenOf(*lower), ScreenOf(*upper)), 1e-3f)
                << "the distance of the point that was offered";
        }
        // Each row needs a new module, because the mark is not reset by a later search. Both
        // objects are removed at once, so that no collider of this row is left to block the next
        // one.
        world.DestroyImmediate(module.GetObject());
        if (obstacle) {
            world.DestroyImmediate(*obstacle);
        }
    }
}

TEST_F(DraggableSnapTest, TheBlockingMarkOutlivesTheObstruction) {
    Product& block = Block(lower->GetTransform().GetPosition());
    DraggableSnap& module = SpawnModule("snap_shelf");
    EXPECT_EQ(Nearest(module, ScreenOf(*lower)), upper);
    // Immediate destruction takes the block's collider away before the next query, with no frame
    // in between. The lower point is offered again, yet the mark from the first search remains.
    world.DestroyImmediate(block.GetObject());
    EXPECT_EQ(Nearest(module, ScreenOf(*lower)), lower);
    EXPECT_EQ(module.lastBlockingProduct.Get(), module.product()) << "never cleared";
}

TEST_F(DraggableSnapTest, TheModulesOwnCollidersNeverObstructIt) {
    DraggableSnap& module = ModuleOf(*Place("snap_shelf"));
    // The preview puts the module's colliders exactly where the search will test them. If they
    // counted as obstacles, the module would block itself.
    module.PreviewAtPoint(lower);
    float distance = 0;
    // The list holds a single point, so a blocked result would be null and could not hide behind
    // another candidate.
    EXPECT_EQ(module.GetNearestPoint(*camera, ScreenOf(*lower), {lower}, distance), lower);
    EXPECT_FALSE(module.lastBlockingProduct);
}

// The rod's capsule lies along its X axis, 0.7 m long (the tips at +-0.35 m) with a 2 cm
// radius. Its shape is captured in its own frame and placed by the turned candidate's pose,
// wherever the rod is now.
TEST_F(DraggableSnapTest, CapsulesAreTestedInTheCandidatesFrame) {
    // The quarter turn lays the cabinet's X axis along world Z. A capsule tested along world X
    // would swap the first two cases: it would miss the block at the tip and hit the one beside
    // the middle.
    cabinet->GetTransform().SetLocalRotation(Engine::Rotation::FromEuler({0, 90, 0}));
    cabinet->GetTransform().SetLocalPosition({0.5f, 0, 0});
    DraggableSnap& rod = ModuleOf(*Place("snap_rod"));
    // The rod is parked far away with an unrelated rotation, so a test that used its current pose
    // instead of the candidate's would find none of the blocks.
    rod.GetTransform().SetLocalPosition({-3, 2, 1});
    rod.GetTransform().SetLocalRotation(Engine::Rotation::FromEuler({0, 45, 20}));
    const Engine::Transform& pose = lower->GetTransform();

    struct Case {
        const char* name;
        glm::vec3 offset;  // in the candidate's frame
        bool blocked;
    };
    const Case cases[] = {
        {"over the right tip", {0.35f, 0, 0}, true},
        {"beside the middle, along the point's depth", {0, 0, 0.1f}, false},
        {"just beyond the tip", {0.45f, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Product& block = Block(pose.TransformPoint(c.offset));
        // The block takes over the candidate's rotation, so its faces line up with the frame in
        // which the offsets are given and the distances to the capsule can be read directly.
        block.GetTransform().SetRotation(pose.GetRotation());
        float distance = 0;
        // With one candidate in the list, null can only mean that this point was refused.
        EXPECT_EQ(rod.GetNearestPoint(*camera, ScreenOf(*lower), {lower}, distance),
                  c.blocked ? nullptr : lower);
        world.DestroyImmediate(block.GetObject());
    }
}

// An upright arm on a shelf turned about Y: the arm's orientation relative to the shelf must
// survive the shelf's own turn, which does not commute with the arm's.
TEST_F(DraggableSnapTest, ChildBoxesKeepTheirOrientationWithinTheModule) {
    DraggableSnap& module = SpawnModule("snap_shelf");
    // The shelf is turned 45 degrees before the search while the candidate has a different
    // rotation. The arm's rotation has to be taken relative to the shelf first and then applied to
    // the candidate. In the wrong order the two turns would tilt the arm.
    module.GetTransform().SetLocalRotation(Engine::Rotation::FromEuler({0, 45, 0}));
    Engine::SceneObject& arm = module.GetObject().CreateChild("arm");
    arm.transform.SetLocalRotation(Engine::Rotation::FromEuler({0, 0, 90}));
    // The box is 0.5 long on its X axis, which the quarter turn about Z stands upright. It reaches
    // 0.25 above and below the shelf's origin, so it meets a block centred 0.2 up. Lying flat it
    // would pass beneath it.
    arm.AddComponent<Engine::BoxCollider>().size = {0.5f, 0.02f, 0.02f};
    const Engine::Transform& pose = lower->GetTransform();
    Product& block = Block(pose.TransformPoint({0, 0.2f, 0}));
    float distance = 0;
    EXPECT_EQ(module.GetNearestPoint(*camera, ScreenOf(*lower), {lower}, distance), nullptr)
        << "the arm stands up through the block";
    // Moved 0.2 to the side at the same height, the block clears the arm, which is only 0.02
    // thick. This rules out a test that merely uses one large box around the whole module.
    block.GetTransform().SetPosition(pose.TransformPoint({0.2f, 0.2f, 0}));
    EXPECT_EQ(module.GetNearestPoint(*camera, ScreenOf(*lower), {lower}, distance), lower);
}

// Many points at one place: the order among equal distances must not depend on the sort.
TEST_F(DraggableSnapTest, EqualDistancesKeepCreationOrderAmongManyPoints) {
    DraggableSnap& module = SpawnModule("snap_shelf");
    std::vector<SnapPoint*> stack;
    for (int i = 0; i < 40; ++i) {
        Engine::SceneObject& object = world.CreateObject("stacked");
        // Alternating between two places, so the sort has to move equal elements around.
        object.transform.SetLocalPosition({i % 2 == 0 ? 0.0f : 0.5f, 2.0f, 1.0f});
        auto& point = object.AddComponent<SnapPoint>();
        // The module's own template is on the list, so every stacked point is acceptable and only
        // distance and order can decide.
        point.allowedProducts.SetValue({module.product()->sourceTemplate});
        point.collisionCheck = false;
        stack.push_back(&point);
    }
    // The pointer is 10 px from the place shared by the 20 points with even indexes, all equally
    // near. The odd ones stand half a unit aside and are farther away.
    const glm::vec2 pointer = CoreScene::ScreenOf({0.0f, 2.0f, 1.0f}) + glm::vec2(0, 10);
    EXPECT_EQ(Nearest(module, pointer), stack[0]);
    std::vector<SnapPoint*> reversed(stack.rbegin(), stack.rend());
    float distance = 0;
    // The reversed list begins with stack[39], which stands at the farther place. The first of the
    // nearer points is then stack[38], and a stable order has to return exactly that one.
    EXPECT_EQ(module.GetNearestPoint(*camera, pointer, reversed, distance), stack[38]);
    for (SnapPoint* point : stack) {
        world.DestroyImmediate(point->GetObject());
    }
}

TEST_F(DraggableSnapTest, ObstructionQueriesUseTheLayersTheModuleCollidesWith) {
    Engine::LayerCollisionTable& table = Engine::PhysicsWorld::Of(world).GetLayerCollisionTable();
    // The pair is switched off before the module's mask is read for the first time, so the cached
    // mask for layer 8 already leaves out layer 9.
    table.SetCollision(8, 9, false);
    Product& block = Block(lower->GetTransform().GetPosition());
    block.GetObject().SetLayer(9);
    DraggableSnap& module = SpawnModule("snap_shelf");
    module.GetObject().SetLayer(8);

    EXPECT_EQ(module.layerMask(), table.GetCollisionMask(8));
    EXPECT_EQ(Nearest(module, ScreenOf(*lower)), lower) << "layer 8 ignores layer 9";
    // The new layer no longer matches the cached one, so the mask is computed again. Layer 10
    // still collides with 9 at this point, and the block now obstructs the lower point.
    module.GetObject().SetLayer(10);
    EXPECT_EQ(Nearest(module, ScreenOf(*lower)), upper) << "recomputed for the new layer";
    EXPECT_EQ(module.cachedLayer, 10);

    // The cache is kept while the layer stays; the override recomputes on every read.
    table.SetCollision(10, 9, false);
    // The table has changed but the module's layer has not, so the old mask with layer 9 in it is
    // still returned. A change to the table alone does not reach a module that has already cached
    // its mask.
    EXPECT_TRUE(Engine::MaskContains(module.layerMask(), 9));
    module.layerMaskOverride = true;
    EXPECT_FALSE(Engine::MaskContains(module.layerMask(), 9));
}

}  // namespace
