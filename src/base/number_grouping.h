// Numbers written with the digit grouping of the user's locale ("1,234,567" or "1.234.567").
#pragma once

#include <cstddef>
#include <cstdint>
#include <locale>
#include <string>

/// `FormatNumberGrouped`: the number in decimal, fixed notation, its digits grouped as the grouping locale's
/// numeric punctuation says (the user's locale, `std::locale("")`, unless a test set another). A locale
/// without grouping (C, C.UTF-8) writes the plain digits. Main thread only.
std::string FormatNumberGrouped(int64_t number);
/// The same text cut to the buffer (always terminated when the buffer has room for the terminator).
void FormatNumberGrouped(int32_t number, char* out, size_t outSize);

// Serves tests: they put a locale of their own grouping in place, and the user's back.
/// Replaces the locale whose numeric punctuation groups the digits.
void SetNumberGroupingLocale(const std::locale& locale);
/// Goes back to the user's locale; one that the environment names but the system lacks is the C locale.
void ResetNumberGroupingLocale();
