// The front end's registry of current windows and the front-end mode.
#include "frontend/frontend_registry.h"

#include "frontend/frontend_boundary.h"
#include "frontend/main_menu.h"
#include "frontend/splash_screen.h"
#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "gumps/waiting_gump.h"
#include "net/game_connection.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"

BasicGumpHandle<CSplashScreenGump> CurrentSplash;
CMainMenuGump* CurrentMainMenu = nullptr;
CAcctLoginGump* CurrentAcctLogin = nullptr;
CGump* CurrentShardSelection = nullptr;
CGump* CurrentEula = nullptr;
CGump* CurrentCharSelection = nullptr;
CGump* CurrentCharCreation = nullptr;
CGump* CurrentProfession = nullptr;
CGump* CurrentStartLocation = nullptr;
CWaitingGump* CurrentWaitingBox = nullptr;

void EnterFrontEndMode() {
    const FrontEndBoundary& boundary = GetFrontEndBoundary();
    // 1. Out of the world; the game area at the screen's corner.
    g_worldEntered = false;
    GameViewPos = GameViewPoint{};
    // 2. The game area 640 x 480.
    SetGameViewSize(kFrontEndWidth, kFrontEndHeight);
    InvalidateWorldView();
    // 3. Full screen is left and entered again, so that the display mode becomes 640 x 480.
    if (boundary.fullScreenOption()) {
        boundary.switchToWindowed();
        boundary.switchToFullScreen();
    }
    // 4. The drawing context (which places the game area again) and the window's client area.
    ResetGumpDC();
    boundary.setMainWindowClientSize(kFrontEndWidth, kFrontEndHeight);
    InvalidateWorldView();
    // 5. The front end's window is not resized by the user.
    boundary.setWindowResizable(false);
}

void DestroyGumpIfLive(CGump* gump) {
    if (gump != nullptr && IsValidObject(gump)) delete gump;
}

void DestroyRegisteredGump(CGump*& entry) {
    CGump* const gump = entry;
    entry = nullptr;
    DestroyGumpIfLive(gump);
}

void DestroyCurrentWaitingBox() {
    CGump* const box = CurrentWaitingBox;
    CurrentWaitingBox = nullptr;
    DestroyGumpIfLive(box);
}

void ForgetLoginWaitingBox(CGump* box) {
    if (box != nullptr && box == CurrentWaitingBox) CurrentWaitingBox = nullptr;
}

void ResetFrontEndForTests() {
    DestroyCurrentWaitingBox();
    for (CGump** entry : {&CurrentStartLocation, &CurrentProfession, &CurrentCharCreation, &CurrentCharSelection,
                          &CurrentEula, &CurrentShardSelection}) {
        DestroyRegisteredGump(*entry);
    }
    CGump* const menu = CurrentMainMenu;
    CurrentMainMenu = nullptr;
    CurrentAcctLogin = nullptr;
    DestroyGumpIfLive(menu);
    CGump* const splash = CurrentSplash.Get();
    CurrentSplash.Reset();
    DestroyGumpIfLive(splash);
}
