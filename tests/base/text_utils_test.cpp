// Tests of the high-resolution timer and the bounded text calls: formatting, copying, comparing and
// converting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <ctime>
#include <string>

#include "base/threads/hires_timer.h"
#include "base/threads/text_convert.h"
#include "base/threads/text_format.h"
#include "base/threads/text_utils.h"
#include "base/threads/wide_format.h"
#include "platform/clock.h"

namespace {

// --- High-resolution timer -----------------------------------------------------------------------

int64_t g_fakeCounter = 0;
// One unit of this counter is a nanosecond to the timer: the tests add 2,500,000 for 2.5 ms.
int64_t FakeCounter() { return g_fakeCounter; }
uint32_t FakeTick() { return 500000000u; }

// The timer's state, its counter source and the clock override are reached through static calls
// and outlive a test. They are therefore set before each test and put back after it, or the next
// test would start with a timer already set up or a frozen clock.
class HiResTimerTest : public testing::Test {
protected:
    void SetUp() override {
        HiResTimerTesting::Reset();
        HiResTimerTesting::SetCounterSource(&FakeCounter);
        Platform::SetClockOverride(&clocks);
    }
    void TearDown() override {
        HiResTimerTesting::Reset();
        HiResTimerTesting::SetCounterSource(nullptr);
        // The override was given the address of a member of this fixture, so it has to be removed
        // before the fixture is destroyed.
        Platform::SetClockOverride(nullptr);
    }
    Platform::ClockOverride clocks{&FakeTick, nullptr, nullptr};
};

TEST_F(HiResTimerTest, AnswersZeroBeforeSetUp) {
    // A counter other than zero shows that the zeros below come from the missing set-up and not
    // from the counter's value.
    g_fakeCounter = 123456789;
    EXPECT_FALSE(IsHiResTimerReady());
    EXPECT_EQ(GetTime100us(), 0);
    EXPECT_EQ(GetHiResMilliseconds(), 0);
    EXPECT_EQ(GetHiResSeconds(), 0.0);
}

TEST_F(HiResTimerTest, StartsFromTheTickCountKeptTo32BitsAndAdvancesWithTheCounter) {
    g_fakeCounter = 1000000000;
    InitHiResTimer();
    EXPECT_TRUE(IsHiResTimerReady());
    // 500,000,000 ms x 10 = 5,000,000,000, kept to 32 bits.
    EXPECT_EQ(GetTime100us(), 705032704);
    // Milliseconds and seconds count from the set-up, while the 100-microsecond time starts from
    // the tick count. At the same moment one is 0 and the other 705,032,704.
    EXPECT_EQ(GetHiResMilliseconds(), 0);

    // 2,500,000 ns are 25 steps of 100 microseconds. In whole milliseconds the half is dropped,
    // which leaves 2, and only the seconds keep the fraction.
    g_fakeCounter += 2500000;  // 2.5 ms later
    EXPECT_EQ(GetTime100us(), 705032704 + 25);
    EXPECT_EQ(GetHiResMilliseconds(), 2);
    EXPECT_DOUBLE_EQ(GetHiResSeconds(), 0.0025);

    // A second set-up restarts every time base.
    InitHiResTimer();
    EXPECT_EQ(GetTime100us(), 705032704);
    EXPECT_EQ(GetHiResMilliseconds(), 0);
}

// Runs without the fixture and so on the real counter. The result is in nanoseconds: 0.001 s is
// 1,000,000, and the wait may run longer but not shorter.
TEST(HiResTimer, SpinWaitPassesTheTimeAsked) {
    int64_t elapsed = SpinWaitSeconds(0.001f);
    EXPECT_GT(elapsed, 1000000);
}

// --- Formatting ----------------------------------------------------------------------------------

TEST(FormatString, CutsToFitAndReportsIt) {
    struct Case {
        // The size counts the terminator, so 8 leaves room for seven characters. The result is the
        // length written, or -1 once anything was cut.
        int32_t size;
        const char* text;
        const char* expected;
        int32_t result;
    } const cases[] = {
        {8, "abc", "abc", 3},
        {8, "abcdefg", "abcdefg", 7},    // exactly fills the buffer
        {8, "abcdefgh", "abcdefg", -1},  // one too many: cut
        {1, "x", "", -1},
        {1, "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char buffer[16];
        // The buffer is twice the largest size in the table, so the byte just past the size can be
        // checked: a terminator written one place too far would replace its '#'.
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(FormatString(buffer, c.size, "%s", c.text), c.result);
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_EQ(buffer[c.size], '#');  // nothing written past the size
    }
    char buffer[4] = {'#', '#', '#', '#'};
    // With size 0 there is no room even for a terminator, so the call reports a cut and leaves the
    // buffer alone. An empty text in a buffer of size 1 is no cut and gives 0.
    EXPECT_EQ(FormatString(buffer, 0, "abc"), -1);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(FormatString(nullptr, 4, "abc"), -1);
    char wider[8];
    EXPECT_EQ(FormatString(wider, 8, "%d-%02x", 7, 10), 4);
    EXPECT_STREQ(wider, "7-0a");
}

TEST(FormatWideString, FormatsUtf16TextsAndNumbersAndCutsToFit) {
    char16_t buffer[64];
    // Here "%s" takes a UTF-16 text, while "%hs" and "%S" both take a narrow one. The ten units
    // are two for the first text, one each for "n", "N", the euro sign and the percent sign, and
    // four bars.
    EXPECT_EQ(FormatWideString(buffer, 64, u"%s|%hs|%S|%c|%%", u"w\u00e9", "n", "N", u'\u20ac'), 10);
    EXPECT_EQ(std::u16string(buffer), u"w\u00e9|n|N|\u20ac|%");
    // 2.25 is exact in binary and lies halfway between 2.2 and 2.3. It goes to the even digit, and
    // zeros fill it to five places as "002.2". The bracketed parts are 7, 6, 4, 7, 4 and 13 units
    // long, 41 in all.
    EXPECT_EQ(FormatWideString(buffer, 64, u"[%5d][%-4s][%.2s][%05.1f][%x][%lld]", -42, u"ab", u"xyz", 2.25,
                               255u, -5000000000LL),
              41);
    EXPECT_EQ(std::u16string(buffer), u"[  -42][ab  ][xy][002.2][ff][-5000000000]");
    // The star takes its width, 4, from the arguments before the number itself. A null text is
    // written as "(null)", so the length is 4 + 1 + 6 = 11.
    EXPECT_EQ(FormatWideString(buffer, 64, u"%*d|%s", 4, 7, static_cast<const char16_t*>(nullptr)), 11);
    EXPECT_EQ(std::u16string(buffer), u"   7|(null)");
    int untouched = 0;
    EXPECT_EQ(FormatWideString(buffer, 64, u"a%nb", &untouched), 2);  // "%n" writes nothing
    EXPECT_EQ(std::u16string(buffer), u"ab");
    EXPECT_EQ(untouched, 0);

    // The whole text would be "abc12345", eight units. A cut may fall inside a number: size 6
    // keeps five units, "abc12", and size 1 keeps only the terminator.
    struct Cut {
        int32_t size;
        std::u16string expected;
    } const cuts[] = {{6, u"abc12"}, {4, u"abc"}, {1, u""}};
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.size);
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(FormatWideString(buffer, c.size, u"%s%d", u"abc", 12345), -1);
        EXPECT_EQ(std::u16string(buffer), c.expected);
        EXPECT_EQ(buffer[c.size], u'#');
    }
    // Padding counts as output like any other character: of nine spaces and the digit, the first
    // three spaces fit.
    EXPECT_EQ(FormatWideString(buffer, 4, u"%10d", 1), -1);
    EXPECT_EQ(std::u16string(buffer), u"   ");
    EXPECT_EQ(FormatWideString(buffer, 0, u"x"), -1);
}

