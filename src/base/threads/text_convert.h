// Conversions between UTF-8, UTF-16 and 8-bit text, numbers and text, and in-place case changes.
#pragma once

#include <cstdint>

// UTF-8 and UTF-16. Ill-formed input (a stray byte, a lone surrogate) becomes U+FFFD. A null buffer
// asks for the size needed; a null text converts as the empty text.

/// Converts a terminated UTF-16 text into a buffer of `capacity` bytes and terminates it. Returns the
/// length without the terminator (for a null buffer: the length the whole text needs). A text that
/// does not fit is cut after the last whole character that does. Capacity 0 or below: 0.
int32_t Utf16ToUtf8(int32_t capacity, char* buffer, const char16_t* text);
/// The same from a terminated UTF-8 text into a buffer of `capacity` UTF-16 units; a surrogate pair
/// is never split.
int32_t Utf8ToUtf16(int32_t capacity, char16_t* buffer, const char* text);
// The client never calls it: the UTF-8 texts it decodes end in a terminator or are whole strings.
/// Converts exactly `byteCount` bytes (zero bytes included) and returns the units written, without
/// adding a terminator. Cut to fit as above, and then terminated. Capacity below 1: 0.
int32_t Utf8ToUtf16N(int32_t capacity, char16_t* buffer, const char* text, int32_t byteCount);

/// Zero-extends 8-bit characters until the terminator or until capacity - 1 are written; terminates
/// and returns the address of the terminator (null when capacity is below 1).
char16_t* NarrowToWideCopy(char16_t* destination, const char* source, int32_t capacity);
/// Keeps the low byte of each UTF-16 unit, likewise.
char* WideToNarrowCopy(char* destination, const char16_t* source, int32_t capacity);

// Numbers to text in radix 2 to 36 (lower-case digits); only radix 10 shows a sign. False (and an
// empty text where there is room) when the radix is out of range or the buffer too small.

// The client never calls these, nor the readers and case changes below: it formats and reads its
// numbers with the formatting calls and the wide number reader, and changes case in its string objects.
bool IntToText(int32_t value, char* buffer, int32_t size, int32_t radix);
bool UIntToText(uint32_t value, char* buffer, int32_t size, int32_t radix);
bool IntToWideText(int32_t value, char16_t* buffer, int32_t size, int32_t radix);
bool UIntToWideText(uint32_t value, char16_t* buffer, int32_t size, int32_t radix);

// Text to numbers: leading white space, an optional sign, then digits (for the double, a decimal
// number); 0 when none. A value out of range is clamped to the type's range.

// The client never calls these (see the numbers to text above).
int64_t TextToInt64(const char* text);
int32_t WideTextToInt32(const char16_t* text);
int64_t WideTextToInt64(const char16_t* text);
double WideTextToDouble(const char16_t* text);

// In-place case changes of the letters A-Z / a-z. False (and nothing changed) when the text has no
// terminator within `size` characters.

// The client never calls these (see the numbers to text above).
bool LowerText(char* text, int32_t size);
bool UpperText(char* text, int32_t size);
bool LowerWideText(char16_t* text, int32_t size);
bool UpperWideText(char16_t* text, int32_t size);
