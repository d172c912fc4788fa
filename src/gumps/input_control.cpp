// Text input controls: construction, drawing, the mouse and key rules, and the player-pick prompt.
#include "gumps/input_control.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "base/number_grouping.h"
#include "base/windows1252.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_seams.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "net/target_cursor.h"
#include "platform/clock.h"
#include "render/text/bitmap_font.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"

namespace {

// Key codes: characters as themselves, the navigation keys as 0xE000 plus the virtual-key code.
constexpr uint32_t kBackspace = 8;
constexpr uint32_t kTab = 9;
constexpr uint32_t kEnter = 13;
constexpr uint32_t kEscape = 27;
constexpr uint32_t kEnd = 0xE023;
constexpr uint32_t kHome = 0xE024;
constexpr uint32_t kLeft = 0xE025;
constexpr uint32_t kUp = 0xE026;
constexpr uint32_t kRight = 0xE027;
constexpr uint32_t kDown = 0xE028;
constexpr uint32_t kDelete = 0xE02E;

// A caret left of the shown part steps the shown part back by this many characters.
constexpr int32_t kScrollBackStep = 8;
// The width the shown part of a scrolling field keeps free, and the width the fit checks leave.
constexpr int kScrollSlack = 12;
constexpr int kFitSlack = 6;
// The caret mark sits this far below the text's baseline.
constexpr int kCaretDrop = 2;
// The drop-down arrows of a centred unlocked field: over background 2445, over 2446, and the default.
constexpr int32_t kArrowArt = 2437;
constexpr int32_t kArrowBackgroundA = 2445;
constexpr int32_t kArrowBackgroundB = 2446;
constexpr int32_t kDefaultArrowArt = 5009;
constexpr int kArrowInsetA = 11;
constexpr int kArrowInsetB = 15;
constexpr int kDefaultArrowInset = 9;
// The pick prompt's texts: system lines in hue 0, font 3; the target kind it asks for.
constexpr const char* kPickPrompt = "Select a player. Press ESC to cancel.";
constexpr const char* kNotAMobile = "Not a mobile.";
constexpr const char* kPickedMobileText = "(mobile)";
constexpr uint16_t kSystemHue = 0;
constexpr uint16_t kSystemFont = 3;
constexpr int kPickTargetKind = 2;
constexpr int kIconInset = 3;
constexpr int kIconTop = 2;

// World session: the field that runs a player pick, and the field that picked a mobile and waits for the
// server to name it.
CInputControl* g_activePickField = nullptr;
GumpHandle g_nameWaitingField;
uint32_t g_nameWaitingSerial = 0;
// Program lifetime: every live field, so that a gump can be recognised as one without a cast on trust.
std::unordered_set<const CGump*> g_liveFields;

/// The name a pick-list row gives the field that asked: the text after the row's first ')' ("(Guild)Orla"
/// gives "Orla"), or, when nothing follows it, the text before its '(' ("Ash(4660)", a speaker whose id
/// follows the name, gives "Ash"); a row without a ')' from its second character.
std::string PickedRowName(const std::string& text) {
    const size_t close = text.find(')');
    if (close == std::string::npos) return text.size() > 1 ? text.substr(1) : std::string();
    if (close + 1 < text.size()) return text.substr(close + 1);
    return text.substr(0, std::min(text.find('('), close));
}

/// The field's size from its art: the art's width (or the given one) and its height plus one row.
int FieldWidthFor(int32_t art, int32_t fieldWidth) {
    return fieldWidth != 0 ? fieldWidth : GumpArtWidth(art);
}

int TextWidth(int font, const char* text) {
    int width = 0;
    int height = 0;
    int ascent = 0;
    return MeasureText(font, text, &width, &height, &ascent) ? width : 0;
}

/// The baseline offset of a font: what measuring "Aq" reports above the baseline.
int BaselineOffset(int font) {
    int width = 0;
    int height = 0;
    int ascent = 0;
    return MeasureText(font, "Aq", &width, &height, &ascent) ? ascent : 0;
}

void ShowSystemLine(const char* text) {
    const GumpBoundary& boundary = GetGumpBoundary();
    boundary.showSystemMessage(kSystemHue, kSystemFont, text);
}

bool IsAsciiLetterOrDigit(uint32_t code) {
    return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}

/// Letters (above 127 the code page's own), digits, blank, apostrophe, hyphen and full stop.
bool IsNameCharacter(uint32_t code) {
    if (code >= 0x80) return code <= 0xFF && Windows1252::IsHighLetter(static_cast<uint8_t>(code));
    return IsAsciiLetterOrDigit(code) || code == ' ' || code == '\'' || code == '-' || code == '.';
}

}  // namespace

