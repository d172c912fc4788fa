// Tests of world entry: a scripted game server plays the login confirmation and a small world after the
// play request, and the world model is checked afterwards; the login confirmation on a connection next to
// the main one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/definitions/multi_collection.h"
#include "assets/legacy/localisation.h"
#include "base/files/file_manager.h"
#include "base/log.h"
#include "frame/client_config.h"
#include "frame/diagnostics/hardware_survey.h"
#include "frame/server_settings_sync.h"
#include "frame/shell_services.h"
#include "frame/world_entry.h"
#include "frame/boundary_wiring.h"
#include "frontend/login_road.h"
#include "frontend/login_windows.h"
#include "frontend/macro_model.h"
#include "frontend/message_boxes.h"
#include "game_windows/game_window_options.h"
#include "game_windows/new_item_prop_gump.h"
#include "game_windows/skill_gump.h"
#include "house/custom_house_state.h"
#include "house/support_table.h"
#include "gumps/gump_manager.h"
#include "gumps/html_box.h"
#include "gumps/desktop_layout.h"
#include "mahjong/mahjong_board_gump.h"
#include "render/circle_trans.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "net/character_list.h"
#include "net/client_state.h"
#include "net/game_connection.h"
#include "net/handlers/world_entry_handlers.h"
#include "net/login_flow.h"
#include "net/user_folders.h"
#include "server_windows/server_window_options.h"
#include "support/localised_folder.h"
#include "support/test_peer.h"
#include "support/test_support.h"
#include "world/container.h"
#include "world/corpse.h"
#include "world/cut_away.h"
#include "world/facet_map.h"
#include "world/mobile.h"
#include "world/multi.h"
#include "world/design_cache.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_view.h"
#include "world/world_objects.h"
#include "world_packet_fixture.h"
#include "mahjong_board_data.h"
#include "settings_data.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::Bytes;
using TestSupport::Put16;
using TestSupport::Put32;
using TestSupport::PutText;
using TestSupport::TestPeer;

constexpr uint32_t kItem = 0x40000000;
constexpr uint32_t kSerial = 0x00001234;  // the character's serial on the shard
constexpr uint32_t kOwnAddress = 0x0A000002u;
constexpr uint16_t kBag = 0x0E75;

std::vector<std::string> g_frontEnd;
void RecordFrontEnd(const FrontEndCall& call) { g_frontEnd.push_back(call.name); }

Bytes GameLogin(uint32_t key) {
    Bytes b = {0x91};
    Put32(b, key);
    PutText(b, "alice", 30);
    PutText(b, "pw", 30);
    return b;
}

Bytes CharacterListPacket() {
    Bytes b = {0xA9, 0, 0, 1};
    for (int i = 0; i < 5; ++i) {
        PutText(b, i == 0 ? "Bob" : "", 30);
        PutText(b, "", 30);
    }
    b.push_back(0);
    Put32(b, 0);
    return TestSupport::Close(b);
}

/// The first requests of the game, as the server must see them.
std::vector<Bytes> FirstRequests(bool tips) {
    std::vector<Bytes> requests;
    if (tips) requests.push_back({0xA7, 0x00, 0x07, 0x01});
    requests.push_back({0x34, 0xED, 0xED, 0xED, 0xED, 0x05, 0x00, 0x00, 0x12, 0x34});
    Bytes version = {0xBD, 0, 0};
    const std::string text = GetClientVersionString();
    version.insert(version.end(), text.begin(), text.end());
    version.push_back(0);
    requests.push_back(TestSupport::Close(version));
    requests.push_back({0xBF, 0x00, 0x0D, 0x00, 0x05, 0, 0, 0x03, 0x20, 0, 0, 0x02, 0x58});
    // The current language's code (up to three letters) in four bytes.
    Bytes language = {0xBF, 0x00, 0x09, 0x00, 0x0B, 0, 0, 0, 0};
    const std::string code = GetLanguageCode();
    for (size_t i = 0; i < code.size() && i < 3; ++i) language[5 + i] = static_cast<uint8_t>(code[i]);
    requests.push_back(language);
    Bytes information = {0xBF, 0x00, 0x0A, 0x00, 0x0F, 0x0A};
    Put32(information, GetMapFileMask());
    requests.push_back(information);
    return requests;
}

