/*
 * Checks that event calls written as data reach component methods by name. EventLamp writes down
 * the calls it gets, EventSwitch carries the event as a visited field, and the fixture registers
 * both types and the lamp's methods before a test loads or invokes anything. One test goes from
 * JSON through a template to an instantiated copy; the other fills the call list by hand, with an
 * unknown method and a null target among the entries.
 */
#include "platform/scene/AuthoredEvent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/authored/AssetDatabase.h"
#include "platform/reflect/MethodRegistry.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/World.h"
#include "support/LogCapture.h"

namespace {

using ::testing::ElementsAre;

class EventLamp : public Engine::Component {
    KORVAN_OBJECT(EventLamp, Engine::Component)
public:
    std::vector<std::string> seen;
    void TurnOn() { seen.push_back("on"); }
    void Say(const std::string& text) { seen.push_back("say " + text); }
    void Set(bool value) { seen.push_back(value ? "set true" : "set false"); }
};

class EventSwitch : public Engine::Component {
    KORVAN_OBJECT(EventSwitch, Engine::Component)
public:
    Engine::AuthoredEvent<> onFlip;
    void VisitFields(Engine::FieldVisitor& v) override {
        Component::VisitFields(v);
        // The name given here is the key the JSON below uses, so renaming one side alone would
        // leave the event without its calls.
        v("onFlip", onFlip);
    }
};

class AuthoredEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::TypeRegistry::Instance().Register<EventLamp>();
        Engine::TypeRegistry::Instance().Register<EventSwitch>();
        // The registries are shared instances and this runs before each test, so registering the
        // same names again has to be accepted.
        auto& methods = Engine::MethodRegistry::Instance();
        methods.Register<EventLamp>("TurnOn", &EventLamp::TurnOn);
        methods.Register<EventLamp>("Say", &EventLamp::Say);
        methods.Register<EventLamp>("Set", &EventLamp::Set);
    }
};

TEST_F(AuthoredEventTest, AuthoredCallsReachTheCopiesAfterCodeHandlersWithTheirArguments) {
    Engine::AssetDatabase assets;
    const auto loaded = assets.LoadSources({{"switch.json", R"({
        "$template": "panel",
        "components": [{"$type": "EventSwitch", "onFlip": {"calls": [
            {"target": "ref:lamp#EventLamp", "method": "TurnOn", "argument": ""},
            {"target": "ref:lamp#EventLamp", "method": "Say", "argument": "hello"},
            {"target": "ref:lamp#EventLamp", "method": "Set", "argument": "true"}]}}],
        "children": [{"name": "lamp", "components": [{"$type": "EventLamp"}]}]
    })"}});
    ASSERT_TRUE(loaded) << loaded.ToString();
    Engine::World world;
    Engine::SceneObject& copy = world.Instantiate(*assets.FindTemplate("panel"));
    auto* flip = copy.GetComponent<EventSwitch>();
    auto* lamp = copy.Find("lamp")->GetComponent<EventLamp>();
    // Added after the authored calls were loaded, yet its entry is expected first: the order of
    // adding does not decide between the two kinds.
    flip->onFlip.AddListener([lamp] { lamp->seen.push_back("code"); });

    flip->onFlip.Invoke();
    EXPECT_THAT(lamp->seen, ElementsAre("code", "on", "say hello", "set true"));
    // One code listener plus three authored calls.
    EXPECT_EQ(flip->onFlip.GetHandlerCount(), 4u);
}

TEST_F(AuthoredEventTest, UnknownMethodsWarnAndMissingTargetsAreSkipped) {
    Engine::World world;
    Engine::SceneObject& object = world.CreateObject("lamp");
    auto& lamp = object.AddComponent<EventLamp>();
    Engine::AuthoredEvent<int> event;
    event.calls.push_back({&lamp, "Explode", ""});
    // A null target is passed over without a warning; the log below holds just the one for
    // Explode.
    event.calls.push_back({nullptr, "TurnOn", ""});
    event.calls.push_back({&lamp, "TurnOn", ""});

    Testing::LogCapture log;
    // The 7 has no taker: TurnOn has no parameter and still runs, after the two entries that
    // failed.
    event.Invoke(7);
    EXPECT_THAT(lamp.seen, ElementsAre("on"));
    EXPECT_THAT(log.Warnings(), ElementsAre("AuthoredEvent: EventLamp has no method \"Explode\" "
                                            "that authored events can call"));
}

}  // namespace
