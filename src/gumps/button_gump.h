// Buttons: CButtonGump (push, toggle and repeat buttons, art faces or a hot area or a captioned strip) and
// CButtonGumpLabeled (a face with a Unicode label painted on it).
#pragma once

#include <cstdint>

#include "base/wide_string.h"
#include "gumps/gump.h"

/// A button's behaviour: a plain function called with the parent gump (which it may destroy).
using ButtonCallback = void (*)(CGump* parent);

// A button is a child gump: made with new, attached under its parent with `CGump::Attach` and destroyed
// with it. Its visual state is `currentSurface`: 0 up, 1 pressed; a toggle keeps its value there. When it
// acts it writes `buttonId` into the parent's `commandId` (with `hasButtonId`), then calls the callback
// with the parent. A callback may destroy the button and its window: nothing of either is touched after
// it unless both are still alive. Main thread only.
class CButtonGump : public CGump {
public:
    enum Kind : int32_t { kPush = 0, kToggle = 1, kRepeat = 2 };

    /// An art button: size from the normal art (the pressed art when the normal one is 0); pixel hit
    /// test on; blink cycle 10 off, 1 on. The parent is not stored: the caller attaches the button.
    CButtonGump(int32_t bx, int32_t by, CGump* parentGump, int32_t buttonKind, int32_t initialState,
                ButtonCallback onAct, int32_t normalArt, int32_t pressedArt, int32_t buttonPage);
    /// An invisible hot area from left to right and top to bottom (inclusive); an odd width is made even.
    CButtonGump(int32_t left, int32_t top, int32_t right, int32_t bottom, CGump* parentGump, int32_t buttonKind,
                int32_t initialState, ButtonCallback onAct, int32_t buttonPage);
    /// A captioned button as wide as asked: the two faces are three-piece strips of the normal and pressed
    /// arts with the caption centred on them in bitmap font 1, hue 902.
    CButtonGump(int32_t bx, int32_t by, int32_t w, CGump* parentGump, int32_t buttonKind, int32_t initialState,
                ButtonCallback onAct, int32_t normalArt, int32_t pressedArt, const char* caption, int32_t buttonPage);
    ~CButtonGump() override;

    void Draw(const GumpRect& clip) override;
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    /// Both hand the event to the parent unchanged.
    void OnRightDown(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnMouseOver(int px, int py) override;
    void OnMouseLeave() override;
    void OnMouseMove(int px, int py) override;
    /// A held repeat button acts again after five calls, then on every call.
    void OnHover() override;
    /// One step of the blink cycle.
    void Tick() override;
    bool IsButton() const override { return true; }

    int32_t kind = kPush;
    int32_t repeatDelay = 0;
    int32_t buttonId = 0;
    int32_t pressedArt = 0;
    int32_t hoverArt = 0;
    int32_t blinkOffTicks = 10;
    int32_t blinkOnTicks = 1;
    int32_t blinkArt = 0;
    int32_t hasButtonId = 0;
    int32_t disabled = 0;
    /// The parent's page on which the button shows: 0 normal, 1 while the parent is minimised.
    int32_t page = 0;
    int32_t prerendered = 0;
    int32_t hovered = 0;
    int32_t pixelHitTest = 0;
    ButtonCallback callback = nullptr;
    int32_t held = 0;
    int32_t blinkPhase = 0;
    int32_t blinkCounter = 0;

    /// The delay a repeat button waits after its first act.
    static constexpr int32_t kRepeatDelay = 5;
    /// The grey hue of a disabled button's face.
    static constexpr int32_t kDisabledHue = 960;

protected:
    /// Writes the id into the parent and calls the callback with it.
    void Act();

private:
    void InitCommon(int32_t buttonKind, int32_t initialState, ButtonCallback onAct, int32_t buttonPage);
};

/// A push button with its up, pressed and hover art, attached to the window (tooltip: a localised text
/// number; by default none).
CButtonGump* AttachPushButton(CGump* window, int x, int y, int32_t upArt, int32_t pressedArt,
                              int32_t hoverArt, ButtonCallback action,
                              int32_t tooltip = CGump::kTooltipNotSet);

class CButtonGumpLabeled : public CButtonGump {
public:
    /// The `CButtonGump` art button with a face surface of the normal art's size; empty label in colour 1
    /// at (0, 0); blink cycle 10 off, 5 on.
    CButtonGumpLabeled(int32_t bx, int32_t by, CGump* parentGump, int32_t buttonKind, int32_t initialState,
                       ButtonCallback onAct, int32_t normalArt, int32_t pressedArt, int32_t buttonPage);
    ~CButtonGumpLabeled() override;

    /// Stores the label and centres it, measured in Unicode font 1.
    void SetLabel(const char16_t* text);
    /// The label from a localised text.
    void SetLabelFromCliloc(uint32_t number);
    void SetLabelHue(int32_t colour);

    /// Runs the button's tick, repaints the face when the wanted one differs and copies it.
    void Draw(const GumpRect& clip) override;
    /// Blinks only while `blinkArt` is set: `blinkOffTicks` off, then `blinkOnTicks` lit.
    void Tick() override;

    int32_t labelX = 0;
    int32_t labelY = 0;
    int32_t labelColour = 1;
    CWideString label;
    /// The face now painted: 0 none, 1 up, 2 highlighted, 3 pressed.
    uint8_t drawnState = 0;

    /// The colour of a highlighted or pressed label.
    static constexpr uint16_t kHighlightColour = 0x7FE0;
};