class WorldEntry : public NetWorldTest::WorldPacketFixture, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        WorldPacketFixture::SetUp();
        // What the net core and the handlers ask of the frame and the front end, wired as start-up wires it.
        WireFrameServices();
        WireFrontEnd();
        WireSystemMessages();
        savedDir_ = fs::current_path();
        fs::current_path(temp_.Path());  // the play counter is written to the configuration here
        FileManager::shutdown();
        ResetLoginFlow();
        g_loginChoices.characterName = "Bob";
        g_loginChoices.shardName = "Test Shard";
        SetLocalIPv4AddressOverride(kOwnAddress);
        g_frontEnd.clear();
        SetFrontEndObserver(RecordFrontEnd);
        ShowTips = GetParam();
        LastTip = 7;
        GamePlayWindowSize = "800x600";
        SetTile(kBag, kTileFlagContainer);
    }
    void TearDown() override {
        ShutdownClientSocket();
        ResetLoginFlow();
        g_loginChoices = LoginChoices();
        g_loginSettings.acctId.clear();
        SetLocalIPv4AddressOverride(std::nullopt);
        ShowTips = true;
        LastTip = -1;
        GamePlayWindowSize = "640x480";
        fs::current_path(savedDir_);
        FileManager::shutdown();
        WorldPacketFixture::TearDown();
    }

    /// Logs "alice" in to the peer's game server with the seed, waits for the character list and plays Bob;
    /// `record` is the connection's record.
    static void PlayBobOn(TestPeer& game, uint32_t key, CConnectionRecord*& record) {
        EnsureClientSocket();
        record = new CConnectionRecord();
        record->serverName = std::string("Test Shard");
        record->socket = GetMainConnection();
        AddConnectionRecord(record);
        SetCurrentRecord(record);
        GetLoginFlow().accountName = "alice";
        GetLoginFlow().password = "pw";
        SetConnectionSeed(key);
        ConnectToGameServer(game.Address(), game.Port());
        ASSERT_TRUE(TestSupport::PumpNetworkUntil([] { return GetCharacterList().slots[0].index == 0; }));
        EnterWorld("Bob", 0);
    }

    TestSupport::TempDir temp_;
    fs::path savedDir_;
};