TEST(FormatTimeAndDate, UseTwoDigitFieldsAndAFourDigitYear) {
    std::tm when{};
    // std::tm counts years from 1900 and months from 0, so the formatter has to add 1900 to the
    // year and 1 to the month.
    when.tm_year = 2024 - 1900;
    when.tm_mon = 0;  // January
    when.tm_mday = 5;
    when.tm_hour = 9;
    when.tm_min = 7;
    when.tm_sec = 3;
    char buffer[16];
    EXPECT_EQ(FormatDate(buffer, sizeof buffer, when), 10);
    EXPECT_STREQ(buffer, "01/05/2024");
    EXPECT_EQ(FormatTimeOfDay(buffer, sizeof buffer, when), 8);
    EXPECT_STREQ(buffer, "09:07:03");
    // Size 6 holds five characters and the terminator, so the seconds are lost along with the
    // colon before them.
    EXPECT_EQ(FormatTimeOfDay(buffer, 6, when), -1);
    EXPECT_STREQ(buffer, "09:07");
    // The current time has the same shape.
    EXPECT_EQ(FormatTimeOfDay(buffer, sizeof buffer), 8);
    // The digits depend on when the test runs, so only the length and a separator are checked.
    EXPECT_EQ(buffer[2], ':');
    EXPECT_EQ(FormatDate(buffer, sizeof buffer), 10);
    EXPECT_EQ(buffer[5], '/');
}

