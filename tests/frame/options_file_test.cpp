// Tests of the options file: which lines stay, the option lines written, the password lines, and the
// global and character files rewritten in place (never created), read back by the configuration reader.
#include "frame/options_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "audio/audio_options.h"
#include "base/log.h"
#include "frame/client_config.h"
#include "frame/config_keys.h"
#include "frame/option_store.h"
#include "frontend/frontend_options.h"
#include "game_windows/game_window_options.h"
#include "game_windows/new_item_prop_gump.h"
#include "gumps/gump_options.h"
#include "net/client_state.h"
#include "render/back_buffer.h"
#include "render/colors.h"
#include "render/spans.h"
#include "working_folder_test.h"

namespace fs = std::filesystem;

namespace {

// The line end is part of the text, so skipping this string's whole size lands on the first option
// line.
constexpr const char* kSeparatorLine = ";------------------------------\r\n";

/// The part of a file above its separator line.
std::string KeptPart(const std::string& text) { return text.substr(0, text.find(kSeparatorLine)); }

// The search moves on by one character after a hit, so overlapping hits count separately: "aa" is
// found twice in "aaa".
size_t CountOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

/// The options at their defaults in a fresh working folder.
class OptionsFileTest : public WorkingFolderTest {
protected:
    // The base fixture is set up first here and torn down last below, so both resets run inside
    // its lifetime.
    void SetUp() override {
        WorkingFolderTest::SetUp();
        ResetOptions();
    }
    // The options are globals. Without this reset, the values set by one test would reach the next
    // test in the same process.
    void TearDown() override {
        ResetOptions();
        WorkingFolderTest::TearDown();
    }
    // The reset calls come before the assignments, so the values given here stand even where a
    // reset touches the same option. Tests that expect no line for an option left at its default
    // depend on this starting state.
    static void ResetOptions() {
        ResetOptionDefaults();
        ResetOptionStoreForTests();
        GamePlayWindowSize = "640x480";
        g_fullScreenRes = "640x480";
        ItemPropsMode = ItemPropsModeName(kItemPropsFollowMouse);
        CustomizeBackpack.clear();
        SetUse565(false);
    }
};

// The key's token may be shorter than a row's name but not longer: "Sou" matches "Sound", "Soundx"
// does not. An empty token, as in "  =on", would be a leading part of every name, so it has to be
// refused separately.
TEST(OptionLine, TheSeparatorAndLinesWhoseFirstTokenMatchesARow) {
    using namespace std::string_view_literals;
    const struct {
        // A view carries its own length, which the last case needs: its "sv" literal keeps the
        // eight characters behind the NUL. Built from a plain literal, it would shrink to the
        // empty line already listed.
        std::string_view line;
        bool option;
    } cases[] = {
        {";------------------------------", true},
        {";-----------------------------", false},
        {"Sound=on", true},
        {"Sou=1", true},          // a leading part of "Sound"
        {" \tSoundVol 40", true},  // blanks before the key
        {"sound=off", true},      // a key the reader takes in any case: it must not outlive the option lines
        {"Soundx=1", false},
        {"use565=on", true},  // a deferred switch, written without its "$"
        {"%SpeechHue=5", true},
        {"GuildChatColor=5", false},  // the code-served key is "%GuildChatColor"
        {"AcctID=a", false},
        {"", false},
        {"  =on", false},
        {"\0Sound=on"sv, false},  // as the reader sees it: an empty line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        EXPECT_EQ(IsOptionLine(c.line), c.option);
    }
}

TEST_F(OptionsFileTest, KeptLinesStayInOrderAboveOneSeparatorAndTheOptionLines) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string kept;
    };
    // 608 characters in all, which must come back uncut.
    const std::string longLine = "Comment=" + std::string(600, 'x');
    // In the second case the SoundVol line goes, the empty lines before and after "Qa=1" stay, and
    // the two behind "Zb=2" are dropped. In the first case the empty lines become trailing ones
    // only once the separator and the option line are gone.
    const Case cases[] = {
        {"an old separator and old option lines go", {"AcctID=a", kOptionsSeparator, "Sound=on", "", ""},
         "AcctID=a\r\n"},
        {"empty lines go at the end only", {"", "Qa=1", "", "SoundVol=3", "Zb=2", "", ""}, "\r\nQa=1\r\n\r\nZb=2\r\n"},
        {"a long line is kept whole", {longLine}, longLine + "\r\n"},
        {"nothing kept", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = BuildOptionsFileText(c.lines, OptionsFileCopy::Global);
        EXPECT_EQ(KeptPart(text), c.kept);
        // One separator is due even when nothing is kept, and an old one in the input must not add
        // a second.
        EXPECT_EQ(CountOf(text, kSeparatorLine), 1U);
        // A switch is written at its default too, so this line is expected in each case. In the
        // first case it cannot be the old one, because KeptPart has just shown that nothing but
        // "AcctID=a" stands above the separator.
        EXPECT_NE(text.find("Sound=on\r\n"), std::string::npos);
    }
}

