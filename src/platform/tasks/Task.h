#pragma once
// A resumable task: the return type of a coroutine function that a TaskScheduler steps once per
// frame. Inside it: co_await NextFrame(), Seconds(s), Until(condition), any object with
// `bool IsDone() const` (a request handle), or another Task, which runs at once like a call.
//
//     Engine::Task FadeIn(Panel& panel) {
//         while (panel.alpha < 1) { panel.alpha += 0.1f; co_await Engine::NextFrame(); }
//     }

#include <concepts>
#include <exception>
#include <functional>
#include <utility>

#include "platform/tasks/Coroutine.h"

namespace Engine {

class Task;

// Waits for the next scheduler step.
struct NextFrame {};

// Waits until this much scheduler time (the sum of step deltas) has passed since the await.
struct Seconds {
    explicit Seconds(double seconds_) : seconds(seconds_) {}
    double seconds;
};

// Waits for the first step at which the condition holds; it is checked once per step.
struct Until {
    explicit Until(std::function<bool()> condition_) : condition(std::move(condition_)) {}
    std::function<bool()> condition;
};

// Work that finishes by itself and can be polled, such as an HTTP request handle.
template <class T>
concept DoneQueryable = requires(const T& work) {
    { work.IsDone() } -> std::convertible_to<bool>;
};

namespace detail {

class TaskPromise;
using TaskFrame = coro::coroutine_handle<TaskPromise>;

enum class TaskWaitKind { None, NextFrame, Seconds, Condition };

// What a suspended task waits for; the scheduler checks it once per step.
struct TaskWait {
    TaskWaitKind kind = TaskWaitKind::None;
    double seconds = 0;
    // Scheduler time at which a Seconds wait ends, set by the scheduler right after suspension.
    double deadline = 0;
    bool armed = false;
    std::function<bool()> condition;
};

class TaskAwaiter;

}  // namespace detail

// Owns the coroutine frame of a task that has not been started yet; move-only. Starting it
// (TaskScheduler::Start) or awaiting it hands the frame on.
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise;

    Task() = default;
    Task(Task&& other) noexcept : frame(std::exchange(other.frame, {})) {}
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    // True for a default-constructed or moved-from task, which has nothing to run.
    [[nodiscard]] bool IsEmpty() const { return !frame; }

private:
    friend class detail::TaskPromise;
    friend class detail::TaskAwaiter;
    friend class TaskScheduler;

    explicit Task(detail::TaskFrame frame_) : frame(frame_) {}
    detail::TaskFrame Release() { return std::exchange(frame, {}); }

    detail::TaskFrame frame;
};

namespace detail {

// Runs an awaited task inside the awaiting one; the awaiting task goes on when it finishes, and
// an exception that escapes the inner task continues in the outer one.
class TaskAwaiter {
public:
    explicit TaskAwaiter(Task&& task_) : task(std::move(task_)) {}

    [[nodiscard]] bool await_ready() const noexcept { return task.IsEmpty(); }
    // Starts the inner task at once; suspends the outer one only if the inner one waits.
    bool await_suspend(TaskFrame awaiting) noexcept;
    void await_resume();

private:
    Task task;
    TaskFrame parent;
};

// Hands control back to the awaiting task, or to the scheduler for a task it started.
struct TaskFinalAwaiter {
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    coro::coroutine_handle<> await_suspend(TaskFrame finished) noexcept;
    void await_resume() const noexcept {}
};

// The coroutine side of a Task: what it waits for, what it threw, and who awaits it.
class TaskPromise {
public:
    Task get_return_object() { return Task(TaskFrame::from_promise(*this)); }
    // Lazy: nothing runs until the scheduler starts the task or another task awaits it.
    coro::suspend_always initial_suspend() const noexcept { return {}; }
    TaskFinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    coro::suspend_always await_transform(NextFrame);
    coro::suspend_always await_transform(Seconds wait);
    coro::suspend_always await_transform(Until wait);
    TaskAwaiter await_transform(Task&& task) { return TaskAwaiter(std::move(task)); }
    template <DoneQueryable T>
    coro::suspend_always await_transform(const T& work) {
        const T* polled = &work;
        Wait(TaskWaitKind::Condition, [polled] { return static_cast<bool>(polled->IsDone()); });
        return {};
    }

    TaskWait wait;
    std::exception_ptr exception;
    // The task awaiting this one, set once this one has to wait; it goes on when this one ends.
    TaskFrame continuation;
    // The task this one awaits, while it runs; the scheduler checks the innermost one's wait.
    TaskFrame child;

private:
    void Wait(TaskWaitKind kind, std::function<bool()> condition);
};

}  // namespace detail

}  // namespace Engine