// Each char becomes one unit with no decoding. This suits ASCII only: where char is signed, a byte
// such as 0xE9 would become 0xFFE9.
std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// --- Copies --------------------------------------------------------------------------------------

TEST(CopyString, CutsToTheBufferOrToN) {
    struct Case {
        int32_t size;
        const char* text;
        // The result is -1 only when the buffer did the cutting. Reaching n is what the caller
        // asked for and gives the number of characters copied.
        int32_t n;  // -1: CopyString
        const char* expected;
        int32_t result;
    } const cases[] = {
        {8, "abcdefghijklmnopqrst", 20, "abcdefg", -1},  // min(size - 1, n) = 7, cut by the buffer
        {8, "abcdefghij", 3, "abc", 3},                  // n limits: not a cut
        {8, "ab", 5, "ab", 2},
        {8, "abc", 0, "", 0},
        {8, nullptr, 4, "", 0},
        {8, "abcdefg", -1, "abcdefg", 7},
        {8, "abcdefgh", -1, "abcdefg", -1},
        {1, "a", -1, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.text ? c.text : "null") << " n " << c.n);
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        int32_t result =
            c.n < 0 ? CopyString(buffer, c.size, c.text) : CopyStringN(c.size, buffer, c.text, c.n);
        EXPECT_EQ(result, c.result);
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_EQ(buffer[c.size], '#');

        char16_t wide[16];
        std::u16string wideText = Widen(c.text ? c.text : "");
        const char16_t* source = c.text ? wideText.c_str() : nullptr;
        result = c.n < 0 ? CopyWideString(wide, c.size, source) : CopyWideStringN(c.size, wide, source, c.n);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(std::u16string(wide), Widen(c.expected));
    }
    char untouched = '#';
    EXPECT_EQ(CopyString(&untouched, 0, "a"), -1);
    EXPECT_EQ(untouched, '#');
}

TEST(CopyString, WideAppendCutsToFit) {
    char16_t buffer[8] = u"abc";
    EXPECT_EQ(AppendWideString(buffer, 8, u"de"), 5);
    EXPECT_EQ(std::u16string(buffer), u"abcde");
    // Five of the seven usable units are taken, so two of the five new ones fit. What was there
    // before stays.
    EXPECT_EQ(AppendWideString(buffer, 8, u"fghij"), -1);
    EXPECT_EQ(std::u16string(buffer), u"abcdefg");
    char16_t full[4] = {u'x', u'y', u'z', u'w'};  // no terminator within its size
    // A buffer with no terminator within its size counts as full. Its last unit is replaced by a
    // terminator, so "xyzw" ends as "xyz" and nothing is appended.
    EXPECT_EQ(AppendWideString(full, 4, u"a"), -1);
    EXPECT_EQ(std::u16string(full), u"xyz");
}

// --- Comparisons ---------------------------------------------------------------------------------

