// Tests of the wide text functions: numbers, case folding, UTF-8 both ways, Shift-JIS and colours.
#include "base/wide_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// A minus sign flips the result even between digits, so "1-2" gives -12 and "--5" gives 5. Other
// units that are no digits end the number, and so a leading blank gives 0.
TEST(WideText, DecimalAndHexadecimalParsing) {
    const struct {
        const char16_t* text;
        int32_t decimal;
        int32_t hex;
    } cases[] = {
        {u"-12", -12, -0x12},  {u"1-2", -12, -0x12}, {u"+7x9", 7, 7},   {u"--5", 5, 5},
        {u"ff", 0, 0xFF},      {u"12ab", 12, 0x12AB}, {u"", 0, 0},      {u" 3", 0, 0},
        {u"4294967297", 1, static_cast<int32_t>(0x94967297u)},  // the value wraps at 32 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(WideStrToInt(c.text), c.decimal);
        EXPECT_EQ(WideHexToInt(c.text), c.hex);
    }
    EXPECT_EQ(WideStrToInt(nullptr), 0);
}

// Digits above 9 are written as small letters, up to "z" for 35 in radix 36. The radixes 1 and 37
// give an empty text, not an error.
TEST(WideText, IntToWideStrWritesTheSmallestDigitCount) {
    const struct {
        int32_t value;
        int32_t radix;
        const char16_t* text;
    } cases[] = {
        {-305, 10, u"-305"}, {255, 16, u"ff"},          {35, 36, u"z"},   {0, 10, u"0"},
        {9, 10, u"9"},       {10, 10, u"10"},           {INT32_MIN, 10, u"-2147483648"},
        {2047, 2, u"1111111111"},  // at most ten digits: the low ten of eleven
        {5, 1, u""},         {5, 37, u""},
    };
    for (const auto& c : cases) {
        char16_t out[16];
        // The filling makes leftovers visible if the text is not terminated right after its last
        // digit.
        std::fill(std::begin(out), std::end(out), u'#');
        IntToWideStr(c.value, out, c.radix);
        EXPECT_EQ(std::u16string(out), c.text) << c.value << " radix " << c.radix;
    }
}

// Capitals up to 0x00DD move by 0x20. In the pairs from 0x0100 the even value is the capital, from
// 0x0179 the odd one. 0x0130 and 0x0178 follow neither rule, and the Cyrillic 0x0410 is not
// folded.
TEST(WideText, CaseFoldingRangesAndExceptions) {
    const struct {
        char16_t in;
        char16_t out;
    } cases[] = {
        {u'A', u'a'},     {u'Z', u'z'},     {u'a', u'a'},     {0x00C9, 0x00E9}, {0x00DD, 0x00FD},
        {0x00DE, 0x00DE}, {0x0100, 0x0101}, {0x0101, 0x0101}, {0x0176, 0x0177}, {0x0179, 0x017A},
        {0x017B, 0x017C}, {0x017D, 0x017E}, {0x0130, u'i'},   {0x0178, 0x00FF}, {0x0410, 0x0410},
    };
    for (const auto& c : cases) EXPECT_EQ(WideCharToLower(c.in), c.out) << std::hex << int(c.in);
}

TEST(WideText, WordsTrimmingAndNarrowing) {
    char16_t word[32];
    const char16_t* text = u"  Hello World";
    // The word is copied in lower case, while the returned pointer goes to the next word in the
    // source, whose case is untouched. At the end it points to the terminator and is not null.
    const char16_t* rest = NextWideWord(text, word);
    EXPECT_EQ(std::u16string(word), u"hello");
    EXPECT_EQ(std::u16string(rest), u"World");
    rest = NextWideWord(rest, word);
    EXPECT_EQ(std::u16string(word), u"world");
    EXPECT_EQ(*rest, 0);
    EXPECT_EQ(std::u16string(SkipWideWord(u"one  two")), u"two");

    char16_t trailing[] = u"say  ";
    TrimTrailingSpacesW(trailing);
    EXPECT_EQ(std::u16string(trailing), u"say");

    char narrow[16];
    // Units beyond ASCII are left out here, whereas WideStrToBytes keeps the low byte of each:
    // 0x01E9 becomes 0xE9.
    WideStrToAscii(narrow, u"a\u00E9b\u3042c");
    EXPECT_STREQ(narrow, "abc");
    WideStrToBytes(narrow, u"a\u01E9");
    EXPECT_STREQ(narrow, "a\xE9");
    EXPECT_TRUE(IsAsciiTextW(u"plain"));
    EXPECT_FALSE(IsAsciiTextW(u"caf\u00E9"));

    char16_t wide[16] = u"x";
    WideStrCatChars(wide, "\xE9");
    EXPECT_EQ(wide[1], 0xFFE9);  // sign-extended
    // This form extends the same byte with zeros, unlike WideStrCatChars above. The size of 3
    // includes the terminator, so two bytes are taken.
    WideStrFromBytesBounded(wide, 3, "\xE9xyz");
    EXPECT_EQ(std::u16string(wide), u"\u00E9x");
}

