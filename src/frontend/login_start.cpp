// Login start: the account settings a login stores, connecting when needed, and the account verification.
#include "frontend/login_start.h"

#include <string>

#include "frontend/acct_login.h"
#include "frontend/frontend_boundary.h"
#include "frontend/frontend_options.h"
#include "frontend/frontend_registry.h"
#include "frontend/login_road.h"
#include "frontend/login_windows.h"
#include "frontend/message_boxes.h"
#include "frontend/main_menu.h"
#include "gumps/gump_manager.h"
#include "gumps/input_control.h"
#include "gumps/waiting_gump.h"
#include "net/client_state.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "net/net_options.h"
#include "render/back_buffer.h"

namespace {

void WriteKey(const char* key, const char* value) {
    const FrontEndBoundary& boundary = GetFrontEndBoundary();
    boundary.writeConfigKey(key, value);
}

CGump* LiveOrNull(CGump* gump) { return gump != nullptr && IsValidObject(gump) ? gump : nullptr; }

/// The verification with copies of the stored account: the login flow overwrites its own copy of the
/// password before it takes the new one.
void VerifyStoredAccount() {
    const std::string account = g_loginSettings.acctId;
    const std::string password = g_loginSettings.acctPassword;
    StartAccountVerification(account.c_str(), password.c_str(), g_loginSettings.nextLoginKey);
}

}  // namespace

bool ConnectWhenNeeded(CGump* boxOwner, CGump* window) {
    // An open link needs nothing.
    if (IsClientSocketOpen()) return true;
    // 1.-2. The window hidden, the progress box in its place.
    if (LiveOrNull(window) != nullptr) window->visible = 0;
    ShowProgressBox(kConnectingText, LiveOrNull(boxOwner), true);
    // 3. On the screen before the connect blocks.
    DrawGumpLayer(GumpRect{0, 0, GetScreenWidth(), GetScreenHeight()}, true);
    // 4.-5. The connect; the box goes either way.
    const bool connected = ConnectToLoginServer();
    DestroyCurrentWaitingBox();
    if (connected) return true;
    // 6. The window stays hidden; the failure box's button shows it again.
    ReportFrontEndCall("ShowLoginMessageBox", kCouldNotConnectText, LoginWindowOf(LiveOrNull(window)), false);
    CurrentWaitingBox = ShowWaitingGump(kCouldNotConnectText, LiveOrNull(window), true, false, false);
    return false;
}

void OnAcctLogin(CGump* window) {
    if (LiveOrNull(window) == nullptr || !window->IsAcctLoginGump()) return;
    auto* login = static_cast<CAcctLoginGump*>(window);
    LoginSettings& settings = g_loginSettings;
    // 1.-2. The account as typed.
    settings.acctLastName.clear();
    settings.acctId = login->accountField->text;
    settings.acctPassword = login->passwordField->text;
    // 3. The window has no remember toggle: the password is not remembered.
    RememberAcctPW = false;
    const FrontEndBoundary& boundary = GetFrontEndBoundary();
    boundary.setPasswordNotRemembered(true);
    // 4. No global queue.
    GlobalQueue = false;
    WriteKey("GlobalQueue", "off");
    // 5. A login server, when the link is not open yet.
    if (!ConnectWhenNeeded(CurrentMainMenu, login)) return;
    // 6. The account login request.
    VerifyStoredAccount();
    // 7. What the configuration keeps of it: the name, and no password.
    WriteKey("AcctID", settings.acctId.c_str());
    WriteKey("RememberAcctPW", "no");
    WriteKey("AcctPassword", "");
    // 8. The window waits hidden for the login's answer.
    if (LiveOrNull(login) != nullptr) login->visible = 0;
}

void OnCharSelectBack(CGump* window) {
    // 1.-2. Always a new link to a login server.
    CloseClientSocket();
    if (!ConnectWhenNeeded(CurrentMainMenu, window)) return;
    // 3. The shard list comes back.
    VerifyStoredAccount();
}
