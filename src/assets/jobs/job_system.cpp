// The job system: construction and shut-down, threads, priorities, function jobs, job lists, and the
// job calls and waits.
#include "assets/jobs/job_system.h"

#include <algorithm>
#include <cstdio>

#include "base/threads/current_thread.h"

namespace QX::Jobs {

namespace {

// Program lifetime: the threading mode; job-system lifetime: the pointers to the one that exists.
std::atomic<int32_t> g_threadingMode{2};
// Set first in the constructor and cleared last in the destructor. While it is null, `WakePool`
// does nothing and `IsMainThread` answers true on whatever thread asks.
std::atomic<JobSystem*> g_jobSystem{nullptr};
std::atomic<JobScheduler*> g_jobScheduler{nullptr};
// Written before any worker or disk thread is made, so those threads read a settled value although
// it isn't atomic.
std::thread::id g_mainThreadId;

/// The job lists: finished objects (deleted once ended) and objects to submit again.
struct JobList {
    std::vector<ClientJobObject*> objects;
    CReadWriteLock lock;
};
// A function-local static, so the list is made at first use and outlives any one job system.
// `ShutDownJobLists` empties it.
JobList& FinishedObjects() {
    static JobList g_finishedObjects;
    return g_finishedObjects;
}
JobList& ResubmitList() {
    static JobList g_resubmitList;
    return g_resubmitList;
}

// Null before the constructor has published the scheduler and after the destructor has withdrawn
// it; adding a job then fails instead of reaching a dead back-end.
JobBackend* BackendOf(const Job& job) {
    JobScheduler* scheduler = g_jobScheduler.load();
    return scheduler != nullptr ? &scheduler->Backend(job.desc.pool) : nullptr;
}

/// Adds the job to its back-end and takes its ready token.
bool AddToBackend(Job& job) {
    JobBackend* backend = BackendOf(job);
    if (backend == nullptr) return false;
    job.handle = backend->AddJob(job.desc, job.userData[0], job.userData[1], job.userData[2], job.userData[3]);
    if (!IsJobHandleSet(job.handle)) return false;
    // The job can't run while this token is unreleased, which gives the caller time to wire
    // prerequisites and notifications first.
    job.readyToken = backend->MakeReadyToken(job.handle);
    return true;
}

// Hands the token to the target, whose back-end releases it when the target reaches the phase.
// With an unset target nobody would ever release it, so that happens here and the waiting job
// isn't held up.
void Attach(const JobHandle& target, const JobToken& token, int32_t phase) {
    if (IsJobHandleSet(target)) target.backend->AddNotification(target, token, phase);
    else ReleaseJobToken(token);  // a job that never was counts as done
}

/// Makes the job wait for each prerequisite and attaches its own start and end tokens.
void Wire(Job& job) {
    // The job must have been added already, as its back-end is used without a check; callers test
    // the handle first.
    JobBackend* backend = job.handle.backend;
    // Each prerequisite gets a ready token of its own. A job with three job prerequisites waits
    // for four releases: those three and the token taken in `AddToBackend`. A record that carries
    // both a job and a handle takes two tokens.
    job.prerequisites.ForEach([&](const PrerequisiteRecord& record) {
        if (record.job != nullptr) Attach(record.job->handle, backend->MakeReadyToken(job.handle), record.phase);
        if (IsJobHandleSet(record.handle)) Attach(record.handle, backend->MakeReadyToken(job.handle), record.phase);
    });
    job.startTokens.ForEach([&](const JobToken& token) { backend->AddNotification(job.handle, token, kPhaseStart); });
    job.endTokens.ForEach([&](const JobToken& token) { backend->AddNotification(job.handle, token, kPhaseEnd); });
}

// The jobs of one batch or graph may belong to either pool, so both are woken without working out
// which ones got work.
void WakeBothPools() {
    if (JobScheduler* scheduler = g_jobScheduler.load()) {
        scheduler->WakePool(0);
        scheduler->WakePool(1);
    }
}

/// The polling wait over items: `done(i)` is null for an item that counts for nothing.
template <typename Item, typename HandleOf>
bool PollItems(std::span<Item> items, bool all, WaitCallback callback, void* data, int32_t sleepMs, HandleOf handleOf) {
    // The start of the whole wait, not of one pass: `WaitBackoff` measures the long-wait limit
    // from here.
    const int64_t began = JobClockNow();
    for (;;) {
        // Starts as true for "all" and false for "any". If no item counts, an all-wait is
        // therefore met on the first pass, while an any-wait goes on until the callback or the
        // long-wait hook ends it.
        bool met = all;
        JobBackend* first = nullptr;
        for (Item& item : items) {
            const JobHandle* handle = handleOf(item);
            if (handle == nullptr) continue;
            // Helping goes to one back-end only, the first one found. An unset handle has none to
            // offer and counts as done, so the search moves on to the next item.
            if (first == nullptr) first = handle->backend;
            const bool done = IsJobDone(*handle);
            met = all ? met && done : met || done;
        }
        // At most one job is run per pass, so the items and the callback are looked at again
        // between jobs.
        if (first != nullptr && GetHelpWhileWaiting()) first->RunOneJob(kAllJobKinds);
        // Runs even when the condition is already met, so the callback is called at least once and
        // the sleep is taken. If the callback answers 0 on that very pass, the result is false
        // although the items are done.
        const bool goOn = WaitBackoff(callback, data, sleepMs, began);
        if (met || !goOn) return goOn;
    }
}

const JobHandle* HandleOfJob(const Job& job) { return &job.handle; }
// A null pointer in the list is skipped: it neither meets an any-wait nor holds up an all-wait.
const JobHandle* HandleOfJobPointer(Job* const& job) { return job != nullptr ? &job->handle : nullptr; }
const JobHandle* HandleOfHandle(const JobHandle& handle) { return &handle; }
const JobHandle* HandleOfHandlePointer(const JobHandle* const& handle) { return handle; }

}  // namespace

// ---- Scheduler ----

JobScheduler::~JobScheduler() = default;

// Turns a pool index into a range of job thread numbers: 0 is the workers, 1 the disk threads, and
// other values are ignored.
void JobScheduler::WakePool(int32_t pool) {
    JobSystem* system = g_jobSystem.load();
    if (system == nullptr || (pool != 0 && pool != 1)) return;
    if (pool == 0) system->WakeJobThreads(kFirstWorkerNumber, kLastWorkerNumber);
    else system->WakeJobThreads(kFirstDiskNumber, kLastDiskNumber);
}

void JobScheduler::CreateBackends() {
    // The guard and the flag make a second call do nothing, so references handed out by `Backend`
    // aren't left pointing at replaced back-ends.
    const ScopedCriticalSection hold(guard_);
    if (backendsCreated_) return;
    // The back-ends get the address of the byte, not its value, so the scheduler must stay in
    // place for as long as they live.
    backends_[0] = std::make_unique<LocalBackend>(this, 0, &keepFinishedEntries);
    backends_[1] = std::make_unique<LocalBackend>(this, 1, &keepFinishedEntries);
    backendsCreated_ = true;
}

BackendRef JobScheduler::AddBackendThread(const BackendThreadParameters& parameters) {
    const ScopedCriticalSection hold(guard_);
    return Backend(parameters.pool).AddThread(parameters);
}

void JobScheduler::StartWorkerBackendThreads(int32_t processorCount) {
    // At least two threads are made: a count of 0 or 1 still gives threads with ideal processors 0
    // and 1.
    for (int32_t i = 0; i < std::max(processorCount, 2); ++i) {
        BackendThreadParameters parameters;
        parameters.idealProcessor = i;
        Backend(0).AddThread(parameters);
    }
}

// ---- Job system ----

JobSystem::JobSystem(bool runWithThreads, uint32_t processorCoreCount) {
    // 1. The global pointer.
    g_jobSystem.store(this);
    // 2. The main thread's job thread.
    mainThread_ = new MainJobThread();
    // The constructing thread becomes the main thread, so the job system has to be made on the
    // thread that is to play that part.
    mainThread_->Thread().AttachToCurrentThread();
    mainThread_->Thread().SetName("MainThread");
    AddJobThread(mainThread_);
    mainThread_->Thread().SetPriority(0);
    g_mainThreadId = std::this_thread::get_id();
    // 3. The allocator, the scheduler and its back-ends (entries freed as soon as they have run).
    SetJobAllocator(nullptr);
    scheduler_ = std::make_unique<JobScheduler>();
    scheduler_->keepFinishedEntries = 0;
    scheduler_->CreateBackends();
    // Published only once both back-ends exist, because `BackendOf` uses whatever scheduler it
    // finds without checking its back-ends.
    g_jobScheduler.store(scheduler_.get());
    // 4. The threading mode.
    if (!runWithThreads) SetThreadingMode(0);
    // 5. Priority classes: class, priority bounds, value bounds.
    for (int32_t index : {0, 1, 4, 5, 7}) AddPriorityClass(index, 127, 128, 0, 10000);
    AddPriorityClass(2, 254, 255, 65535, 65536);
    AddPriorityClass(3, 210, 230, 0, 10000);
    AddPriorityClass(6, 175, 209, 0, 10000);
    AddPriorityClass(8, 150, 174, 0, 10000);
    AddPriorityClass(9, 75, 128, 0, 10000);
    // Equal bounds are widened by `AddPriorityClass` to 254 and 255. `JobPriority` then gives 1
    // for values below 10000 and 0 from 10000 up.
    AddPriorityClass(10, 255, 255, 0, 10000);
    // 6. Thread counts from the processor cores.
    workerCount_ = std::clamp<uint32_t>(processorCoreCount, 1, kMaxWorkers);
    // A core count of 0 still gives one thread of each kind, so neither pool is left without a
    // thread.
    diskThreadCount_ = std::clamp<uint32_t>(processorCoreCount, 1, kMaxDiskThreads);
    // 7. and 8. The workers (each with a function job) and the disk threads.
    const bool ownThreads = GetThreadingMode() != 0;
    char name[32];
    for (uint32_t i = 0; i < workerCount_; ++i) {
        // One function job per worker. This also limits how many can be pending: with four
        // workers, the fifth `SubmitFunctionJob` has to flush the first four.
        functionPool_.push_back(std::make_unique<Job>());
        std::snprintf(name, sizeof name, "WorkerThread-%u", i);
        // The thread keeps a back-end it doesn't own, which is why the destructor joins all
        // threads before it drops the scheduler. `ownThreads` is false in threading mode 0; the
        // work then gets done when `UpdateJobThreads` steps the job threads.
        AddJobThread(new PoolThread(kFirstWorkerNumber + static_cast<int32_t>(i), name, ownThreads, 0,
                                    scheduler_->Backend(0)));
    }
    for (uint32_t i = 0; i < diskThreadCount_; ++i) {
        std::snprintf(name, sizeof name, "DiskThread-%u", i);
        AddJobThread(new PoolThread(kFirstDiskNumber + static_cast<int32_t>(i), name, ownThreads, 1,
                                    scheduler_->Backend(1)));
    }
}

// The order matters. The lists are waited for while threads still run their jobs, the threads are
// joined while their back-ends still exist, and `g_jobSystem` goes last because `WakePool` reaches
// the threads through it.
JobSystem::~JobSystem() {
    // 1. The job lists.
    ShutDownJobLists();
    // 2. Every thread, then the main job thread.
    std::vector<JobThread*> threads;
    // The pointers are only collected under the lock; joining happens after it is released. A
    // thread that has just run a job may wake its pool through `WakeJobThreads`, which takes this
    // lock, so a join under it could wait forever.
    threadsLock_.Lock(kLockExclusive);
    for (auto& [number, thread] : threads_) {
        if (thread != nullptr && thread != mainThread_) threads.push_back(thread);
    }
    threads_.clear();
    threadsLock_.Unlock();
    for (JobThread* thread : threads) {
        thread->Join();
        delete thread;
    }
    delete mainThread_;
    mainThread_ = nullptr;
    // 3. The function jobs, the back-ends and the scheduler, the event signals; then the pointers.
    functionPool_.clear();
    pendingFunctions_.clear();
    // Withdrawn before the scheduler is destroyed, so `GetJobScheduler` never hands out one that
    // is being taken apart.
    g_jobScheduler.store(nullptr);
    scheduler_.reset();
    {
        const ScopedCriticalSection hold(signalLock_);
        for (CEventSignal* signal : signals_) {
            CloseAndClearEvent(signal->event);
            delete signal;
        }
        signals_.clear();
    }
    g_jobSystem.store(nullptr);
}

void JobSystem::ShutDownJobLists() {
    for (JobList* list : {&FinishedObjects(), &ResubmitList()}) {
        list->lock.Lock(kLockExclusive);
        std::vector<ClientJobObject*> objects;
        // Swapped out so that the waits below run without the list's lock; a job being waited for
        // may itself need to add to the list.
        objects.swap(list->objects);
        list->lock.Unlock();
        for (ClientJobObject* object : objects) {
            if (!object->IsFinished()) WaitForJob(object->GetJob());
            // The finished-objects list owns its objects; the resubmit list's stay their owners'.
            if (list == &FinishedObjects()) delete object;
        }
    }
}

// Takes each pair of bounds in either order. Equal bounds get a low end one smaller, because
// `JobPriority` divides by the width of the value range and a width of 0 has no usable result.
void JobSystem::AddPriorityClass(int32_t index, int32_t priorityA, int32_t priorityB, int32_t valueA, int32_t valueB) {
    PriorityClass entry;
    entry.index = index;
    entry.priorityLow = std::min(priorityA, priorityB);
    entry.priorityHigh = std::max(priorityA, priorityB);
    if (entry.priorityLow == entry.priorityHigh) --entry.priorityLow;
    entry.valueLow = std::min(valueA, valueB);
    entry.valueHigh = std::max(valueA, valueB);
    if (entry.valueLow == entry.valueHigh) --entry.valueLow;
    // Growing may leave default entries in between: adding class 4 after class 1 makes room for 2
    // and 3, which the constructor fills afterwards.
    if (classes_.size() <= static_cast<size_t>(index)) classes_.resize(static_cast<size_t>(index) + 1);
    classes_[static_cast<size_t>(index)] = entry;
}

// Maps a value linearly onto the class's priorities and inverts the result, so a higher value
// gives a smaller byte. Class 6 (175 to 209) with value 5000: the fraction is 0.5, 175 + 17 = 192,
// and 255 - 192 = 63. Value 20000 is clamped to 10000 and gives 46. An unknown class gives 128.
uint8_t JobSystem::JobPriority(int32_t priorityClass, int32_t value) const {
    if (priorityClass < 0 || static_cast<size_t>(priorityClass) >= classes_.size()) return 128;
    const PriorityClass& entry = classes_[static_cast<size_t>(priorityClass)];
    const int32_t clamped = std::clamp(value, entry.valueLow, entry.valueHigh);
    const float fraction = static_cast<float>(clamped - entry.valueLow) /
                           static_cast<float>(entry.valueHigh - entry.valueLow);
    const int32_t d = entry.priorityLow +
                      static_cast<int32_t>(fraction * static_cast<float>(entry.priorityHigh - entry.priorityLow));
    return static_cast<uint8_t>(255 - std::clamp(d, 0, 255));
}

// Waits until neither back-end has a pending job, sleeping 100 ms between checks. The answer of
// `WaitBackoff` is ignored, so the long-wait hook can't end this wait early.
void JobSystem::WaitForAllJobs() {
    JobScheduler& scheduler = *scheduler_;
    const int64_t began = JobClockNow();
    for (;;) {
        if (scheduler.Backend(0).PendingCount() + scheduler.Backend(1).PendingCount() == 0) return;
        if (GetHelpWhileWaiting()) {
            scheduler.Backend(0).RunOneJob(kAllJobKinds);
            scheduler.Backend(1).RunOneJob(kAllJobKinds);
        }
        WaitBackoff(nullptr, nullptr, 100, began);
    }
}

// Mode 1 answers false here, although the constructor gives the job threads their own threads in
// every mode but 0.
bool JobSystem::IsThreaded() const {
    const int32_t mode = GetThreadingMode();
    return mode >= 2 && mode <= 4;
}

void JobSystem::AddJobThread(JobThread* thread) {
    threadsLock_.Lock(kLockExclusive);
    JobThread*& slot = threads_[thread->Number()];
    // A number whose thread was removed still has an entry, but a null one, so it counts as free.
    const bool taken = slot != nullptr;
    slot = thread;
    threadsLock_.Unlock();
    // Started after the unlock: starting a job thread may run jobs on the caller, and those can
    // come back to the thread map for its lock. If the number was taken, the new thread isn't
    // started here.
    if (!taken) thread->Start();
}

void JobSystem::RemoveJobThread(int32_t number) {
    threadsLock_.Lock(kLockExclusive);
    JobThread* thread = nullptr;
    // Only the pointer is taken out; the entry stays as null. Every walk over the map therefore
    // has to check for null.
    if (auto it = threads_.find(number); it != threads_.end()) std::swap(thread, it->second);
    threadsLock_.Unlock();
    if (thread == nullptr) return;
    thread->Join();
    if (thread == mainThread_) mainThread_ = nullptr;
    delete thread;
}

// The shared lock keeps each thread alive during its `Wake`, since threads leave the map under the
// exclusive lock before they are deleted. Both ends of the range are included.
void JobSystem::WakeJobThreads(int32_t first, int32_t last) {
    threadsLock_.Lock(kLockShared);
    for (auto it = threads_.lower_bound(first); it != threads_.end() && it->first <= last; ++it) {
        if (it->second != nullptr) it->second->Wake();
    }
    threadsLock_.Unlock();
}

void JobSystem::StartJobThread(int32_t number) {
    if (JobThread* thread = GetJobThread(number)) thread->Start();
}

// The pointer is returned after the lock is released, so the caller must make sure that the thread
// isn't removed or cleared away by `UpdateJobThreads` while it is in use.
JobThread* JobSystem::GetJobThread(int32_t number) {
    threadsLock_.Lock(kLockShared);
    const auto it = threads_.find(number);
    JobThread* thread = it != threads_.end() ? it->second : nullptr;
    threadsLock_.Unlock();
    return thread;
}

JobThread* JobSystem::GetCurrentJobThread() {
    const ThreadHandle self = GetCurrentThreadHandle();
    // Ids are compared rather than handles, because two handles of the same thread need not be
    // equal. A thread that isn't in the map gets null.
    const uint32_t selfId = GetThreadIdOfHandle(self);
    JobThread* found = nullptr;
    threadsLock_.Lock(kLockShared);
    for (auto& [number, thread] : threads_) {
        if (thread != nullptr && thread->Thread().GetHandle() != nullptr &&
            GetThreadIdOfHandle(thread->Thread().GetHandle()) == selfId) {
            found = thread;
            break;
        }
    }
    threadsLock_.Unlock();
    return found;
}

void JobSystem::SuspendJobThreads() {
    // Looked up before the lock is taken, as the lookup takes the same lock. The caller's own
    // thread must be left out, or it would stop itself halfway through the loop with the lock
    // held.
    JobThread* self = GetCurrentJobThread();
    threadsLock_.Lock(kLockShared);
    for (auto& [number, thread] : threads_) {
        if (thread != nullptr && thread != self) thread->Thread().Suspend();
    }
    threadsLock_.Unlock();
}

void JobSystem::ResumeJobThreads() {
    threadsLock_.Lock(kLockShared);
    for (auto& [number, thread] : threads_) {
        if (thread != nullptr) thread->Thread().Resume();
    }
    threadsLock_.Unlock();
}

// Only queues the function; nothing runs until `FlushFunctionJobs`, called from outside or from
// here when the pool is empty. That inner call takes `functionLock_` a second time on the same
// thread, so the lock must stay re-entrant.
void JobSystem::SubmitFunctionJob(JobEntry entry, int32_t priorityClass, int32_t value, uintptr_t word0,
                                  uintptr_t word1, uintptr_t word2, uintptr_t word3) {
    const ScopedCriticalSection hold(functionLock_);
    // Every pooled job waits already: run them first, which gives them back.
    if (functionPool_.empty()) FlushFunctionJobs();
    // Ownership passes from the pool to the raw pointer in `pendingFunctions_`, and
    // `FlushFunctionJobs` wraps it again once the job is done.
    Job* job = functionPool_.back().release();
    functionPool_.pop_back();
    job->Reset();
    job->desc.entry = entry;
    job->desc.affinityMask = kFunctionJobKind;
    job->desc.priority = JobPriority(priorityClass, value);
    job->userData[0] = word0;
    job->userData[1] = word1;
    job->userData[2] = word2;
    job->userData[3] = word3;
    pendingFunctions_.push_back(job);
    pendingFunctionCount_.fetch_add(1);
}

void JobSystem::FlushFunctionJobs() {
    // A cheap way out without the lock. The list is checked again under it, as another thread may
    // have flushed in between.
    if (pendingFunctionCount_.load() == 0) return;
    const ScopedCriticalSection hold(functionLock_);
    if (pendingFunctions_.empty()) return;
    // A group job that ends after every pending job; the calling thread runs kind-32 jobs meanwhile.
    Job group;
    for (Job* pending : pendingFunctions_) {
        // This link is also how the pending jobs get submitted: `SubmitJobGraph` follows the
        // group's prerequisites and adds every job it reaches.
        group.AddPrerequisite(*pending, kPhaseEnd);
        group.prerequisiteEntered = 1;
    }
    group.desc.affinityMask = kFunctionJobKind;
    // Makes `WaitForJob` use the back-end's own wait rather than polling, so the long-wait hook
    // can't end it while `group`, a local, is still in use.
    group.desc.waitable = 1;
    SubmitJobGraph(group);
    JobBackend& workers = scheduler_->Backend(0);
    // Stops when no function job is left to pick up, but a worker may still be running one. The
    // wait for the group covers those.
    while (workers.RunOneJob(kFunctionJobKind)) {
    }
    WaitForJob(group);
    for (Job* pending : pendingFunctions_) functionPool_.emplace_back(pending);
    pendingFunctions_.clear();
    pendingFunctionCount_.store(0);
}

void JobSystem::UpdateJobThreads() {
    // Threads: the live ones are started or stepped (stepping may run jobs, which read the map), then
    // the finished ones are deleted under the exclusive lock.
    std::vector<JobThread*> live;
    threadsLock_.Lock(kLockShared);
    for (auto& [number, thread] : threads_) {
        if (thread != nullptr && thread->Status() != kJobThreadFinished) live.push_back(thread);
    }
    threadsLock_.Unlock();
    // Called on every update, also for threads started long ago. The copied list lets the jobs run
    // here take the map's lock themselves.
    for (JobThread* thread : live) thread->Start();
    std::vector<JobThread*> finished;
    threadsLock_.Lock(kLockExclusive);
    for (auto& [number, thread] : threads_) {
        if (thread != nullptr && thread != mainThread_ && thread->Status() == kJobThreadFinished) {
            finished.push_back(thread);
            // Nulling the entry instead of erasing it keeps the iteration valid and frees the
            // number for `AddJobThread`.
            thread = nullptr;
        }
    }
    threadsLock_.Unlock();
    for (JobThread* thread : finished) {
        thread->Join();
        delete thread;
    }
    // The job lists.
    std::vector<ClientJobObject*> done;
    JobList& finishedObjects = FinishedObjects();
    finishedObjects.lock.Lock(kLockExclusive);
    auto& objects = finishedObjects.objects;
    for (auto it = objects.begin(); it != objects.end();) {
        if ((*it)->IsFinished()) {
            done.push_back(*it);
            it = objects.erase(it);
        } else {
            ++it;
        }
    }
    finishedObjects.lock.Unlock();
    // Deleted after the unlock, so a destructor that adds to the list doesn't meet its own lock.
    for (ClientJobObject* object : done) delete object;
    done.clear();
    JobList& resubmit = ResubmitList();
    resubmit.lock.Lock(kLockExclusive);
    for (auto it = resubmit.objects.begin(); it != resubmit.objects.end();) {
        if ((*it)->IsFinished()) {
            done.push_back(*it);
            it = resubmit.objects.erase(it);
        } else {
            ++it;
        }
    }
    resubmit.lock.Unlock();
    // The objects have left the list and its lock is free, so one that puts itself back during
    // `Resubmit` doesn't block and isn't visited again in this update.
    for (ClientJobObject* object : done) object->Resubmit();
}

// The list takes ownership: the object is deleted by a later `UpdateJobThreads` once finished, or
// at shut-down, so the caller must not delete it.
void JobSystem::AddToFinishedObjects(ClientJobObject* object) {
    FinishedObjects().lock.Lock(kLockExclusive);
    FinishedObjects().objects.push_back(object);
    FinishedObjects().lock.Unlock();
}

// The caller keeps ownership, and the object must stay alive until it has been resubmitted or the
// list has been shut down.
void JobSystem::AddToResubmitList(ClientJobObject* object) {
    ResubmitList().lock.Lock(kLockExclusive);
    ResubmitList().objects.push_back(object);
    ResubmitList().lock.Unlock();
}

size_t JobSystem::FinishedObjectCount() {
    FinishedObjects().lock.Lock(kLockShared);
    const size_t count = FinishedObjects().objects.size();
    FinishedObjects().lock.Unlock();
    return count;
}

size_t JobSystem::ResubmitCount() {
    ResubmitList().lock.Lock(kLockShared);
    const size_t count = ResubmitList().objects.size();
    ResubmitList().lock.Unlock();
    return count;
}

CEventSignal* JobSystem::GetEventSignal() {
    const ScopedCriticalSection hold(signalLock_);
    CEventSignal* signal = nullptr;
    if (signals_.empty()) {
        signal = new CEventSignal(CreateManualResetEvent());
    } else {
        signal = signals_.back();
        signals_.pop_back();
    }
    // A manual-reset event stays set until it is reset, and signals come back without a reset, so
    // a reused one could otherwise end its next wait at once.
    ResetThreadEvent(signal->event);
    return signal;
}

void JobSystem::ReturnEventSignal(CEventSignal* signal) {
    if (signal == nullptr) return;
    const ScopedCriticalSection hold(signalLock_);
    signals_.push_back(signal);
}

JobSystem* GetJobSystem() { return g_jobSystem.load(); }
JobScheduler* GetJobScheduler() { return g_jobScheduler.load(); }
void SetThreadingMode(int32_t mode) { g_threadingMode.store(mode); }
int32_t GetThreadingMode() { return g_threadingMode.load(); }
// Without a job system every thread counts as the main thread.
bool IsMainThread() { return g_jobSystem.load() == nullptr || std::this_thread::get_id() == g_mainThreadId; }

// ---- Job calls ----

JobHandle AddJobHeld(Job& job) {
    // The job stays held after this: it is added and wired but can't run until `ReleaseJob`. If
    // adding fails, nothing is wired and the returned handle is unset.
    if (!AddToBackend(job)) return {};
    Wire(job);
    return job.handle;
}

void ReleaseJob(Job& job) {
    if (!IsJobHandleSet(job.handle)) return;
    const JobToken ready = job.readyToken;
    // Emptied before the release, so a second call can't count the same token down twice and start
    // the job before its prerequisites are done.
    job.readyToken = JobToken{};
    ReleaseJobToken(ready);
    if (JobScheduler* scheduler = g_jobScheduler.load()) scheduler->WakePool(job.desc.pool);
}

JobHandle SubmitJob(Job& job) {
    const JobHandle handle = AddJobHeld(job);
    ReleaseJob(job);
    return handle;
}

void SubmitJobs(std::span<Job> jobs) {
    // All jobs are added before any is wired. If the first waits for the second, `Wire` needs the
    // second's handle; in a single pass it would still be unset, and `Attach` would treat that job
    // as done.
    for (Job& job : jobs) AddToBackend(job);
    for (Job& job : jobs) {
        if (IsJobHandleSet(job.handle)) Wire(job);
    }
    for (Job& job : jobs) {
        const JobToken ready = job.readyToken;
        job.readyToken = JobToken{};
        if (IsJobHandleSet(job.handle)) ReleaseJobToken(ready);
    }
    WakeBothPools();
}

JobHandle SubmitJobGraph(Job& job) {
    // 1. and 2. Every job linked to this one, each added once; the list grows as far as the links go.
    std::vector<Job*> list;
    list.reserve(64);
    job.visited = 1;
    AddToBackend(job);
    list.push_back(&job);
    const auto reach = [&list](Job* other) {
        // The flag keeps a job from being added twice and ends the walk. Links run both ways: a
        // job reached as a dependent may name the current one as its prerequisite.
        if (other == nullptr || other->visited != 0) return;
        other->visited = 1;
        AddToBackend(*other);
        list.push_back(other);
    };
    // The list serves as the work queue. It is walked by index because `reach` appends to it,
    // which may move its storage and would break an iterator.
    for (size_t i = 0; i < list.size(); ++i) {
        Job* current = list[i];
        current->prerequisites.ForEach([&](const PrerequisiteRecord& record) { reach(record.job); });
        current->dependents.ForEach([&](Job* dependent) { reach(dependent); });
    }
    // 3. Wire all before any becomes runnable.
    for (Job* listed : list) {
        if (IsJobHandleSet(listed->handle)) Wire(*listed);
    }
    // 4. Make all runnable.
    const JobHandle handle = job.handle;
    for (Job* listed : list) {
        // Cleared so that the job can be part of a later graph, and before its token is released,
        // since from then on it may run.
        listed->visited = 0;
        const JobToken ready = listed->readyToken;
        listed->readyToken = JobToken{};
        if (IsJobHandleSet(listed->handle)) ReleaseJobToken(ready);
    }
    WakeBothPools();
    return handle;
}

bool IsJobDone(const JobHandle& handle) {
    return !IsJobHandleSet(handle) || handle.backend->IsJobDone(handle);
}

// One pause of a polling wait; false means give up. The callback answers 0 to stop, 2 to go on and
// yield, or another value to go on without yielding. With no callback the thread always yields. A
// negative `sleepMs` skips the sleep, while 0 still calls it.
bool WaitBackoff(WaitCallback callback, void* data, int32_t sleepMs, int64_t began) {
    int32_t result = 1;
    if (callback != nullptr) {
        result = callback(data);
        if (result == 0) return false;
    }
    if (sleepMs >= 0) {
        const auto milliseconds = static_cast<uint32_t>(sleepMs);
        ThreadSleep(&milliseconds);
    }
    if (callback == nullptr || result == 2) YieldJobThread();
    const LongWaitHook hook = GetLongWaitHook();
    // The hook is asked only once the wait has lasted longer than `kLongPollWait`, and again on
    // each later pass. Its false ends the wait.
    if (hook != nullptr && JobClockNow() - began > kLongPollWait && !hook()) return false;
    return true;
}

bool WaitForHandle(const JobHandle& handle) {
    // An unset handle gives false here, although `IsJobDone` calls it done: there was nothing to
    // wait for.
    if (!IsJobHandleSet(handle)) return false;
    const int64_t began = JobClockNow();
    for (;;) {
        // Checked before helping or pausing, so a job that is already done costs no yield and
        // can't be turned into a false by the hook.
        if (handle.backend->IsJobDone(handle)) return true;
        if (GetHelpWhileWaiting()) handle.backend->RunOneJob(kAllJobKinds);
        if (!WaitBackoff(nullptr, nullptr, -1, began)) return false;
    }
}

bool WaitForJob(Job& job) {
    const JobHandle handle = job.handle;
    if (!IsJobHandleSet(handle)) return false;
    if (job.desc.waitable != 0) {
        // This path doesn't consult the long-wait hook, so a waitable job's wait isn't cut short
        // by it and the answer is true. Other jobs are polled and may give false.
        handle.backend->WaitForJobDone(handle);
        return true;
    }
    return WaitForHandle(handle);
}

// This and the overloads below differ only in how an item yields its handle. True means the
// condition was met; false means that the callback or the long-wait hook ended the wait.
bool WaitForAnyJob(std::span<const Job> jobs, WaitCallback callback, void* data, int32_t sleepMs) {
    return PollItems(jobs, false, callback, data, sleepMs, HandleOfJob);
}
bool WaitForAnyJob(std::span<Job* const> jobs, WaitCallback callback, void* data, int32_t sleepMs) {
    return PollItems(jobs, false, callback, data, sleepMs, HandleOfJobPointer);
}
bool WaitForAnyJob(std::span<const JobHandle> handles, WaitCallback callback, void* data, int32_t sleepMs) {
    return PollItems(handles, false, callback, data, sleepMs, HandleOfHandle);
}
bool WaitForAnyJob(std::span<const JobHandle* const> handles, WaitCallback callback, void* data, int32_t sleepMs) {
    return PollItems(handles, false, callback, data, sleepMs, HandleOfHandlePointer);
}
// For the all-waits an empty span is met at once, but still after one call of the callback and one
// sleep.
bool WaitForAllJobs(std::span<const Job> jobs, WaitCallback callback, void* data, int32_t sleepMs) {
    return PollItems(jobs, true, callback, data, sleepMs, HandleOfJob);
}
bool WaitForAllJobs(std::span<Job* const> jobs, WaitCallback callback, void* data, int32_t sleepMs) {
    return PollItems(jobs, true, callback, data, sleepMs, HandleOfJobPointer);
}
bool WaitForAllJobs(std::span<const JobHandle> handles, WaitCallback callback, void* data, int32_t sleepMs) {
    return PollItems(handles, true, callback, data, sleepMs, HandleOfHandle);
}
bool WaitForAllJobs(std::span<const JobHandle* const> handles, WaitCallback callback, void* data, int32_t sleepMs) {
    return PollItems(handles, true, callback, data, sleepMs, HandleOfHandlePointer);
}

}  // namespace QX::Jobs
