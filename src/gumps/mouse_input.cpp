// Pointer input: buttons, wheel, capture and popup rules, and the per-frame hover pass with popup help.
#include "gumps/mouse_input.h"

#include "assets/legacy/allocation.h"
#include "assets/legacy/localisation.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/gump_seams.h"
#include "gumps/context_menu.h"
#include "net/help_request.h"
#include "net/packet_codec.h"
#include "platform/clock.h"
#include "render/cursor.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "world/draw_item.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/world_object.h"

namespace {


// World session: what the last events left behind.
struct MouseState {
    CGump* capture = nullptr;
    CGump* secondCapture = nullptr;
    CGump* lastUnder = nullptr;  // the gump under the pointer at the last hover pass
    uint32_t pressObject = 0;
    int pressX = 0;
    int pressY = 0;
    bool leftDown = false;
    bool rightDown = false;
    bool shiftAtRelease = false;
    bool releasing = false;     // a button's release handler is running
    bool captureGiven = false;  // a gump was given the capture while it ran
};
MouseState g_mouse;

// The popup help's state machine.
struct HoverHelp {
    int state = 0;
    uint32_t time = 0;
    uint32_t object = 0;
    uint32_t lastObject = 0;
    int x = 0;
    int y = 0;
};
HoverHelp g_help;

bool IsLive(const CGump* gump) { return gump != nullptr && IsValidObject(gump); }

/// Hands a button's release to the capture gump. The capture ends with the release, so that a gump that
/// takes a press and never lets go cannot keep every later press; it stays only when the handler gave it
/// again (to itself, as a carried item does, or to a window it opened) or while the other button is still
/// held, whose release ends it in turn.
template <typename Handler>
void ReleaseCapture(bool otherButtonDown, Handler&& handler) {
    const bool outerReleasing = g_mouse.releasing;
    const bool outerGiven = g_mouse.captureGiven;
    g_mouse.releasing = true;
    g_mouse.captureGiven = false;
    handler();
    const bool given = g_mouse.captureGiven;
    g_mouse.releasing = outerReleasing;
    g_mouse.captureGiven = outerGiven || given;
    if (!given && !otherButtonDown) g_mouse.capture = nullptr;
}

/// The point a server gump is told when the pointer left it.
constexpr int kPointerLeft = -1;

/// Stores the event's position and reads back where the pointer points.
void TakePosition(int& x, int& y) {
    SetMousePosition(x, y);
    GetMousePosition(&x, &y);
}

void CloseContextMenuOutside(int x, int y) {
    if (IsContextMenuPending() && !ContextMenuHitTest(x, y)) CloseContextMenu();
}

void ToLocal(const CGump* gump, int x, int y, int& lx, int& ly) {
    lx = x;
    ly = y;
    CGump::ScreenToLocal(gump, lx, ly);
}

/// The deepest gump under a screen point inside one gump (itself or a child), or null when it is hidden
/// or its hit test rejects the point.
CGump* DeepestGumpUnder(CGump* gump, int x, int y) {
    if (gump->visible == 0) return nullptr;
    int lx = 0;
    int ly = 0;
    ToLocal(gump, x, y, lx, ly);
    return gump->HitTest(lx, ly) ? gump->ChildAt(lx, ly, nullptr) : nullptr;
}

/// The draw item at a screen point of the game view; null outside the view.
CDrawItem* PickAtScreenPoint(int x, int y) {
    const int vx = x - GameViewPos.x;
    const int vy = y - GameViewPos.y;
    if (vx < 0 || vy < 0 || vx >= GetGameViewWidth() || vy >= GetGameViewHeight()) return nullptr;
    return GetGumpSeams().pickDrawItem(vx, vy, false, false);
}

uint32_t DynamicObjectAt(int x, int y) {
    CDrawItem* item = PickAtScreenPoint(x, y);
    if (item == nullptr || !item->IsDynamic()) return 0;
    return GetGumpSeams().serialOf(*item);
}

void SendHoverHelpRequest(uint32_t serial) {
    PacketBuffer<16> packet;
    BuildHelpRequestPacket(packet, serial, kHoverHelpRequestValue, GetLanguageCode());
    SendPacket(packet);
}

void RunHoverHelp(int x, int y) {
    const uint32_t now = Platform::TickMs();
    switch (g_help.state) {
        case 0: {
            // 0. Over a dynamic object that is not the last one: wait for the delay.
            g_help.time = now;
            const uint32_t serial = DynamicObjectAt(x, y);
            if (serial != 0 && serial != g_help.lastObject) {
                g_help.lastObject = serial;
                g_help.object = serial;
                g_help.x = x;
                g_help.y = y;
                g_help.state = 1;
            }
            break;
        }
        case 1:
            // 1. A pointer that moves starts over (and may ask about the same object again once at rest).
            if (x != g_help.x || y != g_help.y) {
                g_help.state = 0;
                g_help.lastObject = 0;
            } else if (now - g_help.time >= static_cast<uint32_t>(PopupHelpPreDelay)) {
                g_help.state = 2;
            }
            break;
        case 2:
            // 2. The request, while help is on and the object still exists. The first request of the run
            // settles the help switch from the language.
            UpdatePopupHelpFlag();
            if (PopupHelpEnabled && GetGumpSeams().objectExists(g_help.object))
                SendHoverHelpRequest(g_help.object);
            g_help.time = now;
            g_help.state = 3;
            break;
        case 3:
            // 3. Until the help window opens, or for 2 s.
            if (IsLive(PopupGump) || now - g_help.time >= kPopupHelpWaitMs) g_help.state = 4;
            break;
        default:
            // 4. Back to the start unless the sticky setting holds it.
            if (!PopupHelpSticky) g_help.state = 0;
            break;
    }
    // In every state: a popup closes when the pointer is not strictly inside it, unless it is held or the
    // capture belongs to it.
    if (IsLive(PopupGump) && !IsStrictlyInsidePopup(x, y) && !PopupGumpHeld && !BelongsToPopup(g_mouse.capture))
        ClosePopupGump();
}

}  // namespace


