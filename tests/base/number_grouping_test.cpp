// Tests of digit grouping: the numeric punctuation of an injected locale decides the separator and the
// group sizes; a locale without grouping writes plain digits.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <locale>
#include <stdexcept>
#include <string>

#include "base/number_grouping.h"

namespace {

/// Numeric punctuation with a chosen separator and grouping.
class Punct : public std::numpunct<char> {
public:
    // std::numpunct's public calls forward to the protected do_ functions, so overriding those two
    // is enough to change the separator and the group sizes.
    Punct(char separator, std::string grouping) : separator_(separator), grouping_(std::move(grouping)) {}

protected:
    char do_thousands_sep() const override { return separator_; }
    std::string do_grouping() const override { return grouping_; }

private:
    char separator_;
    std::string grouping_;
};

class NumberGrouping : public testing::Test {
protected:
    // The injected locale outlives a test, so it is reset here; otherwise the next test would
    // start with this one's punctuation.
    void TearDown() override { ResetNumberGroupingLocale(); }
    static void Use(char separator, const std::string& grouping) {
        // The new locale owns the Punct and deletes it with its last reference, so nothing here
        // may delete it or keep a pointer to it.
        SetNumberGroupingLocale(std::locale(std::locale::classic(), new Punct(separator, grouping)));
    }
};

// INT64_MIN is the hard case: its magnitude, 9223372036854775808, does not fit in int64_t, so the
// sign cannot simply be removed by negating.
TEST_F(NumberGrouping, TheInjectedPunctuationGroupsEveryAmountOfFourOrMoreDigits) {
    Use('.', "\3");
    const struct {
        int64_t number;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1.000"},
        {1000000, "1.000.000"},
        {999999999, "999.999.999"},
        {4294967295LL, "4.294.967.295"},
        {-1234567, "-1.234.567"},
        {INT64_MIN, "-9.223.372.036.854.775.808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(FormatNumberGrouped(c.number), c.text);
    }
}

// Each character's value is a group size, counted from the right. With "\3\2", 123455678 splits
// into 678, then 55, 34 and 12.
TEST_F(NumberGrouping, GroupSizesFollowTheGroupingStringAndItsEnd) {
    const struct {
        const char* grouping;
        const char* text;
    } cases[] = {
        {"\3\2", "12,34,55,678"},  // the last size repeats
        {"\3\177", "123455,678"},  // CHAR_MAX: no further grouping
        {"\4", "1,2345,5678"},
        {"", "123455678"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Use(',', c.grouping);
        EXPECT_EQ(FormatNumberGrouped(int64_t{123455678}), c.text);
    }
}

// One char cannot hold a multi-byte UTF-8 separator, only its first byte such as \xE2, and a '\0'
// would end the text early. A blank stands in for these.
TEST_F(NumberGrouping, ASeparatorOutsidePlainAsciiIsWrittenAsABlank) {
    for (char separator : {'\xE2', '\x1F', '\0'}) {
        SCOPED_TRACE(static_cast<int>(separator));
        Use(separator, "\3");
        EXPECT_EQ(FormatNumberGrouped(int64_t{1234567}), "1 234 567");
    }
}

TEST_F(NumberGrouping, TheCLocalesGroupNothing) {
    SetNumberGroupingLocale(std::locale::classic());
    EXPECT_EQ(FormatNumberGrouped(int64_t{1234567}), "1234567");
    try {
        // The std::locale constructor throws when the system lacks the named locale, which skips
        // the rest instead of failing.
        SetNumberGroupingLocale(std::locale("C.UTF-8"));
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "no C.UTF-8 locale on this system";
    }
    EXPECT_EQ(FormatNumberGrouped(int64_t{1234567}), "1234567");
}

TEST_F(NumberGrouping, TheBufferFormIsCutAndTerminated) {
    Use(',', "\3");
    char buffer[6];
    // The filler shows up in the comparison if the terminator is not written.
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    FormatNumberGrouped(1234567, buffer, sizeof buffer);
    // Six bytes hold five characters of "1,234,567" and the terminator.
    EXPECT_STREQ(buffer, "1,234");
    FormatNumberGrouped(12, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "12");
}

}  // namespace
