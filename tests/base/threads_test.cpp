// Tests of the thread library: deadlines, the mutex, semaphore, condition and reader/writer lock, the
// critical section, and the thread object.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/threads/condition.h"
#include "base/threads/critical_section.h"
#include "base/threads/current_thread.h"
#include "base/threads/deadline.h"
#include "base/threads/event.h"
#include "base/threads/mutex.h"
#include "base/threads/read_write_lock.h"
#include "base/threads/semaphore.h"
#include "base/threads/thread.h"

namespace {

using ReadWriteLockTesting::Access;

/// Polls until the condition holds; gives up after five seconds so that a fault fails, not hangs.
template <class Condition>
bool WaitUntil(Condition condition) {
    // The steady clock is not moved by changes to the system time, so the limit stays five
    // seconds.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Turns a time from now into the absolute tick count that the waits take as a deadline. The sum
// may wrap past 32 bits, which the deadline calls allow for.
uint32_t In(uint32_t ms) { return ThreadTickCount() + ms; }

// --- Deadlines -----------------------------------------------------------------------------------

TEST(Deadline, BecomesTheRelativeWaitLeft) {
    // Which of the two comes first is told by their wrapped difference, not by comparing them. For
    // deadline 5 and now 0xFFFFFFF0 the difference is 16 + 5 = 21 ms ahead; the other way round it
    // is 21 ms behind, so nothing is left to wait.
    struct Case {
        uint32_t deadline;
        uint32_t now;
        uint32_t waitMs;
    } const cases[] = {
        {kNoDeadline, 1000, kInfiniteWaitMs},
        {kNoWait, 1000, 0},
        {1050, 1000, 50},
        {1000, 1000, 0},
        {999, 1000, 0},
        {5, 0xFFFFFFF0u, 21},  // set just before the tick count wrapped: still ahead
        {0xFFFFFFF0u, 5, 0},   // and just behind it after the wrap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "deadline " << c.deadline << " now " << c.now);
        EXPECT_EQ(DeadlineToWaitMs(c.deadline, c.now), c.waitMs);
        // Both calls have to agree in each row: a deadline is reached exactly when no wait is
        // left. One that never comes has an infinite wait and so is not reached.
        EXPECT_EQ(DeadlineReached(c.deadline, c.now), c.waitMs == 0);
    }
}

// --- Mutex ---------------------------------------------------------------------------------------

class MutexTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        CMutexParameters parameters;
        parameters.inProcess = GetParam();
        parameters.name = "test";
        ASSERT_TRUE(mutex.Init(&parameters));
    }
    CMutex mutex;
};

TEST_P(MutexTest, CountsHoldsAndIsReentrant) {
    // The result is how many holds the calling thread now has. Each Lock needs its own Unlock, and
    // the mutex is free only when Unlock returns 0.
    EXPECT_EQ(mutex.Lock(nullptr), 1);
    EXPECT_EQ(mutex.Lock(nullptr), 2);
    EXPECT_TRUE(mutex.HasLock());
    EXPECT_EQ(mutex.Unlock(), 1);
    EXPECT_EQ(mutex.Unlock(), 0);
    EXPECT_FALSE(mutex.HasLock());
    EXPECT_EQ(mutex.Unlock(), -1);  // nothing held: nothing released
    EXPECT_EQ(mutex.GetLockCount(), 0);
}

