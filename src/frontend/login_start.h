// Login start: from the account login window (or the character selection's back arrow) to the account
// verification, reaching a login server while a progress box shows.
#pragma once

class CGump;

/// The texts of the connect step (the trailing blank belongs to the progress text; two blanks follow the
/// first sentence of the failure).
inline constexpr const char* kConnectingText = "Connecting... ";
inline constexpr const char* kCouldNotConnectText =
    "Couldn't connect to Veloria Online.  Please try again in a few moments.";

/// `OnAcctLogin`: the login button's action and the account window's Enter. Takes the two fields into the
/// account settings, stores the settings that a login stores, connects when needed and starts the account
/// verification; the window is hidden afterwards. A failed connect ends in the failure box instead.
void OnAcctLogin(CGump* window);

/// `OnCharSelectBack`: the character selection's back arrow. Closes the link, connects again and starts
/// the account verification with the stored account.
void OnCharSelectBack(CGump* window);

/// Connect when needed: nothing when the client socket is open; otherwise the window hidden, "Connecting... "
/// shown (owned by `boxOwner`) and drawn before the blocking connect, and then either gone (true) or
/// replaced by the failure box owned by the window (false).
bool ConnectWhenNeeded(CGump* boxOwner, CGump* window);
