#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/World.h"
#include "support/HookRecorder.h"
#include "support/LogCapture.h"

namespace {

using Engine::SceneObject;
using Engine::World;
using ::testing::ElementsAre;
using Testing::HookRecorder;
using ::testing::IsEmpty;

class SceneHooksTest : public ::testing::Test {
protected:
    HookRecorder& Record(SceneObject& object, const std::string& tag) {
        auto recorder = std::make_unique<HookRecorder>();
        recorder->tag = tag;
        recorder->journal = &journal;
        return static_cast<HookRecorder&>(object.AddComponent(std::move(recorder)));
    }
    // Only the hooks of the given kinds, to keep expectations readable.
    std::vector<std::string> Take() {
        std::vector<std::string> taken = std::move(journal);
        journal.clear();
        return taken;
    }

    // What FindAll finds, by tag, in its order.
    std::vector<std::string> Tags() const {
        std::vector<std::string> found;
        for (const HookRecorder* recorder : world.FindAll<HookRecorder>())
            found.push_back(recorder->tag);
        return found;
    }

    // Declared before the world: the world's teardown still writes disable and destroy hooks.
    std::vector<std::string> journal;
    World world;
};

TEST_F(SceneHooksTest, AddingToActiveObjectRunsCreateThenEnableAtOnceAndFirstFrameNextFrame) {
    SceneObject& root = world.CreateObject("root");
    Record(root, "a");
    EXPECT_THAT(Take(), ElementsAre("a.Create", "a.Enable"));
    world.RunFrame(0.01);
    EXPECT_THAT(Take(), ElementsAre("a.FirstFrame", "a.Frame", "a.LateFrame"));
    world.RunFrame(0.01);  // 0.02 s in all: the first fixed step comes before the frame hooks
    EXPECT_THAT(Take(), ElementsAre("a.PhysicsStep", "a.Frame", "a.LateFrame"));
}

TEST_F(SceneHooksTest, InactiveTreeOwesCreateUntilActivatedAndDeactivationDisablesSubtree) {
    SceneObject& root = world.CreateObject("root");
    root.SetActive(false);
    SceneObject& child = root.CreateChild("child");
    Record(root, "root");
    Record(child, "child");
    world.RunFrame(0.0);
    EXPECT_THAT(Take(), IsEmpty());

    root.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("root.Create", "root.Enable", "child.Create", "child.Enable"));

    root.SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("root.Disable", "child.Disable"));
    root.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("root.Enable", "child.Enable"));

    // The first frame still comes once, on the next frame.
    world.RunFrame(0.0);
    EXPECT_THAT(Take(), ElementsAre("root.FirstFrame", "child.FirstFrame", "root.Frame",
                                    "child.Frame", "root.LateFrame", "child.LateFrame"));
}

TEST_F(SceneHooksTest, DisabledComponentIsCreatedButNotEnabled) {
    SceneObject& root = world.CreateObject("root");
    root.SetActive(false);
    HookRecorder& recorder = Record(root, "a");
    recorder.SetEnabled(false);
    root.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("a.Create"));
    world.RunFrame(0.0);
    EXPECT_THAT(Take(), IsEmpty());
    recorder.SetEnabled(true);
    world.RunFrame(0.0);
    EXPECT_THAT(Take(), ElementsAre("a.Enable", "a.FirstFrame", "a.Frame", "a.LateFrame"));
}

TEST_F(SceneHooksTest, DestroyIsDeferredToEndOfFrameDisablingThenDestroyingChildrenFirst) {
    SceneObject& root = world.CreateObject("root");
    SceneObject& child = root.CreateChild("child");
    Record(root, "root");
    HookRecorder& childRecorder = Record(child, "child");
    SceneObject& never = root.CreateChild("never");
    never.SetActive(false);
    Record(never, "never");  // never created, so never destroyed
    world.RunFrame(0.01);
    Take();

    Engine::Ref<HookRecorder> childRef = &childRecorder;
    world.Destroy(root);
    EXPECT_TRUE(childRef);  // still there until the end of the frame
    world.RunFrame(0.01);
    EXPECT_THAT(Take(),
                ElementsAre("root.PhysicsStep", "child.PhysicsStep", "root.Frame", "child.Frame",
                            "root.LateFrame", "child.LateFrame", "root.Disable", "child.Disable",
                            "child.Destroy", "root.Destroy"));
    EXPECT_FALSE(childRef);
    EXPECT_EQ(world.GetRootCount(), 0u);
}

TEST_F(SceneHooksTest, DestroysRequestedWhileDestroyingRunInTheSamePass) {
    SceneObject& a = world.CreateObject("a");
    SceneObject& b = world.CreateObject("b");
    SceneObject& c = world.CreateObject("c");
    Record(a, "a").onHook = [&](HookRecorder&, const char* hook) {
        if (std::string(hook) == "Destroy")
            world.Destroy(b);
    };
    Record(b, "b").onHook = [&](HookRecorder&, const char* hook) {
        if (std::string(hook) == "Destroy")
            world.Destroy(c);
    };
    Record(c, "c");
    world.Destroy(a);
    world.RunFrame(0.0);
    std::vector<std::string> destroys;
    for (const auto& line : Take()) {
        if (line.find(".Destroy") != std::string::npos)
            destroys.push_back(line);
    }
    EXPECT_THAT(destroys, ElementsAre("a.Destroy", "b.Destroy", "c.Destroy"));
    EXPECT_EQ(world.GetRootCount(), 0u);
}

