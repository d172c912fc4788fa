// The account login window: its controls, the selection between its two fields, and its button actions.
#include "frontend/acct_login.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "assets/legacy/localisation.h"
#include "base/threads/text_utils.h"
#include "frontend/credits_roll.h"
#include "frontend/frontend_boundary.h"
#include "frontend/frontend_options.h"
#include "frontend/frontend_registry.h"
#include "frontend/login_start.h"
#include "frontend/main_menu.h"
#include "frontend/ver_info.h"
#include "frontend/web_pages.h"
#include "gumps/button_gump.h"
#include "gumps/gump_manager.h"
#include "gumps/input_control.h"
#include "gumps/mouse_input.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "platform/locale.h"
#include "platform/messages.h"
#include "render/spans.h"
#include "render/text/gump_art.h"

namespace {

// The controls of the window, positions relative to it.
struct LineSpec {
    int x, y, width, height, font, hue;
};
constexpr LineSpec kVersionLine{200, 442, 360, 30, 9, 2498};
constexpr LineSpec kNoticeLine{165, 457, 360, 30, 6, 1153};
constexpr int kLineKind = CInputControl::kDropDown;  // a text shown from a choice, never edited
constexpr int kLineLength = 16;
constexpr int32_t kVersionTooltip = -1;

struct FieldSpec {
    int x, y;
    uint8_t marginX, marginY;
    int32_t tooltip;
    bool masked;
};
constexpr FieldSpec kAccountField{216, 281, 7, 0, 100009, false};
constexpr FieldSpec kPasswordField{216, 332, 7, 2, 100010, true};
constexpr int kFieldWidth = 210;
constexpr int kFieldHeight = 30;
constexpr int kFieldLength = 16;
constexpr int kFieldFont = 5;
constexpr uint16_t kFieldHue = 847;
constexpr uint16_t kFieldHoverHue = 696;
constexpr uint16_t kFieldSelectedHue = 35;

struct ButtonSpec {
    int x, y;
    int32_t up, down, hover;
    ButtonCallback action;
    int32_t tooltip;
};
constexpr int32_t kNoTooltip = CGump::kTooltipNotSet;
constexpr ButtonSpec kLoginButton{282, 364, 1485, 1484, 1483, OnAcctLogin, 100008};
// The other buttons, in the order they are made.
constexpr ButtonSpec kMenuButtons[] = {
    {18, 138, 1479, 1478, 1477, OnOpenHomePage, 100000},
    {27, 241, 1482, 1481, 1480, OnMainMenuQuit, 100011},
    {10, 25, 1476, 1475, 1474, OnOpenAccountPage, 100001},
    {529, 34, 1491, 1490, 1489, OnOpenSupportPage, 100002},
    {529, 83, 1494, 1493, 1492, OnMainMenuIntro, 100005},
    {529, 128, 1488, 1487, 1486, OnMainMenuCredits, 100006},
};
constexpr ButtonSpec kRatingButton{27, 383, 9013, 9013, 9013, OnOpenRatingPage, kNoTooltip};

constexpr int kQuitExitCode = 0;

bool LanguageIsJapanese() { return TextEqualsNNoCase(GetLanguageCode(), "jpn", 3); }

CInputControl* MakeLine(CGump* window, const LineSpec& entry, const char* text, int32_t tooltip) {
    auto* line = new CInputControl(CInputControl::NoArt::Field, entry.x, entry.y, window, entry.width, entry.height,
                                   kLineKind, kLineLength, entry.font, entry.hue, 0, 0, 0);
    line->tooltipId = tooltip;
    line->SetText(text);
    CGump::Attach(line, window);
    return line;
}

CNameInputControl* MakeField(CGump* window, const FieldSpec& entry) {
    auto* field = new CNameInputControl(entry.x, entry.y, window, kFieldWidth, kFieldHeight, CInputControl::kText,
                                        kFieldLength, kFieldFont, kFieldHue, 1, 0, 0);
    field->marginX = entry.marginX;
    field->marginY = entry.marginY;
    field->hoverHue = kFieldHoverHue;
    field->selectedHue = kFieldSelectedHue;
    field->password = entry.masked ? 1 : 0;
    field->tooltipId = entry.tooltip;
    CGump::Attach(field, window);
    field->Redraw();
    return field;
}

CButtonGump* MakeButton(CGump* window, const ButtonSpec& entry) {
    return AttachPushButton(window, entry.x, entry.y, entry.up, entry.down, entry.hover, entry.action,
                            entry.tooltip);
}

void SetSelected(CInputControl* field, bool on) {
    if (field == nullptr) return;
    field->selected = on ? 1 : 0;
    field->Redraw();
}

void OpenPage(const char* url) {
    const FrontEndBoundary& boundary = GetFrontEndBoundary();
    boundary.leaveFullScreen();
    boundary.openUrlInBrowser(url);
}

void WriteGlobalKey(const char* key, const char* value) {
    const FrontEndBoundary& boundary = GetFrontEndBoundary();
    boundary.writeGlobalConfigKey(key, value);
}

void SetPasswordNotRemembered(bool on) {
    const FrontEndBoundary& boundary = GetFrontEndBoundary();
    boundary.setPasswordNotRemembered(on);
}

}  // namespace

