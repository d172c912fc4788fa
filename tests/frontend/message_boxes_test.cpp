// The message boxes: the yes/no box's place with separate integer halves on every game area, its question
// and buttons, drags kept on the screen, Enter, Escape and right clicks ignored; the OK box and the saving
// notice; the Cancel action; the login box's button with an owner that went; the logout back to the menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front_end_data.h"
#include "frontend/acct_login.h"
#include "frontend/frontend_boundary.h"
#include "frontend/frontend_registry.h"
#include "frontend/login_windows.h"
#include "frontend/macro_model.h"
#include "frontend/macro_runner.h"
#include "frontend/main_menu.h"
#include "frontend/message_boxes.h"
#include "frontend/quit_logout.h"
#include "frontend_fixture.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_positions.h"
#include "gumps/input_control.h"
#include "gumps/mouse_input.h"
#include "gumps/waiting_gump.h"
#include "net/client_state.h"
#include "net/game_connection.h"
#include "net/handlers/handler_boundary.h"
#include "net/handlers/login_handlers.h"
#include "net/login_flow.h"
#include "net/net_boundary.h"
#include "support/test_peer.h"
#include "base/exit_list.h"
#include "render/back_buffer.h"
#include "render/game_view.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/world_objects.h"

namespace {

using namespace FrontEndTest;

std::vector<std::pair<std::string, CGump*>> g_actions;
void OnYes(CGump* box) { g_actions.push_back({"yes", box}); }
void OnNo(CGump* box) { g_actions.push_back({"no", box}); }

class MessageBoxes : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Install::Open()); }
    static void TearDownTestSuite() { Install::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("boxes"));
        g_actions.clear();
    }
    void TearDown() override {
        SetGameViewSize(640, 480);
        screen_.Close();
    }
    static CYesNoGump* MakeYesNo(const char* question = "Are you sure?") {
        auto* box = new CYesNoGump(question, OnYes, OnNo, 42);
        CGump::Attach(box, nullptr);
        return box;
    }
    Screen screen_;
};

TEST_F(MessageBoxes, TheBoxesAreCentredOnTheGameAreaWithSeparateIntegerHalves) {
    // The yes/no box and the saving notice have art 2070's size, 171 x 101 (odd); the OK box is 400 x 300.
    int artWidth = 0;
    int artHeight = 0;
    GetGumpArtSize(CYesNoGump::kBackgroundArt, &artWidth, &artHeight);
    ASSERT_EQ(artWidth, 171);
    ASSERT_EQ(artHeight, 101);
    struct Case {
        int viewWidth, viewHeight;
        int yesNoX, yesNoY;
        int okX, okY;
    } const cases[] = {
        {640, 480, 235, 190, 120, 90},   // not (234, 189): 320 - 85, 240 - 50
        {800, 600, 315, 250, 200, 150},
        {1024, 768, 427, 334, 312, 234},
        {1152, 864, 491, 382, 376, 282},
        {1280, 720, 555, 310, 440, 210},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewWidth);
        SetGameViewSize(c.viewWidth, c.viewHeight);
        CYesNoGump* yesNo = MakeYesNo();
        EXPECT_EQ(yesNo->width, 171);
        EXPECT_EQ(yesNo->height, 101);
        EXPECT_EQ(yesNo->x, c.yesNoX);
        EXPECT_EQ(yesNo->y, c.yesNoY);
        auto* notice = new CIGR_SaveGump(u"Saving", 0);
        EXPECT_EQ(notice->x, c.yesNoX);
        EXPECT_EQ(notice->y, c.yesNoY);
        auto* ok = new COKGumpUnicode(u"<b>Hello</b>", nullptr, 0);
        EXPECT_EQ(ok->x, c.okX);
        EXPECT_EQ(ok->y, c.okY);
        delete ok;
        delete notice;
        delete yesNo;
        EXPECT_EQ(ModalGump, nullptr);
    }
}