TEST_P(MutexTest, ADeadlineEndsTheWaitForAnotherHolder) {
    // The events are declared before the thread that uses them by reference, and the thread is
    // joined before they go out of scope.
    ManualResetEvent held;
    ManualResetEvent release;
    std::thread holder([&] {
        mutex.Lock(nullptr);
        held.Set();
        release.Wait(kNoDeadline);
        mutex.Unlock();
    });
    // Without this wait the lock attempts below could run before the holder has the mutex, and
    // would then succeed.
    ASSERT_TRUE(held.Wait(In(5000)));

    // Deadlines are passed by pointer: null waits without limit, and kNoWait tries once and
    // returns at once.
    uint32_t noWait = kNoWait;
    EXPECT_EQ(mutex.Lock(&noWait), kWaitDeadlineReached);
    auto start = std::chrono::steady_clock::now();
    uint32_t soon = In(15);
    EXPECT_EQ(mutex.Lock(&soon), kWaitDeadlineReached);
    // The deadline is 15 ms away but only 10 ms are required, which leaves room for the coarse
    // steps of the tick count.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(10));

    release.Set();
    uint32_t later = In(5000);
    // The holder may not have let go yet, so this Lock may block first. It returns 1, a first
    // hold, because the attempts that timed out left no count behind.
    EXPECT_EQ(mutex.Lock(&later), 1);
    EXPECT_EQ(mutex.Unlock(), 0);
    holder.join();
}

INSTANTIATE_TEST_SUITE_P(InProcessAndKernel, MutexTest, testing::Bool());

// --- Semaphore -----------------------------------------------------------------------------------

class SemaphoreTest : public testing::TestWithParam<bool> {
protected:
    CSemaphoreParameters Parameters(int32_t initial) {
        CSemaphoreParameters parameters;
        parameters.initialCount = initial;
        parameters.inProcess = GetParam();
        return parameters;
    }
};

TEST_P(SemaphoreTest, WaitTakesUnitsUntilNoneAreLeft) {
    CSemaphore semaphore(Parameters(2));
    uint32_t noWait = kNoWait;
    // The result of a wait is the number of units left after taking one, so 0 is a success.
    // Running out of time has its own value, kWaitDeadlineReached.
    EXPECT_EQ(semaphore.Wait(&noWait), 1);
    EXPECT_EQ(semaphore.Wait(&noWait), 0);
    EXPECT_EQ(semaphore.Wait(&noWait), kWaitDeadlineReached);
    EXPECT_EQ(semaphore.GetCount(), 0);

    auto start = std::chrono::steady_clock::now();
    uint32_t soon = In(15);
    EXPECT_EQ(semaphore.Wait(&soon), kWaitDeadlineReached);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(10));

    // The units of waiters that gave up are not lost or doubled.
    EXPECT_EQ(semaphore.Post(3), 3);
    EXPECT_EQ(semaphore.GetCount(), 3);
}

TEST_P(SemaphoreTest, PostWakesABlockedWaiter) {
    CSemaphore semaphore(Parameters(0));
    // The starting value is one that no expected wait returns, so a result that was never stored
    // cannot pass for 0.
    std::atomic<int32_t> result{-100};
    std::thread waiter([&] { result = semaphore.Wait(nullptr); });
    // Whether the waiter blocks before or after the post, it gets the unit.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The result depends on which thread came first: 1 if the waiter has not arrived yet, 0 if the
    // unit went straight to it. Both are right, so only a refusal fails.
    EXPECT_GE(semaphore.Post(1), 0);
    waiter.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(semaphore.GetCount(), 0);
}

TEST_P(SemaphoreTest, RefusesBadPostsAndASecondInit) {
    CSemaphore semaphore(Parameters(1));
    CSemaphoreParameters other = Parameters(7);
    EXPECT_FALSE(semaphore.Init(&other));
    EXPECT_FALSE(semaphore.Init(nullptr));
    EXPECT_EQ(semaphore.GetCount(), 1);  // the first set-up stays
    // A post must add at least one unit. Zero and negative numbers are refused with -1 and do not
    // lower the count.
    EXPECT_EQ(semaphore.Post(0), -1);
    EXPECT_EQ(semaphore.Post(-3), -1);
    EXPECT_EQ(semaphore.GetCount(), 1);
}

TEST(Semaphore, KernelModeRefusesUnitsPastTheMaximum) {
    CSemaphoreParameters parameters;
    parameters.inProcess = false;
    parameters.initialCount = 5;
    CSemaphore semaphore(parameters);
    // Five units plus the maximum is past the maximum. The whole post is refused; it does not fill
    // up to the limit, so the count stays at 5.
    EXPECT_EQ(semaphore.Post(CSemaphore::kMaxCount), -1);
    EXPECT_EQ(semaphore.GetCount(), 5);
}

