// The options window on the sample install's table with the client's own option store and files: what its
// OK keeps when nothing was touched, where it writes, and what the next login and the next start read back,
// with the character's settings in its own folder and with the settings kept on the server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "audio/audio_options.h"
#include "frame/boundary_wiring.h"
#include "frame/client_config.h"
#include "frame/config_keys.h"
#include "frame/option_store.h"
#include "frame/server_settings_sync.h"
#include "frame/world_entry.h"
#include "frontend/option_items.h"
#include "frontend/options_gump.h"
#include "frontend/quit_logout.h"
#include "frontend_fixture.h"
#include "game_windows/game_window_options.h"
#include "game_windows/new_item_prop_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/standard_gumps.h"
#include "net/client_state.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "render/back_buffer.h"
#include "support/test_support.h"
#include "world/player.h"
#include "world/world_options.h"

namespace {

using namespace FrontEndTest;
namespace fs = std::filesystem;

// The sample account, its shard and a character, and that character's own file as the disk holds it.
constexpr const char* kAccount = "tester";
constexpr const char* kShard = "Lakeside";
constexpr const char* kCharacter = "Rowan";
constexpr const char* kOwnFile = "tester/Lakeside/Rowan/kz.cfg";
constexpr const char* kCommonFile = "Desktop/common/kz.cfg";
constexpr const char* kOwnLines = "GamePlayWindowSize=1024x768\r\nShowBuffIconsGumpAtStartup=0\r\n";

enum class SettingsPlace { CharacterFolder, KeptOnServer };

/// Every value the store's rows point at, by key, and the mode and popup help in use.
std::map<std::string, std::string> ValuesInUse() {
    std::map<std::string, std::string> values;
    for (const SwitchOptionRow* row = GetSwitchOptionTable(); row->key != nullptr; ++row)
        values[row->key] = *row->target ? "on" : "off";
    for (const DeferredSwitchRow* row = GetDeferredSwitchTable(); row->key != nullptr; ++row)
        values[row->key] = *row->target ? "on" : "off";
    for (const ColorOptionRow* row = GetColorOptionTable(); row->key != nullptr; ++row)
        values[row->key] = std::to_string(*row->target);
    for (const NumberOptionRow* row = GetNumberOptionTable(); row->key != nullptr; ++row)
        values[row->key] = std::to_string(*row->target);
    for (const NumberOptionRow* row = GetIntOptionTable(); row->key != nullptr; ++row)
        values[row->key] = std::to_string(*row->target);
    for (const TextOptionRow* row = GetTextOptionTable(); row->key != nullptr; ++row) values[row->key] = *row->target;
    values["the item property mode"] = ItemPropsModeName(GetItemPropsMode());
    values["popup help"] = PopupHelpEnabled ? "on" : "off";
    return values;
}

class OptionsKept : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Install::Open()); }
    static void TearDownTestSuite() { Install::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("options kept"));
        // The client's own store, and the desktop's save that OK ends with (it writes the options files).
        WireOptionStore();
        WireDesktopLayout();
        GetGumpBoundary().createOptionsGump.StandIn(CreateOptionsGump);
        hadPlayer_ = g_player != nullptr;
        if (!hadPlayer_) CreatePlayerObject(0x1234);
        CServerSettingsSync::ResetForTesting();
        s_startSizes = {GamePlayWindowSize, g_fullScreenRes};
        StartAgain();
    }
    void TearDown() override {
        while (OptionsGump* window = FindOptionsGump()) delete window;
        if (!hadPlayer_) DeletePlayerObject();
        screen_.Close();
        CServerSettingsSync::ResetForTesting();
        // The next test starts from a client as it starts, with empty settings files.
        EmptySettingsFiles();
        StartAgain();
    }

    /// The two size texts as the test found them: what the program started with, unless a test before
    /// changed them without putting them back.
    struct Sizes {
        std::string gamePlayWindow;
        std::string fullScreen;
    };
    static inline Sizes s_startSizes;

    /// The working folder's, the character's and the common "kz.cfg" emptied. They are not removed: the
    /// file manager remembers the names it opened and reports one that has gone when it is asked again.
    static void EmptySettingsFiles() {
        for (const char* file : {"kz.cfg", kOwnFile, kCommonFile})
            if (fs::exists(file)) std::ofstream(file, std::ios::binary | std::ios::trunc);
    }

    /// A client started afresh: every option at the value it starts with, popup help not yet settled from
    /// the language, then the start-up read of "kz.cfg".
    static void StartAgain() {
        ResetOptionDefaults();
        ResetOptionStoreForTests();
        ResetItemPropState();
        ClientConfigInternal::ResetForTests();
        GamePlayWindowSize = s_startSizes.gamePlayWindow;
        g_fullScreenRes = s_startSizes.fullScreen;
        PopupHelpChosenByUser = false;
        ResetGumpManagerForTests();
        g_worldEntered = false;
        LoadStartupConfigFiles();
    }

    /// The character list, the play (which writes the character's name where its settings live) and the
    /// world entry, as the client goes through them.
    static void Play(SettingsPlace place) {
        g_loginSettings.acctId = kAccount;
        g_loginChoices.shardName = kShard;
        CServerSettingsSync::SetUseServerFiles(place == SettingsPlace::KeptOnServer);
        g_loginChoices.characterName = kCharacter;
        WriteConfigKey(ConfigKey::PlayerName, kCharacter, false);
        g_worldEntered = true;
        FinishWorldEntry();
    }

    /// The paperdoll's Log Out; with the settings on the server, the server's answer ends their mode.
    static void LogOut() {
        LogoutToMainMenu();
        CServerSettingsSync::SetUseServerFiles(false);
    }

    static OptionsGump* Open() {
        OpenGumpByArtId(5000);
        return FindOptionsGump();
    }

    /// The row of a key, its tab chosen; null when the table gives none.
    static OptionItem* Row(OptionsGump* window, const std::u16string& key) {
        for (const auto& item : window->items) {
            if (item->key != key) continue;
            window->SelectTab(item->tab);
            return item.get();
        }
        return nullptr;
    }

    /// A press on a row as the player makes it: a check box on its box, a radio row on its choice.
    static void Press(OptionsGump* window, OptionItem* row, int choice = 0) {
        for (const OptionsGump::ShownRow& shown : window->ShownRows()) {
            if (shown.item != row) continue;
            int y = shown.top + 5;
            if (auto* radio = dynamic_cast<OptionItemRadio*>(row)) {
                const int label = radio->GetHeight() - 25 * static_cast<int>(radio->choices.size()) - 1;
                y = shown.top + label + 25 * choice + 5;
            }
            window->OnLeftDown(75, y);
            window->OnLeftUp(75, y);
            return;
        }
        ADD_FAILURE() << "the row is not shown";
    }

    static bool Ticked(const std::u16string& key) {
        OptionsGump* window = Open();
        auto* box = window != nullptr ? dynamic_cast<OptionItemCheckbox*>(Row(window, key)) : nullptr;
        const bool ticked = box != nullptr && box->value != 0;
        EXPECT_NE(box, nullptr);
        if (window != nullptr) window->OnCommand(OptionsGump::kCancelCommand);
        return ticked;
    }

    Screen screen_;
    bool hadPlayer_ = false;
};

