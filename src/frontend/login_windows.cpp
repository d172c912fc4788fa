// The login flow's boxes and windows, and the observer of the front end's calls.
#include "frontend/login_windows.h"

#include "frontend/acct_login.h"
#include "frontend/agreement_flow.h"
#include "frontend/character_selection.h"
#include "frontend/frontend_registry.h"
#include "frontend/main_menu.h"
#include "frontend/message_boxes.h"
#include "gumps/gump.h"
#include "gumps/waiting_gump.h"
#include "net/game_connection.h"

namespace {

// Program lifetime: the tests' observer.
FrontEndObserver g_observer = nullptr;

// Lookups here go through this check, so a registry entry that fails it counts the same as an
// empty one.
CGump* Live(CGump* gump) { return gump != nullptr && IsValidObject(gump) ? gump : nullptr; }

}  // namespace

// The new observer is in place before the two resets run, so anything they report reaches it and
// not the previous one.
void SetFrontEndObserver(FrontEndObserver observer) {
    g_observer = observer;
    ResetAgreementFlow();
    DestroyRegisteredGump(CurrentCharSelection);
}

// Without an observer this returns before any string is built. A null text becomes an empty
// string, because a std::string must not be made from a null pointer; wideText stays empty.
void ReportFrontEndCall(const char* name, const char* text, LoginWindow owner, bool flag, int value) {
    if (g_observer == nullptr) return;
    FrontEndCall call;
    call.name = name;
    call.text = text != nullptr ? text : "";
    call.owner = owner;
    call.flag = flag;
    call.value = value;
    g_observer(call);
}

// The UTF-16 twin: it fills wideText, leaves the 8-bit text empty and takes no value, so the
// observer sees 0 there.
void ReportFrontEndCallW(const char* name, const char16_t* text, LoginWindow owner, bool flag) {
    if (g_observer == nullptr) return;
    FrontEndCall call;
    call.name = name;
    call.wideText = text != nullptr ? text : u"";
    call.owner = owner;
    call.flag = flag;
    g_observer(call);
}

CGump* LoginWindowGump(LoginWindow window) {
    switch (window) {
        case LoginWindow::MainMenu:
            return Live(CurrentMainMenu);
        case LoginWindow::AccountLogin:
            return Live(CurrentAcctLogin);
        case LoginWindow::ShardSelection:
            return Live(CurrentShardSelection);
        case LoginWindow::CharacterSelection:
            return Live(CurrentCharSelection);
        case LoginWindow::CharacterCreation:
            // The start-location page wins while it is live, and the creation page is the
            // fallback. The profession page is not looked at, so it cannot become a box's owner.
            return Live(CurrentStartLocation) != nullptr ? Live(CurrentStartLocation) : Live(CurrentCharCreation);
        case LoginWindow::None:
            break;
    }
    return nullptr;
}

// The reverse of LoginWindowGump, found by asking it for each kind in turn. The null test has to
// come first: a kind without a live window also yields null, so a null gump would otherwise match
// the first closed window. A creation page behind a live start-location page gives None.
LoginWindow LoginWindowOf(const CGump* gump) {
    if (gump == nullptr) return LoginWindow::None;
    for (LoginWindow window : {LoginWindow::MainMenu, LoginWindow::AccountLogin, LoginWindow::ShardSelection,
                               LoginWindow::CharacterSelection, LoginWindow::CharacterCreation}) {
        if (LoginWindowGump(window) == gump) return window;
    }
    return LoginWindow::None;
}

void ShowLoginProgressBox(const char* text, LoginWindow owner, bool buttonShown) {
    ReportFrontEndCall("ShowLoginProgressBox", text, owner, buttonShown);
    MakeProgressBox(text, LoginWindowGump(owner), buttonShown);
}

// The call is reported before anything changes, and the owner is looked up only after the old box
// is gone. Without a live window of that kind the box gets a null owner.
void ShowLoginMessageBox(const char* text, LoginWindow owner, bool logoutWhenClosed) {
    ReportFrontEndCall("ShowLoginMessageBox", text, owner, logoutWhenClosed);
    DestroyCurrentWaitingBox();
    CurrentWaitingBox = ShowWaitingGump(text != nullptr ? text : "", LoginWindowGump(owner), true, logoutWhenClosed,
                                        true);
}

void ShowLoginMessageBoxW(const char16_t* text, LoginWindow owner, bool logoutWhenClosed) {
    // Reported under the same name as the 8-bit version; the observer tells the two apart by which
    // of the text fields is filled.
    ReportFrontEndCallW("ShowLoginMessageBox", text, owner, logoutWhenClosed);
    DestroyCurrentWaitingBox();
    CurrentWaitingBox = ShowWaitingGump(text != nullptr ? text : u"", LoginWindowGump(owner), true, logoutWhenClosed,
                                        true);
}

void DestroyLoginWaitingBox() {
    ReportFrontEndCall("DestroyLoginWaitingBox");
    DestroyCurrentWaitingBox();
}

void CloseLoginProgressWindows() {
    ReportFrontEndCall("CloseLoginProgressWindows");
    DestroyCurrentWaitingBox();
    // The loop walks the addresses of the registry entries, so each call gets the entry itself and
    // not a copy of its pointer. The character selection entry is not in this list.
    for (CGump** entry : {&CurrentStartLocation, &CurrentProfession, &CurrentCharCreation, &CurrentEula,
                          &CurrentShardSelection}) {
        DestroyRegisteredGump(*entry);
    }
}

void CloseLoginSelectionWindows() {
    ReportFrontEndCall("CloseLoginSelectionWindows");
    DestroyRegisteredGump(CurrentShardSelection);
    DestroyRegisteredGump(CurrentCharSelection);
    CloseCharacterSelectionWindow();
}

void HideFrontEndMainWindow() {
    ReportFrontEndCall("HideFrontEndMainWindow");
    if (CGump* login = Live(CurrentAcctLogin)) login->visible = 0;
}

void CloseFrontEndWindows() {
    // Out of the front end: the login box, the character list and the creation windows go.
    g_worldEntered = true;
    DestroyCurrentWaitingBox();
    DestroyRegisteredGump(CurrentCharSelection);
    DestroyRegisteredGump(CurrentCharCreation);
    DestroyRegisteredGump(CurrentProfession);
    DestroyRegisteredGump(CurrentStartLocation);
    // Reported last, unlike the other calls here that close or hide windows, so the observer hears
    // of it once the destroy calls have been made.
    ReportFrontEndCall("CloseFrontEndWindows");
}
