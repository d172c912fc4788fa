// The macro file: key lines, where the file is found, step texts, line ends, the limits of a macro and the
// warning that names a damaged file.
#include "frontend/macro_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "frontend/frontend_boundary.h"
#include "frontend/macro_runner.h"
#include "net/client_state.h"
#include "net/login_flow.h"
#include "platform/key_names.h"
#include "support/test_support.h"
#include "world/skill_names.h"
#include "world/spell_tables.h"

namespace {

namespace fs = std::filesystem;

// "keynames.txt" as the client's own table names the keys, one line per scan code.
std::string KeyNamesFile() {
    std::string text;
    // The position of a line is its scan code, so a code without a name still adds a bare CR LF.
    // Skipping it would move the later names onto the wrong keys.
    for (uint32_t code = 0; code < Platform::kNamedScanCodeCount; ++code) {
        text += Platform::KeyNameOfScanCode(code);
        text += "\r\n";
    }
    return text;
}

// A step line as the file stores it: "+" and the UTF-16 little-endian units, then CR LF.
std::string StepLine(std::u16string_view text) {
    std::string line = "+";
    // The low byte goes first, so 'S' becomes 53 00. The bytes are written raw, without the extra
    // carriage return that a saved file carries before a line feed byte.
    for (char16_t unit : text) {
        line += static_cast<char>(unit & 0xFF);
        line += static_cast<char>(unit >> 8);
    }
    // The closing CR LF are two single bytes, not UTF-16 units: the text "Say" gives 1 + 6 + 2 = 9
    // bytes.
    return line + "\r\n";
}

// Bytes written out, zeros included.
template <size_t N>
std::string Bytes(const char (&text)[N]) {
    // N counts the literal's closing zero, hence N - 1. The length has to be passed, because
    // building the string from the pointer alone would stop at the first zero inside a wide step.
    return std::string(text, N - 1);
}

bool g_serverFiles = false;

// Gives each test a temporary working folder with a whole key name table, a login of known names
// and an empty macro runner. The model, the login globals and the file manager are process-wide,
// so what SetUp changes is put back or cleared in TearDown to keep tests independent.
class MacroFileTest : public testing::Test {
protected:
    void SetUp() override {
        savedCwd_ = fs::current_path();
        // The folder changes before the file manager is started again, the same order the test
        // with one folder per case uses. The relative paths in the tests are meant to be found
        // below this folder.
        fs::current_path(dir_.Path());
        SetCommandLineArgs({"client"});
        FileManager::shutdown();
        FileManager::init();
        // Without this table no macro loads at all, so it must be in place before a test calls
        // Load.
        dir_.WriteFile("keynames.txt", KeyNamesFile());
        // These three names spell the path in kCharacter: account, shard, character. Change them
        // together with it, or Load writes to a folder the model does not look in.
        g_loginSettings.acctId = "tester";
        g_loginChoices.shardName = "Shard";
        g_loginChoices.characterName = "Bob";
        g_serverFiles = false;
        GetFrontEndBoundary().usesServerFiles.StandIn([] { return g_serverFiles; });
        ResetMacroRunner();
    }
    void TearDown() override {
        FreeMacros();
        ResetMacroRunner();
        GetFrontEndBoundary().usesServerFiles.Reset();
        g_loginChoices.shardName.clear();
        g_loginChoices.characterName.clear();
        g_loginSettings.acctId.clear();
        FileManager::shutdown();
        // Leaves the temporary folder before dir_ is destroyed together with the fixture; Windows,
        // for one, does not let a process remove its own current folder.
        fs::current_path(savedCwd_);
    }

    // The character's folder below the client folder.
    static constexpr const char* kCharacter = "tester/Shard/Bob/";

    /// Writes a macro file in the character's folder and loads it.
    const std::vector<MacroRecord>& Load(const std::string& bytes) {
        // Overwrites the file of an earlier Load in the same test. The list comes back by
        // reference, so a test that wants to edit it takes a copy first.
        dir_.WriteFile(std::string(kCharacter) + "macros2d.txt", bytes);
        LoadMacros();
        return GetMacroList();
    }

