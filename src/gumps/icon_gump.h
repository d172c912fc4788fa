// CIconGump: the base of the small free-standing pictures on the desktop (spell, skill and ability icons,
// the dice, the item properties icon): one picture, dragging, the double click and closing by right click.
#pragma once

#include <cstdint>

#include "gumps/gump.h"

// An icon has one surface of exactly its width and height (made by the derived constructor; transparent
// pixels are 0) and no children. A press moves the icon with the pointer at once; a second press within
// the double-click time of the first activates it on the release, unless the first press was held past
// that time (a drag). The action is the one virtual operation `Activate` that the kinds fill in. The icon
// is created with new and attached by its creator; it lives until a right click or the end of the gump
// list, and the bulk closers leave it open. Main thread only.
class CIconGump : public CGump {
public:
    /// A gump in its default state at (gx, gy): one empty surface slot, the click state idle, no owner.
    CIconGump(int32_t gx, int32_t gy);
    ~CIconGump() override;

    /// The surface copied to the icon's screen place; pixels of value 0 are skipped.
    void Draw(const GumpRect& clip) override;
    /// Any point of the surface rectangle, transparent pixels included.
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    /// Releases the capture and destroys the icon.
    void OnRightUp(int px, int py) override;
    /// Sets the default pointer.
    void OnMouseOver(int px, int py) override;
    /// While pressed, the icon follows the pointer (kept on the screen).
    void OnMouseMove(int px, int py) override;
    /// Expires a first click once the double-click time has passed; a press still held is a drag.
    void OnHover() override;
    bool CloseWithAll() const override { return false; }

    /// The action of a double click, at the local release point; nothing in the base.
    virtual void Activate(int px, int py);
    /// The kind's index (the skill, spell or ability the icon stands for), which the desktop layout
    /// stores; 0 in the base.
    virtual int32_t IconIndex() const { return 0; }

    /// Makes the one surface w x h (cleared) and sizes the icon to it; for the derived constructors.
    void MakeIconSurface(int32_t w, int32_t h);

    // ---- Fields, in their documented order (the press point is the base's `pressX`, `pressY`) ----
    /// The button stayed down past the double-click time: its release does nothing.
    int32_t dragged = 0;
    /// The left button is down on the icon.
    int32_t pressed = 0;
    /// Millisecond clock at the first press of a possible double click.
    uint32_t firstClickTime = 0;
    /// 0 idle, 1 one press seen and the double-click time running, 2 second press seen.
    int32_t clickState = 0;
};
