// The snap search reads point positions from an index kept up to date from the world's moves; it
// must answer as a search that reads every point afresh does, after every kind of change.

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SnapTestScene.h"

namespace {

using StandardConfigurator::DraggableSnap;
using StandardConfigurator::Product;
using StandardConfigurator::SnapPoint;

// Declared ahead because the two types need each other: a Change acts on the fixture, and the
// fixture takes a Change as its parameter.
class SnapPointIndexTest;

// One way of disturbing the scene. The name appears in the failure messages, as the generated test
// names carry only a number.
struct Change {
    std::string name;
    std::function<void(SnapPointIndexTest&)> apply;
};

// The members are public, and the using declarations at the end open up the inherited ones,
// because the changes are lambdas outside the class that work on the scene directly.
class SnapPointIndexTest : public Testing::SnapTestScene,
                           public ::testing::WithParamInterface<Change> {
public:
    SnapPointIndexTest() {
        left = Place("snap_cabinet");
        left->GetTransform().SetLocalPosition({-0.5f, 0, 0});
        right = Place("snap_cabinet");
        right->GetTransform().SetLocalPosition({0.5f, 0, 0});
        module = &ModuleOf(*Place("snap_shelf"));
        // The module only does the searching. It is placed high above the cabinets and attached to
        // nothing, so both cabinets keep all their points free.
        module->GetTransform().SetLocalPosition({0, 3, 0});
        Frame();
        // The pixels are recorded before any change, so that later checks also probe the places a
        // point has left. An index that kept an old position would answer there.
        pointers = ScreensOfAllPoints();
        // The index is read now, so every change below has to reach it through the moves.
        ExpectSameAsFreshSearch("before any change");
    }

    std::vector<glm::vec2> ScreensOfAllPoints() const {
        std::vector<glm::vec2> screens;
        for (const SnapPoint* point : SnapPoint::All()) {
            screens.push_back(ScreenOf(*point));
        }
        return screens;
    }

    // At every pixel where a point stood before or stands now, and where none is near, the
    // indexed search finds what a search over a fresh list of every point finds.
    void ExpectSameAsFreshSearch(const std::string& after) {
        // Works on a copy, so the recorded pixels stay the same however often a test calls this
        // check.
        std::vector<glm::vec2> probes = pointers;
        probes.push_back(kEmptyCorner);
        for (const glm::vec2 screen : ScreensOfAllPoints()) {
            probes.push_back(screen);
        }
        for (const glm::vec2 probe : probes) {
            float indexed = 0;
            float fresh = 0;
            // This overload takes no list and answers from the index; the one below is given every
            // current point and serves as the reference.
            SnapPoint* found = module->GetNearestPoint(*camera, probe, indexed);
            const std::vector<SnapPoint*> every = SnapPoint::All();
            SnapPoint* expected = module->GetNearestPoint(*camera, probe, every, fresh);
            std::ostringstream where;
            where << after << ", pointer at " << probe.x << ", " << probe.y;
            EXPECT_EQ(found, expected) << where.str();
            // The distances must match exactly as well. A stale position can still pick the right
            // point, and then only the distance gives it away.
            EXPECT_EQ(indexed, fresh) << where.str();
        }
    }

    // Looks the point up on each call, so it must not be used once the point or the left cabinet
    // is destroyed.
    SnapPoint& LeftLower() { return PointOf(*left, "shelf_1"); }

    Product* left = nullptr;
    Product* right = nullptr;
    DraggableSnap* module = nullptr;
    std::vector<glm::vec2> pointers;

    using SnapTestScene::Frame;
    using SnapTestScene::Place;
    using SnapTestScene::world;
};

// The answer must be right at once, before any frame has run, and again afterwards, when work left
// for the frame, such as a pending destroy, has been done.
TEST_P(SnapPointIndexTest, AnswersAsAFreshSearchAfterTheChange) {
    GetParam().apply(*this);
    ExpectSameAsFreshSearch(GetParam().name);
    Frame();
    ExpectSameAsFreshSearch(GetParam().name + ", a frame later");
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SnapPointIndexTest,
    ::testing::Values(
        Change{"the cabinet moved",
               [](SnapPointIndexTest& scene) {
                   scene.left->GetTransform().SetLocalPosition({-1.2f, 0.1f, 0.3f});
               }},
        Change{"a point moved alone",
               [](SnapPointIndexTest& scene) {
                   // Here the point's own transform changes and its cabinet stays put, the reverse
                   // of the case before.
                   scene.LeftLower().GetTransform().SetLocalPosition({0, 0.45f, 0.2f});
               }},
        Change{"a point re-parented to an object that stands elsewhere",
               [](SnapPointIndexTest& scene) {
                   Engine::SceneObject& holder = scene.world.CreateObject("holder");
                   holder.transform.SetLocalPosition({-2.0f, 0, 0});
                   // The point's own transform is not set here. Its place changes because its
                   // parent now stands at x -2 and no longer at the cabinet's -0.5.
                   scene.LeftLower().GetObject().SetParent(&holder, false);
               }},
        Change{"a point disabled, its cabinet moved, the point enabled again",
               [](SnapPointIndexTest& scene) {
                   scene.LeftLower().SetEnabled(false);
                   scene.left->GetTransform().SetLocalPosition({-0.4f, 0.2f, 0});
                   // Searching at this moment makes the index take in the cabinet's move while the
                   // point is disabled. Once enabled again, the point must be offered at its new
                   // place and not at the last one known.
                   scene.ExpectSameAsFreshSearch("while disabled");
                   scene.LeftLower().SetEnabled(true);
               }},
        Change{"a point's object deactivated, moved and activated again",
               [](SnapPointIndexTest& scene) {
                   Engine::SceneObject& object = scene.LeftLower().GetObject();
                   // No search runs between these three steps, so the index meets the hiding, the
                   // move and the return all at once.
                   object.SetActive(false);
                   object.transform.SetLocalPosition({0.1f, 0.5f, 0.2f});
                   object.SetActive(true);
               }},
        Change{
            "a point destroyed",
            [](SnapPointIndexTest& scene) { scene.world.Destroy(scene.LeftLower().GetObject()); }},
        Change{"a cabinet destroyed",
               [](SnapPointIndexTest& scene) { scene.world.Destroy(scene.left->GetObject()); }},
        Change{"a cabinet dropped in during the drag",
               [](SnapPointIndexTest& scene) {
                   Product* dropped = scene.Place("snap_cabinet");
                   // This search makes the index read the new cabinet's points at their first
                   // position, so the move that follows has to correct entries that are only just
                   // in it.
                   scene.ExpectSameAsFreshSearch("where it was created");
                   dropped->GetTransform().SetLocalPosition({0, 0.2f, 0.6f});
               }},
        Change{"more objects moved than the index's feed keeps, the cabinet last",
               [](SnapPointIndexTest& scene) {
                   // The 5000 moves, at z from 0 to 4.999, come without a search in between, so
                   // the index cannot work through them piece by piece. It still has to end up
                   // with the cabinet's last position.
                   for (int i = 0; i < 5000; ++i) {
                       scene.world.CreateObject("marker").transform.SetLocalPosition(
                           {0, 0, 0.001f * i});
                   }
                   scene.left->GetTransform().SetLocalPosition({-0.3f, 0.15f, 0.2f});
               }}),
    [](const ::testing::TestParamInfo<Change>& item) {
        // GoogleTest allows only letters, digits and underscores in these names, and the change
        // names have spaces and commas. The index is used instead, from Case0 to Case8.
        return "Case" + std::to_string(item.index);
    });

using SnapPointMoveTest = SnapPointIndexTest;

// Uses the same scene without a parameter, so GetParam must not be called here. It checks fixed
// answers, which would also catch a mistake that both kinds of search share.
TEST_F(SnapPointMoveTest, OffersAMovedPointAtItsNewPlaceOnly) {
    // Has to be read before the move, since ScreenOf gives the point's current place.
    const glm::vec2 before = ScreenOf(LeftLower());
    left->GetTransform().SetLocalPosition({-0.5f, 0.4f, 0});
    float distance = 0;
    EXPECT_EQ(module->GetNearestPoint(*camera, ScreenOf(LeftLower()), distance), &LeftLower());
    // The pointer is exactly on the point's projected position, so the distance is zero without
    // any tolerance.
    EXPECT_EQ(distance, 0.0f);
    (void)module->GetNearestPoint(*camera, before, distance);
    EXPECT_GT(distance, 1.0f) << "no point stands where it stood";
}

}  // namespace
