// Tests of the job back-end: entry words, ranking, tokens, stale handles, retiring, hooks and threads.
#include "assets/jobs/job_backend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace QX::Jobs;

// The jobs a test ran, in order (user word 0 of each).
std::vector<uintptr_t> g_ran;
void Record(uintptr_t word0, uintptr_t, uintptr_t, uintptr_t) { g_ran.push_back(word0); }

// An injected clock that moves one second on every reading.
int64_t g_clock = 0;
int64_t SteppingClock() { return g_clock += kJobClockPerSecond; }
int g_hookCalls = 0;
int64_t g_hookSeenAt = 0;
bool RefusingHook() {
    ++g_hookCalls;
    g_hookSeenAt = g_clock;
    return false;
}

class LocalBackendTest : public ::testing::Test {
protected:
    void SetUp() override { g_ran.clear(); }
    void TearDown() override {
        SetJobClock(nullptr);
        SetLongWaitHook(nullptr);
        SetHelpWhileWaiting(false);
    }

    /// Adds a job and makes it ready at once.
    JobHandle AddReady(LocalBackend& backend, uint8_t priority, uint8_t mask, uintptr_t id, uint8_t waitable = 0) {
        JobDesc desc;
        desc.priority = priority;
        desc.affinityMask = mask;
        desc.waitable = waitable;
        desc.entry = Record;
        const JobHandle handle = backend.AddJob(desc, id, 0, 0, 0);
        ReleaseJobToken(backend.MakeReadyToken(handle));
        return handle;
    }
    static uint32_t KeyAt(const LocalBackend& backend, const JobHandle& handle) {
        return EntryWords::KeyOf(backend.EntryWordAt(handle.entryIndex));
    }

    uint8_t keepFinished_ = 0;
};

TEST_F(LocalBackendTest, EntryWordsOfNewJobs) {
    struct Case {
        const char* what;
        uint8_t priority;
        uint8_t mask;
        uint32_t readyKey;
    };
    const Case cases[] = {
        {"the default job", 128, 63, 0x00400000},
        {"a function job (mask 32)", 128, 32, 0x0FC00000},
        {"priority 0, mask 1", 0, 1, 0x1F000000},
        {"priority 255, mask 63", 255, 63, 0x007F8000},
    };
    LocalBackend backend(nullptr, 0, &keepFinished_);
    uint32_t sequence = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JobDesc desc;
        desc.priority = c.priority;
        desc.affinityMask = c.mask;
        const JobHandle handle = backend.AddJob(desc, 0, 0, 0, 0);
        EXPECT_EQ(handle.sequenceLow, ++sequence);
        EXPECT_EQ(handle.sequenceHigh, 0);
        EXPECT_EQ(EntryWords::LowOf(backend.EntryWordAt(handle.entryIndex)), sequence);
        EXPECT_EQ(KeyAt(backend, handle), c.readyKey | EntryWords::kStateWaiting);
        ReleaseJobToken(backend.MakeReadyToken(handle));
        EXPECT_EQ(KeyAt(backend, handle), c.readyKey);
    }
}

