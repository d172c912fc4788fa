// Tests of the obscenity filter and the reserved-word test: a table of texts, word lists and answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/word_lists.h"
#include "world/speech_filters.h"

namespace {

// Runs texts through the wide and narrow filters and compares them with forms built by Blotted or
// with fixed answers. The words come from one shared list, which a test fills through UseWords
// before it calls a filter and the fixture resets afterwards. Narrow keeps the low byte of each
// character, so it loses nothing up to U+00FF; letters beyond that have to be compared in wide
// form.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

/// The censored form of a text: each character of a blotted run as its table entry.
std::u16string Blotted(const std::u16string& text) {
    // The entry follows from the character's own code, not from its place or the case used in the
    // word list: 'D' (68) takes entry 5, 'd' (100) entry 2.
    std::u16string out;
    for (char16_t c : text) out.push_back(kCensorCharacters[c % 7]);
    return out;
}

class SpeechFilters : public testing::Test {
protected:
    // The list outlives a test, so words left in it would change the answers of the next one.
    void TearDown() override { WordListsInternal::ResetForTests(); }
    static void UseWords(std::vector<std::u16string> words) { GetObsceneWordList() = std::move(words); }
};

TEST_F(SpeechFilters, CensorTextTable) {
    struct Case {
        const char* what;
        std::vector<std::u16string> words;
        std::u16string text;
        std::u16string expected;
    };
    // In the "*" case 42 % 7 is 0 and entry 0 is '*' itself, so the blotted text still matches the
    // word; the search must move past each match or it would never end.
    const std::vector<Case> cases = {
        {"no list: unchanged", {}, u"darn it", u"darn it"},
        {"a word, any case, length kept", {u"darn"}, u"DaRn it", Blotted(u"DaRn") + u" it"},
        {"a word twice is blotted twice", {u"darn"}, u"darn darn", Blotted(u"darn") + u" " + Blotted(u"darn")},
        {"inside a longer word too", {u"arn"}, u"barnyard", u"b" + Blotted(u"arn") + u"yard"},
        {"overlapping: the first occurrence wins", {u"aa"}, u"aaa", Blotted(u"aa") + u"a"},
        {"every word in list order", {u"foo", u"bar"}, u"foo-bar", Blotted(u"foo") + u"-" + Blotted(u"bar")},
        {"an empty word censors nothing", {u""}, u"text", u"text"},
        {"a word made of replacement characters", {u"*#"}, u"a*#b", u"a" + Blotted(u"*#") + u"b"},
        {"a word that blots to itself ends", {u"*"}, u"a**", u"a**"},
        {"Latin-1 letters match across case", {u"cr\u00E8me"}, u"CR\u00C8ME!", Blotted(u"CR\u00C8ME") + u"!"},
        {"a word starting with a Latin-1 letter", {u"\u00E9t\u00E9"}, u"l'\u00C9T\u00C9", u"l'" + Blotted(u"\u00C9T\u00C9")},
        {"a later word finds its first letter where an earlier one was blotted",
         {u"ab", u"bc"}, u"abbc", Blotted(u"ab") + Blotted(u"bc")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseWords(c.words);
        std::u16string text = c.text;
        CensorText(text.data());
        EXPECT_EQ(Narrow(text), Narrow(c.expected));
        // The narrow form gives the same bytes.
        std::string narrow = Narrow(c.text);
        // Bytes above 127 have to count as unsigned codes: 0xC9 takes entry 201 % 7 = 5, as the
        // wide letter does.
        CensorTextNarrow(narrow.data());
        EXPECT_EQ(narrow, Narrow(c.expected));
    }
}

TEST_F(SpeechFilters, ReplacementIsEntryCodeModSeven) {
    UseWords({u"abcdefgh"});
    // Codes 97 to 104 give entries 6, 0, 1, 2, 3, 4, 5, 6, so these eight letters reach all seven
    // entries.
    std::u16string text = u"abcdefgh";
    CensorText(text.data());
    for (size_t i = 0; i < text.size(); ++i)
        EXPECT_EQ(text[i], kCensorCharacters[(u'a' + i) % 7]) << i;
}

TEST_F(SpeechFilters, NarrowTextLongerThanTheOldWideningBufferIsCensoredWhole) {
    // 20,000 bytes: the widening takes the whole text, so a word at its very end is blotted too.
    UseWords({u"darn"});
    std::string text(20000 - 4, 'x');
    text += "darn";
    CensorTextNarrow(text.data());
    EXPECT_EQ(text.size(), 20000u);
    EXPECT_EQ(text.substr(0, 19996), std::string(19996, 'x'));
    EXPECT_EQ(text.substr(19996), Narrow(Blotted(u"darn")));
}

TEST_F(SpeechFilters, ReservedWordTable) {
    struct Case {
        const char* what;
        std::u16string text;
        bool answer;
    };
    // In "gmail gm" the first "gm" is followed by a letter and fails, and the one standing alone
    // after it is not tried.
    const Case cases[] = {
        {"alone", u"gm", true},
        {"any case, at the start", u"GM here", true},
        {"after a blank, at the end", u"I am a Seer", true},
        {"after an apostrophe", u"the'counselor says", true},
        {"after a hyphen at the text's end", u"super-admin", true},
        {"followed by a full stop", u"gm.", true},
        {"inside a longer word", u"gmail", false},
        {"preceded by a letter", u"overseer", false},
        {"only the first occurrence counts", u"gmail gm", false},
        {"none", u"hello there", false},
    };
    // The narrow test looks at censored text, so only with no words listed must both forms agree
    // on every row.
    UseWords({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ContainsReservedWord(c.text.c_str()), c.answer);
        EXPECT_EQ(ContainsReservedWordNarrow(Narrow(c.text).c_str()), c.answer);
    }
}

TEST_F(SpeechFilters, WideLettersBeyondLatinOneAreFoldedToo) {
    UseWords({u"\u0151\u00F3d\u017A"});
    std::u16string text = u"w \u0150\u00D3D\u0179 i";
    CensorText(text.data());
    // Compared wide because Narrow would drop the high bytes. The blots follow the capitals in the
    // text: U+0150 is 336, entry 0, where the list's U+0151 would give entry 1.
    EXPECT_EQ(text, u"w " + Blotted(u"\u0150\u00D3D\u0179") + u" i");
    EXPECT_TRUE(ContainsReservedWord(u"ask the ADMIN"));
}

TEST_F(SpeechFilters, NarrowReservedTestLooksAtTheCensoredTextAndKeepsTheText) {
    // "gm" blotted by the list is no longer a reserved word; the caller's text is not changed.
    UseWords({u"gm"});
    const std::string text = "hello gm";
    // With an empty list the answer would be true, as "gm" stands after a blank at the text's end.
    EXPECT_FALSE(ContainsReservedWordNarrow(text.c_str()));
    EXPECT_EQ(text, "hello gm");
}

}  // namespace
