// The modal message box: its size, panel, message and button, dragging, Enter, and its OK action.
#include "gumps/waiting_gump.h"

#include <algorithm>
#include <cstring>

#include "gumps/button_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "net/game_connection.h"
#include "render/cursor.h"
#include "render/game_view.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"

namespace {

// The box's layout with and without the button flag: the size added to twice the corner, the frame's size,
// the text rectangle, its wrap width and font.
struct BoxLayout {
    int extraWidth, extraHeight;
    int frameWidth, frameHeight;
    GumpRect text;
    int wrapWidth;
    int font;
};
// The text is as wide as its wrap width: 356 less 44 is 312 here, and 159 less 44 is 115 in the
// small box. Change the two together.
constexpr BoxLayout kLargeBox{320, 200, 350, 230, {44, 14, 356, 244}, 312, 2};
constexpr BoxLayout kSmallBox{115, 33, 145, 63, {44, 44, 159, 77}, 115, 1};
// The frame begins this far inside the corner and is 30 larger than the box's extra size, so it
// overlaps by 15 on all sides: 320 + 30 = 350 and 33 + 30 = 63.
constexpr int kFrameInset = 15;
constexpr int kMessageHue = 902;
// Unicode messages: Unicode font 0, a space 6 wide, compact text off.
constexpr int kUnicodeFont = 0;
constexpr int kUnicodeSpace = 6;
// The button's arts: normal, pressed, hover.
constexpr int32_t kPlainButton[3] = {1150, 1152, 1151};
constexpr int32_t kLargeButton[3] = {1153, 1155, 1154};
// Where the box is centred outside the game.
constexpr int kFrontEndCentreX = 320;
constexpr int kFrontEndCentreY = 240;
constexpr uint32_t kEnterKey = 13;

struct Corner {
    int width = 0;
    int height = 0;
};

Corner CornerSize() {
    Corner corner;
    GetGumpArtSize(CWaitingGump::kBackgroundArt, &corner.width, &corner.height);
    return corner;
}

const BoxLayout& LayoutFor(bool button) { return button ? kLargeBox : kSmallBox; }

// The size depends on the flag as an argument, because the constructors pass it to `CGump` before
// `hasButton` is set.
int BoxWidth(bool button) { return 2 * CornerSize().width + LayoutFor(button).extraWidth; }
int BoxHeight(bool button) { return 2 * CornerSize().height + LayoutFor(button).extraHeight; }

// Rectangles that do not meet give a right edge left of the left one or a bottom above the top, so
// the caller tests `IsEmpty` before drawing.
GumpRect Intersection(const GumpRect& a, const GumpRect& b) {
    return GumpRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
}

}  // namespace

CWaitingGump::CWaitingGump(int32_t gx, int32_t gy, const char* message, CGump* referred, bool isBusy, bool button,
                           bool logout, bool frame)
    : CGump(gx, gy, 0, nullptr, 2, BoxWidth(button), BoxHeight(button)) {
    // The flags and the message are stored before `Build`, which reads them for the layout, the
    // button and the wait cursor. The position passed in is replaced there.
    busy = isBusy;
    hasButton = button;
    logoutOnOk = logout;
    referredGump = referred;
    // `strnlen` stops at the limit, so a longer message is cut to `kMessageBytes - 1` bytes. A
    // null message leaves the text empty.
    if (message != nullptr) message8.assign(message, strnlen(message, kMessageBytes - 1));
    Build(frame);
}

CWaitingGump::CWaitingGump(int32_t gx, int32_t gy, const char16_t* message, CGump* referred, bool isBusy,
                           bool button, bool logout, bool frame)
    : CGump(gx, gy, 0, nullptr, 2, BoxWidth(button), BoxHeight(button)) {
    busy = isBusy;
    hasButton = button;
    logoutOnOk = logout;
    // Has to be set before `Build`, as `DrawMessage` chooses between `message16` and `message8` by
    // it.
    unicode = true;
    referredGump = referred;
    if (message != nullptr) {
        size_t length = 0;
        while (length < kMessageUnits - 1 && message[length] != 0) ++length;
        message16.assign(message, length);
    }
    Build(frame);
}