// OK on a window nobody touched changes no option: every row shows the value in use, whatever set it.
TEST_F(OptionsKept, OkWithoutTouchingAnythingKeepsEveryValueInUse) {
    const struct {
        const char* what;
        void (*before)();
    } cases[] = {
        {"a client as it starts", [] {}},
        {"the property box's double click chose Single Click", [] { SetItemPropsMode(kItemPropsSingleClick, true); }},
        {"the configuration named the mode in small letters",
         [] { ApplyConfigKey(ConfigKey::ItemPropsMode, "always up", true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Play(SettingsPlace::CharacterFolder);
        c.before();
        OptionsGump* window = Open();
        ASSERT_NE(window, nullptr);
        const std::map<std::string, std::string> shown = ValuesInUse();
        window->OnCommand(OptionsGump::kOkCommand);
        EXPECT_EQ(ValuesInUse(), shown);
        // Nor does the file get a line without a value.
        const std::string text = ConfigFileText();
        EXPECT_EQ(text.find("=\r\n"), std::string::npos) << text;
        LogOut();
        StartAgain();
    }
}

// The rows of settings the client reads: each changes what it says, and the next start keeps it, but for popup
// help, whose line switches it off whatever it says.
TEST_F(OptionsKept, EachRowChangesItsSettingAndTheNextStartKeepsIt) {
    const struct {
        const char16_t* key;
        int tab;
        int choice;
        const char* line;
        const char* setting;
        bool (*inUse)();
    } cases[] = {
        {u"Footsteps", 0, 0, "Footsteps=off", "footsteps off", [] { return !Footsteps; }},
        {u"ItemPropsMode", 7, 1, "ItemPropsMode=Always Up", "Always Up",
         [] { return GetItemPropsMode() == kItemPropsAlwaysUp; }},
        {u"AlwaysRun", 8, 0, "AlwaysRun=on", "always run", [] { return AlwaysRun; }},
        {u"AutoCastSpellTarget", 8, 0, "AutoCastSpellTarget=on", "the automatic target",
         [] { return AutoCastSpellTarget; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        Play(SettingsPlace::CharacterFolder);
        EXPECT_FALSE(c.inUse());
        OptionsGump* window = Open();
        OptionItem* row = Row(window, c.key);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->tab, c.tab);
        Press(window, row, c.choice);
        window->OnCommand(OptionsGump::kOkCommand);
        EXPECT_TRUE(c.inUse());
        EXPECT_NE(ConfigFileText().find(std::string(c.line) + "\r\n"), std::string::npos) << ConfigFileText();
        EXPECT_NE(TestSupport::ReadFile(kOwnFile).find(std::string(c.line) + "\r\n"), std::string::npos);
        LogOut();
        StartAgain();
        Play(SettingsPlace::CharacterFolder);
        EXPECT_TRUE(c.inUse()) << "after a new start";
        LogOut();
        EmptySettingsFiles();
        StartAgain();
    }

    // Popup help: English switches it off at its first use, which the row settles before it shows it. A tick
    // switches it on for this run; the file's line switches it off again at the next start.
    Play(SettingsPlace::CharacterFolder);
    OptionsGump* window = Open();
    auto* help = dynamic_cast<OptionItemCheckbox*>(Row(window, u"PopupHelpEnabled"));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->tab, 7);
    EXPECT_EQ(help->value, 0) << "off on an English client";
    Press(window, help);
    window->OnCommand(OptionsGump::kOkCommand);
    EXPECT_TRUE(PopupHelpEnabled);
    UpdatePopupHelpFlag();
    EXPECT_TRUE(PopupHelpEnabled) << "the language does not switch it off again in this run";
    LogOut();
    StartAgain();
    EXPECT_FALSE(PopupHelpEnabled);
    EXPECT_TRUE(PopupHelpChosenByUser);
}

class OptionsKeptInPlace : public OptionsKept, public testing::WithParamInterface<SettingsPlace> {};

// Untick "Play music", OK, log out, log in again, start again: the box is still unticked. With the settings on
// the server the character's own folder is not read, so it is not rewritten either.
TEST_P(OptionsKeptInPlace, AnUntickedBoxStaysUntickedAfterLogOutLogInAndANewStart) {
    const SettingsPlace place = GetParam();
    fs::create_directories(fs::path(kOwnFile).parent_path());
    std::ofstream(kOwnFile, std::ios::binary) << kOwnLines;
    Play(place);
    OptionsGump* window = Open();
    OptionItem* music = Row(window, u"Music");
    ASSERT_NE(music, nullptr);
    Press(window, music);
    window->OnCommand(OptionsGump::kOkCommand);
    ASSERT_FALSE(Music);

    LogOut();
    Play(place);
    EXPECT_FALSE(Ticked(u"Music")) << "after logging in again";

    LogOut();
    StartAgain();
    Play(place);
    EXPECT_FALSE(Ticked(u"Music")) << "after a new start";
    if (place == SettingsPlace::KeptOnServer) {
        EXPECT_EQ(TestSupport::ReadFile(kOwnFile), kOwnLines) << "the character's own file, which is not read";
        EXPECT_NE(TestSupport::ReadFile(kCommonFile).find("Music=off\r\n"), std::string::npos);
    }
    LogOut();
}

INSTANTIATE_TEST_SUITE_P(Places, OptionsKeptInPlace,
                         testing::Values(SettingsPlace::CharacterFolder, SettingsPlace::KeptOnServer),
                         [](const testing::TestParamInfo<SettingsPlace>& info) {
                             return info.param == SettingsPlace::KeptOnServer ? "OnTheServer" : "InTheCharactersFolder";
                         });

}  // namespace
