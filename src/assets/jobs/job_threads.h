// The job system's threads: pool threads that run their back-end's jobs, and the main job thread that
// the main thread steps to work off its own queues of main-thread jobs.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>

#include "assets/jobs/job_backend.h"
#include "base/threads/critical_section.h"
#include "base/threads/event.h"
#include "base/threads/thread.h"

namespace QX::Jobs {

/// Status of a job thread.
inline constexpr int32_t kJobThreadNotStarted = 0;
inline constexpr int32_t kJobThreadRunning = 1;
inline constexpr int32_t kJobThreadFinished = 2;

/// A thread of the job system, numbered: 0 the main thread, 100-999 workers, 1000-1200 disk threads.
/// One with its own platform thread loops there, waking at least every 250 ms; one without is stepped
/// by `JobSystem::UpdateJobThreads` on the main thread while it is not idle.
class JobThread {
public:
    static constexpr uint32_t kLoopWaitMs = 250;

    JobThread(int32_t number, std::string name, bool ownThread);
    virtual ~JobThread();
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;

    /// Own thread only: stops the loop and waits without limit for it to end.
    virtual void Join();
    /// One piece of work; true ends the thread.
    virtual bool Step() = 0;

    /// Starts the platform thread (own thread, not yet started), or steps once when not idle.
    void Start();
    /// Sets the wake event and clears the idle flag.
    void Wake();
    /// Resets the wake event and sets the idle flag.
    void GoIdle();

    int32_t Number() const { return number_; }
    const std::string& Name() const { return name_; }
    int32_t Status() const { return status_.load(); }
    bool IsIdle() const { return idle_.load(); }
    bool HasOwnThread() const { return ownThread_; }
    CThread& Thread() { return thread_; }

private:
    static int32_t Loop(void* self);

    CThread thread_;
    ManualResetEvent stopped_;
    ManualResetEvent wake_;
    std::atomic<int32_t> status_{kJobThreadNotStarted};
    bool ownThread_;
    std::string name_;
    std::atomic<bool> started_{false};
    std::atomic<bool> idle_{true};
    int32_t number_;
    std::atomic<bool> stop_{false};
    int32_t idealProcessor_ = -1;
};

/// Runs the jobs of one back-end, back to back while it has any.
class PoolThread final : public JobThread {
public:
    PoolThread(int32_t number, std::string name, bool ownThread, int32_t pool, JobBackend& backend)
        : JobThread(number, std::move(name), ownThread), pool_(pool), backend_(backend) {}
    bool Step() override;
    int32_t Pool() const { return pool_; }

private:
    int32_t pool_;
    JobBackend& backend_;
};

/// Main-thread job states.
inline constexpr int32_t kMainJobQueued = 1;
inline constexpr int32_t kMainJobRunning = 2;
inline constexpr int32_t kMainJobRequeued = 3;
inline constexpr int32_t kMainJobFinished = 4;
inline constexpr int32_t kMainJobRemoved = 5;

class MainThreadJob;
/// Told when a main-thread job has finished.
class MainThreadJobCompletion {
public:
    virtual ~MainThreadJobCompletion() = default;
    virtual void OnJobDone(MainThreadJob& job) = 0;
};

/// Work that must run on the main thread, a step at a time; its owner keeps it alive while queued.
class MainThreadJob {
public:
    virtual ~MainThreadJob() = default;
    /// 1 when the job is done; anything else queues it again.
    virtual int32_t Step() = 0;

    std::atomic<int32_t> state{0};
    MainThreadJobCompletion* completion = nullptr;

private:
    friend class MainJobThread;
    bool urgent_ = false;
};

/// Thread number 0: the main thread's own queues, normal and urgent, stepped from `UpdateJobThreads`.
class MainJobThread final : public JobThread {
public:
    MainJobThread() : JobThread(0, "MainThread", false) {}
    bool Step() override;

    /// Queues the job (urgent first) and answers the total queued; wakes this thread unless told not to.
    int32_t AddJob(MainThreadJob& job, bool urgent, bool wake = true);
    /// Takes the job out: a queued one is removed (state 5); one that runs is waited for; one that has
    /// not finished is then run to its end here and its completion told. The client never calls it: it
    /// queues no main-thread job.
    void FinishOrRemoveJob(MainThreadJob& job);
    /// Runs one step of the first queued job (urgent before normal); false when both are empty.
    bool ProcessMainThreadJob();
    bool IsBusy() const { return busy_.load(); }

private:
    std::deque<MainThreadJob*>& QueueOf(const MainThreadJob& job) { return job.urgent_ ? urgent_ : normal_; }
    void RemoveQueued(MainThreadJob& job);

    std::deque<MainThreadJob*> normal_;
    std::deque<MainThreadJob*> urgent_;
    std::atomic<bool> busy_{false};
    CCriticalSection queueLock_;
    CCriticalSection executionLock_;
};

}  // namespace QX::Jobs
