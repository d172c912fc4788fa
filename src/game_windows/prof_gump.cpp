// The character profile window: layout, scrolling, the mouse, text editing, and the request and update.
#include "game_windows/prof_gump.h"

#include <algorithm>
#include <cstring>

#include "game_windows/game_window_boundary.h"
#include "game_windows/game_window_options.h"
#include "gumps/button_gump.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "gumps/thumb_gump.h"
#include "net/game_connection.h"
#include "net/profile_requests.h"
#include "render/back_buffer.h"
#include "render/spans.h"
#include "render/text/gump_art.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"
#include "world/player.h"
#include "gumps/key_codes.h"

namespace {

// Arts: the scroll (top, two middles in turn, bottom), the minimise button, the resize grip, the slider's
// thumb, the minimised picture and the two separators (left, repeated middle, right).
constexpr int32_t kScrollTopArt = 2080;
constexpr int32_t kMinimizeArt = 2093;
constexpr int32_t kGripArt = 2094;
constexpr int32_t kGripHoverArt = 2095;
constexpr int32_t kThumbArt = 31;
constexpr int32_t kMinimizedArt = 2516;
constexpr int32_t kSeparatorArts[3] = {92, 93, 94};
constexpr int32_t kLowerSeparatorArts[3] = {95, 96, 97};

// Children.
constexpr int32_t kSliderX = 256;
constexpr int32_t kSliderY = 72;
constexpr int32_t kSliderTrackGap = 56;  // the track ends this far above the grip
constexpr int32_t kButtonX = 137;
constexpr int32_t kGripGap = 3;

// The layout, in surface coordinates (s is the scroll offset).
constexpr int32_t kClipTop = 60;
constexpr int32_t kClipBottomGap = 70;
constexpr int32_t kTitleX = 90;
constexpr int32_t kTitleY = 56;
constexpr int32_t kTitleWrapGap = 160;
constexpr int32_t kTitleRightGap = 70;
constexpr int32_t kSeparatorX = 40;
constexpr int32_t kSeparatorTop = 30;      // below the title's top, less 56
constexpr int32_t kSeparatorRightGap = 45;
constexpr int32_t kLowerMiddleDrop = 9;
constexpr int32_t kTextX = 40;
constexpr int32_t kTextGap = 44;           // from a separator to the profile text
constexpr int32_t kLowerTextGap = 26;      // from the lower separator to the lower text
constexpr int32_t kTextWrapGap = 90;
constexpr int32_t kTextRightGap = 50;
constexpr int32_t kScrollRoom = 80;
constexpr int32_t kWheelStep = 10;
constexpr int32_t kResizeBottomGap = 20;
/// A scroll change restarts the layout; two restarts settle it (see `Layout`), the rest is a safety net.
constexpr int kMaxLayoutPasses = 4;
constexpr char16_t kCaretMark[] = u"_";

// Key codes: the typed characters, and 0xE000 plus a virtual key.
using namespace KeyCode;

/// Keeps the caller's Unicode font across the window's drawing and measuring.
class ProfileFontScope {
public:
    ProfileFontScope() : saved_(GetUnicodeFont()) { SetUnicodeFont(ProfGump::kFont); }
    ~ProfileFontScope() { SetUnicodeFont(saved_); }
    ProfileFontScope(const ProfileFontScope&) = delete;
    ProfileFontScope& operator=(const ProfileFontScope&) = delete;

private:
    int saved_;
};

int32_t WrappedHeight(const std::u16string& text, int32_t wrap) {
    int w = 0;
    int h = 0;
    int top = 0;
    MeasureUnicodeTextWrapped(text.c_str(), std::max(wrap, 1), &w, &h, &top);
    return h;
}

/// A colour option that was never set (0) would draw nothing on a surface whose 0 is transparent: it
/// takes the window's own text colour.
uint16_t OptionColour(int32_t value) { return value != 0 ? static_cast<uint16_t>(value) : ProfGump::kTextColour; }

std::u16string Cut(const std::u16string& text) {
    return text.substr(0, static_cast<size_t>(ProfGump::kMaxTextUnits));
}

ProfGump* AsProfile(CGump* window) {
    if (window == nullptr || !IsValidObject(window) || !window->IsProfGump()) return nullptr;
    return static_cast<ProfGump*>(window);
}

void MinimizeProfile(CGump* window) {
    if (ProfGump* profile = AsProfile(window)) {
        profile->Minimize();
        profile->currentSurface = 1;
    }
}

/// The grip: a rubber band of the window's own width, from 220 high down to 20 above the screen's bottom.
void StartProfileResize(CGump* window) {
    if (ProfGump* profile = AsProfile(window)) GetGameWindowBoundary().startColumnResize(profile);
}

/// A separator: the left art at x 40, the middle art repeated up to the right art, which ends 45 pixels
/// short of the window's right edge.
void DrawSeparator(GumpSurface& surface, const int32_t (&arts)[3], int32_t y, int32_t middleDrop,
                   const GumpRect& clip) {
    const int32_t leftWidth = GumpArtWidth(arts[0]);
    const int32_t middleWidth = GumpArtWidth(arts[1]);
    const int32_t rightX = surface.width - kSeparatorRightGap - GumpArtWidth(arts[2]);
    DrawGumpArtClipped(CopySpanTransparent, arts[0], clip, kSeparatorX, y, surface.Pixels(), surface.width,
                       surface.height);
    GumpRect middleClip = clip;
    middleClip.right = std::min(clip.right, rightX);
    for (int32_t x = kSeparatorX + leftWidth; middleWidth > 0 && x < middleClip.right; x += middleWidth)
        DrawGumpArtClipped(CopySpanTransparent, arts[1], middleClip, x, y + middleDrop, surface.Pixels(),
                           surface.width, surface.height);
    DrawGumpArtClipped(CopySpanTransparent, arts[2], clip, rightX, y, surface.Pixels(), surface.width,
                       surface.height);
}

}  // namespace

