#pragma once
// The world's task scheduler, stepped once per frame in the task phase, after the per-frame
// hooks. Tasks started with an owner end when the owner is destroyed.

#include "platform/scene/World.h"
#include "platform/tasks/TaskScheduler.h"

namespace Engine {

class WorldTasks final : public WorldExtension {
public:
    explicit WorldTasks(World& world);
    ~WorldTasks() override;

    [[nodiscard]] static TaskScheduler& Of(World& world) {
        return world.GetExtension<WorldTasks>().scheduler;
    }

private:
    World& owner;
    TaskScheduler scheduler;
    int systemId = 0;
};

}  // namespace Engine
