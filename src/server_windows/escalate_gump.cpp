// The escalation window: layout, text editing, scrolling, the mouse and the two commands.
#include "server_windows/escalate_gump.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gumps/button_gump.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "gumps/thumb_gump.h"
#include "net/general_info_requests.h"
#include "net/packet_codec.h"
#include "net/play_requests.h"
#include "render/spans.h"
#include "render/text/gump_art.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"
#include "server_windows/server_window_boundary.h"
#include "server_windows/window_moves.h"
#include "gumps/key_codes.h"

namespace {

// Layout numbers in window pixels. The names ending in Margin are taken off the width or height,
// so those parts follow a resize, while the X, Y and Gap values stay fixed.
constexpr int32_t kX = 170;
constexpr int32_t kY = 90;
constexpr int32_t kHeight = 300;
constexpr int32_t kBackgroundArt = 2080;
constexpr int32_t kMinimizeArt = 2093;  // only its height places the strip
constexpr int32_t kGripArt = 2094;
constexpr int32_t kGripPressedArt = 2095;
constexpr int32_t kThumbArt = 31;
constexpr int32_t kDividerArts[3] = {92, 93, 94};  // left, tiled, right
// One push button: its place, its three arts and the command number that becomes the button's
// `buttonId`.
struct ArtButton {
    int32_t x, y, normal, pressed, hover, command;
};
constexpr ArtButton kSendButton = {65, 240, 2074, 2075, 2076, EscalateGump::kSendCommand};
constexpr ArtButton kCancelButton = {190, 240, 2071, 2072, 2073, EscalateGump::kCancelCommand};
constexpr const char16_t kPrompt[] = u"Enter call escalation text to be passed to the GQ menu.";
constexpr char16_t kCaretText[] = u"_";
constexpr uint16_t kTextColour = 0x0860;
constexpr int32_t kFont = 1;
constexpr int32_t kPromptX = 90;
constexpr int32_t kPromptY = 61;
constexpr int32_t kPromptMargin = 160;
constexpr int32_t kTextX = 40;
constexpr int32_t kTextRightMargin = 50;
constexpr int32_t kDividerRightMargin = 85;
constexpr int32_t kDividerGap = 35;
constexpr int32_t kTextGap = 50;
constexpr int32_t kBottomMargin = 70;
// Larger than `kBottomMargin` by 30, so the scroll range reaches a little further than the last
// line needs.
constexpr int32_t kScrollRoom = 100;
constexpr const char* kEscalateName = "ESCALATE";

// Key codes: the typed characters, and 0xE000 plus a virtual key.
using namespace KeyCode;

/// Keeps the caller's Unicode font across the window's drawing and measuring.
class FontScope {
public:
    // Scopes nest: `ScrollToCaret` holds one while `MaxScroll` opens another through
    // `ContentHeight`, and each puts back what it found. Copying is deleted because a copy would
    // restore the font a second time.
    FontScope() : saved_(GetUnicodeFont()) { SetUnicodeFont(kFont); }
    ~FontScope() { SetUnicodeFont(saved_); }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    int saved_;
};

int32_t WrappedHeight(const char16_t* text, int wrap) {
    int w = 0;
    int h = 0;
    int top = 0;
    // A wrap width under 1 is raised to 1, so a very narrow window still gets a measurement.
    // `Redraw` applies the same floor, which keeps measured and drawn heights in step.
    MeasureUnicodeTextWrapped(text, std::max(wrap, 1), &w, &h, &top);
    return h;
}

void RunCommand(CGump* window) {
    // For this window `OnCommand` can end in `delete this`, so nothing may touch `window` after
    // the call.
    if (window != nullptr && IsValidObject(window)) window->OnCommand(window->commandId);
}

void StartEscalateResize(CGump* window) {
    if (window != nullptr && IsValidObject(window)) GetServerWindowBoundary().startGumpResize(window);
}

}  // namespace

