/*
 * Starts tasks on the scheduler of the runner's world, with the runner as their owner.
 */
#include "server/TaskRunner.h"

#include "platform/log/Log.h"
#include "platform/tasks/WorldTasks.h"

namespace Ostrum::ServerUtilities {

Engine::TaskHandle TaskRunner::Run(Engine::Task task) {
    Engine::World* world = GetWorld();
    if (world == nullptr) {
        Engine::Log::Error(
            "TaskRunner::Run(): the runner is not in a world, so nothing would step the task; "
            "run tasks through Extensions::RunTask(world, task)",
            this);
        // The caller gets an empty handle and the task is dropped without having been started.
        return {};
    }
    return Engine::WorldTasks::Of(*world).Start(std::move(task), Engine::Ref<Engine::Object>(this));
}

}  // namespace Ostrum::ServerUtilities
