// CFightingGump, the fighting-style window: two mode buttons that act as a pair, two sliders of percentages
// with their nudges, and the buttons that apply the style with the war-mode request.
#pragma once

#include <cstdint>

#include "gumps/thumb_gump.h"

class CButtonGump;

/// A slider's thumb that can be switched off, and that reads back the percentage it was placed at until it
/// moves (placing rounds to pixels: read back, 33 % would come out 32).
class CFightingSlider : public CThumbGump {
public:
    CFightingSlider(int32_t tx, int32_t ty, int32_t trackEnd, CGump* parentGump, int32_t art);

    /// Places the thumb at a percentage (0 to 100) and remembers it.
    void Place(int32_t percent);
    /// The percentage: the placed one while the thumb stands where it was placed, else
    /// (x - track start) x 100 / (track end - track start); 0 for a track of no length.
    int32_t Value() const;
    /// One pixel towards the track's start (dx -1) or end (dx 1), while enabled and not at that end.
    void Nudge(int32_t dx);

    /// A disabled slider ignores the pointer.
    void OnLeftDown(int px, int py) override;
    void OnMouseMove(int px, int py) override;

    int32_t enabled = 1;
    int32_t placedPercent = 0;
    int32_t placedX = 0;
};

// One window at a time (`GetFightingGump`); made with new at a position and attached by its maker. Surface
// 0 is gump art 2110, surface 1 the minimised picture 2131; minimised it draws and hits surface 1 only.
// Its apply stores the style in the war-mode bytes (net/fighting_style.h) and sends it with the player's war
// flag. Main thread only.
class CFightingGump : public CGump {
public:
    CFightingGump(int32_t gx, int32_t gy);
    ~CFightingGump() override;

    /// The style button at (151, 64) is on: mode 1, sliders enabled.
    bool SlidersChosen() const;
    /// Turns one mode button on and the other off, and enables the sliders with the (151, 64) one.
    void ChooseMode(CButtonGump* button);
    /// Stores the mode and the slider values and sends them in the war-mode request.
    void Apply();

    void Draw(const GumpRect& clip) override;
    /// The shown surface's pixel is not 0 (or a child's).
    bool HitTest(int px, int py) override;
    CGump* ChildAt(int px, int py, const CGump* excluded) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnHover() override;
    /// A mode button was toggled: the pair keeps exactly one on.
    void OnChildKey(CGump* child) override;
    bool IsFightingGump() const override { return true; }

    CButtonGump* slidersButton = nullptr;  ///< (151, 64): mode 1
    CButtonGump* plainButton = nullptr;    ///< (85, 64): mode 0
    CFightingSlider* sliderOne = nullptr;
    CFightingSlider* sliderTwo = nullptr;
    int32_t pressed = 0;
    int32_t dragging = 0;
    int32_t clickState = 0;
    uint32_t pressTime = 0;

    static constexpr int32_t kArt = 2110;
    static constexpr int32_t kMinimizedArt = 2131;
};

/// The open fighting-style window, or null. Serves tests: the window's own calls read their global.
CFightingGump* GetFightingGump();
/// `OpenFightingStyleGump`: restores and raises the open window, or makes one at (100, 100) on top. The
/// client never calls it: no button, menu or macro opens the window; only a saved desktop brings it back.
CGump* OpenFightingStyleGump();
/// The desktop layout's record: a window at (x, y), attached on top as the one window (an open one is
/// reused and moved).
CGump* CreateDesktopFightingGump(int32_t x, int32_t y);

// The buttons' acts, each with the window.
void OnFightingApply(CGump* window);
void OnFightingOk(CGump* window);
void OnFightingFirstStyle(CGump* window);
void OnFightingSlider1Left(CGump* window);
void OnFightingSlider1Right(CGump* window);
void OnFightingSlider2Left(CGump* window);
void OnFightingSlider2Right(CGump* window);
