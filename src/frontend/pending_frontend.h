// Pending: calls into the front-end and settings windows that are not built yet (empty bodies).
#pragma once

/// Set to 22 when an action starts; each world tick lowers it by one.
extern int ActionDelayCounter;
void MacroTick();
void ShowSplashScreen(int artId, int durationMs, void (*onDone)());
void OpenMainMenu();

// The main window's calls: macro key bindings.
#include <cstdint>
/// The position in the macro list of the first macro bound to the key and modifier states, or -1.
int FindMacroForKey(uint32_t virtualKey, bool ctrl, bool alt, bool shift);
/// Starts the macro at a position of the macro list.
void StartMacro(int position);

// The login flow's boxes and windows. The login flow (net/login_flow.h) and its packet handlers call these;
// the front end shows them. Until the front end is built each call keeps the little state that the login
// flow asks back and tells an observer, through which tests watch the flow.
#include <string>
#include <vector>

/// The windows a login box can be shown over; the box's button shows its owner again.
enum class LoginWindow {
    None,
    MainMenu,
    AccountLogin,
    ShardSelection,
    CharacterSelection,
    CharacterCreation
};

/// A busy progress box ("Verifying Account... ", "Entering Orskavel..."); it replaces the current waiting
/// box (`CurrentWaitingBox`) and its button is shown or hidden.
void ShowLoginProgressBox(const char* text, LoginWindow owner, bool buttonShown);
/// A message box (large, framed) over a window; with the logout flag answering it logs out.
void ShowLoginMessageBox(const char* text, LoginWindow owner, bool logoutWhenClosed);
void ShowLoginMessageBoxW(const char16_t* text, LoginWindow owner, bool logoutWhenClosed);
/// Destroys the current waiting box, if there is one.
void DestroyLoginWaitingBox();
/// Closes the login flow's progress, connecting and list windows (a game login error does this first).
void CloseLoginProgressWindows();
/// Closes the shard and character selection windows (the errors that end the login).
void CloseLoginSelectionWindows();
/// The front end's main window (main menu or account login) exists; hiding it.
bool FrontEndMainWindowExists();
void HideFrontEndMainWindow();
/// A fresh main menu (`CMainMenuGump`), created and attached.
void CreateMainMenu();
/// Closes the world session and returns to the main menu.
void LogoutToMainMenu();
/// The token of a quit that waits for the logout answer, or null.
void* GetPendingQuitToken();

// Shard windows.
/// True when the agreement was accepted in this run or its window (`CEULAGump`) is already made.
bool AgreementHandledThisRun();
void OpenAgreementWindow();
/// The shard selection window (`CShardSelectionGump`), made from the shard table and attached at the top;
/// with `pressEnter` its list gets an Enter key at once (automatic login).
void OpenShardSelectionWindow(bool pressEnter);
/// Destroys the shard selection window (the previous selection list window), if there is one.
void CloseShardSelectionWindow();
/// The older list's shard chooser (`CScrollChoiceGump`, art 3500 at 100, 100), filled and opened.
void OpenShardChooser(const std::vector<std::string>& shardNames);

// Character windows.
/// A new character selection window (`CLoginGump`) as `CurrentCharSelection`, empty and not yet attached;
/// an earlier one is destroyed.
void OpenCharacterSelectionWindow();
bool CharacterSelectionWindowExists();
/// `CLoginGump::AddCharacter`, `RemoveCharacter`, `GetCharacterCount`.
void AddCharacterToSelection(const char* name, int listIndex);
void RemoveCharacterFromSelection(int listIndex);
int GetCharacterSelectionCount();
/// Empties every slot of the window.
void ClearCharacterSelection();
/// Attaches the window at the top and gives it the focus.
void ShowCharacterSelectionWindow();
/// `CLoginGump::NewCharacter`: starts the character creation.
void StartCharacterCreation();
/// Marks the window as changed, so that it is drawn again.
void MarkCharacterSelectionChanged();
/// The window's default action (play the selected character), run by the automatic login.
void RunCharacterSelectionDefaultAction();

// World entry.
/// Clears the front-end mode flag and destroys the front-end windows that are open: the waiting window,
/// the selection list window, the character creation window and the start-location window.
void CloseFrontEndWindows();

/// One call into the placeholders above, as the observer sees it.
struct FrontEndCall {
    std::string name;         ///< the function's name
    std::string text;         ///< 8-bit text argument, if any
    std::u16string wideText;  ///< UTF-16 text argument, if any
    int value = 0;            ///< a list index, or the count of names
    LoginWindow owner = LoginWindow::None;
    bool flag = false;  ///< button shown, logout flag or Enter key
};
using FrontEndObserver = void (*)(const FrontEndCall& call);
/// Installs the observer (null: none) and returns the placeholders' state to its start.
void SetFrontEndObserver(FrontEndObserver observer);