TEST_P(WorldEntry, AScriptedWorldAfterThePlayRequestFillsTheWorldModel) {
    const uint32_t key = 0x5EED0018u;
    TestPeer game(TestPeer::Role::GameServer);
    game.Accept().ReadPreamble().Expect(GameLogin(key)).Send(CharacterListPacket()).ExpectAny();
    game.Send(TestSupport::LoginConfirmPacket(kSerial, 400, 2000, 2100, 5, 2, 0, 6144, 4096));
    for (Bytes& request : FirstRequests(GetParam()))
        game.Expect(std::move(request));

    // Items with and without their optional fields.
    TestSupport::WorldItemFields plain;
    plain.serial = kItem | 1;
    plain.graphic = 0x0EED;
    plain.x = 2001;
    plain.y = 2101;
    plain.z = 5;
    TestSupport::WorldItemFields full = plain;
    full.serial = kItem | 2;
    full.amount = 12;
    full.increment = 1;
    full.direction = 3;
    full.hue = 0x0481;
    full.flags = 0x20;
    TestSupport::WorldObjectFields object;
    object.serial = kItem | 3;
    object.graphic = 0x0F3F;
    object.x = 2002;
    object.y = 2100;
    object.z = 5;
    // A bag opened and filled; a corpse with its equipment.
    TestSupport::WorldItemFields bag = plain;
    bag.serial = kItem | 10;
    bag.graphic = kBag;
    bag.x = 2000;
    bag.y = 2101;
    TestSupport::WorldItemFields corpse = plain;
    corpse.serial = kItem | 20;
    corpse.graphic = 0x2006;
    corpse.amount = 400;
    corpse.x = 1999;
    // Two mobiles with equipment, one riding a mount; steps; the player moved by the server.
    TestSupport::MobileFields walker;
    walker.serial = 0x100;
    walker.x = 2003;
    walker.y = 2100;
    walker.z = 5;
    TestSupport::MobileFields rider = walker;
    rider.serial = 0x200;
    rider.x = 1998;
    game.Send(TestSupport::WorldItemPacket(plain))
        .Send(TestSupport::WorldItemPacket(full))
        .Send(TestSupport::WorldObjectPacket(object))
        .Send(TestSupport::WorldItemPacket(bag))
        .Send(TestSupport::OpenGumpPacket(kItem | 10, 60))
        .Send(TestSupport::ContainerContentsPacket({{kItem | 11, 0x0F0E, 0, 1, 40, 50, kItem | 10, 0},
                                                    {kItem | 12, 0x0F0F, 0, 2, 60, 70, kItem | 10, 0}}))
        .Send(TestSupport::ItemIntoContainerPacket({kItem | 13, 0x0F10, 0, 3, 80, 90, kItem | 10, 0x0021}))
        .Send(TestSupport::WorldItemPacket(corpse))
        .Send(TestSupport::CorpseEquipmentPacket(kItem | 20, {{4, kItem | 21}, {13, kItem | 22}}, true))
        .Send(TestSupport::MobileIncomingPacket(
            0x78, walker, {{kItem | 101, 0x1517, 5, 0x0021}, {kItem | 102, kBag, 21, 0}}))
        .Send(TestSupport::MobileIncomingPacket(
            0xD3, rider, {{kItem | 201, 16031, 25, 0}, {kItem | 202, 0x1F03, 22, 0x0055}}));
    walker.x = 2004;
    walker.direction = 2;
    game.Send(TestSupport::MobileMovingPacket(walker));
    walker.x = 2005;
    game.Send(TestSupport::MobileMovingPacket(walker))
        .Send(TestSupport::PlayerUpdatePacket(kSerial, 400, 0x0011, 0, 2001, 2100, 2, 5))
        .Send({0x55});
    // The end of world entry names the chat user: none is stored, so the name is empty.
    Bytes chatName(64, 0);
    chatName[0] = 0xB5;
    game.Expect(chatName);
    game.Start();

    ReplaceMacroList({MacroRecord{}});
    CConnectionRecord* record = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayBobOn(game, key, record));
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([] { return g_player->x == 2001; }));
    TestSupport::FinishPeer(game);
    EXPECT_EQ(GetCircleTrans().centreX, GetGameViewWidth() / 2);
    EXPECT_EQ(GetCircleTrans().centreY, GetGameViewHeight() / 2 - 5);
    // World entry reloads the macros: the list held before is gone, as Bob has no macro file.
    EXPECT_TRUE(GetMacroList().empty());
    // No desktop was saved for Bob: nothing waits to be restored and the buff bar has its default place.
    EXPECT_FALSE(GetDesktopState().restoring);
    EXPECT_EQ(GetDesktopState().buffBar.y, kDefaultBuffBarY);
    EXPECT_NE(GetItemPropWindow(), nullptr) << "the item property window waits at its saved place";

    // The player, the connection's record and the session.
    EXPECT_EQ(g_player->serial, kSerial);
    EXPECT_EQ(SavedPlayerSerial, kSerial);
    EXPECT_EQ(g_player->graphic, 400);
    EXPECT_EQ(g_player->y, 2100);
    EXPECT_EQ(g_player->hue, 0x0011);
    EXPECT_TRUE(g_player->IsInWorld());
    EXPECT_EQ(GetViewCentreX(), 2001);
    EXPECT_TRUE(GetLoginFlow().inWorld);
    EXPECT_TRUE(record->socket->loggedIn);
    EXPECT_EQ(record->playerSerial, kSerial);
    EXPECT_EQ(record->playerX, 2000);
    EXPECT_EQ(record->playerYi, 2100);
    EXPECT_EQ(record->playerDirection, 2);
    EXPECT_EQ(GetMapArea().width, 6144);
    EXPECT_EQ(g_player->reportedStatistics.strength, -1);
    EXPECT_EQ(g_player->reportedStatistics.intelligence, -1);
    EXPECT_EQ(GetSessionInfo().accountName, "alice");
    const std::vector<std::string> lines = SystemLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Login confirm on Test Shard");
    EXPECT_EQ(LastCall("ShowSystemMessage")->args, (std::vector<int64_t>{0, 3}));
    EXPECT_EQ(lines[1], "Welcome to Veloria Online!");
    EXPECT_EQ(std::count(g_frontEnd.begin(), g_frontEnd.end(), "CloseFrontEndWindows"), 1);
    // Nothing over the player's head: the roof limits stay open.
    EXPECT_EQ(GetCutAway().maxDrawZ, 127);
    EXPECT_EQ(GetCutAway().roofZ, 127);
    EXPECT_FALSE(IsSkillGumpWanted());  // the skills are asked for without opening the window

    // Items.
    const CItem* first = FindObjBySerial(kItem | 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->amount, 1);
    EXPECT_EQ(first->hue, 0);
    EXPECT_EQ(first->z, 5);
    const CItem* second = FindObjBySerial(kItem | 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->amount, 12);
    EXPECT_EQ(second->increment, 1);
    EXPECT_EQ(second->direction, 3);
    EXPECT_EQ(second->hue, 0x0481);
    EXPECT_EQ(second->statusFlags, 0x20);
    ASSERT_NE(FindObjBySerial(kItem | 3), nullptr);
    EXPECT_EQ(FindObjBySerial(kItem | 3)->graphic, 0x0F3F);

    // The bag: opened, emptied and filled, the newest first.
    const CItem* bagObject = FindObjBySerial(kItem | 10);
    ASSERT_TRUE(bagObject != nullptr && bagObject->IsContainer());
    const auto* container = static_cast<const CContainer*>(bagObject);
    EXPECT_EQ(container->CountContents(), 3);
    EXPECT_EQ(container->firstContent, FindObjBySerial(kItem | 13));
    EXPECT_EQ(FindObjBySerial(kItem | 13)->hue, 0x0021);
    ASSERT_NE(LastCall("OpenContainerGump"), nullptr);
    EXPECT_EQ(LastCall("OpenContainerGump")->args, (std::vector<int64_t>{kItem | 10, 60}));

    // The corpse.
    const CItem* corpseObject = FindObjBySerial(kItem | 20);
    ASSERT_TRUE(corpseObject != nullptr && corpseObject->IsCorpse());
    EXPECT_EQ(corpseObject->amount, 400);
    EXPECT_EQ(static_cast<const CCorpse*>(corpseObject)->equipment[4], kItem | 21);
    EXPECT_EQ(static_cast<const CCorpse*>(corpseObject)->equipment[13], kItem | 22);

    // The mobiles, their equipment and steps.
    const auto* walkerObject = static_cast<const CMobile*>(FindObjBySerial(0x100));
    ASSERT_NE(walkerObject, nullptr);
    ASSERT_NE(walkerObject->equipment[5], nullptr);
    EXPECT_EQ(walkerObject->equipment[5]->hue, 0x0021);
    ASSERT_NE(walkerObject->equipment[21], nullptr);
    EXPECT_TRUE(walkerObject->equipment[21]->IsContainer());
    EXPECT_EQ(walkerObject->queuedSteps, 2);
    EXPECT_EQ(walkerObject->stepQueue[1].x, 2005);
    EXPECT_EQ(walkerObject->x, 2003) << "steps are walked by the world tick";
    const auto* riderObject = static_cast<const CMobile*>(FindObjBySerial(0x200));
    ASSERT_NE(riderObject, nullptr);
    EXPECT_EQ(riderObject->mounted, 1);
    ASSERT_NE(riderObject->equipment[25], nullptr);
    EXPECT_EQ(riderObject->equipment[25]->graphic, 16031);
    ASSERT_NE(riderObject->equipment[22], nullptr);
    EXPECT_EQ(riderObject->equipment[22]->hue, 0x0055);
}

