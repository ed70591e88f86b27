// The overlap queries' index of world shapes must follow every way a collider can come to stand
// somewhere else: its own move, a parent's move or turn, a new parent, a disable and enable, a
// destroy; and it must still find colliders and queries much larger than its cells.

#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace {

using Engine::SceneObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// w comes first in this constructor, so this is no rotation.
const glm::quat kIdentity(1, 0, 0, 0);
const glm::vec3 kSmall(0.1f);

class BroadPhaseTest : public Testing::PhysicsTest {
protected:
    // Asks the fixture's own world and gives the names in the order the query returned the
    // colliders.
    std::vector<std::string> At(const glm::vec3& center,
                                const glm::vec3& halfExtents = glm::vec3(0.1f)) {
        return Names(physics.OverlapBox(center, halfExtents, kIdentity));
    }
};

// One way to bring the crate from the origin to x = 5. The name labels a failure and also picks
// out the stretched case in the loop below.
struct Change {
    const char* name;
    std::function<void(SceneObject& cart, SceneObject& crate, Engine::World& world)> apply;
};

TEST_F(BroadPhaseTest, QueriesFindAColliderWhereItStandsAfterEveryKindOfChange) {
    const glm::vec3 there(5, 0, 0);
    const Change changes[] = {
        {"its own object moved", [&](SceneObject&, SceneObject& crate,
                                     Engine::World&) { crate.transform.SetLocalPosition(there); }},
        {"its world position set", [&](SceneObject&, SceneObject& crate,
                                       Engine::World&) { crate.transform.SetPosition(there); }},
        {"its parent moved", [&](SceneObject& cart, SceneObject&,
                                 Engine::World&) { cart.transform.SetLocalPosition(there); }},
        {"its parent turned about a point off its centre",
         [&](SceneObject& cart, SceneObject& crate, Engine::World&) {
             // The quarter turn takes the crate's local +Z to +X, so it lands at 2.5 + 2.5 = 5,
             // though nothing on the crate itself changes in that last step.
             cart.transform.SetLocalPosition({2.5f, 0, 0});
             crate.transform.SetLocalPosition({0, 0, 2.5f});
             cart.transform.SetLocalRotation(Testing::Degrees(90, {0, 1, 0}));
         }},
        {"moved to a parent standing there",
         [&](SceneObject&, SceneObject& crate, Engine::World& world) {
             SceneObject& truck = world.CreateObject("truck");
             truck.transform.SetLocalPosition(there);
             // false keeps the crate's local position, which is zero, so it jumps to where the
             // truck stands.
             crate.SetParent(&truck, false);
         }},
        {"moved while disabled, then enabled",
         [&](SceneObject&, SceneObject& crate, Engine::World&) {
             // The move happens while the collider is out of the queries, so enabling has to enter
             // it at its new place.
             crate.SetActive(false);
             crate.transform.SetLocalPosition(there);
             crate.SetActive(true);
         }},
        {"its scale stretched it out to there",
         [&](SceneObject&, SceneObject& crate, Engine::World&) {
             // 0.5 * 21 makes it 10.5 wide, so it reaches from -5.25 to 5.25 while its centre
             // stays at the origin.
             crate.transform.SetLocalScale({21, 1, 1});
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // A fresh world for each change, apart from the fixture's, so no earlier crate can answer
        // a query.
        Engine::World scene;
        Engine::PhysicsWorld& index = Engine::PhysicsWorld::Of(scene);
        SceneObject& cart = scene.CreateObject("cart");
        SceneObject& crate = scene.CreateObject("crate", &cart);
        crate.AddComponent<Engine::BoxCollider>().size = glm::vec3(0.5f);
        // Asking before the change makes sure the index has placed the crate at the origin; an
        // entry left stale would then show in the queries below.
        ASSERT_THAT(Names(index.OverlapBox({0, 0, 0}, kSmall, kIdentity)), ElementsAre("crate"));

        change.apply(cart, crate, scene);

        EXPECT_THAT(Names(index.OverlapBox(there, kSmall, kIdentity)), ElementsAre("crate"));
        // The stretched crate still covers the origin, so it is the one case that may be found
        // there.
        if (std::string(change.name) != "its scale stretched it out to there") {
            EXPECT_THAT(Names(index.OverlapBox({0, 0, 0}, kSmall, kIdentity)), IsEmpty());
        }
    }
}

TEST_F(BroadPhaseTest, DestroyedAndDisabledCollidersLeaveTheIndexAndOrderIsKept) {
    Box("a", {0, 0, 0});
    Engine::BoxCollider& b = Box("b", {0.2f, 0, 0});
    Box("c", {0.4f, 0, 0});
    Engine::BoxCollider& d = Box("d", {0.6f, 0, 0});
    // The query spans x from 0.2 to 0.4 and touches all four boxes; the names come in order of
    // creation.
    ASSERT_THAT(At({0.3f, 0, 0}), ElementsAre("a", "b", "c", "d"));

    // Destroyed while the caller still walks the result of a query.
    for (Engine::Collider* found : physics.OverlapBox({0.3f, 0, 0}, kSmall, kIdentity)) {
        // The walk goes on to c and d after b is destroyed, so the result must not change along
        // with the index.
        if (found == &b)
            world.DestroyImmediate(b.GetObject());
    }
    EXPECT_THAT(At({0.3f, 0, 0}), ElementsAre("a", "c", "d"));

    d.SetEnabled(false);
    EXPECT_THAT(At({0.3f, 0, 0}), ElementsAre("a", "c"));
    // Enabled again, it counts as registered last, behind a newer collider.
    Box("e", {0.3f, 0, 0});
    d.SetEnabled(true);
    EXPECT_THAT(At({0.3f, 0, 0}), ElementsAre("a", "c", "e", "d"));
    EXPECT_THAT(Names(physics.GetColliders()), ElementsAre("a", "c", "e", "d"));
}

TEST_F(BroadPhaseTest, CollidersAndQueriesLargerThanACellAreFoundEverywhereOnThem) {
    // The floor reaches 20 units each way with its top at y = 0. The first query lies near one of
    // its corners, far from its centre; the second spans y from 0.4 to 0.6, above the floor, and
    // so meets the crate alone.
    Box("floor", {0, -0.05f, 0}, {40, 0.1f, 40});
    Box("crate", {15, 0.5f, -15});
    EXPECT_THAT(At({-19, -0.05f, 19}), ElementsAre("floor"));
    EXPECT_THAT(At({15, 0.5f, -15}), ElementsAre("crate"));
    // A query over the whole room meets both.
    EXPECT_THAT(At({0, 0, 0}, {30, 1, 30}), ElementsAre("floor", "crate"));
}

}  // namespace
