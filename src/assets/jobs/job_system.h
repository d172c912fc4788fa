// The job system: pools of threads (workers and disk threads, each behind a back-end) that run jobs with
// priorities, affinities and prerequisites; the main thread's queue; function jobs; the lists of client
// job objects; and the calls that submit jobs and wait for them.
//
// Nothing in the client creates a `JobSystem` yet, so asset loads stay synchronous. While one exists a
// global pointer refers to it and to its scheduler; the job calls reach the back-ends through it. The
// constructor and destructor run on the main thread; the job calls and waits on any thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "assets/jobs/job.h"
#include "assets/jobs/job_backend.h"
#include "assets/jobs/job_threads.h"
#include "base/threads/critical_section.h"
#include "base/threads/event.h"
#include "base/threads/read_write_lock.h"

namespace QX::Jobs {

/// Thread numbers: workers from 100, disk threads from 1000.
inline constexpr int32_t kFirstWorkerNumber = 100;
inline constexpr int32_t kLastWorkerNumber = 999;
inline constexpr int32_t kFirstDiskNumber = 1000;
inline constexpr int32_t kLastDiskNumber = 1200;
inline constexpr uint32_t kMaxWorkers = 900;
inline constexpr uint32_t kMaxDiskThreads = 201;

/// An object that embeds a job and can tell whether it has finished (the file load jobs).
class ClientJobObject {
public:
    virtual ~ClientJobObject() = default;
    virtual bool IsFinished() const = 0;
    /// Submits the object's job again (the resubmit list).
    virtual void Resubmit() = 0;
    virtual Job& GetJob() = 0;
};

/// The two back-ends and the pool wake-ups.
class JobScheduler final : public JobBackendOwner {
public:
    JobScheduler() = default;
    ~JobScheduler() override;
    /// Pool 0 wakes job threads 100-999, pool 1 threads 1000-1200; any other pool nothing.
    void WakePool(int32_t pool) override;
    /// Creates both back-ends (pool 0 and 1) with this scheduler as their owner.
    void CreateBackends();
    /// The back-end of a pool (1 the disk pool; anything else the worker pool).
    JobBackend& Backend(int32_t pool) { return *backends_[pool == 1 ? 1 : 0]; }
    // The client never calls these two: the job system runs its jobs on its own pool threads.
    /// Starts a back-end thread of its own on the back-end its pool index names.
    BackendRef AddBackendThread(const BackendThreadParameters& parameters);
    /// Starts one back-end thread per processor (at least 2) on the worker back-end.
    void StartWorkerBackendThreads(int32_t processorCount);

    uint8_t keepFinishedEntries = 1;

private:
    std::unique_ptr<LocalBackend> backends_[2];
    CCriticalSection guard_;
    bool backendsCreated_ = false;
};

/// Calls a back-off step (`WaitBackoff`) makes: 0 stops the wait, 2 asks for one more yield.
using WaitCallback = int32_t (*)(void* data);

class JobSystem {
public:
    /// Priority class bounds as entered.
    struct PriorityClass {
        int32_t index = 0;
        int32_t priorityLow = 0;
        int32_t priorityHigh = 0;
        int32_t valueLow = 0;
        int32_t valueHigh = 0;
    };

    /// `processorCoreCount` gives the thread counts (raised to 1, at most 900 workers and 201 disk
    /// threads). Without threads the pool threads are stepped by `UpdateJobThreads`.
    JobSystem(bool runWithThreads, uint32_t processorCoreCount);
    /// The core count from `GetProcessorCoreCount` (the first call identifies the processor: half a second).
    explicit JobSystem(bool runWithThreads);
    virtual ~JobSystem();
    JobSystem(const JobSystem&) = delete;
    JobSystem& operator=(const JobSystem&) = delete;

    // The client never calls these: it never creates a job system.
    virtual void WaitForAllJobs();
    virtual bool IsThreaded() const;

    // The client never calls these: it never creates a job system.
    /// Inserts the thread under its number and starts it; a number already taken gets the new pointer
    /// and the new thread is not started.
    void AddJobThread(JobThread* thread);
    void RemoveJobThread(int32_t number);
    void StartJobThread(int32_t number);
    JobThread* GetJobThread(int32_t number);
    /// Wakes every job thread numbered first to last (under the map's shared lock).
    void WakeJobThreads(int32_t first, int32_t last);
    JobThread* GetCurrentJobThread();
    MainJobThread& GetMainJobThread() { return *mainThread_; }
    /// Every thread's suspend and resume (the calling one excepted); the threads here cannot be held
    /// while they run, so both ask and change nothing.
    void SuspendJobThreads();
    void ResumeJobThreads();

    // The client never calls these: it never creates a job system.
    /// Queues a job of kind 32 that runs at the next `FlushFunctionJobs`. At most one per worker can
    /// wait: when all are taken the waiting ones are flushed first.
    void SubmitFunctionJob(JobEntry entry, int32_t priorityClass, int32_t value, uintptr_t word0 = 0,
                           uintptr_t word1 = 0, uintptr_t word2 = 0, uintptr_t word3 = 0);
    /// Runs every queued function job (also on the calling thread) and returns when all have ended.
    void FlushFunctionJobs();
    int32_t PendingFunctionJobs() const { return pendingFunctionCount_.load(); }

