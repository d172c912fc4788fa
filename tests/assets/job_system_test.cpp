// Tests of the job system: priorities, thread counts, submissions and their order, function jobs, the
// waits with their back-off and hooks, the main thread's queue and the job lists.
#include "assets/jobs/job_system.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

using namespace QX::Jobs;

// Drives the job system from the test's own thread. All tests but one create it unthreaded, so a
// job runs just when RunAll, an update or a flush runs it, and the order can be compared exactly.
// Jobs that need tracing use Record as their entry, which appends their first user word to g_ran.
// The fixture clears g_ran before each test and puts the global clock, hook and threading settings
// back afterwards.
std::mutex g_ranGuard;
std::vector<uintptr_t> g_ran;
// Word 0 serves as the job's id. The lock matters in the threaded test, where several pool threads
// push at once.
void Record(uintptr_t word0, uintptr_t, uintptr_t, uintptr_t) {
    const std::lock_guard<std::mutex> hold(g_ranGuard);
    g_ran.push_back(word0);
}

int64_t g_clock = 0;
// Each reading moves time on by one second, so a wait of many seconds is tested without sleeping
// and g_clock tells how often the clock was read.
int64_t SteppingClock() { return g_clock += kJobClockPerSecond; }

class JobSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_ran.clear();
        SetThreadingMode(2);
    }
    // These settings are global and would carry over into the next test. Restoring them here
    // covers a test that leaves early on a failed ASSERT as well.
    void TearDown() override {
        SetJobClock(nullptr);
        SetLongWaitHook(nullptr);
        SetHelpWhileWaiting(false);
        SetThreadingMode(2);
    }
    /// Runs every ready job of both pools on this thread.
    static void RunAll() {
        JobScheduler& scheduler = *GetJobScheduler();
        // The right side is tried only when pool 0 had nothing to run, so pool 0 is drained before
        // each job of pool 1. The loop ends once both pools answer false in one pass; held jobs
        // and jobs whose prerequisites are unmet stay behind.
        while (scheduler.Backend(0).RunOneJob(kAllJobKinds) || scheduler.Backend(1).RunOneJob(kAllJobKinds)) {
        }
    }
};

TEST_F(JobSystemTest, JobPriorityOfClassesAndValues) {
    JobSystem system(false, 1);
    struct Case {
        int32_t priorityClass;
        int32_t value;
        uint8_t priority;
    };
    // A smaller result is a higher priority: in class 9 the value 0 gives 180 and 10000 gives 127.
    // In class 10 the bounds 254 and 255 give 1 and 0, which is 255 less the bound.
    const Case cases[] = {
        {2, 0, 1},        // clamped up to 65535
        {9, 10000, 127},
        {9, 0, 180},
        {3, 5000, 35},
        {10, 0, 1},       // entered as 255 and 255: the low bound becomes 254
        {10, 10000, 0},
        {0, 5000, 128},
        {8, 20000, 81},   // clamped down to 10000
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.priorityClass << ", value " << c.value);
        EXPECT_EQ(system.JobPriority(c.priorityClass, c.value), c.priority);
    }
    // The corrected bounds are stored in the class table itself, so they can be read back here.
    EXPECT_EQ(system.PriorityClasses()[10].priorityLow, 254);
    EXPECT_EQ(system.PriorityClasses()[10].priorityHigh, 255);
    EXPECT_EQ(system.PriorityClasses()[2].valueLow, 65535);
}

