// The main menu: its backdrop, its account login window, and opening or rebuilding it.
#include "frontend/main_menu.h"

#include "frontend/acct_login.h"
#include "frontend/frontend_boundary.h"
#include "frontend/frontend_registry.h"
#include "frontend/login_windows.h"
#include "frontend/frontend_options.h"
#include "gumps/gump_manager.h"
#include "gumps/input_control.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "gumps/weather.h"
#include "render/back_buffer_clears.h"
#include "net/client_state.h"
#include "render/cursor.h"
#include "render/spans.h"
#include "render/text/gump_art.h"

namespace {

constexpr int kMainMenuMusicTrack = 8;

}  // namespace

CMainMenuGump::CMainMenuGump() : CGump(0, 0, 0, nullptr, 1, kFrontEndWidth, kFrontEndHeight) {
    // 1.-2. The kind, then front-end mode.
    kindName = "MainMenu gump";
    EnterFrontEndMode();
    // 3. One cleared surface, the background id, and the back buffer's game area cleared.
    artId = kBackgroundArt;
    MakeSurface(0, kFrontEndWidth, kFrontEndHeight);
    ClearBackBufferRing();
    // 4. The tiled ground, then the two pictures over it.
    GumpSurface& surface = *surfaces[0].surface;
    TileArtOverSurface(kTileArt, surface);
    DrawGumpArt(CopySpanTransparent, kBackgroundArt, 0, 0, surface.Pixels(), surface.width, surface.height);
    DrawGumpArt(CopySpanTransparent, kOverlayArt, 0, kOverlayY, surface.Pixels(), surface.width, surface.height);
    // 5. The account login window.
    auto* login = new CAcctLoginGump();
    CurrentAcctLogin = login;
    // 6. The remembered account name, and the password while it is remembered.
    if (!g_loginSettings.acctId.empty()) login->accountField->SetText(g_loginSettings.acctId.c_str());
    if (RememberAcctPW) login->passwordField->SetText(g_loginSettings.acctPassword.c_str());
    // 7. The window is the menu's child.
    Attach(login, this);
    // 8. No weather over the front end.
    ClearWeatherEffects();
}

CMainMenuGump::~CMainMenuGump() {
    // The account login window goes with the children; neither entry may name it afterwards.
    CurrentAcctLogin = nullptr;
    if (CurrentMainMenu == this) CurrentMainMenu = nullptr;
}

bool CMainMenuGump::HitTest(int px, int py) {
    return hitTestDisabled == 0 && px >= 0 && py >= 0 && px < width && py < height;
}

void CMainMenuGump::OnLeftDown(int, int) { BringToFront(false); }

void CMainMenuGump::OnLeftUp(int, int) { SetMouseCaptureGump(nullptr); }

void CMainMenuGump::OnRightUp(int, int) { SetMouseCaptureGump(nullptr); }

void CMainMenuGump::OnMouseOver(int, int) { SetCursorType(kCursorTypeOutside); }

void CMainMenuGump::Tick() {
    for (CGump* child = firstChild; child != nullptr;) {
        if (!IsValidObject(child)) break;
        CGump* const next = child->next;
        child->Tick();
        child = next;
    }
}

void OpenMainMenu() {
    ReportFrontEndCall("OpenMainMenu");
    const FrontEndBoundary& boundary = GetFrontEndBoundary();
    // 1. The main menu's music.
    if (boundary.isMusicOn()) boundary.playMusicTrack(kMainMenuMusicTrack);
    // 2. An existing menu only takes the focus back into its password field.
    if (CurrentMainMenu != nullptr && IsValidObject(CurrentMainMenu)) {
        CommitFocusGump();
        if (CurrentAcctLogin != nullptr && IsValidObject(CurrentAcctLogin)) {
            SetFocusGump(CurrentAcctLogin->passwordField);
            CurrentAcctLogin->passwordField->Redraw();
        }
        return;
    }
    // 3. Otherwise a new one at the top.
    auto* menu = new CMainMenuGump();
    CurrentMainMenu = menu;
    CGump::Attach(menu, nullptr);
}

void CreateMainMenu() {
    ReportFrontEndCall("CreateMainMenu");
    // The box goes before the windows it may belong to.
    DestroyCurrentWaitingBox();
    CGump* const old = CurrentMainMenu;
    CurrentMainMenu = nullptr;
    CurrentAcctLogin = nullptr;
    DestroyGumpIfLive(old);
    auto* menu = new CMainMenuGump();
    CurrentMainMenu = menu;
    CGump::Attach(menu, nullptr);
}