TEST(TextCompare, EmptyPrefixesAndZeroCountsFollowEachCall) {
    // The narrow and wide calls disagree on purpose-built edge values: an empty prefix or a count
    // of 0 is false for the narrow ones and true for the wide ones. Swapping one family for the
    // other would change a caller's result.
    EXPECT_FALSE(TextStartsWith("abc", ""));
    EXPECT_FALSE(TextStartsWithNoCase("abc", ""));
    EXPECT_TRUE(WideStartsWithNoCase(u"abc", u""));
    EXPECT_FALSE(TextEqualsN("abc", "abd", 0));
    EXPECT_FALSE(TextEqualsNNoCase("abc", "abd", 0));
    EXPECT_TRUE(WideEqualsNNoCase(u"abc", u"xyz", 0));

    EXPECT_TRUE(TextStartsWith("abcdef", "abc"));
    EXPECT_FALSE(TextStartsWith("abcdef", "ABC"));
    EXPECT_TRUE(TextStartsWithNoCase("abcdef", "ABC"));
    EXPECT_FALSE(TextStartsWithNoCase("ab", "abc"));
    EXPECT_TRUE(WideStartsWithNoCase(u"Map0.mul", u"MAP"));
    EXPECT_TRUE(TextEqualsN("abcX", "abcY", 3));
    // The shorter text ends inside the count, and its terminator differs from 'c', so a text that
    // is only a beginning of the other does not match.
    EXPECT_FALSE(TextEqualsN("ab", "abc", 3));
    EXPECT_TRUE(TextEqualsNNoCase("ABcX", "abCY", 3));
    EXPECT_TRUE(WideEqualsNNoCase(u"ABcX", u"abCY", 3));
}

TEST(TextCompare, OrdinalByUnsignedValuesAndCaseBlindOnlyForAsciiLetters) {
    EXPECT_EQ(CompareText("abc", "abc"), 0);
    EXPECT_EQ(CompareText("abc", "abd"), -1);
    // Where char is signed, 0xE9 is negative and a plain char comparison would put it before "z".
    // The bytes have to be compared as unsigned.
    EXPECT_EQ(CompareText("\xe9", "z"), 1);  // 0xE9 sorts after "z"
    EXPECT_EQ(CompareText("ab", "abc"), -1);
    EXPECT_EQ(CompareText(nullptr, ""), 0);
    EXPECT_TRUE(TextEquals("Same", "Same"));
    EXPECT_FALSE(TextEquals("Same", "same"));
    EXPECT_TRUE(TextEqualsNoCase("Same", "sAME"));
    // These two characters differ by 32, just as a capital and its small letter do. Folding by
    // that bit without checking for a letter first would make them equal.
    EXPECT_FALSE(TextEqualsNoCase("[", "{"));
    EXPECT_FALSE(TextEqualsNoCase("\xc9", "\xe9"));
    EXPECT_TRUE(WideEquals(u"\u00e9", u"\u00e9"));
    EXPECT_TRUE(WideEqualsNoCase(u"Art.MUL", u"art.mul"));
    EXPECT_FALSE(WideEqualsNoCase(u"\u00c9", u"\u00e9"));
}

// --- UTF-8 and UTF-16 ----------------------------------------------------------------------------