ProfGump::ProfGump(const std::u16string& titleText, const std::u16string& lower, const std::u16string& profile,
                   bool isEditable, uint32_t mobileSerial)
    : CGump(kX, kY, 0, nullptr, 2, std::max(GumpArtWidth(kScrollTopArt), 1), kHeight),
      editable(isEditable ? 1 : 0),
      serial(mobileSerial),
      title(Cut(titleText)),
      lowerText(Cut(lower)),
      text(Cut(profile)),
      receivedText(text),
      caret(static_cast<int32_t>(text.size())) {
    kindName = "profile gump";
    // The close-by-kind request names a profile window by the mobile it shows.
    ownerSerial = serial;
    // 1. The minimised picture.
    minimizedWidth = std::max(GumpArtWidth(kMinimizedArt), 1);
    minimizedHeight = std::max(GumpArtHeight(kMinimizedArt), 1);
    MakeSurface(1, minimizedWidth, minimizedHeight);
    if (GumpSurface* small = surfaces[1].surface.get(); small != nullptr)
        DrawGumpArt(CopySpanTransparent, kMinimizedArt, 0, 0, small->Pixels(), small->width, small->height);
    // 2. The slider, the minimise button and the grip, the grip on top.
    const int32_t gripHeight = GumpArtHeight(kGripArt);
    slider = new CThumbGump(kSliderX, kSliderY, true, height - gripHeight - kSliderTrackGap, this, kThumbArt);
    CGump::Attach(slider, this);
    CGump::Attach(new CButtonGump(kButtonX, 0, this, CButtonGump::kPush, 0, MinimizeProfile, kMinimizeArt,
                                  kMinimizeArt, 0),
                  this);
    auto* grip = new CButtonGump(kButtonX, height - gripHeight - kGripGap, this, CButtonGump::kPush, 0,
                                 StartProfileResize, kGripArt, kGripArt, 0);
    grip->hoverArt = kGripHoverArt;
    CGump::Attach(grip, this);
    // 3. Surface 0 and the first layout.
    Resize(width, height, 0);
}

ProfGump::~ProfGump() {
    ReleaseCaptureIfGump(this);
    if (FocusGump == this) FocusGump = nullptr;
    // The player's changed text goes back; without a connection it is lost.
    if (IsGameConnectionUp() && editable != 0 && text != receivedText) {
        PacketBuffer<kProfilePacketCapacity> packet;
        BuildProfileUpdatePacket(packet, text, serial);
        SendPacket(packet);
    }
}

// ---- Layout ----

void ProfGump::Layout() {
    if (surfaces.empty() || surfaces[0].surface == nullptr) return;
    const ProfileFontScope font;
    for (int pass = 0; pass < kMaxLayoutPasses; ++pass)
        if (LayoutPass()) return;
}

