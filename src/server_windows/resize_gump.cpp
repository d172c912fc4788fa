// The resize frame: limits, the edges that follow the pointer, and the release.
#include "server_windows/resize_gump.h"

#include <algorithm>
#include <memory>

#include "gumps/dumb_gump.h"
#include "gumps/mouse_input.h"
#include "render/colors.h"
#include "render/cursor.h"

namespace {

// Runs one resize drag: a four-edged outline follows the pointer, and its final size goes to the
// target window. The constructor limits the starting size, creates the edges and takes the mouse
// capture, in that order, because its own call to OnMouseMove already moves the edges. Each later
// move updates the current size and has PlaceEdges rebuild the outline from it. OnLeftUp applies
// the size and deletes the frame, so the frame must live on the heap.
int32_t MakeEven(int32_t value) { return value % 2 != 0 ? value + 1 : value; }

CDumbGump* WhiteEdge() { return new CDumbGump(0, 0, 0, 1, 1, 0, nullptr, -1); }

}  // namespace

CResizeGump::CResizeGump(int32_t fx, int32_t fy, int32_t w, int32_t h, int32_t minimumWidth, int32_t minimumHeight,
                         int32_t maximumWidth, int32_t maximumHeight, CGump* targetWindow, int32_t passOnValue)
    : CGump(fx, fy, 0, nullptr, 0, MakeEven(maximumWidth), maximumHeight) {
    kindName = "resize gump";
    target = targetWindow;
    passOn = passOnValue;
    // 1. Even widths; the size held to the limits.
    maxWidth = MakeEven(maximumWidth);
    maxHeight = maximumHeight;
    minWidth = MakeEven(minimumWidth);
    minHeight = minimumHeight;
    // The upper bound is raised to the lower one because std::clamp needs ordered bounds. With
    // limits 201 and 150, minWidth is 202, the upper bound becomes 202, and any width gives 202.
    currentWidth = std::clamp(MakeEven(w), minWidth, std::max(minWidth, maxWidth));
    currentHeight = std::clamp(h, minHeight, std::max(minHeight, maxHeight));
    previousWidth = currentWidth;
    previousHeight = currentHeight;
    for (CDumbGump*& edge : edges) {
        edge = WhiteEdge();
        CGump::Attach(edge, this);
    }
    PlaceEdges();
    // The size at the press on the handle (the pointer is still there), then the pointer belongs to the
    // frame.
    int px = 0;
    int py = 0;
    GetMousePosition(&px, &py);
    ScreenToLocal(this, px, py);
    OnMouseMove(px, py);
    SetMouseCaptureGump(this);
}

// Covers a frame destroyed without a release, which would otherwise leave the capture on a dead
// gump.
CResizeGump::~CResizeGump() { ReleaseCaptureIfGump(this); }

void CResizeGump::PlaceEdges() {
    const int32_t t = kEdgeThickness;
    const struct {
        int32_t x, y, w, h;
    } places[4] = {
        {0, 0, currentWidth, t},
        {currentWidth - t, 0, t, currentHeight},
        {0, currentHeight - t, currentWidth, t},
        {0, 0, t, currentHeight},
    };
    const uint16_t white = MakeColor(255, 255, 255);
    for (int i = 0; i < 4; ++i) {
        CDumbGump* edge = edges[i];
        if (edge == nullptr || !IsValidObject(edge)) continue;
        edge->x = places[i].x;
        edge->y = places[i].y;
        edge->width = std::max(places[i].w, 1);
        edge->height = std::max(places[i].h, 1);
        edge->stride = edge->width;
        if (edge->surfaces.empty()) edge->surfaces.resize(1);
        // The edge's length changes with the size, so each call makes a new surface and frees the
        // old one.
        edge->surfaces[0].surface = std::make_unique<GumpSurface>(edge->width, edge->height);
        std::fill(edge->surfaces[0].surface->pixels.begin(), edge->surfaces[0].surface->pixels.end(), white);
    }
}

void CResizeGump::Draw(const GumpRect& clip) {
    if (visible == 0) return;
    for (CGump* child = lastChild; child != nullptr; child = child->prev) {
        if (!IsValidObject(child)) break;
        child->Draw(clip);
    }
}

// The frame spans its maximum size, so a hit here would cover the windows below; its own input
// comes through the capture.
bool CResizeGump::HitTest(int, int) { return false; }

void CResizeGump::OnLeftDown(int, int) {}

void CResizeGump::OnMouseOver(int, int) {}

void CResizeGump::OnHover() {}

void CResizeGump::OnMouseMove(int px, int py) {
    previousWidth = currentWidth;
    previousHeight = currentHeight;
    // Rounding after the clamp cannot pass the limit, since both bounds are even: 399 under a
    // limit of 400 becomes 400.
    currentWidth = MakeEven(std::clamp(px, minWidth, std::max(minWidth, maxWidth)));
    currentHeight = std::clamp(py, minHeight, std::max(minHeight, maxHeight));
    PlaceEdges();
}

void CResizeGump::OnLeftUp(int, int) {
    ReleaseCaptureIfGump(this);
    // The handle gives null once the target is gone, and then the size is dropped. Deletion comes
    // last because the call reads members.
    if (CGump* window = target.Get()) window->Resize(currentWidth, currentHeight, passOn);
    delete this;
}

CGump* CreateResizeGump(int32_t fx, int32_t fy, int32_t width, int32_t height, int32_t minWidth, int32_t minHeight,
                        int32_t maxWidth, int32_t maxHeight, CGump* target, int32_t flag) {
    return new CResizeGump(fx, fy, width, height, minWidth, minHeight, maxWidth, maxHeight, target, flag);
}
