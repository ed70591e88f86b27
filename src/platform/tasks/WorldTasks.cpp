/*
 * Steps the scheduler from a world system that captures this, so the destructor removes that
 * system first.
 */
#include "platform/tasks/WorldTasks.h"

namespace Engine {

WorldTasks::WorldTasks(World& world) : owner(world) {
    systemId =
        world.AddSystem(SystemPhase::Tasks, [this](World& w) { scheduler.Step(w.GetDeltaTime()); });
}

WorldTasks::~WorldTasks() {
    owner.RemoveSystem(systemId);
    scheduler.StopAll();
}

}  // namespace Engine
