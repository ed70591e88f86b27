/*
 * Runs tasks from frame to frame. Launch moves a task's frame into a shared entry and resumes it
 * at once up to its first wait; after that, Step advances the clock, checks the wait of each live
 * entry's innermost frame and resumes that frame when the wait is over. Destroying a frame only
 * empties its entry, which stays listed until RemoveEnded, so indexes hold during a step.
 * `executing` and `taskDepth` mark task code on the stack, for which stops are deferred and nested
 * steps refused.
 */
#include "platform/tasks/TaskScheduler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

#include "platform/log/Log.h"

namespace Engine {

namespace detail {

// One started task: its outermost frame, what it belongs to, and whether it is on the stack.
struct TaskEntry {
    // Empty once the frame is destroyed, which is how RemoveEnded recognises an ended entry.
    TaskFrame root;
    Ref<Object> owner;
    // Tells a task started without an owner from one whose owner is gone; `owner` is empty in both
    // cases.
    bool owned = false;
    // Set while the task's own code runs, so that a stop from inside it is deferred until it
    // suspends: its frame cannot be destroyed under it.
    bool executing = false;
    bool stopRequested = false;

    // Turns false as soon as a stop is requested or the owner goes, even though the frame may live
    // on until it suspends or the next step.
    [[nodiscard]] bool IsAlive() const { return root && !stopRequested && !(owned && !owner); }

    // Follows the `child` links: if A awaits B and B awaits C, the result is C, the one frame
    // whose wait counts. `root` must not be empty.
    [[nodiscard]] TaskFrame Innermost() const {
        TaskFrame frame = root;
        while (frame.promise().child) {
            frame = frame.promise().child;
        }
        return frame;
    }

    void DestroyFrame() {
        // Cleared first: destructors of the task's locals may reach this entry again.
        if (TaskFrame frame = std::exchange(root, {})) {
            // An awaited task is held by an awaiter inside the outer frame, so destroying the root
            // frees the whole chain.
            frame.destroy();
        }
    }

    void RequestStop() {
        stopRequested = true;
        if (!executing) {
            DestroyFrame();
        }
    }
};

}  // namespace detail

namespace {

std::string Describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

std::string FormatSeconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

// Clears the flag however the step ends.
class SteppingScope {
public:
    explicit SteppingScope(bool& flag_) : flag(flag_) { flag = true; }
    ~SteppingScope() { flag = false; }
    SteppingScope(const SteppingScope&) = delete;
    SteppingScope& operator=(const SteppingScope&) = delete;

private:
    bool& flag;
};

}  // namespace

bool TaskHandle::IsRunning() const {
    const std::shared_ptr<detail::TaskEntry> locked = entry.lock();
    return locked && locked->IsAlive();
}

void TaskHandle::Stop() {
    // The local pointer keeps the entry alive while the destructors in the frame run.
    if (const std::shared_ptr<detail::TaskEntry> locked = entry.lock()) {
        locked->RequestStop();
    }
}

TaskScheduler::~TaskScheduler() {
    if (stepping || taskDepth > 0) {
        Log::Error(
            "TaskScheduler::~TaskScheduler(): the scheduler was destroyed by one of its own "
            "tasks; destroy it outside its tasks and outside Step()");
        std::abort();
    }
    // Destructors of task locals may start new tasks; those are ended in the next round.
    while (!entries.empty()) {
        const auto round = std::move(entries);
        entries.clear();
        for (const auto& entry : round) {
            entry->RequestStop();
        }
    }
}

TaskHandle TaskScheduler::Start(Task task) {
    return Launch(std::move(task), {}, false);
}

TaskHandle TaskScheduler::Start(Task task, Ref<Object> owner) {
    return Launch(std::move(task), std::move(owner), true);
}

TaskHandle TaskScheduler::Launch(Task task, Ref<Object> owner, bool owned) {
    if (task.IsEmpty()) {
        Log::Error(
            "TaskScheduler::Start(): the task is empty (default-constructed, moved from or "
            "already started); start a task returned by a coroutine function");
        return {};
    }
    auto entry = std::make_shared<detail::TaskEntry>();
    entry->root = task.Release();
    entry->owner = std::move(owner);
    entry->owned = owned;
    // Tasks start lazily, so with an owner already gone no line of the task has run.
    if (owned && !entry->owner) {
        entry->DestroyFrame();
        return {};
    }
    // Listed before it first runs, so that a StopAll from the task's own code reaches it as well.
    entries.push_back(entry);
    Resume(*entry, entry->root);
    return TaskHandle(entry);
}

void TaskScheduler::Step(double deltaSeconds) {
    // `stepping` alone is not enough: Start also runs task code outside a step, and then only
    // `taskDepth` shows it.
    if (stepping || taskDepth > 0) {
        Log::Error(
            "TaskScheduler::Step(): called from inside a task; the call is ignored, step the "
            "scheduler only from the frame loop");
        return;
    }
    // The negation catches NaN as well, which would otherwise spoil `time` for good.
    if (!(deltaSeconds >= 0)) {
        Log::Error("TaskScheduler::Step(): the frame delta must be 0 or more seconds (got " +
                   FormatSeconds(deltaSeconds) + "); stepping with 0");
        deltaSeconds = 0;
    }
    time += deltaSeconds;
    {
        const SteppingScope scope(stepping);
        // Tasks started during this step are appended and first resumed by the next one.
        const std::size_t count = entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            // A copy, not a reference: the task may start others, and appending can move the
            // elements of `entries`.
            const std::shared_ptr<detail::TaskEntry> entry = entries[i];
            StepEntry(*entry);
        }
    }
    RemoveEnded();
}