TEST_F(LocalBackendTest, RankingByAffinityThenPriorityThenAge) {
    struct Case {
        const char* what;
        uint8_t callerMask;
        std::vector<uintptr_t> order;
    };
    // Jobs: 1 mask 32, 2 mask 63 (both priority 128); 3 mask 63 priority 10; 4 mask 63 priority 128.
    const Case cases[] = {
        {"all kinds: mask 63 first, by priority then age", 63, {3, 2, 4, 1}},
        {"kind 32: the affinity ranks alike, so priority then age", 32, {3, 1, 2, 4}},
        {"kind 1: only the mask-63 jobs", 1, {3, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_ran.clear();
        LocalBackend backend(nullptr, 0, &keepFinished_);
        AddReady(backend, 128, 32, 1);
        AddReady(backend, 128, 63, 2);
        AddReady(backend, 10, 63, 3);
        AddReady(backend, 128, 63, 4);
        while (backend.RunOneJob(c.callerMask)) {
        }
        EXPECT_EQ(g_ran, c.order);
    }
}

TEST_F(LocalBackendTest, TokensGatePrerequisitesAndStaleHandlesAreDone) {
    LocalBackend backend(nullptr, 0, &keepFinished_);
    const JobHandle first = AddReady(backend, 128, 63, 1);
    ASSERT_TRUE(backend.RunOneJob(63));
    EXPECT_TRUE(backend.IsJobDone(first));
    EXPECT_EQ(backend.EntryWordAt(first.entryIndex), EntryWords::kFree);  // freed by the thread that ran it

    // A prerequisite that has already ended releases its token at once: only the ready token remains.
    JobDesc desc;
    desc.entry = Record;
    const JobHandle second = backend.AddJob(desc, 2, 0, 0, 0);
    const JobToken ready = backend.MakeReadyToken(second);
    backend.AddNotification(first, backend.MakeReadyToken(second), kPhaseEnd);
    EXPECT_EQ(KeyAt(backend, second) & EntryWords::kStateMask, EntryWords::kStateWaiting);
    ReleaseJobToken(ready);
    EXPECT_EQ(KeyAt(backend, second) & EntryWords::kStateMask, EntryWords::kStateReady);

    // A job waiting for another's start and end: runnable once the other has ended.
    const JobHandle third = backend.AddJob(desc, 3, 0, 0, 0);
    const JobToken thirdReady = backend.MakeReadyToken(third);
    backend.AddNotification(second, backend.MakeReadyToken(third), kPhaseStart);
    backend.AddNotification(second, backend.MakeReadyToken(third), kPhaseEnd);
    ReleaseJobToken(thirdReady);
    EXPECT_EQ(KeyAt(backend, third) & EntryWords::kStateMask, EntryWords::kStateWaiting);
    EXPECT_TRUE(backend.RunOneJob(63));
    EXPECT_EQ(g_ran.back(), 2u);
    EXPECT_EQ(KeyAt(backend, third) & EntryWords::kStateMask, EntryWords::kStateReady);
    EXPECT_TRUE(backend.RunOneJob(63));
    EXPECT_EQ(g_ran.back(), 3u);

    // The first entry again, reused after a lap of the table (entries 3 to the last, then 0): the old
    // handle stays done and gets no ready token of its own.
    for (int i = 0; i < LocalBackend::kEntryCount - 3; ++i) {
        AddReady(backend, 128, 63, 10);
        ASSERT_TRUE(backend.RunOneJob(63));
    }
    const JobHandle reused = backend.AddJob(desc, 11, 0, 0, 0);
    ASSERT_EQ(reused.entryIndex, first.entryIndex);
    EXPECT_TRUE(backend.IsJobDone(first));
    EXPECT_FALSE(backend.IsJobDone(reused));
    EXPECT_EQ(backend.MakeReadyToken(first).type, 0);
    EXPECT_TRUE(backend.IsJobDone(JobHandle{}));
}

TEST_F(LocalBackendTest, TokensOfEachPhaseAndKind) {
    LocalBackend backend(nullptr, 0, &keepFinished_);
    std::vector<int> order;
    static std::vector<int>* s_order;
    s_order = &order;
    JobDesc desc;
    desc.entry = [](uintptr_t, uintptr_t, uintptr_t, uintptr_t) { s_order->push_back(0); };
    const JobHandle handle = backend.AddJob(desc, 0, 0, 0, 0);
    const TokenFunction note = [](void* target) { s_order->push_back(*static_cast<int*>(target)); };
    int startTag = 1;
    int endTag = 2;
    JobToken start;
    start.type = 2;
    start.function = note;
    start.target = &startTag;
    JobToken end = start;
    end.target = &endTag;
    backend.AddNotification(handle, start, kPhaseStart);
    backend.AddNotification(handle, end, kPhaseEnd);
    ReleaseJobToken(backend.MakeReadyToken(handle));
    ASSERT_TRUE(backend.RunOneJob(63));
    EXPECT_EQ(order, (std::vector<int>{1, 0, 2}));
    // Past both phases: a token is released at once.
    backend.AddNotification(handle, start, kPhaseStart);
    EXPECT_EQ(order.back(), 1);
    // A counted store token acts only when its count runs out.
    std::atomic<uint64_t> word{5};
    std::atomic<int32_t> count{2};
    JobToken store;
    store.type = 3;
    store.value = 9;
    store.target = &word;
    store.counter = &count;
    ReleaseJobToken(store);
    EXPECT_EQ(word.load(), 5u);
    ReleaseJobToken(store);
    EXPECT_EQ(word.load(), 9u);
}

TEST_F(LocalBackendTest, RetireBatchesOf23AndTheLimitedPassWhenTheTableIsFull) {
    static std::vector<int32_t> s_batches;
    s_batches.clear();
    keepFinished_ = 1;
    LocalBackend backend(nullptr, 0, &keepFinished_);
    backend.SetRetireCallback([](const RetireRecord*, int32_t count, uintptr_t data) {
        EXPECT_EQ(data, 77u);
        s_batches.push_back(count);
    });
    backend.SetRetireData(77);
    for (int i = 0; i < 50; ++i) AddReady(backend, 128, 63, 1);
    while (backend.RunOneJob(63)) {
    }
    EXPECT_EQ(backend.PendingCount(), 0);
    backend.RetireAll();
    EXPECT_EQ(s_batches, (std::vector<int32_t>{23, 23, 4}));
    EXPECT_EQ(backend.EntryWordAt(0), EntryWords::kFree);

    // Every entry finished. Filling the table took one pass already (the last add found entries 1 to
    // 2047 still ready, retired nothing and took entry 0), so the retire start stands at 64: the next add
    // retires the window 64-95, then up to and including the first entry freed beyond it (97), and takes
    // the first entry freed.
    s_batches.clear();
    for (int i = 0; i < LocalBackend::kEntryCount; ++i) AddReady(backend, 128, 63, 1);
    while (backend.RunOneJob(63)) {
    }
    const JobHandle handle = AddReady(backend, 128, 63, 2);
    EXPECT_EQ(s_batches, (std::vector<int32_t>{23, 11}));
    EXPECT_EQ(handle.entryIndex, 64);
    EXPECT_NE(backend.EntryWordAt(63), EntryWords::kFree);
    EXPECT_EQ(backend.EntryWordAt(97), EntryWords::kFree);
    EXPECT_NE(backend.EntryWordAt(98), EntryWords::kFree);
}

TEST_F(LocalBackendTest, AFullTableAsksTheLongWaitHookAfter12Seconds) {
    LocalBackend backend(nullptr, 0, &keepFinished_);
    JobDesc desc;
    for (int i = 0; i < LocalBackend::kEntryCount; ++i) ASSERT_TRUE(IsJobHandleSet(backend.AddJob(desc, 0, 0, 0, 0)));
    g_clock = 0;
    g_hookCalls = 0;
    SetJobClock(SteppingClock);
    SetLongWaitHook(RefusingHook);
    const JobHandle refused = backend.AddJob(desc, 0, 0, 0, 0);
    EXPECT_FALSE(IsJobHandleSet(refused));
    EXPECT_EQ(g_hookCalls, 1);
    // Added at second 1; the hook is asked at the first reading 12 s or more later.
    EXPECT_EQ(g_hookSeenAt, 13 * kJobClockPerSecond);
}

TEST_F(LocalBackendTest, WaitableJobsWakeTheirWaiters) {
    LocalBackend backend(nullptr, 0, &keepFinished_);
    const JobHandle handle = AddReady(backend, 128, 63, 1, 1);
    EXPECT_TRUE(backend.IsWaitable(handle));
    std::thread runner([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        backend.RunOneJob(63);
    });
    std::thread secondWaiter([&] { backend.WaitForJobDone(handle); });
    backend.WaitForJobDone(handle);
    secondWaiter.join();
    runner.join();
    EXPECT_TRUE(backend.IsJobDone(handle));
    EXPECT_FALSE(backend.IsWaitable(handle));
    // A waitable job stays finished until a retire pass frees it.
    EXPECT_EQ(EntryWords::KeyOf(backend.EntryWordAt(handle.entryIndex)) & EntryWords::kStateMask,
              EntryWords::kStateFinished);
    backend.RetireAll();
    EXPECT_EQ(backend.EntryWordAt(handle.entryIndex), EntryWords::kFree);
}

TEST_F(LocalBackendTest, OwnThreadsRunInlineAndAFullSlotTable) {
    LocalBackend backend(nullptr, 0, &keepFinished_);
    backend.SetRunInline(true);
    for (uintptr_t id = 1; id <= 3; ++id) AddReady(backend, 128, 63, id);
    backend.WakeThreads();
    EXPECT_EQ(g_ran.size(), 3u);
    backend.SetRunInline(false);

    for (int slot = 0; slot < LocalBackend::kThreadSlots; ++slot) {
        const BackendRef ref = backend.AddThread({});
        ASSERT_EQ(ref.backend, &backend);
        EXPECT_EQ(ref.value, static_cast<uint32_t>(slot));
    }
    EXPECT_STREQ(backend.GetThreadParameters(5).name, "Job Manager - Job Thread");
    const BackendRef full = backend.AddThread({});
    EXPECT_EQ(full.backend, nullptr);
    EXPECT_EQ(full.value, 0u);
    EXPECT_EQ(backend.ThreadCount(), LocalBackend::kThreadSlots);
    // The threads run what is added (the test's own recorder is not thread-safe, so no entry here).
    JobDesc desc;
    const JobHandle handle = backend.AddJob(desc, 0, 0, 0, 0);
    ReleaseJobToken(backend.MakeReadyToken(handle));
    backend.WakeThreads();
    backend.WaitForJobDone(handle);
    EXPECT_TRUE(backend.IsJobDone(handle));
    backend.StopThread(0);
    backend.JoinThread(0);
    EXPECT_EQ(backend.ThreadCount(), LocalBackend::kThreadSlots - 1);
}

}  // namespace
