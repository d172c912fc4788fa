// Tests of the configuration file: the key table, the line rules, the places and the writers.
#include "frame/client_config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "assets/asset_options.h"
#include "assets/pending_assets.h"
#include "audio/audio_options.h"
#include "audio/pending_audio.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "chat/chat_options.h"
#include "chat/pending_chat.h"
#include "frame/config_keys.h"
#include "frame/main_loop.h"
#include "frontend/frontend_options.h"
#include "frontend/pending_frontend.h"
#include "game_windows/game_window_options.h"
#include "game_windows/pending_game_windows.h"
#include "gumps/gump_options.h"
#include "gumps/pending_gumps.h"
#include "net/client_state.h"
#include "net/login_flow.h"
#include "net/net_options.h"
#include "net/pending_net.h"
#include "render/back_buffer.h"
#include "render/colors.h"
#include "render/game_view.h"
#include "render/pending_render.h"
#include "render/render_options.h"
#include "render/spans.h"
#include "server_windows/pending_server_windows.h"
#include "server_windows/server_window_options.h"
#include "support/test_support.h"
#include "world/pending_world.h"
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
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(LookupConfigKey(upper.c_str()), number);
    }
    EXPECT_EQ(LookupConfigKey("NoSuchKey"), 183);
    EXPECT_EQ(LookupConfigKey(""), 183);
    EXPECT_EQ(GetConfigKeyName(183), nullptr);
    EXPECT_EQ(ConfigKey::Sound, 5);
    EXPECT_EQ(ConfigKey::ShowAllPublicHousing, 182);
}