void TaskScheduler::StepEntry(detail::TaskEntry& entry) {
    if (!entry.root) {
        return;
    }
    if (entry.owned && !entry.owner) {
        entry.DestroyFrame();
        return;
    }
    const detail::TaskFrame innermost = entry.Innermost();
    bool over = false;
    // A condition is the task's own code: it may stop the task or destroy its owner.
    entry.executing = true;
    ++taskDepth;
    try {
        over = IsWaitOver(innermost.promise().wait);
    } catch (...) {
        entry.executing = false;
        --taskDepth;
        // A condition that throws ends the task without resuming it, so the task's own try blocks
        // do not see the exception.
        Fail(entry, std::current_exception());
        return;
    }
    entry.executing = false;
    --taskDepth;
    if (entry.stopRequested) {
        entry.DestroyFrame();
    } else if (over) {
        Resume(entry, innermost);
    }
}

void TaskScheduler::Resume(detail::TaskEntry& entry, detail::TaskFrame frame) {
    // Cleared before the resume, because the next co_await may store its new wait here while
    // resume() runs.
    frame.promise().wait = {};
    entry.executing = true;
    ++taskDepth;
    frame.resume();
    entry.executing = false;
    --taskDepth;
    // Asks the root, not `frame`: an inner frame that finished has passed control to its awaiting
    // task and may already be destroyed.
    if (entry.root.done()) {
        if (const std::exception_ptr failure = entry.root.promise().exception) {
            Fail(entry, failure);
        } else {
            entry.DestroyFrame();
        }
        return;
    }
    if (entry.stopRequested) {
        entry.DestroyFrame();
        return;
    }
    // Looked up again, since the task may have entered or left an inner task. The promise does not
    // know the clock, so the deadline is set here: Seconds(0.5) awaited at time 2 ends at 2.5.
    detail::TaskWait& wait = entry.Innermost().promise().wait;
    if (wait.kind == detail::TaskWaitKind::Seconds && !wait.armed) {
        wait.deadline = time + wait.seconds;
        wait.armed = true;
    }
}

bool TaskScheduler::IsWaitOver(const detail::TaskWait& wait) const {
    switch (wait.kind) {
        case detail::TaskWaitKind::None:
        case detail::TaskWaitKind::NextFrame:
            return true;
        case detail::TaskWaitKind::Seconds:
            // Summed deltas drift: ten steps of 0.1 give 0.9999999999999999, just short of a
            // deadline at 1, and the tolerance is there for such gaps.
            return wait.armed && time + kTimeTolerance >= wait.deadline;
        case detail::TaskWaitKind::Condition:
            return wait.condition();
    }
    return true;
}

void TaskScheduler::Fail(detail::TaskEntry& entry, const std::exception_ptr& failure) {
    Log::Error("Task failed: " + Describe(failure), entry.owner.GetObject());
    entry.DestroyFrame();
}

void TaskScheduler::StopAll() {
    // A copy: destructors of task locals may start new tasks, which keep running.
    const auto current = entries;
    for (const auto& entry : current) {
        entry->RequestStop();
    }
    // During a step, removing entries would shift those that the loop in Step still has to visit;
    // Step removes them itself afterwards.
    if (!stepping) {
        RemoveEnded();
    }
}

std::size_t TaskScheduler::GetRunningCount() const {
    // Ended entries can still be listed during a step, so the size of the list could be too high.
    return static_cast<std::size_t>(std::count_if(
        entries.begin(), entries.end(), [](const auto& entry) { return entry->IsAlive(); }));
}

void TaskScheduler::RemoveEnded() {
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const auto& entry) { return !entry->root; }),
                  entries.end());
}

}  // namespace Engine
