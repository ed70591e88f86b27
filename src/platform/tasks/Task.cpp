/*
 * Moves control between a coroutine and what it awaits. A wait passes through an await_transform,
 * which records it in the promise for the scheduler to check, while an awaited Task is resumed on
 * the spot and linked to the outer frame only if it pauses. When such a task ends, its final
 * awaiter resumes the outer one.
 */
#include "platform/tasks/Task.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace Engine {
namespace {

std::string FormatSeconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

}  // namespace

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        if (frame) {
            frame.destroy();
        }
        frame = std::exchange(other.frame, {});
    }
    return *this;
}

Task::~Task() {
    if (frame) {
        frame.destroy();
    }
}

namespace detail {

bool TaskAwaiter::await_suspend(TaskFrame awaiting) noexcept {
    parent = awaiting;
    // Run inline rather than by symmetric transfer: without guaranteed tail calls (debug
    // builds), a loop over inner tasks that finish at once would grow the stack each time.
    task.frame.resume();
    // A task that finished at once had no continuation, so its final awaiter went to the noop
    // handle; false lets the outer task go on unsuspended.
    if (task.frame.done()) {
        return false;
    }
    task.frame.promise().continuation = awaiting;
    awaiting.promise().child = task.frame;
    return true;
}

void TaskAwaiter::await_resume() {
    // Checked first, because an empty task skips await_suspend and leaves `parent` unset.
    if (task.IsEmpty()) {
        throw std::invalid_argument(
            "Task::co_await: the awaited task is empty (default-constructed or moved from); await "
            "a task returned by a coroutine function");
    }
    parent.promise().child = {};
    if (std::exception_ptr failure = task.frame.promise().exception) {
        std::rethrow_exception(failure);
    }
}

coro::coroutine_handle<> TaskFinalAwaiter::await_suspend(TaskFrame finished) noexcept {
    if (TaskFrame awaiting = finished.promise().continuation) {
        return awaiting;
    }
    return coro::noop_coroutine();
}

coro::suspend_always TaskPromise::await_transform(NextFrame) {
    Wait(TaskWaitKind::NextFrame, {});
    return {};
}

coro::suspend_always TaskPromise::await_transform(Seconds wait_) {
    // Written as a negation so that NaN is refused too.
    if (!(wait_.seconds >= 0)) {
        throw std::invalid_argument("Seconds(): the wait must be 0 or more seconds (got " +
                                    FormatSeconds(wait_.seconds) + ")");
    }
    Wait(TaskWaitKind::Seconds, {});
    wait.seconds = wait_.seconds;
    return {};
}

coro::suspend_always TaskPromise::await_transform(Until wait_) {
    if (!wait_.condition) {
        throw std::invalid_argument(
            "Until(): the condition is empty; pass a callable that returns true when the task may "
            "go on");
    }
    Wait(TaskWaitKind::Condition, std::move(wait_.condition));
    return {};
}

void TaskPromise::Wait(TaskWaitKind kind, std::function<bool()> condition) {
    // Starting afresh also clears `armed` and `deadline` from an earlier wait.
    wait = TaskWait{};
    wait.kind = kind;
    wait.condition = std::move(condition);
}

}  // namespace detail

}  // namespace Engine
