// The job back-end: the entry table, choosing and running jobs, tokens, waits, retiring and own threads.
#include "assets/jobs/job_backend.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <new>
#include <thread>

#include "base/threads/current_thread.h"

namespace QX::Jobs {

using namespace EntryWords;

namespace {

// Program lifetime: the clock, the long-wait hook and the help setting every back-end shares.
std::atomic<JobClockFn> g_jobClock{nullptr};
std::atomic<LongWaitHook> g_longWaitHook{nullptr};
std::atomic<bool> g_helpWhileWaiting{false};

int64_t SteadyMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// Adds 1 to a use count unless it is 0 (the instance is gone or was never waitable).
bool TakeUse(std::atomic<int32_t>& uses) {
    // A failed exchange reloads `seen`, so each round tests the current count against 0 again. A
    // count that the retire pass took to 0 therefore cannot be revived, and nobody gains a use of
    // a semaphore about to be destroyed.
    int32_t seen = uses.load();
    while (seen != 0) {
        if (uses.compare_exchange_weak(seen, seen + 1)) return true;
    }
    return false;
}

/// Drops a use taken with TakeUse; the instance's own use (the last 1) is the retire pass's to take.
void DropUse(std::atomic<int32_t>& uses) {
    int32_t seen = uses.load();
    // With one waiter the count goes from 2 to 1 and stops there; RetireEntry needs to find
    // exactly 1 before it may free the entry.
    while (seen >= 2) {
        if (uses.compare_exchange_weak(seen, seen - 1)) return;
    }
}

/// An event that lets one waiter through per set.
class AutoResetEvent {
public:
    // The flag outlives the call, so a set that comes before the wait is not lost; several sets
    // before one wait count as a single one.
    void Set() {
        {
            const std::lock_guard<std::mutex> hold(guard_);
            set_ = true;
        }
        changed_.notify_one();
    }
    void Wait(int32_t milliseconds) {
        std::unique_lock<std::mutex> hold(guard_);
        // Returns at once when the flag is already set. Otherwise it ends on a set or on the
        // timeout, a negative time counting as 0, and both ways leave the flag cleared.
        changed_.wait_for(hold, std::chrono::milliseconds(std::max(milliseconds, 0)), [this] { return set_; });
        set_ = false;
    }

private:
    std::mutex guard_;
    std::condition_variable changed_;
    bool set_ = false;
};

}  // namespace

int64_t JobClockNow() {
    const JobClockFn clock = g_jobClock.load(std::memory_order_relaxed);
    return clock != nullptr ? clock() : SteadyMicroseconds();
}
void SetJobClock(JobClockFn clock) { g_jobClock.store(clock); }
void SetLongWaitHook(LongWaitHook hook) { g_longWaitHook.store(hook); }
LongWaitHook GetLongWaitHook() { return g_longWaitHook.load(); }
void SetHelpWhileWaiting(bool on) { g_helpWhileWaiting.store(on); }
bool GetHelpWhileWaiting() { return g_helpWhileWaiting.load(std::memory_order_relaxed); }

void YieldJobThread() {
    const uint32_t none = 0;
    ThreadSleep(&none);
}

void ReleaseJobToken(const JobToken& token) {
    // fetch_sub gives the count before the subtraction, hence the extra 1. With three tokens on
    // one counter the results are 2, 1 and 0, and only the last release goes on to act; a token
    // without a counter acts at once.
    if (token.counter != nullptr && token.counter->fetch_sub(1) - 1 != 0) return;
    switch (token.type) {
    case 1: {
        // A ready token: the entry goes from waiting to ready, and only from there.
        auto* entry = static_cast<std::atomic<uint64_t>*>(token.target);
        // The expected word is the token's own word with the state put back to waiting. It
        // includes the job's sequence number, so the exchange fails and changes nothing if the
        // entry has moved on or holds another job.
        uint64_t waiting = WithState(token.value, kStateWaiting);
        entry->compare_exchange_strong(waiting, token.value);
        break;
    }
    case 3:
        static_cast<std::atomic<uint64_t>*>(token.target)->store(token.value);
        break;
    case 2:
        if (token.function != nullptr) token.function(token.target);
        break;
    default:
        break;
    }
}

/// One job's record beside its entry. The notification lists and flags change under the spin lock;
/// the description and words are written by the adder before the job can become ready.
struct LocalBackend::JobInstance {
    // Ready tokens handed out by MakeReadyToken and not yet released; each such token points here
    // through its counter.
    std::atomic<int32_t> count{0};
    JobDesc desc;
    int64_t timeAdded = 0;
    uintptr_t words[4] = {};
    int64_t startTime = 0;
    int64_t endTime = 0;
    ThreadHandle ranOn = nullptr;
    BucketList<JobToken, 16> startNotifications;
    BucketList<JobToken, 16> endNotifications;
    // 0 means no one may wait on the semaphore, 1 is the instance's own use, and anything above
    // that counts threads inside WaitForJobDone or the post in RunEntry.
    std::atomic<int32_t> uses{0};
    std::unique_ptr<CSemaphore> semaphore;
    std::atomic<uint32_t> lock{0};
    std::atomic<uint8_t> started{0};
    std::atomic<uint8_t> ended{0};
    std::atomic<uint8_t> waitable{0};
};

struct LocalBackend::ThreadSlot final : CRunnable {
    LocalBackend* backend = nullptr;
    std::atomic<bool> stop{false};
    CThread thread;
    BackendThreadParameters parameters;
    AutoResetEvent wake;