    TestSupport::TempDir dir_;
    fs::path savedCwd_;
};

// MacroStep stores the action as a plain number, so the enum is cast here. Argument and text
// default to 0 and empty, which is what a parsed step holds when its line gives neither.
MacroStep Step(MacroAction action, int32_t argument = 0, std::u16string text = {}) {
    return MacroStep{static_cast<int32_t>(action), argument, std::move(text)};
}

// ---- Key lines ----

TEST_F(MacroFileTest, KeyLinesTakeTheLastThreeFlagsAndMatchNamesWithoutCase) {
    struct Case {
        const char* line;
        bool loads;
        int32_t keyParam, virtualKey, ctrl, alt, shift;
    };
    // keyParam is the scan code shifted left by 16: F1 is 59, or 0x3B, which gives 0x003B0000. In
    // the first row the last three digits 1 0 1 become ctrl 1, alt 0, shift 1, and "Num 1" is left
    // as the name. "Space" holds no flags, so it is no key line and its block gives no macro.
    const Case cases[] = {
        // The name holds a "1" of its own: only the last three 0/1 bytes are flags.
        {"Num 1 1 0 1", true, 79 << 16, 0x23, 1, 0, 1},
        // A flag missing: the "1" of F1 becomes the first flag and the name is empty, which matches the first
        // empty key name (scan code 0).
        {"F1 0 0", true, 0, 0, 1, 0, 0},
        {"f1 0 1 0", true, 0x003B0000, 0x70, 0, 1, 0},
        {"F1 0 0 0", true, 0x003B0000, 0x70, 0, 0, 0},
        {"F1x 0 1 0", false, 0, 0, 0, 0, 0},
        {"Space", false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto& list = Load(std::string(c.line) + "\r\n" + StepLine(u"Say hi") + "########\r\n");
        // The size is asserted, not just expected, so that the reads of list[0] below cannot reach
        // into an empty list.
        ASSERT_EQ(list.size(), c.loads ? 1u : 0u);
        if (!c.loads) continue;
        EXPECT_EQ(list[0].keyParam, c.keyParam);
        EXPECT_EQ(list[0].virtualKey, c.virtualKey);
        EXPECT_EQ(list[0].ctrl, c.ctrl);
        EXPECT_EQ(list[0].alt, c.alt);
        EXPECT_EQ(list[0].shift, c.shift);
        EXPECT_EQ(list[0].stepCount, 1);
    }
}

TEST_F(MacroFileTest, WithoutKeyNamesNoMacroLoads) {
    // The macro file itself is well formed, so the empty list can come from nothing but the
    // missing table.
    fs::remove(dir_.Path() / "keynames.txt");
    EXPECT_TRUE(Load("F1 0 0 0\r\n" + StepLine(u"Say hi") + "########\r\n").empty());
}

// ---- Where the file is ----

TEST_F(MacroFileTest, TheOldFileIsCopiedOnceToTheNewNameAndLeftAlone) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;  // path, the text of its one step
        bool serverFiles;
        const char16_t* loaded;   // the step text that loads; null: none
        const char* copiedTo;     // the new file that must now exist; null: none
    };
    const std::string own = kCharacter;
    // In the server-stored row the character's own macros2d.txt exists too and must be passed over
    // for the common folder. In the row after it the mere presence of tempNewBuffWithFile keeps
    // the common file from loading, so the list stays empty.
    const Case cases[] = {
        {"old file only", {{own + "macros.txt", "old"}}, false, u"old", "tester/Shard/Bob/macros2d.txt"},
        {"both: only the new one is read", {{own + "macros.txt", "old"}, {own + "macros2d.txt", "new"}}, false,
         u"new", nullptr},
        {"no character file: the working folder's", {{"macros.txt", "work"}}, false, u"work", "macros2d.txt"},
        {"no character folder: the desktop folder's", {{"Desktop/tester/Shard/Bob/macros.txt", "desk"}}, false,
         u"desk", "Desktop/tester/Shard/Bob/macros2d.txt"},
        {"server-stored", {{"Desktop/common/macros.txt", "common"}, {own + "macros2d.txt", "own"}}, true,
         u"common", "Desktop/common/macros2d.txt"},
        {"server-stored while being replaced",
         {{"Desktop/common/macros.txt", "common"}, {"tempNewBuffWithFile", ""}}, true, nullptr, nullptr},
        {"nothing anywhere", {}, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, since a load can create macros2d.txt and that copy would be
        // found before the old file in the next case.
        TestSupport::TempDir folder;
        fs::current_path(folder.Path());
        // The file manager is restarted after the move into the case's folder, as in SetUp.
        FileManager::shutdown();
        FileManager::init();
        folder.WriteFile("keynames.txt", KeyNamesFile());
        for (const auto& [path, text] : c.files) {
            // Widens char by char, which is right for the plain ASCII words in the table.
            const std::u16string wide(text.begin(), text.end());
            // An empty text writes a file of no bytes, for the marker file of which only the
            // existence counts.
            folder.WriteFile(path, text.empty() ? "" : "F2 0 0 0\r\n" + StepLine(u"Say " + wide) + "########\r\n");
        }
        g_serverFiles = c.serverFiles;
        LoadMacros();
        const auto& list = GetMacroList();
        if (c.loaded == nullptr) {
            EXPECT_TRUE(list.empty());
        } else {
            ASSERT_EQ(list.size(), 1u);
            EXPECT_EQ(list[0].steps[0].text, c.loaded);
        }
        if (c.copiedTo != nullptr) {
            EXPECT_TRUE(fs::exists(folder.Path() / c.copiedTo));
        }
        // The old file stays as it was.
        for (const auto& [path, text] : c.files) EXPECT_TRUE(fs::exists(folder.Path() / path)) << path;
        // Steps back into the fixture's folder before the case's own folder is destroyed at the
        // end of this pass.
        fs::current_path(dir_.Path());
    }
}

TEST_F(MacroFileTest, NamesFromTheServerCannotLeadOutOfTheClientFolder) {
    // Shard and character climb with "..", and the account is an absolute path. None of them may
    // be used as a folder, so the load has to fall back to the file in the working folder.
    g_loginChoices.shardName = "../..";
    g_loginChoices.characterName = "../../etc";
    g_loginSettings.acctId = "/tmp";
    dir_.WriteFile("macros2d.txt", "F2 0 0 0\r\n" + StepLine(u"Say safe") + "########\r\n");
    LoadMacros();
    ASSERT_EQ(GetMacroList().size(), 1u);
    EXPECT_EQ(GetMacroList()[0].steps[0].text, u"safe");
    // Saving must succeed as well with such names, and must not put the file one folder up.
    EXPECT_TRUE(SaveMacros());
    EXPECT_FALSE(fs::exists(dir_.Path().parent_path() / "macros2d.txt"));
}

// ---- Step texts ----

TEST_F(MacroFileTest, EveryKeywordAndArgumentSurvivesFormatAndParse) {
    // The global skill table is emptied and given one name at index 3, with a count of 4 so that
    // the index is in range. It is emptied again at the end, because other tests share it.
    SkillNameTable = SkillNameRows();
    SkillNameTable.count = 4;
    std::snprintf(SkillNameTable.names[3], sizeof SkillNameTable.names[3], "%s", "Arms Lore");
    SpellTable();
    struct Case {
        MacroStep step;
        const char16_t* line;
    };
    using M = MacroAction;
    // The expected lines also fix the form of the text: an action without an argument keeps the
    // space after its keyword, and RecordArm writes two numbers after its word, zero here as
    // nothing is recorded.
    std::vector<Case> cases = {
        {Step(M::Say, 0, u"hello there"), u"Say hello there"},
        {Step(M::Walk, 4), u"Walk SE"},
        {Step(M::Open, 9), u"Open Mail"},
        {Step(M::Minimize, 0), u"Minimize Configuration"},
        {Step(M::Maximize, 2), u"Maximize Status"},
        {Step(M::UseSkill, 3), u"UseSkill Arms Lore"},
        {Step(M::CastSpell, 1), u"CastSpell Clumsy"},
        {Step(M::ArmDisarm, 1), u"Arm/Disarm LeftHand"},
        {Step(M::ArmDisarm, 2), u"Arm/Disarm RightHand"},
        {Step(M::Delay, 0, u"10"), u"Delay 10"},
        {Step(M::InvokeVirtue, 3), u"InvokeVirtue Valor"},
        {Step(M::SelectNext, 5), u"SelectNext Mobile"},
        {Step(M::Dress, 2), u"Dress Dress2"},
        {Step(M::Arm, 4), u"Arm Arm4"},
        {Step(M::UseObject, 14), u"UseObject SpellTrigger"},
        {Step(M::WarPeace), u"War/Peace "},
        {Step(M::RecordArm, 1), u"RecordArm RecordArm1 0 0"},
    };
    // Every other action with its first argument word, so that all 67 keywords are read back.
    for (int32_t action = 1; action <= kMacroActionCount; ++action) {
        const MacroArgument kind = MacroArgumentOf(action);
        const std::span<const MacroWord> words = MacroVocabulary(kind);
        // Kinds without a word list start at argument 0 and get a usable value below: "5" for
        // text, which also suits a delay, 3 for the one skill named above, and 1 for a spell the
        // table knows.
        MacroStep step{action, words.empty() ? 0 : words.front().value, {}};
        if (kind == MacroArgument::Text) step.text = u"5";
        if (kind == MacroArgument::Skill) step.argument = 3;
        if (kind == MacroArgument::Spell) step.argument = 1;
        // A null line means that the written form is not compared, just the way there and back.
        cases.push_back({step, nullptr});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(MacroKeyword(c.step.action));
        const std::u16string line = FormatMacroStep(c.step);
        if (c.line != nullptr) {
            EXPECT_EQ(line, c.line);
        }
        MacroStep read;
        ASSERT_TRUE(ParseMacroStep(line, read));
        // Compares the whole step, so an argument that slips into the text, or the other way
        // round, fails too.
        EXPECT_EQ(read, c.step);
    }
    SkillNameTable = SkillNameRows();
}

TEST_F(MacroFileTest, ArgumentsReadTheirWordsAndFallBackToTheirDefaults) {
    struct Case {
        const char16_t* line;
        int32_t action, argument;
        const char16_t* text;
    };
    // An unknown word and a missing one both give the default of the action, which is not 0
    // throughout: Arm/Disarm falls back to 2 and InvokeVirtue to 1. "lefthand" and "party" match
    // without regard to case, unlike the directions. In spoken text, runs of spaces shrink to one
    // and trailing spaces go.
    const Case cases[] = {
        {u"Say   spaced    out  ", 1, 0, u"spaced out"},
        {u"Walk sw", 5, 0, u""},            // directions are case-sensitive
        {u"Open Spellbook", 8, 5, u""},      // the old word of the mage's book
        {u"Arm/Disarm lefthand", 24, 1, u""},
        {u"Arm/Disarm", 24, 2, u""},
        {u"InvokeVirtue", 49, 1, u""},
        {u"SelectNearest party", 52, 2, u""},
        {u"Dress Dress9", 63, 0, u""},
        {u"UseObject Teapot", 67, 0, u""},
        {u"WresDisarm", 35, 0, u""},
        {u"WresStun", 36, 0, u""},
        {u"UseLastObject", 17, 0, u""},
        {u"ToggleReticleOn/Off", 56, 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line, c.line + std::char_traits<char16_t>::length(c.line)));
        MacroStep step;
        ASSERT_TRUE(ParseMacroStep(c.line, step));
        EXPECT_EQ(step.action, c.action);
        EXPECT_EQ(step.argument, c.argument);
        EXPECT_EQ(step.text, c.text);
    }
    // Starts from values that differ from the defaults, so that the check below proves a failed
    // parse clears the step instead of leaving the old content.
    MacroStep step{1, 2, u"x"};
    EXPECT_FALSE(ParseMacroStep(u"say hi", step));  // keywords are case-sensitive
    EXPECT_EQ(step, MacroStep{});
}

