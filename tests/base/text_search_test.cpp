// Tests of the case-insensitive searches: named cases, and every small pattern and text over three letters
// against a plain search.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "base/text_search.h"
#include "base/wide_text.h"

namespace {

/// The first offset at which every folded unit of the pattern equals the text's, by trying each offset.
template <typename Text, typename Fold>
int32_t PlainSearch(const Text& pattern, const Text& text, Fold fold) {
    if (pattern.size() > text.size()) return -1;
    for (size_t at = 0; at + pattern.size() <= text.size(); ++at) {
        size_t k = 0;
        while (k < pattern.size() && fold(text[at + k]) == fold(pattern[k])) ++k;
        if (k == pattern.size()) return static_cast<int32_t>(at);
    }
    return -1;
}

char FoldByte(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

TEST(TextSearch, NamedCases) {
    struct Case {
        const char* pattern;
        const char* text;
        int32_t expected;
    };
    const Case cases[] = {
        {"LORD", "the lord of", 4},
        {"aaa", "baaab", 1},
        {"", "text", 0},
        {"", "", 0},
        {"longer", "long", -1},
        {"x", "", -1},
        {"dElEtE", "DELETE", 0},
        {"Delete", "Delet", -1},
        // A good-suffix rule that takes any earlier border skips these matches.
        {"cbc", "aabcbc", 3},
        {"bab", "aabababababb", 2},
        {"abcab", "xxabcabcab", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " in " + c.text);
        EXPECT_EQ(FindTextNoCase(c.pattern, c.text), c.expected);
        EXPECT_EQ(FindWideTextNoCase(Widen(c.pattern).c_str(), Widen(c.text).c_str()), c.expected);
    }
    EXPECT_EQ(FindTextNoCase(nullptr, "text"), -1);
    EXPECT_EQ(FindTextNoCase("t", nullptr), -1);
    EXPECT_EQ(FindWideTextNoCase(nullptr, u"text"), -1);
    EXPECT_EQ(FindWideTextNoCase(u"t", nullptr), -1);
}

TEST(TextSearch, WideSearchFoldsLettersBeyondAscii) {
    EXPECT_EQ(FindWideTextNoCase(u"\u00C9t\u00C9", u"un \u00E9t\u00E9"), 3);
    EXPECT_EQ(FindWideTextNoCase(u"CR\u00C8ME", u"la cr\u00E8me"), 3);
    EXPECT_EQ(FindWideTextNoCase(u"\u0150\u00D3d\u0179", u"\u0151\u00F3d\u017A"), 0);
    // Units without a case pair match only themselves.
    EXPECT_EQ(FindWideTextNoCase(u"\u4E2D\u6587", u"x\u4E2D\u6587"), 1);
    EXPECT_EQ(FindWideTextNoCase(u"\uFFFF", u"a\uFFFE\uFFFF"), 2);
}

TEST(TextSearch, PatternsLongerThanAHundredUnitsAreFound) {
    // Far beyond the size of a fixed table: every length works, and repeats stress the suffix table.
    for (size_t length : {100u, 104u, 105u, 300u, 5000u}) {
        SCOPED_TRACE(length);
        std::string pattern(length - 1, 'a');
        pattern += 'B';
        const std::string text = std::string(length, 'A') + pattern + "tail";
        EXPECT_EQ(FindTextNoCase(pattern.c_str(), text.c_str()), static_cast<int32_t>(length));
        EXPECT_EQ(FindWideTextNoCase(Widen(pattern).c_str(), Widen(text).c_str()), static_cast<int32_t>(length));
    }
}

TEST(TextSearch, EverySmallPatternAndTextOverThreeLettersAgreesWithAPlainSearch) {
    // Patterns of 0-5 letters and texts of 0-8 over "abc"; every other letter of a text in capitals.
    auto spell = [](uint32_t code, size_t length, bool capitals) {
        std::string word;
        for (size_t k = 0; k < length; ++k, code /= 3) {
            const char letter = static_cast<char>('a' + code % 3);
            word.push_back(capitals && k % 2 == 1 ? static_cast<char>(letter - 32) : letter);
        }
        return word;
    };
    auto count = [](size_t length) {
        uint32_t n = 1;
        for (size_t k = 0; k < length; ++k) n *= 3;
        return n;
    };
    for (size_t patternLength = 0; patternLength <= 5; ++patternLength) {
        for (uint32_t p = 0; p < count(patternLength); ++p) {
            const std::string pattern = spell(p, patternLength, false);
            const std::u16string widePattern = Widen(pattern);
            for (size_t textLength = 0; textLength <= 8; ++textLength) {
                for (uint32_t t = 0; t < count(textLength); ++t) {
                    const std::string text = spell(t, textLength, true);
                    const int32_t expected = PlainSearch(pattern, text, FoldByte);
                    const int32_t narrow = FindTextNoCase(pattern.c_str(), text.c_str());
                    const int32_t wide = FindWideTextNoCase(widePattern.c_str(), Widen(text).c_str());
                    if (narrow != expected || wide != expected) {
                        ADD_FAILURE() << '"' << pattern << "\" in \"" << text << "\": " << narrow << " and " << wide
                                      << ", expected " << expected;
                        return;
                    }
                }
            }
        }
    }
}

}  // namespace
