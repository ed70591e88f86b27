/*
 * Checks who hears a game event and in what order. Raise calls the event's own listeners, last
 * registered first, and then raises each forwarded event in full before the next. Listen builds an
 * object with a listener whose response writes its tag to the journal, so the journal shows the
 * order of calls. Listeners join and leave with their enabled state, also in the middle of a
 * raise.
 */
#include "shell/GameEvent.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/World.h"
#include "shell/GameEventListener.h"

using namespace Shell;

namespace {

using ::testing::ElementsAre;

class GameEventTest : public ::testing::Test {
protected:
    // Each event has its own heap allocation, so references handed out earlier stay valid when the
    // vector grows.
    GameEvent& MakeEvent() { return *events.emplace_back(std::make_unique<GameEvent>()); }

    GameEventListener& Listen(GameEvent& event, const std::string& tag) {
        Engine::SceneObject& object = world.CreateObject(tag);
        auto& listener = object.AddComponent<GameEventListener>();
        listener.gameEvent = &event;
        // Registration happens on enable, so the listener is re-enabled after being pointed at
        // its event, as loading a layout would do.
        listener.SetEnabled(false);
        listener.SetEnabled(true);
        // The tag is captured by value because the parameter is only a reference, and the response
        // runs long after Listen has returned.
        listener.response.AddListener([this, tag] { journal.push_back(tag); });
        return listener;
    }

    std::vector<std::unique_ptr<GameEvent>> events;
    std::vector<std::string> journal;
    // Declared last and so destroyed first: the listeners go while the events they point to still
    // exist.
    Engine::World world;
};

TEST_F(GameEventTest, RaisesItsListenersLastRegisteredFirstThenEachForwardInDepth) {
    GameEvent& start = MakeEvent();
    GameEvent& first = MakeEvent();
    GameEvent& second = MakeEvent();
    GameEvent& nested = MakeEvent();
    start.forward = {&first, &second};
    first.forward = {&nested};
    Listen(start, "start.a");
    Listen(start, "start.b");
    Listen(first, "first");
    Listen(nested, "nested");
    Listen(second, "second");

    start.Raise();

    // The two start listeners come in reverse order; "nested" precedes "second" because first's
    // forwards are finished before start moves on.
    EXPECT_THAT(journal, ElementsAre("start.b", "start.a", "first", "nested", "second"));
}

TEST_F(GameEventTest, ListenersTakePartOnlyWhileEnabled) {
    GameEvent& event = MakeEvent();
    GameEventListener& a = Listen(event, "a");
    Listen(event, "b");
    ASSERT_EQ(event.listeners.size(), 2u);

    a.GetObject().SetActive(false);
    event.Raise();
    a.GetObject().SetActive(true);
    event.Raise();
    world.DestroyImmediate(a.GetObject());
    event.Raise();

    // The first raise gives "b" alone. Reactivating registers a again behind b, so the second
    // gives "a", "b", and after a is destroyed the third gives "b".
    EXPECT_THAT(journal, ElementsAre("b", "a", "b", "b"));
    EXPECT_EQ(event.listeners.size(), 1u);
}

TEST_F(GameEventTest, AResponseMayDisableItsOwnListenerDuringTheRaise) {
    GameEvent& event = MakeEvent();
    Listen(event, "a");
    GameEventListener& b = Listen(event, "b");
    Listen(event, "c");
    // This runs after b has written its tag. Removing b during the walk must not make a be
    // skipped, and the second raise gives just "c", "a".
    b.response.AddListener([&b] { b.SetEnabled(false); });

    event.Raise();
    event.Raise();

    EXPECT_THAT(journal, ElementsAre("c", "b", "a", "c", "a"));
}

TEST_F(GameEventTest, AResponseThatRemovesSeveralListenersSkipsTheGoneOnes) {
    GameEvent& event = MakeEvent();
    GameEventListener& a = Listen(event, "a");
    GameEventListener& b = Listen(event, "b");
    GameEventListener& c = Listen(event, "c");
    // The list shrinks from three to one during the first call. The walk must cope with positions
    // that no longer exist, leave out b and still reach a once.
    c.response.AddListener([&] {
        b.SetEnabled(false);
        c.SetEnabled(false);
    });

    event.Raise();

    EXPECT_THAT(journal, ElementsAre("c", "a"));
    EXPECT_EQ(event.listeners.size(), 1u);
    EXPECT_EQ(event.listeners[0].Get(), &a);
}

TEST_F(GameEventTest, RegisteringTwiceRaisesTwiceAndUnregisteringRemovesOneOccurrence) {
    GameEvent& event = MakeEvent();
    GameEventListener& a = Listen(event, "a");
    // Listen has registered a once already, so the first raise writes two tags; one unregistering
    // leaves one entry for the second raise, three tags in all.
    event.RegisterListener(a);

    event.Raise();
    event.UnregisterListener(a);
    event.Raise();

    EXPECT_THAT(journal, ElementsAre("a", "a", "a"));
}

}  // namespace
