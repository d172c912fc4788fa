// CSignGump: a draggable picture with a text laid over it, closed by a right click.
#pragma once

#include <cstdint>

#include "gumps/gump.h"

// One surface of the sign art's size (pitch = width): the art, then the text wrapped into the art's text
// area in bitmap font 1, hue 902. Dragged with the left button, closed by a right release. Main thread only.
class CSignGump : public CGump {
public:
    /// The title is not shown.
    CSignGump(int32_t gx, int32_t gy, int32_t signArt, const char* title, const char* text, CObj* ownerObject);
    ~CSignGump() override;

    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    bool IsSignGump() const override { return true; }

    int32_t dragging = 0;
    int32_t dragX = 0;
    int32_t dragY = 0;
};
