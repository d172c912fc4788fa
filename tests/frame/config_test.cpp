// Tests of the configuration file: the key table, the line rules, the places and the writers.
#include "frame/client_config.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "assets/asset_options.h"
#include "audio/audio_options.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "base/log.h"
#include "chat/chat_options.h"
#include "frame/config_keys.h"
#include "frame/main_loop.h"
#include "frontend/frontend_options.h"
#include "game_windows/game_window_options.h"
#include "game_windows/new_item_prop_gump.h"
#include "gumps/gump_options.h"
#include "net/client_state.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "net/net_options.h"
#include "render/back_buffer.h"
#include "render/colors.h"
#include "render/game_view.h"
#include "render/render_options.h"
#include "render/spans.h"
#include "server_windows/server_window_options.h"
#include "support/test_support.h"
#include "world/world_options.h"

namespace fs = std::filesystem;
using TestSupport::ReadFile;
using TestSupport::TempDir;

namespace {

// The key names by number, as the configuration file's documentation lists them; number 23 has none.
const char* const kNamesByNumber[183] = {
    "CdRomDataPath", "CacheSize", "HdUsage", "PlayerName", "Password", "Sound", "SoundVol", "Music", "MusicVol",
    "ObscenityFilter", "ObsceneWord", "FilterPassword", "PageFlip", "GDIFullScreen", "FrameCounter",
    "SavePassword", "FullScreen", "FullScreenRes", "GamePlayWindowSize", "UserLanguageCodeString", "EditServer",
    "InternalServer", "UserCentral", nullptr, "ShowIntroAnim", "use565", "EnableMessenger", "KZMessengerPing",
    "autoLogIn", "OrderCacheOnStartup", "OrderCache", "RememberAcctPW", "GlobalQueue", "LoginServerFile",
    "LoginServer", "BackupLoginServer", "AcctID", "AcctLastName", "AcctPassword", "NextLoginKey", "DefaultChar",
    "MouseThread", "Mouse", "UseVerData", "SaveJournal", "JournalSaveFile", "JournalSaveUnicode",
    "NotorietyQuery", "UseCircleTrans", "CircleTransRadius", "CircleTransPos", "FilterPWOn", "Footsteps",
    "ShowTips", "LastTip", "CurrentVer", "BarkTimeModifier", "ScaleBarkTimes", "CombatHueColor", "FrameSkipping",
    "AllowPathfind", "HoldTabForCombat", "OffsetGumps", "AutoArrangeMinimized", "UnicodeSpeech", "AltKeyModNum",
    "Sound8Bit", "ReverseSpeakers", "ChatColorSelfText", "ChatColorSelfName", "ChatColorOpsText",
    "ChatColorOpsName", "ChatColorMutedText", "ChatColorMutedName", "ChatColorText", "ChatColorName",
    "ChatColorMenuOption", "ChatColorInput", "ChatColorSystemMessage", "ChatColorConferenceMenuBackground",
    "ChatColorCommandMenuBackground", "ChatColorUserListBackground", "ChatColorTextBackground",
    "ChatColorInputBackground", "ChatColorDialogBackground", "ChatFontNumber", "ChatSpaceWidth", "ChatAntiAlias",
    "BarkFontNumber", "ProfileColor1", "ProfileColor2", "HighlightColorInnocent", "HighlightColorFriend",
    "HighlightColorCanAttack", "HighlightColorCriminal", "HighlightColorEnemy", "HighlightColorMurderer",
    "AssumePlayAsGhost", "UseToolTips", "ToolTipFont", "ToolTipPreDelay", "ToolTipTextColor", "PopupHelpEnabled",
    "PopupHelpPreDelay", "PopupHelpTextColor", "PopupHelpTextFont", "PopupHelpSticky", "PopupHelpPersistant",
    "PartyMessageColor", "CensorFlesh", "CensorBlood", "CensoredBloodColor", "OmitBlood", "TranslationServer",
    "TranslationServerIPAddress", "TranslationServerTranslatorName", "TranslationServerSystranNFWMarker",
    "TranslationServerSystranTopicalGlossaries", "TranslationServerSystranDocumentType",
    "TranslationServerAutomatic", "SpamLimit", "AllowWindowResize", "FileManagerAddSearchPath",
    "GMHelpQueueLinesPerRequest", "GMHelpQueueMaxCharactersPerLine", "ColoredLighting", "ShadedFonts",
    "ClientFirstLaunch", "SkillReportDiff", "ShowIncomingNames", "StatReport", "LastServerID", "DarkNights",
    "AlwaysRun", "NewbieDesktop", "SaveDesktop", "CancelGumpOpen", "FilterWeather", "Season", "NumPassTries",
    "TreeCanopies", "Desolation", "CombatMusic", "ClientLogin", "ColorOutOfRange", "RuntimeDebugMsg",
    "ShiftForContext", "QuestionFlags", "DisableMenubar", "ItemPropsMode", "ItemPropsIcon", "HouseCacheSize",
    "CollectMetrics", "ObjectHandles", "GuildChatColor", "IgnoreGuildChat", "AllianceChatColor",
    "IgnoreAllianceChat", "ReduceFramerate", "AutoCastSpellTarget", "BuffIconsGumpOrientation",
    "BuffIconsGumpMinMinorAxisSize", "ShowBuffIconsGumpAtStartup", "CurrentStatusGump", "CurrentChatChannel",
    "ConferenceChatColor", "EnglishItemNames", "CustomizeBackpack", "FlyingAnimations", "LargeBankVaultGumps",
    "FilterBardMusic", "FilterCrafting", "FilterSpiritSpeak", "FilterPackSounds", "FilterVariousAnimals",
    "FilterVariousMonsters", "BlockWarOnPets", "BlockWarOnParty", "BlockWarOnFriendly", "BlockDismountOnWar",
    "OpenNewCorpses", "ReadableJournal", "ShowAllPublicHousing"};

// The numbers run from 0 to 182 and one of them has no name, which leaves 182 rows. The row at
// index 182 is the end marker: its name is null and its number is 183, the same value that
// LookupConfigKey() gives for an unknown name. A new key therefore moves the marker, the "unknown"
// value and the counts here together.
TEST(ConfigKeyTable, EveryKeyMapsNameToNumberAndBack) {
    int rows = 0;
    for (const ConfigKeyRow* row = ConfigKeyTable; row->name != nullptr; ++row) ++rows;
    EXPECT_EQ(rows, 182);
    EXPECT_EQ(ConfigKeyTable[182].number, 183);
    for (int32_t number = 0; number < 183; ++number) {
        SCOPED_TRACE(number);
        const char* name = kNamesByNumber[number];
        EXPECT_STREQ(GetConfigKeyName(number), name);
        if (name == nullptr) continue;
        EXPECT_EQ(LookupConfigKey(name), number);
        std::string upper = name;
        // The cast to unsigned char is needed because toupper() is undefined for a negative char.
        // The upper-case lookup shows that names are matched without regard to case.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(LookupConfigKey(upper.c_str()), number);
    }
    EXPECT_EQ(LookupConfigKey("NoSuchKey"), 183);
    EXPECT_EQ(LookupConfigKey(""), 183);
    EXPECT_EQ(GetConfigKeyName(183), nullptr);
    EXPECT_EQ(ConfigKey::Sound, 5);
    EXPECT_EQ(ConfigKey::ShowAllPublicHousing, 182);
}

// The table is almost sorted by number, and this pins down where it is not, so that a row moved by
// accident shows up. Code that searches the table by number must not rely on a sorted order.
TEST(ConfigKeyTable, RowsRunInNumberOrderExceptFourSwappedPairs) {
    std::vector<std::pair<int32_t, int32_t>> descents;
    for (int i = 1; ConfigKeyTable[i].name != nullptr; ++i) {
        // Each step down is recorded as the pair (row before, this row). OrderCache is 30 and
        // stands before 29, which gives {30, 29}; a table in full order would leave the list
        // empty.
        if (ConfigKeyTable[i].number < ConfigKeyTable[i - 1].number) {
            descents.emplace_back(ConfigKeyTable[i - 1].number, ConfigKeyTable[i].number);
        }
    }
    // OrderCache before OrderCacheOnStartup, Mouse before MouseThread, ToolTipPreDelay before ToolTipFont,
    // AllowWindowResize before SpamLimit.
    EXPECT_EQ(descents, (std::vector<std::pair<int32_t, int32_t>>{{30, 29}, {42, 41}, {100, 99}, {121, 120}}));
}

/// Every test runs in a fresh working directory with the file manager rooted there, the options at their
/// defaults and no character chosen.
class ConfigTest : public ::testing::Test {
protected:
    // The working folder is changed first and the file manager is started only afterwards, so that
    // it takes the temporary folder as its root. KZ_SETTINGS_FILE is pointed into the same folder,
    // which keeps the user's own settings out of the test. ResetState() comes last, after the
    // surroundings are in place.
    void SetUp() override {
        savedCwd_ = fs::current_path();
        fs::current_path(dir_.Path());
        if (const char* old = std::getenv("KZ_SETTINGS_FILE")) savedSettings_ = old;
        setenv("KZ_SETTINGS_FILE", (dir_.Path() / "registry.txt").c_str(), 1);
        SetCommandLineArgs({"client"});
        FileManager::shutdown();
        FileManager::init();
        ResetState();
    }

    // The options are reset while the file manager still runs, then the manager is shut down and
    // the working folder left, all before dir_ is destroyed with the fixture. An empty
    // savedSettings_ means that the variable was not set, and it is removed again.
    void TearDown() override {
        ResetState();
        FileManager::shutdown();
        fs::current_path(savedCwd_);
        if (savedSettings_.empty()) {
            unsetenv("KZ_SETTINGS_FILE");
        } else {
            setenv("KZ_SETTINGS_FILE", savedSettings_.c_str(), 1);
        }
    }

    // Brings the process-wide options back to a known start. The table tests also call it between
    // their rows, since a row may leave any option changed. An option that a test changes and that
    // is not covered here leaks into the next row and the next test.
    static void ResetState() {
        ResetOptionDefaults();
        ClientConfigInternal::ResetForTests();
        // The whole struct is replaced first; clientLogin is set to 2 only after that, because
        // this assignment would wipe it out again.
        g_loginSettings = LoginSettings{};
        g_loginChoices = LoginChoices{};
        // More than one login: loading does not switch the obscenity filter off and write it.
        g_loginSettings.clientLogin = 2;
        ForgetPasswordFlag = false;
        GamePlayWindowSize = "640x480";
        g_fullScreenRes = "640x480";
        ItemPropsMode = ItemPropsModeName(kItemPropsFollowMouse);
        CustomizeBackpack.clear();
        CurrentChatChannel.clear();
        LoginServerFile.clear();
        CdRomDataPath.clear();
        SetUse565(false);
        SelectFullScreenSize(640, 480);
        // A key that names the game server directly sets the connection's direct address.
        ClearDirectServer();
    }

    // These three names make up the folder of kCharacterFile: account, then shard, then character.
    // The fixture starts without them, and reads and writes then go to the working directory's
    // kz.cfg.
    void ChooseCharacter() {
        g_loginSettings.acctId = "acct";
        g_loginChoices.shardName = "Shard One";
        g_loginChoices.characterName = "Bob";
    }

