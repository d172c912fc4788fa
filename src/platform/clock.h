// The platform's clocks: a monotonic millisecond tick and the wall clock, both injectable for tests.
#pragma once

#include <cstdint>

namespace Platform {

/// Milliseconds of the monotonic clock cut to 32 bits; differences are taken modulo 2^32.
uint32_t TickMs();

/// The wall clock as a file time: 100-nanosecond units since 1601-01-01 UTC.
uint64_t SystemTimeFileTime();

/// The wall clock in whole seconds since 1970-01-01 UTC.
int64_t UnixTime();

/// A set of clocks that replaces the real ones (tests run frame schedules without sleeping).
/// Any null member keeps the real clock for that reading.
struct ClockOverride {
    uint32_t (*tickMs)() = nullptr;
    uint64_t (*fileTime)() = nullptr;
    int64_t (*unixTime)() = nullptr;
};

/// Serves tests: installs an override (null restores the real clocks). The pointer must outlive its use.
void SetClockOverride(const ClockOverride* clocks);

/// Seconds between the file-time epoch (1601) and the Unix epoch (1970).
inline constexpr uint64_t kFileTimeUnixEpochSeconds = 11644473600ull;

}  // namespace Platform