TEST_F(MessageBoxes, TheYesNoBoxDrawsItsArtQuestionAndButtonsAndIsModal) {
    CYesNoGump* box = MakeYesNo("Delete this character for good?");
    EXPECT_STREQ(box->kindName, "YesNo gump");
    EXPECT_EQ(box->value, 42);
    EXPECT_EQ(ModalGump, box);
    EXPECT_FALSE(box->CloseWithAll());
    const GumpSurface& surface = *box->surfaces[0].surface;
    EXPECT_EQ(surface.At(100, 5), GetGumpArtPixel(2070, 100, 5));
    // The question is drawn inside (33, 30)-(148, 63) and nowhere else.
    int inside = 0;
    int outsideChanged = 0;
    for (int y = 0; y < box->height; ++y)
        for (int x = 0; x < box->width; ++x) {
            const bool changed = surface.At(x, y) != GetGumpArtPixel(2070, x, y);
            const bool inRect = x >= 33 && x < 148 && y >= 30 && y < 63;
            (inRect ? inside : outsideChanged) += changed ? 1 : 0;
        }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outsideChanged, 0);
    // Yes at (100, 75) with 2074-2076, No at (37, 75) with 2071-2073.
    std::vector<std::vector<int>> buttons;
    for (CGump* child = box->firstChild; child != nullptr; child = child->next) {
        auto* button = static_cast<CButtonGump*>(child);
        buttons.push_back({button->x, button->y, button->artId, button->pressedArt, button->hoverArt});
    }
    EXPECT_EQ(buttons, (std::vector<std::vector<int>>{{37, 75, 2071, 2072, 2073}, {100, 75, 2074, 2075, 2076}}));
    // The buttons answer with the box.
    Click(box->x + 100 + 5, box->y + 75 + 5);
    Click(box->x + 37 + 5, box->y + 75 + 5);
    EXPECT_EQ(g_actions, (std::vector<std::pair<std::string, CGump*>>{{"yes", box}, {"no", box}}));
    EXPECT_TRUE(IsValidObject(box));
}

TEST_F(MessageBoxes, EnterEscapeAndRightClicksDoNotAnswerCloseOrMoveTheBox) {
    CYesNoGump* box = MakeYesNo();
    const int x = box->x;
    const int y = box->y;
    SetFocusGump(box);
    SendKeyToFocusGump(13);
    SendKeyToFocusGump(27);
    box->OnEnter();
    box->OnEscape();
    OnRightMouseDown(x + 20, y + 20);
    OnRightMouseUp(x + 20, y + 20);
    OnRightMouseDown(x + 40, y + 80);  // on a button: handed to the box
    OnRightMouseUp(x + 40, y + 80);
    CloseClosableGumps();
    EXPECT_TRUE(IsValidObject(box));
    EXPECT_EQ(box->x, x);
    EXPECT_EQ(box->y, y);
    EXPECT_TRUE(g_actions.empty());
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
}

TEST_F(MessageBoxes, DragsMoveTheBoxAndStopAtTheScreenEdge) {
    CYesNoGump* box = MakeYesNo();
    const int w = box->width;
    const int h = box->height;
    // A small drag moves it by the pointer's distance from the press point.
    const int x0 = box->x;
    const int y0 = box->y;
    box->OnLeftDown(10, 10);
    box->OnMouseMove(30, 15);
    EXPECT_EQ(box->x, x0 + 20);
    EXPECT_EQ(box->y, y0 + 5);
    // Far past the right and bottom edges: it stops where the screen still shows it.
    box->OnMouseMove(10 + 5000, 10 + 5000);
    const int rightmost = box->x;
    const int lowest = box->y;
    EXPECT_LE(rightmost, GetScreenWidth() - 1);
    EXPECT_LE(lowest, GetScreenHeight() - 1);
    box->OnMouseMove(10 + 100, 10 + 100);
    EXPECT_EQ(box->x, rightmost);
    EXPECT_EQ(box->y, lowest);
    // Far past the left and top edges.
    box->OnMouseMove(10 - 5000, 10 - 5000);
    EXPECT_GE(box->x + w, 1);
    EXPECT_GE(box->y + h, 1);
    // The release ends the drag; moves do nothing after it.
    const int leftmost = box->x;
    box->OnLeftUp(0, 0);
    box->OnMouseMove(200, 200);
    EXPECT_EQ(box->x, leftmost);
}