    std::string Read(const std::string& relative) const { return ReadFile(dir_.Path() / relative); }
    void Write(const std::string& relative, const std::string& content) const { dir_.WriteFile(relative, content); }

    TempDir dir_;
    fs::path savedCwd_;
    std::string savedSettings_;
};

// Must stay in step with ChooseCharacter(), whose names give this path relative to the working
// folder.
constexpr const char* kCharacterFile = "acct/Shard One/Bob/kz.cfg";

// --- Lines and their effects ---------------------------------------------------------------------

struct LineCase {
    // The whole text of the file, so a row may hold several lines, blank lines or a last line
    // without its end.
    const char* content;
    // Runs after the load and holds the row's checks.
    std::function<void()> expect;
    // Runs after ResetState() and before the load. A row uses it to move an option away from the
    // value it expects; otherwise a line that did nothing could pass. Rows that leave it out get
    // this empty function.
    std::function<void()> before = [] {};
};

TEST_F(ConfigTest, LinesSetTheirOptions) {
    // In "Sound = on" the key ends at the first blank, so the value is "= on", which is no
    // on-word, and the flag goes off. "on " with a trailing blank fails the same way. Lines apply
    // in file order, so of two lines for one key the later one decides, and a last line without a
    // line end still counts.
    const LineCase cases[] = {
        // On-flags take "on" and "yes" only; the key ends at one separator, the value at a tab or line end.
        {"Sound=YES\r\n", [] { EXPECT_TRUE(Sound); }, [] { Sound = false; }},
        {"Sound=1\r\n", [] { EXPECT_FALSE(Sound); }},
        {"Sound = on\r\n", [] { EXPECT_FALSE(Sound); }},
        {"Sound=on \r\n", [] { EXPECT_FALSE(Sound); }},
        {" \tSound\ton\r\n", [] { EXPECT_TRUE(Sound); }, [] { Sound = false; }},
        {"sound=off\nSOUND=on\n", [] { EXPECT_TRUE(Sound); }, [] { Sound = false; }},
        {"Music=\r\nMusic\r\n", [] { EXPECT_TRUE(Music); }},
        {"NoSuchKey=off\r\n=on\r\n\r\n", [] { EXPECT_TRUE(Sound); }},
        // True-flags take numbers too; three-state flags keep their value for other words.
        {"EnableMessenger=1\r\n", [] { EXPECT_TRUE(EnableMessenger); }},
        {"EnableMessenger=TRUE\r\nEnableMessenger=maybe", [] { EXPECT_FALSE(EnableMessenger); }},
        {"AllowWindowResize=maybe\r\n", [] { EXPECT_TRUE(AllowWindowResize); }},
        {"AllowWindowResize=0\r\n", [] { EXPECT_FALSE(AllowWindowResize); }},
        // Set-only flags.
        {"RuntimeDebugMsg=yes\r\n", [] { EXPECT_FALSE(RuntimeDebugMsg); }},
        {"RuntimeDebugMsg=ON\r\n", [] { EXPECT_TRUE(RuntimeDebugMsg); }},
        {"ReduceFramerate=off\r\n", [] { EXPECT_TRUE(ReduceFramerate); }, [] { ReduceFramerate = true; }},
        // Clamps.
        {"ToolTipFont=20\r\n", [] { EXPECT_EQ(ToolTipFont, 12); }},
        {"ToolTipFont=-3\r\n", [] { EXPECT_EQ(ToolTipFont, 0); }},
        {"ToolTipPreDelay=50\r\nPopupHelpPreDelay=abc\r\n",
         [] {
             // 50 lies under the minimum of 100 and is raised to it. "abc" holds no number and
             // ends at the same minimum instead of leaving the old value.
             EXPECT_EQ(ToolTipPreDelay, 100);
             EXPECT_EQ(PopupHelpPreDelay, 100);
         }},
        {"SkillReportDiff=150\r\nLastServerID=-5\r\n",
         [] {
             // 150 is cut to the upper limit of 100, and a negative server number becomes 0.
             EXPECT_EQ(SkillReportDiff, 100);
             EXPECT_EQ(LastServerID, 0);
         }},
        {"BuffIconsGumpOrientation=7\r\nBuffIconsGumpMinMinorAxisSize=1\r\nShowBuffIconsGumpAtStartup=0\r\n",
         [] {
             // An orientation out of range falls back to 1 and is not pulled to the nearest end: 7
             // gives 1, while KeyEffects() shows that 3 is kept. The size has a minimum of 2, so 1
             // becomes 2.
             EXPECT_EQ(BuffIconsGumpOrientation, 1);
             EXPECT_EQ(BuffIconsGumpMinMinorAxisSize, 2);
             EXPECT_EQ(ShowBuffIconsGumpAtStartup, 0);
         }},
        {"DefaultChar=5\r\nNextLoginKey=258\r\n",
         [] {
             // 5 is out of range for the character and is ignored, so the 0 from the reset stays;
             // KeyEffects() has 3 being taken. The login key keeps only its low byte: 258 is 256 +
             // 2, which leaves 2.
             EXPECT_EQ(g_loginSettings.defaultChar, 0);
             EXPECT_EQ(g_loginSettings.nextLoginKey, 2);
         }},
        // Prefix matches; values keep their blanks.
        {"ItemPropsMode=Follow Mouse  \r\n", [] { EXPECT_EQ(ItemPropsMode, "Follow Mouse  "); }},
        {"CustomizeBackpack=polar bearskin\r\n", [] { EXPECT_EQ(BackpackStyle, 2); }},
        {"CustomizeBackpack=Leather\r\n", [] { EXPECT_EQ(BackpackStyle, 0); }},
        {"OrderCache=size,STARTUP\r\n", [] { EXPECT_TRUE(OrderCacheOnStartup); }},
        {"OrderCache=startup2\r\n", [] { EXPECT_FALSE(OrderCacheOnStartup); }},
        // Colours, numbers and texts.
        {"ChatColorText=#FF8000\r\nProfileColor1=16744448\r\nCombatHueColor=-5\r\n",
         [] {
             // "#FF8000" and 16744448 are the same colour in two spellings, and both are stored
             // with 5 bits per channel: red 255 >> 3 is 31, green 128 >> 3 is 16, blue is 0, and
             // 31 * 1024 + 16 * 32 is 0x7E00. A negative number is kept as written, not converted:
             // -5 stays -5.
             EXPECT_EQ(ChatColorText, 0x7E00);
             EXPECT_EQ(ProfileColor1, 0x7E00);
             EXPECT_EQ(CombatHueColor, -5);
         }},
        {"HighlightColorEnemy=16744448\r\n",
         [] {
             // One line fills two options. The converted colour 0x7E00 gets its lowest bit set and
             // becomes 0x7E01, and the number from the file is kept unconverted beside it.
             EXPECT_EQ(HighlightColorEnemy, 0x7E01);
             EXPECT_EQ(HighlightValueEnemy, 16744448);
         }},
        {"SoundVol=abc\r\nSpamLimit=12\r\nPartyMessageColor=70000\r\n",
         [] {
             // A value without digits reads as 0, so "abc" silences the sound. The party hue is
             // the low 16 bits of the colour: 70000 - 65536 is 4464.
             EXPECT_EQ(SoundVol, 0);
             EXPECT_EQ(g_loginSettings.spamLimit, 12);
             EXPECT_EQ(PartyMessageHue, 70000 & 0xFFFF);
         }},
        {"CurrentChatChannel=\r\n", [] { EXPECT_EQ(CurrentChatChannel, ""); },
         [] { CurrentChatChannel = "General"; }},
        {"AcctID=\r\nPlayerName=Ann Lee\r\nJournalSaveFile=j.txt\r\n",
         [] {
             // An empty account name does not overwrite the one already there, unlike the empty
             // chat channel in the row above, which does clear its option. Naming a journal file
             // also switches the saving of the journal on.
             EXPECT_EQ(g_loginSettings.acctId, "kept");
             EXPECT_EQ(g_loginSettings.playerName, "Ann Lee");
             EXPECT_TRUE(JournalSaveEnabled);
         },
         [] { g_loginSettings.acctId = "kept"; }},
        // Presentation and sizes.
        {"PageFlip=gdi\r\n",
         [] {
             // "gdi" is a word of its own for PageFlip: it leaves page flipping off and switches
             // the GDI option on instead. The next row shows its limit: once GDIFullScreen=off has
             // been read, a later PageFlip=gdi no longer switches the option on.
             EXPECT_FALSE(g_pageFlipOption);
             EXPECT_TRUE(g_gdiFullScreenOption);
         }},
        {"GDIFullScreen=off\r\nPageFlip=gdi\r\n", [] { EXPECT_FALSE(g_gdiFullScreenOption); }},
        {"FullScreenRes=1280x720\r\n",
         [] {
             // The text is kept as it was written, while the size in use is picked separately:
             // 1280x720 ends as 1024x768. Code that needs the real size must ask the two getters
             // and not parse g_fullScreenRes.
             EXPECT_EQ(g_fullScreenRes, "1280x720");
             EXPECT_EQ(GetFullScreenWidth(), 1024);
             EXPECT_EQ(GetFullScreenHeight(), 768);
         }},
        {"use565=Yes\r\n", [] { EXPECT_TRUE(g_use565); }},
        {"MouseThread=fast\r\nMouse=slow\r\n", [] { EXPECT_FALSE(MouseThread); }},
        // Popup help.
        {"PopupHelpEnabled=on\r\nPopupHelpSticky=1\r\nPopupHelpPersistant=no\r\n",
         [] {
             // "on" marks the popup help as chosen by the user but leaves PopupHelpEnabled itself
             // false, so the two flags have to be read apart.
             EXPECT_FALSE(PopupHelpEnabled);
             EXPECT_TRUE(PopupHelpChosenByUser);
             EXPECT_TRUE(PopupHelpSticky);
             EXPECT_FALSE(PopupHelpPersistant);
             EXPECT_FALSE(g_popupHelpPersistantSetting);
         }},
        {"ShowAllPublicHousing=1\r\n",
         [] {
             // The key sets the option and the request flag together.
             EXPECT_TRUE(ShowAllPublicHousing);
             EXPECT_TRUE(PublicHousingRequestFlag);
         }},
        // Login servers: read from a list file, ignored in a per-character read.
        {"LoginServer=10.0.0.1,7775\r\nLoginServer=login.example,7776\r\n",
         [] {
             // The size is an ASSERT because the lines after it index into the list. The first
             // entry is a dotted address with a port and is split into its parts. The second is
             // not, so the whole text, port included, is kept as the host name. Two lines give two
             // entries, and the first of them stays selected.
             ASSERT_EQ(g_loginSettings.loginServers.size(), 2u);
             EXPECT_EQ(g_loginSettings.loginServers[0].address[0], 10);
             EXPECT_EQ(g_loginSettings.loginServers[0].port, 7775);
             EXPECT_EQ(g_loginSettings.loginServers[1].hostName, "login.example,7776");
             EXPECT_EQ(g_loginSettings.selectedLoginServer, 0);
         }},
        // Stored passwords are scrambled on disk.
        {"AcctPassword=g'&lA?.\r\n", [] { EXPECT_EQ(g_loginSettings.acctPassword, "Zyx_42!"); }},
        {"AcctPassword=g'&lA?.\r\n", [] { EXPECT_EQ(g_loginSettings.acctPassword, ""); },
         [] { ForgetPasswordFlag = true; }},
    };
    // The reset comes before c.before(), or it would undo what the row has set up. The same file
    // name is used for each row and its content replaced. The load passes false, so the lines
    // count as those of a general file and not of a character's; the login server rows depend on
    // that.
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.content);
        ResetState();
        c.before();
        Write("lines.cfg", c.content);
        ASSERT_TRUE(LoadConfigFile("lines.cfg", false, ConfigKey::All));
        c.expect();
    }
}