void FormatVersionLine(const char* version, int patch, char* out, size_t outSize) {
    if (out == nullptr || outSize == 0) return;
    const char* shown = version != nullptr ? version : "";
    if (patch == -1) {
        std::snprintf(out, outSize, "KZ Version %s (Patch Unknown)", shown);
    } else {
        std::snprintf(out, outSize, "KZ Version %s (Patch %d)", shown, patch);
    }
}

bool IsUsEnglishLocale() {
    // The profile value as three letters; an empty one counts as United States English.
    const std::string code = Platform::GetProfileLanguageCode().substr(0, 3);
    if (code.empty()) return true;
    return TextEqualsNoCase(code.c_str(), "enu");
}

CAcctLoginGump::CAcctLoginGump() : CGump(0, 0, 0, nullptr, 1, kFrontEndWidth, kFrontEndHeight) {
    // 1. The kind, the background id (not drawn), no tooltip, one cleared surface.
    kindName = "AcctLogin gump";
    artId = kBackgroundId;
    tooltipId = -1;
    MakeSurface(0, kFrontEndWidth, kFrontEndHeight);
    // 2. The picture of the window, by language.
    GumpSurface& surface = *surfaces[0].surface;
    const int32_t picture = LanguageIsJapanese() ? kBackgroundArtJapanese : kBackgroundArt;
    DrawGumpArt(CopySpanTransparent, picture, 0, 0, surface.Pixels(), surface.width, surface.height);
    // 3.-4. The version line and the notice line.
    const FrontEndBoundary& boundary = GetFrontEndBoundary();
    const char* version = boundary.clientVersionString();
    char versionText[96];
    FormatVersionLine(version, ReadVerInfo(), versionText, sizeof versionText);
    MakeLine(this, kVersionLine, versionText, kVersionTooltip);
    MakeLine(this, kNoticeLine, kMainMenuNotice, kNoTooltip);
    // 5. The account field, then the password field.
    accountField = MakeField(this, kAccountField);
    passwordField = MakeField(this, kPasswordField);
    // 6. The keys go to the password field.
    CommitFocusGump();
    SetFocusGump(passwordField);
    passwordField->Redraw();
    // 7. Without remembering, the stored password goes and stays away.
    if (!RememberAcctPW) {
        WriteGlobalKey("RememberAcctPW", "no");
        WriteGlobalKey("AcctPassword", "");
        WriteGlobalKey("NumPassTries", "-1");
        SetPasswordNotRemembered(true);
    } else {
        SetPasswordNotRemembered(false);
    }
    // 8.-9. The login button, then the others; the rating board's only for United States English.
    loginButton = MakeButton(this, kLoginButton);
    loginButton->blinkOffTicks = kBlinkOffFrames;
    loginButton->blinkOnTicks = kBlinkLitFrames;
    for (const ButtonSpec& entry : kMenuButtons) MakeButton(this, entry);
    if (IsUsEnglishLocale()) MakeButton(this, kRatingButton);
}

