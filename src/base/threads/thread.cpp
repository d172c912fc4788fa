// The thread object, its pooled state records and the thread start routine.
#include "base/threads/thread.h"

#include <cstring>
#include <mutex>

#include "base/threads/current_thread.h"
#include "base/threads/deadline.h"

/// Shared by a thread object (and its copies) and the thread it started.
struct ThreadState {
    // Atomic because WaitForEnd, GetStatus and ReleaseState each take it out with an exchange;
    // whichever gets the non-null value closes it. Null in a started record means the handle was
    // already taken.
    std::atomic<ThreadHandle> handle{nullptr};
    uint32_t threadId = 0;
    std::atomic<int32_t> status{kThreadStatusNone};
    std::atomic<int32_t> exitCode{0};
    ThreadEntry entry = nullptr;
    CRunnable* runnable = nullptr;
    void* argument = nullptr;
    /// The handle the thread keeps in its slot (the same handle as `handle`).
    ThreadHandle ownHandle = nullptr;
    ThreadRunWrapper runWrapper = nullptr;
    RunnableRunWrapper runnableWrapper = nullptr;
    std::atomic<int32_t> refCount{0};
    // Guards `name`, which SetName may write while GetName or the starting thread copies it.
    std::mutex nameLock;
    char name[kMaxThreadName + 1] = {};
    // Pool bookkeeping.
    std::atomic<int32_t> inUse{0};
    // Tells ReleaseState whether to hand the record back to the pool or delete it.
    bool pooled = false;
};