TEST(Semaphore, BeforeInitThereIsNothingToWaitOn) {
    CSemaphore semaphore;
    CSemaphoreParameters parameters;
    parameters.inProcess = false;
    uint32_t noWait = kNoWait;
    EXPECT_EQ(semaphore.Wait(&noWait), kWaitDeadlineReached);
    EXPECT_TRUE(semaphore.Init(&parameters));
    // The default initial count is 0, so the wait still finds nothing after Init. Only the post
    // supplies a unit.
    EXPECT_EQ(semaphore.Wait(&noWait), kWaitDeadlineReached);
    EXPECT_EQ(semaphore.Post(1), 1);
    EXPECT_EQ(semaphore.Wait(&noWait), 0);
}

// A waiter gives up just as a post releases a unit for it: the unit waits in pending, and the next
// post settles it before counting its own, so no unit is lost or made up.
TEST(Semaphore, AUnitReleasedToAWaiterThatGaveUpIsKept) {
    CSemaphore semaphore(CSemaphoreParameters{});
    SemaphoreTesting::SetGiveUpHook([](CSemaphore& self) {
        // The hook removes itself first. The later waits in this test also give up, and each would
        // post another unit if it were still set.
        SemaphoreTesting::SetGiveUpHook(nullptr);
        EXPECT_EQ(self.Post(1), 0);  // the giving-up waiter still counts as blocked: the unit goes to it
    });
    uint32_t noWait = kNoWait;
    EXPECT_EQ(semaphore.Wait(&noWait), kWaitDeadlineReached);
    EXPECT_EQ(semaphore.Wait(&noWait), 0);  // the posted unit is still there
    EXPECT_EQ(semaphore.Wait(&noWait), kWaitDeadlineReached);
    // The earlier unit has been taken, so this post must give exactly 1. A leftover pending unit
    // would make it 2, and a waiter still counted as blocked would make it 0.
    EXPECT_EQ(semaphore.Post(1), 1);
    EXPECT_EQ(semaphore.GetCount(), 1);
    EXPECT_EQ(semaphore.Wait(&noWait), 0);
    EXPECT_EQ(semaphore.Wait(&noWait), kWaitDeadlineReached);
    // Clears the hook even if it never ran, so that it cannot fire in a later test.
    SemaphoreTesting::SetGiveUpHook(nullptr);
}

INSTANTIATE_TEST_SUITE_P(InProcessAndKernel, SemaphoreTest, testing::Bool());

// --- Condition -----------------------------------------------------------------------------------

// A single signal per item must wake enough consumers to take every item, and one broadcast must
// release every waiter: none is left sleeping.
TEST(Condition, SignalsAndBroadcastsWakeWaitersUnderTheirMutex) {
    CMutex mutex;
    CCondition itemReady;
    CCondition gateOpen;
    int32_t items = 0;
    bool open = false;
    // The main thread polls this count without the mutex, so it has to be atomic. The items and
    // the gate flag are touched only with the mutex held.
    std::atomic<int32_t> consumed{0};
    std::atomic<int32_t> passed{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i) {
        threads.emplace_back([&] {
            mutex.Lock(nullptr);
            // The loop is needed because another consumer may take the item between the signal and
            // this thread getting the mutex back. Wait gives up the mutex while asleep and holds
            // it again on return, so the test and the decrement belong together.
            while (items == 0)
                EXPECT_GE(itemReady.Wait(mutex), 0);
            --items;
            ++consumed;
            while (!open)
                EXPECT_GE(gateOpen.Wait(mutex), 0);
            ++passed;
            mutex.Unlock();
        });
    }
    for (int i = 0; i < 3; ++i) {
        mutex.Lock(nullptr);
        ++items;
        // Signalling with the mutex held closes the gap between a consumer's look at the items and
        // its sleep. No signal can fall in between and be missed.
        EXPECT_TRUE(itemReady.Signal(false));
        mutex.Unlock();
    }
    // Each consumer counts itself with the mutex held and keeps it until its wait at the gate
    // releases it. Once the count is 3 and the main thread has the mutex, all three are waiting
    // there, so the broadcast really has three to wake.
    ASSERT_TRUE(WaitUntil([&] { return consumed.load() == 3; }));
    mutex.Lock(nullptr);
    open = true;
    EXPECT_TRUE(gateOpen.Signal(true));
    mutex.Unlock();
    // A consumer that the broadcast missed would never end, and the join would hang here.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(passed, 3);
    EXPECT_TRUE(itemReady.Signal(false));  // nobody waits: nothing to do
}

