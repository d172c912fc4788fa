// Digit grouping by the numeric punctuation of a locale.
#include "base/number_grouping.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace {

// Program lifetime: the locale set by a test, or none for the user's own.
std::optional<std::locale> g_groupingLocale;

std::locale UserLocale() {
    // The environment may name a locale this system does not have: the digits then stay ungrouped.
    try {
        return std::locale("");
    } catch (const std::runtime_error&) {
        return std::locale::classic();
    }
}

const std::locale& GroupingLocale() {
    if (!g_groupingLocale) g_groupingLocale = UserLocale();
    return *g_groupingLocale;
}

}  // namespace

std::string FormatNumberGrouped(int64_t number) {
    const auto& punct = std::use_facet<std::numpunct<char>>(GroupingLocale());
    const std::string grouping = punct.grouping();
    // The narrow facet keeps one byte of a separator; a locale whose separator is not plain ASCII (a
    // narrow no-break space in UTF-8) leaves a stray byte there, which the 8-bit fonts would show as some
    // other letter: such a separator is written as a blank.
    char separator = punct.thousands_sep();
    if (static_cast<unsigned char>(separator) < 0x20 || static_cast<unsigned char>(separator) >= 0x7F)
        separator = ' ';

    // The magnitude as unsigned, so that the lowest value has one too.
    const bool negative = number < 0;
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    std::string digits;
    do {
        digits.push_back(static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);

    // Digits from the right, a separator after each group: each grouping byte is a group's size, the last
    // one repeats, and a size of 0 or CHAR_MAX (or none at all) ends the grouping.
    std::string reversed;
    size_t groupIndex = 0;
    size_t inGroup = 0;
    bool grouped = !grouping.empty();
    for (size_t i = 0; i < digits.size(); ++i) {
        if (grouped && inGroup != 0) {
            const auto size = static_cast<unsigned char>(grouping[groupIndex]);
            if (size == 0 || size == CHAR_MAX || static_cast<signed char>(grouping[groupIndex]) < 0) {
                grouped = false;
            } else if (inGroup == size) {
                reversed.push_back(separator);
                inGroup = 0;
                if (groupIndex + 1 < grouping.size()) ++groupIndex;
            }
        }
        reversed.push_back(digits[i]);
        ++inGroup;
    }
    if (negative) reversed.push_back('-');
    return std::string(reversed.rbegin(), reversed.rend());
}

void FormatNumberGrouped(int32_t number, char* out, size_t outSize) {
    if (out == nullptr || outSize == 0) return;
    const std::string text = FormatNumberGrouped(static_cast<int64_t>(number));
    const size_t n = std::min(text.size(), outSize - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

void SetNumberGroupingLocale(const std::locale& locale) { g_groupingLocale = locale; }

void ResetNumberGroupingLocale() { g_groupingLocale.reset(); }