TEST(Utf, Utf16ToUtf8CutsAfterTheLastWholeCharacter) {
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(Utf16ToUtf8(4, buffer, u"0123456789"), 3);
    EXPECT_STREQ(buffer, "012");
    EXPECT_EQ(buffer[4], '#');

    // A null buffer with size 0 asks for the length, and the answer leaves out the terminator. A
    // caller has to add one byte before allocating.
    EXPECT_EQ(Utf16ToUtf8(0, nullptr, u"a\u00e9\u20ac\U0001F600"), 10);  // size query: 1 + 2 + 3 + 4
    EXPECT_EQ(Utf16ToUtf8(16, buffer, u"a\u00e9\u20ac\U0001F600"), 10);
    EXPECT_STREQ(buffer, "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
    // Size 5 leaves four bytes for text. The first letter takes two, and the euro sign needs three
    // where two are left, so none of its bytes are written.
    EXPECT_EQ(Utf16ToUtf8(5, buffer, u"\u00e9\u20ac"), 2);  // the euro sign does not fit whole
    EXPECT_STREQ(buffer, "\xc3\xa9");
    // A surrogate without its partner becomes U+FFFD, three bytes in UTF-8. With the "x" that
    // makes 4.
    const char16_t lone[] = {0xD800, u'x', 0};
    EXPECT_EQ(Utf16ToUtf8(16, buffer, lone), 4);
    EXPECT_STREQ(buffer, "\xef\xbf\xbdx");
    // Size 0 with a real buffer is not a length query: it gives 0 where a null buffer would give
    // 3.
    EXPECT_EQ(Utf16ToUtf8(0, buffer, u"abc"), 0);
}

TEST(Utf, Utf8ToUtf16ReplacesIllFormedBytesAndNeverSplitsAPair) {
    char16_t buffer[16];
    EXPECT_EQ(Utf8ToUtf16(16, buffer, "a\xc3\xa9\xf0\x9f\x98\x80"), 4);
    EXPECT_EQ(std::u16string(buffer), u"a\u00e9\U0001F600");
    EXPECT_EQ(Utf8ToUtf16(0, nullptr, "a\xc3\xa9\xf0\x9f\x98\x80"), 4);
    // Size 4 leaves three units. Two are used, and the last character needs a pair, so the third
    // unit stays unused instead of taking half of it.
    EXPECT_EQ(Utf8ToUtf16(4, buffer, "a\xc3\xa9\xf0\x9f\x98\x80"), 2);
    EXPECT_EQ(std::u16string(buffer), u"a\u00e9");

    // One U+FFFD stands for the longest valid start of a sequence, so "\xe2\x82" gives one. In
    // "\xed\xa0\x80" the second byte already rules the sequence out, so each of the three bytes
    // gives its own.
    struct Case {
        const char* bytes;
        std::u16string expected;
    } const illFormed[] = {
        {"\xff"
         "a",
         u"\uFFFDa"},
        {"\xc3"
         "a",
         u"\uFFFDa"},                             // a lead byte without its continuation
        {"\xc0\xaf", u"\uFFFD\uFFFD"},            // an overlong form
        {"\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
        {"\xe2\x82", u"\uFFFD"},                  // cut short by the end
    };
    for (const Case& c : illFormed) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Utf8ToUtf16(16, buffer, c.bytes), static_cast<int32_t>(c.expected.size()));
        EXPECT_EQ(std::u16string(buffer), c.expected);
    }
}

TEST(Utf, Utf8ToUtf16NConvertsExactlyTheBytesGiven) {
    char16_t buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // Only a cut adds a terminator, so the unit after the four converted ones keeps its '#'. A
    // caller that needs a terminated text has to write the zero itself.
    EXPECT_EQ(Utf8ToUtf16N(8, buffer, "ab\0cd", 4), 4);  // the zero byte is a character; no terminator
    EXPECT_EQ(std::u16string(buffer, 5), std::u16string(u"ab\0c#", 5));
    EXPECT_EQ(Utf8ToUtf16N(8, nullptr, "abcdef", 6), 6);
    EXPECT_EQ(Utf8ToUtf16N(0, buffer, "abc", 3), 0);
    EXPECT_EQ(Utf8ToUtf16N(3, buffer, "abcdef", 6), 2);  // cut: two characters and a terminator
    EXPECT_EQ(std::u16string(buffer), u"ab");
}

TEST(Utf, NarrowAndWideCopiesStopAtCapacity) {
    char16_t wide[4];
    // Each byte becomes the unit of the same value, with no UTF-8 decoding. The returned pointer
    // stands on the terminator, so a further copy could continue there.
    char16_t* end = NarrowToWideCopy(wide, "\xe9xyz", 4);
    EXPECT_EQ(std::u16string(wide), u"\u00e9xy");
    EXPECT_EQ(end, wide + 3);
    char narrow[4];
    char* narrowEnd = WideToNarrowCopy(narrow, u"\u20ac\u00e9a", 4);
    EXPECT_STREQ(narrow,
                 "\xac\xe9"
                 "a");  // low bytes
    EXPECT_EQ(narrowEnd, narrow + 3);
    EXPECT_EQ(NarrowToWideCopy(wide, "a", 0), nullptr);
    // A null source still writes the terminator, and the returned pointer stands on it. With
    // capacity 0, as above, there is nowhere to write and the result is null.
    EXPECT_EQ(*WideToNarrowCopy(narrow, nullptr, 4), '\0');
}

