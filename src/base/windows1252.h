// The fixed Windows-1252 code page: the one table for 8-bit text that the system's ANSI code page converted.
#pragma once

#include <cstdint>

/// Only the conversions that the original system did with its ANSI code page use this table (typed
/// characters, `AnsiToWide`, `WideToAnsi`); everything else widens a byte as it is (0x80-0xFF become
/// U+0080-U+00FF).
namespace Windows1252 {

/// The code unit of a byte. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
/// map to the control characters of the same number, as the system's converter does.
char16_t ToUnicode(uint8_t byte);

/// The byte of a code unit, or -1 when the code page has none for it.
int FromUnicode(char16_t unit);

/// True for the code page's letters above 0x7F: Š Œ Ž š œ ž Ÿ ƒ ª µ º and À to ÿ except × and ÷. Signs,
/// punctuation, accents on their own and the undefined bytes are not letters.
bool IsHighLetter(uint8_t byte);

}  // namespace Windows1252
