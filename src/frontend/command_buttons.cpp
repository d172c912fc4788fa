// Command buttons and resize grips.
#include "frontend/command_buttons.h"

#include <algorithm>

#include "gumps/gump.h"
#include "render/back_buffer.h"
#include "frontend/frontend_boundary.h"

namespace {

// Passes a pressed button's command on to its window, and lays a resize frame over a window whose
// grip was pressed. The three grip actions differ only in the limits they work out;
// OpenResizeFrame takes these and gets the frame itself through the front end boundary. No state
// is kept here between calls.
constexpr int kColumnMinHeight = 220;
constexpr int kMessageColumnMinHeight = 260;
constexpr int kBottomGap = 20;
constexpr int kFreeMinWidth = 93;
constexpr int kFreeMinHeight = 98;

/// A window nearer the screen's edge than the least size may still be made that size: the maximum never
/// falls below the minimum (the frame is as large as the maximum).
void OpenResizeFrame(CGump* window, int minWidth, int minHeight, int maxWidth, int maxHeight) {
    if (window == nullptr || !IsValidObject(window)) return;
    CGump* frame = GetFrontEndBoundary().createResizeGump(window->x, window->y, window->width, window->height,
                                                          minWidth, minHeight, std::max(maxWidth, minWidth),
                                                          std::max(maxHeight, minHeight), window, 0);
    if (frame == nullptr) return;
    GumpSurfaceSlot slot;
    slot.surface = std::make_unique<GumpSurface>(window->width, window->height);
    // A frame that already has a surface keeps it, and the blank one made here is dropped.
    if (frame->surfaces.empty()) frame->surfaces.push_back(std::move(slot));
    CGump::Attach(frame, nullptr);
}

}  // namespace

void OnCommandButton(CGump* window) {
    if (window == nullptr || !IsValidObject(window)) return;
    window->OnCommand(window->commandId);
}

void OnResizeColumn(CGump* window) {
    // OpenResizeFrame checks again, but the window's fields are read for its arguments before
    // that, so the check is needed here too.
    if (window == nullptr || !IsValidObject(window)) return;
    // The same width as minimum and maximum leaves only the height free. On a screen 480 high, a
    // window at y = 100 can grow to 480 - 100 - 20 = 360.
    OpenResizeFrame(window, window->width, kColumnMinHeight, window->width,
                    GetScreenHeight() - window->y - kBottomGap);
}

void OnResizeMessageColumn(CGump* window) {
    if (window == nullptr || !IsValidObject(window)) return;
    OpenResizeFrame(window, window->width, kMessageColumnMinHeight, window->width,
                    GetScreenHeight() - window->y - kBottomGap);
}

void OnResizeFree(CGump* window) {
    if (window == nullptr || !IsValidObject(window)) return;
    // On a screen 640 wide, a window at x = 600 leaves 40, which OpenResizeFrame raises to the
    // minimum of 93.
    OpenResizeFrame(window, kFreeMinWidth, kFreeMinHeight, GetScreenWidth() - window->x,
                    GetScreenHeight() - window->y);
}
