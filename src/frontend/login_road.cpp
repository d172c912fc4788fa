// The login road's requests with their boxes, and the boxes the net asks for.
#include "frontend/login_road.h"

#include "assets/legacy/localisation.h"
#include "frontend/frontend_registry.h"
#include "frontend/login_windows.h"
#include "gumps/waiting_gump.h"
#include "net/login_flow.h"
#include "net/login_packets.h"

void StartAccountVerification(const char* account, const char* password, uint8_t flag) {
    DestroyLoginWaitingBox();
    ShowLoginProgressBox(kVerifyingAccountText, LoginWindow::AccountLogin, true);
    SendAccountVerification(account, password, flag);
}

void EnterWorld(const char* characterName, int32_t slot) {
    DestroyLoginWaitingBox();
    ShowLoginProgressBox(kEnteringWorldText, LoginWindow::CharacterSelection, true);
    SendPlayRequest(characterName, slot);
}

void CreateCharacter(const NewCharacterRecord& character) {
    DestroyLoginWaitingBox();
    ShowLoginProgressBox(kCreatingCharacterText, LoginWindow::CharacterCreation, true);
    SendCreateCharacter(character);
}

void RemoveProgressWindow() { DestroyLoginWaitingBox(); }

void ShowModalWaitingWindow(const char* text) { ShowLoginMessageBox(text, LoginWindow::None, true); }

void ShowRelayToNowhereBox() {
    DestroyLoginWaitingBox();
    CWideString text;
    ShowLoginMessageBoxW(CliLocLookup(text, kRelayToNowhereCliloc), LoginWindow::None, true);
}

void ShowGameServerUnreachableBox() {
    DestroyLoginWaitingBox();
    ShowLoginMessageBox(kGameServerUnreachableText, LoginWindow::AccountLogin, true);
}

void ShowConnectionLostBox() {
    RemoveProgressWindow();
    ShowModalWaitingWindow(kConnectionLostText);
    // While it shows, further reports of the lost link add no second box; once it is gone, the next lost
    // link (a later login, or the world's game link) shows one again.
    RememberConnectionLostBox(CurrentWaitingBox);
}
