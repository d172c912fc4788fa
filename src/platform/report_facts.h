// Facts about the machine, the user and files that a written crash report states: local time, the user's
// name, processors and memory, file sizes and times, a signal's description. Not for a signal handler.
#pragma once

#include <cstdint>
#include <string>

namespace Platform {

/// A moment in the local time zone.
struct LocalTime {
    int year = 0;
    int month = 0;  ///< 1-12
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};
/// False when the time cannot be converted.
bool ToLocalTime(int64_t unixSeconds, LocalTime& out);
/// The time formatted with strftime's rules; empty when it does not fit 255 characters.
std::string FormatLocalTime(int64_t unixSeconds, const char* pattern);

/// The logged-on user's name; empty when unknown.
std::string LoggedOnUserName();
/// Processors online (at least 1).
int ProcessorCount();
/// The processor type number the report states: 8664 on x86-64, 586 on x86, 0 elsewhere.
int ProcessorTypeNumber();
/// Total physical memory in bytes.
uint64_t PhysicalMemoryBytes();
/// A file's size and last-write time (Unix seconds); false when it cannot be read.
bool GetFileSizeAndTime(const char* path, int64_t& size, int64_t& writeTime);
/// The system's description of a signal ("Aborted", ...).
std::string SignalDescription(int signalNumber);

}  // namespace Platform
