// The authored side of the shell: events, listeners and triggers wired in layouts.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/PlatformTypes.h"
#include "platform/authored/AssetDatabase.h"
#include "platform/reflect/MethodRegistry.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/World.h"
#include "shell/ActiveStateDebugger.h"
#include "shell/BetterEvent.h"
#include "shell/Game.h"
#include "shell/GameEvent.h"
#include "shell/GameEventListener.h"
#include "shell/ShellTypes.h"
#include "support/LogCapture.h"

using namespace Shell;

namespace {

using ::testing::ElementsAre;

// Lets authored layouts leave a trace the test can read: calls in the JSON name Say, and it
// appends their argument to the journal.
class ShellProbe : public Engine::Component {
    KORVAN_OBJECT(ShellProbe, Engine::Component)
public:
    // Static because layouts create the probes, which leaves the test no chance to hand each one
    // its journal. Say needs it to be set.
    static inline std::vector<std::string>* journal = nullptr;
    void Say(const std::string& text) { journal->push_back(text); }
};

class ShellComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Layouts name types and methods as strings, so everything must be registered before Load.
        // This runs for each test, so registering the same type again has to be accepted.
        Engine::RegisterPlatformTypes();
        RegisterShellTypes();
        Engine::TypeRegistry::Instance().Register<ShellProbe>();
        Engine::MethodRegistry::Instance().Register<ShellProbe>("Say", &ShellProbe::Say);
        ShellProbe::journal = &journal;
    }
    // The static pointer refers to a member of this fixture and is cleared before that member is
    // destroyed.
    void TearDown() override { ShellProbe::journal = nullptr; }

    void Load(const std::vector<Engine::AssetSource>& sources) {
        const auto loaded = assets.LoadSources(sources);
        ASSERT_TRUE(loaded) << loaded.ToString();
    }

    std::vector<std::string> journal;
    // Declared before the world and so destroyed after it: the event assets outlast the listeners
    // that refer to them.
    Engine::AssetDatabase assets;
    Engine::World world;
};

TEST_F(ShellComponentsTest, AnAuthoredStartEventReachesListenersAndForwardsOnTheFirstFrame) {
    // The game raises event/start, whose listener says "started". Its forward, event/ready, then
    // reaches a listener that calls Trigger on the BetterEvent, which says "triggered".
    // "ref:#ShellProbe" finds the probe on the scene's root, and "ref:trigger#BetterEvent" names a
    // child that comes later in the list, so references may point ahead.
    Load({{"events.json", R"([
              {"$type": "GameEvent", "$id": "event/start", "forward": ["asset:event/ready"]},
              {"$type": "GameEvent", "$id": "event/ready"}])"},
          {"scene.json", R"({
              "$template": "scene",
              "components": [{"$type": "Game", "startEvent": "asset:event/start"},
                             {"$type": "ShellProbe"}],
              "children": [
                {"name": "onStart", "components": [{"$type": "GameEventListener",
                  "gameEvent": "asset:event/start",
                  "response": {"calls": [{"target": "ref:#ShellProbe", "method": "Say",
                                          "argument": "started"}]}}]},
                {"name": "onReady", "components": [{"$type": "GameEventListener",
                  "gameEvent": "asset:event/ready",
                  "response": {"calls": [{"target": "ref:trigger#BetterEvent",
                                          "method": "Trigger"}]}}]},
                {"name": "trigger", "components": [{"$type": "BetterEvent",
                  "trigger": {"calls": [{"target": "ref:#ShellProbe", "method": "Say",
                                         "argument": "triggered"}]}}]}
              ]})"}});
    world.Instantiate(*assets.FindTemplate("scene"));

    world.RunFrame(0.016);
    // A second frame would write both words again if the start event were raised more than once.
    world.RunFrame(0.016);

    EXPECT_THAT(journal, ElementsAre("started", "triggered"));
    // The instantiated listener registers with the asset itself, and the forward does not add
    // event/ready's listener to this list.
    EXPECT_EQ(assets.FindAsset<GameEvent>("event/start")->listeners.size(), 1u);
}

TEST_F(ShellComponentsTest, AnAuthoredCallRaisesAGameEventAsset) {
    // Here the call's target is an asset and not a component in the panel: Trigger calls Raise on
    // event/refresh, which leads back to the listener in the panel's child.
    Load(
        {{"events.json", R"([{"$type": "GameEvent", "$id": "event/refresh"}])"}, {"panel.json", R"({
              "$template": "panel",
              "components": [{"$type": "BetterEvent", "trigger": {"calls": [
                  {"target": "asset:event/refresh", "method": "Raise"}]}},
                  {"$type": "ShellProbe"}],
              "children": [{"name": "listener", "components": [{"$type": "GameEventListener",
                  "gameEvent": "asset:event/refresh",
                  "response": {"calls": [{"target": "ref:#ShellProbe", "method": "Say",
                                          "argument": "refreshed"}]}}]}]})"}});
    Engine::SceneObject& panel = world.Instantiate(*assets.FindTemplate("panel"));

    // No frame is run, so the whole chain must finish inside Trigger; two calls give two entries.
    panel.GetComponent<BetterEvent>()->Trigger();
    panel.GetComponent<BetterEvent>()->Trigger();

    EXPECT_THAT(journal, ElementsAre("refreshed", "refreshed"));
}

TEST_F(ShellComponentsTest, ActiveStateDebuggerLogsEverySwitch) {
    Testing::LogCapture log;
    Engine::SceneObject& root = world.CreateObject("Menu");
    Engine::SceneObject& panel = world.CreateObject("SeriesPanel", &root);
    // Adding the component to an active object already logs the first "ENABLED".
    panel.AddComponent<ActiveStateDebugger>();

    // Switching the parent is enough, and the lines carry the name of the panel that holds the
    // debugger, not of "Menu".
    root.SetActive(false);
    root.SetActive(true);
    // Disabling the component alone logs "DISABLED" too, although the panel itself stays active.
    panel.GetComponent<ActiveStateDebugger>()->SetEnabled(false);

    EXPECT_THAT(log.Messages(), ElementsAre("SeriesPanel ENABLED", "SeriesPanel DISABLED",
                                            "SeriesPanel ENABLED", "SeriesPanel DISABLED"));
}

}  // namespace
