// Case-insensitive Boyer-Moore search over 8-bit and UTF-16 texts.
#include "base/text_search.h"

#include <cctype>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "base/wide_text.h"

namespace {

/// The working tables of one thread's searches. The bad-character table spans every unit value and is
/// kept all zero between searches: a search marks only the entries of its pattern's units and clears
/// those same entries when it ends, so a search costs the pattern's length, not the table's.
template <typename Unit>
struct SearchTables {
    static constexpr size_t kUnitValues = size_t{1} << (8 * sizeof(Unit));
    // Last position of the unit in the folded pattern plus one; 0 for a unit that is not in it.
    std::vector<int32_t> lastPlusOne = std::vector<int32_t>(kUnitValues, 0);
    std::vector<Unit> folded;        // the pattern, folded
    std::vector<int32_t> suffix;     // suffix[i]: common suffix of the pattern and its prefix ending at i
    std::vector<int32_t> goodShift;  // goodShift[k]: the move after k units matched
};

template <typename Unit>
SearchTables<Unit>& ThreadTables() {
    thread_local std::unique_ptr<SearchTables<Unit>> tables;
    if (!tables) tables = std::make_unique<SearchTables<Unit>>();
    return *tables;
}

/// The lower-case form of every UTF-16 unit, worked out once: the speech filter folds each unit it looks
/// at, and a table read is much cheaper than the exception list `WideCharToLower` walks.
const char16_t* WideFoldTable() {
    static const std::unique_ptr<char16_t[]> table = [] {
        auto built = std::make_unique<char16_t[]>(65536);
        for (uint32_t unit = 0; unit < 65536; ++unit) built[unit] = WideCharToLower(static_cast<char16_t>(unit));
        return built;
    }();
    return table.get();
}

template <typename Unit>
size_t TextLength(const Unit* text) {
    size_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

/// For every position i of the pattern, the length of the longest common suffix of the pattern and its
/// prefix that ends at i (linear time: earlier results are reused inside a known matching window).
template <typename Unit>
void ComputeSuffixes(const std::vector<Unit>& p, ptrdiff_t m, std::vector<int32_t>& suffix) {
    suffix[static_cast<size_t>(m - 1)] = static_cast<int32_t>(m);
    ptrdiff_t g = m - 1;
    ptrdiff_t f = m - 1;
    for (ptrdiff_t i = m - 2; i >= 0; --i) {
        if (i > g && suffix[static_cast<size_t>(i + m - 1 - f)] < i - g) {
            suffix[static_cast<size_t>(i)] = suffix[static_cast<size_t>(i + m - 1 - f)];
            continue;
        }
        if (i < g) g = i;
        f = i;
        while (g >= 0 && p[static_cast<size_t>(g)] == p[static_cast<size_t>(g + m - 1 - f)]) --g;
        suffix[static_cast<size_t>(i)] = static_cast<int32_t>(f - g);
    }
}

/// After k units matched and a mismatch, the pattern may move by the smallest s whose shifted copy agrees
/// with itself on the matched units that still overlap it: the common suffix at m - 1 - s reaches
/// min(k, m - s). Taking s in rising order fills the answers for k = 0, 1, ... in order, since each s
/// serves every k up to its limit; no such s gives m.
void ComputeGoodShifts(const std::vector<int32_t>& suffix, ptrdiff_t m, std::vector<int32_t>& goodShift) {
    ptrdiff_t filled = 0;
    for (ptrdiff_t s = 1; s < m && filled < m; ++s) {
        const ptrdiff_t common = suffix[static_cast<size_t>(m - 1 - s)];
        const ptrdiff_t limit = common >= m - s ? m - 1 : common;
        while (filled <= limit) goodShift[static_cast<size_t>(filled++)] = static_cast<int32_t>(s);
    }
    while (filled < m) goodShift[static_cast<size_t>(filled++)] = static_cast<int32_t>(m);
}

template <typename Unit, typename Fold>
int32_t FindNoCase(const Unit* pattern, ptrdiff_t m, const Unit* text, ptrdiff_t n, Fold fold) {
    using Index = std::make_unsigned_t<Unit>;
    if (m == 0) return 0;
    if (m > n) return -1;

    SearchTables<Unit>& tables = ThreadTables<Unit>();
    const size_t size = static_cast<size_t>(m);
    if (tables.folded.size() < size) {
        tables.folded.resize(size);
        tables.suffix.resize(size);
        tables.goodShift.resize(size);
    }
    std::vector<Unit>& p = tables.folded;
    for (size_t k = 0; k < size; ++k) p[k] = fold(pattern[k]);
    // A later occurrence overwrites an earlier one.
    for (size_t k = 0; k < size; ++k) tables.lastPlusOne[static_cast<Index>(p[k])] = static_cast<int32_t>(k + 1);
    ComputeSuffixes(p, m, tables.suffix);
    ComputeGoodShifts(tables.suffix, m, tables.goodShift);

    int32_t found = -1;
    const int32_t* lastPlusOne = tables.lastPlusOne.data();
    ptrdiff_t a = m - 1;  // the text position under the pattern's last unit
    while (a < n) {
        ptrdiff_t i = 0;
        Unit unit = fold(text[a]);
        while (unit == p[static_cast<size_t>(m - 1 - i)]) {
            if (++i == m) break;
            unit = fold(text[a - i]);
        }
        if (i == m) {
            found = static_cast<int32_t>(a - m + 1);
            break;
        }
        // The bad-character move lines the mismatched unit up with its last occurrence in the pattern.
        const ptrdiff_t badMove = m - lastPlusOne[static_cast<Index>(unit)] - i;
        const ptrdiff_t goodMove = tables.goodShift[static_cast<size_t>(i)];
        a += badMove > goodMove ? badMove : goodMove;
    }
    // Leave the bad-character table all zero for the next search.
    for (size_t k = 0; k < size; ++k) tables.lastPlusOne[static_cast<Index>(p[k])] = 0;
    return found;
}

}  // namespace

int32_t FindTextNoCase(const char* pattern, const char* text) {
    if (pattern == nullptr || text == nullptr) return -1;
    const auto m = static_cast<ptrdiff_t>(TextLength(pattern));
    const auto n = static_cast<ptrdiff_t>(TextLength(text));
    return FindNoCase(pattern, m, text, n, [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
}

int32_t FindWideTextNoCase(const char16_t* pattern, const char16_t* text) {
    if (pattern == nullptr || text == nullptr) return -1;
    return FindWideTextNoCase(std::u16string_view(pattern), std::u16string_view(text));
}

int32_t FindWideTextNoCase(std::u16string_view pattern, std::u16string_view text) {
    const char16_t* lower = WideFoldTable();
    return FindNoCase(pattern.data(), static_cast<ptrdiff_t>(pattern.size()), text.data(),
                      static_cast<ptrdiff_t>(text.size()), [lower](char16_t unit) { return lower[unit]; });
}