CAcctLoginGump::~CAcctLoginGump() {
    if (CurrentAcctLogin == this) CurrentAcctLogin = nullptr;
}

bool CAcctLoginGump::HitTest(int px, int py) {
    return hitTestDisabled == 0 && px >= 0 && py >= 0 && px < width && py < height;
}

void CAcctLoginGump::OnLeftDown(int, int) { BringToFront(false); }

void CAcctLoginGump::OnLeftUp(int, int) { SetMouseCaptureGump(nullptr); }

void CAcctLoginGump::OnRightUp(int, int) { SetMouseCaptureGump(nullptr); }

void CAcctLoginGump::OnTab() {
    CGump* const focused = FocusGump;
    BringToFront(false);
    CommitFocusGump();
    if (focused == accountField) {
        SetSelected(accountField, false);
        passwordField->selected = 1;
        SetFocusGump(passwordField);
    } else if (focused == passwordField) {
        SetSelected(passwordField, false);
        accountField->selected = 1;
        SetFocusGump(accountField);
    }
    if (FocusGump != nullptr && FocusGump->IsInputControl()) static_cast<CInputControl*>(FocusGump)->Redraw();
}

void CAcctLoginGump::OnEnter() { OnAcctLogin(this); }

void CAcctLoginGump::OnEscape() {
    // The fresh menu destroys this window: nothing of it is used afterwards.
    OnAcctLoginEscape(this);
}

void CAcctLoginGump::OnInputClicked(CGump* input) {
    if (input == nullptr || !input->IsInputControl() || static_cast<CInputControl*>(input)->selected != 0) return;
    const bool account = input == accountField;
    SetSelected(accountField, account);
    SetSelected(passwordField, !account);
}

void CAcctLoginGump::Tick() {
    const bool bothFilled = !accountField->text.empty() && !passwordField->text.empty();
    loginButton->blinkArt = bothFilled ? kLoginLitArt : 0;
    for (CGump* child = firstChild; child != nullptr;) {
        if (!IsValidObject(child)) break;
        CGump* const next = child->next;
        child->Tick();
        child = next;
    }
}

// ---- Button actions ----

void OnMainMenuQuit(CGump*) {
    // The main loop ends on the quit message; the shut-down and the exit-time clean-ups follow.
    Platform::PostQuitMessage(kQuitExitCode);
}

void OnMainMenuCredits(CGump*) { RunCreditsRoll(); }

void OnMainMenuIntro(CGump*) {
    // 1. The server hears that the client leaves; the link closes.
    SendLeaveGamePacket();
    CloseClientSocket();
    // 2. Out of the world, no login under way.
    g_worldEntered = false;
    ClearLoginConnectionState();
    EnsureClientSocket();
    // 3. The intro movie with its subtitles.
    const FrontEndBoundary& boundary = GetFrontEndBoundary();
    boundary.playIntroMovie();
}

void OnOpenHomePage(CGump*) { OpenPage(kHomePageUrl); }
void OnOpenAccountPage(CGump*) { OpenPage(kAccountPageUrl); }
void OnOpenSupportPage(CGump*) { OpenPage(kSupportPageUrl); }
void OnOpenRatingPage(CGump*) { OpenPage(kRatingPageUrl); }

void OnAcctLoginEscape(CGump*) {
    // 1. The window, then its menu (the box first, which may belong to them).
    DestroyCurrentWaitingBox();
    CGump* const login = CurrentAcctLogin;
    CurrentAcctLogin = nullptr;
    DestroyGumpIfLive(login);
    CGump* const menu = CurrentMainMenu;
    CurrentMainMenu = nullptr;
    DestroyGumpIfLive(menu);
    // 2. A fresh menu with only the remembered values.
    auto* fresh = new CMainMenuGump();
    CurrentMainMenu = fresh;
    CGump::Attach(fresh, nullptr);
    // 3. No login under way; the link closes; the base title.
    ClearLoginConnectionState();
    CloseClientSocket();
    const FrontEndBoundary& boundary = GetFrontEndBoundary();
    boundary.setMainWindowTitle("");
}
