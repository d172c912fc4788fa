// The chat scroll bar: its arrows, its track, its thumb and the reports to its parent.
#include "gumps/chat_scroll_bar.h"

#include <algorithm>

#include "gumps/button_gump.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "gumps/scroll_arrows.h"
#include "gumps/thumb_gump.h"
#include "render/text/gump_art.h"

namespace {

constexpr int kUpCommand = 0;
constexpr int kDownCommand = 1;

}  // namespace

// The bar has no thumb and only a 1 by 1 surface until `SetBounds` runs.
ChatScrollBar::ChatScrollBar(CGump* parentGump) : ChatControl(0, 0, 0, nullptr, 1, 1, 1) {
    kindName = "chat scroll bar";
    MakeSurface(0, 1, 1);
    upButton = MakeScrollArrow(this, kUpArt, kUpPressedArt, kUpCommand);
    downButton = MakeScrollArrow(this, kDownArt, kDownPressedArt, kDownCommand);
    Attach(this, parentGump);
}

ChatScrollBar::~ChatScrollBar() = default;

// The old thumb is replaced, so pointers to it must not be kept, and its scroll position is not
// carried over: the owner has to send `SetThumbPosition` again.
void ChatScrollBar::SetBounds(int32_t bx, int32_t by, int32_t barHeight) {
    x = restoreX = bx;
    y = restoreY = by;
    width = std::max(GumpArtWidth(kTrackArt), 1);
    height = std::max(barHeight, 1);
    stride = GumpStride(width);
    MakeSurface(0, width, height);
    TileArtOverSurface(kTrackArt, *surfaces[0].surface);
    thumb = RebuildScrollThumb(this, upButton, downButton, thumb, kThumbArt);
}

void ChatScrollBar::SetThumbPosition(int32_t value, int32_t range) {
    SetScrollThumbPosition(thumb, value, range);
}

void ChatScrollBar::OnLeftDown(int px, int py) {
    // With the thumb at y 60, a press at 100 lies below it and goes to the down arrow. Without a
    // thumb, 0 stands in for its position.
    pressedButton = ScrollArrowForPress(upButton, downButton, thumb != nullptr ? thumb->y : 0, py);
    pressed = 1;
    PassToScrollArrow(pressedButton, px, py, true);
}

void ChatScrollBar::OnLeftUp(int px, int py) {
    pressed = 0;
    ReleaseCaptureIfGump(this);
    // The press is cleared before the arrow hears of the release, so the bar is already at rest if
    // the arrow's action leads back to it.
    CButtonGump* const button = pressedButton;
    pressedButton = nullptr;
    if (button != nullptr) PassToScrollArrow(button, px, py, false);
}

// Hovering reaches the arrow only while the press lasts, which lets a held arrow go on acting.
void ChatScrollBar::OnHover() {
    if (pressed != 0 && pressedButton != nullptr) pressedButton->OnHover();
}

void ChatScrollBar::OnThumbMoved(int position, int range, CGump*) {
    if (ChatControl* owner = ParentControl()) owner->OnBarThumbMoved(position, range, this);
}

// Any id other than the down arrow's counts as up.
void ChatScrollBar::OnCommand(int commandIdentifier) {
    if (ChatControl* owner = ParentControl()) owner->OnBarArrow(commandIdentifier == kDownCommand ? 1 : 0, this);
}
