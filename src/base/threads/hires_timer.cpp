// The high-resolution timer over the steady clock, counting in nanoseconds.
#include "base/threads/hires_timer.h"

#include <atomic>
#include <chrono>

#include "platform/clock.h"

namespace {

constexpr int64_t kCounterFrequency = 1000000000;  // counts per second

int64_t ReadSteadyCounter() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::atomic<HiResTimerTesting::CounterFn> g_counterSource{&ReadSteadyCounter};

// Readers on any thread see either the old or the new value of each field; the frequency is written
// last, so a reader that sees it set also sees the rest of that set-up.
std::atomic<int64_t> g_frequency{0};
std::atomic<int64_t> g_counterAtSetUp{0};
std::atomic<uint32_t> g_startTime100us{0};
std::atomic<double> g_secondsPerCount{0.0};
std::atomic<double> g_millisecondsPerCount{0.0};
std::atomic<bool> g_ready{false};

int64_t ReadCounter() { return g_counterSource.load(std::memory_order_relaxed)(); }

int64_t ElapsedCounts() { return ReadCounter() - g_counterAtSetUp.load(std::memory_order_relaxed); }

}  // namespace

void InitHiResTimer() {
    int64_t counter = ReadCounter();
    // The tick count times 10 is kept to 32 bits, as the value has always been stored.
    uint32_t start = Platform::TickMs() * 10u;
    double secondsPerCount = 1.0 / static_cast<double>(kCounterFrequency);
    g_counterAtSetUp.store(counter, std::memory_order_relaxed);
    g_startTime100us.store(start, std::memory_order_relaxed);
    g_secondsPerCount.store(secondsPerCount, std::memory_order_relaxed);
    g_millisecondsPerCount.store(secondsPerCount * 1000.0, std::memory_order_relaxed);
    g_frequency.store(kCounterFrequency, std::memory_order_release);
    g_ready.store(true, std::memory_order_release);
}

bool IsHiResTimerReady() { return g_ready.load(std::memory_order_acquire); }

int64_t GetHiResMilliseconds() {
    double perCount = g_millisecondsPerCount.load(std::memory_order_acquire);
    if (perCount == 0.0) return 0;
    return static_cast<int64_t>(static_cast<double>(ElapsedCounts()) * perCount);
}

double GetHiResSeconds() {
    double perCount = g_secondsPerCount.load(std::memory_order_acquire);
    if (perCount == 0.0) return 0.0;
    return static_cast<double>(ElapsedCounts()) * perCount;
}

int64_t GetTime100us() {
    int64_t frequency = g_frequency.load(std::memory_order_acquire);
    if (frequency == 0) return 0;
    return static_cast<int64_t>(g_startTime100us.load(std::memory_order_relaxed)) +
           ElapsedCounts() / (frequency / 10000);
}

int64_t SpinWaitSeconds(float seconds) {
    int64_t first = ReadCounter();
    for (;;) {
        int64_t elapsed = ReadCounter() - first;
        if (static_cast<double>(elapsed) / static_cast<double>(kCounterFrequency) > seconds) return elapsed;
    }
}

namespace HiResTimerTesting {

void SetCounterSource(CounterFn counter) {
    g_counterSource.store(counter != nullptr ? counter : &ReadSteadyCounter, std::memory_order_relaxed);
}

void Reset() {
    g_ready.store(false);
    g_frequency.store(0);
    g_secondsPerCount.store(0.0);
    g_millisecondsPerCount.store(0.0);
    g_counterAtSetUp.store(0);
    g_startTime100us.store(0);
}

}  // namespace HiResTimerTesting