// --- Every key sets its own option -----------------------------------------------------------------

std::string Text(bool value) { return value ? "1" : "0"; }
// The overloads let KZ_OPTION treat options of different types alike; the compiler picks by the
// option's declared type. An option of type uint32_t fits none of them exactly and fails to
// compile as ambiguous. A const char* would compile but land in the bool overload, since a pointer
// turns into bool before it turns into std::string. Such types need an overload of their own.
std::string Text(int32_t value) { return std::to_string(value); }
std::string Text(uint16_t value) { return std::to_string(value); }
// to_string() has no version for a byte, so the value is widened to int and printed as a number: 2
// gives "2", not the character with code 2.
std::string Text(uint8_t value) { return std::to_string(value); }
std::string Text(const std::string& value) { return value; }
std::string Text(const ConfiguredServer& server) {
    return std::to_string(server.address[0]) + "." + std::to_string(server.address[1]) + "." +
           std::to_string(server.address[2]) + "." + std::to_string(server.address[3]) + ":" +
           std::to_string(server.port) + (server.hostName.empty() ? "" : " " + server.hostName);
}
// The brackets keep the entries apart, so one server and two servers never give the same text; an
// empty list gives an empty text.
std::string Text(const std::vector<ConfiguredServer>& servers) {
    std::string text;
    for (const ConfiguredServer& server : servers) text += "[" + Text(server) + "]";
    return text;
}

/// One option that a configuration key sets: its name and its value as text.
struct OptionReading {
    // The option's expression exactly as it is written in the list, such as
    // "g_loginSettings.spamLimit". KeyEffects() must use the same spelling, as this is the key
    // into the snapshot.
    const char* name;
    // A plain function pointer is enough: the lambdas read globals and capture nothing, so they
    // convert to one. The value is read at the call and not when the table is built.
    std::string (*read)();
};
// Turns one expression into both its name and its reader, so the two cannot drift apart. An option
// left out of the list below is not watched: a key that changed it by mistake would go unnoticed
// in EveryKeySetsItsOwnOptionAndNoOther.
#define KZ_OPTION(option) OptionReading{#option, [] { return Text(option); }}
// Every option that a configuration key sets.
const OptionReading kOptionReadings[] = {
    // The frame's own and the main loop's.
    KZ_OPTION(CdRomDataPath), KZ_OPTION(ObscenityFilter), KZ_OPTION(FilterPWOn), KZ_OPTION(FullScreen),
    KZ_OPTION(GamePlayWindowSize), KZ_OPTION(ShowIntroAnim), KZ_OPTION(ClientFirstLaunch),
    KZ_OPTION(AllowWindowResize), KZ_OPTION(HoldTabForCombat), KZ_OPTION(LoginServerFile),
    KZ_OPTION(CollectMetrics), KZ_OPTION(ItemPropsMode), KZ_OPTION(CustomizeBackpack),
    KZ_OPTION(g_popupHelpStickySetting),
    KZ_OPTION(g_popupHelpPersistantSetting), KZ_OPTION(FrameSkipping), KZ_OPTION(ReduceFramerate),
    // Assets and audio.
    KZ_OPTION(CacheSize), KZ_OPTION(HdUsage), KZ_OPTION(OrderCacheOnStartup), KZ_OPTION(UseVerData),
    KZ_OPTION(FlyingAnimations), KZ_OPTION(Sound), KZ_OPTION(SoundVol), KZ_OPTION(Music), KZ_OPTION(MusicVol),
    KZ_OPTION(Footsteps), KZ_OPTION(Sound8Bit), KZ_OPTION(ReverseSpeakers), KZ_OPTION(CombatMusic),
    KZ_OPTION(FilterBardMusic), KZ_OPTION(FilterCrafting), KZ_OPTION(FilterSpiritSpeak),
    KZ_OPTION(FilterPackSounds), KZ_OPTION(FilterVariousAnimals), KZ_OPTION(FilterVariousMonsters),
    // Chat, popup help and tooltips.
    KZ_OPTION(UnicodeSpeech), KZ_OPTION(ChatColorSelfText), KZ_OPTION(ChatColorSelfName),
    KZ_OPTION(ChatColorOpsText), KZ_OPTION(ChatColorOpsName), KZ_OPTION(ChatColorMutedText),
    KZ_OPTION(ChatColorMutedName), KZ_OPTION(ChatColorText), KZ_OPTION(ChatColorName),
    KZ_OPTION(ChatColorMenuOption), KZ_OPTION(ChatColorInput), KZ_OPTION(ChatColorSystemMessage),
    KZ_OPTION(ChatColorConferenceMenuBackground), KZ_OPTION(ChatColorCommandMenuBackground),
    KZ_OPTION(ChatColorUserListBackground), KZ_OPTION(ChatColorTextBackground),
    KZ_OPTION(ChatColorInputBackground), KZ_OPTION(ChatColorDialogBackground), KZ_OPTION(ChatFontNumber),
    KZ_OPTION(ChatSpaceWidth), KZ_OPTION(ChatAntiAlias), KZ_OPTION(BarkFontNumber),
    KZ_OPTION(PartyMessageColor), KZ_OPTION(PartyMessageHue), KZ_OPTION(GuildChatColor),
    KZ_OPTION(AllianceChatColor), KZ_OPTION(ConferenceChatColor), KZ_OPTION(IgnoreGuildChat),
    KZ_OPTION(IgnoreAllianceChat), KZ_OPTION(CurrentChatChannel), KZ_OPTION(PopupHelpEnabled),
    KZ_OPTION(PopupHelpChosenByUser), KZ_OPTION(PopupHelpSticky), KZ_OPTION(PopupHelpPersistant),
    KZ_OPTION(PopupHelpPreDelay), KZ_OPTION(PopupHelpTextColor), KZ_OPTION(PopupHelpTextFont),
    KZ_OPTION(ToolTipFont),
    // Front end, game windows and gumps.
    KZ_OPTION(autoLogIn), KZ_OPTION(RememberAcctPW), KZ_OPTION(AltKeyModNum), KZ_OPTION(LastServerID),
    KZ_OPTION(QuestionFlags), KZ_OPTION(NotorietyQuery), KZ_OPTION(BarkTimeModifier),
    KZ_OPTION(ScaleBarkTimes), KZ_OPTION(CombatHueColor), KZ_OPTION(ProfileColor1), KZ_OPTION(ProfileColor2),
    KZ_OPTION(SkillReportDiff), KZ_OPTION(StatReport), KZ_OPTION(ItemPropsIcon), KZ_OPTION(CurrentStatusGump),
    KZ_OPTION(AutoCastSpellTarget), KZ_OPTION(BuffIconsGumpOrientation),
    KZ_OPTION(BuffIconsGumpMinMinorAxisSize), KZ_OPTION(ShowBuffIconsGumpAtStartup), KZ_OPTION(OffsetGumps),
    KZ_OPTION(AutoArrangeMinimized), KZ_OPTION(UseToolTips), KZ_OPTION(ToolTipPreDelay),
    KZ_OPTION(ToolTipTextColor), KZ_OPTION(NewbieDesktop), KZ_OPTION(ShiftForContext),
    KZ_OPTION(DisableMenubar), KZ_OPTION(ObjectHandles), KZ_OPTION(BackpackStyle),
    // The connection and the login settings.
    KZ_OPTION(EnableMessenger), KZ_OPTION(KZMessengerPing), KZ_OPTION(GlobalQueue),
    KZ_OPTION(RuntimeDebugMsg), KZ_OPTION(g_loginSettings.acctId), KZ_OPTION(g_loginSettings.acctLastName),
    KZ_OPTION(g_loginSettings.password), KZ_OPTION(g_loginSettings.acctPassword),
    KZ_OPTION(g_loginSettings.filterPassword), KZ_OPTION(g_loginSettings.playerName),
    KZ_OPTION(g_loginSettings.defaultChar), KZ_OPTION(g_loginSettings.nextLoginKey),
    KZ_OPTION(g_loginSettings.loginServers), KZ_OPTION(g_loginSettings.selectedLoginServer),
    KZ_OPTION(g_loginSettings.backupLoginServers), KZ_OPTION(g_loginSettings.internalServer),
    KZ_OPTION(g_loginSettings.internalServerConfigured), KZ_OPTION(g_loginSettings.editServer),
    KZ_OPTION(g_loginSettings.savedEditServer), KZ_OPTION(g_loginSettings.userCentral),
    KZ_OPTION(g_loginSettings.clientLogin), KZ_OPTION(g_loginSettings.spamLimit),
    // The renderer.
    KZ_OPTION(UseCircleTrans), KZ_OPTION(CircleTransRadius), KZ_OPTION(ColoredLighting),
    KZ_OPTION(ShadedFonts), KZ_OPTION(DarkNights), KZ_OPTION(MouseThread), KZ_OPTION(FrameCounter),
    KZ_OPTION(g_pageFlipOption), KZ_OPTION(g_gdiFullScreenOption), KZ_OPTION(g_fullScreenRes),
    KZ_OPTION(g_use565), KZ_OPTION(CensoredBloodColor),
    // Item and server windows, the world.
    KZ_OPTION(ShowTips), KZ_OPTION(LastTip), KZ_OPTION(CurrentVer), KZ_OPTION(JournalSaveFile),
    KZ_OPTION(JournalSaveEnabled), KZ_OPTION(JournalSaveUnicode), KZ_OPTION(ReadableJournal),
    KZ_OPTION(LargeBankVaultGumps), KZ_OPTION(AllowPathfind), KZ_OPTION(AssumePlayAsGhost),
    KZ_OPTION(CensorFlesh), KZ_OPTION(CensorBlood), KZ_OPTION(OmitBlood), KZ_OPTION(HighlightColorInnocent),
    KZ_OPTION(HighlightColorFriend), KZ_OPTION(HighlightColorCanAttack), KZ_OPTION(HighlightColorCriminal),
    KZ_OPTION(HighlightColorEnemy), KZ_OPTION(HighlightColorMurderer), KZ_OPTION(HighlightValueInnocent),
    KZ_OPTION(HighlightValueFriend), KZ_OPTION(HighlightValueCanAttack), KZ_OPTION(HighlightValueCriminal),
    KZ_OPTION(HighlightValueEnemy), KZ_OPTION(HighlightValueMurderer), KZ_OPTION(ShowIncomingNames),
    KZ_OPTION(AlwaysRun), KZ_OPTION(FilterWeather), KZ_OPTION(TreeCanopies), KZ_OPTION(Desolation),
    KZ_OPTION(EnglishItemNames), KZ_OPTION(BlockWarOnPets), KZ_OPTION(BlockWarOnParty),
    KZ_OPTION(BlockWarOnFriendly), KZ_OPTION(BlockDismountOnWar), KZ_OPTION(OpenNewCorpses),
    KZ_OPTION(ShowAllPublicHousing), KZ_OPTION(PublicHousingRequestFlag), KZ_OPTION(HouseCacheSize),
    KZ_OPTION(ColorOutOfRange),
};
#undef KZ_OPTION

