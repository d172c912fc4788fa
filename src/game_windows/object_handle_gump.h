// CObjectHandleGump: the name plate over a world object while Ctrl and Shift are held; it shows the
// object's name, follows it on screen and passes clicks, double clicks and drags on to it.
#pragma once

#include <cstdint>
#include <string>

#include "gumps/gump.h"

class CMobile;

// The gump framework makes the plates and keeps them in its registry by serial (gumps/object_handles.h);
// this class draws and places them and turns the mouse into the world view's gestures. A plate keeps its
// object's serial, never a pointer: it may outlive the object, and every use looks the object up again.
// A plate that must end while a walk is under way (its drawing, its placement) leaves through the
// registry's deferred destruction. Main thread only.
class CObjectHandleGump : public CGump {
public:
    static constexpr int32_t kWidth = 142;
    static constexpr int32_t kHeight = 20;
    /// The nine frame arts, 9400-9408.
    static constexpr int32_t kFrameArt = 9400;
    /// The text: Unicode font 1 in white.
    static constexpr int kTextFont = 1;
    static constexpr uint16_t kTextColour = 0x7FFF;
    /// A press that moves more than this many pixels on either axis starts a drag.
    static constexpr int kDragDistance = 4;

    /// Remembers the object's serial and becomes its plate; draws the frame; a mobile is asked for its name
    /// (0x98) and framed in its notoriety hue, any other object shows its title, display or tile name.
    explicit CObjectHandleGump(CObj* object);
    /// Clears the object's back reference when the object still exists and names this plate, and leaves the
    /// registry.
    ~CObjectHandleGump() override;

    void Draw(const GumpRect& clip) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    /// The pointer over the plate: the target cursor while one is up, else the automatic cursor.
    void OnMouseOver(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnHover() override;
    bool AcceptsObjects() const override { return true; }
    bool UsesTransparency() const override { return true; }
    bool IsObjectHandleGump() const override { return true; }

    /// `PlaceOverObject`: centred above the object's screen rectangle; a mobile moves only when forced or
    /// when its body changed; a plate under the pointer stays; an object out of view ends the plate.
    void PlaceOverObject(bool force);
    /// `SetText`: the 8-bit text widened, then `SetTextWide`.
    void SetText(const char* text);
    /// `SetTextWide`: the frame and the text, cut with "..." while it is too wide.
    void SetTextWide(const std::u16string& text);

    /// The text as drawn (after any cut).
    const std::u16string& Text() const { return text_; }

    // ---- Fields, in their documented order ----
    uint32_t serial = 0;
    uint8_t leftDown = 0;
    int32_t clickState = 0;  ///< 0 idle, 1 a press waits for the double-click time, 2 a second press came
    uint32_t clickTime = 0;
    uint8_t dragged = 0;
    uint32_t body = 0;  ///< the mobile's body when last placed

private:
    void DrawFrame(int32_t hue);
    /// The single-click action: the target cursor's answer, else the context menu.
    void ClickAction();

    int32_t frameHue_ = 0;
    int pressX_ = 0;
    int pressY_ = 0;
    std::u16string text_;
};

/// The world view's rule for a plate: the object's screen rectangle meets the visible world.
bool ObjectRectMeetsView(const CObj& object);

/// What the gump framework asks of the plates: a new plate for an object (not attached, not placed), its
/// placement over the object (`PlaceOverObject`, forced or not) and its text (`SetText`).
CGump* CreateObjectHandleGump(CObj* object);
void PlaceObjectHandleGump(CGump* plate, bool force);
void SetObjectHandleGumpText(CGump* plate, const char* text);
/// What the world asks: a mobile's plate follows it (forced when the mobile moved); a plate that ended on
/// the way goes at once.
void PlaceMobileNamePlate(CMobile& mobile, bool moved);