// "Don't show again" is written to the character's file, which the full read at world entry takes only after
// the login confirmation's tip request: that request goes by the character's tip settings all the same,
// whatever the process started with (the parameter: on at start, the character says no; off, it says yes).
TEST_P(WorldEntry, TheTipRequestGoesByTheCharactersTipSettings) {
    const bool startedOn = GetParam();
    g_loginSettings.acctId = "alice";
    ASSERT_TRUE(WriteConfigKey(ConfigKey::ShowTips, startedOn ? "no" : "yes", false));
    ASSERT_TRUE(WriteConfigKey(ConfigKey::LastTip, "3", false));
    ShowTips = startedOn;
    LastTip = 7;
    const uint32_t key = 0x5EED0019u;
    TestPeer game(TestPeer::Role::GameServer);
    game.Accept().ReadPreamble().Expect(GameLogin(key)).Send(CharacterListPacket()).ExpectAny();
    game.Send(TestSupport::LoginConfirmPacket(kSerial, 400, 2000, 2100, 5, 2, 0, 6144, 4096)).ExpectAny();
    game.Start();

    CConnectionRecord* record = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayBobOn(game, key, record));
    TestSupport::FinishPeer(game);
    ASSERT_FALSE(game.Received().empty());
    const Bytes& first = game.Received().back();
    if (startedOn) {
        EXPECT_NE(first[0], 0xA7) << "no tip after \"Don't show again\"";
        EXPECT_FALSE(ShowTips);
    } else {
        EXPECT_EQ(first, (Bytes{0xA7, 0x00, 0x03, 0x01})) << "the character's last tip";
    }
}

