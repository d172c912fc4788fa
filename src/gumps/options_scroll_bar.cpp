// The options scroll bar: its buttons, its three-piece track, its thumb and the hand-over to its window.
#include "gumps/options_scroll_bar.h"

#include <algorithm>

#include "gumps/button_gump.h"
#include "gumps/gump_handle.h"
#include "gumps/mouse_input.h"
#include "gumps/scroll_arrows.h"
#include "gumps/thumb_gump.h"
#include "render/text/gump_art.h"

namespace {

constexpr int kUpCommand = 0;
constexpr int kDownCommand = 1;

}  // namespace

CScrollBarGump::CScrollBarGump(CScrollingWindow* window) : CGump(0, 0, 0, nullptr, 1, 1, 1) {
    kindName = "scroll bar gump";
    MakeSurface(0, 1, 1);
    upButton = MakeScrollArrow(this, kUpArt, kUpPressedArt, kUpCommand);
    downButton = MakeScrollArrow(this, kDownArt, kDownPressedArt, kDownCommand);
    chosenButton = downButton;
    Attach(this, window);
}

CScrollBarGump::~CScrollBarGump() = default;

CScrollingWindow* CScrollBarGump::Window() const {
    // The constructor attached the bar to a scrolling window; nothing else becomes its parent.
    return parent != nullptr && IsValidObject(parent) ? static_cast<CScrollingWindow*>(parent) : nullptr;
}

void CScrollBarGump::DrawTrack() {
    GumpSurface& surface = *surfaces[0].surface;
    const GumpArtSize top = GumpArtSizeOf(kTopCapArt);
    const GumpArtSize middle = GumpArtSizeOf(kMiddleArt);
    const GumpArtSize bottom = GumpArtSizeOf(kBottomCapArt);
    DrawGumpArt(CopySpan, kTopCapArt, 0, 0, surface.Pixels(), surface.width, surface.height);
    // The middle pieces stop at the bottom cap's line; the last one is cut there. A piece of no height
    // would never advance.
    const int line = height - bottom.height;
    const GumpRect clip{0, 0, width, std::max(line, 0)};
    if (middle.height > 0) {
        for (int ty = top.height; ty < line; ty += middle.height)
            DrawGumpArtClipped(CopySpan, kMiddleArt, clip, 0, ty, surface.Pixels(), surface.width, surface.height);
    }
    DrawGumpArt(CopySpan, kBottomCapArt, 0, line, surface.Pixels(), surface.width, surface.height);
}

void CScrollBarGump::SetBounds(int32_t bx, int32_t by, int32_t barHeight) {
    // 1. The place; the old track goes.
    x = restoreX = bx;
    y = restoreY = by;
    // 2. As wide as the top cap, as high as asked; 3-5. the track.
    width = std::max(GumpArtWidth(kTopCapArt), 1);
    height = std::max(barHeight, 1);
    stride = GumpStride(width);
    MakeSurface(0, width, height);
    DrawTrack();
    // 6-7. The down button at the bottom, a new thumb between the buttons.
    thumb = RebuildScrollThumb(this, upButton, downButton, thumb, kThumbArt);
}

void CScrollBarGump::SetThumbPosition(int32_t position, int32_t range) {
    SetScrollThumbPosition(thumb, position, range);
}

void CScrollBarGump::OnLeftDown(int px, int py) {
    chosenButton = ScrollArrowForPress(upButton, downButton, thumb != nullptr ? thumb->y : 0, py);
    pressed = 1;
    PassToScrollArrow(chosenButton, px, py, true);
}

void CScrollBarGump::OnLeftUp(int px, int py) {
    pressed = 0;
    SetMouseCaptureGump(nullptr);
    PassToScrollArrow(chosenButton, px, py, false);
}

void CScrollBarGump::OnHover() {
    if (pressed != 0) chosenButton->OnHover();
}

void CScrollBarGump::OnCommand(int commandIdentifier) {
    if (CScrollingWindow* window = Window()) window->ScrollByButton(commandIdentifier == kDownCommand ? 1 : 0, this);
}

void CScrollBarGump::OnThumbMoved(int position, int range, CGump*) {
    if (CScrollingWindow* window = Window()) window->ScrollToThumb(position, range, this);
}