// ---- Construction ----

CInputControl::CInputControl(int32_t fx, int32_t fy, CGump* /*parentGump*/, int32_t art,
                             int32_t lockedArtNumber, int32_t fieldKind, int32_t maximum, int32_t fontNumber,
                             int32_t textHue, int32_t isEditable, int32_t isCentred, int32_t fieldWidth)
    : CGump(fx, fy, 0, nullptr, 1, FieldWidthFor(art, fieldWidth), GumpArtHeight(art) + 1) {
    InitFields(fieldKind, maximum, fontNumber, textHue, isEditable, isCentred);
    artId = art;
    lockedArt = lockedArtNumber;
    stretched = fieldWidth != 0 ? 1 : 0;
    SetText("");
}

CInputControl::CInputControl(int32_t fx, int32_t fy, int32_t fieldWidth, int32_t fieldHeight, int32_t /*unused*/,
                             int32_t art, int32_t lockedArtNumber, int32_t fieldKind, int32_t maximum,
                             int32_t fontNumber, int32_t textHue, int32_t isEditable, int32_t isCentred,
                             int32_t isStretched)
    : CGump(fx, fy, 0, nullptr, 1, fieldWidth, fieldHeight) {
    InitFields(fieldKind, maximum, fontNumber, textHue, isEditable, isCentred);
    artId = art;
    lockedArt = lockedArtNumber;
    stretched = isStretched;
    SetText("");
}

CInputControl::CInputControl(NoArt, int32_t fx, int32_t fy, CGump* /*parentGump*/, int32_t fieldWidth,
                             int32_t fieldHeight, int32_t fieldKind, int32_t maximum, int32_t fontNumber,
                             int32_t textHue, int32_t isEditable, int32_t isCentred, int32_t isStretched)
    : CGump(fx, fy, 0, nullptr, 1, fieldWidth, fieldHeight) {
    InitFields(fieldKind, maximum, fontNumber, textHue, isEditable, isCentred);
    stretched = isStretched;
    noBackground = 1;
    SetText("");
}

void CInputControl::InitFields(int32_t fieldKind, int32_t maximum, int32_t fontNumber, int32_t textHue,
                               int32_t isEditable, int32_t isCentred) {
    kindName = "InputControl gump";
    kind = static_cast<uint8_t>(fieldKind);
    maxLength = maximum;
    font = static_cast<uint16_t>(fontNumber);
    hue = static_cast<uint16_t>(textHue);
    editable = isEditable;
    centred = isCentred;
    // A number field starts as "0" with the caret after it.
    caret = kind == kNumber ? 1 : 0;
    MakeSurface(0, width, height);
    g_liveFields.insert(this);
}

CInputControl::~CInputControl() {
    g_liveFields.erase(this);
    if (g_activePickField == this) g_activePickField = nullptr;
}

void RedrawIfInputControl(CGump* gump) {
    if (g_liveFields.count(gump) != 0) static_cast<CInputControl*>(gump)->Redraw();
}

// ---- Text ----

void CInputControl::SetText(const char* newText) {
    const char* source = newText != nullptr ? newText : "";
    text.assign(source, strnlen(source, kTextCapacity));
    if (useDisplayText != 0) {
        // The shown form is the same text; a number's grouping is `SetDisplayNumber`'s.
        displayText = text;
    }
    if (kind != kNumber) caret = std::min(caret, TextLength());
    Redraw();
}

void CInputControl::SetDisplayNumber(int32_t number) {
    char grouped[kTextCapacity + 1] = {};
    FormatNumberGrouped(number, grouped, sizeof grouped);
    displayText = grouped;
}

bool CInputControl::HasFocus() const { return FocusGump == this; }

std::string CInputControl::ShownText() const {
    if (kind == kNumber) {
        if (useDisplayText != 0) return displayText;
        return std::to_string(value);
    }
    if (password != 0) return std::string(text.size(), '*');
    return text;
}

// ---- Drawing ----