INSTANTIATE_TEST_SUITE_P(ShowTips, WorldEntry, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });

// The world's window size follows one rule for every character: what the character's own file saved, else
// what the working directory's file saved (the first launch writes 800x600 there), else 640x480. A character
// with a file of its own that names no size must not fall back to 640x480 while a new one, read from the
// working directory's file, gets that file's size.
class WorldWindowSize : public WorldEntry {};

TEST_P(WorldWindowSize, IsTheSavedSizeElseTheInstallsForOldAndNewCharacters) {
    WireWorldPass();  // the view's corner follows a new size
    g_loginSettings.acctId = "alice";
    ASSERT_TRUE(WriteGlobalConfigKey(ConfigKey::GamePlayWindowSize, "800x600"));
    struct Case {
        const char* character;
        int32_t savedKey;  // a key the character's own file holds; none for a new character
        const char* savedValue;
        int width;
        int height;
    };
    const Case cases[] = {
        {"Rowan", ConfigKey::LastTip, "3", 800, 600},                       // saved settings without a size
        {"Nova", ConfigKey::None, nullptr, 800, 600},                       // new: no file of its own
        {"Mira", ConfigKey::GamePlayWindowSize, "1024x768", 1024, 768},  // its own saved size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        g_loginChoices.characterName = c.character;
        if (c.savedKey != ConfigKey::None) {
            ASSERT_TRUE(WriteConfigKey(c.savedKey, c.savedValue, false));
        }
        ApplyConfigKey(ConfigKey::GamePlayWindowSize, "640x480", false);  // the front end's size
        g_player->UpdateMovement();  // the view placed at the front end's size
        FinishWorldEntry();
        EXPECT_EQ(GetGameViewWidth(), c.width);
        EXPECT_EQ(GetGameViewHeight(), c.height);
        // The player stands at the centre of the grown view, not at the centre of the front end's 640 x 480:
        // the corner is the player's tile's screen point less half the view.
        const int32_t tileX = (g_player->x + GetMapState().mapWidth - g_player->y) * 22;
        const int32_t tileY = (g_player->x + g_player->y) * 22 - g_player->drawZ * 4;
        EXPECT_EQ(ViewCorner.x, tileX - c.width / 2 + 1);
        EXPECT_EQ(ViewCorner.y, tileY - c.height / 2 + 23);
    }
    g_worldEntered = false;
    ApplyConfigKey(ConfigKey::GamePlayWindowSize, "640x480", false);
}

