// Login start against the loopback test peer: the typed account reaches the account login, the boxes come in
// order with their owners, the configuration file afterwards, an open link skips the connect, the failure
// box without a server, the login denials as boxes, and the back arrow's reconnect.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "frontend/acct_login.h"
#include "frontend/frontend_options.h"
#include "frontend/frontend_registry.h"
#include "frontend/login_start.h"
#include "frontend/main_menu.h"
#include "frontend/message_boxes.h"
#include "frontend_fixture.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/input_control.h"
#include "gumps/waiting_gump.h"
#include "net/client_state.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "net/net_options.h"
#include "platform/socket.h"
#include "support/packet_bytes.h"
#include "support/test_peer.h"

namespace {

using namespace FrontEndTest;
using TestSupport::Bytes;
using TestSupport::TestPeer;

Bytes AccountLogin(const std::string& account, const std::string& password, uint8_t flag) {
    Bytes b = {0x80};
    TestSupport::PutText(b, account, 30);
    TestSupport::PutText(b, password, 30);
    b.push_back(flag);
    return b;
}

ConfiguredServer Server(uint32_t address, uint16_t port) {
    ConfiguredServer server;
    for (int i = 0; i < 4; ++i) server.address[i] = static_cast<uint8_t>(address >> (24 - 8 * i));
    server.port = port;
    return server;
}

uint16_t ClosedPort() {
    TestPeer closed(TestPeer::Role::LoginServer);
    return closed.Port();
}

/// The login box calls, in order, as "name: text (owner)".
std::vector<std::string> BoxCalls(const CallLog& log) {
    std::vector<std::string> out;
    for (const FrontEndCall& call : log.Calls()) {
        if (call.name != "ShowProgressBox" && call.name != "ShowLoginProgressBox" &&
            call.name != "ShowLoginMessageBox" && call.name != "DestroyLoginWaitingBox")
            continue;
        std::string line = call.name;
        if (!call.text.empty()) line += ": " + call.text;
        if (call.owner == LoginWindow::MainMenu) line += " (main menu)";
        if (call.owner == LoginWindow::AccountLogin) line += " (account login)";
        out.push_back(line);
    }
    return out;
}

class LoginStart : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Install::Open()); }
    static void TearDownTestSuite() { Install::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("login"));
        log_.Install();
        CreateMainMenu();
        log_.Clear();
    }
    void TearDown() override {
        log_.Uninstall();
        screen_.Close();
    }
    static void UseServer(const TestPeer& peer) {
        g_loginSettings.loginServers = {Server(peer.Address(), peer.Port())};
    }
    /// Types the account and password into their fields and presses Enter.
    static void TypeAndEnter(const std::string& account, const std::string& password) {
        Click(216 + 20, 281 + 10);
        Type(account);
        Type("\t");
        Type(password);
        Type("\r");
    }
    /// Presses the current box's button with the pointer.
    static void PressBoxButton() {
        CWaitingGump* box = CurrentWaitingBox;
        ASSERT_NE(box, nullptr);
        CGump* button = box->firstChild;
        ASSERT_NE(button, nullptr);
        Click(box->x + button->x + button->width / 2, box->y + button->y + button->height / 2);
    }
    Screen screen_;
    CallLog log_;
};

