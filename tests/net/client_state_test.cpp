// Tests of the client state: safe folder names, the word lists and their files, name checks, the facet table,
// the map-file mask and the setup and agreement files.
#include "net/client_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "base/log.h"
#include "base/time_source.h"
#include "frame/main_loop.h"
#include "net/body_conversion.h"
#include "net/facet_table.h"
#include "net/feature_flags.h"
#include "net/login_flow.h"
#include "net/net_boundary.h"
#include "net/user_folders.h"
#include "net/word_lists.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using TestSupport::ReadFile;
using TestSupport::TempDir;

namespace {

/// Every test runs in a fresh working folder with the file manager rooted there, the user folders under
/// it, and the client state at its start.
class ClientStateFiles : public ::testing::Test {
protected:
    void SetUp() override {
        savedCwd_ = fs::current_path();
        fs::current_path(dir_.Path());
        Save("XDG_DATA_HOME", (dir_.Path() / "documents").string());
        Save("XDG_CONFIG_HOME", (dir_.Path() / "shared").string());
        Save("KZ_SETTINGS_FILE", (dir_.Path() / "registry.txt").string());
        SetCommandLineArgs({"client"});
        FileManager::shutdown();
        FileManager::init();
        Reset();
        BuildUserFolders(GetDocumentsRoot(), GetSharedRoot());
    }

    void TearDown() override {
        Reset();
        FileManager::shutdown();
        fs::current_path(savedCwd_);
        for (const auto& [name, value] : savedEnv_) {
            if (value.empty()) {
                unsetenv(name.c_str());
            } else {
                setenv(name.c_str(), value.c_str(), 1);
            }
        }
    }

    static void Reset() {
        ClientStateInternal::ResetForTests();
        WordListsInternal::ResetForTests();
        FeatureFlagsInternal::ResetForTests();
        StoreCurrentFacet(0);
        g_loginSettings.clientLogin = 2;  // no first-run rule writing into kz.cfg
    }

    void Save(const std::string& name, const std::string& value) {
        const char* old = std::getenv(name.c_str());
        savedEnv_.emplace_back(name, old != nullptr ? old : "");
        setenv(name.c_str(), value.c_str(), 1);
    }

    void Write(const std::string& relative, const std::string& content) const {
        dir_.WriteFile(relative, content);
    }
    std::string Read(const std::string& relative) const { return ReadFile(dir_.Path() / relative); }

    TempDir dir_;
    fs::path savedCwd_;
    std::vector<std::pair<std::string, std::string>> savedEnv_;
};

// --- Safe folder names ---------------------------------------------------------------------------

TEST(SafeFileName, HostileNamesStayOneFolderInsideTheirParent) {
    struct Case {
        const char* name;
        const char* safe;
    };
    const Case cases[] = {
        {"Lost Lands", "Lost Lands"},  // nothing to change
        {"..", ""},
        {".", ""},
        {"../..", ""},
        {"a/../b", "a_b_"},
        {"..\\..\\escape", "escape_"},
        {"/etc/passwd", "etc_passwd_"},
        {"C:\\Windows", "C_Windows_"},
        {"Bob.", "Bob_"},
        {"Lands ", "Lands_"},
        {"Sh\x01"
         "ard\n",
         "Sh_ard_"},  // control characters
        {"\x7f", "_"},
        {"*?<>|\"", ""},
    };
    const fs::path parent = "/base/user";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string safe = MakeSafeFileName(c.name);
        EXPECT_EQ(safe, c.safe);
        if (safe.empty()) continue;
        EXPECT_EQ(safe.find_first_of("/\\"), std::string::npos);
        EXPECT_NE(safe, ".");
        EXPECT_NE(safe, "..");
        EXPECT_EQ((parent / safe).lexically_normal().parent_path(), parent);
    }
}

