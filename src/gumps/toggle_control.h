// CToggleControl: an on/off box of gump art with an optional 8-bit label to its right.
#pragma once

#include <cstdint>

#include "gumps/gump.h"

// A child control: made with new, attached under its window by the caller and destroyed with it. The off
// art is `artId`; the surface is the art and the label beside it. A release flips the box unless it is
// disabled and then tells the parent `OnChildKey`(toggle); owners may also write `isOn`, `disabled` or the
// hover arts and call `Redraw`. Main thread only.
class CToggleControl : public CGump {
public:
    /// The parent is not stored. The label (may be null or empty) is drawn once in the bitmap font and hue.
    CToggleControl(int32_t tx, int32_t ty, CGump* parentGump, int32_t offArt, int32_t onArtNumber, int32_t font,
                   int32_t hue, const char* label, uint8_t initialState, int32_t disabledOff, int32_t disabledOn);
    ~CToggleControl() override;

    /// Paints the box part of the surface from the state.
    void Redraw();

    /// The whole surface rectangle, transparent pixels included.
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    /// Hands the release on to the parent, so a right click on the box acts on its window.
    void OnRightUp(int px, int py) override;
    /// The pointer entered (first call) or stays over the box.
    void OnMouseOver(int px, int py) override;
    void OnMouseLeave() override;
    bool IsToggleControl() const override { return true; }

    int32_t onArt = 0;
    int32_t disabledOffArt = 0;
    int32_t disabledOnArt = 0;
    int32_t hoverOffArt = 0;
    int32_t hoverOnArt = 0;
    int32_t pressed = 0;
    int32_t hovered = 0;
    uint8_t isOn = 0;
    int32_t disabled = 0;
};