void CInputControl::DrawBackground(GumpSurface& surface) {
    std::fill(surface.pixels.begin(), surface.pixels.end(), uint16_t{0});
    if (noBackground != 0) return;
    // 1. The art the state asks for: selected, hovered, empty, locked, else the normal one.
    int32_t art = artId;
    if (selected != 0 && selectedArt != 0) {
        art = selectedArt;
    } else if (hovered != 0 && hoverArt != 0) {
        art = hoverArt;
    } else if (text.empty() && emptyArt != 0) {
        art = emptyArt;
    } else if (locked != 0) {
        art = lockedArt;
    }
    if (art <= 0) return;
    if (stretched != 0) {
        DrawArtStrip(art, surface);
    } else {
        DrawGumpArt(CopySpanTransparent, art, 0, 0, surface.Pixels(), surface.width, surface.height);
    }
}

void CInputControl::Redraw() {
    GumpSurface* surface = surfaces.empty() ? nullptr : surfaces[0].surface.get();
    if (surface == nullptr || surface->pixels.empty()) return;
    DrawBackground(*surface);
    // 2. The text rectangle and the baseline.
    const GumpRect area{marginX, marginY, width - marginX, height - marginY};
    const int baseline = marginY + BaselineOffset(font);
    const uint16_t textHue = TextHue();
    const bool focused = HasFocus();
    const std::string shown = ShownText();
    const int innerWidth = width - 2 * marginX;
    const auto drawCaret = [&]() {
        const int from = std::clamp(scrollOffset, 0, static_cast<int>(shown.size()));
        const int to = std::clamp(caret, from, static_cast<int>(shown.size()));
        const int cx = marginX + MeasureTextN(font, to - from, shown.c_str() + from);
        DrawText(cx, baseline + kCaretDrop, font, kCaretHue, "_", surface->Pixels(), surface->width, area);
    };
    const auto drawFromScroll = [&]() {
        const int from = std::clamp(scrollOffset, 0, static_cast<int>(shown.size()));
        DrawTextEllipsis(marginX, baseline, font, textHue, shown.c_str() + from, surface->Pixels(), surface->width,
                         area);
    };
    const auto drawCentred = [&](int left, int span) {
        const int textWidth = TextWidth(font, shown.c_str());
        if (textWidth < span) {
            DrawText(left + (span - textWidth) / 2, baseline, font, textHue, shown.c_str(), surface->Pixels(),
                     surface->width, area);
        } else {
            DrawTextEllipsis(marginX, baseline, font, textHue, shown.c_str(), surface->Pixels(), surface->width,
                             area);
        }
    };
    if (kind == kNumber) {
        // 3. A number: the shown form focused or not, else the value with the caret while focused.
        if (useDisplayText != 0) {
            if (centred != 0) {
                drawCentred(marginX, innerWidth);
            } else {
                drawFromScroll();
            }
        } else if (!focused && centred != 0) {
            if (CentresNumbersOnWholeWidth()) {
                DrawText((width - TextWidth(font, shown.c_str())) / 2, baseline, font, textHue, shown.c_str(),
                         surface->Pixels(), surface->width, area);
            } else {
                drawCentred(0, width);
            }
        } else {
            drawFromScroll();
            if (focused) drawCaret();
        }
    } else if (focused) {
        // 4. Text focused: wrapped or from the shown part, with the caret.
        if (multiLine != 0) {
            DrawTextWrapped(marginX, marginY, font, textHue, shown.c_str(), innerWidth, surface->Pixels(),
                            surface->width, area, 0, 0, false);
            int cx = 0;
            int cy = 0;
            GetWrappedTextCaretPos(font, caret, shown.c_str(), innerWidth, &cx, &cy);
            DrawText(marginX + cx, baseline + cy + kCaretDrop, font, kCaretHue, "_", surface->Pixels(),
                     surface->width, area);
        } else {
            drawFromScroll();
            drawCaret();
        }
    } else {
        // 5. Text unfocused: centred with its arrow, wrapped, or from the shown part.
        if (centred != 0) {
            drawCentred(marginX, innerWidth);
            if (locked == 0) {
                if (artId == kArrowBackgroundA) {
                    DrawGumpArt(CopySpanTransparent, kArrowArt, width - marginX - kArrowInsetA, marginY + 2,
                                surface->Pixels(), surface->width, surface->height);
                } else if (artId == kArrowBackgroundB) {
                    DrawGumpArt(CopySpanTransparent, kArrowArt, width - marginX - kArrowInsetB, marginY + 2,
                                surface->Pixels(), surface->width, surface->height);
                } else {
                    DrawGumpArt(CopySpanTransparent, kDefaultArrowArt, width - marginX - kDefaultArrowInset, 1,
                                surface->Pixels(), surface->width, surface->height);
                }
            }
        } else if (multiLine != 0) {
            DrawTextWrapped(marginX, marginY, font, textHue, shown.c_str(), innerWidth, surface->Pixels(),
                            surface->width, area, 0, 0, false);
        } else {
            drawFromScroll();
        }
    }
    DrawDecorations(*surface);
}