namespace {

constexpr int kPooledStates = 128;
ThreadState g_statePool[kPooledStates];

// The last processor number handed out. It starts at 0, so the first automatic choice is 1.
std::atomic<int32_t> g_roundRobin{0};
std::atomic<ThreadRunWrapper> g_threadRunWrapper{nullptr};
std::atomic<RunnableRunWrapper> g_runnableRunWrapper{nullptr};

/// The state of the thread running here, when CThread started it.
thread_local ThreadState* t_state = nullptr;

// Leaves `inUse` and `pooled` alone: the caller has just claimed the record, and clearing the
// claim would let another thread take it too.
void ResetState(ThreadState& state) {
    state.handle.store(nullptr);
    state.threadId = 0;
    state.status.store(kThreadStatusNone);
    state.exitCode.store(0);
    state.entry = nullptr;
    state.runnable = nullptr;
    state.argument = nullptr;
    state.ownHandle = nullptr;
    state.runWrapper = nullptr;
    state.runnableWrapper = nullptr;
    state.refCount.store(0);
    // A reused record must not lend its last thread's name to the next one.
    std::lock_guard<std::mutex> hold(state.nameLock);
    state.name[0] = '\0';
}

/// The first free pooled record (taken without a lock), else a heap record.
ThreadState* AcquireState() {
    for (ThreadState& state : g_statePool) {
        int32_t expected = 0;
        // The exchange from 0 to 1 is the claim itself, so two threads scanning together cannot
        // get the same record. The reset must come after it.
        if (state.inUse.compare_exchange_strong(expected, 1)) {
            state.pooled = true;
            ResetState(state);
            return &state;
        }
    }
    // Reached when all 128 pooled records are taken. The member initializers already give the
    // cleared values, so no reset is needed.
    ThreadState* state = new ThreadState();
    state->pooled = false;
    return state;
}

/// Drops one reference; the last one closes the handle and returns the record.
void ReleaseState(ThreadState* state) {
    // fetch_sub returns the count before the drop, so 1 means this was the last reference. The
    // acquire-release order makes the other holders' writes visible before the record is recycled.
    if (state->refCount.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    ThreadHandle handle = state->handle.exchange(nullptr);
    if (handle != nullptr) ThreadKernel::CloseThreadHandle(handle);
    if (state->pooled) {
        // Must stay the last touch of the record: from here on AcquireState may give it to another
        // thread.
        state->inUse.exchange(0);
    } else {
        delete state;
    }
}

// A runnable takes precedence over a plain entry. A wrapper, when given, is called in place of the
// target and receives it together with the argument, so making the real call is up to the wrapper.
int32_t RunEntry(ThreadState& state) {
    if (state.runnable != nullptr) {
        if (state.runnableWrapper != nullptr) return state.runnableWrapper(state.runnable, state.argument);
        return state.runnable->Run(state.argument);
    }
    if (state.runWrapper != nullptr) return state.runWrapper(state.entry, state.argument);
    return state.entry(state.argument);
}

/// Runs on the new thread once it is resumed.
int32_t ThreadStart(void* argument) {
    ThreadState* state = static_cast<ThreadState*>(argument);
    // Lets ThreadEnd find this thread's record and drop its reference when the entry does not
    // return normally.
    t_state = state;
    SetCurrentThreadHandle(state->ownHandle, false);
    state->status.store(kThreadStatusRunning);
    char name[kMaxThreadName + 1];
    {
        // The name is copied out so that the lock is not held during the kernel call.
        std::lock_guard<std::mutex> hold(state->nameLock);
        std::memcpy(name, state->name, sizeof name);
    }
    if (name[0] != '\0' && (state->runnable == nullptr || state->handle.load() != nullptr)) {
        ThreadKernel::NameThread(ThreadKernel::CurrentThreadPseudoHandle(), name);
    }
    int32_t result = RunEntry(*state);
    // Stored before the ended status and before the release, since a CThread still holding the
    // record reads the code from it after the thread is gone.
    state->exitCode.store(result);
    SetCurrentThreadHandle(nullptr, false);
    state->status.store(kThreadStatusEnded);
    // Cleared before the release, because the record may be deleted or reused as soon as the
    // reference is dropped.
    t_state = nullptr;
    ReleaseState(state);
    return result;
}

}  // namespace

CThread::CThread(const CThread& other) {
    ThreadState* shared = other.state.load();
    if (shared != nullptr) shared->refCount.fetch_add(1);
    state.store(shared);
}

// The new reference is taken before the old one is dropped. When both objects already share one
// record, its count goes up and back down and cannot touch zero in between.
CThread& CThread::operator=(const CThread& other) {
    if (this == &other) return *this;
    ThreadState* shared = other.state.load();
    if (shared != nullptr) shared->refCount.fetch_add(1);
    ThreadState* old = state.exchange(shared);
    if (old != nullptr) ReleaseState(old);
    return *this;
}

// Neither waits for the thread nor stops it; a running thread holds its own reference and keeps
// the record alive until it ends.
CThread::~CThread() { Release(); }

void CThread::Release() {
    ThreadState* old = state.exchange(nullptr);
    if (old != nullptr) ReleaseState(old);
}

ThreadHandle CThread::Begin(ThreadEntry entry, void* argument, const CThreadParameters* parameters,
                            ThreadRunWrapper runWrapper) {
    // Lets go of any earlier thread first, which runs on by itself but can no longer be reached
    // through this object.
    Release();
    ThreadState* fresh = AcquireState();
    fresh->entry = entry;
    fresh->argument = argument;
    fresh->runWrapper = runWrapper;
    return Start(fresh, parameters);
}

ThreadHandle CThread::BeginRunnable(CRunnable* runnable, const CThreadParameters* parameters,
                                    RunnableRunWrapper runWrapper) {
    Release();
    ThreadState* fresh = AcquireState();
    fresh->runnable = runnable;
    fresh->runnableWrapper = runWrapper;
    return Start(fresh, parameters);
}

ThreadHandle CThread::Start(ThreadState* fresh, const CThreadParameters* parameters) {
    // One reference for this object, one for the new thread.
    fresh->refCount.store(2);
    uint32_t threadId = 0;
    // Created suspended so that the handle, name, priority and processor are in place before
    // ThreadStart reads the record.
    ThreadHandle handle = ThreadKernel::CreateSuspendedThread(&ThreadStart, fresh, &threadId);
    if (handle == nullptr) {
        // No thread exists to drop the second reference, so the count is set to 1 and the release
        // below returns the record. `state` was not set yet, so the object stays empty.
        fresh->refCount.store(1);
        ReleaseState(fresh);
        return nullptr;
    }
    fresh->handle.store(handle);
    fresh->threadId = threadId;
    // Must come before the setters below: they reach the thread through `state` and do nothing
    // while it is null.
    state.store(fresh);
    if (parameters != nullptr) SetName(parameters->name);
    // Has to be set before the resume, because ThreadStart puts it into the new thread's slot.
    fresh->ownHandle = handle;
    if (parameters != nullptr && parameters->priority != 0) SetPriority(parameters->priority);
    int32_t processor;
    if (parameters == nullptr || parameters->idealProcessor < 0) {
        // fetch_add returns the old value, hence the + 1: from 0 the first thread gets 1 and the
        // next gets 2.
        processor = g_roundRobin.fetch_add(1) + 1;
    } else {
        // A processor given by hand that equals the robin's last one moves the robin on.
        processor = parameters->idealProcessor;
        int32_t expected = processor;
        g_roundRobin.compare_exchange_strong(expected, processor + 1);
    }
    SetIdealProcessor(processor);
    // The thread may run and even finish from here on. The returned handle still belongs to the
    // record, which closes it, so callers must not close it themselves.
    ThreadKernel::ResumeThread(handle);
    return handle;
}

ThreadHandle CThread::AttachToCurrentThread() {
    Release();
    // Gives the calling thread its own handle in its slot; the state keeps a copy it can close.
    GetCurrentThreadHandle();
    ThreadState* fresh = AcquireState();
    // Only this object holds a reference: the calling thread did not come through ThreadStart for
    // this record, and `t_state` is not set to it, so nothing else would drop a second one.
    fresh->refCount.store(1);
    ThreadHandle handle = ThreadKernel::DuplicateThreadHandle(ThreadKernel::CurrentThreadPseudoHandle());
    fresh->handle.store(handle);
    fresh->ownHandle = handle;
    fresh->threadId = ThreadKernel::GetThreadId(handle);
    state.store(fresh);
    return handle;
}

// Waits in two stages under one deadline: first for a state to appear, polled every millisecond,
// then for the thread itself. A null deadline sets no limit. The result tells them apart: none
// when no thread was started in time, running when it did not end in time.
int32_t CThread::WaitForEnd(const uint32_t* deadline) {
    uint32_t until = deadline != nullptr ? *deadline : kNoDeadline;
    ThreadState* current = state.load();
    while (current == nullptr) {
        if (DeadlineReached(until, ThreadTickCount())) return kThreadStatusNone;
        uint32_t oneMs = 1;
        ThreadSleep(&oneMs);
        current = state.load();
    }
    ThreadHandle handle = current->handle.load();
    // A handle already taken means that the end was seen by an earlier call.
    if (handle == nullptr) return kThreadStatusEnded;
    // The remaining time is worked out again here, so time spent polling above counts against the
    // same deadline.
    if (!ThreadKernel::WaitForThread(handle, DeadlineToWaitMs(until, ThreadTickCount())))
        return kThreadStatusRunning;
    ThreadHandle taken = current->handle.exchange(nullptr);
    if (taken != nullptr) ThreadKernel::CloseThreadHandle(taken);
    current->status.store(kThreadStatusEnded);
    return kThreadStatusEnded;
}

// Asks without waiting. The first call that finds the thread ended also closes the handle, after
// which GetHandle returns null. `exitCode` is written only when the result is ended.
int32_t CThread::GetStatus(int32_t* exitCode) {
    ThreadState* current = state.load();
    if (current == nullptr) return kThreadStatusNone;
    ThreadHandle handle = current->handle.load();
    if (handle != nullptr) {
        int32_t code = 0;
        if (ThreadKernel::GetExitCode(handle, &code) && code == kStillActive) return kThreadStatusRunning;
        ThreadHandle taken = current->handle.exchange(nullptr);
        if (taken != nullptr) ThreadKernel::CloseThreadHandle(taken);
    }
    // Comes from the record and not from the kernel's code, so it can still be read after the
    // handle is closed.
    if (exitCode != nullptr) *exitCode = current->exitCode.load();
    current->status.store(kThreadStatusEnded);
    return kThreadStatusEnded;
}

ThreadHandle CThread::GetHandle() const {
    ThreadState* current = state.load();
    return current != nullptr ? current->handle.load() : nullptr;
}

int32_t CThread::GetPriority() const {
    ThreadState* current = state.load();
    if (current == nullptr) return kThreadNoPriority;
    return ThreadKernel::GetPriority(current->handle.load());
}

bool CThread::SetPriority(int32_t priority) {
    ThreadState* current = state.load();
    if (current == nullptr) return false;
    return SetPriorityWithFallback(current->handle.load(), priority);
}

void CThread::SetIdealProcessor(int32_t processor) {
    ThreadState* current = state.load();
    if (current == nullptr) return;
    ThreadKernel::SetIdealProcessor(current->handle.load(), MapIdealProcessor(processor));
}

int32_t CThread::Suspend() {
    ThreadState* current = state.load();
    return current != nullptr ? ThreadKernel::SuspendThread(current->handle.load()) : -1;
}

int32_t CThread::Resume() {
    ThreadState* current = state.load();
    return current != nullptr ? ThreadKernel::ResumeThread(current->handle.load()) : -1;
}

void CThread::Wake() {
    ThreadState* current = state.load();
    if (current == nullptr) return;
    ThreadHandle handle = current->handle.load();
    if (handle != nullptr) ThreadKernel::QueueWake(handle);
}

std::string CThread::GetName() const {
    ThreadState* current = state.load();
    if (current == nullptr) return std::string();
    std::lock_guard<std::mutex> hold(current->nameLock);
    return std::string(current->name);
}

void CThread::SetName(const char* name) {
    ThreadState* current = state.load();
    if (current == nullptr || name == nullptr) return;
    char kept[kMaxThreadName + 1];
    {
        std::lock_guard<std::mutex> hold(current->nameLock);
        // strncpy adds no terminator when the name fills the space, so the next line sets one;
        // longer names are cut to kMaxThreadName characters.
        std::strncpy(current->name, name, sizeof current->name - 1);
        current->name[kMaxThreadName] = '\0';
        std::memcpy(kept, current->name, sizeof kept);
    }
    ThreadHandle handle = current->handle.load();
    if (handle != nullptr) ThreadKernel::NameThread(handle, kept);
}

// Ends the calling thread from anywhere inside its entry and does the clean-up that ThreadStart
// would do after RunEntry. On a thread CThread did not start, `t_state` is null and only the slot
// is cleared before the exit.
void ThreadEnd(int32_t exitCode) {
    ThreadState* current = t_state;
    t_state = nullptr;
    SetCurrentThreadHandle(nullptr, true);
    if (current != nullptr) {
        // Must precede the release, after which the record may belong to another thread.
        current->exitCode.store(exitCode);
        ReleaseState(current);
    }
    ThreadKernel::ExitCurrentThread(exitCode);
}

void SetThreadRunWrapper(ThreadRunWrapper wrapper) {
    ThreadRunWrapper none = nullptr;
    // Succeeds only while no wrapper is set, so the first non-null one stays and later calls
    // change nothing. Begin does not look here; it uses the wrapper passed to it.
    g_threadRunWrapper.compare_exchange_strong(none, wrapper);
}

ThreadRunWrapper GetThreadRunWrapper() { return g_threadRunWrapper.load(); }

void SetRunnableRunWrapper(RunnableRunWrapper wrapper) {
    RunnableRunWrapper none = nullptr;
    g_runnableRunWrapper.compare_exchange_strong(none, wrapper);
}

RunnableRunWrapper GetRunnableRunWrapper() { return g_runnableRunWrapper.load(); }

namespace ThreadTesting {

void ResetRoundRobin() { g_roundRobin.store(0); }

int32_t PooledStatesInUse() {
    int32_t inUse = 0;
    // Heap records are not counted, and the result is only a snapshot while other threads start or
    // end.
    for (const ThreadState& state : g_statePool)
        inUse += state.inUse.load() != 0 ? 1 : 0;
    return inUse;
}

}  // namespace ThreadTesting