// Builds the surface first, then the children, and paints last because `Redraw` needs surface 0.
// The width is at least 1 even when the background art has none. Attaching the window itself is
// left to the caller.
EscalateGump::EscalateGump(int32_t categoryNumber, CGump* box)
    : CGump(kX, kY, 0, nullptr, 1, std::max(GumpArtWidth(kBackgroundArt), 1), kHeight),
      category(categoryNumber),
      pageBox(box),
      prompt(kPrompt) {
    kindName = "escalate gump";
    MakeSurface(0, stride, height);
    const int32_t h94 = GumpArtHeight(kGripArt);
    // The scroll track shortens with the grip's height: with a grip 20 high in the 300 high window
    // it is 300 - 20 - 56 = 224 long.
    thumb = new CThumbGump(256, 72, true, height - h94 - 56, this, kThumbArt);
    CGump::Attach(thumb, this);
    for (const ArtButton& b : {kSendButton, kCancelButton}) {
        auto* button = new CButtonGump(b.x, b.y, this, CButtonGump::kPush, 0, RunCommand, b.normal, b.pressed, 0);
        button->hoverArt = b.hover;
        button->buttonId = b.command;
        button->hasButtonId = 1;
        CGump::Attach(button, this);
    }
    CGump::Attach(new CButtonGump(137, height - h94 - 3, this, CButtonGump::kPush, 0, StartEscalateResize, kGripArt,
                                  kGripPressedArt, 0),
                  this);
    Redraw();
}

EscalateGump::~EscalateGump() {
    // Without this, `FocusGump` would keep pointing at the destroyed window.
    if (FocusGump == this) FocusGump = nullptr;
}

// ---- Layout ----

int32_t EscalateGump::ContentHeight() const {
    const FontScope font;
    const int32_t promptHeight = WrappedHeight(prompt.c_str(), width - kPromptMargin);
    // The caret mark is measured with the text, so an empty text still counts a line and a caret
    // that wraps onto a new line at the end has room.
    const std::u16string shown = text + kCaretText;
    return promptHeight + kDividerGap + kTextGap + WrappedHeight(shown.c_str(), width - kTextRightMargin - kTextX);
}

// Content 260 high in a window 300 high gives 260 - 300 + 100 = 60. Content of 200 or less gives
// 0, so nothing scrolls.
int32_t EscalateGump::MaxScroll() const { return std::max(ContentHeight() - height + kScrollRoom, 0); }

void EscalateGump::Redraw() {
    if (surfaces.empty() || surfaces[0].surface == nullptr) return;
    GumpSurface& surface = *surfaces[0].surface;
    // The whole surface is cleared since text and divider move with `scroll`, and their old pixels
    // would otherwise remain.
    std::memset(surface.Pixels(), 0, sizeof(uint16_t) * static_cast<size_t>(surface.width) * surface.height);
    const FontScope font;
    // Scrolled text can start above the surface, at a negative y; the clip rectangle limits
    // drawing to the surface.
    const GumpRect clip{0, 0, surface.width, surface.height};
    // 1. The strip.
    DrawVerticalTiledArt(kBackgroundArt, 2, surface, GumpArtHeight(kMinimizeArt) - 1, GumpArtHeight(kGripArt));
    // 2. The prompt.
    const int32_t promptWrap = std::max(width - kPromptMargin, 1);
    DrawUnicodeTextWrapped(surface.Pixels(), promptWrap, surface.width, prompt.c_str(), kPromptX, kPromptY - scroll,
                           kTextColour, clip, false);
    // 3. The divider under it.
    const int32_t dividerY = WrappedHeight(prompt.c_str(), promptWrap) - scroll + kDividerGap;
    const int32_t leftWidth = GumpArtWidth(kDividerArts[0]);
    const int32_t rightWidth = GumpArtWidth(kDividerArts[2]);
    const int32_t dividerEnd = width - kDividerRightMargin;
    DrawGumpArt(CopySpanTransparent, kDividerArts[0], kTextX, dividerY, surface.Pixels(), surface.width, surface.height);
    const int32_t middleWidth = GumpArtWidth(kDividerArts[1]);
    // The test on `middleWidth` prevents an endless loop when the art has no width. With width
    // 300, end arts 16 wide and a tile of 50, tiles start at 56, 106 and 156, and the right end
    // goes at 199, over the tail of the last tile.
    for (int32_t x = kTextX + leftWidth; middleWidth > 0 && x < dividerEnd - rightWidth; x += middleWidth)
        DrawGumpArt(CopySpanTransparent, kDividerArts[1], x, dividerY, surface.Pixels(), surface.width, surface.height);
    DrawGumpArt(CopySpanTransparent, kDividerArts[2], dividerEnd - rightWidth, dividerY, surface.Pixels(), surface.width,
                surface.height);
    // 4. The text, with the caret while the window holds the focus.
    const int32_t textWrap = std::max(width - kTextRightMargin - kTextX, 1);
    const int32_t textY = dividerY + kTextGap;
    DrawUnicodeTextWrapped(surface.Pixels(), textWrap, surface.width, text.c_str(), kTextX, textY, kTextColour, clip,
                           false);
    if (FocusGump == this) {
        int cx = 0;
        int cy = 0;
        const std::u16string shown = text + kCaretText;
        // Measured on the text plus the mark, so a caret at the very end has a character to stand
        // on. The mark is drawn over the text and never stored in it.
        GetUnicodeTextCaretPos(caret, shown.c_str(), textWrap, &cx, &cy);
        DrawUnicodeText(surface.Pixels(), surface.width, kCaretText, kTextX + cx, textY + cy, kTextColour, clip);
    }
}

