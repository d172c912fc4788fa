// The account login window: the account and password fields, the version line, the login button and the
// buttons of the main menu; its button actions.
#pragma once

#include <cstdint>

#include "gumps/gump.h"

class CButtonGump;
class CNameInputControl;

// The window is the main menu's only child, 640 x 480 at its corner; `CurrentAcctLogin` names it. It is
// hidden (not destroyed) while the login runs and while later screens show. Escape in either field
// destroys it, its menu and the field itself inside the field's key handler; nothing of them is touched
// afterwards. Main thread only.
class CAcctLoginGump : public CGump {
public:
    CAcctLoginGump();
    /// Clears `CurrentAcctLogin` when it names this window; the fields go with the children.
    ~CAcctLoginGump() override;

    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnHover() override {}
    /// Tab moves the selection and the focus between the two fields.
    void OnTab() override;
    /// Enter starts the login (`OnAcctLogin`).
    void OnEnter() override;
    /// Escape builds a fresh main menu (`OnAcctLoginEscape`), which destroys this window.
    void OnEscape() override;
    /// A press on a field (`OnChildPressed`): the account field, or else the password field, becomes the
    /// selected one.
    void OnInputClicked(CGump* input) override;
    /// The login button is lit while both fields hold text; then the children tick.
    void Tick() override;
    bool IsGameViewRelative() const override { return true; }
    bool CloseWithAll() const override { return false; }
    bool IsAcctLoginGump() const override { return true; }

    CButtonGump* loginButton = nullptr;
    CNameInputControl* accountField = nullptr;
    CNameInputControl* passwordField = nullptr;
    /// A remember-password toggle: this window never makes one, so every login stores the password as not
    /// remembered.
    CGump* rememberToggle = nullptr;

    static constexpr int32_t kBackgroundArt = 334;
    static constexpr int32_t kBackgroundArtJapanese = 335;
    /// The background id the window keeps (not drawn).
    static constexpr int32_t kBackgroundId = 1040;
    /// The login button's lit art while both fields hold text, and its blink periods.
    static constexpr int32_t kLoginLitArt = 1483;
    static constexpr int32_t kBlinkOffFrames = 12;
    static constexpr int32_t kBlinkLitFrames = 6;
};

/// The version line: "KZ Version <version>" and " (Patch <n>)" or " (Patch Unknown)".
void FormatVersionLine(const char* version, int patch, char* out, size_t outSize);

/// `IsUsEnglishLocale`: the user's locale as a three-letter code is "enu" in any case, or says nothing.
bool IsUsEnglishLocale();

// The window's button actions; each receives the window.
void OnMainMenuQuit(CGump* window);
void OnMainMenuCredits(CGump* window);
void OnMainMenuIntro(CGump* window);
void OnOpenHomePage(CGump* window);
void OnOpenAccountPage(CGump* window);
void OnOpenSupportPage(CGump* window);
void OnOpenRatingPage(CGump* window);
/// Escape in either field: a fresh main menu without the typed text; the login's connection state and
/// the client socket closed; the base title.
void OnAcctLoginEscape(CGump* window);