/// Every option that a configuration key sets, by name, as text.
std::map<std::string, std::string> OptionSnapshot() {
    std::map<std::string, std::string> s;
    // Names are map keys, so an option listed twice would simply be read twice and stored once.
    for (const OptionReading& option : kOptionReadings) s[option.name] = option.read();
    // These entries are read through functions and not through a variable. Their names hold a
    // blank, which keeps them from clashing with an option's name.
    s["game view"] = std::to_string(GetGameViewWidth()) + "x" + std::to_string(GetGameViewHeight());
    s["full screen"] = std::to_string(GetFullScreenWidth()) + "x" + std::to_string(GetFullScreenHeight());
    // There is no count to ask for; the loop runs until the file manager gives null, and the index
    // it stops at is the number of paths.
    int paths = 0;
    while (FileManager::getSearchPath(paths) != nullptr) ++paths;
    s["search paths"] = std::to_string(paths);
    return s;
}

// The value kinds of the configuration file's documentation, with their key lists.
const char* const kOnFlagKeys[] = {
    "Sound", "Music", "ObscenityFilter", "FrameCounter", "FullScreen", "ShowIntroAnim", "autoLogIn",
    "OrderCacheOnStartup", "RememberAcctPW", "UseVerData", "JournalSaveUnicode", "NotorietyQuery", "UseCircleTrans",
    "FilterPWOn", "Footsteps", "ShowTips", "ScaleBarkTimes", "FrameSkipping", "AllowPathfind", "HoldTabForCombat",
    "OffsetGumps", "AutoArrangeMinimized", "UnicodeSpeech", "Sound8Bit", "ReverseSpeakers", "ChatAntiAlias",
    "AssumePlayAsGhost", "UseToolTips", "CensorFlesh", "CensorBlood", "OmitBlood", "ColoredLighting", "ShadedFonts",
    "ClientFirstLaunch", "ShowIncomingNames", "StatReport", "DarkNights", "AlwaysRun", "NewbieDesktop",
    "FilterWeather", "TreeCanopies", "Desolation", "CombatMusic", "ColorOutOfRange", "ShiftForContext",
    "DisableMenubar", "ItemPropsIcon", "CollectMetrics", "ObjectHandles", "CurrentStatusGump", "FilterBardMusic",
    "FilterCrafting", "FilterSpiritSpeak", "FilterPackSounds", "FilterVariousAnimals", "FilterVariousMonsters"};
// These differ from the on-flags in the words they take: a number such as "7" switches them on and
// "off" switches them off. For an on-flag "7" would not be an on-word.
const char* const kTrueFlagKeys[] = {"EnableMessenger", "KZMessengerPing", "IgnoreGuildChat", "IgnoreAllianceChat",
                                     "EnglishItemNames", "FlyingAnimations", "LargeBankVaultGumps", "BlockWarOnPets",
                                     "BlockWarOnParty", "BlockWarOnFriendly", "BlockDismountOnWar", "OpenNewCorpses",
                                     "ReadableJournal"};
// Numbers stored as they are read, without a limit that 4321 would run into. Numbers with a clamp
// belong in the rules of KeyEffects().
const char* const kNumberKeys[] = {"CacheSize", "SoundVol", "MusicVol", "LastTip", "CurrentVer", "BarkTimeModifier",
                                   "AltKeyModNum", "ChatFontNumber", "ChatSpaceWidth", "BarkFontNumber",
                                   "QuestionFlags", "GuildChatColor", "AllianceChatColor", "ConferenceChatColor"};
// Every one of these is converted from the file's colour to 5 bits per channel. The highlight
// colours are kept apart, as they set two options and one more bit.
const char* const kColorKeys[] = {
    "CombatHueColor", "ChatColorSelfText", "ChatColorSelfName", "ChatColorOpsText", "ChatColorOpsName",
    "ChatColorMutedText", "ChatColorMutedName", "ChatColorText", "ChatColorName", "ChatColorMenuOption",
    "ChatColorInput", "ChatColorSystemMessage", "ChatColorConferenceMenuBackground", "ChatColorCommandMenuBackground",
    "ChatColorUserListBackground", "ChatColorTextBackground", "ChatColorInputBackground", "ChatColorDialogBackground",
    "ProfileColor1", "ProfileColor2", "ToolTipTextColor", "PopupHelpTextColor", "CensoredBloodColor"};
// Only the endings: KeyEffects() puts HighlightColor in front for the key and its option, and
// HighlightValue for the second option.
const char* const kHighlightKeys[] = {"Innocent", "Friend", "CanAttack", "Criminal", "Enemy", "Murderer"};
// Keys whose option another subsystem keeps out of sight here (the translation client, the circle's centre)
// and keys that have no effect when applied.
const char* const kUnseenKeys[] = {"TranslationServer", "TranslationServerIPAddress",
                                   "TranslationServerTranslatorName", "TranslationServerSystranNFWMarker",
                                   "TranslationServerSystranTopicalGlossaries", "TranslationServerSystranDocumentType",
                                   "TranslationServerAutomatic", "CircleTransPos", "ObsceneWord", "SavePassword",
                                   "UserLanguageCodeString", "SaveJournal", "GMHelpQueueLinesPerRequest",
                                   "GMHelpQueueMaxCharactersPerLine", "SaveDesktop", "CancelGumpOpen", "Season",
                                   "NumPassTries"};

/// One application of a key: the value text and every option it must leave at a value; no other option
/// may change.
struct KeyEffect {
    // The key's name as the documentation spells it; the test looks its number up by the exact
    // text, so case matters here.
    std::string key;
    std::string value;
    // Option names from OptionSnapshot() with the text each must have afterwards. An empty map
    // means that nothing in the snapshot may change, which is how ignored values and keys without
    // a visible option are checked.
    std::map<std::string, std::string> options;
};

/// "ChatColorText" and the like, stored in 555 from "#FF8000": red 31, green 16, blue 0.
constexpr const char* kColorText = "#FF8000";
// 31 * 1024 + 16 * 32 + 0 = 32256, the same number as 0x7E00.
constexpr const char* kColorValue = "32256";