void CWaitingGump::Build(bool frame) {
    ++liveCount_;
    kindName = "waiting gump";
    const Corner corner = CornerSize();
    const BoxLayout& layout = LayoutFor(hasButton);
    // 2. Centred on the game view in the game, else on the 640 x 480 front end.
    if (g_worldEntered) {
        x = GetGameViewHalfWidth() - width / 2;
        y = GetGameViewHalfHeight() - height / 2;
    } else {
        // Half the box is taken off the centre, so a box 400 wide starts at x 120.
        x = kFrontEndCentreX - width / 2;
        y = kFrontEndCentreY - height / 2;
    }
    restoreX = minimizedX = x;
    restoreY = minimizedY = y;
    // 3. The box takes the focus, remembering who had it.
    previousFocus = FocusGump;
    // The old holder has to be saved before this call; in the other order `previousFocus` would be
    // the box itself.
    SetFocusGump(this);
    // 4. Surface 1: the panel, with the frame over it.
    MakeSurface(0, width, height);
    // Surface 1 keeps the panel without a message, so that `DrawMessage` can restore it whenever
    // the text changes.
    MakeSurface(1, width, height);
    GumpSurface& background = *surfaces[1].surface;
    DrawFramedPanel(kBackgroundArt, background, false);
    if (frame) {
        DrawResizePic(corner.width - kFrameInset, corner.height - kFrameInset, layout.frameWidth, layout.frameHeight,
                      kFrameArt, background, false);
    }
    // 5. Surface 0: the panel with the message.
    DrawMessage();
    // 6. The button, centred, twice its height above the bottom.
    const int32_t* arts = busy || !hasButton ? kPlainButton : kLargeButton;
    int buttonWidth = 0;
    int buttonHeight = 0;
    GetGumpArtSize(arts[0], &buttonWidth, &buttonHeight);
    // A button is made in all cases; `busy` and `hasButton` just choose its arts. One 20 high in a
    // box 300 high lands at y 260, leaving 20 pixels below it.
    auto* ok = new CButtonGump((width - buttonWidth) / 2, height - 2 * buttonHeight, this, CButtonGump::kPush, 0,
                               OnWaitingGumpOk, arts[0], arts[1], 0);
    ok->hoverArt = arts[2];
    Attach(ok, this);
    // The destructor ends the wait cursor under the same flag, so `busy` must not change during
    // the box's life.
    if (busy) {
        BeginWaitCursor();
        SetCursorType(kCursorTypeOutside);
    }
}

void CWaitingGump::DrawMessage() {
    GumpSurface& shown = *surfaces[0].surface;
    // Copying the bare panel erases the previous message; without it a new text would be drawn
    // over the old one.
    shown.pixels = surfaces[1].surface->pixels;
    const BoxLayout& layout = LayoutFor(hasButton);
    const GumpRect clip = Intersection(layout.text, GumpRect{0, 0, shown.width, shown.height});
    if (clip.IsEmpty()) return;
    if (!unicode) {
        DrawTextWrapped(layout.text.left, layout.text.top, layout.font, kMessageHue,
                        message8.c_str(), layout.wrapWidth, shown.Pixels(), shown.width, clip, 0, 0, false);
        return;
    }
    // The Unicode settings of the caller come back afterwards.
    const int font = GetUnicodeFont();
    const int space = GetSpaceWidth();
    const bool compact = GetUnicodeTextCompact();
    SetUnicodeFont(kUnicodeFont);
    SetSpaceWidth(kUnicodeSpace);
    SetUnicodeTextCompact(false);
    DrawUnicodeTextWrapped(shown.Pixels(), layout.wrapWidth, shown.width, message16.c_str(), layout.text.left,
                                     layout.text.top, kMessageHue, clip, false);
    SetUnicodeFont(font);
    SetSpaceWidth(space);
    SetUnicodeTextCompact(compact);
}

