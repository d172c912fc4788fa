// The scroll bars' shared arrow buttons.
#include "gumps/scroll_arrows.h"

#include "gumps/button_gump.h"
#include "gumps/thumb_gump.h"

namespace {

/// An arrow's act: the bar hears its command id.
void ArrowActed(CGump* bar) {
    if (bar != nullptr) bar->OnCommand(bar->commandId);
}

}  // namespace

CButtonGump* MakeScrollArrow(CGump* bar, int32_t art, int32_t pressedArt, int command) {
    auto* button = new CButtonGump(0, 0, bar, CButtonGump::kRepeat, 0, ArrowActed, art, pressedArt, 0);
    button->buttonId = command;
    button->hasButtonId = 1;
    CGump::Attach(button, bar);
    return button;
}

CButtonGump* ScrollArrowForPress(CButtonGump* up, CButtonGump* down, int32_t thumbTop, int py) {
    return py < thumbTop ? up : down;
}

void PassToScrollArrow(CButtonGump* arrow, int px, int py, bool press) {
    // The arrow is a child of the bar: its coordinates are the bar's less its place.
    const int ax = px - arrow->x;
    const int ay = py - arrow->y;
    if (press) {
        arrow->OnLeftDown(ax, ay);
    } else {
        arrow->OnLeftUp(ax, ay);
    }
}

CThumbGump* RebuildScrollThumb(CGump* bar, CButtonGump* up, CButtonGump* down, CThumbGump* oldThumb, int32_t thumbArt) {
    down->y = bar->height - down->height;
    delete oldThumb;
    auto* thumb = new CThumbGump(0, up->height, true, down->y, bar, thumbArt);
    CGump::Attach(thumb, bar);
    return thumb;
}

void SetScrollThumbPosition(CThumbGump* thumb, int32_t value, int32_t range) {
    if (thumb != nullptr) thumb->SetPosition(value, range == 0 ? 1 : range);
}
