// The shared frame behaviour of the chat windows: drag, minimised image, double-click restore, hit test.
#include "chat/chat_window_frame.h"

#include <algorithm>
#include <memory>

#include "chat/chat_window_layout.h"
#include "gumps/chat_text_box.h"
#include "gumps/double_click_time.h"
#include "gumps/gump.h"
#include "gumps/mouse_input.h"
#include "platform/clock.h"
#include "render/spans.h"
#include "render/text/gump_art.h"

void BuildChatMinimisedImage(CGump& window, bool marked) {
    // The image lives in slot 1, so with fewer than two slots nothing changes, the minimised size
    // included.
    if (window.surfaces.size() < 2) return;
    const int32_t w = GumpArtWidth(kChatMinimisedArt);
    const int32_t h = GumpArtHeight(kChatMinimisedArt);
    auto& slot = window.surfaces[1].surface;
    // A missing art measures 0 by 0; the surface is still made 1 by 1.
    slot = std::make_unique<GumpSurface>(std::max(w, 1), std::max(h, 1));
    DrawGumpArt(CopySpan, kChatMinimisedArt, 0, 0, slot->Pixels(), slot->width, slot->height);
    if (marked)
        DrawGumpArt(CopySpanTransparent, kChatAlertArt, 0, 0, slot->Pixels(), slot->width, slot->height);
    window.minimizedWidth = slot->width;
    window.minimizedHeight = slot->height;
}

void ChatWindowLeftDown(CGump& window, ChatWindowPress& press, int px, int py) {
    window.BringToFront(false);
    // Dragging starts in both states of the window, but the click count below runs only on the
    // minimised image.
    press.dragging = true;
    press.pressX = px;
    press.pressY = py;
    if (window.minimized == 0) return;
    if (press.clickState == 0) {
        press.clickState = 1;
        // Only the first press is timed. The second press does not check the time itself: it
        // relies on ChatWindowHover having put clickState back to 0 when the double-click time ran
        // out, so the hover pass must keep running between presses.
        press.firstPressTime = Platform::TickMs();
    } else if (press.clickState == 1) {
        press.clickState = 2;
    }
}

void ChatWindowHover(ChatWindowPress& press) {
    // A wait of exactly the double-click time still leaves the first click counting.
    if (press.clickState != 1 || Platform::TickMs() - press.firstPressTime <= kDoubleClickTimeMs) return;
    press.clickState = 0;
    // A button still held at this point makes the press a drag, even if the mouse has not moved; a
    // button already released just loses its click.
    if (press.dragging) press.moved = true;
}

void ChatWindowMouseMove(CGump& window, const ChatWindowPress& press, int px, int py) {
    // The press point is not advanced during the drag, so the difference is measured from the spot
    // first grabbed.
    if (press.dragging)
        CGump::MoveClamped(&window, px - press.pressX, py - press.pressY, true, nullptr, true);
}

ChatReleaseResult ChatWindowLeftUp(CGump& window, ChatWindowPress& press, bool& alertMark) {
    press.dragging = false;
    ReleaseCaptureIfGump(&window);
    // This release ends a drag, so it must not count as a click; the next press starts again from
    // 0.
    if (press.moved) {
        press.moved = false;
        press.clickState = 0;
        return ChatReleaseResult::Done;
    }
    // The restore waits for the second release: press (0 to 1), release (stays 1), press (1 to 2),
    // release (back to 0 and restored).
    if (press.clickState == 2) {
        press.clickState = 0;
        if (window.minimized != 0) {
            window.Maximize();
            alertMark = false;
            // The image is redrawn without the mark now, so that the next minimising does not show
            // an old alert.
            BuildChatMinimisedImage(window, false);
        }
        return ChatReleaseResult::Done;
    }
    return window.minimized != 0 ? ChatReleaseResult::Done : ChatReleaseResult::Continue;
}

bool ChatWindowHitTest(CGump& window, int px, int py) {
    if (window.minimized != 0) {
        if (window.surfaces.size() < 2 || window.surfaces[1].surface == nullptr) return false;
        const GumpSurface& image = *window.surfaces[1].surface;
        if (px < 0 || py < 0 || px >= image.width || py >= image.height) return false;
        // A pixel of value 0 is a miss, so the window is hit only on the drawn shape of the image.
        return image.At(px, py) != 0;
    }
    for (CGump* child = window.firstChild; child != nullptr; child = child->next) {
        // The walk ends at an invalid child, because its next pointer must not be followed.
        if (!IsValidObject(child)) break;
        if (child->visible != 0 && child->HitTest(px - child->x, py - child->y)) return true;
    }
    // The window's own area does not count: a point that no visible child claims is a miss.
    return false;
}

CButtonGump* MakeChatWindowButton(CGump* window, int32_t art, int32_t pressedArt, ButtonCallback action) {
    auto* button = new CButtonGump(0, 0, window, CButtonGump::kPush, 0, action, art, pressedArt, 0);
    CGump::Attach(button, window);
    return button;
}

void MoveChatChild(CGump* child, const ChatPlace& place) {
    child->x = child->restoreX = place.x;
    child->y = child->restoreY = place.y;
}

void PlaceChatBox(ChatTextBox* box, const ChatPlace& place) {
    box->SetBounds(place.x, place.y, place.width, place.height);
}

void BuildChatStrips(ChatBorder* const* borders, const ChatStrip* strips, int32_t count) {
    constexpr int32_t kEdgeArt = 2700;
    constexpr int32_t kSideArt = 2701;
    // Borders and strips are paired by index, so both arrays need at least count elements in the
    // same order.
    for (int32_t i = 0; i < count; ++i) {
        const ChatStrip& strip = strips[i];
        borders[i]->BuildTiledStrip(strip.vertical, strip.vertical ? kSideArt : kEdgeArt, strip.x, strip.y,
                                    strip.length);
    }
}