TEST(SafeFileName, CharacterFolderNeedsThreeUsableParts) {
    EXPECT_EQ(GetCharacterFolder("acct", "Lost Lands", "Bob"), "acct\\Lost Lands\\Bob");
    EXPECT_EQ(GetCharacterFolder("acct", "../x", "Bob"), "acct\\x_\\Bob");
    EXPECT_EQ(GetCharacterFolder("acct", "..", "Bob"), "");
    EXPECT_EQ(GetCharacterFolder("acct", "Shard", ""), "");
    // The character name is taken from a 30-byte copy.
    EXPECT_EQ(GetCharacterFolder("a", "s", std::string(40, 'c')), "a\\s\\" + std::string(29, 'c'));
    char out[260];
    EXPECT_TRUE(JoinPath3("a", "b", "c", out));
    EXPECT_STREQ(out, "a\\b\\c");
    EXPECT_FALSE(JoinPath3(std::string(300, 'x').c_str(), "b", "c", out));
    EXPECT_STREQ(out, "");
}

TEST_F(ClientStateFiles, HostileShardAndCharacterNamesCannotWriteOutsideTheRoot) {
    g_loginSettings.acctId = "acct";
    g_loginChoices.shardName = "../../escape";
    g_loginChoices.characterName = "Bob";
    fs::create_directories(dir_.Path() / "acct/escape_/Bob");
    ASSERT_TRUE(SaveCharacterSetup());
    EXPECT_TRUE(fs::exists(dir_.Path() / "acct/escape_/Bob" / kCharacterSetupFileName));

    // A name that is nothing but separators names no folder: the bare file is written instead.
    g_loginChoices.characterName = "..";
    ASSERT_TRUE(SaveCharacterSetup());
    EXPECT_TRUE(fs::exists(dir_.Path() / kCharacterSetupFileName));

    // The account's folder for the agreement stays inside the accounts' folder.
    g_loginSettings.acctId = "../../../../escape";
    ASSERT_TRUE(WriteAgreementFile());
    EXPECT_TRUE(fs::exists(fs::path(GetUserFolder(kAccountsUserFolder)) / "escape_" / kAgreementFileName));
    // Nothing appeared where the unsafe names would have led.
    EXPECT_FALSE(fs::exists(dir_.Path().parent_path() / "escape"));
    EXPECT_FALSE(fs::exists(dir_.Path() / "escape"));
    EXPECT_FALSE(fs::exists(dir_.Path() / "documents/escape"));
}

// --- Ignore and word lists -----------------------------------------------------------------------

TEST(IgnoreList, RecordsRoundTripWithTheirExactLayout) {
    const std::vector<IgnoreEntry> entries = {{"Alice", 0x11223344u}, {std::string(40, 'n'), 7}};
    const Bytes bytes = SerializeIgnoreList(entries);
    ASSERT_EQ(bytes.size(), 2 * kIgnoreRecordSize);
    EXPECT_EQ(bytes[0], 'A');
    EXPECT_EQ(bytes[5], 0);
    EXPECT_EQ(bytes[30], 0x44);  // serial little-endian after the 30-byte name
    EXPECT_EQ(bytes[33], 0x11);
    EXPECT_EQ(bytes[34 + 29], 0);  // a long name keeps its terminator

    const std::vector<IgnoreEntry> back = ParseIgnoreList(bytes.data(), bytes.size(), kMaxIgnoreEntries);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, "Alice");
    EXPECT_EQ(back[0].serial, 0x11223344u);
    EXPECT_EQ(back[1].name, std::string(29, 'n'));

    // A record cut short is dropped; a full file keeps only the list's capacity.
    EXPECT_EQ(ParseIgnoreList(bytes.data(), bytes.size() - 1, kMaxIgnoreEntries).size(), 1u);
    const Bytes many = SerializeIgnoreList(std::vector<IgnoreEntry>(20, {"x", 1}));
    EXPECT_EQ(ParseIgnoreList(many.data(), many.size(), kMaxIgnoreEntries).size(), kMaxIgnoreEntries);
    // A name without any terminator in its 30 bytes is read as 29 characters.
    Bytes unterminated(kIgnoreRecordSize, 'z');
    EXPECT_EQ(ParseIgnoreList(unterminated.data(), unterminated.size(), 1)[0].name, std::string(29, 'z'));
}

