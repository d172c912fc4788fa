// Tests of the 8-bit string class and the 8-bit text helpers.
#include "base/narrow_string.h"

#include <gtest/gtest.h>

#include <string>

#include "base/speech_text.h"
#include "base/windows1252.h"

namespace {

// A regrow asks for the new length plus 64: 3 + 64 = 67. The next 63 characters make 66, which
// with the terminator fill those 67 bytes, so the pointer stays the same. A pointer from c_str()
// is only good until an append that no longer fits.
TEST(CNarrowString, GrowsByTheTextPlus64AndReusesTheBuffer) {
    CNarrowString s;
    EXPECT_EQ(s.c_str(), nullptr);
    s.Append("abc");
    EXPECT_EQ(s.Capacity(), 67);
    const char* first = s.c_str();
    s.Append(std::string(63, 'x').c_str());  // 66 bytes: still fits with the terminator
    EXPECT_EQ(s.c_str(), first);
    EXPECT_EQ(s.Length(), 66);
    s.AppendChar('y');  // 67 bytes: exactly length + 2
    EXPECT_EQ(s.Capacity(), 68);
    // The 67 characters and their terminator fill all 68 bytes, so one more letter regrows to 68 +
    // 64.
    s.Append("z");
    EXPECT_EQ(s.Capacity(), 68 + 64);
    EXPECT_EQ(std::string(s.c_str()), "abc" + std::string(63, 'x') + "yz");
    s.AppendInt(-12);
    EXPECT_EQ(std::string(s.c_str()).substr(67), "z-12");
}

// Assigning null returns null, yet it empties the text and keeps the buffer, so the return value
// says nothing about what c_str() gives.
TEST(CNarrowString, AssignmentKeepsTheBufferAndCopiesItsOwnText) {
    CNarrowString s("Hello world");
    const char* buffer = s.c_str();
    EXPECT_EQ(s.Assign(nullptr), nullptr);
    EXPECT_EQ(s.c_str(), buffer);
    EXPECT_STREQ(s.c_str(), "");
    EXPECT_EQ(s.Length(), 0);

    s = "Hello world";
    // From here the source lies inside the string's own buffer. Copying must cope with the
    // overlap, and with the old terminator being overwritten when the text is doubled.
    s.Assign(s.c_str() + 6);
    EXPECT_STREQ(s.c_str(), "world");
    s += s.c_str();
    EXPECT_STREQ(s.c_str(), "worldworld");
    s.Prepend(s.c_str() + 5);
    EXPECT_STREQ(s.c_str(), "worldworldworld");
    s.PrependChar('>');
    EXPECT_STREQ(s.c_str(), ">worldworldworld");
    s.SetChar('q');
    EXPECT_STREQ(s.c_str(), "q");
    s.MakeUpper();
    EXPECT_EQ(s.At(0), 'Q');
    // An index on the terminator or before the start reads as 0.
    EXPECT_EQ(s.At(1), 0);
    EXPECT_EQ(s.At(-1), 0);
}

// The operator returns a reference to one shared object, so `first` turns from "abcd" into "abef"
// when the second sum is made. Copy a result that has to outlive the next "+".
TEST(CNarrowString, OperatorPlusOverwritesItsSharedResult) {
    CNarrowString a("ab");
    const CNarrowString& first = a + "cd";
    EXPECT_STREQ(first.c_str(), "abcd");
    const CNarrowString& second = a + "ef";
    EXPECT_EQ(&first, &second);
    EXPECT_STREQ(first.c_str(), "abef");
    EXPECT_STREQ((a + 'z').c_str(), "abz");
    EXPECT_STREQ((a + a).c_str(), "abab");
    // The result used as the left side of its own form.
    EXPECT_STREQ((a + "1" + "2").c_str(), "ab12");
}

// Null equals the empty text, and a prefix is not a match. Only ASCII letters are folded: \xC4 and
// \xE4 are one letter in two cases in Windows-1252 but differ here.
TEST(CNarrowString, ComparisonsIgnoreLetterCase) {
    const struct {
        const char* left;
        const char* right;
        bool equal;
    } cases[] = {{"Sound", "sOUND", true}, {"abc", "abd", false}, {"abc", "ab", false},
                 {nullptr, "", true},      {"", nullptr, true},   {"\xC4", "\xE4", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left == nullptr ? "(null)" : c.left);
        const CNarrowString left(c.left);
        EXPECT_EQ(left == c.right, c.equal);
        EXPECT_EQ(left != c.right, !c.equal);
        EXPECT_EQ(left == CNarrowString(c.right), c.equal);
    }
    const CNarrowString upper("A");
    // The two character tests are not opposites: EqualsChar minds the case, DiffersFromChar does
    // not, so "A" against 'a' fails both.
    EXPECT_FALSE(upper.EqualsChar('a'));
    EXPECT_FALSE(upper.DiffersFromChar('a'));
    EXPECT_TRUE(upper.EqualsChar('A'));
    EXPECT_TRUE(CNarrowString("AB").DiffersFromChar('a'));
}

TEST(SpeechText, CollapseBlanks) {
    const struct {
        const char* text;
        const char* collapsed;
    } cases[] = {{"a   b", "a b"}, {" ", " "}, {"   ", " "}, {"a  b  c ", "a b c "}, {"ab", "ab"}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        // The text shrinks in place while the std::string keeps its old size, so the check reads
        // up to the new terminator.
        CollapseBlanks(text.data());
        EXPECT_STREQ(text.c_str(), c.collapsed);
    }
}

// Results count the terminator: four characters give 5. A null target with size 0 asks for the
// size needed, while a real buffer that is too small gives 0 and, if it has room, an empty text.
TEST(SpeechText, CodePageConversionsUseWindows1252) {
    char16_t wide[8];
    EXPECT_EQ(AnsiToWide(wide, "a\x80\x81\xE9", 8), 5);
    EXPECT_EQ(std::u16string(wide), u"a\u20AC\u0081\u00E9");
    EXPECT_EQ(AnsiToWide(nullptr, "abc", 0), 4);
    EXPECT_EQ(AnsiToWide(wide, "abc", 0), 0);
    EXPECT_EQ(AnsiToWide(wide, "abcdefgh", 8), 0);
    EXPECT_EQ(wide[0], 0);

    char narrow[8];
    // A character outside the code page becomes one "?", and so does a whole surrogate pair: four
    // bytes and the terminator make 5.
    EXPECT_EQ(WideToAnsi(narrow, u"\u20AC\u0100\U0001F600\u00FF", 8), 5);
    EXPECT_EQ(std::string(narrow), "\x80??\xFF");
    EXPECT_EQ(WideToAnsi(nullptr, u"\U0001F600", 0), 2);
    EXPECT_EQ(WideToAnsi(narrow, u"toolongtext", 8), 0);
    EXPECT_STREQ(narrow, "");

    for (int byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(Windows1252::FromUnicode(Windows1252::ToUnicode(static_cast<uint8_t>(byte))), byte);
    }
}

// Columns are held to 0..63 and rows to 0..127, each on its own and in place.
TEST(SpeechText, ClampGridPosition) {
    const struct {
        int32_t column, row, clampedColumn, clampedRow;
    } cases[] = {{10, 20, 10, 20}, {-5, 200, 0, 127}, {70, 5, 63, 5}, {30, -1, 0, 0}};
    for (const auto& c : cases) {
        int32_t column = c.column;
        int32_t row = c.row;
        ClampGridPosition(column, row);
        EXPECT_EQ(column, c.clampedColumn);
        EXPECT_EQ(row, c.clampedRow);
    }
}

}  // namespace
