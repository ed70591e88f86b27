#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace {

using Engine::SceneObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes "tag<other" for every overlap it is told about.
class OverlapRecorder : public Engine::Component {
    KORVAN_OBJECT(OverlapRecorder, Engine::Component)
public:
    std::string tag;
    std::vector<std::string>* journal = nullptr;
    std::function<void()> onOverlap;

protected:
    void OnOverlap(Engine::Collider& other) override {
        journal->push_back(tag + "<" + other.GetObject().name);
        if (onOverlap)
            onOverlap();
    }
};

class OverlapNotificationTest : public Testing::PhysicsTest {
protected:
    OverlapRecorder& Record(SceneObject& object, const std::string& tag) {
        auto& recorder = object.AddComponent<OverlapRecorder>();
        recorder.tag = tag;
        recorder.journal = &journal;
        return recorder;
    }
    // A product: a body object with a Rigidbody and a recorder, and one box child per name.
    SceneObject& Product(const std::string& name, const glm::vec3& position,
                         std::initializer_list<const char*> parts) {
        SceneObject& product = world.CreateObject(name);
        product.transform.SetLocalPosition(position);
        product.AddComponent<Engine::Rigidbody>();
        Record(product, name);
        for (const char* part : parts) {
            Record(Box(part, {0, 0, 0}, glm::vec3(1), glm::quat(1, 0, 0, 0), &product).GetObject(),
                   part);
        }
        return product;
    }
    SceneObject& Wall(const std::string& name, const glm::vec3& position) {
        SceneObject& wall = Box(name, position, {4, 4, 0.2f}).GetObject();
        Record(wall, name);
        return wall;
    }
    std::vector<std::string> Step() {
        journal.clear();
        world.RunFrame(world.FixedDeltaTime());
        return journal;
    }

    std::vector<std::string> journal;
};

TEST_F(OverlapNotificationTest, ReachTheColliderObjectAndItsBodyOncePerStep) {
    Product("cabinet", {0, 0, 0}, {"door"});
    Wall("wall", {0, 0, 0.5f});

    EXPECT_THAT(Step(), ElementsAre("door<wall", "cabinet<wall", "wall<door"));
    EXPECT_THAT(Step(), ElementsAre("door<wall", "cabinet<wall", "wall<door"));
    journal.clear();
    world.RunFrame(3 * world.FixedDeltaTime());
    EXPECT_EQ(journal.size(), 9u);  // three steps in one frame

    // 0.1 m clear of the wall
    world.Find("cabinet")->transform.SetLocalPosition({0, 0, -0.4f});
    EXPECT_THAT(Step(), IsEmpty());
}

TEST_F(OverlapNotificationTest, CollidersOfOneBodyAreOneShape) {
    // Both parts overlap each other and the wall: the body hears of the wall once, the wall of
    // each part, and the parts never of each other.
    Product("cabinet", {0, 0, 0}, {"left", "right"});
    Wall("wall", {0, 0, 0.5f});
    EXPECT_THAT(Step(),
                ElementsAre("left<wall", "cabinet<wall", "wall<left", "right<wall", "wall<right"));
}

TEST_F(OverlapNotificationTest, StaticPairsAreNeverNotifiedButTwoBodiesAre) {
    Wall("north", {0, 0, 0});
    Wall("crossing", {0, 0, 0.05f});
    EXPECT_THAT(Step(), IsEmpty());

    Product("a", {0, 0, 3}, {"a.box"});
    Product("b", {0.5f, 0, 3}, {"b.box"});
    EXPECT_THAT(Step(), ElementsAre("a.box<b.box", "a<b.box", "b.box<a.box", "b<a.box"));
}

