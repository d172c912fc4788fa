// The login road's requests as the front end makes them: each shows its box, then the net sends the request;
// and the boxes the net asks for when a relay fails or the link is lost.
#pragma once

#include <cstdint>

struct NewCharacterRecord;

inline constexpr const char* kVerifyingAccountText = "Verifying Account... ";
inline constexpr const char* kEnteringWorldText = "Entering Orskavel...";
inline constexpr const char* kCreatingCharacterText = "Creating character... ";
inline constexpr const char* kGameServerUnreachableText =
    "The client could not attach to the game server. It must have been taken down, please wait a few minutes "
    "and try again.";
inline constexpr const char* kConnectionLostText = "Connection lost";
/// The localised text shown for a relay to address 0.
inline constexpr uint32_t kRelayToNowhereCliloc = 3000015;

/// Shows "Verifying Account... " and sends the account login on the main connection.
void StartAccountVerification(const char* account, const char* password, uint8_t flag);
/// Shows "Entering Orskavel..." and sends the play request.
void EnterWorld(const char* characterName, int32_t slot);
/// Shows "Creating character... " and sends the creation request.
void CreateCharacter(const NewCharacterRecord& character);

/// Removes the login flow's progress window, if one is shown.
void RemoveProgressWindow();
/// Shows the modal waiting window with a text (its button returns to the main menu).
void ShowModalWaitingWindow(const char* text);

// ---- What the net asks for (claimed into its table at start-up) ----

/// A relay to address 0: the localised box in place of the progress box; its button logs out.
void ShowRelayToNowhereBox();
/// The game server did not answer: the box that says so over the account login; its button logs out.
void ShowGameServerUnreachableBox();
/// The main link was lost during a login: "Connection lost" in place of the progress box.
void ShowConnectionLostBox();