TEST(ObsceneWordList, FileFormatRoundTripsAndReadsLineEndsAsText) {
    const Bytes bytes = SerializeObsceneWordList({u"ab", u"\u00e9"});
    // Each unit plus 13, little-endian; each word followed by 23.
    EXPECT_EQ(bytes, (Bytes{'a' + 13, 0, 'b' + 13, 0, 23, 0, 0xE9 + 13, 0, 23, 0}));
    EXPECT_EQ(ParseObsceneWordList(bytes.data(), bytes.size()),
              (std::vector<std::u16string>{u"ab", u"\u00e9"}));

    struct Case {
        const char* label;
        std::vector<char16_t> chars;  // before the shift
        std::vector<std::u16string> words;
    };
    const Case cases[] = {
        {"CR LF is one line end", {'a', 13, 10, 'b'}, {u"a", u"b"}},
        {"LF CR is one line end", {'a', 10, 13, 'b'}, {u"a", u"b"}},
        {"two LF leave an empty line, skipped", {'a', 10, 10, 'b', 10}, {u"a", u"b"}},
        {"a last word without a line end", {'x', 'y'}, {u"xy"}},
        {"characters beyond 29 are dropped", std::vector<char16_t>(35, 'q'), {std::u16string(29, u'q')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Bytes raw;
        for (char16_t ch : c.chars) {
            raw.push_back(static_cast<uint8_t>(ch + 13));
            raw.push_back(0);
        }
        raw.push_back(0x55);  // an odd last byte is ignored
        EXPECT_EQ(ParseObsceneWordList(raw.data(), raw.size()), c.words);
    }

    std::vector<std::u16string> many(120, u"w");
    const Bytes full = SerializeObsceneWordList(many);
    EXPECT_EQ(ParseObsceneWordList(full.data(), full.size()).size(), kMaxObsceneWords);
}

TEST_F(ClientStateFiles, ListsAreSavedAndLoadedThroughTheirFiles) {
    LoadObsceneWordList();  // no files: empty lists
    EXPECT_TRUE(GetObsceneWordList().empty());
    EXPECT_TRUE(GetIgnoreList().empty());

    GetObsceneWordList() = {u"darn", u"heck"};
    GetIgnoreList() = {{"Pest", 0x1234}};
    GetConferenceIgnoreList() = {{"Loud", 0x99}, {"Louder", 0x98}};
    ASSERT_TRUE(SaveObsceneWordList(0));
    ASSERT_TRUE(SaveObsceneWordList(1));
    EXPECT_EQ(Read(kIgnoreListFileName).size(), kIgnoreRecordSize);
    EXPECT_EQ(Read(kConferenceIgnoreListFileName).size(), 2 * kIgnoreRecordSize);

    WordListsInternal::ResetForTests();
    LoadObsceneWordList();
    EXPECT_EQ(GetObsceneWordList(), (std::vector<std::u16string>{u"darn", u"heck"}));
    ASSERT_EQ(GetIgnoreList().size(), 1u);
    EXPECT_EQ(GetIgnoreList()[0].name, "Pest");
    EXPECT_EQ(GetConferenceIgnoreList().size(), 2u);

    EXPECT_TRUE(IsSerialInIgnoreList(0x1234));
    EXPECT_FALSE(IsSerialInIgnoreList(0x99));
    EXPECT_TRUE(IsSerialInConferenceIgnoreList(0x99));
    // An ignored serial whose object has body 987 is not ignored.
    GetNetBoundary().objectGraphic.StandIn([](uint32_t serial) { return serial == 0x1234 ? 987 : 400; });
    EXPECT_FALSE(IsSerialInIgnoreList(0x1234));
    EXPECT_TRUE(IsSerialInConferenceIgnoreList(0x99));
}

TEST(SpeechKeywords, RecordsAreReadUntilOneIsCutShort) {
    const Bytes bytes = {0x00, 0x10, 0x00, 0x04, 'b', 'a', 'n', 'k',  //
                         0x01, 0x02, 0x00, 0x03, 'b', 'u', 'y',       //
                         0x00, 0x11, 0x00, 0x04, 'b', 'a', 'n', 'k',  // a second id for the same text
                         0x00, 0x20, 0x00, 0x09, 's', 'h'};           // cut short
    const SpeechKeywordTable table = ParseSpeechKeywords(bytes.data(), bytes.size());
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table.begin()->first, "bank");
    EXPECT_EQ(table.count("bank"), 2u);
    EXPECT_EQ(table.find("buy")->second, 0x0102);
}

// --- Character names -----------------------------------------------------------------------------

TEST(CharacterName, ValidationTable) {
    struct Case {
        const char* name;
        int invalid;
    };
    const Case cases[] = {
        {"Aldric", 0},
        {"O'Brien", 0},  // one apostrophe between letters
        {"Mary-Ann Le Clair", 0},
        {"Ann St. Clair", 1},  // full stop and blank are two separators
        {"Lordan", 1},         // begins with a title
        {"gm Bob", 1},
        {"Seer", 1},
        {"Anna  Lee", 1},  // two separators in a row
        {"Anna-'Lee", 1},
        {"9Lives", 1},  // first character not a letter
        {" Bob", 1},
        {"", 1},
        {"Bob9", 1},
        {"Bob_the", 1},
        {"Bob Admin", 1},  // a forbidden word as a whole word
        {"Admin-Bob", 1},
        {"Badminton", 0},  // ...but not inside another word
        {"Bob Administer", 0},
        {"Badmin Admin", 1},  // a whole word after the same letters inside another
        {"Customer Service", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ValidateCharacterName(c.name), c.invalid);
    }
    EXPECT_EQ(ValidateCharacterName(nullptr), 1);
}

// --- Facet table ---------------------------------------------------------------------------------

TEST_F(ClientStateFiles, FacetRowsInBothVariants) {
    struct Row {
        const char* name;
        int32_t width, height, wrapWidth, wrapHeight;
        int a1, b1, c1, a2, b2, c2;
        uint8_t flag;
    };
    const Row rows[kFacetCount] = {
        {"Orvane", 7168, 4096, 5120, 4096, 2, 1, 0, 52, 51, 50, 1},
        {"Ithmere", 7168, 4096, 5120, 4096, 46, 45, 44, 55, 54, 53, 0},
        {"Kostrel", 2304, 1600, 2304, 1600, 29, 28, 27, 64, 63, 62, 0},
        {"Dunmar", 2560, 2048, 2560, 2048, 36, 35, 34, 36, 35, 34, 0},
        {"Sarune Islands", 1448, 1448, 1448, 1448, 41, 40, 39, 41, 40, 39, 0},
        {"Vel Kar", 1280, 4096, 1280, 4096, 49, 48, 47, 67, 66, 65, 0},
    };
    for (int variant = 0; variant < 2; ++variant) {
        SetCharacterListFlags(variant == 0 ? 0 : 1u << 15);
        for (int facet = 0; facet < kFacetCount; ++facet) {
            SCOPED_TRACE(testing::Message() << "variant " << variant << " facet " << facet);
            const Row& r = rows[facet];
            EXPECT_TRUE(IsValidFacet(facet));
            EXPECT_STREQ(GetFacetName(facet), r.name);
            EXPECT_EQ(GetFacetMapWidth(facet), r.width);
            EXPECT_EQ(GetFacetMapHeight(facet), r.height);
            EXPECT_EQ(GetFacetWrapWidth(facet), r.wrapWidth);
            EXPECT_EQ(GetFacetWrapHeight(facet), r.wrapHeight);
            EXPECT_EQ(GetFacetFileIdA(facet), variant == 0 ? r.a1 : r.a2);
            EXPECT_EQ(GetFacetFileIdB(facet), variant == 0 ? r.b1 : r.b2);
            EXPECT_EQ(GetFacetFileIdC(facet), variant == 0 ? r.c1 : r.c2);
            EXPECT_EQ(GetFacetFlag(facet), r.flag);
        }
    }
}

TEST_F(ClientStateFiles, FacetAboveFiveKeepsTheCurrentFacetAndNeverGivesSizeZero) {
    ASSERT_TRUE(StoreCurrentFacet(2));
    for (int facet : {6, 7, 255, -1}) {
        SCOPED_TRACE(facet);
        EXPECT_FALSE(IsValidFacet(facet));
        EXPECT_FALSE(StoreCurrentFacet(facet));
        EXPECT_EQ(GetCurrentFacet(), 2);
        EXPECT_STREQ(LogInternal::LastLine(), ("Unknown facet " + std::to_string(facet) + ".\n").c_str());
        EXPECT_STREQ(GetFacetName(facet), "Unknown");
        // Callers divide by these: the current facet's row answers.
        EXPECT_EQ(GetFacetMapWidth(facet), 2304);
        EXPECT_EQ(GetFacetWrapHeight(facet), 1600);
        EXPECT_EQ(GetFacetFileIdC(facet), 27);
    }
}

TEST_F(ClientStateFiles, CurrentFacetFlagAndFacetNamesInText) {
    EXPECT_EQ(GetCurrentFacetFlag(), 1);  // facet 0's flag
    StoreCurrentFacet(3);
    EXPECT_EQ(GetCurrentFacetFlag(), 0);
    SetCharacterListFlags(1u << 2);
    EXPECT_EQ(GetCurrentFacetFlag(), 1);

    EXPECT_EQ(FindFacetInText("Welcome to Dunmar, traveller"), 3);
    EXPECT_EQ(FindFacetInText("Orvane and Ithmere"), 0);
    EXPECT_EQ(FindFacetInText("somewhere else"), kUnknownFacet);
    EXPECT_EQ(FindFacetInText(nullptr), kUnknownFacet);
}

// --- Files of the data folder and the character ---------------------------------------------------

TEST_F(ClientStateFiles, MapFileMaskTestsEveryMapButTheSecond) {
    struct Case {
        std::vector<int> present;
        uint16_t mask;
    };
    const Case cases[] = {
        {{}, 0},
        {{0}, 0x3},  // bit 1 comes with bit 0
        {{1}, 0},    // the second map's file is never tested
        {{0, 2, 15}, 0x8007},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        for (int i = 0; i < 16; ++i)
            fs::remove(dir_.Path() / ("map" + std::to_string(i) + "LegacyMUL.kzp"));
        for (int i : c.present)
            Write("map" + std::to_string(i) + "LegacyMUL.kzp", "x");
        EXPECT_EQ(ComputeMapFileMask(), c.mask);
        EXPECT_EQ(GetMapFileMask(), c.mask);
    }
}

TEST_F(ClientStateFiles, SetupFileReadsBothFormsAndRoundTrips) {
    // The older form: five values of each table, no header.
    std::string older;
    for (uint16_t v : {11, 12, 13, 14, 15, 21, 22, 23, 24, 25})
        older += {static_cast<char>(v), 0};
    Write(kCharacterSetupFileName, older);
    g_playerSpeech.selectedEntry = 2;
    ASSERT_TRUE(LoadCharacterSetup());
    EXPECT_EQ(g_playerSpeech.speechHue, 13);
    EXPECT_EQ(g_playerSpeech.emoteHue, 23);
    EXPECT_EQ(g_playerSpeech.speechHues[5], 52);  // untouched beyond five

    // The character's own file wins over the bare one, and keeps all seven.
    g_loginSettings.acctId = "acct";
    g_loginChoices.shardName = "Lost Lands";
    g_loginChoices.characterName = "Bob";
    fs::create_directories(dir_.Path() / "acct/Lost Lands/Bob");
    g_playerSpeech.speechHues[6] = 1234;
    g_playerSpeech.emoteHues[6] = 4321;
    ASSERT_TRUE(SaveCharacterSetup());
    const std::string saved = Read(std::string("acct/Lost Lands/Bob/") + kCharacterSetupFileName);
    EXPECT_EQ(saved.rfind(kCharacterSetupHeader, 0), 0u);
    EXPECT_EQ(saved.size(), std::string(kCharacterSetupHeader).size() + 28);

    g_playerSpeech = PlayerSpeechSettings{};
    g_playerSpeech.selectedEntry = 6;
    ASSERT_TRUE(LoadCharacterSetup());
    EXPECT_EQ(g_playerSpeech.speechHue, 1234);
    EXPECT_EQ(g_playerSpeech.emoteHue, 4321);

    // A file of neither form changes nothing.
    Write(std::string("acct/Lost Lands/Bob/") + kCharacterSetupFileName, "garbage ver 2\n");
    EXPECT_FALSE(LoadCharacterSetup());
    EXPECT_EQ(g_playerSpeech.speechHue, 1234);
}

TEST_F(ClientStateFiles, AgreementIsAcceptedPerAccount) {
    EXPECT_FALSE(WriteAgreementFile());  // no account
    EXPECT_FALSE(HasAcceptedAgreement());
    g_loginSettings.acctId = "player1";
    EXPECT_FALSE(HasAcceptedAgreement());
    ASSERT_TRUE(WriteAgreementFile());
    EXPECT_TRUE(HasAcceptedAgreement());

    const fs::path file = fs::path(GetUserFolder(kAccountsUserFolder)) / "player1" / kAgreementFileName;
    EXPECT_EQ(ReadFile(file), std::to_string(kAgreementVersion));
    std::FILE* out = std::fopen(file.c_str(), "wb");
    std::fputs(" = 999\n", out);
    std::fclose(out);
    EXPECT_FALSE(HasAcceptedAgreement());
    out = std::fopen(file.c_str(), "wb");
    std::fputs("\t=1 trailing", out);
    std::fclose(out);
    EXPECT_TRUE(HasAcceptedAgreement());

    g_loginSettings.acctId = "player2";
    EXPECT_FALSE(HasAcceptedAgreement());
}

TEST(BodyConversion, LinesOfFiveNumbersFillTheirRow) {
    const BodyConvRow untouched = BodyConvTable[100];
    EXPECT_TRUE(ApplyBodyConvLine("400 401 -1 402 403 # comment"));
    EXPECT_EQ(BodyConvTable[400], (BodyConvRow{401, -1, 402, 403}));
    EXPECT_FALSE(ApplyBodyConvLine("100 1 2 3"));      // four numbers
    EXPECT_FALSE(ApplyBodyConvLine("100 1 2 # 3 4"));  // the comment cuts it short
    EXPECT_FALSE(ApplyBodyConvLine("16384 1 2 3 4"));  // outside the table
    EXPECT_FALSE(ApplyBodyConvLine("-1 1 2 3 4"));
    EXPECT_FALSE(ApplyBodyConvLine("100 99999999999 2 3 4"));
    EXPECT_EQ(BodyConvTable[100], untouched);
    BodyConvTable[400] = {-1, -1, -1, -1};
}

TEST(ClockOffset, FourStampExchangeIsKeptOnlyWhenTheRoundTripIsShort) {
    // Server clock 500 ms ahead, 200 ms each way, 10 ms at the server: offset 500.
    EXPECT_TRUE(ComputeClockOffset(1000, 1700, 1710, 1410));
    EXPECT_EQ(GetClockOffset(), 500);
    // A round trip of exactly one second tells nothing; the last good offset stays.
    EXPECT_FALSE(ComputeClockOffset(0, 1000, 1000, 1000));
    EXPECT_EQ(GetClockOffset(), 500);
    EXPECT_TRUE(ComputeClockOffset(0, -300, -290, 10));  // server behind
    EXPECT_EQ(GetClockOffset(), -300);
}

}  // namespace