// Builds the full list of what to apply and what to expect. The defaults are needed because a flag
// is only tested by driving it away from the value it starts with, and because the expected number
// of search paths is one more than at the start. Keys of one plain kind come from the lists above;
// keys with a rule of their own are spelled out in the table at the end.
std::vector<KeyEffect> KeyEffects(const std::map<std::string, std::string>& defaults) {
    std::vector<KeyEffect> effects;
    // Flags: toward the value the option does not have, through the kind's own words.
    for (const char* key : kOnFlagKeys) {
        const bool on = defaults.at(key) == "1";
        // A flag that starts on must be driven off. "1" does that and also shows that the number
        // is refused as an on-word. A flag that starts off gets "YES", which checks the word and
        // its upper case in one go.
        effects.push_back({key, on ? "1" : "YES", {{key, on ? "0" : "1"}}});  // "1" is not an on-flag word
    }
    for (const char* key : kTrueFlagKeys) {
        const bool on = defaults.at(key) == "1";
        // Here numbers do count, so "7" switches on and "off" is needed to switch off.
        effects.push_back({key, on ? "off" : "7", {{key, on ? "0" : "1"}}});
    }
    for (const char* key : kNumberKeys) effects.push_back({key, "4321", {{key, "4321"}}});
    for (const char* key : kColorKeys) effects.push_back({key, kColorText, {{key, kColorValue}}});
    // Highlight colours keep the colour with its lowest bit set, and the decimal value beside it.
    for (const char* name : kHighlightKeys) {
        const std::string key = std::string("HighlightColor") + name;
        // 32257 is the converted colour 32256 with its lowest bit set. 16744448 is the value from
        // the file, kept as it is.
        effects.push_back({key, "16744448", {{key, "32257"}, {std::string("HighlightValue") + name, "16744448"}}});
    }
    // "on" is applied all the same, so that such a key is shown to leave every listed option
    // alone; the empty map states that.
    for (const char* key : kUnseenKeys) effects.push_back({key, "on", {}});
    // A key may have several rows, one for each side of its rule: a value that is taken, one that
    // is clamped and one that is ignored. Some rows name two options because the key sets both.
    // The hue 4464 is 70000 - 65536, the part that fits 16 bits.
    const std::vector<KeyEffect> rules = {
        // Set-only flags.
        {"GlobalQueue", "yes", {{"GlobalQueue", "1"}}},
        {"ReduceFramerate", "on", {{"ReduceFramerate", "1"}}},
        {"RuntimeDebugMsg", "yes", {}},
        {"RuntimeDebugMsg", "On", {{"RuntimeDebugMsg", "1"}}},
        // Three-state flags.
        {"AllowWindowResize", "maybe", {}},
        {"AllowWindowResize", "0", {{"AllowWindowResize", "0"}}},
        {"AutoCastSpellTarget", "true", {{"AutoCastSpellTarget", "1"}}},
        {"ShowAllPublicHousing", "1", {{"ShowAllPublicHousing", "1"}, {"PublicHousingRequestFlag", "1"}}},
        // Numbers with a second option or a place of their own.
        {"PartyMessageColor", "70000", {{"PartyMessageColor", "70000"}, {"PartyMessageHue", "4464"}}},
        {"SpamLimit", "12", {{"g_loginSettings.spamLimit", "12"}}},
        {"ClientLogin", "4321", {{"g_loginSettings.clientLogin", "4321"}}},
        // Texts.
        {"CdRomDataPath", "D:\\data", {{"CdRomDataPath", "D:\\data"}}},
        {"PlayerName", "Ann Lee", {{"g_loginSettings.playerName", "Ann Lee"}}},
        {"AcctID", "ann", {{"g_loginSettings.acctId", "ann"}}},
        {"AcctLastName", "Lee", {{"g_loginSettings.acctLastName", "Lee"}}},
        {"LoginServerFile", "mine.cfg", {{"LoginServerFile", "mine.cfg"}}},
        {"CurrentChatChannel", "General", {{"CurrentChatChannel", "General"}}},
        {"JournalSaveFile", "j.txt", {{"JournalSaveFile", "j.txt"}, {"JournalSaveEnabled", "1"}}},
        {"FileManagerAddSearchPath", "extra/",
         {{"search paths", std::to_string(std::stoi(defaults.at("search paths")) + 1)}}},
        {"Password", "g'&lA?.", {{"g_loginSettings.password", "Zyx_42!"}}},
        {"FilterPassword", "g'&lA?.", {{"g_loginSettings.filterPassword", "Zyx_42!"}}},
        {"AcctPassword", "g'&lA?.", {{"g_loginSettings.acctPassword", "Zyx_42!"}}},
        // Keys with rules of their own, clamps included.
        {"HdUsage", "MAX", {{"HdUsage", "1"}}},
        {"PageFlip", "on", {{"g_pageFlipOption", "1"}}},
        {"PageFlip", "gdi", {{"g_gdiFullScreenOption", "1"}}},
        {"GDIFullScreen", "on", {{"g_gdiFullScreenOption", "1"}}},
        {"FullScreenRes", "1280x720", {{"g_fullScreenRes", "1280x720"}, {"full screen", "1024x768"}}},
        {"GamePlayWindowSize", "800x600", {{"GamePlayWindowSize", "800x600"}, {"game view", "800x600"}}},
        {"EditServer", "10.1.2.3,2593",
         {{"g_loginSettings.editServer", "10.1.2.3:2593"}, {"g_loginSettings.savedEditServer", "10.1.2.3:2593"}}},
        {"InternalServer", "10.1.2.4,7775",
         {{"g_loginSettings.internalServer", "10.1.2.4:7775"}, {"g_loginSettings.internalServerConfigured", "1"}}},
        {"UserCentral", "10.1.2.5,9999", {{"g_loginSettings.userCentral", "10.1.2.5:9999"}}},
        {"use565", "on", {{"g_use565", "1"}}},
        {"OrderCache", "size,StartUp", {{"OrderCacheOnStartup", "1"}}},
        {"LoginServer", "10.0.0.1,7775",
         {{"g_loginSettings.loginServers", "[10.0.0.1:7775]"}, {"g_loginSettings.selectedLoginServer", "0"}}},
        {"BackupLoginServer", "host.example", {{"g_loginSettings.backupLoginServers", "[0.0.0.0:0 host.example]"}}},
        {"NextLoginKey", "258", {{"g_loginSettings.nextLoginKey", "2"}}},
        {"DefaultChar", "3", {{"g_loginSettings.defaultChar", "3"}}},
        {"DefaultChar", "5", {}},
        {"MouseThread", "fast", {{"MouseThread", "1"}}},
        {"Mouse", "fast", {{"MouseThread", "1"}}},
        {"CircleTransRadius", "300", {{"CircleTransRadius", "300"}}},
        {"ToolTipFont", "20", {{"ToolTipFont", "12"}}},
        {"ToolTipFont", "-3", {{"ToolTipFont", "0"}}},
        {"ToolTipFont", "7", {{"ToolTipFont", "7"}}},
        {"PopupHelpTextFont", "13", {{"PopupHelpTextFont", "12"}}},
        {"PopupHelpTextFont", "-1", {{"PopupHelpTextFont", "0"}}},
        {"ToolTipPreDelay", "50", {{"ToolTipPreDelay", "100"}}},
        {"ToolTipPreDelay", "250", {{"ToolTipPreDelay", "250"}}},
        {"PopupHelpPreDelay", "99", {{"PopupHelpPreDelay", "100"}}},
        {"PopupHelpEnabled", "on",
         {{"PopupHelpEnabled", "0"}, {"PopupHelpChosenByUser", "1"}}},
        {"PopupHelpSticky", "1", {{"PopupHelpSticky", "1"}, {"g_popupHelpStickySetting", "1"}}},
        {"PopupHelpPersistant", "no", {{"PopupHelpPersistant", "0"}, {"g_popupHelpPersistantSetting", "0"}}},
        {"SkillReportDiff", "150", {{"SkillReportDiff", "100"}}},
        {"SkillReportDiff", "40", {{"SkillReportDiff", "40"}}},
        {"LastServerID", "-5", {{"LastServerID", "0"}}},
        {"LastServerID", "9", {{"LastServerID", "9"}}},
        {"ItemPropsMode", "follow mouse", {{"ItemPropsMode", "follow mouse"}}},
        {"HouseCacheSize", "77", {{"HouseCacheSize", "77"}}},
        {"BuffIconsGumpOrientation", "7", {{"BuffIconsGumpOrientation", "1"}}},
        {"BuffIconsGumpOrientation", "3", {{"BuffIconsGumpOrientation", "3"}}},
        {"BuffIconsGumpMinMinorAxisSize", "1", {{"BuffIconsGumpMinMinorAxisSize", "2"}}},
        {"BuffIconsGumpMinMinorAxisSize", "5", {{"BuffIconsGumpMinMinorAxisSize", "5"}}},
        {"ShowBuffIconsGumpAtStartup", "2", {{"ShowBuffIconsGumpAtStartup", "1"}}},
        {"ShowBuffIconsGumpAtStartup", "0", {{"ShowBuffIconsGumpAtStartup", "0"}}},
        {"CustomizeBackpack", "polar bearskin", {{"CustomizeBackpack", "polar bearskin"}, {"BackpackStyle", "2"}}},
    };
    // The order of the rows does not matter, since the test starts each of them from a fresh
    // reset.
    effects.insert(effects.end(), rules.begin(), rules.end());
    return effects;
}

// Applies every effect on its own and compares all options before and after: the named ones must
// reach their value and the others must not move. That catches a key wired to the wrong option as
// well as one with a side effect. At the end it checks that no key of the documentation was
// forgotten.
TEST_F(ConfigTest, EveryKeySetsItsOwnOptionAndNoOther) {
    // Built from kNamesByNumber and not through LookupConfigKey(), so that a mistake in the
    // client's own table cannot hide itself here.
    std::map<std::string, int32_t> numbers;  // the documentation's key names and numbers
    for (int32_t number = 0; number < 183; ++number) {
        // The unnamed number 23 is left out, which makes 182 entries.
        if (kNamesByNumber[number] != nullptr) numbers[kNamesByNumber[number]] = number;
    }
    ResetState();
    SetGameViewSize(640, 480);
    // KeyEffects() must see the same starting state that each row gets, or a flag would be driven
    // toward the value it already has. That is why the reset and the view size are set first, just
    // as inside the loop.
    const std::vector<KeyEffect> effects = KeyEffects(OptionSnapshot());
    std::set<std::string> covered;
    for (const KeyEffect& effect : effects) {
        const std::string& key = effect.key;
        SCOPED_TRACE(key + "=" + effect.value);
        // A misspelled key must stop here: numbers[key] below would otherwise add it with the
        // number 0 and apply CdRomDataPath instead.
        ASSERT_EQ(numbers.count(key), 1u);
        covered.insert(key);
        ResetState();
        // The GamePlayWindowSize row resizes the view to 800x600; setting the size next to each
        // reset keeps that from reaching the rows after it.
        SetGameViewSize(640, 480);
        const std::map<std::string, std::string> before = OptionSnapshot();
        // Applied directly by its number, without a file, so the rules for reading lines play no
        // part in this test.
        ApplyConfigKey(numbers[key], effect.value.c_str(), false);
        const std::map<std::string, std::string> after = OptionSnapshot();
        for (const auto& [option, value] : effect.options) {
            // Guards against a misspelled option name, for which at() would throw without saying
            // which row it was.
            ASSERT_EQ(after.count(option), 1u) << option;
            EXPECT_EQ(after.at(option), value) << option;
        }
        for (const auto& [option, value] : after) {
            // Only options that the row does not name are compared with their old value; the named
            // ones were checked above.
            if (effect.options.count(option) == 0) {
                EXPECT_EQ(value, before.at(option)) << option << " changed too";
            }
        }
    }
    // Leaves the last row's values behind; the view size is put back as well, since TearDown()
    // only calls ResetState().
    ResetState();
    SetGameViewSize(640, 480);
    // One table over every key of the documentation.
    EXPECT_EQ(covered.size(), numbers.size());
    for (const auto& [name, number] : numbers) EXPECT_EQ(covered.count(name), 1u) << name << " (" << number << ")";
}

TEST_F(ConfigTest, LinesKeepAtMost510Characters) {
    // The line is 611 characters long, 11 of them "PlayerName=". The reader keeps 510, so 499 of
    // the 600 letters remain. The 101 that are cut off must be skipped up to the line end and not
    // be taken for a line of their own; Sound=off after it shows that reading goes on in the right
    // place.
    Write("long.cfg", "PlayerName=" + std::string(600, 'x') + "\r\nSound=off\r\n");
    ASSERT_TRUE(LoadConfigFile("long.cfg", false, ConfigKey::All));
    EXPECT_EQ(g_loginSettings.playerName, std::string(510 - 11, 'x'));
    EXPECT_FALSE(Sound);
}

// A damaged file is named once, however often it is read, and the lines around the damage still apply.
TEST_F(ConfigTest, ADamagedFileIsNamedOnceAndItsOtherLinesApply) {
    const struct {
        const char* name;
        // A std::string, because the first row holds a 0 byte. Its length of 35 is given by hand
        // (11 + 12 + 12 bytes), since a plain literal would end at the 0. Whoever edits that text
        // has to count again.
        std::string content;
        const char* said;  ///< after the file's name; empty: nothing is said
    } cases[] = {
        {"a 0 byte", std::string("Sound=off\r\nMu\0sic=off\r\nSoundVol=9\r\n", 35),
         "\" is damaged: line 2 holds bytes that are not text; the rest of the file was read."},
        {"other control bytes, LF line ends", "Sound=off\n\x01\x02\x03\nSoundVol=9\n",
         "\" is damaged: line 2 holds bytes that are not text; the rest of the file was read."},
        {"a line longer than the reader keeps", "Sound=off\r\n\r\nX=" + std::string(600, 'x') + "\r\nSoundVol=9\r\n",
         "\" is damaged: line 3 holds a line too long to be read whole; the rest of the file was read."},
        {"a whole file: nothing said", "Sound=off\r\n\tX=\f1\r\nSoundVol=9\r\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetState();
        // Written anew for each row under the same name. ResetState() just before makes the client
        // forget that it has already named this file; without it only the first row would get its
        // warning.
        Write("kz.cfg", c.content);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(LoadConfigFile(kConfigFileName, false, ConfigKey::All));
        ASSERT_TRUE(LoadConfigFile(kConfigFileName, false, ConfigKey::All));
        // Ends the log's count of repeated lines while stderr is still captured, before the text
        // is compared.
        LogInternal::EndRepeatRun();
        const std::string err = testing::internal::GetCapturedStderr();
        if (*c.said == '\0') {
            EXPECT_EQ(err, "");
        } else {
            // The whole captured text is compared, not searched, so a second warning from the
            // second load would fail the test. The closing quote of the path is part of c.said.
            EXPECT_EQ(err, "warning: \"" + (dir_.Path() / "kz.cfg").string() + c.said + "\n");
        }
        // One setting stands before the damage and one after it; both must have been applied.
        EXPECT_FALSE(Sound);
        EXPECT_EQ(SoundVol, 9);
    }
}

// Every writer ends its lines: a last line without its line end that no longer sets anything is what is
// left of a setting cut short, and start-up names the file once. A cut line that still reads as a setting
// cannot be told from a short one and is applied.
TEST_F(ConfigTest, AFileWhoseLastSettingIsCutShortIsNamedAtStartUp) {
    const std::string cut = "\" is damaged: line 3 holds a setting cut short at the end of the file; the rest of "
                            "the file was read.";
    const struct {
        const char* name;
        const char* last;
        std::string said;  ///< after the file's name; empty: nothing is said
        // 100 is the value set by hand before the load and means that the cut line changed
        // nothing. "MusicVol=2" could be the start of a longer number, but it reads as a whole
        // setting, so 2 is expected and no warning.
        int32_t musicVolume;
    } cases[] = {
        {"cut inside the key", "MusicV", cut, 100},
        {"cut after the key", "MusicVol", cut, 100},
        {"cut after the equals sign", "MusicVol=", cut, 100},
        {"cut inside the value: still a setting", "MusicVol=2", "", 2},
        {"a key of another client's", "NoSuchKey=1", "", 100},
        {"an empty chat channel is a setting", "CurrentChatChannel=", "", 100},
    };
    const int32_t savedVolume = MusicVol;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetState();
        // Set after the reset, so that the expected value does not depend on what the default is.
        MusicVol = 100;
        Write("kz.cfg", std::string("Sound=off\r\nSoundVol=9\r\n") + c.last);
        testing::internal::CaptureStderr();
        // Start-up is run twice on the same damaged file, and the exact comparison below allows
        // its warning only once.
        LoadStartupConfigFiles();
        LoadStartupConfigFiles();
        LogInternal::EndRepeatRun();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, c.said.empty() ? "" : "warning: \"" + (dir_.Path() / "kz.cfg").string() + c.said + "\n");
        EXPECT_FALSE(Sound);
        EXPECT_EQ(SoundVol, 9);
        EXPECT_EQ(MusicVol, c.musicVolume);
    }
    MusicVol = savedVolume;
}

