// The agreement window: the country's form of the text, its boxes and buttons, and its inert input.
#include "server_windows/eula_gump.h"

#include <array>
#include <cctype>
#include <string_view>

#include "assets/legacy/localisation.h"
#include "gumps/button_gump.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "platform/locale.h"
#include "server_windows/server_window_boundary.h"

namespace {

/// The countries whose agreement is the short form, in the order the table was given.
constexpr std::array<std::string_view, 28> kShortFormCountries = {
    "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE",
    "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "GB"};

// The texts: the parts of the agreement, and the notes of the two forms.
constexpr uint32_t kTextFirst = 1158469;
constexpr uint32_t kTextLongOnly = 1158470;
constexpr uint32_t kTextLast = 1158472;
constexpr uint32_t kNoteShort = 1158467;
constexpr uint32_t kNoteLong = 1158468;

// The layout.
struct Box {
    int32_t x, y, w, h;
};
constexpr Box kTextBox = {150, 90, 400, 316};
constexpr Box kNoteBox = {150, 413, 400, 66};
constexpr int32_t kAcceptX = 610;
constexpr int32_t kAcceptY = 435;
constexpr int32_t kAcceptArts[3] = {5540, 5542, 5541};  // normal, pressed, hover
constexpr int32_t kAcceptTooltip = 1153390;
constexpr int32_t kBackX = 586;
constexpr int32_t kBackY = 435;
constexpr int32_t kBackArts[3] = {5537, 5539, 5538};
constexpr int32_t kBackTooltip = 1060051;
constexpr int32_t kCheckX = 125;
constexpr int32_t kCheckY = 413;
constexpr int32_t kCheckOffArt = 210;
constexpr int32_t kCheckOnArt = 211;
/// How far past the surface a point still hits the window.
constexpr int32_t kHitReachX = 200;
constexpr int32_t kHitReachY = 150;

std::u16string Localised(uint32_t number) {
    CWideString text;
    CliLocLookup(text, number);
    return text.GetText() != nullptr ? std::u16string(text.GetText()) : std::u16string();
}

void AcceptPressed(CGump* window) { GetServerWindowBoundary().agreementAccept(window); }
void BackPressed(CGump* window) { GetServerWindowBoundary().agreementBack(window); }

}  // namespace

std::string LocaleTerritory(const std::string& locale) {
    const size_t underscore = locale.find('_');
    if (underscore == std::string::npos) return {};
    std::string territory;
    for (size_t i = underscore + 1; i < locale.size() && locale[i] != '.' && locale[i] != '@'; ++i)
        territory.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i]))));
    return territory.size() == 2 ? territory : std::string();
}

bool IsShortAgreementCountry(const std::string& code) {
    for (std::string_view country : kShortFormCountries)
        if (code == country) return true;
    return false;
}

std::u16string AgreementText(bool shortForm) {
    std::u16string text = Localised(kTextFirst);
    if (!shortForm) text += Localised(kTextLongOnly);
    text += Localised(kTextLast);
    return text;
}

std::u16string AgreementNote(bool shortForm) { return Localised(shortForm ? kNoteShort : kNoteLong); }

CEULAGump::CEULAGump() {
    kindName = "eula gump";
    // 1. The form from the user's country; no country gives the long form.
    shortForm = IsShortAgreementCountry(LocaleTerritory(Platform::GetUserLocaleName()));
    // 2. The window's extent, then the text and the note.
    auto* extent = new GGumpItem(kItemGroup);
    extent->width = kWidth;
    extent->height = kHeight;
    AppendTopLevel(extent);
    AppendTopLevel(new GGumpHTMLItem(*this, kTextBox.x, kTextBox.y, kTextBox.w, kTextBox.h, AgreementText(shortForm),
                                     true, true, 0));
    AppendTopLevel(new GGumpHTMLItem(*this, kNoteBox.x, kNoteBox.y, kNoteBox.w, kNoteBox.h, AgreementNote(shortForm),
                                     true, false, 0));
    Redraw();
    // 3. The buttons: accept waits for the check box.
    acceptButton = AttachPushButton(this, kAcceptX, kAcceptY, kAcceptArts[0], kAcceptArts[1], kAcceptArts[2],
                                    AcceptPressed, kAcceptTooltip);
    acceptButton->disabled = 1;
    backButton = AttachPushButton(this, kBackX, kBackY, kBackArts[0], kBackArts[1], kBackArts[2], BackPressed,
                                  kBackTooltip);
    checkBox = new CButtonGump(kCheckX, kCheckY, this, CButtonGump::kToggle, 0, OnAgreementCheck, kCheckOffArt,
                               kCheckOnArt, 0);
    CGump::Attach(checkBox, this);
    // 4. The keyboard goes nowhere else while the agreement shows.
    SetFocusGump(this);
}

CEULAGump::~CEULAGump() {
    if (FocusGump == this) FocusGump = nullptr;
    GetServerWindowBoundary().agreementClosed(this);
}

void CEULAGump::UpdateAcceptButton() {
    if (checkBox == nullptr || acceptButton == nullptr) return;
    acceptButton->disabled = checkBox->currentSurface == 0 ? 1 : 0;
    if (acceptButton->disabled != 0) acceptButton->currentSurface = 0;
}

bool CEULAGump::HitTest(int px, int py) {
    return px >= 0 && py >= 0 && px < width + kHitReachX && py < height + kHitReachY;
}

void CEULAGump::OnLeftDown(int, int) {}
void CEULAGump::OnLeftUp(int, int) { ReleaseCaptureIfGump(this); }
void CEULAGump::OnRightDown(int, int) {}
void CEULAGump::OnRightUp(int, int) { ReleaseCaptureIfGump(this); }
void CEULAGump::OnMouseMove(int, int) {}
void CEULAGump::OnKey(uint32_t) {}

void OnAgreementCheck(CGump* window) {
    if (window == nullptr || !IsValidObject(window) || !window->IsGenericGump()) return;
    if (auto* agreement = dynamic_cast<CEULAGump*>(window)) agreement->UpdateAcceptButton();
}

CGump* CreateEULAGump() { return new CEULAGump(); }