bool ProfGump::LayoutPass() {
    GumpSurface& surface = *surfaces[0].surface;
    std::memset(surface.Pixels(), 0, sizeof(uint16_t) * static_cast<size_t>(surface.width) * surface.height);
    const int32_t clipBottom = height - kClipBottomGap;
    // 1. The scroll.
    DrawVerticalTiledArt(kScrollTopArt, 2, surface, GumpArtHeight(kMinimizeArt) - 1, GumpArtHeight(kGripArt));
    // 2. The title.
    const int32_t titleWrap = std::max(width - kTitleWrapGap, 1);
    DrawUnicodeTextWrapped(surface.Pixels(), titleWrap, surface.width, title.c_str(), kTitleX, kTitleY - scroll,
                           kTextColour, GumpRect{kTitleX, kClipTop, width - kTitleRightGap, clipBottom}, false);
    titleHeight = WrappedHeight(title, titleWrap);
    // 3. The separator under it.
    separatorY = kSeparatorTop + titleHeight - scroll;
    const GumpRect separatorClip{kSeparatorX, kClipTop, width, clipBottom};
    DrawSeparator(surface, kSeparatorArts, separatorY, 0, separatorClip);
    // 4. The profile text.
    const int32_t textWrap = std::max(width - kTextWrapGap, 1);
    const int32_t textY = separatorY + kTextGap;
    const GumpRect textClip{kTextX, kClipTop, width - kTextRightGap, clipBottom};
    const uint16_t textColour = OptionColour(ProfileColor2);
    DrawUnicodeTextWrapped(surface.Pixels(), textWrap, surface.width, text.c_str(), kTextX, textY, textColour,
                           textClip, false);
    textHeight = WrappedHeight(text, textWrap);
    // 5. While editing: the caret, and the text's end kept in view.
    if (editing != 0) {
        int cx = 0;
        int cy = 0;
        GetUnicodeTextCaretPos(caret, text.c_str(), textWrap, &cx, &cy);
        DrawUnicodeText(surface.Pixels(), surface.width, kCaretMark, kTextX + cx, textY + cy, textColour, textClip);
        const int32_t overshoot = textY + textHeight - clipBottom;
        if (overshoot > 0) {
            scroll += overshoot;
            return false;
        }
    }
    // 6. The lower text under its own separator.
    contentEnd = textY + textHeight;
    lowerSeparatorY = -1;
    if (!lowerText.empty()) {
        lowerSeparatorY = contentEnd;
        DrawSeparator(surface, kLowerSeparatorArts, lowerSeparatorY, kLowerMiddleDrop, separatorClip);
        const int32_t lowerY = lowerSeparatorY + kLowerTextGap;
        DrawUnicodeTextWrapped(surface.Pixels(), textWrap, surface.width, lowerText.c_str(), kTextX, lowerY,
                               OptionColour(ProfileColor1), textClip, false);
        contentEnd = lowerY + WrappedHeight(lowerText, textWrap);
    }
    // 7. The maximum scroll offset; an offset past it comes back to it.
    maxScroll = std::max(contentEnd + scroll - height + kScrollRoom, 0);
    if (scroll > maxScroll) {
        scroll = maxScroll;
        return false;
    }
    return true;
}

void ProfGump::StopEditing() {
    if (editing == 0) return;
    editing = 0;
    Layout();
}

// ---- Drawing and the mouse ----

void ProfGump::Draw(const GumpRect& clip) { DrawRestoredOrMinimized(clip); }

bool ProfGump::HitTest(int px, int py) {
    if (minimized != 0) return px >= 0 && py >= 0 && px < minimizedWidth && py < minimizedHeight;
    return px >= 0 && py >= 0 && px < width && py < height;
}

void ProfGump::OnLeftDown(int px, int py) {
    pressX = px;
    pressY = py;
    pressed = 1;
    BringToFront(false);
    clickCount = clickCount == 1 ? 2 : 1;
}

void ProfGump::OnLeftUp(int, int) {
    pressed = 0;
    if (clickCount == 2) {
        // The second press: a minimised window comes back.
        clickCount = 0;
        if (minimized != 0) {
            Maximize();
            currentSurface = 0;
        }
    } else if (minimized == 0 && editable != 0 && editing == 0) {
        CommitFocusGump();
        SetFocusGump(this);
        editing = 1;
        Layout();
    }
    ReleaseCaptureIfGump(this);
}