TEST_F(SceneHooksTest, ImmediateDestroyInsideAFrameHookIsSafeForLaterComponents) {
    SceneObject& a = world.CreateObject("a");
    SceneObject& b = world.CreateObject("b");
    Record(a, "a").onHook = [&](HookRecorder&, const char* hook) {
        if (std::string(hook) == "Frame")
            world.DestroyImmediate(b);
    };
    Record(b, "b");
    world.RunFrame(0.0);
    const auto lines = Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "b.Frame"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "b.Destroy"), 1);
}

TEST_F(SceneHooksTest, PhysicsCatchesUpInFixedStepsAndObjectsCreatedInAFrameWaitForTheNext) {
    SceneObject& root = world.CreateObject("root");
    int steps = 0;
    Record(root, "a").onHook = [&](HookRecorder& self, const char* hook) {
        const std::string h = hook;
        if (h == "PhysicsStep")
            ++steps;
        if (h == "FirstFrame") {
            self.GetObject().CreateChild("late");
        }
    };
    world.RunFrame(0.1);  // five fixed steps
    EXPECT_EQ(steps, 5);
    world.RunFrame(0.03);
    world.RunFrame(0.01);  // 0.04 s in all: two more
    EXPECT_EQ(steps, 7);
}

TEST_F(SceneHooksTest, ReparentingUnderInactiveParentDisablesAndRefusesCycles) {
    SceneObject& a = world.CreateObject("a");
    SceneObject& b = world.CreateObject("b");
    SceneObject& child = a.CreateChild("child");
    b.SetActive(false);
    Record(child, "child");
    Take();
    EXPECT_TRUE(child.SetParent(&b));
    EXPECT_THAT(Take(), ElementsAre("child.Disable"));

    Testing::LogCapture log;
    EXPECT_FALSE(a.SetParent(&a));
    SceneObject& grandchild = b.CreateChild("x").CreateChild("y");
    EXPECT_FALSE(b.SetParent(&grandchild));
    const std::string cycle =
        "SceneObject::SetParent(): the new parent is this object or one of its descendants";
    EXPECT_THAT(log.Errors(), ElementsAre(cycle, cycle));
}

TEST_F(SceneHooksTest, ReparentingKeepsWorldPose) {
    SceneObject& a = world.CreateObject("a");
    a.transform.SetLocalPosition({1, 2, 3});
    a.transform.SetLocalScale({2, 2, 2});
    SceneObject& b = world.CreateObject("b");
    b.transform.SetLocalPosition({5, 0, 0});
    b.SetParent(&a);
    EXPECT_NEAR(b.transform.GetPosition().x, 5, 1e-5);
    EXPECT_NEAR(b.transform.localPosition.x, 2, 1e-5);
    EXPECT_NEAR(b.transform.localScale.x, 0.5, 1e-5);
}

// A pass destroys roots without closing the list after each; hooks that run in between still see
// only the living roots, in order.
TEST_F(SceneHooksTest, RootsDestroyedInAPassAreGoneForTheHooksAfterThem) {
    SceneObject& a = world.CreateObject("a");
    world.CreateObject("keep");
    SceneObject& b = world.CreateObject("b");
    SceneObject& c = world.CreateObject("c");
    SceneObject& last = world.CreateObject("last");
    std::vector<std::string> seen;
    int lastIndex = -1;
    Record(c, "c").onHook = [&](HookRecorder&, const char* hook) {
        if (std::string(hook) != "Destroy")
            return;
        seen.push_back(world.Find("a") == nullptr ? "no a" : "a");
        seen.push_back(world.Find("keep") != nullptr ? "keep" : "no keep");
        for (std::size_t i = 0; i < world.GetRootCount(); ++i)
            seen.push_back(world.GetRoot(i).name);
        lastIndex = last.GetSiblingIndex();
    };
    world.Destroy(a);
    world.Destroy(b);
    world.Destroy(c);
    world.RunFrame(0.0);
    EXPECT_THAT(seen, ElementsAre("no a", "keep", "keep", "c", "last"));
    EXPECT_EQ(lastIndex, 2);
    ASSERT_EQ(world.GetRootCount(), 2u);
    EXPECT_EQ(world.GetRoot(0).name, "keep");
    EXPECT_EQ(world.GetRoot(1).name, "last");
}

