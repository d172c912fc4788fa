// The job back-end: a lock-free table of 2048 job entries behind each pool of the job system. It adds
// jobs, picks the next runnable one by affinity, priority and age, runs it on the calling thread, counts
// down the tokens that make waiting jobs runnable, answers whether a job is done and retires finished
// entries. It can also run up to 32 threads of its own, which the job system never starts.
//
// Every change of an entry is one 64-bit compare-and-swap of the whole entry word, so a handle of a job
// that has gone never matches the entry's next job (the sequence number differs). No lock is held while
// a job runs. Any thread may call any operation; the back-end is made and destroyed by its owner.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "assets/jobs/bucket_list.h"
#include "assets/jobs/job_types.h"
#include "base/threads/semaphore.h"
#include "base/threads/thread.h"

namespace QX::Jobs {

/// Entry words: the low half is the job's sequence number's low 32 bits; the high half (the key) holds,
/// from bit 0, the sequence bits 32 to 46, the priority byte (15 to 22), the inverted affinity mask
/// (23 to 28) and the state (29 to 31). A free entry is all ones.
namespace EntryWords {
inline constexpr uint32_t kStateReady = 0u;
inline constexpr uint32_t kStateRunning = 1u << 29;
inline constexpr uint32_t kStateWaiting = 2u << 29;
inline constexpr uint32_t kStateFinished = 3u << 29;
inline constexpr uint32_t kStateRetiring = 4u << 29;
inline constexpr uint32_t kStateMask = 7u << 29;
inline constexpr uint64_t kFree = ~0ull;
/// The key of a job in a state: sequence bits 32 to 46, priority, inverted affinity and state.
inline uint32_t MakeKey(uint64_t sequence, uint8_t priority, uint8_t affinityMask, uint32_t state) {
    return state | (static_cast<uint32_t>(~affinityMask & 63u) << 23) | (static_cast<uint32_t>(priority) << 15) |
           static_cast<uint32_t>((sequence >> 32) & 0x7FFFu);
}
inline uint32_t KeyOf(uint64_t word) { return static_cast<uint32_t>(word >> 32); }
inline uint32_t LowOf(uint64_t word) { return static_cast<uint32_t>(word); }
inline uint64_t MakeWord(uint32_t key, uint32_t low) { return (static_cast<uint64_t>(key) << 32) | low; }
inline uint64_t WithState(uint64_t word, uint32_t state) {
    return MakeWord((KeyOf(word) & ~kStateMask) | state, LowOf(word));
}
}  // namespace EntryWords

/// Told by a back-end that it ran a job (the job system's scheduler wakes the pool's threads).
class JobBackendOwner {
public:
    virtual ~JobBackendOwner() = default;
    virtual void WakePool(int32_t pool) = 0;
};

/// The start parameters of a back-end's own thread.
struct BackendThreadParameters {
    int32_t pool = 0;
    int32_t stackSize = 0;
    int32_t priority = 0;
    int32_t idealProcessor = -1;
    uint8_t affinityMask = kAllJobKinds;
    const char* name = "Job Manager - Job Thread";
};

/// A pair of a back-end and a value: what `MakeRef` and `AddThread` answer.
struct BackendRef {
    JobBackend* backend = nullptr;
    uint32_t value = 0;
};

/// What a retired job leaves behind for the retire callback.
struct RetireRecord {
    int64_t timeAdded = 0;
    int64_t startTime = 0;
    int64_t endTime = 0;
    uint64_t thread = 0;   ///< the handle of the thread that ran it, widened
    JobDesc desc;
};
/// Receives retired jobs in batches of up to `kRetireBatch` records.
using RetireCallback = void (*)(const RetireRecord* records, int32_t count, uintptr_t data);
inline constexpr int32_t kRetireBatch = 23;

/// Where an entry's word lives, and the word that makes it ready.
struct EntryWordRef {
    std::atomic<uint64_t>* entry = nullptr;
    uint64_t readyWord = 0;
};

/// The phases a token can wait for.
inline constexpr int32_t kPhaseStart = 0;
inline constexpr int32_t kPhaseEnd = 1;

/// The operations the job system asks of a back-end. The client never calls them: it never creates a job
/// system, the back-ends' only user.
class JobBackend {
public:
    virtual ~JobBackend() = default;
    virtual int32_t PendingCount() const = 0;
    virtual int32_t ThreadCount() const = 0;
    virtual BackendRef MakeRef(uint32_t value) = 0;
    virtual BackendRef AddThread(const BackendThreadParameters& parameters) = 0;
    virtual void StopThread(uint32_t slot) = 0;
    virtual void JoinThread(uint32_t slot) = 0;
    virtual void WakeThreads() = 0;
    virtual ThreadHandle GetThreadHandle(uint32_t slot) const = 0;
    virtual BackendThreadParameters GetThreadParameters(uint32_t slot) const = 0;
    virtual JobHandle AddJob(const JobDesc& desc, uintptr_t word0, uintptr_t word1, uintptr_t word2,
                             uintptr_t word3) = 0;
    virtual EntryWordRef EntryWord(const JobHandle& handle) = 0;
    virtual bool IsJobDone(const JobHandle& handle) const = 0;
    virtual void AddNotification(const JobHandle& handle, const JobToken& token, int32_t phase) = 0;
    virtual JobToken MakeReadyToken(const JobHandle& handle) = 0;
    virtual void WaitForJobDone(const JobHandle& handle) = 0;
    virtual bool IsWaitable(const JobHandle& handle) const = 0;
    virtual void SetRetireCallback(RetireCallback callback) = 0;
    virtual void SetRetireData(uintptr_t data) = 0;
    virtual void RetireAll() = 0;
    virtual void SetRunInline(bool on) = 0;
    virtual bool GetRunInline() const = 0;
    virtual bool RunOneJob(uint8_t affinityMask) = 0;
    virtual int32_t GetPollInterval() const = 0;
    virtual void SetPollInterval(int32_t milliseconds) = 0;
};

class LocalBackend final : public JobBackend {
public:
    static constexpr int32_t kEntryCount = 2048;
    static constexpr int32_t kThreadSlots = 32;
    static constexpr int32_t kRetireWindow = 32;
    /// Wait for a full table this long before the long-wait hook is asked.
    static constexpr int64_t kLongAddWait = 12 * kJobClockPerSecond;

