// Tests of localisation: the language list and choice, the text tables by number, the lookups and the
// argument substitution.
#include "assets/legacy/localisation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/assets_boundary.h"
#include "assets/legacy/string_table.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "base/log.h"
#include "platform/locale.h"
#include "support/localisation_writers.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using TestSupport::ClilocFile;
using TestSupport::ClilocRecord;

namespace {

// Checks localisation against small files written to a temporary folder. SetUp makes that folder
// current, restarts the file manager and replaces the locale source and the AssetsBoundary hooks
// with lambdas over these globals, so a test picks the profile language, the configured language
// and the item-name setting by assigning to them. Most tests then call InitLocalisation and go
// through Lookup for a text by number or Format for argument substitution; the file format tests
// fill a ClilocTable directly with LoadClilocFile. The globals outlive a test, so SetUp resets
// them each time.
std::string g_locale;
std::string g_configuredLanguage;
bool g_englishItemNames = false;
std::vector<std::u16string> g_censored;

/// Runs in a folder of its own with a language list, English and German texts, and the hooks of its own.
class LocalisationTest : public testing::Test {
protected:
    // The folder is made current before the file manager starts, because the tests name their
    // files relative to it. The globals are reset before the hooks that read them are installed.
    void SetUp() override {
        savedCwd_ = fs::current_path();
        fs::current_path(dir_.Path());
        SetCommandLineArgs({"client"});
        FileManager::shutdown();
        FileManager::init();
        g_locale = "en_US.UTF-8";
        g_configuredLanguage.clear();
        g_englishItemNames = false;
        g_censored.clear();
        Platform::SetLocaleNameSource([] { return g_locale; });
        AssetsBoundary& assets = GetAssetsBoundary();
        // Returning false stands for "no language configured" and leaves the choice to the
        // profile's locale. A non-empty value is handed over even if no such language exists,
        // which the "espanol" case relies on.
        assets.readUserLanguageCode.StandIn([](char* out, size_t size) {
            if (g_configuredLanguage.empty()) return false;
            std::snprintf(out, size, "%s", g_configuredLanguage.c_str());
            return true;
        });
        assets.englishItemNames.StandIn([] { return g_englishItemNames; });
        // Keeps a copy before overwriting, so a test can check exactly which pieces were sent for
        // censoring. The text is masked in place and keeps its length: "rude" becomes "****".
        assets.censorText.StandIn([](char16_t* text) {
            g_censored.emplace_back(text);
            for (; *text != 0; ++text) *text = u'*';
        });
        // The codes differ in case and one is four letters long, so matching without regard to
        // case and the cut to three letters both get exercised. English is not listed and has to
        // come from the built-in default record.
        dir_.WriteFile("language/langcode.iff",
                       TestSupport::LangCodeFile({{"DEU", 3, "German", "Germany"},
                                                  {"fra", 4, "French", "France"},
                                                  {"KORX", '?', "Korean", "Korea"}}));
        // The German file below lacks 1050000 and 1060001, so those two can only be answered from
        // here. The last text holds a two-byte and a three-byte UTF-8 sequence to check the
        // conversion to UTF-16.
        dir_.WriteFile("cliloc.enu", ClilocFile({{1044060, "ingot"},
                                                 {1050000, "only English"},
                                                 {1060000, "~1_AMOUNT~ gold"},
                                                 {1060001, "caf\xC3\xA9 \xE3\x81\x82"}}));
        dir_.WriteFile("cliloc.deu", ClilocFile({{1044060, "Barren"}, {1060000, "~1_BETRAG~ Gold"}}));
    }
    // Runs also after tests that already shut localisation down or never started it, so
    // ShutdownLocalisation has to accept being called with nothing loaded. The working directory
    // is restored here because dir_ is destroyed only after TearDown, and the process must have
    // left the folder by then.
    void TearDown() override {
        ShutdownLocalisation();
        GetAssetsBoundary().Reset();
        Platform::SetLocaleNameSource(nullptr);
        FileManager::shutdown();
        fs::current_path(savedCwd_);
    }