// FindAll remembers where each type's components are; components made, destroyed, deactivated
// and made again between queries still come back exactly, in creation order.
TEST_F(SceneHooksTest, FindAllFollowsComponentsMadeAndDestroyedBetweenQueries) {
    SceneObject& a = world.CreateObject("a");
    Record(a, "a");
    SceneObject& b = world.CreateObject("b");
    Record(b, "b");
    world.CreateObject("plain");
    EXPECT_THAT(Tags(), ElementsAre("a", "b"));
    SceneObject& c = world.CreateObject("c");
    Record(c, "c");
    EXPECT_THAT(Tags(), ElementsAre("a", "b", "c"));
    world.Destroy(a);
    EXPECT_THAT(Tags(), ElementsAre("a", "b", "c")) << "found until the frame's end";
    world.RunFrame(0.0);
    Record(world.CreateObject("d"), "d");
    b.SetActive(false);
    EXPECT_THAT(Tags(), ElementsAre("c", "d"));
    EXPECT_EQ(world.FindFirst<HookRecorder>()->tag, "c");
    ASSERT_NE(world.FindFirst<HookRecorder>(true), nullptr);
    EXPECT_EQ(world.FindFirst<HookRecorder>(true)->tag, "b");
    world.DestroyImmediate(c);
    EXPECT_THAT(Tags(), ElementsAre("d"));
    EXPECT_EQ(world.FindAll<HookRecorder>(true).size(), 2u);
}

// The positions kept per type move with the components when destroyed ones are taken out, also
// for components made after the last query, which are looked at once.
TEST_F(SceneHooksTest, FindAllKeepsItsPlaceWhenTheFrameTakesOutDestroyedComponents) {
    SceneObject& a = world.CreateObject("a");
    Record(a, "a");
    SceneObject& b = world.CreateObject("b");
    Record(b, "b");
    EXPECT_THAT(Tags(), ElementsAre("a", "b"));
    world.Destroy(a);
    Record(world.CreateObject("c"), "c");
    world.RunFrame(0.0);
    EXPECT_THAT(Tags(), ElementsAre("b", "c"));
    world.Destroy(b);
    world.RunFrame(0.0);
    Record(world.CreateObject("d"), "d");
    EXPECT_THAT(Tags(), ElementsAre("c", "d"));
    EXPECT_EQ(world.FindAll<HookRecorder>(true).size(), 2u);
}

// Roots made, or moved under another object, by a destroy hook in the middle of a pass: the
// pass still finds the roots it destroys after them.
TEST_F(SceneHooksTest, RootsMadeOrMovedByADestroyHookAreHandledInTheSamePass) {
    SceneObject& a = world.CreateObject("a");
    SceneObject& keep = world.CreateObject("keep");
    SceneObject& b = world.CreateObject("b");
    SceneObject& c = world.CreateObject("c");
    SceneObject& d = world.CreateObject("d");
    Record(c, "c").onHook = [&](HookRecorder&, const char* hook) {
        if (std::string(hook) != "Destroy")
            return;
        world.Destroy(world.CreateObject("late"));
        d.SetParent(&keep);
        world.Destroy(b);
    };
    world.Destroy(c);
    world.Destroy(a);
    world.RunFrame(0.0);
    ASSERT_EQ(world.GetRootCount(), 1u);
    EXPECT_EQ(world.GetRoot(0).name, "keep");
    ASSERT_EQ(keep.GetChildCount(), 1u);
    EXPECT_EQ(keep.GetChild(0).name, "d");
    EXPECT_EQ(world.Find("late"), nullptr);
}

}  // namespace

namespace {

// A base, a subclass, a sibling and an interface two of them share: each query type answers for
// every concrete type it meets, and no query's answers reach another's.
struct Powered {
    virtual ~Powered() = default;
};
class Lamp : public Engine::Component {
    KORVAN_OBJECT(Lamp, Engine::Component)
};
class Dimmer final : public Lamp, public Powered {
    KORVAN_OBJECT(Dimmer, Lamp)
};
class Fan final : public Engine::Component, public Powered {
    KORVAN_OBJECT(Fan, Engine::Component)
};

template <class T>
std::vector<std::string> NamesOf(const World& world) {
    std::vector<std::string> names;
    for (T* found : world.FindAll<T>())
        names.push_back(dynamic_cast<Engine::Component*>(found)->GetObject().name);
    return names;
}

TEST(FindAllTypesTest, EachQueryTypeFindsItsSubclassesAndImplementersOnly) {
    World world;
    world.CreateObject("lamp").AddComponent<Lamp>();
    world.CreateObject("dimmer").AddComponent<Dimmer>();
    world.CreateObject("fan").AddComponent<Fan>();
    EXPECT_THAT(NamesOf<Lamp>(world), ElementsAre("lamp", "dimmer"));
    EXPECT_THAT(NamesOf<Powered>(world), ElementsAre("dimmer", "fan"));
    world.CreateObject("fan 2").AddComponent<Fan>();
    world.CreateObject("dimmer 2").AddComponent<Dimmer>();
    world.CreateObject("lamp 2").AddComponent<Lamp>();
    EXPECT_THAT(NamesOf<Lamp>(world), ElementsAre("lamp", "dimmer", "dimmer 2", "lamp 2"));
    EXPECT_THAT(NamesOf<Powered>(world), ElementsAre("dimmer", "fan", "fan 2", "dimmer 2"));
    EXPECT_THAT(NamesOf<Dimmer>(world), ElementsAre("dimmer", "dimmer 2"));
    EXPECT_THAT(NamesOf<Fan>(world), ElementsAre("fan", "fan 2"));
}

}  // namespace