void CInputControl::EnsureCaretVisible() {
    if (multiLine != 0 || fitWidth != 0) return;
    const std::string shown = ShownText();
    const int length = static_cast<int>(shown.size());
    scrollOffset = std::clamp(scrollOffset, 0, length);
    const int fitting = CountCharsFittingWidth(font, shown.c_str() + scrollOffset, width - kScrollSlack);
    if (caret < scrollOffset + fitting) return;
    // The width from the shown part's end to the caret is used up one character at a time.
    int excess = MeasureTextN(font, caret - (scrollOffset + fitting), shown.c_str() + scrollOffset + fitting);
    while (excess > 0 && scrollOffset < length - 1) {
        excess -= GetGlyphWidth(font, static_cast<unsigned char>(shown[static_cast<size_t>(scrollOffset)]));
        ++scrollOffset;
    }
}

// ---- Mouse ----

bool CInputControl::HitTest(int px, int py) {
    return hitTestDisabled == 0 && px >= 0 && py >= 0 && px < width && py < height;
}

int32_t CInputControl::CaretForPoint(int px, int py) const {
    if (kind == kNumber) return static_cast<int32_t>(std::to_string(value).size());
    const std::string shown = ShownText();
    const int from = std::clamp(scrollOffset, 0, static_cast<int>(shown.size()));
    if (multiLine != 0) {
        // The last character whose line holds the point and that starts left of it.
        int best = 0;
        int bestY = -1;
        for (int index = 0; index <= static_cast<int>(shown.size()); ++index) {
            int cx = 0;
            int cy = 0;
            GetWrappedTextCaretPos(font, index, shown.c_str(), width - kFitSlack, &cx, &cy);
            if (cy > py - marginY || (index > 0 && cx == 0 && cy == 0)) continue;
            if (cy > bestY || (cy == bestY && cx <= px - 1)) {
                best = index;
                bestY = cy;
            }
        }
        return best;
    }
    return from + CountCharsFittingWidth(font, shown.c_str() + from, px - 1);
}

void CInputControl::OnLeftDown(int px, int py) {
    const GumpHandle self(this);
    // 1. The window comes to the front and hears of the press; it may destroy the field.
    CGump* const window = parent;
    const GumpHandle windowHandle(window);
    if (window != nullptr) {
        window->BringToFront(false);
        if (self.Get() == nullptr) return;
        window->OnInputClicked(this);
        if (self.Get() == nullptr) return;
    }
    if (kind == kDropDown && locked == 0) {
        // 2. A drop-down field opens its list through the window.
        if (windowHandle.Get() != nullptr) window->OnDropDownClicked(this);
        if (self.Get() == nullptr) return;
    } else if (editable != 0 && locked == 0) {
        // 3. An editable field takes the focus and the caret goes where the press was.
        if (FocusGump != this) SetFocusGump(this);
        caret = CaretForPoint(px, py);
        Redraw();
    }
    // 4. The press and the double-click state.
    pressed = 1;
    const uint32_t now = Platform::TickMs();
    if (clickState == 1) {
        clickState = 2;
    } else {
        clickState = 1;
        clickTime = now;
    }
}

void CInputControl::OnHover() {
    if (clickState != 1 || Platform::TickMs() - clickTime < kDoubleClickMs) return;
    clickState = 0;
    if (pressed != 0) longPress = 1;
}

void CInputControl::OnLeftUp(int, int) {
    pressed = 0;
    SetMouseCaptureGump(nullptr);
    if (longPress != 0) {
        longPress = 0;
        clickState = 0;
        return;
    }
    if (clickState == 2) {
        clickState = 0;
        RunPlayerPick();
    }
}

void CInputControl::OnRightUp(int px, int py) {
    SetMouseCaptureGump(nullptr);
    if (parent != nullptr) parent->OnRightUp(px, py);
}

void CInputControl::OnMouseOver(int px, int py) {
    CGump::OnMouseOver(px, py);
    if (hovered != 0) return;
    hovered = 1;
    if (HasHoverLook()) Redraw();
}