TEST_F(LoginStart, TheTypedAccountReachesTheAccountLoginAfterTheBoxesInOrder) {
    g_loginSettings.nextLoginKey = 7;
    TestPeer peer(TestPeer::Role::LoginServer);
    peer.Accept().ReadPreamble().Expect(AccountLogin("alice", "secret", 7)).Send({0x82, 3}).ExpectEndOfStream();
    peer.Start();
    UseServer(peer);
    CAcctLoginGump* login = CurrentAcctLogin;

    TypeAndEnter("alice", "secret");
    EXPECT_EQ(BoxCalls(log_), (std::vector<std::string>{"ShowProgressBox: Connecting...  (main menu)",
                                                        "DestroyLoginWaitingBox",
                                                        "ShowLoginProgressBox: Verifying Account...  (account login)"}));
    // The verification box is the current one, over the hidden window that keeps the typed text.
    ASSERT_NE(CurrentWaitingBox, nullptr);
    EXPECT_EQ(CurrentWaitingBox->message8, "Verifying Account... ");
    EXPECT_EQ(CurrentWaitingBox->referredGump, login);
    EXPECT_EQ(FocusGump, CurrentWaitingBox);
    EXPECT_EQ(login->visible, 0);
    EXPECT_EQ(login->accountField->text, "alice");
    EXPECT_EQ(login->passwordField->text, "secret");

    // The server refuses: its box belongs to the account window, whose button shows the window again.
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([] {
        return CurrentWaitingBox != nullptr && CurrentWaitingBox->unicode;
    }));
    EXPECT_EQ(CurrentWaitingBox->referredGump, login);
    EXPECT_FALSE(CurrentWaitingBox->logoutOnOk);
    EXPECT_EQ(ModalGump, CurrentWaitingBox);
    TestSupport::FinishPeer(peer);
    PressBoxButton();
    EXPECT_EQ(CurrentWaitingBox, nullptr);
    EXPECT_EQ(login->visible, 1);
    EXPECT_EQ(CurrentAcctLogin, login);
}

TEST_F(LoginStart, AfterALoginTheConfigurationKeepsTheNameAndNoPassword) {
    TestPeer peer(TestPeer::Role::LoginServer);
    peer.Accept().ReadPreamble().Expect(AccountLogin("alice", "secret", 0)).ExpectEndOfStream();
    peer.Start();
    UseServer(peer);
    GlobalQueue = true;
    RememberAcctPW = true;
    TypeAndEnter("alice", "secret");

    std::string value;
    ASSERT_TRUE(ConfigValue("GlobalQueue", value));
    EXPECT_EQ(value, "off");
    ASSERT_TRUE(ConfigValue("AcctID", value));
    EXPECT_EQ(value, "alice");
    // Remembering is off and no password is kept: the writer leaves the password's keys out while the
    // password is not remembered, so they are absent or empty.
    EXPECT_TRUE(!ConfigValue("AcctPassword", value) || value.empty()) << value;
    EXPECT_TRUE(!ConfigValue("RememberAcctPW", value) || value == "no") << value;
    EXPECT_EQ(ConfigFileText().find("secret"), std::string::npos);
    EXPECT_FALSE(RememberAcctPW);
    EXPECT_FALSE(GlobalQueue);
    EXPECT_TRUE(g_loginSettings.acctLastName.empty());
    GetMainConnection()->FlushAll();
    ShutdownClientSocket();
    TestSupport::FinishPeer(peer);
}

TEST_F(LoginStart, AnOpenLinkSkipsTheBoxAndTheConnect) {
    TestPeer peer(TestPeer::Role::LoginServer);
    peer.Accept().ReadPreamble().Expect(AccountLogin("bob", "pw", 0)).ExpectEndOfStream();
    peer.Start();
    UseServer(peer);
    ASSERT_TRUE(ConnectToLoginServer());
    log_.Clear();
    TypeAndEnter("bob", "pw");
    EXPECT_EQ(log_.Count("ShowProgressBox"), 0u);
    EXPECT_EQ(BoxCalls(log_), (std::vector<std::string>{"DestroyLoginWaitingBox",
                                                        "ShowLoginProgressBox: Verifying Account...  (account login)"}));
    GetMainConnection()->FlushAll();
    ShutdownClientSocket();
    TestSupport::FinishPeer(peer);
}

