// Bounded printf-style formatting into UTF-16 buffers.
#pragma once

#include <cstdint>

// The client never calls it: it formats 8-bit text and widens the result, or builds its wide texts from
// pieces.
/// Formats a UTF-16 format into a buffer of `size` units, cut to fit and always terminated, like
/// FormatString: the length written, or -1 when the text was cut or nothing could be written.
/// Conversions are those of printf, with text arguments in UTF-16 terms: "%s" and "%ls" take a
/// UTF-16 text (const char16_t*), "%hs" and "%S" an 8-bit text whose bytes are widened as they are;
/// "%c" takes a UTF-16 unit, "%hc" and "%C" an 8-bit character. "%n" is not supported: it writes
/// nothing and consumes its argument.
int32_t FormatWideString(char16_t* buffer, int32_t size, const char16_t* format, ...);
