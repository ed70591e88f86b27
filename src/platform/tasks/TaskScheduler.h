#pragma once
// Steps resumable tasks once per frame, on the main thread: every waiting task whose condition
// holds is resumed once per Step. Tasks may belong to an owner and end with it.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/reflect/Ref.h"
#include "platform/tasks/Task.h"

namespace Engine {

namespace detail {
struct TaskEntry;
}

// A caller's view of a started task; it outlives the task and the scheduler safely.
class TaskHandle {
public:
    TaskHandle() = default;

    // False once the task has finished, failed, been stopped or lost its owner.
    [[nodiscard]] bool IsRunning() const;
    // Ends the task without resuming it again. A task that stops itself runs on until its next
    // co_await, which then never returns.
    void Stop();

private:
    friend class TaskScheduler;
    explicit TaskHandle(std::weak_ptr<detail::TaskEntry> entry_) : entry(std::move(entry_)) {}

    std::weak_ptr<detail::TaskEntry> entry;
};

class TaskScheduler {
public:
    TaskScheduler() = default;
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Runs the task at once up to its first co_await, like a call, then once per Step while it
    // waits. A task started during a Step is first resumed by the next Step.
    TaskHandle Start(Task task);
    // As above, and the task is dropped, without resuming, once `owner` is destroyed. An owner
    // that is already gone runs nothing.
    TaskHandle Start(Task task, Ref<Object> owner);

    // Advances scheduler time by `deltaSeconds`, then resumes each waiting task whose wait is
    // over, each at most once.
    void Step(double deltaSeconds);
    // Ends every task and destroys its frame; the scheduler stays usable.
    void StopAll();

    // The sum of all step deltas so far.
    [[nodiscard]] double GetTime() const { return time; }
    [[nodiscard]] std::size_t GetRunningCount() const;

    // Scheduler time is a sum of deltas, so 0.1 + 0.1 + 0.1 must count as 0.3.
    static constexpr double kTimeTolerance = 1e-9;

private:
    TaskHandle Launch(Task task, Ref<Object> owner, bool owned);
    void StepEntry(detail::TaskEntry& entry);
    void Resume(detail::TaskEntry& entry, detail::TaskFrame frame);
    [[nodiscard]] bool IsWaitOver(const detail::TaskWait& wait) const;
    void Fail(detail::TaskEntry& entry, const std::exception_ptr& failure);
    void RemoveEnded();

    std::vector<std::shared_ptr<detail::TaskEntry>> entries;
    double time = 0;
    bool stepping = false;
    // How many task bodies or wait conditions are on the stack (a task may start another).
    int taskDepth = 0;
};

}  // namespace Engine