void OnLeftMouseDown(int x, int y) {
    CloseContextMenuOutside(x, y);
    TakePosition(x, y);
    g_mouse.pressObject = 0;
    g_mouse.leftDown = true;
    // The capture takes the press; otherwise the gump under the point takes it and the capture.
    CGump* target = g_mouse.capture;
    if (target == nullptr) target = g_mouse.capture = GumpAtPoint(x, y, nullptr, true);
    bool worldView = false;
    if (IsLive(target)) {
        worldView = target->IsMapGump();  // asked before the call, which may destroy the gump
        int lx = 0;
        int ly = 0;
        ToLocal(target, x, y, lx, ly);
        target->OnLeftDown(lx, ly);
    } else if (target != nullptr) {
        g_mouse.capture = nullptr;
    }
    g_mouse.pressX = x;
    g_mouse.pressY = y;
    // The world object under the press: a dynamic one with no gump there, whatever the world view picks.
    if (target == nullptr) {
        g_mouse.pressObject = DynamicObjectAt(x, y);
    } else if (worldView) {
        CDrawItem* item = PickAtScreenPoint(x, y);
        g_mouse.pressObject = item != nullptr ? GetGumpSeams().serialOf(*item) : 0;
    }
}

void OnLeftMouseUp(int x, int y) {
    CloseContextMenuOutside(x, y);
    TakePosition(x, y);
    g_mouse.leftDown = false;
    g_mouse.shiftAtRelease = GetGumpBoundary().isShiftDown();
    CGump* capture = g_mouse.capture;
    if (capture == nullptr) return;
    if (!IsLive(capture)) {
        g_mouse.capture = nullptr;
        return;
    }
    ReleaseCapture(g_mouse.rightDown, [&] {
        // A gump of the popup takes the release in screen coordinates.
        if (BelongsToPopup(capture)) {
            capture->OnLeftUp(x, y);
            return;
        }
        int lx = 0;
        int ly = 0;
        ToLocal(capture, x, y, lx, ly);
        capture->OnLeftUp(lx, ly);
    });
}

void OnRightMouseDown(int x, int y) {
    CloseContextMenuOutside(x, y);
    TakePosition(x, y);
    g_mouse.rightDown = true;
    CGump* target = g_mouse.capture;
    if (target == nullptr) target = g_mouse.capture = FindGumpAtPoint(x, y);
    if (IsLive(target)) {
        int lx = 0;
        int ly = 0;
        ToLocal(target, x, y, lx, ly);
        target->OnRightDown(lx, ly);
    } else if (target != nullptr) {
        g_mouse.capture = nullptr;
    }
}

void OnRightMouseUp(int x, int y) {
    CloseContextMenuOutside(x, y);
    TakePosition(x, y);
    g_mouse.rightDown = false;
    CGump* capture = g_mouse.capture;
    if (capture != nullptr) {
        if (!IsLive(capture) || BelongsToPopup(capture)) {
            g_mouse.capture = nullptr;
        } else {
            ReleaseCapture(g_mouse.leftDown, [&] {
                int lx = 0;
                int ly = 0;
                ToLocal(capture, x, y, lx, ly);
                capture->OnRightUp(lx, ly);
            });
        }
    }
    // A release strictly inside the popup closes it; on its edge it does not.
    if (IsLive(PopupGump) && IsStrictlyInsidePopup(x, y)) ClosePopupGump();
}

void OnMouseWheel(int notches) {
    int x = 0;
    int y = 0;
    GetMousePosition(&x, &y);
    CloseContextMenuOutside(x, y);
    CGump* target = g_mouse.capture != nullptr ? g_mouse.capture : FindGumpAtPoint(x, y);
    g_mouse.capture = nullptr;
    if (IsLive(target)) {
        int lx = 0;
        int ly = 0;
        ToLocal(target, x, y, lx, ly);
        target->OnWheel(lx, ly, notches);
    }
}