TEST_F(JobSystemTest, ThreadCountsFollowTheCoreCount) {
    struct Case {
        uint32_t cores;
        uint32_t workers;
        uint32_t diskThreads;
    };
    // Workers are numbered from 100 and disk threads from 1000, which leaves room for 900 workers.
    // With 1000 cores the workers fill 100 to 999 and the 201 disk threads take 1000 to 1200. A
    // core count of 0 gives the same threads as 1.
    const Case cases[] = {{1, 1, 1}, {1000, 900, 201}, {0, 1, 1}, {4, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cores << " cores");
        JobSystem system(false, c.cores);
        EXPECT_EQ(system.WorkerCount(), c.workers);
        EXPECT_EQ(system.DiskThreadCount(), c.diskThreads);
        ASSERT_NE(system.GetJobThread(100), nullptr);
        EXPECT_EQ(system.GetJobThread(100)->Name(), "WorkerThread-0");
        EXPECT_EQ(system.GetJobThread(1000)->Name(), "DiskThread-0");
        const int32_t lastWorker = 99 + static_cast<int32_t>(c.workers);
        ASSERT_NE(system.GetJobThread(lastWorker), nullptr);
        EXPECT_EQ(system.GetJobThread(lastWorker)->Name(), "WorkerThread-" + std::to_string(c.workers - 1));
        // With 900 workers the next number is 1000, which belongs to the first disk thread, so it
        // cannot be expected to be null.
        if (c.workers < 900) {
            EXPECT_EQ(system.GetJobThread(lastWorker + 1), nullptr);
        }
        EXPECT_NE(system.GetJobThread(999 + static_cast<int32_t>(c.diskThreads)), nullptr);
        EXPECT_EQ(system.GetJobThread(1000 + static_cast<int32_t>(c.diskThreads)), nullptr);
        EXPECT_EQ(system.GetJobThread(0)->Name(), "MainThread");
        EXPECT_FALSE(system.IsThreaded());
    }
    // Each pass of the loop destroyed its own system, so the global pointer is null again.
    EXPECT_EQ(GetJobSystem(), nullptr);
    EXPECT_TRUE(IsMainThread());
}

TEST_F(JobSystemTest, WakingPoolsAndReplacingThreads) {
    JobSystem system(false, 2);
    // There is no pool 5, and waking it must leave every thread of the two real pools idle.
    GetJobScheduler()->WakePool(5);
    for (int32_t number : {100, 101, 1000, 1001}) EXPECT_TRUE(system.GetJobThread(number)->IsIdle());
    GetJobScheduler()->WakePool(1);
    EXPECT_TRUE(system.GetJobThread(100)->IsIdle());
    EXPECT_FALSE(system.GetJobThread(1001)->IsIdle());

    // A number already mapped: the new thread replaces the pointer and is not started.
    JobThread* old = system.GetJobThread(101);
    auto* replacement = new PoolThread(101, "Replacement", true, 0, GetJobScheduler()->Backend(0));
    system.AddJobThread(replacement);
    EXPECT_EQ(system.GetJobThread(101), replacement);
    EXPECT_EQ(replacement->Status(), kJobThreadNotStarted);
    // Replacing a thread does not delete the old one. Its pointer has to be fetched before
    // AddJobThread overwrites the entry, since the system can no longer give it afterwards.
    delete old;
}

TEST_F(JobSystemTest, PrerequisiteChainsRunInOrderOfTheirPhases) {
    JobSystem system(false, 1);
    // c waits for b's end, b for a's end, d for c's start; submitting d reaches them all.
    Job a;
    Job b;
    Job c;
    Job d;
    for (auto [job, id] : {std::pair{&a, 1}, {&b, 2}, {&c, 3}, {&d, 4}}) {
        job->desc.entry = Record;
        job->userData[0] = static_cast<uintptr_t>(id);
    }
    a.desc.priority = 255;  // the lowest priority must not matter: the others wait for it
    d.desc.priority = 0;
    // The last job sits in the other pool, so its prerequisite on c crosses from one pool to the
    // other.
    d.desc.pool = 1;
    b.AddPrerequisite(a, kPhaseEnd);
    c.AddPrerequisite(b, kPhaseEnd);
    d.AddPrerequisite(c, kPhaseStart);
    const JobHandle handle = SubmitJobGraph(d);
    EXPECT_TRUE(IsJobHandleSet(handle));
    EXPECT_FALSE(IsJobDone(handle));
    RunAll();
    EXPECT_EQ(g_ran, (std::vector<uintptr_t>{1, 2, 3, 4}));
    for (const Job* job : {&a, &b, &c, &d}) EXPECT_TRUE(IsJobDone(job->handle));
    EXPECT_EQ(a.visited, 0);

    // A held job waits for its release; a prerequisite by handle counts like one by job.
    g_ran.clear();
    Job held;
    held.desc.entry = Record;
    held.userData[0] = 5;
    // Adding the job held gives it a handle at once, which the next job needs for its
    // prerequisite. The handle would still be empty if AddPrerequisite came first.
    AddJobHeld(held);
    Job after;
    after.desc.entry = Record;
    after.userData[0] = 6;
    after.AddPrerequisite(held.handle, kPhaseEnd);
    SubmitJob(after);
    RunAll();
    // Nothing can run yet: job 5 is held and job 6 waits for its end.
    EXPECT_TRUE(g_ran.empty());
    ReleaseJob(held);
    RunAll();
    EXPECT_EQ(g_ran, (std::vector<uintptr_t>{5, 6}));
}