    int32_t Run(void*) override {
        while (!stop.load()) {
            // A false answer means either that no ready job suits this thread or that another
            // thread won the claim. The poll interval bounds the sleep, so a job left behind by a
            // lost claim is looked for again even without a wake.
            if (!backend->RunOneJob(parameters.affinityMask)) wake.Wait(backend->GetPollInterval());
        }
        return 0;
    }
};

/// Retired records waiting for the callback.
struct LocalBackend::RetireBatch {
    RetireRecord records[kRetireBatch];
    int32_t count = 0;
};

LocalBackend::LocalBackend(JobBackendOwner* owner, int32_t poolIndex, const uint8_t* keepFinished)
    : keepFinished_(keepFinished), owner_(owner), poolIndex_(poolIndex) {
    JobAllocator& allocator = GetJobAllocator();
    void* instanceMemory = allocator.Allocate(sizeof(JobInstance) * kEntryCount,
                                              "QX::Jobs::LocalBackend::JobInstance", 1, 16, 0);
    void* entryMemory = allocator.Allocate(sizeof(std::atomic<uint64_t>) * kEntryCount, "QX::Jobs::PriorityQueueEntry",
                                           0, 128, 0);
    if (instanceMemory == nullptr || entryMemory == nullptr) throw std::bad_alloc();
    instances_ = static_cast<JobInstance*>(instanceMemory);
    entries_ = static_cast<std::atomic<uint64_t>*>(entryMemory);
    // The allocator hands out raw memory, so every instance and entry is constructed in place; the
    // destructor runs the instances' destructors by hand to match.
    for (int32_t i = 0; i < kEntryCount; ++i) {
        new (&instances_[i]) JobInstance();
        new (&entries_[i]) std::atomic<uint64_t>(kFree);
    }
}

LocalBackend::~LocalBackend() {
    // All threads are asked to stop before the first is joined, so they wind down side by side.
    // They must have ended before the retiring and freeing below, since each of them scans the
    // entries and uses the instances.
    for (int32_t slot = 0; slot < kThreadSlots; ++slot) {
        if (slots_[slot] != nullptr) StopThread(static_cast<uint32_t>(slot));
    }
    for (int32_t slot = 0; slot < kThreadSlots; ++slot) {
        if (slots_[slot] != nullptr) JoinThread(static_cast<uint32_t>(slot));
    }
    RetireAll();
    // The blocks go back through whichever allocator is current now, so it has to be the one that
    // was current in the constructor.
    JobAllocator& allocator = GetJobAllocator();
    for (int32_t i = 0; i < kEntryCount; ++i) instances_[i].~JobInstance();
    allocator.Free(instances_, sizeof(JobInstance) * kEntryCount);
    allocator.Free(entries_, sizeof(std::atomic<uint64_t>) * kEntryCount);
}

int32_t LocalBackend::PendingCount() const {
    int32_t pending = 0;
    for (int32_t i = 0; i < kEntryCount; ++i) {
        const uint64_t word = entries_[i].load(std::memory_order_relaxed);
        // Waiting, ready, running and retiring entries all count. The loads are relaxed and taken
        // one by one, so the sum is a snapshot that may be out of date while other threads work.
        if (word != kFree && (KeyOf(word) & kStateMask) != kStateFinished) ++pending;
    }
    return pending;
}

int32_t LocalBackend::ThreadCount() const {
    const std::lock_guard<std::mutex> hold(slotGuard_);
    return static_cast<int32_t>(std::count_if(std::begin(slots_), std::end(slots_), [](auto* s) { return s != nullptr; }));
}

BackendRef LocalBackend::AddThread(const BackendThreadParameters& parameters) {
    const std::lock_guard<std::mutex> hold(slotGuard_);
    for (int32_t slot = 0; slot < kThreadSlots; ++slot) {
        if (slots_[slot] != nullptr) continue;
        auto* thread = new ThreadSlot();
        thread->backend = this;
        // Backend and parameters are filled in before the thread begins, because Run reads both
        // straight away.
        thread->parameters = parameters;
        const CThreadParameters start{parameters.stackSize, parameters.priority, parameters.idealProcessor,
                                      parameters.name};
        if (thread->thread.BeginRunnable(thread, &start, GetRunnableRunWrapper()) == nullptr) {
            delete thread;
            return {};
        }
        slots_[slot] = thread;
        return {this, static_cast<uint32_t>(slot)};
    }
    return {};
}

void LocalBackend::StopThread(uint32_t slot) {
    const std::lock_guard<std::mutex> hold(slotGuard_);
    if (slot >= kThreadSlots || slots_[slot] == nullptr) return;
    // The stop flag is set before the wake: a thread woken first could see it still false and go
    // back to sleep for a whole poll interval. A job already running is finished, not interrupted.
    slots_[slot]->stop.store(true);
    slots_[slot]->wake.Set();
}

void LocalBackend::JoinThread(uint32_t slot) {
    ThreadSlot* thread = nullptr;
    {
        const std::lock_guard<std::mutex> hold(slotGuard_);
        if (slot >= kThreadSlots) return;
        thread = slots_[slot];
    }
    if (thread == nullptr) return;
    // Waited for without slotGuard_, because a job still running on that thread may call a method
    // that takes it, such as ThreadCount, and neither side would then get on. The wait ends only
    // once StopThread has been called for the slot.
    thread->thread.WaitForEnd(nullptr);
    const std::lock_guard<std::mutex> hold(slotGuard_);
    slots_[slot] = nullptr;
    delete thread;
}

void LocalBackend::WakeThreads() {
    // In inline mode the calling thread runs the ready jobs itself, of every kind, until RunOneJob
    // finds or claims none.
    if (runInline_) {
        while (RunOneJob(kAllJobKinds)) {
        }
        return;
    }
    const std::lock_guard<std::mutex> hold(slotGuard_);
    for (ThreadSlot* thread : slots_) {
        if (thread != nullptr) thread->wake.Set();
    }
}

ThreadHandle LocalBackend::GetThreadHandle(uint32_t slot) const {
    const std::lock_guard<std::mutex> hold(slotGuard_);
    return slot < kThreadSlots && slots_[slot] != nullptr ? slots_[slot]->thread.GetHandle() : nullptr;
}

BackendThreadParameters LocalBackend::GetThreadParameters(uint32_t slot) const {
    const std::lock_guard<std::mutex> hold(slotGuard_);
    return slot < kThreadSlots && slots_[slot] != nullptr ? slots_[slot]->parameters : BackendThreadParameters{};
}

void LocalBackend::LockInstance(JobInstance& instance) const {
    uint32_t expected = 0;
    while (!instance.lock.compare_exchange_weak(expected, 1, std::memory_order_acquire)) {
        // A failed exchange writes the value it saw into `expected`. Without putting 0 back, the
        // next try would expect 1 and succeed on a lock that someone else holds.
        expected = 0;
        YieldJobThread();
    }
}

void LocalBackend::UnlockInstance(JobInstance& instance) const { instance.lock.store(0, std::memory_order_release); }

JobHandle LocalBackend::AddJob(const JobDesc& desc, uintptr_t word0, uintptr_t word1, uintptr_t word2,
                               uintptr_t word3) {
    // 1. The sequence number and the time.
    const uint64_t sequence = sequence_.fetch_add(1) + 1;
    const int64_t added = JobClockNow();
    // The entry is claimed in the waiting state, which RunOneJob passes over, so the instance can
    // be filled in afterwards without the job being started half written.
    const uint64_t word = MakeWord(MakeKey(sequence, desc.priority, desc.affinityMask, kStateWaiting),
                                   static_cast<uint32_t>(sequence));
    // 2. and 3. A free entry after the last one claimed; at the end of the table retire, help, and
    // maybe give up, then scan from the start again.
    int32_t index = scanPosition_.load() + 1;
    for (;;) {
        for (; index < kEntryCount; ++index) {
            uint64_t expected = kFree;
            // The cheap relaxed load skips occupied entries; the exchange then settles which of
            // several adders gets a free one.
            if (entries_[index].load(std::memory_order_relaxed) == kFree &&
                entries_[index].compare_exchange_strong(expected, word)) {
                break;
            }
        }
        if (index < kEntryCount) break;
        // The table is full from here to its end. Without a hook, or while the hook answers true,
        // the adder keeps going round until an entry comes free; once the long wait has passed and
        // the hook answers false, the caller gets an empty handle and no job was added.
        RetirePass(true);
        if (GetHelpWhileWaiting()) RunOneJob(kAllJobKinds);
        const LongWaitHook hook = GetLongWaitHook();
        if (hook != nullptr && JobClockNow() - added >= kLongAddWait && !hook()) return {};
        index = 0;
    }
    // 4. The instance. A stale handle's adder may still look at it, so it changes under its lock.
    JobInstance& instance = instances_[index];
    LockInstance(instance);
    instance.desc = desc;
    instance.timeAdded = added;
    instance.words[0] = word0;
    instance.words[1] = word1;
    instance.words[2] = word2;
    instance.words[3] = word3;
    // No ready tokens exist yet, and the job stays waiting until something moves its entry to
    // ready, for instance the release of the last token from MakeReadyToken.
    instance.count.store(0);
    instance.started.store(0);
    instance.ended.store(0);
    instance.startNotifications.Clear();
    instance.endNotifications.Clear();
    instance.waitable.store(desc.waitable);
    if (desc.waitable != 0) {
        // The semaphore exists before the use count leaves 0, so whoever succeeds in TakeUse finds
        // one to wait on. A job that is not waitable keeps the count at 0.
        instance.semaphore = std::make_unique<CSemaphore>(CSemaphoreParameters{});
        instance.uses.store(1);
    }
    UnlockInstance(instance);
    // 5. The next scan starts after this entry.
    scanPosition_.store(index);
    JobHandle handle;
    handle.sequenceLow = static_cast<uint32_t>(sequence);
    // The handle keeps the low 47 bits of the sequence number in two parts: 0x100000005 becomes
    // low 5 and high 1. Holds compares both with the entry's word to tell this job from a later
    // one in the same entry.
    handle.sequenceHigh = static_cast<uint16_t>((sequence >> 32) & 0x7FFF);
    handle.backend = this;
    handle.entryIndex = static_cast<uint16_t>(index);
    return handle;
}

bool LocalBackend::Holds(const JobHandle& handle, uint64_t word) const {
    return word != kFree && LowOf(word) == handle.sequenceLow && (KeyOf(word) & 0x7FFFu) == handle.sequenceHigh;
}

EntryWordRef LocalBackend::EntryWord(const JobHandle& handle) {
    if (!IsJobHandleSet(handle) || handle.entryIndex >= kEntryCount) return {};
    std::atomic<uint64_t>& entry = entries_[handle.entryIndex];
    // Nothing is stored here: the caller gets the entry and its present word with the state
    // changed to ready.
    return {&entry, WithState(entry.load(), kStateReady)};
}

bool LocalBackend::IsJobDone(const JobHandle& handle) const {
    if (!IsJobHandleSet(handle) || handle.entryIndex >= kEntryCount) return true;
    const uint64_t word = entries_[handle.entryIndex].load();
    // A word that is free or belongs to another sequence number means that this job has ended and
    // its entry was given up.
    if (!Holds(handle, word)) return true;
    const uint32_t state = KeyOf(word) & kStateMask;
    return state == kStateFinished || state == kStateRetiring;
}

bool LocalBackend::HasPassed(const JobInstance& instance, int32_t phase) const {
    return (phase == kPhaseStart ? instance.started.load() : instance.ended.load()) != 0;
}

void LocalBackend::AddNotification(const JobHandle& handle, const JobToken& token, int32_t phase) {
    if (IsJobHandleSet(handle) && handle.entryIndex < kEntryCount) {
        JobInstance& instance = instances_[handle.entryIndex];
        const auto stillWaits = [&] {
            const uint64_t word = entries_[handle.entryIndex].load();
            const uint32_t state = KeyOf(word) & kStateMask;
            return Holds(handle, word) && state != kStateFinished && state != kStateRetiring &&
                   !HasPassed(instance, phase);
        };
        // The lock is tried once per round instead of through LockInstance, so that the state is
        // looked at again after every failure and the adder gives up on the lock as soon as the
        // job has passed the phase.
        while (stillWaits()) {
            uint32_t expected = 0;
            if (!instance.lock.compare_exchange_strong(expected, 1, std::memory_order_acquire)) {
                YieldJobThread();
                continue;
            }
            // Passing a phase sets its flag under this lock: the token is either listed before the flag
            // is set, or released here by its adder.
            const bool append = stillWaits();
            if (append) (phase == kPhaseStart ? instance.startNotifications : instance.endNotifications).Add(token);
            UnlockInstance(instance);
            // Released after unlocking, because a token's function may add a notification to the
            // same instance and would then spin on a lock its own thread holds.
            if (!append) ReleaseJobToken(token);
            return;
        }
    }
    ReleaseJobToken(token);
}

JobToken LocalBackend::MakeReadyToken(const JobHandle& handle) {
    JobToken token;
    if (!IsJobHandleSet(handle) || handle.entryIndex >= kEntryCount) return token;
    std::atomic<uint64_t>& entry = entries_[handle.entryIndex];
    const uint64_t word = entry.load();
    // A token of a job that has gone would make another job's entry ready: it gets none.
    if (!Holds(handle, word) || (KeyOf(word) & kStateMask) != kStateWaiting) return token;
    JobInstance& instance = instances_[handle.entryIndex];
    // The job becomes ready when this count returns to 0, so make all its tokens before releasing
    // the first. Making two and then releasing them counts 1, 2, 1, 0; releasing the first before
    // making the second reaches 0 too early.
    instance.count.fetch_add(1);
    token.type = 1;
    token.value = WithState(word, kStateReady);
    token.target = &entry;
    token.counter = &instance.count;
    return token;
}

void LocalBackend::WaitForJobDone(const JobHandle& handle) {
    while (!IsJobDone(handle)) {
        if (GetHelpWhileWaiting()) {
            RunOneJob(kAllJobKinds);
            continue;
        }
        JobInstance& instance = instances_[handle.entryIndex];
        // Jobs that are not waitable have no uses to take, so waiting for them falls through to
        // the yield below and polls.
        if (Holds(handle, entries_[handle.entryIndex].load()) && TakeUse(instance.uses)) {
            // Asked again with the use in hand, since the entry may have finished or changed hands
            // in between. From here on the use keeps RetireEntry from destroying the semaphore.
            if (!IsJobDone(handle)) {
                instance.semaphore->Wait(nullptr);
                instance.semaphore->Post(1);  // for the next waiter
            }
            DropUse(instance.uses);
        } else {
            std::this_thread::yield();
        }
    }
}

bool LocalBackend::IsWaitable(const JobHandle& handle) const {
    if (IsJobDone(handle)) return false;
    return instances_[handle.entryIndex].waitable.load() != 0;
}

// Once a job has run, these are no longer the words it was added with: RunEntry replaces them with
// the thread and the start time. The index is used as given, so it must lie inside the table.
void LocalBackend::UserWordsAt(int32_t index, uintptr_t (&words)[4]) const {
    std::copy(std::begin(instances_[index].words), std::end(instances_[index].words), words);
}

void LocalBackend::ReleaseNotifications(JobInstance& instance, int32_t phase) {
    LockInstance(instance);
    (phase == kPhaseStart ? instance.started : instance.ended).store(1);
    UnlockInstance(instance);
    // With the flag set nobody appends to this list any more: its tokens are released outside the lock,
    // so a token's function may itself add notifications.
    auto& list = phase == kPhaseStart ? instance.startNotifications : instance.endNotifications;
    list.ForEach([](const JobToken& token) { ReleaseJobToken(token); });
    LockInstance(instance);
    list.Clear();
    UnlockInstance(instance);
}

bool LocalBackend::RunOneJob(uint8_t affinityMask) {
    // 1. One scan: the smallest rank among ready entries that share a kind with the caller; the
    // caller's missing kinds are ORed in, so only its own kinds decide among the affinity bits.
    const uint32_t callerInverted = static_cast<uint32_t>(~affinityMask & 63u) << 23;
    int32_t best = -1;
    uint32_t bestRank = 0;
    uint32_t bestLow = 0;
    uint64_t bestWord = 0;
    for (int32_t i = 0; i < kEntryCount; ++i) {
        const uint64_t word = entries_[i].load(std::memory_order_relaxed);
        const uint32_t key = KeyOf(word);
        if ((key & kStateMask) != kStateReady) continue;
        const uint32_t jobMask = ~(key >> 23) & 63u;
        if ((jobMask & affinityMask) == 0) continue;
        const uint32_t rank = key | callerInverted;
        const uint32_t low = LowOf(word);
        // Between equal ranks the lower half of the sequence number decides, so the job added
        // earlier goes first.
        if (best < 0 || rank < bestRank || (rank == bestRank && low < bestLow)) {
            best = i;
            bestRank = rank;
            bestLow = low;
            bestWord = word;
        }
    }
    // 2. One claim, no retry.
    if (best < 0) return false;
    const uint64_t running = WithState(bestWord, kStateRunning);
    // The exchange compares the whole word, so it fails if the entry changed in any way since the
    // scan. Losing the claim also answers false, although other ready jobs may remain.
    if (!entries_[best].compare_exchange_strong(bestWord, running)) return false;
    // 3. and 4.
    RunEntry(best, running);
    // 5. The owner wakes the pool's threads.
    if (owner_ != nullptr) owner_->WakePool(poolIndex_);
    return true;
}

void LocalBackend::RunEntry(int32_t index, uint64_t runningWord) {
    JobInstance& instance = instances_[index];
    ReleaseNotifications(instance, kPhaseStart);
    const int64_t start = JobClockNow();
    // A job without an entry function still counts as run: its notifications are released and its
    // entry finishes like any other.
    if (instance.desc.entry != nullptr) {
        instance.desc.entry(instance.words[0], instance.words[1], instance.words[2], instance.words[3]);
    }
    instance.endTime = JobClockNow();
    instance.startTime = start;
    instance.ranOn = GetCurrentThreadHandle();
    instance.words[0] = reinterpret_cast<uintptr_t>(instance.ranOn);
    instance.words[1] = 0;
    instance.words[2] = static_cast<uintptr_t>(start);
    instance.words[3] = 0;
    // The end tokens go out before the entry is marked finished, so a dependent job may already be
    // running while IsJobDone still answers false for this one.
    ReleaseNotifications(instance, kPhaseEnd);
    const uint64_t finished = WithState(runningWord, kStateFinished);
    if (instance.waitable.load() != 0) {
        // The use keeps the semaphore alive while it is posted: a retire pass cannot take the last one.
        const bool used = TakeUse(instance.uses);
        // Stored before the post, so that a woken waiter finds the job done when it checks again.
        entries_[index].store(finished);
        if (used) {
            instance.semaphore->Post(1);
            DropUse(instance.uses);
        }
    } else {
        // Unless finished entries are kept, the entry is free at once and skips the finished
        // state, so no retire record is made for this job.
        entries_[index].store(keepFinished_ != nullptr && *keepFinished_ != 0 ? finished : kFree);
    }
}

bool LocalBackend::RetireEntry(int32_t index, RetireBatch& batch) {
    uint64_t word = entries_[index].load();
    if ((KeyOf(word) & kStateMask) != kStateFinished || word == kFree) return false;
    // The retiring state gives the entry to one pass alone. On success `word` still holds the
    // finished word, which is what gets written back if waiters turn up.
    if (!entries_[index].compare_exchange_strong(word, WithState(word, kStateRetiring))) return false;
    JobInstance& instance = instances_[index];
    if (instance.waitable.load() != 0) {
        int32_t last = 1;
        // Only the instance's own use may be left. With one waiter the count is 2, the exchange
        // fails, and a later pass has to try again.
        if (!instance.uses.compare_exchange_strong(last, 0)) {
            entries_[index].store(word);  // waiters still use it: back to finished
            return false;
        }
    }
    if (retireCallback_ != nullptr) {
        // The record is copied out before the instance is cleared. A full batch goes to the
        // callback at once; a partly filled one is delivered at the end of RetirePass.
        RetireRecord& record = batch.records[batch.count++];
        record.timeAdded = instance.timeAdded;
        record.startTime = instance.startTime;
        record.endTime = instance.endTime;
        record.thread = reinterpret_cast<uintptr_t>(instance.ranOn);
        record.desc = instance.desc;
        if (batch.count == kRetireBatch) {
            retireCallback_(batch.records, batch.count, retireData_);
            batch.count = 0;
        }
    }
    // A notification adder may still hold this lock. It finds the entry retiring, so clearing the
    // phase flags here does not make it append to the lists.
    LockInstance(instance);
    instance.semaphore.reset();
    instance.waitable.store(0);
    instance.started.store(0);
    instance.ended.store(0);
    instance.startNotifications.Clear();
    instance.endNotifications.Clear();
    UnlockInstance(instance);
    // Freed last, because an adder may claim the entry from this moment on.
    entries_[index].store(kFree);
    return true;
}

void LocalBackend::RetirePass(bool limited) {
    const int32_t window = std::min(kRetireWindow, kEntryCount);
    int32_t begin = retireStart_.load();
    // Moves the shared start on by one window, so passes running at the same time begin at
    // different places. A failed exchange reloads `begin`, and the modulo wraps the start round
    // the table.
    while (!retireStart_.compare_exchange_weak(begin, (begin + window) % kEntryCount)) {
    }
    RetireBatch batch;
    int32_t firstFreed = -1;
    const auto visit = [&](int32_t index) {
        if (!RetireEntry(index, batch)) return false;
        if (firstFreed < 0) firstFreed = index;
        return true;
    };
    if (!limited) {
        for (int32_t i = 0; i < kEntryCount; ++i) visit(i);
    } else {
        // The window from the retire start, then on to the first entry freed beyond it; a window that
        // runs past the end of the table goes on from entry 0 with the rest of it.
        bool stopped = false;
        // With begin 10 and a window of 4, entries 10 to 14 are all visited, and the first entry
        // freed from 15 on ends the pass.
        for (int32_t i = begin; i < kEntryCount && !stopped; ++i) stopped = visit(i) && i - begin > window;
        if (!stopped && kEntryCount - 1 - begin < window) {
            // In a table of 20 with begin 18 and a window of 4, two entries were visited before
            // the end, so the rest is 2: entries 0 to 2 are all visited, and the first one freed
            // from 3 on stops the loop.
            const int32_t rest = window - (kEntryCount - begin);
            for (int32_t i = 0; i < kEntryCount; ++i) {
                if (visit(i) && i > rest) break;
            }
        }
    }
    if (batch.count > 0) retireCallback_(batch.records, batch.count, retireData_);
    // A pass that freed nothing gives other threads a turn. Otherwise the position is set one
    // before the first freed entry, because AddJob starts one after it: freeing entry 7 stores 6,
    // and freeing entry 0 stores -1.
    if (firstFreed < 0) YieldJobThread();
    else scanPosition_.store(firstFreed - 1);
}

}  // namespace QX::Jobs
