// The login flow's boxes and windows: what the login flow (net/login_flow.h) and its packet handlers ask of
// the front end, by window kind; and the observer through which tests watch those calls.
#pragma once

#include <string>

/// The windows a login box can belong to; the box's button shows its owner again.
enum class LoginWindow {
    None,
    MainMenu,
    AccountLogin,
    ShardSelection,
    CharacterSelection,
    CharacterCreation
};

/// The registered window of a kind (the start-location step for character creation while it shows), or
/// null when there is none.
class CGump;
CGump* LoginWindowGump(LoginWindow window);
/// The kind of a registered window; `None` for any other gump.
LoginWindow LoginWindowOf(const CGump* gump);

/// A busy progress box ("Verifying Account... ", "Entering Orskavel..."): the current box replaced, the
/// button shown or hidden; it takes the keys, not the mouse.
void ShowLoginProgressBox(const char* text, LoginWindow owner, bool buttonShown);
/// A message box (large, framed, modal) over a window, as `CurrentWaitingBox`; with the logout flag its
/// button logs out. The current box is destroyed first.
void ShowLoginMessageBox(const char* text, LoginWindow owner, bool logoutWhenClosed);
void ShowLoginMessageBoxW(const char16_t* text, LoginWindow owner, bool logoutWhenClosed);
/// Destroys the current waiting box, if there is one.
void DestroyLoginWaitingBox();
/// Closes the login flow's progress, list and creation windows (a game login error does this first): the
/// current box, the shard selection and agreement windows and the three creation steps.
void CloseLoginProgressWindows();
/// Closes the shard and character selection windows (the errors that end the login).
void CloseLoginSelectionWindows();
/// Hides the account login window (it stays in its menu and the registry).
void HideFrontEndMainWindow();
/// World entry: clears the front-end mode flag and destroys the front-end windows that are open: the
/// waiting window, the character selection window and the three creation pages (the hidden profession page
/// among them).
void CloseFrontEndWindows();

/// One call into the front end as the observer sees it.
struct FrontEndCall {
    std::string name;         ///< the function's name
    std::string text;         ///< 8-bit text argument, if any
    std::u16string wideText;  ///< UTF-16 text argument, if any
    int value = 0;            ///< a list index, or the count of names
    LoginWindow owner = LoginWindow::None;
    bool flag = false;  ///< button shown, logout flag or Enter key
};
using FrontEndObserver = void (*)(const FrontEndCall& call);
/// Installs the observer (null: none), which hears every call of this header, the character and shard
/// windows' calls and the main menu's makers as they happen. Installing it also returns the agreement step
/// to its start and destroys the character selection window, so that each test's login flow starts afresh.
/// Serves tests: the client runs with no observer.
void SetFrontEndObserver(FrontEndObserver observer);
/// Tells the observer of a call.
void ReportFrontEndCall(const char* name, const char* text = nullptr, LoginWindow owner = LoginWindow::None,
                        bool flag = false, int value = 0);
void ReportFrontEndCallW(const char* name, const char16_t* text, LoginWindow owner, bool flag);