TEST_F(MacroFileTest, RecordedSetsTravelInTheFileButNotLayers24And25) {
    // A reference to the live set, not a copy: the save reads it and the load fills it again.
    DressSet& set = *FindDressSet(2);
    // Each slot gets its own value, so a value that comes back in the wrong slot is noticed.
    for (size_t i = 0; i < set.size(); ++i) set[i] = 0x40000100u + static_cast<uint32_t>(i);
    MacroRecord record;
    record.keyParam = 60 << 16;
    record.stepCount = 1;
    // The recorded items travel on the line of a RecordDress step, whose argument 2 picks the set;
    // the list needs such a step for the set to reach the file.
    record.steps[0] = Step(MacroAction::RecordDress, 2);
    ReplaceMacroList({record});
    ASSERT_TRUE(SaveMacros());
    const DressSet saved = set;
    // Wiped before loading, so that the values found afterwards must come from the file.
    set = {};
    LoadMacros();
    ASSERT_EQ(GetMacroList().size(), 1u);
    // Slots 0 to 16 return as saved; from index 17 on they stay at the zero set above, because the
    // file does not carry them.
    for (size_t i = 0; i < set.size(); ++i) EXPECT_EQ(set[i], i < 17 ? saved[i] : 0u) << "layer " << kDressLayers[i];
}

