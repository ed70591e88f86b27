// Readers of the world's moves: physics' feed and further ones each list every move once,
// whatever the others have taken.

#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/World.h"

namespace {

using Engine::SceneObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

TEST(WorldMoveFeedTest, EachFeedListsEveryMoveOnceWhateverTheOthersTook) {
    Engine::World world;
    SceneObject& a = world.CreateObject("a");
    SceneObject& b = world.CreateObject("b");
    (void)world.TakeMovedObjects();
    const int feed = world.OpenMoveFeed();
    std::vector<SceneObject*> moved;

    a.transform.SetLocalPosition({1, 0, 0});
    EXPECT_THAT(world.TakeMovedObjects(), ElementsAre(&a));
    a.transform.SetLocalPosition({2, 0, 0});
    b.SetParent(&a, false);
    EXPECT_TRUE(world.TakeMovedObjects(feed, moved));
    EXPECT_THAT(moved, UnorderedElementsAre(&a, &b)) << "a once, though noted after each take";
    EXPECT_THAT(world.TakeMovedObjects(), UnorderedElementsAre(&a, &b));

    EXPECT_TRUE(world.TakeMovedObjects(feed, moved));
    EXPECT_THAT(moved, IsEmpty());
    b.transform.SetLocalPosition({0, 1, 0});
    world.DestroyImmediate(b);
    EXPECT_TRUE(world.TakeMovedObjects(feed, moved));
    EXPECT_THAT(moved, IsEmpty()) << "destroyed objects are left out";
}

TEST(WorldMoveFeedTest, AFeedOpenedLateListsTheNextMoveOfAnObjectMovedBefore) {
    Engine::World world;
    (void)world.TakeMovedObjects();
    SceneObject& a = world.CreateObject("a");
    a.transform.SetLocalPosition({1, 0, 0});
    const int feed = world.OpenMoveFeed();
    std::vector<SceneObject*> moved;
    EXPECT_TRUE(world.TakeMovedObjects(feed, moved));
    EXPECT_THAT(moved, IsEmpty()) << "moves before the opening are not listed";
    a.transform.SetLocalPosition({2, 0, 0});
    const int late = world.OpenMoveFeed();
    a.transform.SetLocalPosition({3, 0, 0});
    EXPECT_TRUE(world.TakeMovedObjects(late, moved));
    EXPECT_THAT(moved, ElementsAre(&a));
}

TEST(WorldMoveFeedTest, AFeedLeftUnreadTooLongSaysSoOnceWhilePhysicsKeepsEveryMove) {
    Engine::World world;
    (void)world.TakeMovedObjects();
    const int feed = world.OpenMoveFeed();
    std::vector<SceneObject*> moved;
    constexpr int kObjects = 5000;
    for (int i = 0; i < kObjects; ++i) {
        world.CreateObject("marker").transform.SetLocalPosition({0, 0, 1});
    }
    EXPECT_FALSE(world.TakeMovedObjects(feed, moved)) << "any object may have moved";
    EXPECT_EQ(world.TakeMovedObjects().size(), static_cast<std::size_t>(kObjects));

    SceneObject& last = world.CreateObject("last");
    last.transform.SetLocalPosition({0, 2, 0});
    EXPECT_TRUE(world.TakeMovedObjects(feed, moved));
    EXPECT_THAT(moved, ElementsAre(&last));
}

}  // namespace
