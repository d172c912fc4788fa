// The agreement step of the login flow: the agreement window opened before the shard list, its accept
// (the acceptance recorded, the shard list shown) and what the front end keeps of it.
#pragma once

class CGump;

// The window itself (`CEULAGump`) belongs to the server windows; the front end makes it through its
// boundary (`createAgreementWindow`) and registers it as `CurrentEula`. Main thread only.

/// True when the agreement was accepted in this run or its window is open.
bool AgreementHandledThisRun();
/// The agreement window, registered as `CurrentEula` and attached at the top (an open one is destroyed
/// first).
void OpenAgreementWindow();
/// `OnAgreementAccept`: with a registered agreement window, destroys it, records the acceptance for the
/// account ("agreement.txt") and opens the shard selection window; without one, opens the agreement window.
void OnAgreementAccept(CGump* window);
/// The agreement window is going away: its registry entry is cleared when it names it.
void ForgetAgreementWindow(CGump* window);
/// Forgets an acceptance of this run (tests, and the state's reset).
void ResetAgreementFlow();