// --- Reader/writer lock --------------------------------------------------------------------------

TEST(ReadWriteLock, AdmitsReadersWhileAWriterOnlyWaits) {
    CReadWriteLock lock;
    // A shared Lock returns the number of readers now holding the lock, here 1 and then 2. An
    // exclusive one returns 1.
    EXPECT_EQ(lock.Lock(kLockShared), 1);
    std::atomic<int32_t> writerResult{0};
    std::thread writer([&] {
        writerResult = lock.Lock(kLockExclusive);
        lock.Unlock();
    });
    // The writer's place in the queue is read from the lock itself, because a started thread is
    // not yet a waiting one.
    ASSERT_TRUE(WaitUntil([&] { return Access::WaitingWriters(lock) == 1; }));
    // A writer waits but none holds: a second reader gets in at once.
    EXPECT_EQ(lock.Lock(kLockShared), 2);
    EXPECT_EQ(lock.GetLockCount(kLockShared), 2);
    EXPECT_EQ(lock.GetLockCount(kLockExclusive), 0);
    EXPECT_EQ(lock.Unlock(), 1);
    // One reader still holds the lock, so the writer must not have returned from its Lock yet.
    EXPECT_EQ(writerResult, 0);
    // The last reader out lets the writer in.
    EXPECT_EQ(lock.Unlock(), 0);
    writer.join();
    EXPECT_EQ(writerResult, 1);
    EXPECT_EQ(lock.GetLockCount(kLockExclusive), 0);
}

TEST(ReadWriteLock, ReleasePrefersAWaitingWriterToWaitingReaders) {
    CReadWriteLock lock;
    std::mutex orderGuard;
    std::vector<std::string> order;
    // Each thread notes itself while it holds the lock, so the list shows the order in which they
    // were let in. The separate mutex keeps the list whole even if the lock under test let both in
    // together.
    auto note = [&](const char* who) {
        std::lock_guard<std::mutex> hold(orderGuard);
        order.push_back(who);
    };
    ASSERT_EQ(lock.Lock(kLockExclusive), 1);
    std::thread reader([&] {
        lock.Lock(kLockShared);
        note("reader");
        lock.Unlock();
    });
    // The reader is known to be waiting before the writer even starts. Serving in order of arrival
    // would let the reader in first, so the expected order can come only from the preference for
    // writers.
    ASSERT_TRUE(WaitUntil([&] { return Access::WaitingReaders(lock) == 1; }));
    std::thread writer([&] {
        lock.Lock(kLockExclusive);
        note("writer");
        lock.Unlock();
    });
    ASSERT_TRUE(WaitUntil([&] { return Access::WaitingWriters(lock) == 1; }));
    EXPECT_EQ(lock.GetLockCount(kLockExclusive), 1);
    EXPECT_EQ(lock.Unlock(), 0);
    writer.join();
    reader.join();
    EXPECT_EQ(order, (std::vector<std::string>{"writer", "reader"}));
}

