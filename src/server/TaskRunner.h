#pragma once
// The scene object component that request tasks, and the interface's own resumable tasks, run
// on: they belong to it and end when it is destroyed. Extensions creates it on first use.

#include "platform/scene/Component.h"
#include "platform/tasks/TaskScheduler.h"

namespace Ostrum::ServerUtilities {

class TaskRunner final : public Engine::Component {
    KORVAN_OBJECT(TaskRunner, Engine::Component)
public:
    // On the world's scheduler with this runner as owner; the task keeps running while the
    // component that started it is inactive.
    Engine::TaskHandle Run(Engine::Task task);
};

}  // namespace Ostrum::ServerUtilities
