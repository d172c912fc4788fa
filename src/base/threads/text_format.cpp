// Bounded 8-bit formatting over vsnprintf, and the local time and date texts.
#include "base/threads/text_format.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "platform/clock.h"

namespace {

// The runtime's local-time conversion hands back one shared result; this lock keeps our own calls
// from overwriting each other's.
std::mutex g_localTimeLock;

std::tm LocalTimeNow() {
    std::time_t now = static_cast<std::time_t>(Platform::UnixTime());
    std::lock_guard<std::mutex> hold(g_localTimeLock);
    const std::tm* local = std::localtime(&now);
    return local != nullptr ? *local : std::tm{};
}

__attribute__((format(printf, 3, 0))) int32_t FormatStringV(char* buffer, int32_t size, const char* format,
                                                            va_list args) {
    if (buffer == nullptr || size < 1) return -1;
    if (format == nullptr) {
        buffer[0] = '\0';
        return -1;
    }
    int written = std::vsnprintf(buffer, static_cast<size_t>(size), format, args);
    if (written < 0) {
        buffer[0] = '\0';
        return -1;
    }
    // vsnprintf has already cut the text to size - 1 characters and terminated it.
    return written >= size ? -1 : written;
}

}  // namespace

int32_t FormatString(char* buffer, int32_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int32_t result = FormatStringV(buffer, size, format, args);
    va_end(args);
    return result;
}

int32_t FormatTimeOfDay(char* buffer, int32_t size, const std::tm& when) {
    return FormatString(buffer, size, "%02d:%02d:%02d", when.tm_hour, when.tm_min, when.tm_sec);
}

int32_t FormatTimeOfDay(char* buffer, int32_t size) { return FormatTimeOfDay(buffer, size, LocalTimeNow()); }

int32_t FormatDate(char* buffer, int32_t size, const std::tm& when) {
    return FormatString(buffer, size, "%02d/%02d/%04d", when.tm_mon + 1, when.tm_mday, when.tm_year + 1900);
}

int32_t FormatDate(char* buffer, int32_t size) { return FormatDate(buffer, size, LocalTimeNow()); }
