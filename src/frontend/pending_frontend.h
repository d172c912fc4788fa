// Pending: calls into the front-end and settings windows that are not built yet (empty bodies).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gumps/gump.h"


// The shard and character windows. The login handlers call these; until the windows are built each call
// keeps the little state that the login flow asks back and tells the front end's observer
// (frontend/login_windows.h), through which tests watch the flow.

// Shard windows (the agreement step: frontend/agreement_flow.h).
/// The shard selection window (`CShardSelectionGump`), made from the shard table and attached at the top;
/// with `pressEnter` its list gets an Enter key at once (automatic login).
void OpenShardSelectionWindow(bool pressEnter);
/// Destroys the shard selection window (the previous selection list window), if there is one.
void CloseShardSelectionWindow();

// Character windows.
/// A new character selection window (`CLoginGump`) as `CurrentCharSelection`, empty and not yet attached;
/// an earlier one is destroyed.
void OpenCharacterSelectionWindow();
bool CharacterSelectionWindowExists();
/// Destroys the character selection window, if there is one.
void CloseCharacterSelectionWindow();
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
/// the selection list window and the three creation pages (the hidden profession page among them).
void CloseFrontEndWindows();

/// Returns the state the windows above keep to its start (the observer's installation does it).
void ResetPendingFrontEndWindows();

