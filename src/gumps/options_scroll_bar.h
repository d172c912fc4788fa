// CScrollBarGump: the vertical scroll bar of the options window - two repeat buttons, a thumb, and a track
// built from three gump arts - and the scrolling window it reports to.
#pragma once

#include <cstdint>

#include "gumps/gump.h"

class CButtonGump;
class CThumbGump;
class CScrollBarGump;

/// A window that a `CScrollBarGump` scrolls. The bar hands every button step and every thumb drag to it;
/// the window scrolls its list and puts the thumb back through `CScrollBarGump::SetThumbPosition`.
class CScrollingWindow : public CGump {
public:
    using CGump::CGump;
    /// One line up (`down` 0) or down (1).
    virtual void ScrollByButton(int down, CScrollBarGump* bar) = 0;
    /// The thumb was dragged to `position` of `range` pixels.
    virtual void ScrollToThumb(int position, int range, CScrollBarGump* bar) = 0;
};

// The bar is a child of its window and draws its track from its own surface; the buttons and the thumb are
// its children. A press on the track goes to the button on the thumb's side, so holding the mouse there
// repeats steps towards the press. Main thread only.
class CScrollBarGump : public CGump {
public:
    static constexpr int32_t kUpArt = 250;
    static constexpr int32_t kUpPressedArt = 251;
    static constexpr int32_t kDownArt = 252;
    static constexpr int32_t kDownPressedArt = 253;
    static constexpr int32_t kThumbArt = 254;
    static constexpr int32_t kBottomCapArt = 255;
    static constexpr int32_t kMiddleArt = 256;
    static constexpr int32_t kTopCapArt = 257;

    /// Builds the buttons, a 1 x 1 track and attaches the bar to the window.
    explicit CScrollBarGump(CScrollingWindow* window);
    ~CScrollBarGump() override;

    /// Places the bar and rebuilds its track, its down button's place and its thumb for the height.
    void SetBounds(int32_t bx, int32_t by, int32_t barHeight);
    /// The thumb at `position` of `range`; a range of 0 counts as 1.
    void SetThumbPosition(int32_t position, int32_t range);

    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnHover() override;
    void OnThumbMoved(int position, int range, CGump* thumbGump) override;
    void OnCommand(int commandIdentifier) override;

    CButtonGump* upButton = nullptr;
    CButtonGump* downButton = nullptr;
    CThumbGump* thumb = nullptr;
    CButtonGump* chosenButton = nullptr;
    uint8_t pressed = 0;

private:
    CScrollingWindow* Window() const;
    void DrawTrack();
};
