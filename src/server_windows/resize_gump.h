// CResizeGump, the rubber-band frame with which windows are resized: it follows the pointer within its
// limits and hands the new size to its target at the release.
#pragma once

#include <cstdint>

#include "gumps/gump.h"
#include "gumps/gump_handle.h"

class CDumbGump;

// The frame is as large as its maximum size and draws only its four white edges (dumb gumps 2 pixels
// thick: top, right, bottom, left). Every width is even. It holds the mouse capture from its making to the
// release, and resizes its target then only when the target still lives: the server may close the window
// meanwhile. Main thread only.
class CResizeGump : public CGump {
public:
    /// At (x, y), the given size held to the limits; takes the capture and sizes itself to the last press
    /// point. Not attached.
    CResizeGump(int32_t fx, int32_t fy, int32_t w, int32_t h, int32_t minimumWidth, int32_t minimumHeight,
                int32_t maximumWidth, int32_t maximumHeight, CGump* targetWindow, int32_t passOnValue);
    ~CResizeGump() override;

    /// The children only.
    void Draw(const GumpRect& clip) override;
    /// Never hit.
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    /// Releases the capture, resizes a live target (`Resize`, the window's `ResizeTo`) and closes.
    void OnLeftUp(int px, int py) override;
    void OnMouseOver(int px, int py) override;
    /// The size becomes the point, held to the limits, with an odd width made even.
    void OnMouseMove(int px, int py) override;
    void OnHover() override;
    bool CloseWithAll() const override { return false; }

    /// The window to resize; it may close (and its address go to another window) before the release.
    GumpHandle target;
    int32_t currentWidth = 0;
    int32_t currentHeight = 0;
    int32_t previousWidth = 0;
    int32_t previousHeight = 0;
    int32_t passOn = 0;
    /// Top, right, bottom, left.
    CDumbGump* edges[4] = {};

    static constexpr int32_t kEdgeThickness = 2;

private:
    /// Puts and repaints the edges for the current size.
    void PlaceEdges();
};

/// The frame as the front end's resize grips make it (not attached).
CGump* CreateResizeGump(int32_t fx, int32_t fy, int32_t width, int32_t height, int32_t minWidth, int32_t minHeight,
                        int32_t maxWidth, int32_t maxHeight, CGump* target, int32_t flag);