// The sample characters' own files ask for the game-play size that holds the mahjong board (670 x 670 at
// (5, 32)) and the sample's dealer window at its right edge: world entry grows the view to it, and both lie
// whole inside. The first launch's 800 x 600 would cut the board's foot and the dealer window's right side.
TEST_P(WorldWindowSize, TheSampleCharactersSizeHoldsTheMahjongBoardAndItsDealerWindow) {
    WireWorldPass();
    g_loginSettings.acctId = "alice";
    g_loginChoices.characterName = "Rowan";
    ASSERT_TRUE(WriteGlobalConfigKey(ConfigKey::GamePlayWindowSize, "800x600"));
    ASSERT_TRUE(WriteConfigKey(ConfigKey::GamePlayWindowSize, SampleData::kSampleGamePlayWindowSize, false));
    ApplyConfigKey(ConfigKey::GamePlayWindowSize, "640x480", false);  // the front end's size
    FinishWorldEntry();
    const GumpRect view{0, 0, GetGameViewWidth(), GetGameViewHeight()};
    const GumpRect board{CMahjongBoardGump::kX, CMahjongBoardGump::kY, CMahjongBoardGump::kX + CMahjongBoardGump::kSize,
                         CMahjongBoardGump::kY + CMahjongBoardGump::kSize};
    const GumpRect dealer{board.right, board.top, board.right + SampleData::kMahjongDealerWidth,
                          board.top + SampleData::kMahjongDealerHeight};
    for (const GumpRect& window : {board, dealer}) {
        EXPECT_GE(window.left, view.left);
        EXPECT_GE(window.top, view.top);
        EXPECT_LE(window.right, view.right) << "cut at the view's right edge";
        EXPECT_LE(window.bottom, view.bottom) << "cut at the view's foot";
    }
    g_worldEntered = false;
    ApplyConfigKey(ConfigKey::GamePlayWindowSize, "640x480", false);
}

// The sample install's lines for its characters are read wherever the character's settings live: in its
// own folder, or, while the shard keeps the settings, in the common file that stands in for every
// character's and is read after the options are put back to their defaults. The character's read takes one
// key at a time here: the sample's other lines start a translator and a messenger link.
TEST_P(WorldWindowSize, TheSampleCharactersLinesAreReadWithTheSettingsInEitherPlace) {
    WireWorldPass();
    g_loginSettings.acctId = "tester";
    g_loginChoices.shardName = "Lakeside";
    g_loginChoices.characterName = "Rowan";
    ASSERT_TRUE(SampleData::WriteSampleSettings(temp_.Path()));
    for (const bool onTheServer : {false, true}) {
        SCOPED_TRACE(onTheServer ? "kept on the server" : "in the character's folder");
        CServerSettingsSync::SetUseServerFiles(onTheServer);
        ApplyConfigKey(ConfigKey::GamePlayWindowSize, "640x480", false);  // the front end's size
        LoadConfigFile(kConfigFileName, true, ConfigKey::GamePlayWindowSize);
        EXPECT_EQ(GetGameViewWidth(), 1024);
        EXPECT_EQ(GetGameViewHeight(), 768);
        ShowBuffIconsGumpAtStartup = 1;
        LoadConfigFile(kConfigFileName, true, ConfigKey::ShowBuffIconsGumpAtStartup);
        EXPECT_EQ(ShowBuffIconsGumpAtStartup, 0) << "the buff bar waits for the first buff";
        if (onTheServer) {
            // The property box's small icon, which the characters' own reads keep from the start.
            LoadConfigFile(kConfigFileName, true, ConfigKey::ItemPropsIcon);
            EXPECT_TRUE(ItemPropsIcon);
        }
    }
    CServerSettingsSync::SetUseServerFiles(false);
    ResetOptionDefaults();
    ApplyConfigKey(ConfigKey::GamePlayWindowSize, "640x480", false);
}

