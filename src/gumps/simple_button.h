// SimpleButton: an art button with normal, hover and pressed art that reports to a NotifyTarget.
#pragma once

#include <cstdint>

#include "gumps/gump.h"
#include "gumps/notify_target.h"

// A child control with one surface, used for hit testing; the deriving control sets the arts, the size and
// the target (all zero at creation). The release tells the target its code after the button is repainted;
// the target may destroy the button. Main thread only.
class SimpleButton : public CGump {
public:
    SimpleButton(int32_t bx, int32_t by, int32_t w, int32_t h);
    ~SimpleButton() override;

    /// Clears the surface and paints the current art at (10, 7).
    virtual void Redraw();
    /// The art the state asks for: pressed, else hovered, else normal.
    int32_t CurrentArt() const;

    /// Draws the current art at the button's screen position, clipped, with transparency.
    void Draw(const GumpRect& clip) override;
    /// Inside, the first column and row excluded.
    bool HitTest(int px, int py) override;
    void OnMouseOver(int px, int py) override;
    void OnMouseLeave() override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    bool CloseWithAll() const override { return false; }

    NotifyTarget* notifyTarget = nullptr;
    int32_t notifyCode = 0;
    uint8_t pressed = 0;
    uint8_t hover = 0;
    int32_t pressedArt = 0;
    int32_t hoverArt = 0;
    int32_t normalArt = 0;

    /// Where the art sits on the button's surface.
    static constexpr int kArtX = 10;
    static constexpr int kArtY = 7;
};