// The logout question opens where the game area's size puts it, every time: a box dragged away and closed
// leaves nothing behind for the next one.
TEST_F(MessageBoxes, TheLogoutQuestionOpensAtTheSamePlaceEveryTime) {
    constexpr const char* kQuestion = "Quit         Veloria Online?";
    CYesNoGump* first = MakeYesNo(kQuestion);
    const int x0 = first->x;
    const int y0 = first->y;
    EXPECT_EQ(x0, GetGameViewWidth() / 2 - first->width / 2);
    EXPECT_EQ(y0, GetGameViewHeight() / 2 - first->height / 2);
    first->OnLeftDown(10, 10);
    first->OnMouseMove(60, 90);
    first->OnLeftUp(60, 90);
    ASSERT_NE(first->x, x0);
    delete first;
    for (int time = 0; time < 3; ++time) {
        CYesNoGump* again = MakeYesNo(kQuestion);
        EXPECT_EQ(again->x, x0);
        EXPECT_EQ(again->y, y0);
        delete again;
    }
}

TEST_F(MessageBoxes, TheOkBoxIsNotModalAndItsButtonSitsCentredNearTheBottom) {
    static CGump* s_pressed = nullptr;
    auto* box = new COKGumpUnicode(u"Text", [](CGump* owner) { s_pressed = owner; }, 7);
    CGump::Attach(box, nullptr);
    EXPECT_EQ(ModalGump, nullptr);
    EXPECT_STREQ(box->kindName, "YesNo gump");
    EXPECT_EQ(box->width, 400);
    EXPECT_EQ(box->height, 300);
    int okWidth = 0;
    int okHeight = 0;
    GetGumpArtSize(2074, &okWidth, &okHeight);
    CGump* ok = box->firstChild;
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->x, 200 - okWidth / 2);
    EXPECT_EQ(ok->y, 300 - okHeight - 10);
    // The outer frame's corner at the box's corner, the inner frame at (10, 10).
    const GumpSurface& surface = *box->surfaces[0].surface;
    EXPECT_EQ(surface.At(0, 0), GetGumpArtPixel(SampleData::kOkFrameArt, 0, 0));
    EXPECT_EQ(surface.At(12, 12), GetGumpArtPixel(3500, 2, 2));
    Click(box->x + ok->x + 5, box->y + ok->y + 5);
    EXPECT_EQ(s_pressed, box);
    CloseParentGump(box);
    EXPECT_FALSE(IsValidObject(box));
    CloseParentGump(nullptr);
}

TEST_F(MessageBoxes, TheSavingNoticeIsModalTakesEveryPointAndHasNoButton) {
    auto* notice = new CIGR_SaveGump(u"Saving your settings...", 3);
    CGump::Attach(notice, nullptr);
    EXPECT_STREQ(notice->kindName, "IGRSave gump");
    EXPECT_EQ(ModalGump, notice);
    EXPECT_EQ(notice->firstChild, nullptr);
    EXPECT_TRUE(notice->HitTest(-50, 1000));
    EXPECT_EQ(GumpAtPoint(5, 5, nullptr, false), notice);
    delete notice;
    EXPECT_EQ(ModalGump, nullptr);
}

TEST_F(MessageBoxes, NoAsCloseParentGumpDestroysTheBoxFromItsOwnButton) {
    auto* box = new CYesNoGump("Quit?", OnYes, CloseParentGump, 0);
    CGump::Attach(box, nullptr);
    Click(box->x + 37 + 5, box->y + 75 + 5);
    EXPECT_FALSE(IsValidObject(box));
    EXPECT_EQ(ModalGump, nullptr);
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
}