TEST_F(ConfigTest, OneKeyCanBeLoadedAlone) {
    Write("kz.cfg", "Sound=off\r\nMusic=off\r\n");
    // The third argument limits the load to one key: Sound=off is in the file too, but the option
    // keeps its default.
    ASSERT_TRUE(LoadConfigFile(kConfigFileName, true, ConfigKey::Music));
    EXPECT_TRUE(Sound);
    EXPECT_FALSE(Music);
}

// A missing file is told to the caller by false alone; nothing is reset or changed. Both ways of
// reading are tried, the general one and a character's.
TEST_F(ConfigTest, MissingFileLeavesOptionsAsTheyAre) {
    EXPECT_FALSE(LoadConfigFile("absent.cfg", false, ConfigKey::All));
    EXPECT_FALSE(LoadConfigFile(kConfigFileName, true, ConfigKey::All));
    EXPECT_TRUE(Sound);
}

TEST_F(ConfigTest, FirstLoadOfAFreshClientSwitchesTheObscenityFilterOffOnce) {
    // Overrides the 2 from ResetState(), which otherwise keeps this rule away from the other
    // tests.
    g_loginSettings.clientLogin = 0;
    Write("kz.cfg", "Sound=on\r\n");
    LoadConfigFile(kConfigFileName, true, ConfigKey::All);
    EXPECT_FALSE(ObscenityFilter);
    // The rule does not stay in memory: the load also appends the line to the file, so a later run
    // reads the same setting.
    EXPECT_EQ(Read("kz.cfg"), "Sound=on\r\nObscenityFilter=off\r\n");

    // There is no reset before the second load. The rule has already been used, so the file's "on"
    // now counts and the file is not written again.
    Write("kz.cfg", "ObscenityFilter=on\r\n");
    LoadConfigFile(kConfigFileName, true, ConfigKey::All);
    EXPECT_TRUE(ObscenityFilter);
    EXPECT_EQ(Read("kz.cfg"), "ObscenityFilter=on\r\n");
}

TEST_F(ConfigTest, StartupReadsTheListFileItNamesOrTheBuiltInServers) {
    // kz.cfg is read as a character's settings would be: its login server lines do not count.
    Write("kz.cfg", "LoginServerFile=mine.cfg\r\nLoginServer=1.2.3.4,7775\r\n");
    // Exactly one server is expected, the one with port 2593: this list replaces the built-in
    // servers, and the address in kz.cfg does not show up beside it. A LoginServerFile line inside
    // the list does not stop the list's own server from counting.
    Write("mine.cfg", "LoginServer=127.0.0.1,2593\r\nLoginServerFile=other.cfg\r\n");
    LoadStartupConfigFiles();
    ASSERT_EQ(g_loginSettings.loginServers.size(), 1u);
    EXPECT_EQ(g_loginSettings.loginServers[0].port, 2593);

    // mine.cfg is still in the folder, but after the reset and with a kz.cfg that does not name
    // it, it is not used. The two built-in entries are one host with two ports, and the first is
    // selected.
    ResetState();
    Write("kz.cfg", "Sound=on\r\n");
    LoadStartupConfigFiles();
    ASSERT_EQ(g_loginSettings.loginServers.size(), 2u);
    EXPECT_EQ(g_loginSettings.loginServers[0].port, 7775);
    EXPECT_EQ(g_loginSettings.loginServers[1].port, 7776);
    EXPECT_EQ(g_loginSettings.loginServers[0].hostName, g_loginSettings.loginServers[1].hostName);
    EXPECT_EQ(g_loginSettings.selectedLoginServer, 0);
}

// --- Writing -------------------------------------------------------------------------------------

struct WriteCase {
    const char* name;
    const char* before;  ///< null: no file
    int32_t key;
    const char* value;
    // Asks for an empty line before an appended key. It has no effect when a line is replaced.
    // When the last line lacks its end, the missing line end is all that is added, so no empty
    // line appears.
    bool newlineFirst;
    // The complete file afterwards, byte for byte.
    const char* after;
};