TEST(WideText, BoundedAppendNeverPassesItsArray) {
    char16_t buffer[8] = u"abc";
    // The last unit is a guard: the bounded calls must leave it alone.
    buffer[7] = u'#';
    WideStrCatBounded(buffer, u"def", 4);  // n = length + 1: nothing fits
    EXPECT_EQ(std::u16string(buffer), u"abc");
    // The limit is the size of the whole text with its terminator: 3 + 3 + 1 = 7.
    WideStrCatBounded(buffer, u"defghij", 7);
    EXPECT_EQ(std::u16string(buffer), u"abcdef");
    EXPECT_EQ(buffer[7], u'#');
    // This form takes no limit; seven units and the terminator fill the array exactly and replace
    // the guard.
    WideStrCat(buffer, u"g");
    EXPECT_EQ(std::u16string(buffer), u"abcdefg");
}

TEST(WideText, Utf8EncodingOfEachForm) {
    const struct {
        std::u16string text;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {u"\u007F", {0x7F}},
        {u"\u00E9", {0xC3, 0xA9}},
        {u"\u3042", {0xE3, 0x81, 0x82}},
        {u"\xD83D\xDE00", {0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}},  // each surrogate on its own
    };
    for (const auto& c : cases) {
        char out[16];
        // The result counts the terminator, so the three-byte form returns 4. The unbounded form
        // is given a length and leaves the terminator out, hence n - 1 below.
        const int32_t n = WideToUtf8(out, c.text.c_str(), sizeof out);
        ASSERT_EQ(n, static_cast<int32_t>(c.bytes.size()) + 1);
        EXPECT_EQ(std::vector<uint8_t>(out, out + c.bytes.size()), c.bytes);
        EXPECT_EQ(out[c.bytes.size()], 0);
        EXPECT_EQ(WideToUtf8(nullptr, c.text.c_str(), 0), n);  // counting
        EXPECT_EQ(WideToUtf8Unbounded(nullptr, c.text.c_str(), static_cast<int32_t>(c.text.size())), n - 1);
    }
}

TEST(WideText, Utf8EncodingKeepsTwoBytesFree) {
    char out[6] = {'#', '#', '#', '#', '#', '#'};
    // With a size of 4 the text may take just two bytes, so "c" is dropped and the result is 2 +
    // 1.
    EXPECT_EQ(WideToUtf8(out, u"abc", 4), 3);
    EXPECT_EQ(out[0], 'a');
    EXPECT_EQ(out[1], 'b');
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], '#');
    EXPECT_EQ(WideToUtf8(out, u"\u3042", 4), 1);  // three bytes never fit in four
    EXPECT_EQ(out[0], 0);
    // Only a size of 0 selects counting; a null target with any other size gives 0.
    EXPECT_EQ(WideToUtf8(nullptr, u"abc", 4), 0);
    EXPECT_EQ(WideToUtf8(out, nullptr, 4), 0);
    EXPECT_EQ(WideToUtf8(nullptr, u"ab\u00E9", 0), 5);
}

TEST(WideText, Utf8DecodingStopsAtAZeroByteEvenInsideASequence) {
    const struct {
        const char* name;
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"ascii", "abc", u"abc"},
        {"two and three bytes", "\xC3\xA9\xE3\x81\x82", u"\u00E9\u3042"},
        {"lead byte before the end", std::string("a\xC3", 2), u"a"},
        {"three-byte lead, one more", std::string("a\xE3\x81", 3), u"a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The source is followed by bytes that must never be read as text.
        std::string source = c.bytes + std::string(1, '\0') + "XYZ";
        char16_t out[16];
        std::fill(std::begin(out), std::end(out), u'#');
        char16_t* end = Utf8ToWide(out, source.data(), 16);
        EXPECT_EQ(std::u16string(out), c.text);
        // The returned pointer lies one past the terminator, so "abc" gives out + 4.
        EXPECT_EQ(end, out + c.text.size() + 1);
    }
    // At most n units; unit n - 1 is the terminator.
    char16_t out[4];
    Utf8ToWide(out, "abcdef", 4);
    EXPECT_EQ(std::u16string(out), u"abc");
    char16_t untouched = u'#';
    // With no room at all not even a terminator is written, and the target comes back unchanged.
    EXPECT_EQ(Utf8ToWide(&untouched, "a", 0), &untouched);
    EXPECT_EQ(untouched, u'#');
    Utf8ToWide(out, nullptr, 4);
    EXPECT_EQ(out[0], 0);
}

TEST(WideText, ColourNamesAndValues) {
    const struct {
        const char16_t* text;
        int32_t name;
        int32_t value;
    } cases[] = {
        {u"NaVy", 0x000F, -1},      {u"redish", 0x7C00, -1}, {u"DARKRED", 0x3C00, -1},
        {u"darkgreen", 0x0168, -1}, {u"grey", 0x3DEF, -1},   {u"re", -1, -1},
        {u"#FF8000", -1, 0x7E00},   {u"1234", -1, 1234},     {u"", -1, -1},
        {u"aqua", 0x03FF, -1},
    };
    // The two functions don't cover for each other: a name gives -1 as a value, and a number gives
    // -1 as a name. For "#FF8000" each part keeps its top five bits: 31 << 10 plus 16 << 5 is
    // 0x7E00.
    for (const auto& c : cases) {
        EXPECT_EQ(ColorNameToRgb555(c.text), c.name);
        EXPECT_EQ(ParseColorW(c.text), c.value);
    }
    EXPECT_EQ(ColorNameToRgb555(nullptr), -1);
}

