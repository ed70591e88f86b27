/*
 * Drives a coroutine task scheduler by hand, one step at a time, and checks when tasks resume, how
 * they end and when their frames are destroyed. Start runs a task up to its first wait, and later
 * Step calls resume it. The fixture's step counter is raised before each Step, so tasks can record
 * the number of the step they run in, with 0 meaning inside Start. Small coroutines write to the
 * fixture's journal and counters, and the tests compare those afterwards. Because tasks hold
 * references to this state, it has to outlive the scheduler that owns their frames.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/reflect/Object.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/tasks/TaskScheduler.h"
#include "support/LogCapture.h"

namespace {

using Engine::NextFrame;
using Engine::Seconds;
using Engine::Task;
using Engine::TaskHandle;
using Engine::TaskScheduler;
using Engine::Until;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Something a task can belong to.
class Owner : public Engine::Object {
    KORVAN_OBJECT(Owner, Engine::Object)
};

// Counts destructions, to show that a task's frame (and its locals) went away.
struct Tracked {
    // Keeps a reference to the caller's counter, which therefore has to outlive this object and
    // the coroutine frame holding it.
    explicit Tracked(int& destroyed_) : destroyed(destroyed_) {}
    ~Tracked() { ++destroyed; }
    // Without copies, one object adds exactly one to the counter, so the totals in the tests equal
    // the number of frames destroyed.
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    int& destroyed;
};

// Stands for an HTTP request handle: finished work that is polled.
struct FakeRequest {
    const int* step = nullptr;
    int doneAtStep = 0;
    // Stays true once the step is reached, so a late poll still finds the request done. The step
    // pointer must be set before the first call.
    [[nodiscard]] bool IsDone() const { return *step >= doneAtStep; }
};

class TaskSchedulerTest : public ::testing::Test {
protected:
    // Steps with the step number visible to the tasks and to their conditions.
    void StepTimes(int count, double delta) {
        for (int i = 0; i < count; ++i) {
            // Raised before the call, so a task resumed by the first Step sees 1.
            ++step;
            scheduler.Step(delta);
        }
    }
    // The returned function holds only the fixture pointer, so copies kept in task frames all
    // write to the same journal.
    std::function<void(const std::string&)> Note() {
        return [this](const std::string& text) { journal.push_back(text); };
    }

    // Declared before the scheduler, so that tasks still running at the end of a test are
    // destroyed while what they refer to still exists.
    int step = 0;
    int frames = 0;
    int destroyed = 0;
    std::vector<std::string> journal;
    // Part of the fixture so that messages from Start, Step and Stop are captured without further
    // set-up.
    Testing::LogCapture log;
    TaskScheduler scheduler;
};

// Coroutine lambdas keep their captures in the closure, not in the task's frame, so each one is
// a named local that outlives its task.

// --- Waits -----------------------------------------------------------------------------------

struct WaitCase {
    const char* name;
    double delta;
    // Takes references to the fixture's step and the test's result variable; the task made here
    // writes the step it resumed in to the latter.
    std::function<Task(const int& step, int& resumedAt)> make;
    int expectedStep;
};
// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const WaitCase& c, std::ostream* out) {
    *out << c.name;
}

Task AwaitNextFrame(const int& step, int& resumedAt) {
    // The parameters are references, so the frame stores no copies: step is read anew after the
    // wait and shows the step of resumption.
    co_await NextFrame();
    resumedAt = step;
}

Task AwaitSeconds(double seconds, const int& step, int& resumedAt) {
    co_await Seconds(seconds);
    resumedAt = step;
}

Task AwaitUntilStep(int target, const int& step, int& resumedAt) {
    // The target is copied into the condition while step is captured by reference, so later checks
    // see the counter move.
    co_await Until([&step, target] { return step >= target; });
    resumedAt = step;
}

Task AwaitRequest(int doneAtStep, const int& step, int& resumedAt) {
    // A local of the coroutine lives in its frame, so the request stays valid while the task is
    // suspended on it.
    const FakeRequest request{&step, doneAtStep};
    co_await request;
    resumedAt = step;
}

class TaskSchedulerWaitTest : public TaskSchedulerTest,
                              public ::testing::WithParamInterface<WaitCase> {};

TEST_P(TaskSchedulerWaitTest, ResumesOnTheExpectedStep) {
    const WaitCase& c = GetParam();
    // -1 means "not resumed yet"; 0 would be mistaken for a resumption inside Start.
    int resumedAt = -1;
    const TaskHandle handle = scheduler.Start(c.make(step, resumedAt));
    EXPECT_EQ(resumedAt, -1) << "a wait never ends within Start";
    // The limit of 12 lies above the largest expected step, 8, and keeps a task that fails to
    // resume from hanging the test.
    for (int i = 0; i < 12 && resumedAt < 0; ++i) {
        StepTimes(1, c.delta);
    }
    EXPECT_EQ(resumedAt, c.expectedStep);
    // Recording the step is the last thing these tasks do, so they must have ended within that
    // same step.
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_THAT(log.Errors(), IsEmpty());
}

// Waits end on the first step whose time reaches the target: 0.25 s in steps of 0.1 passes 0.1 and
// 0.2 and ends at 0.3, step 3. Eight tenths add up to just under 0.8, so step 8 is reached only if
// the comparison tolerates rounding. The names become part of the test names, so they have to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Waits, TaskSchedulerWaitTest,
    ::testing::Values(
        WaitCase{"NextFrame", 0.1, AwaitNextFrame, 1},
        WaitCase{"NextFrameWithZeroDelta", 0.0, AwaitNextFrame, 1},
        // Three tenths sum to 0.30000000000000004 but eight tenths to 0.7999999999999999.
        WaitCase{"ThreeTenthsInTenths", 0.1,
                 [](const int& s, int& r) { return AwaitSeconds(0.3, s, r); }, 3},
        WaitCase{"EightTenthsInTenths", 0.1,
                 [](const int& s, int& r) { return AwaitSeconds(0.8, s, r); }, 8},
        WaitCase{"PartOfAStepRoundsUp", 0.1,
                 [](const int& s, int& r) { return AwaitSeconds(0.25, s, r); }, 3},
        WaitCase{"ZeroSecondsWaitsForTheNextStep", 0.1,
                 [](const int& s, int& r) { return AwaitSeconds(0, s, r); }, 1},
        WaitCase{"LongStepEndsAWaitAtOnce", 1.0,
                 [](const int& s, int& r) { return AwaitSeconds(0.3, s, r); }, 1},
        WaitCase{"UntilChecksEveryStep", 0.1,
                 [](const int& s, int& r) { return AwaitUntilStep(4, s, r); }, 4},
        WaitCase{"UntilAlreadyTrueWaitsForTheNextStep", 0.1,
                 [](const int& s, int& r) { return AwaitUntilStep(0, s, r); }, 1},
        WaitCase{"RequestDone", 0.1, [](const int& s, int& r) { return AwaitRequest(5, s, r); },
                 5}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(TaskSchedulerTest, SecondsCountFromTheStepInWhichTheTaskWaits) {
    // Started inside step 2 (time 0.2), a 0.3 s wait ends at time 0.5, in step 5.
    int resumedAt = -1;
    const auto body = [&]() -> Task {
        // Moves the start of the timed wait away from time 0. A wait wrongly counted from Start
        // would end in step 3.
        co_await Until([&] { return step == 2; });
        co_await Seconds(0.3);
        resumedAt = step;
    };
    scheduler.Start(body());
    // One step more than needed, so a resumption that comes a step late is recorded as 6.
    StepTimes(6, 0.1);
    EXPECT_EQ(resumedAt, 5);
}

// Name and callback are taken by value and live in the frame; step is a reference, so each note
// shows the current number. The loop has no exit, so the task lasts until the scheduler drops it.
Task Ticker(std::string name, int& step, std::function<void(const std::string&)> note) {
    for (;;) {
        note(name + std::to_string(step));
        co_await NextFrame();
    }
}

TEST_F(TaskSchedulerTest, EachTaskResumesOncePerStepInStartOrder) {
    scheduler.Start(Ticker("a", step, Note()));
    scheduler.Start(Ticker("b", step, Note()));
    StepTimes(2, 0.1);
    // a0 and b0 are written inside the two Start calls; both steps then add one entry per task, in
    // the order of starting.
    EXPECT_THAT(journal, ElementsAre("a0", "b0", "a1", "b1", "a2", "b2"));
    EXPECT_EQ(scheduler.GetRunningCount(), 2u);
    EXPECT_DOUBLE_EQ(scheduler.GetTime(), 0.2);
}

TEST_F(TaskSchedulerTest, TaskStartedDuringAStepRunsAtOnceThenWaitsForTheNextStep) {
    auto note = Note();
    const auto outer = [&]() -> Task {
        co_await NextFrame();
        note("outer before start");
        // Inner runs inside this call up to its first wait, hence "inner1" between the two outer
        // notes. Though added in the middle of step 1, it must not be resumed again before step 2.
        scheduler.Start(Ticker("inner", step, note));
        note("outer after start");
    };
    scheduler.Start(outer());
    StepTimes(2, 0.1);
    EXPECT_THAT(journal,
                ElementsAre("outer before start", "inner1", "outer after start", "inner2"));
}

// --- Owners ----------------------------------------------------------------------------------

Task CountFrames(int& frames, int& destroyed) {
    // Lives in the coroutine frame. The loop below does not end by itself, so the count rises only
    // when the frame is destroyed from outside.
    const Tracked local(destroyed);
    for (;;) {
        co_await NextFrame();
        // Comes after the wait, so Start adds nothing and frames equals the number of steps in
        // which the task was resumed.
        ++frames;
    }
}

TEST_F(TaskSchedulerTest, TaskIsDroppedWithoutResumingOnceItsOwnerIsDestroyed) {
    auto owner = std::make_unique<Owner>();
    const TaskHandle handle = scheduler.Start(CountFrames(frames, destroyed), owner.get());
    StepTimes(2, 0.1);
    EXPECT_EQ(frames, 2);

    owner.reset();
    // The handle reports the end at once, before another Step. The count of destroyed frames is
    // checked only after the next one.
    EXPECT_FALSE(handle.IsRunning());
    StepTimes(1, 0.1);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(scheduler.GetRunningCount(), 0u);
    EXPECT_THAT(log.Entries(), IsEmpty());
}

TEST_F(TaskSchedulerTest, OwnerAlreadyGoneRunsNothing) {
    Engine::Ref<Engine::Object> gone;
    {
        Owner owner;
        // The reference outlives the object, so Start receives an owner that existed and is gone.
        // That differs from passing no owner, in which case the task runs.
        gone = &owner;
    }
    bool ran = false;
    const auto body = [&]() -> Task {
        ran = true;
        co_return;
    };
    const TaskHandle handle = scheduler.Start(body(), gone);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(handle.IsRunning());
}

// --- Failures --------------------------------------------------------------------------------

struct FailureCase {
    const char* name;
    std::function<Task()> make;
    // The whole log line: the prefix "Task failed: " followed by the exception's message.
    const char* expectedError;
};
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class TaskSchedulerFailureTest : public TaskSchedulerTest,
                                 public ::testing::WithParamInterface<FailureCase> {};

Task ThrowAfterFrames(int frames, const char* message) {
    // With 0 frames the loop is skipped and the exception is thrown while Start is still running
    // the task. The message is kept as a pointer, so it must outlive the frame, as string literals
    // do.
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
    }
    throw std::runtime_error(message);
}

Task FailingChild() {
    co_await NextFrame();
    // A logic_error, unlike the runtime_error used elsewhere, so the test that catches it by type
    // shows that the type survives the trip to the outer task.
    throw std::logic_error("child broke");
}

TEST_P(TaskSchedulerFailureTest, LogsTheErrorAndEndsOnlyThatTask) {
    // A healthy task started first; its three frames prove that the failure did not cut a step
    // short.
    scheduler.Start(CountFrames(frames, destroyed));
    // Start must not let the exception out, even when the task throws before its first wait.
    const TaskHandle failing = scheduler.Start(GetParam().make());
    StepTimes(3, 0.1);

    EXPECT_FALSE(failing.IsRunning());
    EXPECT_THAT(log.Errors(), ElementsAre(GetParam().expectedError));
    EXPECT_EQ(frames, 3) << "the other task goes on";
    EXPECT_EQ(scheduler.GetRunningCount(), 1u);
}

// The coroutine lambdas here have no captures, so their frames need nothing from the closure
// objects.
INSTANTIATE_TEST_SUITE_P(
    Failures, TaskSchedulerFailureTest,
    ::testing::Values(
        FailureCase{"ThrowsInItsFirstRun", [] { return ThrowAfterFrames(0, "at once"); },
                    "Task failed: at once"},
        FailureCase{"ThrowsAfterAFrame", [] { return ThrowAfterFrames(1, "later"); },
                    "Task failed: later"},
        FailureCase{"ConditionThrows",
                    []() -> Task {
                        co_await Until([]() -> bool { throw std::runtime_error("bad check"); });
                    },
                    "Task failed: bad check"},
        FailureCase{"NotAStdException",
                    []() -> Task {
                        co_await NextFrame();
                        // An int has no what(), so the log gets a fixed text in place of a
                        // message.
                        throw 42;
                    },
                    "Task failed: an exception that is not a std::exception"},
        FailureCase{"NestedTaskThrows", []() -> Task { co_await FailingChild(); },
                    "Task failed: child broke"},
        FailureCase{"NegativeSeconds", []() -> Task { co_await Seconds(-1); },
                    "Task failed: Seconds(): the wait must be 0 or more seconds (got -1)"},
        FailureCase{"AwaitsAnEmptyTask", []() -> Task { co_await Task(); },
                    "Task failed: Task::co_await: the awaited task is empty (default-constructed "
                    "or moved from); await a task returned by a coroutine function"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(TaskSchedulerTest, FailureNamesTheOwnerAsContext) {
    Owner owner;
    const Engine::Object* context = nullptr;
    // The observer writes to a local variable, so it is removed before that variable goes out of
    // scope.
    const int observer =
        Engine::Log::AddObserver([&](const Engine::LogEntry& entry) { context = entry.context; });
    scheduler.Start(ThrowAfterFrames(1, "boom"), &owner);
    StepTimes(1, 0.1);
    Engine::Log::RemoveObserver(observer);
    EXPECT_EQ(context, &owner);
}

// --- Nested tasks ----------------------------------------------------------------------------

Task Inner(std::function<void(const std::string&)> note, int frames, int& destroyed) {
    // The Tracked object counts this inner frame separately from the task awaiting it. With 0
    // frames the function does not suspend at all.
    const Tracked local(destroyed);
    note("inner starts");
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
        note("inner frame");
    }
    note("inner ends");
}

TEST_F(TaskSchedulerTest, OuterTaskGoesOnInTheStepInWhichTheInnerOneFinishes) {
    auto note = Note();
    const auto outer = [&]() -> Task {
        note("outer starts");
        co_await Inner(note, 2, destroyed);
        note("outer goes on at step " + std::to_string(step));
        // Finishes without suspending, so the outer task runs to its end within step 2. The third
        // step below must then add nothing to the journal.
        co_await Inner(note, 0, destroyed);
        note("outer ends");
    };
    scheduler.Start(outer());
    EXPECT_THAT(journal, ElementsAre("outer starts", "inner starts"));
    StepTimes(3, 0.1);
    EXPECT_THAT(journal, ElementsAre("outer starts", "inner starts", "inner frame", "inner frame",
                                     "inner ends", "outer goes on at step 2", "inner starts",
                                     "inner ends", "outer ends"));
    // One for each of the two Inner calls.
    EXPECT_EQ(destroyed, 2);
}

TEST_F(TaskSchedulerTest, InnerTaskWaitsCountFromWhenItWaits) {
    int resumedAt = -1;
    const auto outer = [&]() -> Task {
        co_await NextFrame();
        // The inner wait begins at time 0.1, in step 1, and ends at 0.3, in step 3. Counted from
        // the start of the outer task it would end in step 2.
        co_await AwaitSeconds(0.2, step, resumedAt);
    };
    scheduler.Start(outer());
    StepTimes(4, 0.1);
    EXPECT_EQ(resumedAt, 3);
}

Task FinishAtOnce(int& count) {
    ++count;
    // Makes the function a coroutine although it awaits nothing.
    co_return;
}

TEST_F(TaskSchedulerTest, AwaitingManyTasksThatFinishAtOnceKeepsTheStackFlat) {
    int count = 0;
    const auto loop = [&]() -> Task {
        // If each finished task resumed its caller through one more nested call, this many rounds
        // would overflow the stack.
        for (int i = 0; i < 100000; ++i) {
            co_await FinishAtOnce(count);
        }
    };
    scheduler.Start(loop());
    // Checked without a Step, so the whole loop has to complete inside Start.
    EXPECT_EQ(count, 100000);
}

TEST_F(TaskSchedulerTest, OuterTaskCanCatchWhatTheInnerOneThrows) {
    std::string caught;
    const auto outer = [&]() -> Task {
        try {
            // The inner exception is rethrown here, at the await. Once caught, it must not be
            // logged as a failed task.
            co_await FailingChild();
        } catch (const std::logic_error& error) {
            caught = error.what();
        }
    };
    scheduler.Start(outer());
    StepTimes(1, 0.1);
    EXPECT_EQ(caught, "child broke");
    EXPECT_THAT(log.Errors(), IsEmpty());
}

// --- Stopping and frame ownership ------------------------------------------------------------

TEST_F(TaskSchedulerTest, StopDestroysTheFrameAndTheTaskNeverResumes) {
    TaskHandle handle = scheduler.Start(CountFrames(frames, destroyed));
    StepTimes(1, 0.1);
    handle.Stop();
    // Checked before another Step: stopping a suspended task destroys its frame at once.
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(handle.IsRunning());
    StepTimes(2, 0.1);
    EXPECT_EQ(frames, 1);
    handle.Stop();  // stopping twice, or a finished task, is harmless
}

TEST_F(TaskSchedulerTest, TaskThatStopsItselfRunsUntilItsNextAwait) {
    // Declared before the lambda that captures it and assigned when Start returns. The first wait
    // in the body makes sure that this has happened before the task uses it.
    TaskHandle self;
    bool afterAwait = false;
    const auto body = [&]() -> Task {
        const Tracked local(destroyed);
        co_await NextFrame();
        // The frame cannot be destroyed while its own code runs, so the task goes on to the next
        // wait and is dropped there, though the handle already reports it as ended.
        self.Stop();
        EXPECT_FALSE(self.IsRunning());
        co_await NextFrame();
        afterAwait = true;
    };
    self = scheduler.Start(body());
    StepTimes(2, 0.1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(afterAwait);
}

TEST_F(TaskSchedulerTest, StopAllAndDestructionDestroyTheFramesOfUnfinishedTasks) {
    auto note = [](const std::string&) {};
    // Declared before the scheduler so that the closure outlives the frame that uses its captures.
    auto nested = [&]() -> Task {
        const Tracked local(destroyed);
        co_await Inner(note, 100, destroyed);
    };
    auto other = std::make_unique<TaskScheduler>();
    other->Start(CountFrames(frames, destroyed));
    other->Start(nested());
    const TaskHandle handle = other->Start(CountFrames(frames, destroyed));
    other->Step(0.1);
    // Stopping an outer task must also destroy the frame of the inner one it awaits, which is why
    // three started tasks give a count of 4.
    other.reset();
    EXPECT_EQ(destroyed, 4) << "both counters, the nested task and its awaiting task";
    // The handle has outlived its scheduler and must still answer.
    EXPECT_FALSE(handle.IsRunning());

    scheduler.Start(CountFrames(frames, destroyed));
    scheduler.StopAll();
    EXPECT_EQ(destroyed, 5);
    EXPECT_EQ(scheduler.GetRunningCount(), 0u);
    scheduler.Start(CountFrames(frames, destroyed));
    EXPECT_EQ(scheduler.GetRunningCount(), 1u) << "the scheduler stays usable after StopAll";
}

// The count hangs on a parameter, not a local: parameters move into the frame when the function is
// called, while a local would not exist in a task whose body never ran.
Task HoldUntilDestroyed(std::shared_ptr<Tracked> held) {
    co_await NextFrame();
    (void)held;
}

TEST_F(TaskSchedulerTest, UnstartedTaskDestroysItsFrame) {
    {
        const Task unstarted = HoldUntilDestroyed(std::make_shared<Tracked>(destroyed));
        EXPECT_EQ(destroyed, 0) << "the frame holds its own copy of the argument";
    }
    // Leaving the block destroys the Task object, which still owns the frame because it was not
    // handed to a scheduler.
    EXPECT_EQ(destroyed, 1);
}

// --- Misuse ----------------------------------------------------------------------------------

TEST_F(TaskSchedulerTest, StartingAnEmptyTaskIsReported) {
    // The mistake goes to the log and not into an exception; the caller gets back a handle that is
    // not running.
    const TaskHandle handle = scheduler.Start(Task());
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_THAT(log.Errors(),
                ElementsAre("TaskScheduler::Start(): the task is empty (default-constructed, "
                            "moved from or already started); start a task returned by a "
                            "coroutine function"));
}

TEST_F(TaskSchedulerTest, SteppingFromInsideATaskIsIgnoredAndReported) {
    const auto body = [&]() -> Task {
        for (;;) {
            ++frames;
            // Reached once inside Start and once in step 1, hence two errors and two frames. The
            // delta of 1.0 is dropped both times, so the time ends at 0.1.
            scheduler.Step(1.0);
            co_await NextFrame();
        }
    };
    scheduler.Start(body());
    StepTimes(1, 0.1);
    EXPECT_EQ(frames, 2);
    EXPECT_DOUBLE_EQ(scheduler.GetTime(), 0.1);
    EXPECT_THAT(log.Errors(),
                ElementsAre("TaskScheduler::Step(): called from inside a task; the call is "
                            "ignored, step the scheduler only from the frame loop",
                            "TaskScheduler::Step(): called from inside a task; the call is "
                            "ignored, step the scheduler only from the frame loop"));
}

TEST_F(TaskSchedulerTest, NegativeDeltaIsReportedAndCountsAsZero) {
    scheduler.Step(-0.5);
    // Time must not run backwards, or waits already counted against it would grow longer.
    EXPECT_DOUBLE_EQ(scheduler.GetTime(), 0.0);
    EXPECT_THAT(log.Errors(), ElementsAre("TaskScheduler::Step(): the frame delta must be 0 or "
                                          "more seconds (got -0.5); stepping with 0"));
}

}  // namespace