TEST_F(MessageBoxes, TheLoginBoxShowsItsOwnerAgainOnlyWhileTheOwnerLives) {
    CreateMainMenu();
    CGump* owner = CurrentAcctLogin;
    owner->visible = 0;
    ShowLoginMessageBox("Refused.", LoginWindow::AccountLogin, false);
    CWaitingGump* box = CurrentWaitingBox;
    OnWaitingBoxButton(box);
    EXPECT_FALSE(IsValidObject(box));
    EXPECT_EQ(CurrentWaitingBox, nullptr);
    EXPECT_EQ(owner->visible, 1);
    // An owner destroyed before the button: the box forgets it and its button touches nothing else.
    ShowLoginMessageBox("Refused again.", LoginWindow::AccountLogin, false);
    box = CurrentWaitingBox;
    CGump* menu = CurrentMainMenu;
    CurrentMainMenu = nullptr;
    delete menu;
    EXPECT_EQ(CurrentAcctLogin, nullptr);
    EXPECT_EQ(box->referredGump, nullptr);
    OnWaitingBoxButton(box);
    EXPECT_FALSE(IsValidObject(box));
    EXPECT_EQ(CurrentWaitingBox, nullptr);
}

TEST_F(MessageBoxes, AProgressBoxReplacesTheCurrentBoxTakesTheKeysAndHidesItsButtonWhenAsked) {
    CreateMainMenu();
    ShowLoginMessageBox("Old.", LoginWindow::AccountLogin, false);
    const GumpHandle old(CurrentWaitingBox);
    CWaitingGump* progress = ShowProgressBox("Deleting character... ", CurrentMainMenu, false);
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_EQ(CurrentWaitingBox, progress);
    EXPECT_TRUE(progress->busy);
    EXPECT_TRUE(progress->hasButton);
    EXPECT_EQ(progress->firstChild->visible, 0);
    EXPECT_EQ(FocusGump, progress);
    EXPECT_EQ(TopGumpList, progress);
    EXPECT_NE(ModalGump, progress);  // the windows behind it still take the mouse
}

// ---- Logout ----

std::vector<std::string> g_steps;

