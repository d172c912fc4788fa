// The drag, release and resize steps the movable text windows share.
#include "server_windows/window_moves.h"

#include <cstdlib>

#include "gumps/double_click_time.h"
#include "gumps/gump.h"
#include "gumps/mouse_input.h"
#include "gumps/thumb_gump.h"
#include "platform/clock.h"
#include "assets/legacy/allocation.h"

// Turns mouse events into window moves, a double-click restore and a track-repeat signal, using
// counters the calling window owns and passes by reference. A first press sets `clickState` to 1
// and a second sets it to 2, on which the release restores a minimised window. Dragging, or a
// hover after the double-click time, puts it back to 0, so the hover step must keep running
// between clicks.
void PressWindow(CGump& window, int px, int py, int32_t& pressed, int32_t& clickState, uint32_t& firstClickTime) {
    window.BringToFront(false);
    window.pressX = px;
    window.pressY = py;
    pressed = 1;
    if (clickState == 1) {
        clickState = 2;
    } else {
        clickState = 1;
        firstClickTime = Platform::TickMs();
    }
}

// With a distance of 4, an offset of 4 does nothing and 5 starts the drag, which then lasts until
// release even if the pointer returns.
void DragPressedWindow(CGump& window, int px, int py, int32_t dragDistance, int32_t& dragging, int32_t& clickState) {
    if (std::abs(px - window.pressX) > dragDistance || std::abs(py - window.pressY) > dragDistance) {
        dragging = 1;
        clickState = 0;
    }
    if (dragging == 0) return;
    GumpRect area;
    CGump::MoveClamped(&window, px - window.pressX, py - window.pressY, true, &area, true);
}

void ReleasePressedWindow(CGump& window, int32_t& pressed, int32_t& dragging, int32_t& clickState) {
    pressed = 0;
    if (dragging != 0) {
        dragging = 0;
        clickState = 0;
    } else if (clickState == 2) {
        clickState = 0;
        if (window.minimized != 0) {
            window.Maximize();
            window.currentSurface = 0;
        }
    }
    ReleaseCaptureIfGump(&window);
}

// True on every second call while pressed: counter 0 gives false, 1 gives true.
bool HoverPressedWindow(int32_t pressed, int32_t& repeatCounter, int32_t& clickState, uint32_t firstClickTime,
                        int32_t& dragging) {
    bool runTrack = false;
    if (pressed != 0) {
        runTrack = repeatCounter % 2 == 1;
        ++repeatCounter;
    }
    // Unsigned subtraction stays right when the tick count wraps. A press held this long becomes a
    // drag without passing the distance.
    if (clickState == 1 && Platform::TickMs() - firstClickTime > kDoubleClickTimeMs) {
        clickState = 0;
        if (pressed != 0) dragging = 1;
    }
    return runTrack;
}

// The qualified call skips the window's own override, which could otherwise recurse through here.
bool HitBackgroundOrChildren(CGump& window, int px, int py) {
    if (window.CGump::HitTest(px, py)) return true;
    for (CGump* child = window.firstChild; child != nullptr; child = child->next) {
        if (!IsValidObject(child)) break;
        if (child->visible != 0 && child->HitTest(px - child->x, py - child->y)) return true;
    }
    return false;
}

// Call before the window takes its new size. Widening 200 to 260 moves a child at 150 to 210; one
// at 100 stays.
void MoveChildrenWithEdges(CGump& window, CThumbGump* thumb, CGump* pinned, int32_t newWidth, int32_t newHeight) {
    const int32_t dw = newWidth - window.width;
    const int32_t dh = newHeight - window.height;
    for (CGump* child = window.firstChild; child != nullptr; child = child->next) {
        if (!IsValidObject(child)) break;
        if (thumb != nullptr && child == thumb) {
            thumb->x += dw;
            thumb->minX += dw;
            thumb->maxX += dw;
            // Only the lower limit moves, so the thumb's travel grows with the height.
            thumb->maxY += dh;
        } else if (pinned != nullptr && child == pinned) {
            child->x += dw;
            child->y += dh;
        } else {
            if (child->x > window.width / 2) child->x += dw;
            if (child->y > window.height / 2) child->y += dh;
        }
    }
}

void CResizeGripButton::OnLeftDown(int px, int py) {
    CButtonGump::OnLeftDown(px, py);
    // Cleared after the base press, so the grip acts at once and isn't left held.
    held = 0;
    currentSurface = 0;
    Act();
}