TEST(ConfigKeyTable, RowsRunInNumberOrderExceptFourSwappedPairs) {
    std::vector<std::pair<int32_t, int32_t>> descents;
    for (int i = 1; ConfigKeyTable[i].name != nullptr; ++i) {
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

    static void ResetState() {
        ResetOptionDefaults();
        ClientConfigInternal::ResetForTests();
        g_loginSettings = LoginSettings{};
        g_loginChoices = LoginChoices{};
        // More than one login: loading does not switch the obscenity filter off and write it.
        g_loginSettings.clientLogin = 2;
        ForgetPasswordFlag = false;
        GamePlayWindowSize = "640x480";
        g_fullScreenRes.clear();
        ItemPropsMode.clear();
        CustomizeBackpack.clear();
        CurrentChatChannel.clear();
        LoginServerFile.clear();
        CdRomDataPath.clear();
        SetUse565(false);
        SelectFullScreenSize(640, 480);
    }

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

constexpr const char* kCharacterFile = "acct/Shard One/Bob/kz.cfg";

// --- Lines and their effects ---------------------------------------------------------------------

struct LineCase {
    const char* content;
    std::function<void()> expect;
    std::function<void()> before = [] {};
};

TEST_F(ConfigTest, LinesSetTheirOptions) {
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
             EXPECT_EQ(ToolTipPreDelay, 100);
             EXPECT_EQ(PopupHelpPreDelay, 100);
         }},
        {"SkillReportDiff=150\r\nLastServerID=-5\r\n",
         [] {
             EXPECT_EQ(SkillReportDiff, 100);
             EXPECT_EQ(LastServerID, 0);
         }},
        {"BuffIconsGumpOrientation=7\r\nBuffIconsGumpMinMinorAxisSize=1\r\nShowBuffIconsGumpAtStartup=0\r\n",
         [] {
             EXPECT_EQ(BuffIconsGumpOrientation, 1);
             EXPECT_EQ(BuffIconsGumpMinMinorAxisSize, 2);
             EXPECT_EQ(ShowBuffIconsGumpAtStartup, 0);
         }},
        {"DefaultChar=5\r\nNextLoginKey=258\r\n",
         [] {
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
             EXPECT_EQ(ChatColorText, 0x7E00);
             EXPECT_EQ(ProfileColor1, 0x7E00);
             EXPECT_EQ(CombatHueColor, -5);
         }},
        {"HighlightColorEnemy=16744448\r\n",
         [] {
             EXPECT_EQ(HighlightColorEnemy, 0x7E01);
             EXPECT_EQ(HighlightValueEnemy, 16744448);
         }},
        {"SoundVol=abc\r\nSpamLimit=12\r\nPartyMessageColor=70000\r\n",
         [] {
             EXPECT_EQ(SoundVol, 0);
             EXPECT_EQ(g_loginSettings.spamLimit, 12);
             EXPECT_EQ(PartyMessageHue, 70000 & 0xFFFF);
         }},
        {"CurrentChatChannel=\r\n", [] { EXPECT_EQ(CurrentChatChannel, ""); },
         [] { CurrentChatChannel = "General"; }},
        {"AcctID=\r\nPlayerName=Ann Lee\r\nJournalSaveFile=j.txt\r\n",
         [] {
             EXPECT_EQ(g_loginSettings.acctId, "kept");
             EXPECT_EQ(g_loginSettings.playerName, "Ann Lee");
             EXPECT_TRUE(JournalSaveEnabled);
         },
         [] { g_loginSettings.acctId = "kept"; }},
        // Presentation and sizes.
        {"PageFlip=gdi\r\n",
         [] {
             EXPECT_FALSE(g_pageFlipOption);
             EXPECT_TRUE(g_gdiFullScreenOption);
         }},
        {"GDIFullScreen=off\r\nPageFlip=gdi\r\n", [] { EXPECT_FALSE(g_gdiFullScreenOption); }},
        {"FullScreenRes=1280x720\r\n",
         [] {
             EXPECT_EQ(g_fullScreenRes, "1280x720");
             EXPECT_EQ(GetFullScreenWidth(), 1024);
             EXPECT_EQ(GetFullScreenHeight(), 768);
         }},
        {"use565=Yes\r\n", [] { EXPECT_TRUE(g_use565); }},
        {"MouseThread=fast\r\nMouse=slow\r\n", [] { EXPECT_FALSE(MouseThread); }},
        // Popup help.
        {"PopupHelpEnabled=on\r\nPopupHelpSticky=1\r\nPopupHelpPersistant=no\r\n",
         [] {
             EXPECT_FALSE(PopupHelpEnabled);
             EXPECT_TRUE(PopupHelpChosenByUser);
             EXPECT_TRUE(PopupHelpSticky);
             EXPECT_FALSE(PopupHelpPersistant);
             EXPECT_FALSE(g_popupHelpPersistantSetting);
         }},
        {"ShowAllPublicHousing=1\r\n",
         [] {
             EXPECT_TRUE(ShowAllPublicHousing);
             EXPECT_TRUE(PublicHousingRequestFlag);
         }},
        // Login servers: read from a list file, ignored in a per-character read.
        {"LoginServer=10.0.0.1,7775\r\nLoginServer=login.example,7776\r\n",
         [] {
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
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.content);
        ResetState();
        c.before();
        Write("lines.cfg", c.content);
        ASSERT_TRUE(LoadConfigFile("lines.cfg", false, ConfigKey::All));
        c.expect();
    }
}

TEST_F(ConfigTest, LinesKeepAtMost510Characters) {
    Write("long.cfg", "PlayerName=" + std::string(600, 'x') + "\r\nSound=off\r\n");
    ASSERT_TRUE(LoadConfigFile("long.cfg", false, ConfigKey::All));
    EXPECT_EQ(g_loginSettings.playerName, std::string(510 - 11, 'x'));
    EXPECT_FALSE(Sound);
}

TEST_F(ConfigTest, OneKeyCanBeLoadedAlone) {
    Write("kz.cfg", "Sound=off\r\nMusic=off\r\n");
    ASSERT_TRUE(LoadConfigFile(kConfigFileName, true, ConfigKey::Music));
    EXPECT_TRUE(Sound);
    EXPECT_FALSE(Music);
}

