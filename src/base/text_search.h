// Case-insensitive search of a pattern in a text, for the name checks, the deletion confirmation and the
// speech filters.
#pragma once

#include <cstdint>
#include <string_view>

// Both searches are Boyer-Moore searches (bad-character and good-suffix shifts) over zero-terminated
// texts. Their shift tables live in storage of the calling thread and are rebuilt for every search, so a
// search may run on any thread; a pattern of any length is accepted (the tables grow to it). A null
// pattern or text finds nothing; the empty pattern is found at 0.

/// The offset in the text of the first occurrence of the pattern, or -1. Bytes are folded with `tolower`
/// in the current locale on both sides.
int32_t FindTextNoCase(const char* pattern, const char* text);

/// The index in the text of the first occurrence of the pattern, or -1. UTF-16 units are folded with
/// `WideCharToLower` on both sides, so Latin-1 and Latin Extended-A letters match across case.
int32_t FindWideTextNoCase(const char16_t* pattern, const char16_t* text);
/// The same over texts of known length (a 0 unit is a unit like any other), for callers that search one
/// text for many patterns and need not measure it each time.
int32_t FindWideTextNoCase(std::u16string_view pattern, std::u16string_view text);