void CInputControl::OnMouseLeave() {
    CGump::OnMouseLeave();
    clickState = 0;
    if (hovered == 0) return;
    hovered = 0;
    if (HasHoverLook()) Redraw();
}

// ---- Player pick ----

void CInputControl::RunPlayerPick() {
    const GumpHandle self(this);
    CGump* const window = parent;
    const GumpHandle windowHandle(window);
    if (pickPlayer != 0) {
        const GumpBoundary& boundary = GetGumpBoundary();
        if (!IsTargetCursorActive()) {
            // 1. The prompt, this field as the one to fill, and the target cursor.
            ShowSystemLine(kPickPrompt);
            g_activePickField = this;
            BeginTargetCursor(kPickTargetKind, OnPickTarget);
            boundary.playerPickStarted(this);
        } else if (g_activePickField != nullptr && g_activePickField != this &&
                   boundary.playerPickRowChosen(this)) {
            // 2. A row of a pick list fills the field that asked: its name and its value.
            CInputControl* const target = g_activePickField;
            const std::string name = PickedRowName(text);
            target->value = value;
            target->SetText(name.c_str());
            CGump* const targetWindow = target->parent;
            if (targetWindow != nullptr) targetWindow->OnChildKey(target);
            EndTargetCursor();
        }
        if (self.Get() == nullptr) return;
    }
    // 3. The window hears of the double click.
    if (windowHandle.Get() != nullptr) window->OnInputDoubleClicked(this);
}

// Serves tests.
CInputControl* GetActivePickField() { return g_activePickField; }

void OnPickTarget(CObj* target) {
    const GumpBoundary& boundary = GetGumpBoundary();
    // 1. The window of the pick may refuse the target (it says why); the cursor stays then.
    if (boundary.playerPickRefuses(target)) return;
    // 2. A mobile fills the field; its name comes with the server's answer.
    CInputControl* const field = g_activePickField;
    const GumpSeams& world = GetGumpSeams();
    const bool mobile = target != nullptr && world.objectIsMobile(target);
    if (mobile && field != nullptr && IsValidObject(field)) {
        const uint32_t serial = world.objectSerial(target);
        field->value = static_cast<int32_t>(serial);
        field->SetText(kPickedMobileText);
        g_nameWaitingField = GumpHandle(field);
        g_nameWaitingSerial = serial;
        if (field->parent != nullptr) field->parent->OnChildKey(field);
        boundary.requestObjectName(serial);
    } else {
        ShowSystemLine(kNotAMobile);
    }
    // 3. The cursor ends; no pick is pending any more.
    EndTargetCursor();
    g_activePickField = nullptr;
}

void GiveNameToActivePickField(uint32_t serial, const char* name) {
    auto* field = static_cast<CInputControl*>(g_nameWaitingField.Get());
    if (field == nullptr || serial != g_nameWaitingSerial || name == nullptr) return;
    g_nameWaitingField = GumpHandle();
    g_nameWaitingSerial = 0;
    field->SetText(name);
    if (field->parent != nullptr && IsValidObject(field->parent)) field->parent->OnChildKey(field);
}

// ---- Keys ----

void CInputControl::Changed() {
    Redraw();
    if (parent != nullptr) parent->OnChildKey(this);
}

bool CInputControl::RemoveBeforeCaret() {
    const int32_t length = TextLength();
    if (length == 0) return false;
    if (caret >= length) {
        text.pop_back();
        caret = length - 1;
    } else if (caret > 0) {
        text.erase(static_cast<size_t>(caret - 1), 1);
        --caret;
    } else {
        return false;
    }
    if (caret < scrollOffset) scrollOffset = std::max(0, scrollOffset - kScrollBackStep);
    return true;
}

void CInputControl::KeyBackspace() {
    if (kind == kNumber) {
        if (value != 0) {
            value /= 10;
            if (caret != 1) --caret;
            if (useDisplayText != 0) SetDisplayNumber(value);
        }
        Changed();
        return;
    }
    if (text.empty()) return;
    RemoveBeforeCaret();
    Changed();
}

void CInputControl::KeyDelete() {
    if (kind == kNumber) {
        KeyBackspace();
        return;
    }
    if (caret >= TextLength()) return;
    ++caret;
    KeyBackspace();
}

void CInputControl::KeyEnd() {
    const int32_t end = static_cast<int32_t>(ShownText().size());
    if (caret < end) caret = end;
    EnsureCaretVisible();
    Redraw();
}