TEST_F(ConfigTest, MissingFileLeavesOptionsAsTheyAre) {
    EXPECT_FALSE(LoadConfigFile("absent.cfg", false, ConfigKey::All));
    EXPECT_FALSE(LoadConfigFile(kConfigFileName, true, ConfigKey::All));
    EXPECT_TRUE(Sound);
}

TEST_F(ConfigTest, FirstLoadOfAFreshClientSwitchesTheObscenityFilterOffOnce) {
    g_loginSettings.clientLogin = 0;
    Write("kz.cfg", "Sound=on\r\n");
    LoadConfigFile(kConfigFileName, true, ConfigKey::All);
    EXPECT_FALSE(ObscenityFilter);
    EXPECT_EQ(Read("kz.cfg"), "Sound=on\r\nObscenityFilter=off\r\n");

    Write("kz.cfg", "ObscenityFilter=on\r\n");
    LoadConfigFile(kConfigFileName, true, ConfigKey::All);
    EXPECT_TRUE(ObscenityFilter);
    EXPECT_EQ(Read("kz.cfg"), "ObscenityFilter=on\r\n");
}

TEST_F(ConfigTest, StartupReadsTheListFileItNamesOrTheBuiltInServers) {
    // kz.cfg is read as a character's settings would be: its login server lines do not count.
    Write("kz.cfg", "LoginServerFile=mine.cfg\r\nLoginServer=1.2.3.4,7775\r\n");
    Write("mine.cfg", "LoginServer=127.0.0.1,2593\r\nLoginServerFile=other.cfg\r\n");
    LoadStartupConfigFiles();
    ASSERT_EQ(g_loginSettings.loginServers.size(), 1u);
    EXPECT_EQ(g_loginSettings.loginServers[0].port, 2593);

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
    bool newlineFirst;
    const char* after;
};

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
        fs::remove(dir_.Path() / "kz.cfg");
        if (c.before != nullptr) Write("kz.cfg", c.before);
        ASSERT_TRUE(WriteConfigKey(c.key, c.value, c.newlineFirst));
        EXPECT_EQ(Read("kz.cfg"), c.after);
        EXPECT_EQ(fs::status(dir_.Path() / "kz.cfg").permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
    }
    // Every write went through a temporary file that the rename consumed.
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(dir_.Path())) entries += entry.path().filename() != "registry.txt";
    EXPECT_EQ(entries, 1);
}

TEST_F(ConfigTest, LastLineWithoutLineEndIsReadAndItsRewriteWins) {
    Write("kz.cfg", "Sound=on");
    ASSERT_TRUE(WriteConfigKey(ConfigKey::Sound, "off", false));
    LoadConfigFile(kConfigFileName, true, ConfigKey::All);
    EXPECT_FALSE(Sound);
}

TEST_F(ConfigTest, PasswordKeysAreDroppedWhileRememberingIsOff) {
    const std::string before = "AcctPassword=abc\r\nSound=on\r\nNumPassTries=3\r\n";
    Write("kz.cfg", before);
    ASSERT_TRUE(WriteConfigKey(ConfigKey::AcctPassword, "zzz", false));
    EXPECT_EQ(Read("kz.cfg"), "AcctPassword=zzz\r\nSound=on\r\nNumPassTries=3\r\n");

    ForgetPasswordFlag = true;
    ASSERT_TRUE(WriteConfigKey(ConfigKey::AcctPassword, "zzz", false));
    EXPECT_EQ(Read("kz.cfg"), "Sound=on\r\nNumPassTries=3\r\n");
    ASSERT_TRUE(WriteGlobalConfigKey(ConfigKey::RememberAcctPW, "yes"));
    ASSERT_TRUE(WriteGlobalConfigKey(ConfigKey::NumPassTries, "4"));
    EXPECT_EQ(Read("kz.cfg"), "Sound=on\r\n");
}