// --- Numbers and case ----------------------------------------------------------------------------

TEST(NumberText, RadixSignAndBufferSize) {
    struct Case {
        // A 64-bit value lets one table hold both negative numbers and those from 2^31 up. The
        // sign picks the call, as 0x80000000 would turn negative as an int32_t.
        int64_t value;  // negative values go through the signed call
        int32_t radix;
        int32_t size;
        const char* expected;  // null: refused
    } const cases[] = {
        {-5, 10, 8, "-5"},
        {-1, 16, 16, "ffffffff"},              // only radix 10 shows a sign
        {0x80000000LL, 10, 16, "2147483648"},  // unsigned values at or above 2^31 stay positive
        {35, 36, 4, "z"},
        {5, 2, 4, "101"},
        {5, 2, 3, nullptr},  // no room for the terminator
        {5, 1, 8, nullptr},
        {5, 37, 8, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " radix " << c.radix);
        char buffer[16];
        char16_t wide[16];
        bool ok = c.value < 0 ? IntToText(static_cast<int32_t>(c.value), buffer, c.size, c.radix)
                              : UIntToText(static_cast<uint32_t>(c.value), buffer, c.size, c.radix);
        bool wideOk = c.value < 0 ? IntToWideText(static_cast<int32_t>(c.value), wide, c.size, c.radix)
                                  : UIntToWideText(static_cast<uint32_t>(c.value), wide, c.size, c.radix);
        EXPECT_EQ(ok, c.expected != nullptr);
        EXPECT_EQ(wideOk, c.expected != nullptr);
        std::string expected = c.expected ? c.expected : "";
        // The buffers are not filled beforehand, so this also requires a refused conversion to
        // leave an empty, terminated text.
        EXPECT_EQ(std::string(buffer), expected);
        EXPECT_EQ(std::u16string(wide), std::u16string(expected.begin(), expected.end()));
    }
}

TEST(NumberText, ParsesLeadingNumbersAndClamps) {
    EXPECT_EQ(TextToInt64("  -12abc"), -12);
    EXPECT_EQ(TextToInt64("99999999999999999999"), INT64_MAX);
    EXPECT_EQ(TextToInt64(nullptr), 0);
    EXPECT_EQ(WideTextToInt32(u" 42x"), 42);
    // The 32-bit call stops at the limits of its type instead of dropping the high bits, which
    // would give 705,032,704 here. The 64-bit call below returns the same digits in full.
    EXPECT_EQ(WideTextToInt32(u"5000000000"), INT32_MAX);
    EXPECT_EQ(WideTextToInt32(u"-5000000000"), INT32_MIN);
    EXPECT_EQ(WideTextToInt64(u"-5000000000"), -5000000000LL);
    EXPECT_EQ(WideTextToInt64(u"\u0661"), 0);  // digits outside ASCII are not numbers here
    // The exponent belongs to the number, so reading stops only at "z": 2.5 times 10 is 25.
    EXPECT_DOUBLE_EQ(WideTextToDouble(u"2.5e1z"), 25.0);
}

TEST(CaseText, ChangesAsciiLettersOnlyWithinTheSize) {
    char text[] = "Abc\xc9z";
    EXPECT_TRUE(UpperText(text, sizeof text));
    EXPECT_STREQ(text, "ABC\xc9Z");
    EXPECT_TRUE(LowerText(text, sizeof text));
    EXPECT_STREQ(text, "abc\xc9z");
    // The terminator is looked for before anything is changed. Changing letters along the way
    // would have left "ABC" at the front.
    EXPECT_FALSE(UpperText(text, 3));  // no terminator within the size: nothing changes
    EXPECT_STREQ(text, "abc\xc9z");
    char16_t wide[] = u"Map\u00c9";
    // Size 5 is exactly the four letters and the terminator, the smallest size that is accepted.
    EXPECT_TRUE(UpperWideText(wide, 5));
    EXPECT_EQ(std::u16string(wide), u"MAP\u00c9");
    EXPECT_TRUE(LowerWideText(wide, 5));
    EXPECT_EQ(std::u16string(wide), u"map\u00c9");
}

}  // namespace