TEST_F(LoginStart, WithoutAServerTheFailureBoxBelongsToTheHiddenWindowWhichItsButtonShowsAgain) {
    g_loginSettings.loginServers = {Server(Platform::kLoopbackAddress, ClosedPort())};
    CAcctLoginGump* login = CurrentAcctLogin;
    // The login button this time.
    Click(216 + 20, 281 + 10);
    Type("alice");
    Click(282 + 4, 364 + 4);
    EXPECT_EQ(BoxCalls(log_), (std::vector<std::string>{"ShowProgressBox: Connecting...  (main menu)",
                                                        "ShowLoginMessageBox: " + std::string(kCouldNotConnectText) +
                                                            " (account login)"}));
    ASSERT_NE(CurrentWaitingBox, nullptr);
    EXPECT_EQ(CurrentWaitingBox->message8, "Couldn't connect to Veloria Online.  Please try again in a few moments.");
    EXPECT_FALSE(CurrentWaitingBox->unicode);
    EXPECT_FALSE(CurrentWaitingBox->logoutOnOk);
    EXPECT_EQ(CurrentWaitingBox->referredGump, login);
    EXPECT_EQ(ModalGump, CurrentWaitingBox);
    EXPECT_EQ(login->visible, 0);
    EXPECT_EQ(login->accountField->text, "alice");
    // Nothing was sent and nothing is written but what comes before the connect.
    std::string value;
    EXPECT_FALSE(ConfigValue("AcctID", value));
    PressBoxButton();
    EXPECT_EQ(CurrentWaitingBox, nullptr);
    EXPECT_EQ(login->visible, 1);
    EXPECT_EQ(login->accountField->text, "alice");
}

TEST_F(LoginStart, ADenialWithReasonZeroLogsOutWhenClosedAnd254BuildsAFreshMenuWithoutABox) {
    for (const uint8_t reason : {uint8_t{0}, uint8_t{254}}) {
        SCOPED_TRACE(static_cast<int>(reason));
        CreateMainMenu();
        TestPeer peer(TestPeer::Role::LoginServer);
        peer.Accept().ReadPreamble().ExpectAny().Send({0x82, reason}).ExpectEndOfStream();
        peer.Start();
        UseServer(peer);
        const GumpHandle menu(CurrentMainMenu);
        TypeAndEnter("carol", "pw");
        ASSERT_TRUE(TestSupport::PumpNetworkUntil([&] {
            return (CurrentWaitingBox != nullptr && CurrentWaitingBox->unicode) || menu.Get() == nullptr;
        }));
        TestSupport::FinishPeer(peer);
        if (reason == 0) {
            EXPECT_TRUE(CurrentWaitingBox->logoutOnOk);
            EXPECT_EQ(CurrentWaitingBox->referredGump, CurrentAcctLogin);
            const GumpHandle box(CurrentWaitingBox);
            PressBoxButton();
            EXPECT_EQ(box.Get(), nullptr);
        }
        // Either way a fresh menu, the old one gone, no box.
        EXPECT_EQ(menu.Get(), nullptr);
        ASSERT_NE(CurrentMainMenu, nullptr);
        EXPECT_NE(CurrentMainMenu->gumpId, menu.Id());
        EXPECT_EQ(CurrentWaitingBox, nullptr);
        EXPECT_EQ(ModalGump, nullptr);
        EXPECT_EQ(FocusGump, CurrentAcctLogin->passwordField);
        EXPECT_FALSE(IsClientSocketOpen());
        ShutdownClientSocket();
    }
}

TEST_F(LoginStart, ARefusalThatTheServerFollowsWithTheEndOfTheLinkWinsOverTheLostLink) {
    // The server sends the refusal and ends the link at once, in order or broken off: the refusal's text is
    // the box, not "Connection lost", and closing it comes back to the account window.
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "closed");
        CreateMainMenu();
        ClearConnectionLostWindow();
        TestPeer peer(TestPeer::Role::LoginServer);
        peer.Accept().ReadPreamble().ExpectAny().WaitForRelease().Send({0x82, 0});
        if (reset) {
            peer.ResetLink();
        } else {
            peer.CloseLink();
        }
        peer.Start();
        UseServer(peer);
        TypeAndEnter("carol", "wrong");
        // The account login goes out; then, while the client does not look, the refusal and the end arrive.
        TestSupport::PumpNetworkUntil([] { return false; }, 300);
        peer.Release();
        ASSERT_TRUE(peer.Wait(10000));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(TestSupport::PumpNetworkUntil([] { return !IsClientSocketOpen(); }));
        TestSupport::PumpNetworkUntil([] { return false; }, 100);
        EXPECT_FALSE(IsConnectionLostWindowShown());
        ASSERT_NE(CurrentWaitingBox, nullptr);
        // The refusal's box (a localised text; "Connection lost" is a plain one), owned by the account window.
        EXPECT_TRUE(CurrentWaitingBox->unicode);
        EXPECT_EQ(BoxCalls(log_).back(), "ShowLoginMessageBox (account login)");
        PressBoxButton();
        EXPECT_EQ(CurrentWaitingBox, nullptr);
        ASSERT_NE(CurrentAcctLogin, nullptr);
        EXPECT_EQ(CurrentAcctLogin->visible, 1);
        ShutdownClientSocket();
        log_.Clear();
    }
}