INSTANTIATE_TEST_SUITE_P(TipsOff, WorldWindowSize, testing::Values(false));

// An install whose survey found the first map's package missing says so when the world opens: a box with
// the localised text, shown once world entry ends (0x55 from the game server).
class PartialInstallEntry : public WorldEntry {};

TEST_P(PartialInstallEntry, ShowsTheLocalisedPartialInstallationBox) {
    TestSupport::LocalisedFolder texts;
    texts.Open({{1062552, "This installation is partial."}});
    SetInstallFlag(kInstallPartial, true);
    const uint32_t key = 0x5EED001Au;
    TestPeer game(TestPeer::Role::GameServer);
    game.Accept().ReadPreamble().Expect(GameLogin(key)).Send(CharacterListPacket()).ExpectAny();
    game.Send(TestSupport::LoginConfirmPacket(kSerial, 400, 2000, 2100, 5, 2, 0, 6144, 4096));
    for (Bytes& request : FirstRequests(false)) game.Expect(std::move(request));
    game.Send({0x55});
    Bytes chatName(64, 0);
    chatName[0] = 0xB5;
    game.Expect(chatName);
    game.Start();

    const auto findBox = []() -> COKGumpUnicode* {
        for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
            if (auto* box = dynamic_cast<COKGumpUnicode*>(gump)) return box;
        return nullptr;
    };
    CConnectionRecord* record = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayBobOn(game, key, record));
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([&] { return findBox() != nullptr; }));
    TestSupport::FinishPeer(game);
    COKGumpUnicode* box = findBox();
    ASSERT_NE(box->htmlBox, nullptr);
    EXPECT_EQ(std::u16string(static_cast<HTMLBox*>(box->htmlBox)->text.c_str()), u"This installation is partial.");
    delete box;
    SetInstallFlag(kInstallPartial, false);
}

INSTANTIATE_TEST_SUITE_P(TipsOff, PartialInstallEntry, testing::Values(false));

// A damaged file that one use of the client reads twice is named in one warning: the macro file, which world
// entry (0x55) loads and the character's desktop loads again, and the support table and a house category
// table, which the design state reads when it is made and each design reads again as it begins (here the
// server begins one twice).
class DamagedFileReadTwice : public WorldEntry {
protected:
    static constexpr uint32_t kHouse = 0x40000F0A;
    static constexpr uint16_t kFoundation = 0x13EC;

    void SetUp() override {
        WorldEntry::SetUp();
        WireDesktopLayout();
        g_loginSettings.acctId = "alice";
        // A whole key name table, so that a key it does not name is the macro file's fault.
        std::string keyNames;
        for (int32_t code = 0; code < kMacroKeyNameCount; ++code) keyNames += "Key" + std::to_string(code) + "\r\n";
        temp_.WriteFile("keynames.txt", keyNames);
        InitMultiCache();
        auto foundation = std::make_shared<KZMultiCollection>(kFoundation, 9);
        for (uint32_t i = 0; i < 9; ++i) {
            foundation->SetComponent(i, 0x0519, static_cast<int16_t>(static_cast<int>(i % 3) - 1),
                                     static_cast<int16_t>(static_cast<int>(i / 3) - 1), 0, false, false, {}, nullptr);
        }
        AddMultiDefinition(kFoundation, foundation);
    }
    void TearDown() override {
        FreeCustomHouseState();
        GetSuppInfoTable().Clear();
        FreeMacros();
        FreeMultiCache();
        ClearMultiDefinitions();
        g_worldEntered = false;
        ApplyConfigKey(ConfigKey::GamePlayWindowSize, "640x480", false);
        WorldEntry::TearDown();
    }
    /// The server's design change 0xBF 0x20 of the given type for the house.
    static Bytes DesignChange(uint8_t type) {
        Bytes b{0xBF, 0, 0, 0x00, 0x20};
        Put32(b, kHouse);
        b.push_back(type);
        b.insert(b.end(), 7, 0);
        return TestSupport::Close(b);
    }
};