CGump* FindGumpAtPoint(int x, int y) {
    // The modal gump alone: a point that misses it raises it and finds nothing.
    if (IsLive(ModalGump)) {
        CGump* hit = DeepestGumpUnder(ModalGump, x, y);
        if (hit == nullptr) ModalGump->BringToFront(false);
        return hit;
    }
    // Overhead texts let the point through, except item-property labels.
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsLive(gump)) return nullptr;
        if (gump->IsBarkGump() && !gump->IsItemPropGump()) continue;
        if (CGump* hit = DeepestGumpUnder(gump, x, y)) return hit;
    }
    return nullptr;
}

void UpdateMouseHover() {
    // The timer reads the game's state as this pass leaves it.
    RefreshCursorGameState();
    int x = 0;
    int y = 0;
    GetMousePosition(&x, &y);
    RunHoverHelp(x, y);

    // The capture follows the pointer.
    if (g_mouse.capture != nullptr) {
        if (IsLive(g_mouse.capture)) {
            int lx = 0;
            int ly = 0;
            ToLocal(g_mouse.capture, x, y, lx, ly);
            g_mouse.capture->OnMouseMove(lx, ly);
        } else {
            g_mouse.capture = nullptr;
        }
    }

    // Leaving: a server gump that was under the previous point hears it at (-1, -1); the player's hover
    // target; the previous hover gump.
    CGump* under = GumpAtPoint(x, y, nullptr, false);
    if (g_mouse.lastUnder != under) {
        if (IsLive(g_mouse.lastUnder) && g_mouse.lastUnder->IsGenericGump())
            g_mouse.lastUnder->OnMouseOver(kPointerLeft, kPointerLeft);
        g_mouse.lastUnder = under;
    }
    CGump* playerHover = GetGumpSeams().playerHoverGump();
    if (playerHover != nullptr && playerHover != under) GetGumpSeams().clearPlayerHover();
    if (HoverGump != nullptr && HoverGump != under) {
        CGump* const left = HoverGump;
        HoverGump = nullptr;
        if (IsLive(left)) left->OnMouseLeave();
    }

    // Entering: the gump under the pointer, then the capture's per-frame call.
    if (IsLive(under)) {
        HoverGump = under;
        int lx = 0;
        int ly = 0;
        ToLocal(under, x, y, lx, ly);
        under->OnMouseOver(lx, ly);
        if (IsLive(under)) under->OnHover();
    }
    if (IsLive(g_mouse.capture)) g_mouse.capture->OnHover();
}

void SetMouseCaptureGump(CGump* gump) {
    g_mouse.capture = IsLive(gump) ? gump : nullptr;
    if (g_mouse.releasing && g_mouse.capture != nullptr) g_mouse.captureGiven = true;
}

void ReleaseCaptureIfGump(CGump* gump) {
    if (g_mouse.capture == gump) g_mouse.capture = nullptr;
}

void ForgetGumpUnderPointer(const CGump* gump) {
    if (g_mouse.lastUnder == gump) g_mouse.lastUnder = nullptr;
}

bool BelongsToPopup(const CGump* gump) {
    if (PopupGump == nullptr || !IsValidObject(PopupGump)) return false;
    for (const CGump* g = gump; g != nullptr; g = g->parent)
        if (g == PopupGump) return true;
    return false;
}

bool IsStrictlyInsidePopup(int x, int y) {
    if (PopupGump == nullptr || !IsValidObject(PopupGump)) return false;
    int left = 0;
    int top = 0;
    CGump::LocalToScreen(PopupGump, left, top);
    return x > left && y > top && x < left + PopupGump->width && y < top + PopupGump->height;
}

void ClosePopupGump() {
    if (PopupGump == nullptr) return;
    CGump* popup = PopupGump;
    PopupGump = nullptr;
    if (IsValidObject(popup)) delete popup;
}

CGump* GetMouseCaptureGump() { return g_mouse.capture; }

void SetSecondCaptureGump(CGump* gump) { g_mouse.secondCapture = gump; }
CGump* GetSecondCaptureGump() { return g_mouse.secondCapture; }

void GetLastMouseDownPos(int* x, int* y) {
    if (x != nullptr) *x = g_mouse.pressX;
    if (y != nullptr) *y = g_mouse.pressY;
}

uint32_t GetMouseDownObject() { return g_mouse.pressObject; }

void GetWorldPosAtScreenPoint(int x, int y, int* tileX, int* tileY) {
    CDrawItem* item = GetGumpSeams().pickDrawItem(x, y, false, false);
    if (tileX != nullptr) *tileX = item != nullptr ? item->x : -1;
    if (tileY != nullptr) *tileY = item != nullptr ? item->y : -1;
}

bool IsLeftMouseDown() { return g_mouse.leftDown; }
bool IsRightMouseDown() { return g_mouse.rightDown; }
bool WasShiftDownAtLeftRelease() { return g_mouse.shiftAtRelease; }

// Serves tests.
int GetHoverHelpState() { return g_help.state; }

// Serves tests.
void ResetMouseInputState() {
    g_mouse = MouseState{};
    g_help = HoverHelp{};
}