TEST_F(LoginStart, EveryLostLinkShowsConnectionLostAgainOnceTheLastBoxIsClosedAlsoInTheWorld) {
    ClearConnectionLostWindow();
    // A login whose link the server drops: "Connection lost", and its button leads to the main menu.
    {
        TestPeer peer(TestPeer::Role::LoginServer);
        peer.Accept().ReadPreamble().ExpectAny().CloseLink();
        peer.Start();
        UseServer(peer);
        TypeAndEnter("carol", "pw");
        ASSERT_TRUE(TestSupport::PumpNetworkUntil([] { return IsConnectionLostWindowShown(); }));
        EXPECT_EQ(BoxCalls(log_).back(), "ShowLoginMessageBox: Connection lost");
        PressBoxButton();
        EXPECT_EQ(CurrentWaitingBox, nullptr);
        EXPECT_FALSE(IsConnectionLostWindowShown());
        ASSERT_NE(CurrentAcctLogin, nullptr);
        EXPECT_EQ(CurrentAcctLogin->visible, 1);
        ShutdownClientSocket();
    }
    // The next login reaches the world (the front end closes as world entry closes it), then the server's
    // link goes: "Connection lost" shows again, over the world.
    log_.Clear();
    TestPeer peer(TestPeer::Role::LoginServer);
    peer.Accept().ReadPreamble().ExpectAny().WaitForRelease().CloseLink();
    peer.Start();
    UseServer(peer);
    TypeAndEnter("carol", "pw");
    TestSupport::PumpNetworkUntil([] { return false; }, 300);
    CloseFrontEndWindows();
    CGump* const menu = CurrentMainMenu;
    CurrentMainMenu = nullptr;
    CurrentAcctLogin = nullptr;
    DestroyGumpIfLive(menu);
    ASSERT_TRUE(g_worldEntered);
    peer.Release();
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([] { return IsConnectionLostWindowShown(); }));
    EXPECT_EQ(BoxCalls(log_).back(), "ShowLoginMessageBox: Connection lost");
    ASSERT_NE(CurrentWaitingBox, nullptr);
    EXPECT_EQ(ModalGump, CurrentWaitingBox);
    // Its button leaves the world for a fresh main menu.
    PressBoxButton();
    EXPECT_EQ(CurrentWaitingBox, nullptr);
    EXPECT_NE(CurrentMainMenu, nullptr);
    EXPECT_FALSE(g_worldEntered);
    ShutdownClientSocket();
}

TEST_F(LoginStart, TheBackArrowClosesTheLinkAndAlwaysReconnectsWithTheStoredAccount) {
    TestPeer first(TestPeer::Role::LoginServer);
    first.Accept().ReadPreamble().ExpectEndOfStream();
    first.Start();
    TestPeer second(TestPeer::Role::LoginServer);
    second.Accept().ReadPreamble().Expect(AccountLogin("dave", "pw", 0)).ExpectEndOfStream();
    second.Start();
    UseServer(first);
    ASSERT_TRUE(ConnectToLoginServer());
    g_loginSettings.acctId = "dave";
    g_loginSettings.acctPassword = "pw";
    UseServer(second);
    log_.Clear();
    OnCharSelectBack(nullptr);
    EXPECT_EQ(BoxCalls(log_), (std::vector<std::string>{"ShowProgressBox: Connecting...  (main menu)",
                                                        "DestroyLoginWaitingBox",
                                                        "ShowLoginProgressBox: Verifying Account...  (account login)"}));
    TestSupport::FinishPeer(first);
    GetMainConnection()->FlushAll();
    ShutdownClientSocket();
    TestSupport::FinishPeer(second);
}

}  // namespace