CWaitingGump::~CWaitingGump() {
    --liveCount_;
    if (busy) {
        EndWaitCursor();
        SetCursorType(kCursorTypeOutside);
    }
    // `ModalGump` is cleared only if it still names this box, since another one may have become
    // modal since.
    if (ModalGump == this) ModalGump = nullptr;
    const GumpBoundary& boundary = GetGumpBoundary();
    boundary.forgetLoginWaitingBox(this);
    // The focus goes back to whoever had it, or is committed.
    if (previousFocus != nullptr && IsValidObject(previousFocus)) {
        SetFocusGump(previousFocus);
    } else {
        CommitFocusGump();
    }
}

void CWaitingGump::SetText(const char* message) {
    unicode = false;
    // Null is treated as an empty message. The flag above switches the box to 8-bit text even if
    // it was made with a Unicode one.
    message8.assign(message != nullptr ? message : "", message != nullptr ? strnlen(message, kMessageBytes - 1) : 0);
    DrawMessage();
}

void CWaitingGump::SetText(const char16_t* message) {
    unicode = true;
    size_t length = 0;
    while (message != nullptr && length < kMessageUnits - 1 && message[length] != 0) ++length;
    message16.assign(message != nullptr ? message : u"", length);
    DrawMessage();
}

void CWaitingGump::ForgetReferredGump(const CGump* gump) {
    // With this pointer cleared, OK has no gump to show again; with the one below cleared, the
    // destructor commits the focus instead of handing it back.
    if (referredGump == gump) referredGump = nullptr;
    if (previousFocus == gump) previousFocus = nullptr;
}

bool CWaitingGump::HitTest(int px, int py) {
    // A box with the flag takes hits on its whole rectangle unless hit testing is disabled; the
    // others use the base class test.
    if (hasButton) return hitTestDisabled == 0 && px >= 0 && py >= 0 && px < width && py < height;
    return CGump::HitTest(px, py);
}

void CWaitingGump::OnLeftDown(int px, int py) {
    if (ModalGump != this) BringToFront(false);
    dragging = true;
    dragX = px;
    dragY = py;
}

void CWaitingGump::OnMouseMove(int px, int py) {
    // A box with the button flag stays in place, although a press on it still sets `dragging`.
    if (!dragging || hasButton) return;
    GumpRect area;
    // The box moves by the pointer's distance from the press point: pressed at 10, 10 and now at
    // 14, 12 gives a step of 4, 2.
    MoveClamped(this, px - dragX, py - dragY, true, &area, true);
}

void CWaitingGump::OnLeftUp(int, int) {
    dragging = false;
    SetMouseCaptureGump(nullptr);
}

void CWaitingGump::OnKey(uint32_t code) {
    // Enter takes the same path as the button. The box may be deleted in the call, so nothing of
    // it may be used afterwards.
    if (code == kEnterKey) OnWaitingGumpOk(this);
}

CWaitingGump* ShowWaitingGump(const char* message, CGump* referred, bool button, bool logout, bool frame) {
    // The position of -1, -1 has no effect, because `Build` centres the box. It is made as not
    // busy, so the wait cursor is left alone.
    auto* box = new CWaitingGump(-1, -1, message, referred, false, button, logout, frame);
    ModalGump = box;
    CGump::Attach(box, nullptr);
    return box;
}

CWaitingGump* ShowWaitingGump(const char16_t* message, CGump* referred, bool button, bool logout, bool frame) {
    auto* box = new CWaitingGump(-1, -1, message, referred, false, button, logout, frame);
    ModalGump = box;
    CGump::Attach(box, nullptr);
    return box;
}

void OnWaitingGumpOk(CGump* box) {
    // The kind is checked before the cast below, so null, a gump that is gone or one of another
    // kind is ignored.
    if (box == nullptr || !IsValidObject(box) || !box->IsWaitingGump()) return;
    auto* waiting = static_cast<CWaitingGump*>(box);
    // Brings back the gump the box refers to, provided it still exists, and does so before the box
    // goes.
    if (waiting->referredGump != nullptr && IsValidObject(waiting->referredGump)) waiting->referredGump->visible = 1;
    const GumpBoundary& boundary = GetGumpBoundary();
    boundary.forgetLoginWaitingBox(box);
    if (waiting->logoutOnOk) {
        boundary.logoutToMainMenu();
    } else {
        // The destructor then clears `ModalGump` and returns the focus. On the logout path the box
        // is not deleted here.
        delete waiting;
    }
}
