// 8-bit text helpers: blank collapsing, the code-page conversions and the grid clamp.
#pragma once

#include <cstdint>

// The client never calls it: its speech lines keep the blanks the player typed.
/// In a text of two or more characters, every run of blanks becomes one blank, in place.
void CollapseBlanks(char* text);

/// Convert a whole terminated text with the 8-bit code page (Windows-1252). A size of 0 with a buffer
/// gives 0 at once; a null buffer asks for the size needed. The result is the number of units written
/// including the terminator, or 0 on failure (a null text, or a buffer too small for the whole text, in
/// which case the buffer holds the empty text). A surrogate pair becomes one "?", as does any unit the
/// code page lacks.
int32_t WideToAnsi(char* buffer, const char16_t* text, int32_t size);
// The client never calls the widening direction: 8-bit text it shows is widened byte by byte instead.
int32_t AnsiToWide(char16_t* buffer, const char* text, int32_t size);

// The client never calls it: it stands with the 8-bit text helpers, and no caller needs it.
/// Holds the column to 0-63 and the row to at most 127; a negative row makes both 0.
void ClampGridPosition(int32_t& column, int32_t& row);