TEST_F(JobSystemTest, AGraphOfMoreThan1024JobsIsSubmittedWhole) {
    JobSystem system(false, 1);
    // The vector gets its full size up front because the graph is followed through the Job objects
    // themselves, and a growing vector would move them.
    std::vector<Job> jobs(1500);
    for (size_t i = 0; i < jobs.size(); ++i) {
        jobs[i].desc.entry = Record;
        jobs[i].userData[0] = i;
        if (i > 0) jobs[i].AddPrerequisite(jobs[i - 1], kPhaseEnd);
    }
    // Only the last job is passed in, so the walk has to follow 1,499 prerequisites back to the
    // first.
    SubmitJobGraph(jobs.back());
    RunAll();
    ASSERT_EQ(g_ran.size(), jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i) EXPECT_EQ(g_ran[i], i);
}

TEST_F(JobSystemTest, FunctionJobsRunAtTheFlushAndAFullPoolFlushesFirst) {
    // Two cores give two workers, and with them room for two pending function jobs.
    JobSystem system(false, 2);
    system.FlushFunctionJobs();  // nothing pending: returns at once
    system.SubmitFunctionJob(Record, 9, 0, 1);
    system.SubmitFunctionJob(Record, 9, 10000, 2);
    EXPECT_TRUE(g_ran.empty());
    EXPECT_EQ(system.PendingFunctionJobs(), 2);
    // One pooled job per worker: the third submission flushes the two waiting ones first.
    system.SubmitFunctionJob(Record, 9, 0, 3);
    EXPECT_EQ(g_ran, (std::vector<uintptr_t>{2, 1}));  // value 10000 has the higher priority
    system.FlushFunctionJobs();
    // The third job was not part of the forced flush; it stayed pending alone until this one.
    EXPECT_EQ(g_ran, (std::vector<uintptr_t>{2, 1, 3}));
    EXPECT_EQ(system.PendingFunctionJobs(), 0);
}