TEST_F(OptionsFileTest, OptionLinesFollowEachTablesRule) {
    Sound = false;
    // Colours are held here as five bits each of red, green and blue. 0x7C00 is red 31 with no
    // green or blue, and 31 * 8 = 248 gives "f8", hence "#f80000".
    ToolTipTextColor = 0x7C00;
    // All three parts are 31, so each becomes f8. The low three bits stay zero, which is why white
    // is not written as "#ffffff".
    CensoredBloodColor = 0x7FFF;
    SoundVol = 40;
    ItemPropsMode = "Always Up";
    const std::string text = BuildOptionsFileText({}, OptionsFileCopy::Global);
    const std::string options = text.substr(text.find(kSeparatorLine) + std::string(kSeparatorLine).size());
    // Switches: every row. Colours, numbers, fonts and texts: those away from their defaults. Integers:
    // every row.
    for (const char* line : {"Sound=off\r\n", "Music=on\r\n", "ToolTipTextColor=#f80000\r\n",
                             "CensoredBloodColor=#f8f8f8\r\n", "SoundVol=40\r\n", "BuffIconsGumpOrientation=1\r\n",
                             "ItemPropsMode=Always Up\r\n"}) {
        // BuffIconsGumpOrientation and Music are not set in this test, so their lines show that
        // integers and switches are written without a change.
        EXPECT_NE(options.find(line), std::string::npos) << line;
    }
    // Nothing here was changed from the fixture's starting state. The use565 switch is the
    // exception to the rule for switches: it gets no line while untouched.
    for (const char* key : {"PopupHelpTextColor=", "MusicVol=", "ToolTipFont=", "CustomizeBackpack=", "use565="}) {
        EXPECT_EQ(options.find(key), std::string::npos) << key;
    }
    EXPECT_LT(options.find("Sound=off"), options.find("ToolTipTextColor="));
    EXPECT_LT(options.find("SoundVol="), options.find("ItemPropsMode="));
}