TEST(ReadWriteLock, OtherModesTakeNothing) {
    CReadWriteLock lock;
    // An unknown mode returns 0 at once and takes no hold, so there must be no Unlock for it.
    for (int32_t mode : {0, 3, -1}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(lock.Lock(mode), 0);
        EXPECT_EQ(lock.GetLockCount(mode), 0);
    }
    EXPECT_EQ(lock.GetLockCount(kLockShared), 0);
    EXPECT_EQ(lock.GetLockCount(kLockExclusive), 0);
    EXPECT_EQ(lock.Lock(kLockExclusive), 1);  // the lock is still free
    EXPECT_EQ(lock.Unlock(), 0);
}

// --- Critical section ----------------------------------------------------------------------------

TEST(CriticalSection, DestructionWaitsForTheHolder) {
    // The section is on the heap so that the test can choose the moment of destruction while
    // another thread is inside.
    auto* section = new CCriticalSection();
    ManualResetEvent entered;
    std::atomic<bool> left{false};
    std::thread holder([&] {
        ScopedCriticalSection hold(*section);
        entered.Set();
        // The pause gives the main thread time to reach the delete while the section is still
        // held.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        left = true;
    });
    // Deleting before the holder has entered would find the section free, and the holder would
    // then enter a destroyed object.
    ASSERT_TRUE(entered.Wait(In(5000)));
    delete section;
    // The flag is set before the scoped hold ends. If the delete had not waited for the holder, it
    // could return while the flag is still false.
    EXPECT_TRUE(left);
    holder.join();
}

// --- Thread object -------------------------------------------------------------------------------

class ThreadTest : public testing::Test {
protected:
    // Other states may already be in use, so each test compares with the number at its start and
    // not with zero.
    void SetUp() override { pooledBefore = ThreadTesting::PooledStatesInUse(); }
    // This runs after the test body's own thread objects are destroyed. The count is polled
    // because a thread may still be giving back its state shortly after its end was reported.
    void TearDown() override {
        ThreadKernelTesting::SetProcessorCount(0);
        // Every state has gone back to the pool once its thread and objects are gone.
        EXPECT_TRUE(WaitUntil([&] { return ThreadTesting::PooledStatesInUse() == pooledBefore; }));
    }
    int32_t pooledBefore = 0;
};

/// An entry that waits for the event given as its argument and returns 42.
int32_t WaitForEvent(void* argument) {
    static_cast<ManualResetEvent*>(argument)->Wait(kNoDeadline);
    return 42;
}

TEST_F(ThreadTest, WaitForEndReportsNoneRunningAndEnded) {
    CThread thread;
    uint32_t noWait = kNoWait;
    EXPECT_EQ(thread.WaitForEnd(&noWait), kThreadStatusNone);
    EXPECT_EQ(thread.GetStatus(), kThreadStatusNone);
    EXPECT_EQ(thread.GetPriority(), kThreadNoPriority);
    EXPECT_EQ(thread.GetName(), "");

    // The entry is a plain function pointer and can capture nothing, so both events travel in one
    // struct through the single argument.
    struct Gates {
        ManualResetEvent started;
        ManualResetEvent release;
    } gates;
    ASSERT_NE(thread.Begin(
                  [](void* argument) -> int32_t {
                      auto* gates = static_cast<Gates*>(argument);
                      gates->started.Set();
                      gates->release.Wait(kNoDeadline);
                      return 42;
                  },
                  &gates),
              nullptr);
    // The thread must be known to run, and to be held at the second event, before its status is
    // checked.
    ASSERT_TRUE(gates.started.Wait(In(5000)));
    EXPECT_EQ(thread.WaitForEnd(&noWait), kThreadStatusRunning);
    EXPECT_EQ(thread.GetStatus(), kThreadStatusRunning);
    EXPECT_EQ(thread.Suspend(), -1);  // a running thread cannot be held here
    gates.release.Set();
    uint32_t later = In(5000);
    EXPECT_EQ(thread.WaitForEnd(&later), kThreadStatusEnded);
    int32_t exitCode = 0;
    // The end status and exit code stay readable from the object after the thread is gone, but its
    // handle does not: it is null from then on.
    EXPECT_EQ(thread.GetStatus(&exitCode), kThreadStatusEnded);
    EXPECT_EQ(exitCode, 42);
    EXPECT_EQ(thread.GetHandle(), nullptr);
}

