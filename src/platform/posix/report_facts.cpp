// Machine, user and file facts over the C library and /proc.
#include "platform/report_facts.h"

#include <pwd.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace Platform {

// Answers single questions about the time, user, machine, files and signals, each with its own C
// library call and no shared state. A failed lookup shows in the result: false, an empty string,
// zero, or one for the processor count. The functions do not depend on each other and can be
// called in any order.
bool ToLocalTime(int64_t unixSeconds, LocalTime& out) {
    const time_t seconds = static_cast<time_t>(unixSeconds);
    tm parts{};
    if (localtime_r(&seconds, &parts) == nullptr) return false;
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    out.year = parts.tm_year + 1900;
    out.month = parts.tm_mon + 1;
    out.day = parts.tm_mday;
    out.hour = parts.tm_hour;
    out.minute = parts.tm_min;
    out.second = parts.tm_sec;
    return true;
}

std::string FormatLocalTime(int64_t unixSeconds, const char* pattern) {
    const time_t seconds = static_cast<time_t>(unixSeconds);
    tm parts{};
    if (pattern == nullptr || localtime_r(&seconds, &parts) == nullptr) return {};
    char text[256];
    // strftime returns 0 when the text does not fit, so an overlong result comes back empty.
    const size_t n = strftime(text, sizeof text, pattern, &parts);
    return std::string(text, n);
}

std::string LoggedOnUserName() {
    char buffer[1024];
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives result 0 with found left null, so both are checked.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr && found->pw_name != nullptr)
        return found->pw_name;
    return {};
}

int ProcessorCount() {
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int>(count) : 1;
}

int ProcessorTypeNumber() {
#if defined(__x86_64__)
    return 8664;
#elif defined(__i386__)
    return 586;
#else
    return 0;
#endif
}

uint64_t PhysicalMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Both factors are widened first, as 2097152 pages of 4096 bytes overflow a 32-bit long.
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

bool GetFileSizeAndTime(const char* path, int64_t& size, int64_t& writeTime) {
    struct stat info {};
    if (path == nullptr || stat(path, &info) != 0) return false;
    size = static_cast<int64_t>(info.st_size);
    writeTime = static_cast<int64_t>(info.st_mtime);
    return true;
}

std::string SignalDescription(int signalNumber) {
    const char* text = strsignal(signalNumber);
    return text != nullptr ? text : std::string();
}

}  // namespace Platform
