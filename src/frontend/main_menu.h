// The main menu: the front end's 640 x 480 backdrop that holds the account login window, and the ways into it.
#pragma once

#include <cstdint>

#include "gumps/gump.h"

// The menu is a top-level gump placed from the game area's corner; it registers itself as `CurrentMainMenu`
// only through its makers (`OpenMainMenu`, `CreateMainMenu`), and clears that entry and `CurrentAcctLogin`
// when it is destroyed. Bulk closers leave it alone. Main thread only.
class CMainMenuGump : public CGump {
public:
    /// Enters front-end mode, paints the backdrop, builds the account login window (with the remembered
    /// account name, and the password while it is remembered) and attaches it; closes the weather.
    CMainMenuGump();
    ~CMainMenuGump() override;

    /// Every point of the menu is inside.
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    /// Both release the mouse capture; a right click does not close the menu.
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    /// The pointer of the world outside the game (cursor type 17).
    void OnMouseOver(int px, int py) override;
    void OnHover() override {}
    /// Ticks its children.
    void Tick() override;
    bool IsGameViewRelative() const override { return true; }
    bool CloseWithAll() const override { return false; }

    /// The menu's background art, drawn at its top-left corner.
    static constexpr int32_t kBackgroundArt = 336;
    static constexpr int32_t kTileArt = 3604;
    static constexpr int32_t kOverlayArt = 337;
    static constexpr int kOverlayY = 4;
};

/// `OpenMainMenu`: the after-splash way in. Starts music track 8 when music is on; then gives the focus to
/// the account login window's password field when the menu exists, or builds, registers and attaches one.
void OpenMainMenu();
/// A fresh main menu: the current box and the current menu (with its account login window) destroyed, a
/// new menu built, registered and attached at the top.
void CreateMainMenu();