    // With quiet at 0 an unknown number yields an error text; a nonzero quiet yields an empty
    // string. The result is copied out before the local buffer goes away.
    static std::u16string Lookup(uint32_t number, int32_t quiet = 0) {
        CWideString text;
        return CliLocLookup(text, number, 0, quiet).GetText();
    }
    // Works on a text given by the caller rather than one from the tables: out carries the text in
    // and the result back. The number serves for error messages and for the rules tied to certain
    // numbers, such as forced raw arguments or censoring.
    static std::u16string Format(const char16_t* text, const char16_t* arguments, uint32_t number = 1,
                                 bool raw = false, bool censor = false) {
        CWideString out(text);
        CliLocLookupWithArgs(out, arguments, number, raw, censor);
        return out.GetText();
    }

    TestSupport::TempDir dir_;
    fs::path savedCwd_;
};

// The comparison of codes is case-sensitive on purpose: an accepted choice comes back in upper
// case ("DEU"), the fallback as the default record's "enu". The last case shows that a configured
// language overrides the profile even when it is unknown: "espanol" on a German profile gives
// English, not German.
TEST_F(LocalisationTest, TheLanguageComesFromTheProfileThenTheSetting) {
    const struct {
        const char* locale;
        const char* configured;
        const char* code;
        int index;
        const char* name;
    } cases[] = {
        {"en_US.UTF-8", "", "ENU", 0, "English"},
        {"de_DE.UTF-8", "", "DEU", 3, "German"},
        {"xyz", "", "enu", 0, "English"},  // an unknown profile language: English
        {"ko_KR", "", "KOR", 1, "Korean"},  // the record's code is "kor", cut from "KORX"
        {"en_US", "FRA", "FRA", 4, "French"},
        {"de_DE", "espanol", "enu", 0, "English"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.configured);
        g_locale = c.locale;
        g_configuredLanguage = c.configured;
        // The locale and the setting are assigned before this call, and each case shuts down
        // again, so no case sees the language chosen by the one before.
        InitLocalisation();
        EXPECT_STREQ(GetLanguageCode(), c.code);
        EXPECT_EQ(GetLanguageIndex(), c.index);
        EXPECT_STREQ(GetCurrentLanguageName(), c.name);
        ShutdownLocalisation();
    }
}

TEST_F(LocalisationTest, TheLanguageListFromItsFile) {
    InitLocalisation();
    // Codes match in either case: the file holds "DEU" and "fra", and both are found here with the
    // case swapped.
    EXPECT_EQ(GetLanguageId("deu"), 3);
    EXPECT_EQ(GetLanguageId("FRA"), 4);
    EXPECT_EQ(GetLanguageId("kor"), 0);  // "?" gives 0
    EXPECT_EQ(GetLanguageId("xyz"), 101);  // the default record's
    EXPECT_EQ(GetLanguageId(nullptr), 101);
    EXPECT_STREQ(GetDefaultLanguageCode(), "enu");
    ASSERT_NE(GetCurrentLanguage(), nullptr);
    EXPECT_EQ(GetCurrentLanguage()->country, "United States");
    EXPECT_TRUE(IsLatinLanguage("ESP"));
    EXPECT_FALSE(IsLatinLanguage("jpn"));
    EXPECT_TRUE(IsCensoredCliloc(1076226));
    EXPECT_FALSE(IsCensoredCliloc(1076227));
    // An added code is found regardless of case. "iff" is refused; it is the extension of the
    // language list itself, langcode.iff, not of a language's texts.
    AddLanguageCode("ita");
    AddLanguageCode("iff");
    EXPECT_TRUE(HasLanguageCode("ITA"));
    EXPECT_FALSE(HasLanguageCode("iff"));
}

// The current language is asked first and English second; only a number that neither has gives the
// error text, or nothing when quiet. CliLocLookupEnglish skips the German text, so 1044060 gives
// "ingot" there and "Barren" through Lookup.
TEST_F(LocalisationTest, GermanKeepsTheEnglishTextsUnderneath) {
    g_locale = "de_DE";
    InitLocalisation();
    EXPECT_EQ(Lookup(1044060), u"Barren");
    EXPECT_EQ(Lookup(1050000), u"only English");  // cliloc.deu lacks it
    EXPECT_EQ(Lookup(1060001), u"caf\u00E9 \u3042");
    EXPECT_EQ(Lookup(999), u"Error (MegaCliloc) : StringId Not Found : 999");
    EXPECT_EQ(Lookup(999, 1), u"");
    CWideString english;
    EXPECT_EQ(std::u16string(CliLocLookupEnglish(english, 1044060).GetText()), u"ingot");
    ASSERT_NE(LocalisationInternal::EnglishTable(), nullptr);
    EXPECT_EQ(LocalisationInternal::CurrentTable()->code, "deu");
}

// French is in the language list but has no text file, so lookups fall through to English. In the
// second half only German is left, and 1050000, which only the English file held, becomes an error
// text. The shutdown between the halves makes the second start read the files anew.
TEST_F(LocalisationTest, AMissingLanguageFileLeavesEnglishAndAMissingEnglishFileTheLanguage) {
    g_locale = "fr_FR";
    InitLocalisation();  // no cliloc.fra
    EXPECT_EQ(Lookup(1044060), u"ingot");
    ShutdownLocalisation();
    fs::remove(dir_.Path() / "cliloc.enu");
    g_locale = "de_DE";
    InitLocalisation();
    EXPECT_EQ(Lookup(1044060), u"Barren");
    EXPECT_EQ(Lookup(1050000), u"Error (MegaCliloc) : StringId Not Found : 1050000");
}

TEST_F(LocalisationTest, LongTextsAreCutAndARecordCutByTheEndIsDropped) {
    // A text of 48080 bytes is kept whole, while one of 50000 comes back as its first 4080 bytes.
    // Record 3 proves that the reader still steps over the full stored length of a cut text.
    std::string file = ClilocFile({{1, std::string(50000, 'a')}, {2, std::string(48080, 'b')}, {3, "ok"}});
    // A last record whose text passes the end of the file.
    file += std::string("\x04\x00\x00\x00\x00\x10\x00", 7) + "short";
    dir_.WriteFile("cut.enu", file);
    ClilocTable table;
    LoadClilocFile(table, "cut.enu");
    ASSERT_EQ(table.texts.count(1), 1u);
    EXPECT_EQ(table.texts[1], std::string(4080, 'a'));
    EXPECT_EQ(table.texts[2].size(), 48080u);
    EXPECT_EQ(table.texts[3], "ok");
    // Uses count because operator[] would insert an empty entry for a missing number.
    EXPECT_EQ(table.texts.count(4), 0u);
    // A header cut short, and a missing file: nothing.
    dir_.WriteFile("tiny.enu", "abc");
    ClilocTable empty;
    LoadClilocFile(empty, "tiny.enu");
    LoadClilocFile(empty, "absent.enu");
    EXPECT_TRUE(empty.texts.empty());
}

TEST_F(LocalisationTest, ADamagedTextFileKeepsTheRecordsBeforeTheDamageAndIsNamedInOneWarning) {
    // Record 1 lies at bytes 6 to 16, record 2 at 16 to 26.
    const std::string whole = ClilocFile({{1, "one"}, {2, "two"}});
    // The whole file is 26 bytes: the 6-byte header and two records of 7 bytes plus 3 of text.
    // Three more bytes end it at 29, inside a number; cutting it to 25 takes the last letter of
    // "two", so only record 1 remains.
    const struct {
        const char* name;
        std::string bytes;
        const char* what;  // in the warning; empty: no warning
        size_t texts;
    } cases[] = {
        {"a whole file", whole, "", 2},
        {"cut inside a record's number", whole + std::string("\x03\x00\x00", 3),
         "the record at byte 26 is cut short at byte 29", 2},
        {"cut inside a text", whole.substr(0, 25), "the text of number 2 at byte 16 is cut short at byte 25",
         1},
        {"cut inside the header", "abc", "it is shorter than its 6-byte header", 0},
        {"empty", "", "it is shorter than its 6-byte header", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir_.WriteFile("damaged.enu", c.bytes);
        ClilocTable table;
        // Two cases give the same warning: end the log's run of equal lines so each is written.
        LogInternal::EndRepeatRun();
        // Capturing starts after the run is ended, so anything that call may write stays out of
        // the compared text.
        testing::internal::CaptureStderr();
        LoadClilocFile(table, "damaged.enu");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(table.texts.size(), c.texts);
        if (c.texts > 0) {
            EXPECT_EQ(table.texts[1], "one");
        }
        // Comparing the entire output also proves that there is one warning and no more, and none
        // for the whole file.
        EXPECT_EQ(err, *c.what == 0
                           ? std::string()
                           : "warning: The localised text file " + (dir_.Path() / "damaged.enu").string() +
                                 " is damaged: " + c.what + "\n");
    }
}

TEST_F(LocalisationTest, ArgumentsAreSubstituted) {
    InitLocalisation();
    // Arguments are split at TABs and chosen by the digits after "~"; a name such as _AMOUNT is
    // ignored. An argument of the form "#number" is replaced by that number's text unless raw. On
    // an error the message replaces the whole text, so "x~2~" loses its "x"; the message gives the
    // token first and the text's number last.
    const struct {
        const char16_t* text;
        const char16_t* arguments;
        uint32_t number;
        bool raw;
        const char16_t* result;
    } cases[] = {
        {u"~1_AMOUNT~ gold", u"500", 1, false, u"500 gold"},
        {u"~1_AMOUNT~ gold", u"#1044060", 1, false, u"ingot gold"},
        {u"~1_AMOUNT~ gold", u"#1044060", 1, true, u"#1044060 gold"},
        {u"~1_AMOUNT~ gold", u"#1044060", 1041473, false, u"#1044060 gold"},  // raw forced for this number
        {u"~2~, ~1~", u"a\tb", 1, false, u"b, a"},
        {u"[~1~][~2~][~3~]", u"a\t\tc", 1, false, u"[a][][c]"},  // an empty piece is an empty argument
        {u"~3~", u"a\tb", 42, false, u"Error (TID): Token Out of Range : 3 : 42"},
        {u"x~2~", u"a\t", 42, false, u"Error (TID): Token Out of Range : 2 : 42"},  // a final TAB starts none
        {u"~0~", u"a", 42, false, u"Error (TID): Token Out of Range : 0 : 42"},
        {u"5\\~6", u"a", 1, false, u"5\\~6"},
        {u"~#1044060~ and ~1~", u"x", 1, false, u"ingot and x"},
        {u"~#12~", u"x", 7, false, u"Error (TID): Token Out of Range : 12 : 7"},
        {u"~1~", u"#12", 7, false, u"Error (TID): Provided Token Out of Range : 12 : 7"},
        {u"open ~1", u"x", 1, false, u"open x"},  // no closing "~": the text ends
        {u"plain", u"", 1, false, u"plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(Format(c.text, c.arguments, c.number, c.raw), c.result);
    }
    // Null arguments mean no substitution at all, so the token stays in the text.
    EXPECT_EQ(Format(u"unchanged ~1~", nullptr), u"unchanged ~1~");
}

TEST_F(LocalisationTest, TokensUseEnglishTextsAndCensoringWhenAsked) {
    g_locale = "de_DE";
    InitLocalisation();
    EXPECT_EQ(Format(u"~1~", u"#1044060"), u"Barren");
    // Set after InitLocalisation and still effective, so the setting is read at each substitution
    // and not once at start.
    g_englishItemNames = true;
    EXPECT_EQ(Format(u"~1~", u"#1044060"), u"ingot");
    // Only the argument is masked; the surrounding "<" and ">" are not. The next line gets the
    // same result with the censor flag off, from the number alone.
    EXPECT_EQ(Format(u"<~1~>", u"rude", 1, false, true), u"<****>");
    EXPECT_EQ(Format(u"<~1~>", u"rude", 1076226), u"<****>");  // censored for this number
    EXPECT_EQ(g_censored, std::vector<std::u16string>({u"rude", u"rude"}));
}

// One file is written for each startup name with the extension of the English profile. The exact
// counts show that start-up loads these tables and that shutdown releases them all.
TEST_F(LocalisationTest, StartUpLoadsTheTenStringTables) {
    for (const char* name : kStartupStringTables) {
        TestSupport::StringTableContents contents;
        contents.tableName = name;
        contents.texts = {u"text"};
        dir_.WriteFile(std::string("language/") + name + ".enu", StringTableFile(contents));
    }
    InitLocalisation();
    EXPECT_EQ(GetLoadedStringTableCount(), 10u);
    EXPECT_NE(FindStringTable("optnkzql", GetLanguageCode(), "optnkzql", false), nullptr);
    ShutdownLocalisation();
    EXPECT_EQ(GetLoadedStringTableCount(), 0u);
}

}  // namespace