    /// One pass: finished threads are deleted, the others started or stepped; finished objects of the
    /// finished-objects list are deleted and finished ones of the resubmit list submitted again.
    /// The client never calls it: it never creates a job system.
    void UpdateJobThreads();

    /// The priority byte of a class and value: a smaller byte runs earlier.
    uint8_t JobPriority(int32_t priorityClass, int32_t value) const;
    const std::vector<PriorityClass>& PriorityClasses() const { return classes_; }

    /// The lists own what they are given (the finished-objects list deletes it once it has ended).
    void AddToFinishedObjects(ClientJobObject* object);
    void AddToResubmitList(ClientJobObject* object);
    /// The lists' lengths. Serves tests: the lists are walked whole.
    size_t FinishedObjectCount();
    size_t ResubmitCount();

    uint32_t WorkerCount() const { return workerCount_; }
    uint32_t DiskThreadCount() const { return diskThreadCount_; }

    /// A signal object from the pool (its event reset); give it back with `ReturnEventSignal`.
    /// The client never calls these two: nothing in it waits on a job's signal.
    CEventSignal* GetEventSignal();
    void ReturnEventSignal(CEventSignal* signal);

private:
    void AddPriorityClass(int32_t index, int32_t priorityA, int32_t priorityB, int32_t valueA, int32_t valueB);
    void ShutDownJobLists();

    std::vector<PriorityClass> classes_;
    uint32_t workerCount_ = 0;
    uint32_t diskThreadCount_ = 0;
    std::map<int32_t, JobThread*> threads_;
    CReadWriteLock threadsLock_;
    MainJobThread* mainThread_ = nullptr;
    std::unique_ptr<JobScheduler> scheduler_;

    std::vector<std::unique_ptr<Job>> functionPool_;
    std::vector<Job*> pendingFunctions_;
    std::atomic<int32_t> pendingFunctionCount_{0};
    CCriticalSection functionLock_;

    std::vector<CEventSignal*> signals_;
    CCriticalSection signalLock_;
};

/// The job system and scheduler while they exist, else null. The client never calls GetJobScheduler: the
/// job calls reach the scheduler through the job system.
JobSystem* GetJobSystem();
JobScheduler* GetJobScheduler();

/// The process-wide threading mode (2, 3 and 4 are threaded). Starts at 2.
void SetThreadingMode(int32_t mode);
int32_t GetThreadingMode();
/// True on the thread that made the job system, and whenever none exists.
bool IsMainThread();

// ---- Job calls (through the scheduler's global pointer; an empty handle when there is none) ----
// The client never calls these: it never creates a job system, so every asset load runs synchronously.
/// Adds the job to its back-end, wires its prerequisites and tokens, makes it runnable and wakes its pool.
JobHandle SubmitJob(Job& job);
/// As `SubmitJob`, but the job stays waiting until `ReleaseJob`.
JobHandle AddJobHeld(Job& job);
void ReleaseJob(Job& job);
/// Adds all, wires all, then makes all runnable; wakes both pools.
void SubmitJobs(std::span<Job> jobs);
/// Submits the job and every job linked to it as a prerequisite or a dependent; wakes both pools.
JobHandle SubmitJobGraph(Job& job);
/// Waitable jobs block on their semaphore; others poll, yielding, until done.
bool WaitForJob(Job& job);
/// Polls a handle with back-off (no callback, no sleep); false for an empty handle.
bool WaitForHandle(const JobHandle& handle);
bool IsJobDone(const JobHandle& handle);

// The client never calls these: it never creates a job system.
/// One back-off step of a polling wait that began at `began` (JobClockNow): false stops the wait.
bool WaitBackoff(WaitCallback callback, void* data, int32_t sleepMs, int64_t began);
/// The polling waits for any or all of several jobs. A null pointer counts for nothing. The answer is
/// the result of the back-off step in which the condition first held (or that stopped the wait).
bool WaitForAnyJob(std::span<const Job> jobs, WaitCallback callback, void* data, int32_t sleepMs);
bool WaitForAnyJob(std::span<Job* const> jobs, WaitCallback callback, void* data, int32_t sleepMs);
bool WaitForAnyJob(std::span<const JobHandle> handles, WaitCallback callback, void* data, int32_t sleepMs);
bool WaitForAnyJob(std::span<const JobHandle* const> handles, WaitCallback callback, void* data, int32_t sleepMs);
bool WaitForAllJobs(std::span<const Job> jobs, WaitCallback callback, void* data, int32_t sleepMs);
bool WaitForAllJobs(std::span<Job* const> jobs, WaitCallback callback, void* data, int32_t sleepMs);
bool WaitForAllJobs(std::span<const JobHandle> handles, WaitCallback callback, void* data, int32_t sleepMs);
bool WaitForAllJobs(std::span<const JobHandle* const> handles, WaitCallback callback, void* data, int32_t sleepMs);

/// The longest a polling wait runs before the long-wait hook is asked.
inline constexpr int64_t kLongPollWait = 8 * kJobClockPerSecond;

}  // namespace QX::Jobs
