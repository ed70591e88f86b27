#include <gtest/gtest.h>

#include "platform/tasks/Task.h"
#include "support/TestWorld.h"

namespace {

Engine::Task CountFrames(int& frames) {
    for (;;) {
        co_await Engine::NextFrame();
        ++frames;
    }
}

TEST(WorldServicesTest, ScriptedInputReachesTheWorldAtTheStartOfEachFrame) {
    Testing::TestWorld test;
    test.input.MoveTo(10, 20);
    test.input.Press(0);
    test.Frame();
    EXPECT_TRUE(test.State().GetMouseButtonDown(0));
    EXPECT_EQ(test.State().GetPointerPosition(), glm::vec2(10, 20));
    test.Frame();
    EXPECT_FALSE(test.State().GetMouseButtonDown(0));
    EXPECT_TRUE(test.State().GetMouseButton(0));
}

TEST(WorldServicesTest, TasksStepOncePerFrameAndEndWithTheirOwner) {
    Testing::TestWorld test;
    Engine::SceneObject& owner = test.world.CreateObject("runner");
    int frames = 0;
    Engine::TaskHandle handle = test.Tasks().Start(CountFrames(frames), &owner);
    test.Frames(3);
    EXPECT_EQ(frames, 3);
    test.world.Destroy(owner);  // deferred: the task still runs in this frame's task phase
    test.Frames(2);
    EXPECT_EQ(frames, 4);
    EXPECT_FALSE(handle.IsRunning());
}

}  // namespace