// ---- The file's bytes ----

TEST_F(MacroFileTest, SavedFileHoldsWideStepsWithACarriageReturnBeforeEveryLineFeedByte) {
    MacroRecord record;
    record.keyParam = 0x003B0000;
    record.virtualKey = 0x70;
    record.ctrl = 1;
    record.stepCount = 2;
    record.steps[0] = Step(MacroAction::Say, 0, u"hi");
    record.steps[1] = Step(MacroAction::Say, 0, u"\u010A");
    ReplaceMacroList({record});
    ASSERT_TRUE(SaveMacros());
    // The character has no folder yet: the file goes to the working folder.
    EXPECT_EQ(TestSupport::ReadFile(dir_.Path() / "macros2d.txt").substr(0, 10), "F1 1 0 0\r\n");
    // Creating the folder is enough to send the next save there. The first save did not create it.
    fs::create_directories(dir_.Path() / kCharacter);
    ASSERT_TRUE(SaveMacros());
    const std::string bytes = TestSupport::ReadFile(dir_.Path() / kCharacter / "macros2d.txt");
    // The unit 0x010A is the bytes 0A 01, written 0D 0A 01.
    const std::string expected = Bytes("F1 1 0 0\r\n+S\0a\0y\0 \0h\0i\0\r\n+S\0a\0y\0 \0\r\n\x01\r\n########\r\n");
    EXPECT_EQ(bytes, expected);
}