TEST_F(OptionsFileTest, PasswordLinesLeaveTheCharactersCopyAlwaysAndTheGlobalOneUnderTheFlag) {
    // The switch is on, so a missing RememberAcctPW line below comes from the copy or the flag,
    // not from the option's value.
    RememberAcctPW = true;
    const std::vector<std::string> lines = {"AcctPassword=xyz", "NumPassTries=3", "acctpassword=abc",
                                            "AcctID=a"};
    const struct {
        const char* name;
        OptionsFileCopy copy;
        bool forget;
        bool passwordsStay;
    } cases[] = {
        {"global, remembered", OptionsFileCopy::Global, false, true},
        {"global, forgotten", OptionsFileCopy::Global, true, false},
        {"character, remembered", OptionsFileCopy::Character, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is a global that applies to the global copy. The last case shows the
        // character's copy losing its password lines even with the flag off.
        ForgetPasswordFlag = c.forget;
        const std::string text = BuildOptionsFileText(lines, c.copy);
        const std::string expectKept =
            c.passwordsStay ? "AcctPassword=xyz\r\nNumPassTries=3\r\nacctpassword=abc\r\nAcctID=a\r\n" : "AcctID=a\r\n";
        EXPECT_EQ(KeptPart(text), expectKept);
        // The whole text is searched, not just the kept part: the RememberAcctPW option line has
        // to go together with the password lines.
        EXPECT_EQ(text.find("RememberAcctPW=") != std::string::npos, c.passwordsStay);
    }
}

TEST_F(OptionsFileTest, TheGlobalFileIsRewrittenNeverCreatedAndReadsBack) {
    // No file exists yet, so this save must leave the folder without one.
    SaveOptionsFile();
    EXPECT_FALSE(fs::exists(dir_.Path() / "kz.cfg"));

    Write("kz.cfg", "AcctID=a\r\n;------------------------------\r\nSound=on\r\nSoundVol=9\r\n\r\n");
    Sound = false;
    SoundVol = 40;
    // The store's key ends in "$", while the line in the file is written without it.
    SetOptionBool(u"use565$", true);
    ItemPropsMode = "Always Up";
    SaveOptionsFile();
    const std::string text = Read("kz.cfg");
    EXPECT_EQ(KeptPart(text), "AcctID=a\r\n");
    // The old SoundVol=9 line must be replaced, not joined by a second one.
    EXPECT_EQ(CountOf(text, "SoundVol="), 1U);

    // The configuration reader takes the values back.
    Sound = true;
    // Each value is moved away from what was saved, and the store is emptied, so the checks below
    // can pass only if the reader brings the values back from the file.
    SoundVol = 255;
    ItemPropsMode.clear();
    ResetOptionStoreForTests();
    ASSERT_TRUE(LoadConfigFile("kz.cfg", false, ConfigKey::All));
    EXPECT_FALSE(Sound);
    EXPECT_EQ(SoundVol, 40);
    EXPECT_EQ(ItemPropsMode, "Always Up");
    EXPECT_TRUE(g_use565);
}

TEST_F(OptionsFileTest, TheCharactersCopyIsRewrittenNeverCreatedAndNeverHoldsPasswords) {
    const std::string characterFile = "acct/Shard One/Bob/kz.cfg";
    // These three names are the folders of characterFile, in the same order: account, shard,
    // character.
    g_loginSettings.acctId = "acct";
    g_loginChoices.shardName = "Shard One";
    g_loginChoices.characterName = "Bob";
    RememberAcctPW = true;
    Write("kz.cfg", "AcctPassword=xyz\r\n");
    SaveOptions();
    EXPECT_FALSE(fs::exists(dir_.Path() / characterFile));
    // The global copy keeps its password under the same settings that strip it from the
    // character's copy below.
    EXPECT_NE(Read("kz.cfg").find("AcctPassword=xyz"), std::string::npos);

    Write(characterFile, "AcctPassword=xyz\r\nJournalSaveFile=j.txt\r\n");
    SaveOptions();
    const std::string text = Read(characterFile);
    EXPECT_EQ(KeptPart(text), "JournalSaveFile=j.txt\r\n");
    EXPECT_EQ(text.find("RememberAcctPW"), std::string::npos);
    // This line was not in the file as written above, so it shows that the options were really
    // added.
    EXPECT_NE(text.find("Sound=on"), std::string::npos);
}

// A character's options file that cannot be written is named once, by its path on this system, whether the
// options or a key were being saved into it, and whichever save came first.
TEST_F(OptionsFileTest, AnUnwritableCharactersFileIsNamedOnceWithSlashesOnly) {
    const std::string characterFile = "tester/Lakeside/Rowan/kz.cfg";
    g_loginSettings.acctId = "tester";
    g_loginChoices.shardName = "Lakeside";
    g_loginChoices.characterName = "Rowan";
    Write("kz.cfg", "AcctID=tester\r\n");
    Write(characterFile, "JournalSaveFile=j.txt\r\n");
    // Without any write permission the file is read-only to everyone, root included.
    fs::permissions(dir_.Path() / characterFile,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ClientConfigInternal::ResetForTests();
    testing::internal::CaptureStderr();
    SaveOptions();
    SaveOptions();
    // The third failed write goes through the single-key path, which must share the once-only
    // message with the two full saves.
    WriteConfigKey(ConfigKey::Sound, "off", false);
    // This runs before the captured text is collected, so whatever it prints is part of the exact
    // comparison below.
    LogInternal::EndRepeatRun();
    const std::string err = testing::internal::GetCapturedStderr();
    fs::permissions(dir_.Path() / characterFile, fs::perms::owner_read | fs::perms::owner_write);
    // The comparison is exact, so three failed writes may leave just this one line.
    EXPECT_EQ(err, "error: \"" + (dir_.Path() / characterFile).string() + "\" is read-only and was left as it is.\n");
    EXPECT_EQ(Read(characterFile), "JournalSaveFile=j.txt\r\n");
    EXPECT_NE(Read("kz.cfg").find("Sound="), std::string::npos) << "the global file is still saved";
}

}  // namespace