TEST(WideText, MixedComparisonsKeepTheArgumentOrder) {
    EXPECT_EQ(WideStrICmpBytes(u"ABC", "abc"), 0);
    EXPECT_LT(WideStrICmpBytes(u"abc", "abd"), 0);
    // The sign belongs to the first argument, so with the bytes in front the larger byte text
    // gives a positive result.
    EXPECT_GT(BytesICmpWide("abd", u"ABC"), 0);
    EXPECT_EQ(Utf8StringToWide("caf\xC3\xA9"), u"caf\u00E9");
    EXPECT_EQ(WideStringToUtf8(u"caf\u00E9"), "caf\xC3\xA9");
}

/// Runs in a folder of its own, with the Shift-JIS table file written there or left out.
class ShiftJisTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);  // the missing-table box goes to stderr
        savedCwd_ = fs::current_path();
        // The folder is changed before the file manager starts again, so table names resolve
        // inside the test's own folder. The reset then drops a table that an earlier test loaded.
        fs::current_path(dir_.Path());
        SetCommandLineArgs({"client"});
        FileManager::shutdown();
        FileManager::init();
        WideTextInternal::ResetShiftJisTable();
    }
    void TearDown() override {
        WideTextInternal::ResetShiftJisTable();
        FileManager::shutdown();
        // The working folder is left while dir_ still exists, since members are destroyed after
        // TearDown.
        fs::current_path(savedCwd_);
    }
    /// A table of `entries` units: each index i maps to 0x4000 + i, single bytes to themselves.
    void WriteTable(const std::string& name, size_t entries) {
        std::string bytes;
        for (size_t i = 0; i < entries; ++i) {
            // Index 0x82A0 holds 0xC2A0, stored low byte first as A0 C2. From index 0xC000 on the
            // sum passes 16 bits and wraps to start at 0.
            const uint16_t unit = i < 128 ? static_cast<uint16_t>(i) : static_cast<uint16_t>(0x4000 + i);
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
        }
        dir_.WriteFile(name, bytes);
    }

    TestSupport::TempDir dir_;
    fs::path savedCwd_;
};

TEST_F(ShiftJisTest, PairsAndSingleBytes) {
    WriteTable("language/sjis2uni.mul", 65536);
    char16_t out[16];
    // The pair forms one index with its first byte on top, 0x82A0, while "a" and "z" are looked up
    // alone.
    ShiftJisToWide(out, 16, "a\x82\xA0z");
    EXPECT_EQ(std::u16string(out), std::u16string({u'a', static_cast<char16_t>(0x4000 + 0x82A0), u'z'}));
}

TEST_F(ShiftJisTest, ALeadByteAtTheEndEndsTheText) {
    WriteTable("sjis2uni.mul", 65536);
    // The bytes after the terminator must not be reached.
    const char source[] = {'a', '\x82', '\0', 'b', 'c', '\0'};
    char16_t out[16];
    ShiftJisToWide(out, 16, source);
    EXPECT_EQ(std::u16string(out), u"a");
}

TEST_F(ShiftJisTest, AShortTableLeavesMissingEntriesZeroAndTheCapacityHolds) {
    WriteTable("sjis2uni.mul", 0x8200);  // ends before the 0x82xx pairs
    char16_t out[16];
    ShiftJisToWide(out, 16, "ab\x82\xA0");
    EXPECT_EQ(std::u16string(out), u"ab");  // entry 0 ends the text
    char16_t small[3] = {u'#', u'#', u'#'};
    // The capacity counts the terminator: one unit fits, and the guard at index 2 stays.
    ShiftJisToWide(small, 2, "xyz");
    EXPECT_EQ(small[0], u'x');
    EXPECT_EQ(small[1], 0);
    EXPECT_EQ(small[2], u'#');
}

TEST_F(ShiftJisTest, AMissingTableGivesTheEmptyTextAndIsTriedAgain) {
    char16_t out[8] = u"old";
    // Capturing must begin before the call, because the message is written while the table is
    // being loaded.
    testing::internal::CaptureStderr();
    ShiftJisToWide(out, 8, "abc");
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("Cannot open file 'sjis2uni.mul'. Cannot perform Auto-Translation into Japanese."),
              std::string::npos);
    EXPECT_EQ(out[0], 0);
    // The failure is not remembered: the next call finds the new file without a reset. 128 entries
    // are enough for ASCII text.
    WriteTable("sjis2uni.mul", 128);
    ShiftJisToWide(out, 8, "abc");
    EXPECT_EQ(std::u16string(out), u"abc");
}

}  // namespace