TEST_F(MacroFileTest, SaveAndLoadGiveTheSameList) {
    MacroRecord a;
    a.keyParam = 60 << 16;
    // A key line holds just the key's name and three flags, so the load has to derive virtualKey
    // from the name. The value must therefore fit the scan code: 60 is F2, 0x71, and 30 is A.
    a.virtualKey = 0x71;
    a.shift = 1;
    a.stepCount = 3;
    a.steps[0] = Step(MacroAction::Yell, 0, u"Run!");
    a.steps[1] = Step(MacroAction::Delay, 0, u"3");
    a.steps[2] = Step(MacroAction::Open, 4);
    // A macro without steps, which must survive as well: it is a key line followed directly by the
    // end line.
    MacroRecord b;
    b.keyParam = 30 << 16;
    b.virtualKey = 'A';
    b.alt = 1;
    ReplaceMacroList({a, b});
    ASSERT_TRUE(SaveMacros());
    LoadMacros();
    EXPECT_EQ(GetMacroList(), (std::vector<MacroRecord>{a, b}));
}

TEST_F(MacroFileTest, TheFourLineEndsReadAlike) {
    for (const char* end : {"\n", "\r", "\r\n", "\n\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        const std::string say = StepLine(u"Say a");
        // StepLine ends in CR LF, so its last two bytes are cut off and replaced by the line end
        // under test. The doubled end after the first macro leaves an empty line, which must be
        // skipped.
        const std::string file = std::string("F1 0 0 0") + end + say.substr(0, say.size() - 2) + end + "########" +
                                 end + end + "F2 0 0 1" + end + "########" + end;
        const auto& list = Load(file);
        // A two-byte end has to count as one in either order.
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].stepCount, 1);
        EXPECT_EQ(list[0].steps[0].text, u"a");
        EXPECT_EQ(list[1].shift, 1);
    }
}