void EscalateGump::ScrollToCaret() {
    const FontScope font;
    const int32_t textWrap = std::max(width - kTextRightMargin - kTextX, 1);
    const std::u16string shown = text + kCaretText;
    int cx = 0;
    int cy = 0;
    GetUnicodeTextCaretPos(caret, shown.c_str(), textWrap, &cx, &cy);
    // The bottom of the caret's line in content coordinates, before scrolling: everything above
    // the text, the caret's offset in it, and one line.
    const int32_t caretBottom = WrappedHeight(prompt.c_str(), width - kPromptMargin) + kDividerGap + kTextGap + cy +
                                WrappedHeight(kCaretText, textWrap);
    // Only moves the view down. In a window 300 high the limit is 230, so a caret bottom at 260
    // with `scroll` 0 gives 30. The clamp afterwards keeps the offset within the current range.
    if (caretBottom - scroll > height - kBottomMargin) scroll = caretBottom - (height - kBottomMargin);
    scroll = std::clamp(scroll, 0, MaxScroll());
}

void EscalateGump::ScrollToTop() { scroll = 0; }
void EscalateGump::ScrollToEnd() { scroll = MaxScroll(); }

// ---- Keys ----

void EscalateGump::OnKey(uint32_t code) {
    const int32_t length = static_cast<int32_t>(text.size());
    // `caret` is an index between characters, from 0 to the length inclusive. It is a public
    // field, so it is brought into range before any erase or insert uses it.
    caret = std::clamp(caret, 0, length);
    switch (code) {
        case kBackspace:
            if (caret == 0) return;
            text.erase(static_cast<size_t>(--caret), 1);
            textChanged = 1;
            break;
        case kTab:
            return;
        case kEscape:
            CommitFocusGump();
            return;
        // Home and Up both go to the start of the whole text, not of a line; End and Down likewise
        // go to its end.
        case kHome:
        case kUp:
            caret = 0;
            ScrollToTop();
            break;
        case kLeft:
            caret = std::max(caret - 1, 0);
            break;
        case kRight:
            caret = std::min(caret + 1, length);
            break;
        case kEnd:
        case kDown:
            caret = length;
            ScrollToEnd();
            break;
        case kDelete:
            if (caret >= length) return;
            text.erase(static_cast<size_t>(caret), 1);
            textChanged = 1;
            break;
        default: {
            // A character: Enter as one, any other the font can draw; never past the limit.
            if (code >= 0xE000 && code <= 0xF8FF) return;
            // A larger code would be cut short by the cast to one 16-bit unit. The limit counts
            // such units, line breaks included.
            if (code > 0xFFFF || length >= kMaxCharacters) return;
            const char16_t unit = static_cast<char16_t>(code);
            // Enter skips the glyph test because it is stored as a line break, not drawn as a
            // letter.
            if (code != kEnter) {
                const FontScope font;
                if (!HasUnicodeGlyph(unit)) return;
            }
            text.insert(static_cast<size_t>(caret), 1, unit);
            ++caret;
            textChanged = 1;
            ScrollToCaret();
            break;
        }
    }
    // The range is measured again, since an edit can change the number of lines.
    if (thumb != nullptr) thumb->SetPosition(scroll, MaxScroll());
    Redraw();
}

// ---- Mouse ----

bool EscalateGump::HitTest(int px, int py) { return px >= 0 && py >= 0 && px < width && py < height; }

void EscalateGump::OnLeftDown(int px, int py) {
    BringToFront(false);
    pressX = px;
    pressY = py;
    pressed = 1;
    moved = 0;
}

void EscalateGump::OnMouseMove(int px, int py) {
    if (pressed == 0 || (px == pressX && py == pressY)) return;
    // Stays set until the next press, so dragging away and back to the starting point does not
    // count as a click.
    moved = 1;
    GumpRect area;
    MoveClamped(this, px - pressX, py - pressY, true, &area, true);
}