TEST_P(DamagedFileReadTwice, IsNamedInOneWarning) {
    ASSERT_NE(UpdateWorldObject(kHouse, kFoundation, 0, 1, 1002, 1000, 0, 0, 0, 0, 0, kWorldObjectKindMulti, 0),
              nullptr);
    const auto enterWorld = [] { Dispatch({0x55}); };
    const auto beginTwice = [] {
        Dispatch(DesignChange(4));
        Dispatch(DesignChange(4));
        Dispatch(DesignChange(5));
    };
    const struct {
        const char* name;
        std::string file;
        std::string text;
        const char* kind;
        const char* what;
        std::function<void()> use;
    } cases[] = {
        {"the macro file at world entry", CurrentCharacterFolder() + "/macros2d.txt", "Nope 0 0 0\r\n########\r\n",
         "macro file", "line 1 is not a key line with a known key name; its macro is not loaded but kept", enterWorld},
        {"the support table as designs begin", "suppinfo.txt", "Name\n---\nwall 10 0 1\n", "support table",
         "line 3 is not a name and 15 numbers", beginTwice},
        {"a house category table as designs begin", "walls.txt", "Walls\n---\n0 1 2\n", "house category table",
         "line 3 holds too few numbers for a row", beginTwice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_.WriteFile(c.file, c.text);
        LogInternal::EndRepeatRun();
        testing::internal::CaptureStderr();
        c.use();
        // The log counts a line written again just after itself: the count comes out here.
        LogInternal::EndRepeatRun();
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string line = "warning: The " + std::string(c.kind) + " " + (temp_.Path() / c.file).string() +
                                 " is damaged: " + c.what + "\n";
        size_t warnings = 0;
        for (size_t at = err.find(" is damaged: "); at != std::string::npos; at = err.find(" is damaged: ", at + 1))
            ++warnings;
        EXPECT_EQ(warnings, 1u) << err;
        const size_t at = err.find(line);
        ASSERT_NE(at, std::string::npos) << err;
        EXPECT_NE(err.compare(at + line.size(), 9, "(the last"), 0) << "named again: " << err;
    }
}

INSTANTIATE_TEST_SUITE_P(TipsOff, DamagedFileReadTwice, testing::Values(false));

class SecondaryLoginConfirm : public NetWorldTest::WorldPacketFixture {
protected:
    void TearDown() override {
        ShutdownClientSocket();
        ResetLoginFlow();
        WorldPacketFixture::TearDown();
    }
};

TEST_F(SecondaryLoginConfirm, ChangesNothingOfTheWorldAndShowsOnlyTheLoginConfirmLine) {
    auto* record = new CConnectionRecord();
    record->serverName = std::string("Other Shard");
    record->socket = new C2DClientSock();
    record->socket->secondary = true;
    AddConnectionRecord(record);
    SetCurrentRecord(record);
    const uint32_t before = GetObjectListCount();
    Dispatch(TestSupport::LoginConfirmPacket(0x777, 401, 3000, 3000, 0, 4));
    EXPECT_EQ(SystemLines(), (std::vector<std::string>{"Login confirm on Other Shard"}));
    EXPECT_EQ(LastCall("ShowSystemMessage")->args, (std::vector<int64_t>{55, 3}));
    EXPECT_EQ(record->playerSerial, 0x777u);
    EXPECT_EQ(record->playerX, 3000);
    EXPECT_TRUE(record->socket->loggedIn);
    EXPECT_EQ(g_player->serial, NetWorldTest::kPlayerSerial);
    EXPECT_EQ(g_player->x, 1000);
    EXPECT_EQ(g_player->graphic, 0);
    EXPECT_EQ(GetObjectListCount(), before);
    EXPECT_FALSE(GetLoginFlow().inWorld);
    EXPECT_TRUE(packets_.packets.empty());
    SetCurrentRecord(nullptr);
}

}  // namespace