TEST_F(MacroFileTest, BlocksKeepWhatReadsAndDropTheRest) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<int32_t> stepCounts;
    };
    std::string twelve;
    for (int i = 0; i < 12; ++i) twelve += StepLine(u"Say " + std::u16string(1, static_cast<char16_t>(u'a' + i)));
    // A macro keeps the steps before the first one that cannot be read: "Say b" after "Dance" is
    // not loaded, though the next block is. An unknown key drops its whole block, which leaves the
    // empty F2 macro, hence {0}. A step line without "+" is read as 8-bit text.
    const Case cases[] = {
        {"unknown keyword in the second step", "F1 0 0 0\r\n" + StepLine(u"Say a") + StepLine(u"Dance") +
                                                  StepLine(u"Say b") + "########\r\nF2 0 0 0\r\n" +
                                                  StepLine(u"Say c") + "########\r\n",
         {1, 1}},
        {"no end line, the last step not ended", "F1 0 0 0\r\n" + StepLine(u"Say a") + Bytes("+S\0a\0y\0 \0b\0"), {1}},
        {"unknown key skipped to its end line", "Nope 0 0 0\r\n" + StepLine(u"Say a") + "########\r\nF2 0 0 0\r\n########\r\n", {0}},
        {"twelve steps keep ten", "F1 0 0 0\r\n" + twelve + "########\r\nF2 0 0 0\r\n########\r\n", {10, 0}},
        {"8-bit step lines", "F1 0 0 0\r\nSay plain\r\n########\r\n", {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& list = Load(c.file);
        std::vector<int32_t> counts;
        for (const MacroRecord& record : list) counts.push_back(record.stepCount);
        EXPECT_EQ(counts, c.stepCounts);
    }
}

TEST_F(MacroFileTest, ADamagedFileKeepsItsGoodMacrosAndIsNamedInOneWarning) {
    const std::string sayA = "F1 0 0 0\r\n" + StepLine(u"Say a") + "########\r\n";
    std::string twelve = "F1 0 0 0\r\n";
    for (int i = 0; i < 12; ++i) twelve += StepLine(u"Say b");
    const struct {
        const char* name;
        std::string bytes;
        const char* what;                 // in the warning; empty: no warning
        std::vector<int32_t> stepCounts;  // of the macros kept
    } cases[] = {
        {"whole macros", sayA + "\r\n" + sayA, "", {1, 1}},
        {"a macro on no known key", "Nope 0 0 0\r\n" + StepLine(u"Say a") + "########\r\n" + sayA,
         "line 1 is not a key line with a known key name; its macro is not loaded but kept", {1}},
        {"a step that is none", "F1 0 0 0\r\n" + StepLine(u"Say a") + StepLine(u"Dance") + "########\r\n",
         "line 3 is not a step; it and the rest of its macro are kept unread", {1}},
        {"a file cut inside a step", sayA + "F2 0 0 0\r\n" + StepLine(u"Say a") + Bytes("+S\0a\0"),
         "line 4 starts a macro that the end of the file cuts short", {1, 1}},
        {"twelve steps", twelve + "########\r\n",
         "line 12 is a step past the tenth of its macro and is kept unread; 2 faults in all", {10}},
    };
    const std::string path = std::string(kCharacter) + "macros2d.txt";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        const auto& list = Load(c.bytes);
        const std::string err = testing::internal::GetCapturedStderr();
        std::vector<int32_t> counts;
        for (const MacroRecord& record : list) counts.push_back(record.stepCount);
        EXPECT_EQ(counts, c.stepCounts);
        // The complete output is compared, so a second warning fails as well as a wrong one. An
        // empty text in the table stands for silence.
        EXPECT_EQ(err, *c.what == 0 ? std::string()
                                    : "warning: The macro file " + (dir_.Path() / path).string() +
                                          " is damaged: " + c.what + "\n");
    }
}

// ---- What a load could not read ----

// A key name table cut short or missing is named by its own path, once however often the macros load;
// the macro file, which is whole, is not named. The table repaired, the macros load again.
TEST_F(MacroFileTest, AKeyNameTableCutShortOrMissingIsNamedOnceAndNotTheMacroFile) {
    const std::string file = "F1 0 0 0\r\n" + StepLine(u"Say one") + "########\r\nA 0 0 0\r\n" +
                             StepLine(u"Say two") + "########\r\n";
    std::string firstForty;
    // Codes count from 0, so forty lines name codes 0 to 39.
    for (uint32_t code = 0; code < 40; ++code) firstForty += Platform::KeyNameOfScanCode(code) + std::string("\r\n");
    const struct {
        const char* name;
        bool present;
        std::string table;
        const char* problem;
        size_t loaded;  // F1 (scan code 59) lies past the fortieth line, A (30) does not
    } cases[] = {
        {"cut after 40 lines", true, firstForty,
         "is damaged: it holds 40 of its 89 lines, so the keys of scan codes 40 to 88 have no name", 1},
        {"missing", false, "", "is missing", 0},
    };
    const fs::path table = dir_.Path() / "keynames.txt";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Loads with the whole table first, which shows that both macros are good before the table
        // is damaged.
        ASSERT_EQ(Load(file).size(), 2u);
        if (c.present) {
            dir_.WriteFile("keynames.txt", c.table);
        } else {
            fs::remove(table);
        }
        testing::internal::CaptureStderr();
        // Both loads run inside one capture, and the exact comparison below allows one warning for
        // the two of them.
        Load(file);
        // The world entry loads again, with the desktop.
        EXPECT_EQ(Load(file).size(), c.loaded);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "warning: The key name table " + table.string() + " " + c.problem +
                      "; macros on keys it does not name are not bound, and stay in the macro file\n");
        // The repair also prepares the next case, which must warn anew although a warning was
        // already given for the earlier one.
        dir_.WriteFile("keynames.txt", KeyNamesFile());
        testing::internal::CaptureStderr();
        EXPECT_EQ(Load(file).size(), 2u);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

