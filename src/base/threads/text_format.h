// Bounded printf-style formatting into 8-bit buffers and the short local time and date texts.
#pragma once

#include <cstdint>
#include <ctime>

/// Formats into a buffer of `size` characters. The text is cut to fit instead of failing and is always
/// terminated. Returns the length written, or -1 when the text was cut (or nothing could be written:
/// no buffer, a size below 1, no format or an encoding error, which leave an empty text where possible).
int32_t FormatString(char* buffer, int32_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// The client never calls these: the crash report writes its time from the file clock, and no window
// shows the time of day or the date as these texts.
/// The current local time as "hh:mm:ss", and the given broken-down time likewise.
int32_t FormatTimeOfDay(char* buffer, int32_t size);
int32_t FormatTimeOfDay(char* buffer, int32_t size, const std::tm& when);
/// The current local date as "mm/dd/yyyy" (month 1 to 12), and the given broken-down date likewise.
int32_t FormatDate(char* buffer, int32_t size);
int32_t FormatDate(char* buffer, int32_t size, const std::tm& when);