TEST_F(ThreadTest, NamesAreCutTo63Characters) {
    const std::string longName(70, 'n');
    ManualResetEvent release;
    CThreadParameters parameters;
    parameters.name = longName.c_str();
    CThread thread;
    ASSERT_NE(thread.Begin(&WaitForEvent, &release, &parameters), nullptr);
    EXPECT_EQ(thread.GetName(), longName.substr(0, 63));
    thread.SetName("worker");
    EXPECT_EQ(thread.GetName(), "worker");
    // A null name is ignored and does not clear the old one.
    thread.SetName(nullptr);
    EXPECT_EQ(thread.GetName(), "worker");
    {
        CThread copy(thread);  // a copy shares the state
        EXPECT_EQ(copy.GetName(), "worker");
    }
    release.Set();
    EXPECT_EQ(thread.WaitForEnd(nullptr), kThreadStatusEnded);
    // A state record taken again (often this very one) does not keep its last thread's name.
    ManualResetEvent second;
    // Set beforehand, so the second thread passes its wait at once and needs no release.
    second.Set();
    ASSERT_NE(thread.Begin(&WaitForEvent, &second), nullptr);
    EXPECT_EQ(thread.GetName(), "");
    EXPECT_EQ(thread.WaitForEnd(nullptr), kThreadStatusEnded);
}