TEST_F(JobSystemTest, WaitsAnswerTheirBackOffStep) {
    JobSystem system(false, 1);
    static int s_calls;
    static int s_stopAt;
    // The lambda captures nothing, so its counters are static and each case has to reset them. It
    // answers 1 to go on waiting and 0 to give up: with s_stopAt at 4, the fourth call ends the
    // wait.
    const WaitCallback counting = [](void*) -> int32_t { return ++s_calls >= s_stopAt ? 0 : 1; };
    struct Case {
        const char* what;
        bool all;
        int items;         // null pointers
        int stopAt;
        bool answer;
        int calls;
    };
    // The callback is asked before the condition is tested. That is why "all of none" still takes
    // one call, and why it fails when that first call answers 0. A null pointer counts as done for
    // "all" but never satisfies "any".
    const Case cases[] = {
        {"all of none: met in the first step, after its back-off", true, 0, 100, true, 1},
        {"any of none: never met", false, 0, 4, false, 4},
        {"any of null pointers: never met", false, 3, 3, false, 3},
        {"all of null pointers: met", true, 3, 100, true, 1},
        {"all of none, the callback stops at once", true, 0, 1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s_calls = 0;
        s_stopAt = c.stopAt;
        std::vector<Job*> items(static_cast<size_t>(c.items), nullptr);
        const std::span<Job* const> span(items);
        const bool answer = c.all ? WaitForAllJobs(span, counting, nullptr, 0) : WaitForAnyJob(span, counting, nullptr, 0);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(s_calls, c.calls);
    }
    // Done handles: any is met at once; an empty handle is no wait at all.
    Job done;
    SubmitJob(done);
    RunAll();
    const JobHandle handles[] = {done.handle, JobHandle{}};
    EXPECT_TRUE(WaitForAnyJob(std::span<const JobHandle>(handles), nullptr, nullptr, -1));
    // False here means there was nothing to wait for, while a handle whose job is done answers
    // true.
    EXPECT_FALSE(WaitForHandle(JobHandle{}));
    EXPECT_TRUE(WaitForHandle(done.handle));
}

TEST_F(JobSystemTest, ALongPollAsksTheHookAfter8Seconds) {
    JobSystem system(false, 1);
    Job never;
    AddJobHeld(never);  // never released, so never done
    static int s_hookCalls;
    s_hookCalls = 0;
    g_clock = 0;
    SetJobClock(SteppingClock);
    // The hook lets the wait go on twice and ends it at the third call, which makes WaitForHandle
    // answer false.
    SetLongWaitHook([] { return ++s_hookCalls < 3; });
    EXPECT_FALSE(WaitForHandle(never.handle));
    // Reading 9 is exactly 8 s after the start and does not ask the hook yet; reading 10 is the
    // first that does.
    EXPECT_EQ(s_hookCalls, 3);
    // Began at second 1; a step asks the hook once more than 8 s have passed: readings 10, 11 and 12.
    EXPECT_EQ(g_clock, 12 * kJobClockPerSecond);
    SetLongWaitHook(nullptr);
    // The held job is run to its end before its Job object goes out of scope, which happens ahead
    // of the system's own destruction.
    ReleaseJob(never);
    RunAll();
}

TEST_F(JobSystemTest, ThreadedPoolsRunJobsAndWaitForAll) {
    JobSystem system(true, 2);
    EXPECT_TRUE(system.IsThreaded());
    std::vector<Job> jobs(300);
    for (size_t i = 0; i < jobs.size(); ++i) {
        jobs[i].desc.entry = Record;
        jobs[i].desc.pool = static_cast<int32_t>(i % 2);
        jobs[i].userData[0] = i;
    }
    jobs[7].desc.waitable = 1;
    SubmitJobs(jobs);
    EXPECT_TRUE(WaitForJob(jobs[7]));
    system.WaitForAllJobs();
    EXPECT_TRUE(WaitForAllJobs(std::span<const Job>(jobs), nullptr, nullptr, 0));
    const std::lock_guard<std::mutex> hold(g_ranGuard);
    std::vector<uintptr_t> ran = g_ran;
    // Two pools on several threads finish in no fixed order. Once sorted, the ids must be exactly
    // 0 to 299, so a lost job or one run twice shows up.
    std::sort(ran.begin(), ran.end());
    ASSERT_EQ(ran.size(), jobs.size());
    for (size_t i = 0; i < ran.size(); ++i) EXPECT_EQ(ran[i], i);
}

TEST_F(JobSystemTest, UnthreadedPoolsAreSteppedByUpdates) {
    JobSystem system(false, 1);
    Job job;
    job.desc.entry = Record;
    job.userData[0] = 9;
    SubmitJob(job);  // wakes the worker, which the next update steps
    EXPECT_TRUE(g_ran.empty());
    system.UpdateJobThreads();
    EXPECT_EQ(g_ran, (std::vector<uintptr_t>{9}));
}

// Logs its id at each step and answers 1 at the last one, 0 before. The step count must be at
// least 1, because the counter is lowered before it is compared with 0. The log must outlive the
// job.
class StepJob final : public MainThreadJob {
public:
    StepJob(std::vector<int>& log, int id, int steps) : log_(log), id_(id), steps_(steps) {}
    int32_t Step() override {
        log_.push_back(id_);
        return --steps_ == 0 ? 1 : 0;
    }

private:
    std::vector<int>& log_;
    int id_;
    int steps_;
};

TEST_F(JobSystemTest, MainThreadQueuesStepUrgentJobsFirst) {
    JobSystem system(false, 1);
    MainJobThread& main = system.GetMainJobThread();
    std::vector<int> log;
    StepJob normal(log, 1, 2);
    StepJob urgent(log, 2, 1);
    StepJob removed(log, 3, 1);
    StepJob finishedHere(log, 4, 3);
    EXPECT_EQ(main.AddJob(normal, false), 1);
    EXPECT_EQ(main.AddJob(urgent, true), 2);
    EXPECT_EQ(main.AddJob(removed, false), 3);
    main.FinishOrRemoveJob(removed);
    EXPECT_EQ(removed.state.load(), kMainJobRemoved);
    // Four updates are more than the work needs: job 2 ends in its single step, job 1 takes two,
    // and job 3 was taken out before its first.
    for (int i = 0; i < 4; ++i) system.UpdateJobThreads();
    EXPECT_EQ(log, (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(normal.state.load(), kMainJobFinished);
    EXPECT_FALSE(main.IsBusy());
    // A requeued job taken out is run to its end by the caller.
    log.clear();
    main.AddJob(finishedHere, false);
    system.UpdateJobThreads();
    EXPECT_EQ(finishedHere.state.load(), kMainJobRequeued);
    // The job was stepped by the update but not finished, so the remaining steps run inside this
    // call and bring the log to three entries.
    main.FinishOrRemoveJob(finishedHere);
    EXPECT_EQ(log, (std::vector<int>{4, 4, 4}));
    EXPECT_EQ(finishedHere.state.load(), kMainJobFinished);
}

// Adds one to an outside counter when destroyed, so the test can tell when the lists delete an
// object. The counter must outlive the job system, which deletes what is still listed when it
// shuts down.
class ListedObject final : public ClientJobObject {
public:
    explicit ListedObject(int& deleted) : deleted_(deleted) {}
    ~ListedObject() override { ++deleted_; }
    bool IsFinished() const override { return IsJobDone(job.handle); }
    void Resubmit() override { ++resubmits; }
    Job& GetJob() override { return job; }
    Job job;
    int resubmits = 0;

private:
    int& deleted_;
};

TEST_F(JobSystemTest, JobListsDeleteAndResubmitFinishedObjects) {
    int deleted = 0;
    {
        JobSystem system(false, 1);
        // This object's job is never submitted, and its empty handle counts as done, so the first
        // update deletes it.
        auto* finished = new ListedObject(deleted);
        auto* pending = new ListedObject(deleted);
        AddJobHeld(pending->job);
        system.AddToFinishedObjects(finished);
        system.AddToFinishedObjects(pending);
        // Lives on the stack, so the resubmit list must not delete it. It is destroyed before the
        // system, being declared after it, so the list must have dropped it by then.
        ListedObject again(deleted);
        system.AddToResubmitList(&again);
        system.UpdateJobThreads();
        EXPECT_EQ(deleted, 1);
        EXPECT_EQ(system.FinishedObjectCount(), 1u);
        EXPECT_EQ(again.resubmits, 1);
        EXPECT_EQ(system.ResubmitCount(), 0u);
        // The job ends here, but no further update follows, so its object stays listed until the
        // system is destroyed.
        ReleaseJob(pending->job);
        RunAll();
        CEventSignal* signal = system.GetEventSignal();
        signal->Signal();
        EXPECT_TRUE(signal->event->IsSet());
        system.ReturnEventSignal(signal);
        EXPECT_FALSE(system.GetEventSignal()->event->IsSet());  // the same object, reset
        // The pointer from the second GetEventSignal was not kept; `signal` can be handed back for
        // it because both are the same object.
        system.ReturnEventSignal(signal);
    }
    EXPECT_EQ(deleted, 3);  // the pending one at shut-down, then `again` itself
}

}  // namespace
