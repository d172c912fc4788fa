// Pending: empty bodies for the front-end and settings windows.
#include "frontend/pending_frontend.h"

#include "base/pending_calls.h"

#include "frontend/agreement_flow.h"
#include "frontend/character_selection.h"
#include "frontend/frontend_registry.h"
#include "frontend/login_windows.h"
#include "frontend/shard_selection.h"
#include "gumps/gump_manager.h"
#include "net/game_connection.h"


// Passes the front end's window requests on to the agreement, shard and character windows, and
// reports most of them through ReportFrontEndCall. The character functions share the window that
// GetCharacterSelection returns and leave the list alone when it is null. A list is opened first,
// filled by AddCharacterToSelection, then shown. CloseFrontEndWindows ends the sequence by
// destroying the registered windows once the world is entered.
void ResetPendingFrontEndWindows() {
    ResetAgreementFlow();
    DestroyRegisteredGump(CurrentCharSelection);
}

void OpenShardSelectionWindow(bool pressEnter) {
    ReportFrontEndCall("OpenShardSelectionWindow", nullptr, LoginWindow::None, pressEnter);
    OpenShardSelection(pressEnter);
}
void CloseShardSelectionWindow() {
    ReportFrontEndCall("CloseShardSelectionWindow");
    CloseShardSelection();
}

void OpenCharacterSelectionWindow() {
    ReportFrontEndCall("OpenCharacterSelectionWindow");
    DestroyRegisteredGump(CurrentCharSelection);
    // Creating the list does not show it: ShowCharacterSelectionWindow later sets it visible,
    // attaches it and gives it the focus, so characters can be added in between. The old list is
    // destroyed first because this assignment overwrites its only use here.
    CurrentCharSelection = new CLoginGump();
}
bool CharacterSelectionWindowExists() { return GetCharacterSelection() != nullptr; }
void CloseCharacterSelectionWindow() { DestroyRegisteredGump(CurrentCharSelection); }
void AddCharacterToSelection(const char* name, int listIndex) {
    CLoginGump* window = GetCharacterSelection();
    // An addition is reported only when the window took it, whereas RemoveCharacterFromSelection
    // reports even without a window.
    if (window == nullptr || window->AddCharacter(name, listIndex) == 0) return;
    ReportFrontEndCall("AddCharacterToSelection", name, LoginWindow::CharacterSelection, false, listIndex);
}
void RemoveCharacterFromSelection(int listIndex) {
    if (CLoginGump* window = GetCharacterSelection()) window->RemoveCharacter(listIndex);
    ReportFrontEndCall("RemoveCharacterFromSelection", nullptr, LoginWindow::CharacterSelection, false, listIndex);
}
int GetCharacterSelectionCount() {
    CLoginGump* window = GetCharacterSelection();
    return window != nullptr ? window->GetCharacterCount() : 0;
}
void ClearCharacterSelection() {
    if (CLoginGump* window = GetCharacterSelection()) {
        // RemoveCharacter takes a list index, not a slot, so the value held in slot 0 is passed
        // each time. If a removal leaves the count as it was, the loop stops instead of running
        // forever.
        while (window->characterCount > 0) {
            const int before = window->characterCount;
            window->RemoveCharacter(window->slotValue[0]);
            if (window->characterCount == before) break;
        }
    }
    ReportFrontEndCall("ClearCharacterSelection");
}
void ShowCharacterSelectionWindow() {
    ReportFrontEndCall("ShowCharacterSelectionWindow");
    CLoginGump* window = GetCharacterSelection();
    if (window == nullptr) return;
    window->visible = 1;
    CGump::Attach(window, nullptr);
    FocusGump = window;
}
void StartCharacterCreation() {
    ReportFrontEndCall("StartCharacterCreation");
    CLoginGump::NewCharacter(GetCharacterSelection());
}
void MarkCharacterSelectionChanged() {
    ReportFrontEndCall("MarkCharacterSelectionChanged");
    // Only the visible flag is set; unlike ShowCharacterSelectionWindow, this neither attaches the
    // window nor moves the focus.
    if (CLoginGump* window = GetCharacterSelection()) window->visible = 1;
}
void RunCharacterSelectionDefaultAction() {
    ReportFrontEndCall("RunCharacterSelectionDefaultAction");
    if (CLoginGump* window = GetCharacterSelection()) OnCharSelectPlay(window);
}

void CloseFrontEndWindows() {
    // Out of the front end: the login box, the character list and the creation windows go.
    g_worldEntered = true;
    DestroyCurrentWaitingBox();
    DestroyRegisteredGump(CurrentCharSelection);
    DestroyRegisteredGump(CurrentCharCreation);
    DestroyRegisteredGump(CurrentProfession);
    DestroyRegisteredGump(CurrentStartLocation);
    ReportFrontEndCall("CloseFrontEndWindows");
}