void CInputControl::KeyDigit(int digit) {
    const int64_t next = static_cast<int64_t>(value) * 10 + digit;
    if (next > maxLength) return;
    value = static_cast<int32_t>(next);
    if (useDisplayText != 0) SetDisplayNumber(value);
    ++caret;
    Changed();
}

void CInputControl::KeyCharacter(uint32_t code) {
    // Only characters the font can draw; codes above 255 never have a glyph.
    if (code > 0xFF || !HasGlyph(font, static_cast<int>(code))) return;
    if (kind == kNumber) {
        if (code >= '0' && code <= '9') KeyDigit(static_cast<int>(code - '0'));
        return;
    }
    if (nameCharacters != 0 && !IsNameCharacter(code)) return;
    if (alphanumeric != 0 && !IsAsciiLetterOrDigit(code)) return;
    // The text never grows past its buffer, whatever the maximum says.
    const int32_t limit = std::min(maxLength, kTextCapacity);
    if (TextLength() >= limit) return;
    caret = std::clamp(caret, 0, TextLength());
    text.insert(static_cast<size_t>(caret), 1, static_cast<char>(code));
    ++caret;
    EnsureCaretVisible();
    // The fit checks take back a character that would overflow a wrapped or fitted field.
    const std::string withCaret = ShownText() + "_";
    bool overflow = false;
    if (multiLine != 0) {
        int w = 0;
        int h = 0;
        int ascent = 0;
        overflow = MeasureTextWrapped(font, withCaret.c_str(), width - kFitSlack, &w, &h, &ascent, 0) && h >= height;
    } else if (fitWidth != 0) {
        overflow = TextWidth(font, withCaret.c_str()) >= width - kFitSlack;
    }
    if (overflow) {
        RemoveBeforeCaret();
        Redraw();
        return;
    }
    Changed();
}

void CInputControl::OnKey(uint32_t code) {
    if (locked != 0) return;
    // The window's Tab, Enter and Escape may destroy the field: nothing follows them.
    CGump* const window = parent;
    switch (code) {
        case kTab:
            if (window != nullptr) window->OnTab();
            return;
        case kEnter:
            if (window != nullptr) window->OnEnter();
            return;
        case kEscape:
            if (window != nullptr) window->OnEscape();
            return;
        case kBackspace:
            KeyBackspace();
            return;
        case kDelete:
            KeyDelete();
            return;
        case kEnd:
            KeyEnd();
            return;
        case kUp:
        case kDown:
            return;
        default:
            break;
    }
    if (code == kHome || code == kLeft || code == kRight) {
        if (kind != kText) return;
        if (code == kHome) {
            caret = 0;
            scrollOffset = 0;
        } else if (code == kLeft) {
            if (caret > 0) --caret;
            if (caret < scrollOffset) scrollOffset = std::max(0, scrollOffset - kScrollBackStep);
        } else {
            if (caret < TextLength()) ++caret;
            EnsureCaretVisible();
        }
        Redraw();
        return;
    }
    if (code >= 0xE000) return;  // other navigation keys
    KeyCharacter(code);
}

// ---- The name field ----

CNameInputControl::CNameInputControl(int32_t fx, int32_t fy, CGump* parentGump, int32_t fieldWidth,
                                     int32_t fieldHeight, int32_t fieldKind, int32_t maximum, int32_t fontNumber,
                                     int32_t textHue, int32_t isEditable, int32_t isCentred, int32_t isStretched)
    : CInputControl(NoArt::Field, fx, fy, parentGump, fieldWidth, fieldHeight, fieldKind, maximum, fontNumber,
                    textHue, isEditable, isCentred, isStretched) {}

CNameInputControl::~CNameInputControl() = default;

uint16_t CNameInputControl::TextHue() const {
    if (selected != 0 && selectedHue != 0) return selectedHue;
    if (hovered != 0 && hoverHue != 0) return hoverHue;
    return hue;
}

void CNameInputControl::DrawBackground(GumpSurface& surface) {
    std::fill(surface.pixels.begin(), surface.pixels.end(), uint16_t{0});
    DrawFramedPanel(kPanelArt, surface, false);
}

void CNameInputControl::DrawDecorations(GumpSurface& surface) {
    if (iconArt < 0) return;
    DrawGumpArt(CopySpanTransparent, iconArt, width - GumpArtWidth(iconArt) - kIconInset, kIconTop,
                surface.Pixels(), surface.width, surface.height);
}
