// The front end's registry of current windows, and the front-end mode with its fixed 640 x 480 game area.
#pragma once

#include <cstdint>

#include "gumps/gump_handle.h"

class CGump;
class CSplashScreenGump;
class CMainMenuGump;
class CAcctLoginGump;
class CWaitingGump;

// ---- The registry (program lifetime, main thread only) ----
//
// One pointer per front-end window kind, null while that window does not exist. Every window of the
// registry clears its own entry when it is destroyed while it is the registered one, so that no entry ever
// names a destroyed window; the code that destroys a window may clear the entry as well.
//
// `CurrentSplash` is the exception: it is never cleared, so that the splash shows once per run. It is a
// handle, so that once the splash has ended it names no window, even one made later at its address.

extern BasicGumpHandle<CSplashScreenGump> CurrentSplash;
/// The 640 x 480 backdrop; the account login window is its child.
extern CMainMenuGump* CurrentMainMenu;
extern CAcctLoginGump* CurrentAcctLogin;
/// The windows of later screens: shard selection, the agreement, character selection and the three steps
/// of character creation.
extern CGump* CurrentShardSelection;
extern CGump* CurrentEula;
extern CGump* CurrentCharSelection;
extern CGump* CurrentCharCreation;
extern CGump* CurrentProfession;
extern CGump* CurrentStartLocation;
/// The login flow's message or progress box.
extern CWaitingGump* CurrentWaitingBox;

/// The front end's game area.
inline constexpr int kFrontEndWidth = 640;
inline constexpr int kFrontEndHeight = 480;

/// `EnterFrontEndMode`: the reset the splash and main menu constructors run before they build their
/// surfaces: out of the world, the game area 640 x 480 at the screen's corner (full screen entered again
/// at that size), the main window sized to it and not resizable.
void EnterFrontEndMode();

/// Destroys a gump that still lives (nothing for null or a gump already gone).
void DestroyGumpIfLive(CGump* gump);
/// Clears a registry entry, then destroys the window it named.
void DestroyRegisteredGump(CGump*& entry);
/// Destroys `CurrentWaitingBox`, if there is one.
void DestroyCurrentWaitingBox();
/// Clears the login flow's reference to a waiting box that is going away (the gump framework calls it).
/// When it is the "Connection lost" box, the next lost link may show one again.
void ForgetLoginWaitingBox(CGump* box);
/// Marks the box as the "Connection lost" notice: while it lives, no second one is shown.
void RememberConnectionLostBox(CGump* box);

/// Destroys every front-end window and empties the registry, `CurrentSplash` included. Serves tests.
void ResetFrontEndForTests();