TEST_F(ThreadTest, RefusedPrioritiesRiseToAnAcceptedOne) {
    ManualResetEvent release;
    CThread thread;
    ASSERT_NE(thread.Begin(&WaitForEvent, &release), nullptr);
    // A value between accepted ones moves up to the next: 5 becomes 15 and -10 becomes -2. Below
    // the range, -20 rises to -15; above it, 20 has nothing higher to go to and is cut to 15.
    struct Case {
        int32_t asked;
        int32_t kept;
    } const cases[] = {{20, 15}, {-20, -15}, {5, 15}, {-10, -2}, {1, 1}, {-15, -15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_TRUE(thread.SetPriority(c.asked));
        EXPECT_EQ(thread.GetPriority(), c.kept);
    }
    release.Set();
    EXPECT_EQ(thread.WaitForEnd(nullptr), kThreadStatusEnded);
}

TEST_F(ThreadTest, ThreadsWithoutParametersTakeProcessorsRoundRobin) {
    ThreadKernelTesting::SetProcessorCount(4);
    // The robin's position is shared by all threads, so it is reset to make the first processor
    // given out here 1, whatever ran before.
    ThreadTesting::ResetRoundRobin();
    ManualResetEvent release;
    CThread threads[5];
    std::vector<int32_t> ideal;
    for (CThread& thread : threads) {
        ASSERT_NE(thread.Begin(&WaitForEvent, &release), nullptr);
        // Passing kNoIdealProcessor changes nothing and returns the present choice, which makes
        // the call a query.
        ideal.push_back(ThreadKernel::SetIdealProcessor(thread.GetHandle(), kNoIdealProcessor));
    }
    EXPECT_EQ(ideal, (std::vector<int32_t>{1, 2, 3, 0, 1}));
    // A processor given by hand that equals the robin's last one moves the robin on.
    CThreadParameters parameters;
    parameters.idealProcessor = 5;
    CThread pinned;
    ASSERT_NE(pinned.Begin(&WaitForEvent, &release, &parameters), nullptr);
    // Processor 5 of 4 wraps to 1, the last one the robin gave out. The robin therefore steps on
    // to 2, and the next thread without parameters gets 3 instead of 2.
    EXPECT_EQ(ThreadKernel::SetIdealProcessor(pinned.GetHandle(), kNoIdealProcessor), 1);
    CThread next;
    ASSERT_NE(next.Begin(&WaitForEvent, &release), nullptr);
    EXPECT_EQ(ThreadKernel::SetIdealProcessor(next.GetHandle(), kNoIdealProcessor), 3);
    // The event stays set until it is reset, so this one call releases all seven threads.
    release.Set();
    for (CThread& thread : threads)
        EXPECT_EQ(thread.WaitForEnd(nullptr), kThreadStatusEnded);
    EXPECT_EQ(pinned.WaitForEnd(nullptr), kThreadStatusEnded);
    EXPECT_EQ(next.WaitForEnd(nullptr), kThreadStatusEnded);
}

TEST_F(ThreadTest, WakeEndsAnAlertableSleep) {
    CThread thread;
    ASSERT_NE(thread.Begin(
                  [](void*) -> int32_t {
                      uint32_t forever = 0xFFFFFFFFu;
                      ThreadSleep(&forever);
                      return 7;
                  },
                  nullptr),
              nullptr);
    // A wake queued before the sleep begins still ends it.
    thread.Wake();
    // The sleep has no end of its own. A lost wake would show here as a status other than ended
    // after five seconds, not as an endless wait.
    uint32_t later = In(5000);
    EXPECT_EQ(thread.WaitForEnd(&later), kThreadStatusEnded);
}

TEST_F(ThreadTest, RunnablesAndWrappersAndThreadEnd) {
    struct Runnable : CRunnable {
        int32_t Run(void* argument) override { return argument == nullptr ? 11 : -1; }
    } runnable;
    CThread thread;
    ASSERT_NE(
        thread.BeginRunnable(&runnable, nullptr,
                             [](CRunnable* object, void* argument) { return object->Run(argument) + 100; }),
        nullptr);
    int32_t exitCode = 0;
    EXPECT_EQ(thread.WaitForEnd(nullptr), kThreadStatusEnded);
    EXPECT_EQ(thread.GetStatus(&exitCode), kThreadStatusEnded);
    // 11 comes from Run with its null argument and 100 from the wrapper, so 111 shows that the
    // wrapper was called and that it reached the object.
    EXPECT_EQ(exitCode, 111);

    // ThreadEnd does not return, so the entry needs no return statement, and its argument becomes
    // the exit code.
    ASSERT_NE(thread.Begin([](void*) -> int32_t { ThreadEnd(9); }, nullptr), nullptr);
    EXPECT_EQ(thread.WaitForEnd(nullptr), kThreadStatusEnded);
    EXPECT_EQ(thread.GetStatus(&exitCode), kThreadStatusEnded);
    EXPECT_EQ(exitCode, 9);
}

TEST_F(ThreadTest, HandlesOfOtherThreadsAreClosedOnceTheyEnd) {
    CThread self;
    ThreadHandle mine = self.AttachToCurrentThread();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(self.GetStatus(), kThreadStatusRunning);
    // The ids are compared and not the handles, since two handles of different value can stand for
    // the same thread.
    EXPECT_EQ(GetThreadIdOfHandle(mine), GetThreadIdOfHandle(GetCurrentThreadHandle()));
    SetCurrentThreadHandle(GetCurrentThreadHandle(), false);  // sweeps handles of threads already ended
    // Taken after a sweep, so that entries left by threads of earlier tests do not disturb the two
    // comparisons below.
    int32_t held = ThreadHandleTableTesting::HeldHandles();
    // Asking for its own handle is what enters this thread in the table. It was not started
    // through CThread, and its entry stays after it ends until a sweep.
    std::thread other([] { EXPECT_NE(GetCurrentThreadHandle(), nullptr); });
    other.join();
    EXPECT_EQ(ThreadHandleTableTesting::HeldHandles(), held + 1);
    // The next call that sweeps the table closes the ended thread's handle.
    SetCurrentThreadHandle(GetCurrentThreadHandle(), false);
    EXPECT_EQ(ThreadHandleTableTesting::HeldHandles(), held);
}

}  // namespace