    /// `keepFinished` points at a byte of the owner's (non-zero: non-waitable jobs stay finished until
    /// retired; zero: their entries are freed as soon as they have run). `owner` may be null.
    LocalBackend(JobBackendOwner* owner, int32_t poolIndex, const uint8_t* keepFinished);
    ~LocalBackend() override;
    LocalBackend(const LocalBackend&) = delete;
    LocalBackend& operator=(const LocalBackend&) = delete;

    // The operations of `JobBackend`; the client never calls them.
    int32_t PendingCount() const override;
    int32_t ThreadCount() const override;
    BackendRef MakeRef(uint32_t value) override { return {this, value}; }
    BackendRef AddThread(const BackendThreadParameters& parameters) override;
    void StopThread(uint32_t slot) override;
    void JoinThread(uint32_t slot) override;
    void WakeThreads() override;
    ThreadHandle GetThreadHandle(uint32_t slot) const override;
    BackendThreadParameters GetThreadParameters(uint32_t slot) const override;
    JobHandle AddJob(const JobDesc& desc, uintptr_t word0, uintptr_t word1, uintptr_t word2,
                     uintptr_t word3) override;
    EntryWordRef EntryWord(const JobHandle& handle) override;
    bool IsJobDone(const JobHandle& handle) const override;
    void AddNotification(const JobHandle& handle, const JobToken& token, int32_t phase) override;
    JobToken MakeReadyToken(const JobHandle& handle) override;
    void WaitForJobDone(const JobHandle& handle) override;
    bool IsWaitable(const JobHandle& handle) const override;
    void SetRetireCallback(RetireCallback callback) override { retireCallback_ = callback; }
    void SetRetireData(uintptr_t data) override { retireData_ = data; }
    void RetireAll() override { RetirePass(false); }
    void SetRunInline(bool on) override { runInline_ = on; }
    bool GetRunInline() const override { return runInline_; }
    bool RunOneJob(uint8_t affinityMask) override;
    int32_t GetPollInterval() const override { return pollInterval_; }
    void SetPollInterval(int32_t milliseconds) override { pollInterval_ = milliseconds; }

    int32_t PoolIndex() const { return poolIndex_; }
    /// The raw entry word at an index (tests and diagnostics).
    uint64_t EntryWordAt(int32_t index) const { return entries_[index].load(); }
    /// The user words of an entry's job: as added, or after it ran the running thread's handle, 0 and
    /// the start time. Serves tests: a job's entry function receives its words.
    void UserWordsAt(int32_t index, uintptr_t (&words)[4]) const;

private:
    struct JobInstance;
    struct ThreadSlot;
    struct RetireBatch;

    bool Holds(const JobHandle& handle, uint64_t word) const;
    bool HasPassed(const JobInstance& instance, int32_t phase) const;
    void LockInstance(JobInstance& instance) const;
    void UnlockInstance(JobInstance& instance) const;
    void RunEntry(int32_t index, uint64_t runningWord);
    void ReleaseNotifications(JobInstance& instance, int32_t phase);
    bool RetireEntry(int32_t index, RetireBatch& batch);
    void RetirePass(bool limited);

    JobInstance* instances_ = nullptr;
    std::atomic<uint64_t>* entries_ = nullptr;
    std::atomic<int32_t> scanPosition_{0};
    ThreadSlot* slots_[kThreadSlots] = {};
    mutable std::mutex slotGuard_;
    std::atomic<uint64_t> sequence_{0};
    RetireCallback retireCallback_ = nullptr;
    uintptr_t retireData_ = 0;
    std::atomic<int32_t> retireStart_{0};
    const uint8_t* keepFinished_;
    int32_t pollInterval_ = 1;
    bool runInline_ = false;
    JobBackendOwner* owner_;
    int32_t poolIndex_;
};

}  // namespace QX::Jobs
