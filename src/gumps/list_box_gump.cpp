// The list box: the scroll choice laid out for the creation pages, the pick and the right click.
#include "gumps/list_box_gump.h"

#include "gumps/button_gump.h"
#include "gumps/mouse_input.h"
#include "gumps/thumb_gump.h"

namespace {

// The scroll bar: this far in from the right edge, the thumb from this y down to this far above the bottom.
constexpr int kBarInset = 20;
constexpr int kThumbTop = 21;
constexpr int kThumbBottomInset = 21;
// The rows rectangle.
constexpr int kRowsLeft = 20;
constexpr int kRowsTop = 10;
constexpr int kRowsRightInset = 20;
constexpr int kRowsBottomInset = 25;

}  // namespace

ListBoxGump::ListBoxGump(CGump* ownerWindow, int32_t art, int32_t w, int32_t h)
    : CScrollChoiceGump(ownerWindow, art, 0, 0, w, h, nullptr, false, false) {
    kindName = "scrollchoice gump";
    firstRow = 0;
    textRect = GumpRect{kRowsLeft, kRowsTop, w - kRowsRightInset, h - kRowsBottomInset};
    // The base's bar sits one pixel lower; this list's arrows touch its top and bottom.
    scrollX = w - kBarInset + 1;
    scrollTop = 0;
    scrollBottom = h - kThumbBottomInset;
    if (thumb != nullptr) {
        thumb->x = thumb->minX = thumb->maxX = w - kBarInset;
        thumb->y = thumb->minY = kThumbTop;
        thumb->maxY = h - kThumbBottomInset - thumb->height;
    }
    if (upButton != nullptr) {
        upButton->x = w - kBarInset;
        upButton->y = 0;
    }
    if (downButton != nullptr) {
        downButton->x = w - kBarInset;
        downButton->y = h - kThumbBottomInset;
    }
    LayoutItems();
}

ListBoxGump::~ListBoxGump() = default;

int32_t ListBoxGump::Pick(int px, int py) {
    if (px < textRect.left || px > textRect.right || py < textRect.top || py > textRect.bottom) return -1;
    const int32_t row = (py - textRect.top) / LineHeight() + firstRow;
    if (row >= count) return row;
    visible = 0;
    if (notifyTarget != nullptr) {
        pickedRow = row;
        // The target may destroy the list: nothing of it is touched after.
        NotifyTarget* const target = notifyTarget;
        target->Notify(notifyCode);
    }
    return row;
}

void ListBoxGump::ChooseAt(int px, int py) { Pick(px, py); }

void ListBoxGump::OnRightUp(int, int) {
    if (closeOnRightClick == 0) return;
    SetMouseCaptureGump(nullptr);
    dismissed = 1;
    visible = 0;
}