// A room where every product has a body: the pairs come out as with a few bodies, in
// registration order, neighbours that only touch and far ones that share a column left out.
TEST_F(OverlapNotificationTest, ARowOfBodiesIsPairedWithItsNeighboursOnly) {
    Wall("wall", {2.0f, 0, 0});  // reaches x = 0, into the first product only
    constexpr int kCount = 9;
    for (int k = 0; k < kCount; ++k) {
        // Leftwards, against the registration order, 0.1 m into the previous one; the last only
        // touches its neighbour.
        const float x = -(k < kCount - 1 ? 0.9f * k : 0.9f * (k - 1) + 1.0f);
        Product("p" + std::to_string(k), {x, 0, 0.5f},
                {("p" + std::to_string(k) + ".box").c_str()});
    }
    Product("far", {-0.9f * 3, 0, 10}, {"far.box"});
    std::vector<std::string> expected = {"wall<p0.box", "p0.box<wall", "p0<wall"};
    for (int k = 0; k + 1 < kCount - 1; ++k) {
        const std::string a = "p" + std::to_string(k);
        const std::string b = "p" + std::to_string(k + 1);
        for (const std::string& line : {a + ".box<" + b + ".box", a + "<" + b + ".box",
                                        b + ".box<" + a + ".box", b + "<" + a + ".box"})
            expected.push_back(line);
    }
    EXPECT_THAT(Step(), ::testing::ElementsAreArray(expected));
}

TEST_F(OverlapNotificationTest, TriggersAreNotifiedAndTouchingIsNot) {
    Product("cabinet", {0, 0, 0}, {"door"});
    Engine::BoxCollider& zone = Box("zone", {0, 0, 0}, glm::vec3(3));
    zone.isTrigger = true;
    Record(zone.GetObject(), "zone");
    Wall("touching", {0, 0, 0.6f});  // the door's face is at z = 0.5, the wall's at 0.5
    EXPECT_THAT(Step(), ElementsAre("door<zone", "cabinet<zone", "zone<door"));
}

TEST_F(OverlapNotificationTest, LayerTableDecidesWhichPairsAreNotified) {
    SceneObject& cabinet = Product("cabinet", {0, 0, 0}, {"door"});
    cabinet.SetLayerRecursively(8);
    Wall("wall", {0, 0, 0.5f}).SetLayer(9);
    Wall("floor", {0, 0, -0.5f}).SetLayer(10);
    physics.GetLayerCollisionTable().SetCollision(9, 8, false);
    EXPECT_THAT(Step(), ElementsAre("door<floor", "cabinet<floor", "floor<door"));
}

TEST_F(OverlapNotificationTest, OnlyActiveEnabledComponentsAndCollidersTakePart) {
    Product("cabinet", {0, 0, 0}, {"door", "shelf"});
    SceneObject& wall = Wall("wall", {0, 0, 0.5f});
    world.Find("cabinet")->GetComponent<OverlapRecorder>()->SetEnabled(false);
    world.Find("cabinet/shelf")->SetActive(false);
    EXPECT_THAT(Step(), ElementsAre("door<wall", "wall<door"));

    // A receiver disabled by an earlier notification of the same step hears nothing more.
    world.Find("cabinet/door")->GetComponent<OverlapRecorder>()->onOverlap = [&wall] {
        wall.GetComponent<OverlapRecorder>()->SetEnabled(false);
    };
    EXPECT_THAT(Step(), ElementsAre("door<wall"));
}

// The pairing follows bodies that move between steps, and bodies given or taken after the first
// step, though no collider's own object moved.
TEST_F(OverlapNotificationTest, PairsFollowMovedBodiesAndBodiesAddedOrRemovedLater) {
    SceneObject& cabinet = Product("cabinet", {0, 0, 3}, {"door"});
    Wall("wall", {0, 0, 0.5f});
    EXPECT_THAT(Step(), IsEmpty());
    cabinet.transform.SetLocalPosition({0, 0, 0});
    EXPECT_THAT(Step(), ElementsAre("door<wall", "cabinet<wall", "wall<door"));
    cabinet.transform.SetLocalPosition({0, 0, -3});
    EXPECT_THAT(Step(), IsEmpty());

    SceneObject& crate = Box("crate", {0, 0, 5}).GetObject();
    Record(crate, "crate");
    Wall("fence", {0, 0, 5.5f});
    EXPECT_THAT(Step(), IsEmpty());
    Engine::Rigidbody& body = crate.AddComponent<Engine::Rigidbody>();
    EXPECT_THAT(Step(), ElementsAre("crate<fence", "fence<crate"));
    world.DestroyImmediate(body);
    EXPECT_THAT(Step(), IsEmpty());
}

}  // namespace