TEST_F(MessageBoxes, TheLogoutBoxsButtonEndsTheSessionAndBuildsAFreshMenuInOrder) {
    GetFrontEndBoundary().hideWorldViewGump.StandIn([] { g_steps.push_back("world view hidden"); });
    GetFrontEndBoundary().clearSystemMessages.StandIn([] { g_steps.push_back("system messages"); });
    GetFrontEndBoundary().clearMailLists.StandIn([] { g_steps.push_back("mail"); });
    GetFrontEndBoundary().setMainWindowClientSize.StandIn([](int w, int h) {
        g_steps.push_back("client " + std::to_string(w) + "x" + std::to_string(h));
    });
    GetFrontEndBoundary().clearPartyMembers.StandIn([] {
        g_steps.push_back(CurrentMainMenu != nullptr ? "party after the menu" : "party before the menu");
    });
    GetFrontEndBoundary().resetTargetSystem.StandIn([] { g_steps.push_back("targets"); });
    GetFrontEndBoundary().clearDataRepository.StandIn([] { g_steps.push_back("repository"); });
    GetFrontEndBoundary().resetChatState.StandIn([] { g_steps.push_back("chat"); });
    g_loginSettings.acctId = "tester";
    g_loginChoices.shardName = "Shard";
    g_loginChoices.characterName = "Rowan";
    g_worldEntered = true;
    g_connectionLossNoticeArmed = true;
    GetLoginFlow().gameLogin = true;
    RememberGumpPosition(9232, 5, 6);
    SetMasterGump(1, 2);
    const bool hadPlayer = g_player != nullptr;
    if (!hadPlayer) CreatePlayerObject(0x1234);
    g_player->reportedStatistics = LastReportedStatistics{50, 60, 70};
    CItem* onTheGround = UpdateWorldObject(0x40000051, 0x0E75, 0, 1, g_player->x, g_player->y, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(onTheGround, nullptr);
    CreateMainMenu();
    const GumpHandle menu(CurrentMainMenu);
    ShowLoginMessageBox("Logged out.", LoginWindow::AccountLogin, true);
    CWaitingGump* box = CurrentWaitingBox;
    const GumpHandle boxHandle(box);
    g_steps.clear();
    const int bx = box->x + box->firstChild->x + box->firstChild->width / 2;
    const int by = box->y + box->firstChild->y + box->firstChild->height / 2;
    Click(bx, by);
    EXPECT_EQ(boxHandle.Get(), nullptr);
    EXPECT_EQ(menu.Get(), nullptr);
    ASSERT_NE(CurrentMainMenu, nullptr);
    EXPECT_EQ(TopGumpList, CurrentMainMenu);
    EXPECT_EQ(CurrentAcctLogin->accountField->text, "tester");
    EXPECT_EQ(CurrentWaitingBox, nullptr);
    EXPECT_EQ(ModalGump, nullptr);
    EXPECT_FALSE(g_worldEntered);
    EXPECT_FALSE(g_connectionLossNoticeArmed);
    EXPECT_FALSE(GetLoginFlow().gameLogin);
    EXPECT_TRUE(g_loginChoices.shardName.empty());
    EXPECT_TRUE(g_loginChoices.characterName.empty());
    EXPECT_EQ(GetConnectionCount(), 0u);
    EXPECT_FALSE(LookupGumpPosition(9232, nullptr, nullptr)) << "server gump positions forgotten";
    ASSERT_NE(g_player, nullptr);
    EXPECT_EQ(g_player->reportedStatistics.strength, -1) << "the next status reports no change";
    EXPECT_EQ(g_player->reportedStatistics.dexterity, -1);
    EXPECT_EQ(g_player->reportedStatistics.intelligence, -1);
    EXPECT_EQ(GroundListHead, nullptr) << "the world's objects went with the session; the player stays";
    EXPECT_FALSE(IsInObjectList(onTheGround));
    if (!hadPlayer) DeletePlayerObject();
    EXPECT_EQ(ServerGumpKey(1), 1u);
    // The window is sized before the menu, and again as the menu enters front-end mode.
    EXPECT_EQ(g_steps, (std::vector<std::string>{"world view hidden", "system messages", "mail", "client 640x480",
                                                 "client 640x480", "party after the menu", "targets", "repository",
                                                 "chat"}));
}

// ---- Leaving with the settings kept on the server ----

struct ServerSettingsStandIns {
    static inline bool mode = true;
    static inline bool pending = false;
    static inline void* token = nullptr;
    static void Install() {
        mode = true;
        pending = false;
        token = nullptr;
        g_steps.clear();
        FrontEndBoundary& boundary = GetFrontEndBoundary();
        boundary.usesServerFiles.StandIn([] { return mode; });
        boundary.setUseServerFiles.StandIn([](bool on) {
            mode = on;
            g_steps.push_back(on ? "mode on" : "mode off");
        });
        boundary.uploadChangedSettings.StandIn([] { g_steps.push_back("upload"); });
        boundary.settingsSavePending.StandIn([] { return pending; });
        boundary.setSettingsSavePending.StandIn([](bool on) { pending = on; });
        boundary.setPendingQuitToken.StandIn([](void* t) { token = t; });
        GetNetBoundary().usesServerFiles.StandIn([] { return mode; });
    }
};

TEST_F(MessageBoxes, ALogoutWithTheSettingsOnTheServerSendsThemAndWaitsForTheServersAnswer) {
    using TestSupport::TestPeer;
    ServerSettingsStandIns::Install();
    SetDirectServer(Platform::kLoopbackAddress, 1);
    TestPeer peer(TestPeer::Role::DirectServer);
    ASSERT_TRUE(peer.Listening());
    peer.Accept().Expect({0xD1, 0x01});
    peer.Start();
    ASSERT_TRUE(ConnectClientSocket(peer.Address(), peer.Port()));
    g_loginSettings.acctId = "tester";
    g_worldEntered = true;
    // The world's last frame is on the screen, without the notice.
    PresentFrame();

    // The first call: the settings go up, the server is asked, and a notice without a button waits.
    LogoutToMainMenu();
    EXPECT_EQ(g_steps, std::vector<std::string>{"upload"});
    EXPECT_TRUE(ServerSettingsStandIns::pending);
    EXPECT_EQ(ServerSettingsStandIns::token, nullptr) << "a logout keeps no quit token";
    ASSERT_NE(TopGumpList, nullptr);
    EXPECT_STREQ(TopGumpList->kindName, "IGRSave gump");
    EXPECT_EQ(ModalGump, TopGumpList);
    EXPECT_EQ(CurrentMainMenu, nullptr);
    // It is on the screen already, before the main loop waits for the answer: a server that answers within
    // the same pass of the loop takes it away before the next frame.
    {
        const CGump* notice = TopGumpList;
        std::vector<uint16_t> frame;
        ASSERT_TRUE(screen_.ReadBack(frame));
        int shown = 0;
        for (int y = 0; y < notice->height; ++y)
            for (int x = 0; x < notice->width; ++x) {
                const uint16_t pixel = frame[static_cast<size_t>(notice->y + y) * kW + notice->x + x];
                shown += pixel == notice->surfaces[0].surface->At(x, y) ? 1 : 0;
            }
        EXPECT_EQ(shown, notice->width * notice->height);
    }
    EXPECT_EQ(g_loginSettings.acctId, "tester");
    GetMainConnection()->FlushAll();
    EXPECT_TRUE(peer.Wait(5000));
    EXPECT_EQ(peer.Failure(), "");

    // The server's answer calls again: the server's files are left and the main menu comes, without the
    // account name.
    g_steps.clear();
    LogoutToMainMenu();
    EXPECT_FALSE(ServerSettingsStandIns::pending);
    EXPECT_EQ(g_steps, std::vector<std::string>{"mode off"});
    ASSERT_NE(CurrentMainMenu, nullptr);
    EXPECT_EQ(CurrentAcctLogin->accountField->text, "");
    EXPECT_EQ(g_loginSettings.acctId, "");

    // Without the mode, one call does it all and the account stays.
    ServerSettingsStandIns::mode = false;
    g_loginSettings.acctId = "tester";
    LogoutToMainMenu();
    EXPECT_EQ(g_steps, std::vector<std::string>{"mode off"});
    EXPECT_EQ(CurrentAcctLogin->accountField->text, "tester");
    ClearDirectServer();
    GetNetBoundary().usesServerFiles.Reset();
}

TEST_F(MessageBoxes, AQuitThatWaitsKeepsItsTokenAndTheAnswerEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    static char token = 0;
    // Not connected: no upload and no notice; the account is forgotten, the world's objects go, and the
    // program ends.
    EXPECT_EXIT(
        {
            ServerSettingsStandIns::Install();
            g_loginSettings.acctId = "tester";
            g_worldEntered = false;
            if (g_player == nullptr) CreatePlayerObject(0x1234);
            UpdateWorldObject(0x40000051, 0x0E75, 0, 1, g_player->x, g_player->y, 0, 0, 0, 0, 0, 0, 0);
            if (GroundListHead == nullptr) std::_Exit(4);
            // The newest clean-up runs first: it reports and ends there, before the install's own clean-ups,
            // which this test binary cannot run at exit.
            AtExit([] {
                std::fprintf(stderr, "steps %zu, account '%s', world %s\n", g_steps.size(),
                             g_loginSettings.acctId.c_str(), GroundListHead == nullptr ? "empty" : "left");
                std::_Exit(kQuitExitCode);
            });
            QuitGame(&token);
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(kQuitExitCode), "steps 0, account '', world empty");

    // Connected: the first call keeps the token and waits; the answer's call ends the program.
    using TestSupport::TestPeer;
    ServerSettingsStandIns::Install();
    SetDirectServer(Platform::kLoopbackAddress, 1);
    TestPeer peer(TestPeer::Role::DirectServer);
    ASSERT_TRUE(peer.Listening());
    peer.Accept().Expect({0xD1, 0x01});
    peer.Start();
    ASSERT_TRUE(ConnectClientSocket(peer.Address(), peer.Port()));
    g_worldEntered = true;
    QuitGame(&token);
    EXPECT_EQ(ServerSettingsStandIns::token, &token);
    EXPECT_TRUE(ServerSettingsStandIns::pending);
    EXPECT_STREQ(TopGumpList->kindName, "IGRSave gump");
    GetMainConnection()->FlushAll();
    EXPECT_TRUE(peer.Wait(5000));
    EXPECT_EQ(peer.Failure(), "");
    EXPECT_EXIT(
        {
            AtExit([] {
                std::fprintf(stderr, "connected %d\n", g_worldEntered ? 1 : 0);
                std::_Exit(kQuitExitCode);
            });
            QuitGame(&token);
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(kQuitExitCode), "connected 0");
    CloseClientSocket();
    ClearDirectServer();
    GetNetBoundary().usesServerFiles.Reset();
    g_worldEntered = false;
}

TEST_F(MessageBoxes, TheQuitMacroWithTheSettingsOnTheServerEndsTheProgramAtTheServersAnswer) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    using TestSupport::TestPeer;
    ServerSettingsStandIns::Install();
    GetHandlerBoundary().pendingQuitToken.StandIn([] { return ServerSettingsStandIns::token; });
    SetDirectServer(Platform::kLoopbackAddress, 1);
    TestPeer peer(TestPeer::Role::DirectServer);
    ASSERT_TRUE(peer.Listening());
    peer.Accept().Expect({0xD1, 0x01});
    peer.Start();
    ASSERT_TRUE(ConnectClientSocket(peer.Address(), peer.Port()));
    g_worldEntered = true;
    MacroRecord quit;
    quit.stepCount = 1;
    quit.steps[0] = MacroStep{static_cast<int32_t>(MacroAction::QuitGame), 0, {}};
    ReplaceMacroList({quit});
    StartMacro(0);
    MacroTick();
    // The macro asks first; its Yes starts the quit, which keeps a token and waits for the server.
    ASSERT_NE(TopGumpList, nullptr);
    ASSERT_STREQ(TopGumpList->kindName, "YesNo gump");
    const CGump* box = TopGumpList;
    Click(box->x + 100 + 5, box->y + 75 + 5);
    EXPECT_NE(ServerSettingsStandIns::token, nullptr);
    EXPECT_TRUE(ServerSettingsStandIns::pending);
    EXPECT_STREQ(TopGumpList->kindName, "IGRSave gump");
    GetMainConnection()->FlushAll();
    EXPECT_TRUE(peer.Wait(5000));
    EXPECT_EQ(peer.Failure(), "");
    // The server's logout answer ends the program instead of showing the main menu.
    static const uint8_t kLogoutAnswer[] = {0xD1, 0x01};
    EXPECT_EXIT(
        {
            AtExit([] {
                std::fprintf(stderr, "quit, menu %s\n", CurrentMainMenu != nullptr ? "shown" : "not shown");
                std::_Exit(kQuitExitCode);
            });
            HandleLogoutConfirmationPacket(PacketView{kLogoutAnswer, sizeof kLogoutAnswer});
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(kQuitExitCode), "quit, menu not shown");
    ReplaceMacroList({});
    ResetMacroRunner();
    CloseClientSocket();
    ClearDirectServer();
    GetNetBoundary().usesServerFiles.Reset();
    GetHandlerBoundary().pendingQuitToken.Reset();
    g_worldEntered = false;
}

}  // namespace