// Only a line that has its line end is replaced. A last line without one may be cut short, so it
// is kept, closed with a line end, and the new line goes after it, even for the same key. The key
// is found whatever its case and the blanks around it: "sound = on" is replaced by "Sound=off" in
// the table's spelling, with a CR LF end. A value is cut at its first line break, so it cannot
// smuggle in another key.
TEST_F(ConfigTest, WritesReplaceTheFirstLineOfTheKeyOrAppend) {
    const WriteCase cases[] = {
        {"append", "Sound=on\r\n", ConfigKey::Music, "off", false, "Sound=on\r\nMusic=off\r\n"},
        {"append with a line end first", "Sound=on\r\n", ConfigKey::Music, "off", true, "Sound=on\r\n\r\nMusic=off\r\n"},
        {"new file", nullptr, ConfigKey::Music, "off", false, "Music=off\r\n"},
        {"new file, line end first", nullptr, ConfigKey::Music, "off", true, "\r\nMusic=off\r\n"},
        {"replace keeps every other byte", "A x\r\nsound = on\nX=1\n\rY\r", ConfigKey::Sound, "off", true,
         "A x\r\nSound=off\r\nX=1\n\rY\r"},
        {"duplicates: the first is replaced", "Sound=on\r\nSound=yes\r\n", ConfigKey::Sound, "off", false,
         "Sound=off\r\nSound=yes\r\n"},
        {"last line without a line end, same key", "Music=on\r\nSound=on", ConfigKey::Sound, "off", false,
         "Music=on\r\nSound=on\r\nSound=off\r\n"},
        {"last line without a line end, other key", "Sound=on", ConfigKey::Music, "off", false,
         "Sound=on\r\nMusic=off\r\n"},
        {"last line without a line end, line end asked for", "Sound=on", ConfigKey::Music, "off", true,
         "Sound=on\r\nMusic=off\r\n"},
        {"a value cannot add lines", "", ConfigKey::PlayerName, "Ann\r\nAcctPassword=x", false, "PlayerName=Ann\r\n"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The row before left its file behind, and rows without a "before" need to start with
        // none.
        fs::remove(dir_.Path() / "kz.cfg");
        if (c.before != nullptr) Write("kz.cfg", c.before);
        ASSERT_TRUE(WriteConfigKey(c.key, c.value, c.newlineFirst));
        EXPECT_EQ(Read("kz.cfg"), c.after);
        // The written file is readable and writable by its owner alone, whatever mode the file had
        // before. The mask with perms::all leaves the nine permission bits and drops the rest.
        EXPECT_EQ(fs::status(dir_.Path() / "kz.cfg").permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
    }
    // Every write went through a temporary file that the rename consumed.
    int entries = 0;
    // registry.txt is the settings file that SetUp() points to and may or may not exist, so it is
    // not counted. Only kz.cfg may remain.
    for (const auto& entry : fs::directory_iterator(dir_.Path())) entries += entry.path().filename() != "registry.txt";
    EXPECT_EQ(entries, 1);
}

TEST_F(ConfigTest, LastLineWithoutLineEndIsReadAndItsRewriteWins) {
    Write("kz.cfg", "Sound=on");
    // The file now holds Sound=on and after it Sound=off. The old line stays, yet the later line
    // decides on reading, so the new value wins.
    ASSERT_TRUE(WriteConfigKey(ConfigKey::Sound, "off", false));
    LoadConfigFile(kConfigFileName, true, ConfigKey::All);
    EXPECT_FALSE(Sound);
}

TEST_F(ConfigTest, PasswordKeysAreDroppedWhileRememberingIsOff) {
    const std::string before = "AcctPassword=abc\r\nSound=on\r\nNumPassTries=3\r\n";
    Write("kz.cfg", before);
    // While remembering is on, the password line is replaced in its place like any other key.
    ASSERT_TRUE(WriteConfigKey(ConfigKey::AcctPassword, "zzz", false));
    EXPECT_EQ(Read("kz.cfg"), "AcctPassword=zzz\r\nSound=on\r\nNumPassTries=3\r\n");

    ForgetPasswordFlag = true;
    // With forgetting on, the write removes the stored line and does not put the new value in. It
    // still returns true: dropping the key is the wanted result and not a failure.
    ASSERT_TRUE(WriteConfigKey(ConfigKey::AcctPassword, "zzz", false));
    EXPECT_EQ(Read("kz.cfg"), "Sound=on\r\nNumPassTries=3\r\n");
    // The same holds for the writer that goes to the working directory's file. RememberAcctPW is
    // not added, the NumPassTries line goes, and the ordinary setting stays.
    ASSERT_TRUE(WriteGlobalConfigKey(ConfigKey::RememberAcctPW, "yes"));
    ASSERT_TRUE(WriteGlobalConfigKey(ConfigKey::NumPassTries, "4"));
    EXPECT_EQ(Read("kz.cfg"), "Sound=on\r\n");
}

TEST_F(ConfigTest, CharacterFilesNeverHoldThePasswordKeys) {
    const std::string global = "AcctPassword=g'&lA?.\r\nRememberAcctPW=yes\r\nSound=on\r\nNumPassTries=2\r\n";
    Write("kz.cfg", global);
    // The character's folder exists before the first write here;
    // CharacterFolderIsMadeByTheFirstWrite covers the case without it.
    fs::create_directories(dir_.Path() / "acct/Shard One/Bob");
    ChooseCharacter();

    // A character's first file starts from the working directory's, without the password lines.
    ASSERT_TRUE(WriteConfigKey(ConfigKey::Sound, "off", false));
    // None of the three password keys has reached the character's file, although kz.cfg holds them
    // all.
    EXPECT_EQ(Read(kCharacterFile), "Sound=off\r\n");
    for (int32_t key : {ConfigKey::AcctPassword, ConfigKey::RememberAcctPW, ConfigKey::NumPassTries}) {
        // Each of these writes reports success but adds nothing, not even the empty line that true
        // asks for. The check after the Music write would show a stray line end.
        ASSERT_TRUE(WriteConfigKey(key, "x", true));
    }
    ASSERT_TRUE(WriteConfigKey(ConfigKey::Music, "off", false));
    EXPECT_EQ(Read(kCharacterFile), "Sound=off\r\nMusic=off\r\n");
    // Writes for a character must not touch the working directory's file, and a refused password
    // key must not be sent there instead.
    EXPECT_EQ(Read("kz.cfg"), global);

    // Password lines put into a character's file by hand go with the next write.
    Write(kCharacterFile, "Sound=off\r\nAcctPassword=abc\r\n");
    // Writing any key cleans the file: the password line disappears although only Music was
    // written.
    ASSERT_TRUE(WriteConfigKey(ConfigKey::Music, "on", false));
    EXPECT_EQ(Read(kCharacterFile), "Sound=off\r\nMusic=on\r\n");
    EXPECT_EQ(fs::status(dir_.Path() / kCharacterFile).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ConfigTest, CharacterFolderIsMadeByTheFirstWrite) {
    Write("kz.cfg", "Sound=on\r\n");
    ChooseCharacter();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(WriteConfigKey(ConfigKey::Music, "off", false));
    ASSERT_TRUE(WriteConfigKey(ConfigKey::Sound, "off", false));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The keys stand in the order they were written, and Sound=on from kz.cfg does not come before
    // them: the new file holds only what was written for the character. The folder is made without
    // a word on stderr.
    EXPECT_EQ(Read(kCharacterFile), "Music=off\r\nSound=off\r\n");
    EXPECT_EQ(Read("kz.cfg"), "Sound=on\r\n");
}

TEST_F(ConfigTest, CharacterWritesThatCannotMakeTheFolderFallBackAndSayWhyOnce) {
    // A file where the account's folder would be.
    Write("kz.cfg", "Sound=on\r\n");
    // A plain file named "acct" blocks the folder of that name, so the folders below it cannot be
    // made.
    Write("acct", "");
    ChooseCharacter();
    testing::internal::CaptureStderr();
    // Three writes in a row: each succeeds in the working directory's file, and the last value is
    // the one that stays.
    for (const char* value : {"off", "on", "off"}) ASSERT_TRUE(WriteConfigKey(ConfigKey::Music, value, false));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Read("kz.cfg"), "Sound=on\r\nMusic=off\r\n");
    // Stops at the opening bracket, because the reason behind it comes from the system and its
    // wording may vary.
    const std::string said = "could not be written: its folder could not be made (";
    ASSERT_NE(err.find(said), std::string::npos) << err;
    // Searches again from just behind the first hit: finding nothing means that the reason was
    // given once for all three writes.
    EXPECT_EQ(err.find(said, err.find(said) + 1), std::string::npos) << err;
    EXPECT_NE(err.find("Shard One/Bob/kz.cfg"), std::string::npos) << err;
}

TEST_F(ConfigTest, FailedWriteIsReportedAndTheFileKept) {
    // A folder where the file should be: nothing can replace it, and the client carries on.
    fs::create_directories(dir_.Path() / "kz.cfg");
    // The failure comes back as false and not as an exception or an exit, and the folder is
    // neither removed nor renamed.
    EXPECT_FALSE(WriteConfigKey(ConfigKey::Sound, "off", false));
    EXPECT_TRUE(fs::is_directory(dir_.Path() / "kz.cfg"));
}

// --- Files that are not plain writable files ---------------------------------------------------

constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

/// The file's identity: a replacement through a rename gives a new one.
ino_t InodeOf(const fs::path& path) {
    struct stat info{};
    // stat() follows a link, so this is the number of the link's target. 0 stands for a file that
    // cannot be examined; a test comparing two numbers has to make sure the file exists.
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST_F(ConfigTest, ReadOnlyFileIsLeftAloneAndTheFailureReported) {
    Write("kz.cfg", "Sound=on\r\n");
    const fs::path file = dir_.Path() / "kz.cfg";
    fs::permissions(file, kReadOnly);
    // Taken before the write. An equal number afterwards shows that the file was not replaced by a
    // new one with the same content.
    const ino_t before = InodeOf(file);
    // Without any write permission the file is read-only to everyone, root included.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteConfigKey(ConfigKey::Sound, "off", false));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("error: \"" + file.string() + "\" is read-only and was left as it is."), std::string::npos)
        << err;
    // The general line about a configuration key that could not be written is left out when the
    // file's own line has already given the reason.
    EXPECT_EQ(err.find("configuration key"), std::string::npos) << err;  // the file's line says it all
    EXPECT_EQ(Read("kz.cfg"), "Sound=on\r\n");
    EXPECT_EQ(InodeOf(file), before);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, kReadOnly);

    // A file that its owner may write but this user may not, in a folder this user may write: checked as
    // an ordinary user, since file modes do not bind root.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The owner may write, but the child will run as someone else. Only the folder is handed over
    // on the next line, not the file. In a folder that a user may write, a rename can replace a
    // file that the same user may not write, so the client has to look at the file's own
    // permission and not wait for the rename to fail.
    fs::permissions(file, kReadOnly | fs::perms::owner_write);
    TestSupport::GiveToUnprivileged(dir_.Path());
    // As in a run of its own: a file's failure is said once per run, and it was said above; nor is the
    // same line counted as a repeat of the one above.
    ClientConfigInternal::ResetForTests();
    // Both the client's record of files already named and the log's count of equal lines are
    // cleared; otherwise the child's message could be held back and the match on its stderr would
    // fail.
    LogInternal::EndRepeatRun();
    // In the "threadsafe" style the child starts the test again from its beginning, in a temporary
    // folder of its own. The checks on the file therefore have to run inside the child, and the
    // exit code carries their result: 0 only if the write was refused and both the inode and the
    // content are the same. _Exit() leaves without running the fixture's TearDown().
    EXPECT_EXIT(
        {
            TestSupport::BecomeUnprivileged();
            const bool written = WriteConfigKey(ConfigKey::Sound, "off", false);
            std::_Exit(!written && InodeOf(file) == before && Read("kz.cfg") == "Sound=on\r\n" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "is read-only and was left as it is");
}

// A file that cannot be written is said once, by name, however many keys are written to it: a read-only
// working folder once gave a line for every key. Checked as an ordinary user, since modes do not bind root.
TEST_F(ConfigTest, AFileThatCannotBeWrittenIsNamedOnceForAllItsKeys) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path file = dir_.Path() / "kz.cfg";
    const struct {
        const char* name;
        // Sets up one row's obstacle. It runs after the folder has been emptied and given away, so
        // it may take permissions away from either.
        std::function<void()> arrange;
        const char* said;  ///< the one line's text after the file's name
    } cases[] = {
        {"a read-only working folder",
         [&] {
             // The file is written while the folder can still be written, then handed over, and
             // the folder's write permission goes last. The execute permission stays, since
             // without it the file could not even be reached and another error would be reported.
             Write("kz.cfg", "Sound=on\r\n");
             TestSupport::GiveToUnprivileged(file);
             fs::permissions(dir_.Path(), fs::perms::owner_read | fs::perms::owner_exec);
         },
         "\" could not be written: Permission denied."},
        {"a read-only file", [&] { Write("kz.cfg", "Sound=on\r\n"); fs::permissions(file, kReadOnly); },
         "\" is read-only and was left as it is."},
        {"a folder in the file's place", [&] { fs::create_directory(file); },
         "\" is not a file and was left as it is."},
        {"a file too large to be the client's", [&] { Write("kz.cfg", std::string(5 * 1024 * 1024, 'x')); },
         "\" is too large for a configuration file: only its beginning was read, and it was left as it is."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows leave different things in the file's place, a file or a folder, so each starts from
        // an empty folder.
        fs::remove_all(dir_.Path());
        fs::create_directories(dir_.Path());
        // The folder belongs to the child's user, so a refusal comes from what the row arranges
        // and not from who owns the folder.
        TestSupport::GiveToUnprivileged(dir_.Path());
        c.arrange();
        ClientConfigInternal::ResetForTests();
        // The child runs in a temporary folder of its own: the line is matched from the file's name on.
        const std::string expected = "/kz.cfg" + std::string(c.said) + "\n";
        // Exactly one line in all the child said, and it is this one.
        const auto onceAndNamed = [&](const std::string& err) {
            // The first and the last "error: " being the same place means one error line. With
            // none at all both searches give npos and would be equal as well, so the expected text
            // has to be found too.
            return err.find(expected) != std::string::npos && err.find("error: ") == err.rfind("error: ");
        };
        EXPECT_EXIT(
            {
                TestSupport::BecomeUnprivileged();
                int keys = 0;
                for (int32_t key = ConfigKey::Sound; keys < 15; ++key) {
                    // Only keys with a name are counted. From Sound on, fifteen keys are the
                    // numbers 5 to 19, so the unnamed 23 is not reached now; the check matters
                    // once the count or the start goes up.
                    if (GetConfigKeyName(key) == nullptr) continue;
                    WriteConfigKey(key, "1", false);
                    ++keys;
                }
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(0), ::testing::Truly(onceAndNamed));
        // Undoes the first row's mode, so that the folder can be emptied again.
        fs::permissions(dir_.Path(), fs::perms::owner_all);
    }
}

// Taking an unreadable file for an empty one would be the dangerous mistake: the next write would
// then replace all settings by a single line. Both the reader and the two writers must stop
// instead.
TEST_F(ConfigTest, UnreadableFileIsNeitherTakenAsEmptyNorReplaced) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Write("kz.cfg", "Sound=off\r\nMusic=off\r\n");
    const fs::path file = dir_.Path() / "kz.cfg";
    // Folder and file both belong to the child's user, so nothing but the file's missing read
    // permission stands in the way. The folder would allow a replacement, which is just what must
    // not happen.
    TestSupport::GiveToUnprivileged(dir_.Path());
    TestSupport::GiveToUnprivileged(file);
    fs::permissions(file, fs::perms::none);
    const ino_t before = InodeOf(file);
    // All conditions are checked in the child, since it works in its own temporary folder. The
    // size of 22 is two lines of 11 bytes, and it can be asked for without read permission. Sound
    // must still be true: the file says off, but it could not be read, so the default stays.
    EXPECT_EXIT(
        {
            TestSupport::BecomeUnprivileged();
            const bool loaded = LoadConfigFile(kConfigFileName, true, ConfigKey::All);
            const bool written = WriteConfigKey(ConfigKey::Sound, "on", false);
            const bool global = WriteGlobalConfigKey(ConfigKey::Music, "on");
            const bool kept = InodeOf(file) == before && fs::file_size(file) == 22;
            std::_Exit(!loaded && !written && !global && kept && Sound ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "error: \"/[^\"]*/kz.cfg\" could not be read.");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Read("kz.cfg"), "Sound=off\r\nMusic=off\r\n");
}

TEST_F(ConfigTest, LinkIsFollowedAndTheWriteLandsBesideItsTarget) {
    Write("settings/real.cfg", "Sound=on\r\n");
    // The relative target is resolved from the link's own folder, so it points to
    // settings/real.cfg under the temporary folder.
    fs::create_symlink("settings/real.cfg", dir_.Path() / "kz.cfg");
    ASSERT_TRUE(WriteConfigKey(ConfigKey::Music, "off", false));
    // Renaming a new file over kz.cfg itself would have turned the link into a plain file and left
    // the real one unchanged. The path has to be resolved before the replacement.
    EXPECT_TRUE(fs::is_symlink(dir_.Path() / "kz.cfg"));
    EXPECT_EQ(Read("settings/real.cfg"), "Sound=on\r\nMusic=off\r\n");
    // No temporary file stays beside the link or the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Path() / "settings"), fs::directory_iterator()), 1);

    // A link to a file that does not exist yet: the write creates the target.
    fs::remove(dir_.Path() / "kz.cfg");
    fs::create_symlink("settings/new.cfg", dir_.Path() / "kz.cfg");
    ASSERT_TRUE(WriteConfigKey(ConfigKey::Music, "on", false));
    EXPECT_TRUE(fs::is_symlink(dir_.Path() / "kz.cfg"));
    EXPECT_EQ(Read("settings/new.cfg"), "Music=on\r\n");
}

TEST_F(ConfigTest, APipeIsNotRead) {
    // A login server list that is a pipe: opening it for reading would wait for a writer for ever. A
    // watcher plays the writer, so that a read that waits shows here instead of hanging the test.
    const fs::path pipe = dir_.Path() / "login.cfg";
    // Stands before the thread is started: a failed ASSERT returns at once, and a std::thread that
    // is still joinable ends the whole program when it is destroyed.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Both flags are shared by the two threads, hence atomic.
    std::atomic<bool> done{false};
    std::atomic<bool> readerSeen{false};
    // Opening a pipe for writing without blocking fails as long as no one has it open for reading.
    // If the client did wait on the pipe, this open would succeed and release it, the close would
    // give it the end of the file, and the test would go on to fail at the check of readerSeen.
    // The open is tried again every 5 ms until done is set.
    std::thread watcher([&] {
        while (!done) {
            const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);  // succeeds only with a reader waiting
            if (fd >= 0) {
                readerSeen = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    LoadStartupConfigFiles();
    // Gives the watcher time for some more tries after the load, in case a reader is still open.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Must be set before join(), or the watcher's loop would never end.
    done = true;
    watcher.join();
    EXPECT_FALSE(readerSeen);
    ASSERT_EQ(g_loginSettings.loginServers.size(), 2u);  // none read: the built-in ones
}

TEST_F(ConfigTest, CharacterReadSkipsGlobalOnlyKeysAndLoginServers) {
    Write("kz.cfg", "Sound=on\r\n");
    // Five lines, of which only Sound may count. The login server and the password belong to the
    // general file, and FlyingAnimations and FullScreen are among the keys that GlobalOnlyKeys
    // lists.
    Write(kCharacterFile,
          "Sound=off\r\nLoginServer=1.2.3.4,7775\r\nAcctPassword=g'&lA?.\r\nFlyingAnimations=on\r\nFullScreen=on\r\n");
    ChooseCharacter();
    // A null name asks for the chosen character's file.
    ASSERT_TRUE(LoadConfigFile(nullptr, true, ConfigKey::All));
    EXPECT_FALSE(Sound);
    EXPECT_TRUE(g_loginSettings.loginServers.empty());
    EXPECT_EQ(g_loginSettings.acctPassword, "");
    EXPECT_FALSE(FlyingAnimations);
    EXPECT_FALSE(FullScreen);

    // Without the character's file the working directory's is read, still as a character's read.
    fs::remove(dir_.Path() / kCharacterFile);
    // FlyingAnimations stands in the general file now and is still skipped: what decides is that
    // the load is a character's, not which file it ends up reading.
    Write("kz.cfg", "Sound=on\r\nFlyingAnimations=on\r\n");
    ASSERT_TRUE(LoadConfigFile(nullptr, true, ConfigKey::All));
    EXPECT_TRUE(Sound);
    EXPECT_FALSE(FlyingAnimations);
}

TEST_F(ConfigTest, CharacterFileOfTheSecondChoiceIsRead) {
    // The usual place, kCharacterFile, does not exist in this test, so the read goes on to the
    // same folders under Desktop.
    Write("Desktop/acct/Shard One/Bob/kz.cfg", "Music=off\r\n");
    ChooseCharacter();
    ASSERT_TRUE(LoadConfigFile(nullptr, true, ConfigKey::All));
    EXPECT_FALSE(Music);
}

TEST_F(ConfigTest, NamesFromOutsideCannotLeaveTheCharacterFolders) {
    g_loginSettings.acctId = "acct";
    // If it were used as it is, this name would lead two levels up and out of the account's
    // folder.
    g_loginChoices.shardName = "../..";
    g_loginChoices.characterName = "Bob";
    // A shard name of only separators names no folder: the working directory's file is used.
    Write("kz.cfg", "Sound=on\r\n");
    ASSERT_TRUE(WriteConfigKey(ConfigKey::Sound, "off", false));
    EXPECT_EQ(Read("kz.cfg"), "Sound=off\r\n");

    // The name becomes the single folder a_b_: the separators turn into underscores and the ".."
    // between them does not survive. The folder is made beforehand under the expected name, so a
    // different mapping would show as a file in another place.
    g_loginChoices.shardName = "a/../b";
    fs::create_directories(dir_.Path() / "acct/a_b_/Bob");
    ASSERT_TRUE(WriteConfigKey(ConfigKey::Music, "off", false));
    EXPECT_EQ(Read("acct/a_b_/Bob/kz.cfg"), "Music=off\r\n");
}

TEST_F(ConfigTest, ReadConfigKeyTakesTheLastLineUpToItsFirstBlank) {
    Write("kz.cfg", "ChatFontNumber=3\r\nBarkFontNumber=4 5\r\nChatFontNumber=2 x\r\n");
    // Room for 7 characters and the closing 0; the cut value further down depends on this size.
    char value[8];
    // Of the two ChatFontNumber lines the last one counts, as it does in a full load. Its value "2
    // x" ends at the blank. This differs from a load, where text values keep their blanks.
    ASSERT_TRUE(ReadConfigKey(ConfigKey::ChatFontNumber, value, sizeof value));
    EXPECT_STREQ(value, "2");
    ASSERT_TRUE(ReadConfigKey(ConfigKey::BarkFontNumber, value, sizeof value));
    EXPECT_STREQ(value, "4");
    // A key that no file holds gives false and also empties the buffer, so an old value cannot be
    // mistaken for an answer.
    EXPECT_FALSE(ReadConfigKey(ConfigKey::Sound, value, sizeof value));
    EXPECT_STREQ(value, "");

    // The character's file first; the working directory's when it lacks the key. Values are cut to fit.
    Write(kCharacterFile, "ChatFontNumber=1234567890\r\n");
    ChooseCharacter();
    // Ten digits are cut to the first seven, and the call still returns true: a caller that needs
    // to know whether the value was whole has to bring a larger buffer.
    ASSERT_TRUE(ReadConfigKey(ConfigKey::ChatFontNumber, value, sizeof value));
    EXPECT_STREQ(value, "1234567");
    // The character's file exists but lacks this key, so the search goes on key by key to kz.cfg
    // and not file by file.
    ASSERT_TRUE(ReadConfigKey(ConfigKey::BarkFontNumber, value, sizeof value));
    EXPECT_STREQ(value, "4");
}

// --- Values --------------------------------------------------------------------------------------

TEST(ConfigValues, ScramblingIsUndoneForEveryPrintableCharacter) {
    std::string all;
    // Covers the codes 32 to 126, which are 95 characters.
    for (char c = ' '; c < 127; ++c) all += c;
    std::string text = all;
    // Works in place and keeps the length, so the string's own buffer can be handed over.
    ScrambleText(text.data());
    EXPECT_EQ(text.substr(0, 3), "-./");  // blank, "!" and '"' plus 13
    EXPECT_EQ(text.back(), ',');          // "~" wraps: 126 - 82
    // The codes 32 to 114 go up by 13 to 45 to 127, and 115 to 126 go down by 82 to 33 to 44. The
    // two ranges do not overlap, so the step can be undone, and no result is a blank, a tab or a
    // line end, which would cut the value short when the file is read.
    for (char c : text) EXPECT_TRUE(c >= 33 && c <= 127) << int(c);
    UnscrambleText(text.data());
    EXPECT_EQ(text, all);
}

TEST(ConfigValues, ParsersFollowTheirWords) {
    // The two parsers are not opposites: "maybe", "" and "00" are neither true nor false. The
    // three-state flags rely on this to keep their value for an unknown word. "-1x" counts as true
    // because of the number it starts with, while only the exact "0" is the false number.
    const struct {
        const char* text;
        bool isTrue;
        bool isFalse;
    } bools[] = {{"TRUE", true, false}, {"Yes", true, false}, {"on", true, false},  {"7", true, false},
                 {"-1x", true, false},  {"off", false, true}, {"No", false, true},  {"0", false, true},
                 {"FALSE", false, true}, {"maybe", false, false}, {"", false, false}, {"00", false, false}};
    for (const auto& b : bools) {
        SCOPED_TRACE(b.text);
        EXPECT_EQ(ParseBoolTrue(b.text), b.isTrue);
        EXPECT_EQ(ParseBoolFalse(b.text), b.isFalse);
    }
    // The form is four parts of one to three digits, then a comma and a port of four or five
    // digits. Three or six digits in the port fail, and so does a missing port. Text after a blank
    // behind the port is allowed. What fails here is kept as a host name by the server keys.
    const struct {
        const char* text;
        bool dotted;
    } addresses[] = {{"10.0.0.1,7775", true},      {"192.168.100.200,28888", true}, {"1.2.3.4,7775 x", true},
                     {"1.2.3.4,777", false},       {"1.2.3.4,777777", false},       {"1.2.3,7775", false},
                     {"1234.2.3.4,7775", false},   {"host.example,7775", false},    {"1.2.3.4", false},
                     {"", false}};
    for (const auto& a : addresses) {
        SCOPED_TRACE(a.text);
        EXPECT_EQ(IsDottedAddressWithPort(a.text), a.dotted);
    }
}

TEST(ConfigValues, GlobalOnlyKeys) {
    // The numbers are collected and compared as one list, so a failure shows both missing and
    // surplus keys at once.
    std::vector<int32_t> globalOnly;
    for (int32_t key = 0; key < 183; ++key) {
        if (IsGlobalOnlyConfigKey(key)) globalOnly.push_back(key);
    }
    // Read against kNamesByNumber, the translation keys count from 113 to 118 but not
    // TranslationServerAutomatic, which is 119. LoginServer, 34, is absent although a character's
    // read skips it: that is a rule of its own and not part of this set.
    std::vector<int32_t> expected = {16, 31, 32, 38, 39, 113, 114, 115, 116, 117, 118, 139, 166};
    // From FlyingAnimations, 168, to the end all keys are global only, while CustomizeBackpack,
    // 167, just before them is not. A key added at the end has to be decided on here.
    for (int32_t key = 168; key <= 182; ++key) expected.push_back(key);
    EXPECT_EQ(globalOnly, expected);
}

}  // namespace
