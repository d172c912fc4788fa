// The Unicode text field: keys, the caret and its scrolling, mouse rules and the painted surface.
#include "gumps/unicode_input_control.h"

#include <algorithm>
#include <string>

#include "base/wide_text.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "platform/clock.h"
#include "render/hues/hues.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"

namespace {

// Fields measure and draw in Unicode font 1.
constexpr int kFieldFont = 1;
// The caret is drawn as ordinary text, so the fit test adds this mark to the text to keep room for
// it behind the last character.
constexpr char16_t kCaretMark[] = u"_";
// The fit test measures the text with the mark in a buffer of this many units.
constexpr size_t kFitBuffer = 80;
// The caret keeps inside the field less this many pixels; the fit tests and wrapping use width less 6.
constexpr int kCaretRoom = 12;
constexpr int kFitRoom = 6;
// A step larger than one keeps some text visible to the left of the caret: with `scrollOffset` 10
// and the caret moved to 9, the view goes back to 2.
constexpr int kScrollBackStep = 8;
// The drop-down arrow and the frames that place it differently.
constexpr int32_t kArrowArt = 2437;
constexpr int32_t kPlainArrowArt = 5009;
constexpr int32_t kWideFrameArt = 2445;
constexpr int32_t kWiderFrameArt = 2446;

// The Unicode font is one global setting. The scope puts the caller's font back on all return
// paths, and copying is forbidden because a copy would restore it a second time.
class UnicodeFontScope {
public:
    explicit UnicodeFontScope(int fontNumber) : saved_(GetUnicodeFont()) { SetUnicodeFont(fontNumber); }
    ~UnicodeFontScope() { SetUnicodeFont(saved_); }
    UnicodeFontScope(const UnicodeFontScope&) = delete;
    UnicodeFontScope& operator=(const UnicodeFontScope&) = delete;

private:
    int saved_;
};

/// A number field's shown text: the value in decimal, as the wide number writer gives it.
std::u16string Decimal(int32_t value) {
    char16_t digits[12] = {};  // a sign, ten digits and the terminator
    IntToWideStr(value, digits, 10);
    return digits;
}

/// The part of a text from an offset (empty past its end).
std::u16string From(const std::u16string& text, int32_t offset) {
    // A negative offset counts as 0. The size test comes before `substr`, which throws for an
    // offset past the end of the string.
    if (offset < 0) offset = 0;
    return static_cast<size_t>(offset) < text.size() ? text.substr(static_cast<size_t>(offset)) : std::u16string();
}

// Pixel width of the units from `first` up to but not including `end`, in the Unicode font set by
// the caller. The count is cut to what the text still holds: 2 to 8 in a text of six units
// measures four.
int WidthN(const std::u16string& text, int32_t first, int32_t end) {
    if (end <= first) return 0;
    const std::u16string part = From(text, first);
    return GetUnicodeTextWidthN(std::min<int>(end - first, static_cast<int>(part.size())), part.c_str());
}

bool IsAsciiAlphanumeric(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

}  // namespace

CUnicodeInputControl::CUnicodeInputControl(int32_t fx, int32_t fy, CGump* /*parentGump*/, int32_t art,
                                           int32_t lockedArtNumber, int32_t fieldKind, int32_t maximum,
                                           int32_t fontNumber, int32_t hue, int32_t isEditable,
                                           int32_t isCentred, int32_t fieldWidth)
    : CGump(fx, fy, 0, nullptr, 1, fieldWidth != 0 ? fieldWidth : GumpArtWidth(art), GumpArtHeight(art) + 1) {
    // The arts and `stretched` are set before `InitFields`, because that ends with the first
    // `Redraw`, which already reads them.
    artId = art;
    lockedArt = lockedArtNumber;
    stretched = fieldWidth != 0 ? 1 : 0;
    InitFields(fieldKind, maximum, fontNumber, hue, isEditable, isCentred);
}

CUnicodeInputControl::CUnicodeInputControl(NoArt, int32_t fx, int32_t fy, CGump* /*parentGump*/, int32_t fieldWidth,
                                           int32_t fieldHeight, int32_t fieldKind, int32_t maximum,
                                           int32_t fontNumber, int32_t hue, int32_t isEditable, int32_t isCentred,
                                           int32_t isStretched)
    : CGump(fx, fy, 0, nullptr, 1, static_cast<uint16_t>(fieldWidth), static_cast<uint16_t>(fieldHeight)) {
    artId = 0;
    lockedArt = 0;
    // Makes `Redraw` skip the art step altogether, so `stretched` has no effect on the painting of
    // such a field.
    noBackground = 1;
    stretched = isStretched;
    InitFields(fieldKind, maximum, fontNumber, hue, isEditable, isCentred);
}

void CUnicodeInputControl::InitFields(int32_t fieldKind, int32_t maximum, int32_t fontNumber, int32_t hue,
                                      int32_t isEditable, int32_t isCentred) {
    kindName = "UnicodeInputControl gump";
    kind = static_cast<uint8_t>(fieldKind);
    maxLength = maximum;
    font = static_cast<uint16_t>(fontNumber);
    hueNumber_ = hue;
    colour = GetHueColor(hue, 1);
    editable = isEditable;
    centred = isCentred;
    // A new number field shows "0", which is one digit long, so its caret starts behind that
    // digit. Text starts empty with the caret at 0.
    caret = kind == kNumber ? 1 : 0;
    // The surface has to exist before `Redraw`, which returns without painting when there is none.
    // It takes the size that the base constructor was given.
    MakeSurface(0, width, height);
    Redraw();
}

CUnicodeInputControl::~CUnicodeInputControl() {
    // `FocusGump` is a plain pointer and would dangle after this, and `HasFocus` of a later field
    // at the same address would then be true.
    if (FocusGump == this) FocusGump = nullptr;
}

void CUnicodeInputControl::SetText(const std::u16string& newText) {
    // `find` gives npos when there is no terminator, and the minimum turns that into 181; the next
    // line limits it to the real size. `caret` and `scrollOffset` are left as they are.
    const size_t end = std::min(newText.find(u'\0'), static_cast<size_t>(kTextCapacity));
    text = newText.substr(0, std::min(end, newText.size()));
}

bool CUnicodeInputControl::HasFocus() const { return FocusGump == this; }

std::u16string CUnicodeInputControl::ShownText() const { return HoldsText() ? text : Decimal(value); }

// ---- Caret ----

int CUnicodeInputControl::EnsureCaretVisible() {
    // A `fitWidth` field is not scrolled here, because `KeyCharacter` takes back a character that
    // would make its text too wide.
    if (fitWidth != 0) return 1;
    UnicodeFontScope fontScope(kFieldFont);
    const std::u16string shown = ShownText();
    const int32_t length = static_cast<int32_t>(shown.size());
    const std::u16string visible = From(shown, scrollOffset);
    const int fitting = CountUnicodeCharsFitting(visible.c_str(), width - kCaretRoom);
    // `fitting` counts the units that fit from the scroll position on, so a caret before the end
    // of that run is already in view.
    if (caret < scrollOffset + fitting) return 1;
    // The width of the text between the last fitting unit and the caret is what has to leave on
    // the left. A caret directly behind the last fitting unit gives 0, and nothing scrolls.
    int over = WidthN(shown, scrollOffset + fitting, caret);
    // Units are dropped from the left until their widths cover `over`: with 10 pixels over and
    // units 6 wide, 4 and then -2 remain, so the view moves by two. Stopping at `length - 1` keeps
    // the last unit in view and the index in range.
    while (over > 0 && scrollOffset < length - 1) {
        over -= GetUnicodeCharWidth(shown[static_cast<size_t>(scrollOffset)]);
        ++scrollOffset;
    }
    return 1;
}

void CUnicodeInputControl::ScrollBack() {
    // The view moves when the caret has gone left of it, and the maximum stops it at the start of
    // the text: from offset 5 it goes to 0, not to -3.
    if (caret < scrollOffset) scrollOffset = std::max(scrollOffset - kScrollBackStep, 0);
}

bool CUnicodeInputControl::Report() {
    // Painting comes first, since after the notification below the field may no longer exist.
    Redraw();
    // The window may destroy the field (and build a new one, perhaps at the same address).
    const GumpHandle self(this);
    if (parent != nullptr && IsValidObject(parent)) parent->OnChildKey(this);
    // The local handle answers this without reading a member of a field that may be gone.
    return self.Get() != nullptr;
}

// ---- Keys ----

void CUnicodeInputControl::OnKey(uint32_t code) {
    // A locked field swallows all keys, so Tab, Enter and Escape do not reach the parent from it
    // either.
    if (locked != 0) return;
    switch (code) {
    case kTab:
        // The parent may destroy the field in these three notifications, so each case returns at
        // once and touches nothing afterwards.
        if (parent != nullptr) parent->OnTab();
        return;
    case kEnter:
        if (parent != nullptr) parent->OnEnter();
        return;
    case kEscape:
        if (parent != nullptr) parent->OnEscape();
        return;
    case kHome:
        if (kind == kText && caret > 0) {
            caret = 0;
            scrollOffset = 0;
            Redraw();
        }
        return;
    case kEnd: {
        const int32_t end = static_cast<int32_t>(ShownText().size());
        // The comparison relies on the order of `Kind` and lets text, number and drop-down
        // through, whereas Home, Left and Right work for `kText` alone.
        if (kind <= kDropDown && caret < end) {
            caret = end;
            EnsureCaretVisible();
            Redraw();
        }
        return;
    }
    // These codes are below 0x10000 and would otherwise reach the character path at the end, so
    // they are dropped here.
    case kUp:
    case kDown:
        return;
    case kLeft:
        if (kind == kText && caret > 0) {
            --caret;
            ScrollBack();
            Redraw();
        }
        return;
    case kRight:
        if (kind == kText && caret < static_cast<int32_t>(text.size())) {
            ++caret;
            EnsureCaretVisible();
            Redraw();
        }
        return;
    case kBackspace:
    case kDelete:
        if (HoldsText()) {
            KeyTextRemove(code == kDelete);
        } else {
            KeyNumberRemove();
        }
        return;
    default:
        break;
    }
    // A larger code does not fit in one UTF-16 unit, and the casts below would cut it down to a
    // different character.
    if (code > 0xFFFF) return;
    if (HoldsText()) {
        KeyCharacter(static_cast<char16_t>(code));
    } else {
        KeyDigit(static_cast<char16_t>(code));
    }
}

void CUnicodeInputControl::KeyNumberRemove() {
    if (value == 0) return;
    // Dividing by ten drops the last digit: 125 becomes 12, and 7 becomes 0.
    value = static_cast<int32_t>(static_cast<uint32_t>(value) / 10U);
    // The caret does not go below 1, because a value of 0 is still shown as one digit.
    if (caret > 1) --caret;
    ScrollBack();
    Report();
}

void CUnicodeInputControl::KeyTextRemove(bool deleteKey) {
    if (text.empty()) return;
    const int32_t length = static_cast<int32_t>(text.size());
    // Delete is done as a step to the right followed by a Backspace. In "abcd" with the caret at
    // 1, the caret goes to 2, "b" is erased at index 1, and the caret is back at 1.
    if (deleteKey) {
        if (caret >= length) return;
        ++caret;
    }
    // A caret at or past the end removes the last unit, which also keeps the erase index below
    // inside the text.
    if (caret >= length) {
        text.pop_back();
        --caret;
    } else if (caret > 0) {
        text.erase(static_cast<size_t>(caret - 1), 1);
        --caret;
    }
    ScrollBack();
    Report();
}

void CUnicodeInputControl::KeyCharacter(char16_t character) {
    {
        UnicodeFontScope fontScope(kFieldFont);
        // A character without a glyph in font 1 is refused, as the field could not draw it. This
        // also keeps out control codes that the font has no glyph for.
        if (!HasUnicodeGlyph(character)) return;
    }
    if (alphanumeric != 0 && !IsAsciiAlphanumeric(character)) return;
    // For text `maxLength` counts characters and cannot raise the limit above `kTextCapacity`. For
    // a number the same field is the largest value, see `KeyDigit`.
    if (static_cast<int32_t>(text.size()) >= std::min(maxLength, kTextCapacity)) return;
    if (caret >= static_cast<int32_t>(text.size())) {
        text.push_back(character);
        caret = static_cast<int32_t>(text.size());
    } else {
        text.insert(static_cast<size_t>(std::max(caret, 0)), 1, character);
        ++caret;
    }
    EnsureCaretVisible();
    // The fit test: a character that would overflow the field is taken back at once.
    if (multiLine != 0 || fitWidth != 0) {
        // At most 78 units and the mark are measured, which with a terminator makes the 80 of
        // `kFitBuffer`. Text beyond that does not count in the test.
        std::u16string measured = text.substr(0, std::min(text.size(), kFitBuffer - 2)) + kCaretMark;
        UnicodeFontScope fontScope(kFieldFont);
        int w = 0;
        int h = 0;
        int top = 0;
        bool overflows = false;
        if (multiLine != 0) {
            MeasureUnicodeTextWrapped(measured.c_str(), width - kFitRoom, &w, &h, &top);
            // A wrapped field is judged by its height, a `fitWidth` field by its width: one 136
            // wide refuses a text that measures 130 or more together with the mark.
            overflows = h >= height;
        } else {
            MeasureUnicodeText(measured.c_str(), &w, &h, &top);
            overflows = w >= width - kFitRoom;
        }
        if (overflows) {
            // The caret already stands behind the new character, so a Backspace removes exactly
            // that one. `KeyTextRemove` also reports to the parent, which may destroy the field,
            // hence the return without a second `Report`.
            OnKey(kBackspace);
            return;
        }
    }
    Report();
}

void CUnicodeInputControl::KeyDigit(char16_t character) {
    if (character < u'0' || character > u'9') return;
    // The digit goes to the end of the number wherever the caret is. The sum is made in 64 bits
    // because ten times a large 32-bit value would overflow before the test.
    const int64_t next = static_cast<int64_t>(value) * 10 + (character - u'0');
    // Here `maxLength` is the largest value allowed: with 99, typing 9 and 5 gives 95, and a
    // further 0 is refused because 950 is too large.
    if (next > maxLength) return;
    value = static_cast<int32_t>(next);
    ++caret;
    Report();
}

// ---- Mouse ----

void CUnicodeInputControl::OnLeftDown(int px, int py) {
    // Bringing the window forward, the click notification and the commit of the old focus can all
    // run code that destroys the field or its window. Both are held by handle and checked again
    // after each of these calls.
    const GumpHandle self(this);
    CGump* window = parent;
    const GumpHandle windowHandle(window);
    if (windowHandle.Get() != nullptr) {
        window->BringToFront(false);
        if (self.Get() == nullptr) return;
        if (windowHandle.Get() != nullptr) window->OnInputClicked(this);
        if (self.Get() == nullptr) return;
    }
    if (editable != 0 && locked == 0) {
        // The previous holder is committed while it still has the focus, before this field takes
        // it over.
        CommitFocusGump();
        if (self.Get() == nullptr) return;
        SetFocusGump(this);
        UnicodeFontScope fontScope(kFieldFont);
        if (kind == kNumber) {
            // A click does not choose a digit: the caret of a number goes to the end, where
            // `KeyDigit` and `KeyNumberRemove` work.
            caret = static_cast<int32_t>(Decimal(value).size());
        } else if (password != 0) {
            // The click is measured against the stars, because those are what is on the screen and
            // the real characters have other widths.
            const std::u16string stars(From(text, scrollOffset).size(), u'*');
            caret = scrollOffset + CountUnicodeCharsFitting(stars.c_str(), px - 1);
        } else if (multiLine != 0) {
            const std::u16string visible = From(text, scrollOffset);
            // With the default `marginX` of 3 this is the wrap width that `Redraw` uses, so the
            // click is matched to the lines as they are painted. Changing one width without the
            // other would put the caret in the wrong place.
            caret = scrollOffset + FitUnicodeTextToBox(visible.c_str(), width - kFitRoom, px - 1, py);
        } else {
            const std::u16string visible = From(text, scrollOffset);
            caret = scrollOffset + CountUnicodeCharsFitting(visible.c_str(), px - 1);
        }
        caret = std::min(caret, static_cast<int32_t>(ShownText().size()));
        Redraw();
    } else if (kind == kDropDown && locked == 0 && windowHandle.Get() != nullptr) {
        // Reached by a drop-down that is not editable; an editable one takes the focus above like
        // a text field.
        window->OnDropDownClicked(this);
        if (self.Get() == nullptr) return;
    }
    pressed = 1;
    // `clickState` is 0 when idle, 1 after a first press and 2 after a second one. A single
    // release leaves it at 1, so the next press can complete a double click.
    if (clickState == 1) {
        clickState = 2;
    } else {
        clickState = 1;
        clickTime = Platform::TickMs();
    }
}

void CUnicodeInputControl::OnHover() {
    // Once the double-click time has passed, the first press no longer counts. If the button is
    // still down, the press becomes a long press, which `OnLeftUp` clears without reporting a
    // double click.
    if (clickState != 1 || Platform::TickMs() - clickTime <= kDoubleClickMs) return;
    clickState = 0;
    if (pressed != 0) longPress = 1;
}

void CUnicodeInputControl::OnLeftUp(int, int) {
    pressed = 0;
    bool doubleClick = false;
    if (longPress != 0) {
        longPress = 0;
        clickState = 0;
    } else if (clickState == 2) {
        clickState = 0;
        doubleClick = true;
    }
    SetMouseCaptureGump(nullptr);
    // The capture is released and the state reset before this call, because the parent may destroy
    // the field while handling it.
    if (doubleClick && parent != nullptr && IsValidObject(parent)) parent->OnInputDoubleClicked(this);
}

void CUnicodeInputControl::OnRightUp(int px, int py) {
    SetMouseCaptureGump(nullptr);
    if (parent != nullptr && IsValidObject(parent)) parent->OnRightUp(px, py);
}

void CUnicodeInputControl::OnWheel(int px, int py, int notches) {
    if (parent == nullptr || !IsValidObject(parent)) return;
    parent->OnWheel(px, py, notches > 0 ? 1 : -1);
}

void CUnicodeInputControl::OnMouseOver(int, int) {
    const GumpBoundary& boundary = GetGumpBoundary();
    boundary.setDefaultCursor(0);
    if (hovered != 0) return;
    hovered = 1;
    // Hovering changes the picture only through `hoverArt`, so without one the repaint is saved.
    if (hoverArt != 0) Redraw();
}

void CUnicodeInputControl::OnMouseLeave() {
    if (hovered != 0) {
        hovered = 0;
        if (hoverArt != 0) Redraw();
    }
    // Leaving the field breaks off a started double click or long press, so a press after coming
    // back counts as a first one.
    clickState = 0;
}

bool CUnicodeInputControl::HitTest(int px, int py) {
    // The whole rectangle counts, transparent pixels included, so a field without background art
    // can still be clicked between its letters.
    const GumpSurface* surface = surfaces.empty() ? nullptr : surfaces[0].surface.get();
    return surface != nullptr && px >= 0 && py >= 0 && px < surface->width && py < surface->height;
}

void CUnicodeInputControl::Draw(const GumpRect& clip) {
    if (visible == 0) return;
    if (HasFocus() != paintedFocused_) Redraw();
    CGump::Draw(clip);
}

// ---- Painting ----

void CUnicodeInputControl::Redraw() {
    if (surfaces.empty() || !surfaces[0].surface) return;
    GumpSurface& surface = *surfaces[0].surface;
    UnicodeFontScope fontScope(kFieldFont);
    const bool focused = HasFocus();
    // `Draw` compares this with the current focus to find out whether the painted caret is out of
    // date.
    paintedFocused_ = focused;
    // 1. The background for the state.
    int32_t art = artId;
    // The first matching state wins: selected, hovered, empty, then locked. An empty locked field
    // that has an `emptyArt` therefore shows that and not `lockedArt`.
    if (selected != 0 && selectedArt != 0) {
        art = selectedArt;
    } else if (hoverArt != 0 && hovered != 0) {
        art = hoverArt;
    } else if (text.empty() && emptyArt != 0) {
        art = emptyArt;
    } else if (locked != 0) {
        art = lockedArt;
    }
    // Clearing to 0 removes the previous text and caret, which would otherwise show through where
    // the art is transparent or missing.
    std::fill(surface.pixels.begin(), surface.pixels.end(), uint16_t{0});
    if (noBackground == 0) {
        if (stretched != 0) {
            DrawArtStrip(art, surface);
        } else {
            DrawGumpArt(CopySpanTransparent, art, 0, 0, surface.Pixels(), surface.width, surface.height);
        }
    }
    // 2. The text line and its clip.
    const GumpRect clip{marginX, marginY, std::max<int>(marginX, width - marginX),
                        std::max<int>(marginY, height - marginY)};
    const GumpRect cut{clip.left, clip.top, std::min<int>(clip.right, surface.width),
                       std::min<int>(clip.bottom, surface.height)};
    // A field too small for its margins keeps just its background: 5 wide with margins of 3 leaves
    // a clip from 3 to 3.
    if (cut.IsEmpty()) return;
    int ignoredWidth = 0;
    int ignoredHeight = 0;
    int lineTop = 0;
    // A fixed sample sets the line's top, so the text does not jump up and down as its letters
    // change.
    MeasureUnicodeText(u"Aq", &ignoredWidth, &ignoredHeight, &lineTop);
    const int y = marginY + lineTop;
    const int wrapWidth = width - 2 * marginX;
    uint16_t* pixels = surface.Pixels();
    const int pitch = surface.width;
    const std::u16string shown = ShownText();
    const std::u16string fromScroll = From(shown, scrollOffset);

    if (!HoldsText()) {
        if (focused) {
            DrawUnicodeText(pixels, pitch, fromScroll.c_str(), marginX, y, colour, cut);
            const int caretX = marginX + WidthN(shown, scrollOffset, caret);
            DrawUnicodeText(pixels, pitch, kCaretMark, caretX, y, GetHueColor(kNumberCaretHue, 1), cut);
        } else if (centred != 0) {
            // The whole number is centred between the field's edges: 20 pixels of digits in a
            // field 60 wide start at 20.
            DrawUnicodeText(pixels, pitch, fromScroll.c_str(), (width - GetUnicodeTextWidth(shown.c_str())) / 2, y,
                            colour, cut);
        } else {
            DrawUnicodeText(pixels, pitch, fromScroll.c_str(), marginX, y, colour, cut);
        }
        return;
    }

    const std::u16string stars(fromScroll.size(), u'*');
    if (focused) {
        int caretX = 0;
        int caretY = 0;
        if (password != 0) {
            DrawUnicodeText(pixels, pitch, stars.c_str(), marginX, y, colour, cut);
            // The count is held between 0 and the number of stars, so a caret outside the visible
            // part is drawn at its nearer end.
            caretX = GetUnicodeTextWidthN(std::max(0, std::min<int>(caret - scrollOffset, stars.size())), stars.c_str());
        } else if (multiLine != 0) {
            DrawUnicodeTextWrapped(pixels, wrapWidth, pitch, fromScroll.c_str(), marginX, marginY, colour, cut, false);
            GetUnicodeTextCaretPos(caret - scrollOffset, fromScroll.c_str(), wrapWidth, &caretX, &caretY);
        } else {
            DrawUnicodeText(pixels, pitch, fromScroll.c_str(), marginX, y, colour, cut);
            caretX = WidthN(shown, scrollOffset, caret);
        }
        DrawUnicodeText(pixels, pitch, kCaretMark, marginX + caretX, y + caretY, colour, cut);
        return;
    }
    if (password != 0) {
        DrawUnicodeText(pixels, pitch, stars.c_str(), marginX, y, colour, cut);
    } else if (centred != 0) {
        const int textWidth = GetUnicodeTextWidth(text.c_str());
        // A centred text that is too wide is drawn in the bitmap font `font` and shortened with an
        // ellipsis. That font has its own ascent, so it is measured separately for the line's
        // position.
        if (textWidth >= wrapWidth) {
            int fw = 0;
            int fh = 0;
            int ascent = 0;
            MeasureText(font, "Aq", &fw, &fh, &ascent);
            DrawTextEllipsisW(marginX, y + ascent, font, hueNumber_, text.c_str(), pixels, pitch, cut);
        } else {
            DrawUnicodeText(pixels, pitch, text.c_str(), (width - textWidth) / 2, y, colour, cut);
        }
        if (locked == 0) {
            // The arrow is clipped to the whole surface and not to `cut`, so it may reach into the
            // margins.
            const GumpRect whole{0, 0, surface.width, surface.height};
            if (artId == kWideFrameArt) {
                DrawGumpArtClipped(CopySpanTransparent, kArrowArt, whole, width - marginX - 11, marginY + 2, pixels,
                                   surface.width, surface.height);
            } else if (artId == kWiderFrameArt) {
                DrawGumpArtClipped(CopySpanTransparent, kArrowArt, whole, width - marginX - 15, marginY + 2, pixels,
                                   surface.width, surface.height);
            } else {
                DrawGumpArtClipped(CopySpanTransparent, kPlainArrowArt, whole, width - marginX - 9, 1, pixels,
                                   surface.width, surface.height);
            }
        }
    } else if (multiLine != 0) {
        DrawUnicodeTextWrapped(pixels, wrapWidth, pitch, fromScroll.c_str(), marginX, marginY, colour, cut, false);
    } else {
        DrawUnicodeText(pixels, pitch, fromScroll.c_str(), marginX, y, colour, cut);
    }
}