void EscalateGump::OnLeftUp(int, int) {
    const bool single = pressed != 0 && moved == 0;
    pressed = 0;
    ReleaseCaptureIfGump(this);
    if (!single) return;
    // A click: the keyboard comes here, the caret to the end.
    SetFocusGump(this);
    caret = static_cast<int32_t>(text.size());
    ScrollToEnd();
    if (thumb != nullptr) thumb->SetPosition(scroll, MaxScroll());
    Redraw();
}

void EscalateGump::OnRightUp(int, int) { ReleaseCaptureIfGump(this); }

void EscalateGump::OnThumbMoved(int position, int range, CGump*) {
    if (range <= 0) return;
    // Scales the thumb's position to the scroll range: position 30 of 120 with a largest offset of
    // 60 gives 15. The product is 64-bit so it cannot overflow, and the test above rules out
    // dividing by zero.
    scroll = static_cast<int32_t>(int64_t{position} * MaxScroll() / range);
    Redraw();
}

void EscalateGump::Resize(int w, int h, int) {
    if (w < 1 || h < 1) return;
    // Called while `width` and `height` still hold the old size; the new one is passed in.
    MoveChildrenWithEdges(*this, thumb, nullptr, w, h);
    width = w;
    height = h;
    stride = GumpStride(w);
    MakeSurface(0, stride, height);
    // A taller window needs less scrolling: content of 260 going from height 300 to 340 lowers the
    // largest offset from 60 to 20, so an offset of 60 becomes 20.
    scroll = std::clamp(scroll, 0, MaxScroll());
    Redraw();
}

// ---- The commands ----

void EscalateGump::BuildSendPacket(OutPacket& packet) const {
    const ServerWindowBoundary& boundary = GetServerWindowBoundary();
    char number[64];
    std::snprintf(number, sizeof number, "%d", category);
    // A message page gets the escalation request with the category as wide text; other pages get
    // the action request with the typed text appended. `text` is sent as it stands, even when
    // empty.
    if (boundary.helpPageNumber() == kMessagePage) {
        std::u16string categoryText;
        // The number holds only digits and perhaps a minus sign, so widening each char gives
        // correct UTF-16.
        for (const char* c = number; *c != '\0'; ++c) categoryText.push_back(static_cast<char16_t>(*c));
        BuildEscalationRequestPacket(packet, boundary.helpPageIdText(), kEscalateName, categoryText.c_str(),
                                     text.c_str());
        return;
    }
    // The length includes the closing zero of the number.
    BuildActionRequestPacket(packet, 239, number, static_cast<uint32_t>(std::strlen(number) + 1));
    // The length goes out in bytes but the next call takes characters: 10 characters write 20,
    // then 10 units. At the typing limit of 255 it is 510, well within 16 bits.
    PacketWriteU16(packet, static_cast<uint16_t>(text.size() * 2));
    PacketWriteChars16(packet, text.c_str(), static_cast<uint32_t>(text.size()));
}

void EscalateGump::OnCommand(int commandIdentifier) {
    if (commandIdentifier != kSendCommand && commandIdentifier != kCancelCommand) return;
    if (commandIdentifier == kSendCommand) {
        PacketBuffer<1200> packet;
        // Built before the page box is cleared, because the packet reads the current help page
        // from the boundary.
        BuildSendPacket(packet);
        SendPacket(packet);
        // The page box this window was opened for goes, if it still stands; the help queue forgets it
        // only when it is the box it keeps.
        const ServerWindowBoundary& boundary = GetServerWindowBoundary();
        CGump* const kept = boundary.helpPageBox();
        if (kept != nullptr) {
            CGump* const box = pageBox.Get();
            // Cleared before the delete, so the boundary is not left with a pointer to a destroyed
            // box. If it keeps a different box, that one stays and only this window's box goes; if
            // it keeps none, no box is deleted.
            if (box != nullptr && kept == box) boundary.clearHelpPageBox();
            if (box != nullptr) delete box;
        }
    }
    // Both commands end here. The window must have been made with `new`, and no member may be used
    // afterwards.
    delete this;
}

void CommitEscalateGump(CGump* gump) {
    if (gump == nullptr || !IsValidObject(gump) || !gump->IsEscalateGump()) return;
    // The caret disappears only if `FocusGump` has already moved off this window, as `Redraw`
    // tests it.
    static_cast<EscalateGump*>(gump)->Redraw();
}

void OpenEscalateGump(int32_t category, CGump* pageBox) {
    // No pointer is kept here; the window deletes itself in `OnCommand`.
    auto* window = new EscalateGump(category, pageBox);
    CGump::Attach(window, nullptr);
    window->BringToFront(false);
}