// What the reader could not take goes back into the file with the next save, where it stood: the macro
// file is never rewritten with less than it held.
TEST_F(MacroFileTest, ASaveWritesBackWhatTheLoadCouldNotReadWhereItStood) {
    const std::string sayF1 = "F1 0 0 0\r\n" + StepLine(u"Say a") + "########\r\n";
    const std::string sayA = "A 0 1 0\r\n" + StepLine(u"Say b") + "########\r\n";
    std::string twelve = "F2 0 0 0\r\n";
    for (int i = 0; i < 12; ++i) twelve += StepLine(u"Say " + std::u16string(1, static_cast<char16_t>(u'a' + i)));
    twelve += "########\r\n";
    const std::string nope = "Nope 0 0 0\r\n" + StepLine(u"Say x") + "########\r\n";
    const struct {
        const char* name;
        std::string file;
        std::string saved;  // empty: the file as it was
    } cases[] = {
        {"a block on a key no name matches, between two macros", sayF1 + nope + sayA, ""},
        {"a line that is no key line, to its end line", sayF1 + "garbage\r\n" + StepLine(u"Say x") + "########\r\n" + sayA,
         ""},
        {"a step the reader does not know, and the rest of its block",
         "F1 0 0 0\r\n" + StepLine(u"Say a") + StepLine(u"Dance") + StepLine(u"Say b") + "########\r\n" + sayA, ""},
        {"steps past the tenth", twelve, ""},
        {"an unread block that the end of the file cuts short gets its end line",
         sayF1 + "Nope 0 0 0\r\n" + StepLine(u"Say x") + Bytes("+S\0a\0"), sayF1 + nope},
    };
    const fs::path path = dir_.Path() / kCharacter / "macros2d.txt";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // These files are damaged on purpose; the warning is captured and dropped, as its wording
        // is tested elsewhere.
        testing::internal::CaptureStderr();
        Load(c.file);
        testing::internal::GetCapturedStderr();
        // Saved straight after the load with nothing edited, so a difference in the bytes comes
        // from reading and writing alone.
        ASSERT_TRUE(SaveMacros());
        EXPECT_EQ(TestSupport::ReadFile(path), c.saved.empty() ? c.file : c.saved);
    }

    // Edited in the options window: the kept block stays before the macro it stood before, a new macro
    // goes to the end, and what the file held comes back once the key is known.
    testing::internal::CaptureStderr();
    // A copy, not a reference: it is edited below and handed back through ReplaceMacroList, the
    // way an edited list reaches the model.
    std::vector<MacroRecord> list = Load(sayF1 + nope + sayA);
    testing::internal::GetCapturedStderr();
    // The unread block is not part of the list, yet it must still be in the saved file after the
    // whole list has been replaced.
    ASSERT_EQ(list.size(), 2u);
    MacroRecord added;
    added.keyParam = 16 << 16;  // Q
    list[0].steps[0].text = u"c";
    list.push_back(added);
    ReplaceMacroList(list);
    ASSERT_TRUE(SaveMacros());
    const std::string sayF1Edited = "F1 0 0 0\r\n" + StepLine(u"Say c") + "########\r\n";
    EXPECT_EQ(TestSupport::ReadFile(path), sayF1Edited + nope + sayA + "Q 0 0 0\r\n########\r\n");
}

TEST_F(MacroFileTest, LongLinesAndTextsAreCut) {
    // 300 units must stay above kMacroTextLimit, or nothing is cut and the test proves nothing.
    const std::u16string longText(300, u'x');
    const auto& list = Load("F1 0 0 0\r\n" + StepLine(u"Say " + longText) + "########\r\n");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].steps[0].text.size(), kMacroTextLimit);
    // Built by hand, so its text has not been shortened by a load; formatting has to apply the
    // limit itself. The 4 is the length of "Say " with its space.
    MacroStep step = Step(MacroAction::Say, 0, longText);
    EXPECT_EQ(FormatMacroStep(step).size(), 4 + kMacroTextLimit);
}

}  // namespace
