// The platform's clocks over clock_gettime, with an override that tests install.
#include "platform/clock.h"

#include <atomic>
#include <time.h>

namespace Platform {

namespace {

// Three clock reads first load this pointer and call the matching hook if one is set; otherwise
// they read the system clock and convert its units. A null hook falls through, so one clock can be
// faked while the others stay real. The release store pairs with the acquire loads, so a reader
// sees the struct filled in.
std::atomic<const ClockOverride*> g_clockOverride{nullptr};

timespec ReadClock(clockid_t id) {
    timespec now{};
    clock_gettime(id, &now);
    return now;
}

}  // namespace

uint32_t TickMs() {
    const ClockOverride* clocks = g_clockOverride.load(std::memory_order_acquire);
    if (clocks != nullptr && clocks->tickMs != nullptr) return clocks->tickMs();
    timespec now = ReadClock(CLOCK_MONOTONIC);
    uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    // Keeps the low 32 bits, so the count wraps about every 49.7 days: 4294968 s is 4294968000 ms
    // and comes out as 704.
    return static_cast<uint32_t>(ms);
}

uint64_t SystemTimeFileTime() {
    const ClockOverride* clocks = g_clockOverride.load(std::memory_order_acquire);
    if (clocks != nullptr && clocks->fileTime != nullptr) return clocks->fileTime();
    timespec now = ReadClock(CLOCK_REALTIME);
    // Before 1601 cannot happen with a sane clock; a negative second count clamps to the epoch.
    int64_t seconds = static_cast<int64_t>(now.tv_sec) + static_cast<int64_t>(kFileTimeUnixEpochSeconds);
    if (seconds < 0) return 0;
    return static_cast<uint64_t>(seconds) * 10000000u + static_cast<uint64_t>(now.tv_nsec) / 100u;
}

int64_t UnixTime() {
    const ClockOverride* clocks = g_clockOverride.load(std::memory_order_acquire);
    if (clocks != nullptr && clocks->unixTime != nullptr) return clocks->unixTime();
    return static_cast<int64_t>(ReadClock(CLOCK_REALTIME).tv_sec);
}

void SetClockOverride(const ClockOverride* clocks) {
    // Only the pointer is stored, so the struct must outlive its installation; null brings the
    // system clocks back.
    g_clockOverride.store(clocks, std::memory_order_release);
}

}  // namespace Platform
