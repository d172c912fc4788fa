// Tests of the locale reader: the environment's order and the three-letter codes.
#include "platform/locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Covers a language alone, a region without its own entry (en_ZA reads as ENU), an encoding or @
// suffix, letter case, and names that give "def".
TEST(Locale, NamesGiveTheirThreeLetterCodes) {
    const struct {
        const char* locale;
        const char* code;
    } cases[] = {
        {"en_US.UTF-8", "ENU"}, {"en_GB", "ENG"},       {"en", "ENU"},       {"en_ZA.UTF-8", "ENU"},
        {"de_DE.UTF-8", "DEU"}, {"de_AT@euro", "DEA"},  {"fr_FR", "FRA"},    {"fr_CA", "FRC"},
        {"es_ES", "ESP"},       {"ja_JP.eucJP", "JPN"}, {"ko_KR", "KOR"},    {"zh_TW", "CHT"},
        {"xyz", "def"},         {"C", "def"},           {"POSIX", "def"},    {"", "def"},
        {"EN_us", "ENU"},
    };
    for (const auto& c : cases) EXPECT_EQ(Platform::LanguageCodeForLocale(c.locale), c.code) << c.locale;
}

/// Sets the three variables for one test and puts them back.
class LocaleEnvironment : public testing::Test {
protected:
    // Each value is copied into a string before its variable is unset, because the pointer from
    // getenv may not outlive the change.
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            if (const char* value = std::getenv(kNames[i])) saved_[i] = value;
            unsetenv(kNames[i]);
        }
    }
    void TearDown() override {
        Platform::SetLocaleNameSource(nullptr);
        for (int i = 0; i < 3; ++i) {
            // A variable that was not set before is unset again, not left behind as an empty one.
            if (saved_[i]) {
                setenv(kNames[i], saved_[i]->c_str(), 1);
            } else {
                unsetenv(kNames[i]);
            }
        }
    }
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // Indexed like kNames; no value means the variable was absent, which differs from set but
    // empty.
    std::optional<std::string> saved_[3];
};

// The steps build on each other: LC_ALL is set while LANG still says French, and the source is
// installed while LC_ALL still says US English, so each answer shows which one takes precedence.
TEST_F(LocaleEnvironment, TheFirstSetVariableWinsAndASourceReplacesThem) {
    EXPECT_EQ(Platform::GetProfileLanguageCode(), "def");
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(Platform::GetProfileLanguageCode(), "FRA");
    EXPECT_FALSE(Platform::IsUsEnglishLocale());
    setenv("LC_MESSAGES", "", 1);  // empty: not set
    setenv("LC_ALL", "en_US.UTF-8", 1);
    EXPECT_EQ(Platform::GetUserLocaleName(), "en_US.UTF-8");
    EXPECT_TRUE(Platform::IsUsEnglishLocale());
    Platform::SetLocaleNameSource([] { return std::string("ko_KR"); });
    EXPECT_EQ(Platform::GetProfileLanguageCode(), "KOR");
}

}  // namespace