TEST_F(ConfigTest, CharacterFilesNeverHoldThePasswordKeys) {
    const std::string global = "AcctPassword=g'&lA?.\r\nRememberAcctPW=yes\r\nSound=on\r\nNumPassTries=2\r\n";
    Write("kz.cfg", global);
    fs::create_directories(dir_.Path() / "acct/Shard One/Bob");
    ChooseCharacter();

    // A character's first file starts from the working directory's, without the password lines.
    ASSERT_TRUE(WriteConfigKey(ConfigKey::Sound, "off", false));
    EXPECT_EQ(Read(kCharacterFile), "Sound=off\r\n");
    for (int32_t key : {ConfigKey::AcctPassword, ConfigKey::RememberAcctPW, ConfigKey::NumPassTries}) {
        ASSERT_TRUE(WriteConfigKey(key, "x", true));
    }
    ASSERT_TRUE(WriteConfigKey(ConfigKey::Music, "off", false));
    EXPECT_EQ(Read(kCharacterFile), "Sound=off\r\nMusic=off\r\n");
    EXPECT_EQ(Read("kz.cfg"), global);

    // Password lines put into a character's file by hand go with the next write.
    Write(kCharacterFile, "Sound=off\r\nAcctPassword=abc\r\n");
    ASSERT_TRUE(WriteConfigKey(ConfigKey::Music, "on", false));
    EXPECT_EQ(Read(kCharacterFile), "Sound=off\r\nMusic=on\r\n");
    EXPECT_EQ(fs::status(dir_.Path() / kCharacterFile).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ConfigTest, CharacterWritesFallBackToTheWorkingDirectoryWithoutTheFolder) {
    Write("kz.cfg", "Sound=on\r\n");
    ChooseCharacter();
    ASSERT_TRUE(WriteConfigKey(ConfigKey::Music, "off", false));
    EXPECT_EQ(Read("kz.cfg"), "Sound=on\r\nMusic=off\r\n");
    EXPECT_FALSE(fs::exists(dir_.Path() / "acct"));
}

TEST_F(ConfigTest, FailedWriteIsReportedAndTheFileKept) {
    // A folder where the file should be: nothing can replace it, and the client carries on.
    fs::create_directories(dir_.Path() / "kz.cfg");
    EXPECT_FALSE(WriteConfigKey(ConfigKey::Sound, "off", false));
    EXPECT_TRUE(fs::is_directory(dir_.Path() / "kz.cfg"));
}

TEST_F(ConfigTest, CharacterReadSkipsGlobalOnlyKeysAndLoginServers) {
    Write("kz.cfg", "Sound=on\r\n");
    Write(kCharacterFile,
          "Sound=off\r\nLoginServer=1.2.3.4,7775\r\nAcctPassword=g'&lA?.\r\nFlyingAnimations=on\r\nFullScreen=on\r\n");
    ChooseCharacter();
    ASSERT_TRUE(LoadConfigFile(nullptr, true, ConfigKey::All));
    EXPECT_FALSE(Sound);
    EXPECT_TRUE(g_loginSettings.loginServers.empty());
    EXPECT_EQ(g_loginSettings.acctPassword, "");
    EXPECT_FALSE(FlyingAnimations);
    EXPECT_FALSE(FullScreen);

    // Without the character's file the working directory's is read, still as a character's read.
    fs::remove(dir_.Path() / kCharacterFile);
    Write("kz.cfg", "Sound=on\r\nFlyingAnimations=on\r\n");
    ASSERT_TRUE(LoadConfigFile(nullptr, true, ConfigKey::All));
    EXPECT_TRUE(Sound);
    EXPECT_FALSE(FlyingAnimations);
}

TEST_F(ConfigTest, CharacterFileOfTheSecondChoiceIsRead) {
    Write("Desktop/acct/Shard One/Bob/kz.cfg", "Music=off\r\n");
    ChooseCharacter();
    ASSERT_TRUE(LoadConfigFile(nullptr, true, ConfigKey::All));
    EXPECT_FALSE(Music);
}

TEST_F(ConfigTest, NamesFromOutsideCannotLeaveTheCharacterFolders) {
    g_loginSettings.acctId = "acct";
    g_loginChoices.shardName = "../..";
    g_loginChoices.characterName = "Bob";
    // A shard name of only separators names no folder: the working directory's file is used.
    Write("kz.cfg", "Sound=on\r\n");
    ASSERT_TRUE(WriteConfigKey(ConfigKey::Sound, "off", false));
    EXPECT_EQ(Read("kz.cfg"), "Sound=off\r\n");

    g_loginChoices.shardName = "a/../b";
    fs::create_directories(dir_.Path() / "acct/a_b_/Bob");
    ASSERT_TRUE(WriteConfigKey(ConfigKey::Music, "off", false));
    EXPECT_EQ(Read("acct/a_b_/Bob/kz.cfg"), "Music=off\r\n");
}

TEST_F(ConfigTest, ReadConfigKeyTakesTheLastLineUpToItsFirstBlank) {
    Write("kz.cfg", "ChatFontNumber=3\r\nBarkFontNumber=4 5\r\nChatFontNumber=2 x\r\n");
    char value[8];
    ASSERT_TRUE(ReadConfigKey(ConfigKey::ChatFontNumber, value, sizeof value));
    EXPECT_STREQ(value, "2");
    ASSERT_TRUE(ReadConfigKey(ConfigKey::BarkFontNumber, value, sizeof value));
    EXPECT_STREQ(value, "4");
    EXPECT_FALSE(ReadConfigKey(ConfigKey::Sound, value, sizeof value));
    EXPECT_STREQ(value, "");

    // The character's file first; the working directory's when it lacks the key. Values are cut to fit.
    Write(kCharacterFile, "ChatFontNumber=1234567890\r\n");
    ChooseCharacter();
    ASSERT_TRUE(ReadConfigKey(ConfigKey::ChatFontNumber, value, sizeof value));
    EXPECT_STREQ(value, "1234567");
    ASSERT_TRUE(ReadConfigKey(ConfigKey::BarkFontNumber, value, sizeof value));
    EXPECT_STREQ(value, "4");
}

// --- Values --------------------------------------------------------------------------------------

TEST(ConfigValues, ScramblingIsUndoneForEveryPrintableCharacter) {
    std::string all;
    for (char c = ' '; c < 127; ++c) all += c;
    std::string text = all;
    ScrambleText(text.data());
    EXPECT_EQ(text.substr(0, 3), "-./");  // blank, "!" and '"' plus 13
    EXPECT_EQ(text.back(), ',');          // "~" wraps: 126 - 82
    for (char c : text) EXPECT_TRUE(c >= 33 && c <= 127) << int(c);
    UnscrambleText(text.data());
    EXPECT_EQ(text, all);
}

TEST(ConfigValues, ParsersFollowTheirWords) {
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
    std::vector<int32_t> globalOnly;
    for (int32_t key = 0; key < 183; ++key) {
        if (IsGlobalOnlyConfigKey(key)) globalOnly.push_back(key);
    }
    std::vector<int32_t> expected = {16, 31, 32, 38, 39, 113, 114, 115, 116, 117, 118, 139, 166};
    for (int32_t key = 168; key <= 182; ++key) expected.push_back(key);
    EXPECT_EQ(globalOnly, expected);
}

TEST(ConfigValues, HostNamesResolveWithTheirPort) {
    uint8_t address[4] = {9, 9, 9, 9};
    uint16_t port = 9;
    ASSERT_TRUE(ResolveServerAddress("localhost,2593", address, port));
    EXPECT_EQ(address[0], 127);
    EXPECT_EQ(port, 2593);
    EXPECT_FALSE(ResolveServerAddress(",2593", address, port));
    EXPECT_EQ(address[0] | address[1] | address[2] | address[3], 0);
    EXPECT_EQ(port, 0);
}

}  // namespace