void ProfGump::OnRightUp(int, int) {
    ReleaseCaptureIfGump(this);
    delete this;
}

void ProfGump::OnWheel(int, int, int notches) {
    const int64_t wanted = int64_t{scroll} - int64_t{kWheelStep} * notches;
    scroll = static_cast<int32_t>(std::clamp<int64_t>(wanted, 0, std::max(maxScroll, 0)));
    Layout();
}

void ProfGump::OnMouseMove(int px, int py) {
    if (pressed == 0 || (px == pressX && py == pressY)) return;
    GumpRect area;
    MoveClamped(this, px - pressX, py - pressY, true, &area, true);
}

void ProfGump::OnThumbMoved(int position, int range, CGump*) {
    if (range <= 0) return;
    const int64_t wanted = int64_t{position} * maxScroll / range;
    const auto offset = static_cast<int32_t>(std::clamp<int64_t>(wanted, 0, std::max(maxScroll, 0)));
    if (offset == scroll) return;
    scroll = offset;
    Layout();
}

void ProfGump::Resize(int, int h, int) {
    const int32_t limit = std::max(GetScreenHeight() - y - kResizeBottomGap, kMinimumHeight);
    const int32_t newHeight = std::clamp(h, kMinimumHeight, limit);
    const int32_t change = newHeight - height;
    // Children in the lower half follow the bottom edge; the slider keeps its place and its track stretches.
    for (CGump* child = firstChild; child != nullptr; child = child->next) {
        if (!IsValidObject(child)) break;
        if (child == slider) continue;
        if (child->y > height / 2) child->y += change;
    }
    if (slider != nullptr) {
        slider->maxY += change;
        slider->y = std::clamp(slider->y, slider->minY, std::max(slider->minY, slider->maxY));
    }
    height = newHeight;
    MakeSurface(0, width, height);
    Layout();
}

// ---- Keys ----

void ProfGump::OnKey(uint32_t code) {
    if (editable == 0 || editing == 0) return;
    const auto length = static_cast<int32_t>(text.size());
    caret = std::clamp(caret, 0, length);
    switch (code) {
        case kBackspace:
            if (caret == 0) return;
            text.erase(static_cast<size_t>(--caret), 1);
            break;
        case kTab:
            return;
        case kEscape:
            if (FocusGump == this) CommitFocusGump();
            StopEditing();
            return;
        case kEnd:
        case kDown:
            caret = length;
            break;
        case kHome:
        case kUp:
            caret = 0;
            break;
        case kLeft:
            caret = std::max(caret - 1, 0);
            break;
        case kRight:
            caret = std::min(caret + 1, length);
            break;
        case kDelete:
            if (caret >= length) return;
            text.erase(static_cast<size_t>(caret), 1);
            break;
        default: {
            // A character: Enter as a line break, any other that the window's font can draw.
            if (code > 0xFFFF || length >= kMaxTypedUnits) return;
            const auto unit = static_cast<char16_t>(code);
            if (code != kEnter) {
                const ProfileFontScope font;
                if (!HasUnicodeGlyph(unit)) return;
            }
            text.insert(static_cast<size_t>(caret), 1, unit);
            ++caret;
            break;
        }
    }
    Layout();
}

// ---- Opening, the request and the focus commit ----

ProfGump* FindProfGump(uint32_t serial) {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        if (gump->IsProfGump() && static_cast<ProfGump*>(gump)->serial == serial) return static_cast<ProfGump*>(gump);
    }
    return nullptr;
}

void ShowProfile(uint32_t serial, const std::u16string& title, const std::u16string& lowerText,
                 const std::u16string& text) {
    // A second display for an open window does not refresh it: the player may be editing it.
    if (ProfGump* open = FindProfGump(serial)) {
        CGump::ClampToScreen(open);
        return;
    }
    const bool own = g_player != nullptr && serial == GetPlayerSerial(g_player);
    CGump::Attach(new ProfGump(title, lowerText, text, own, serial), nullptr);
}

void RequestCharacterProfile(uint32_t serial) {
    if (!IsGameConnectionUp()) return;
    PacketBuffer<16> packet;
    BuildProfileRequestPacket(packet, serial);
    SendPacket(packet);
}

void CommitProfileGump(CGump* gump) {
    if (ProfGump* profile = AsProfile(gump)) profile->StopEditing();
}
