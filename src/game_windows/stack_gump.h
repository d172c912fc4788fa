// CStackGump: the amount splitter that asks how much of a stack to pick up.
#pragma once

#include <cstdint>
#include <string>

#include "gumps/gump.h"

class CButtonGump;
class CItem;
class CThumbGump;

// A small window with a slider, the amount as typed or set by the slider, and an OK button. Accepting it
// closes the window and picks the amount of its item up. The item may leave the world while the window
// is open, so the window keeps the item's serial, not a pointer: it looks the item up when it needs it,
// picks up only an item that still exists, and clears the item's back-link to it (`attachedGump1`) only
// on a live item. Without an item (the mahjong board's window derives from it) the largest amount is 1.
// Main thread only.
class CStackGump : public CGump {
public:
    /// Builds the window at (x, y) for an item (or none), takes the keyboard focus and attaches the slider
    /// and the OK button. The caller attaches the window itself.
    CStackGump(int32_t gx, int32_t gy, CItem* item);
    ~CStackGump() override;

    /// Repaints the surface: the background, the amount's text and, with the focus, the caret.
    void Redraw();
    /// Digits and Backspace edit the amount; Enter accepts; other keys are ignored.
    void OnKey(uint32_t code) override;
    /// The OK button and Enter: closes the window and picks the amount up (nothing for 0 or a gone item).
    virtual void Accept();
    /// The focus went elsewhere: the amount becomes the typed text's value and the window is repainted
    /// (without its caret) with the slider placed for it. The window stays open and nothing is picked up.
    void CommitAmount();

    void Draw(const GumpRect& clip) override;
    /// Anywhere inside the window.
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnMouseOver(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnHover() override {}
    /// The slider moved: the amount follows it.
    void OnThumbMoved(int position, int range, CGump* thumb) override;
    bool IsStackGump() const override { return true; }

    /// The item, when it still exists (null without one or after it left the world).
    CItem* LiveItem() const;

    uint32_t itemSerial = 0;
    int32_t amount = 0;
    int32_t maxAmount = 1;
    /// The amount's decimal digits as shown.
    std::string amountText;
    /// Set by the first typed key, which replaces the text.
    uint8_t typed = 0;
    CThumbGump* slider = nullptr;
    CButtonGump* okButton = nullptr;
    uint8_t pressed = 0;

    static constexpr int32_t kBackgroundArt = 2140;
    static constexpr int32_t kThumbX = 28;
    static constexpr int32_t kThumbY = 16;
    static constexpr int32_t kTrackEnd = 136;
    static constexpr int32_t kThumbArt = 2117;
    static constexpr int32_t kThumbHoverArt = 2118;
    static constexpr int32_t kOkX = 102;
    static constexpr int32_t kOkY = 37;
    static constexpr int32_t kOkArt = 2141;
    static constexpr int32_t kOkPressedArt = 2142;
    static constexpr int32_t kOkHoverArt = 2076;
    static constexpr int32_t kTextFont = 1;
    static constexpr int32_t kTextHue = 902;
    static constexpr int32_t kTextX = 29;
    static constexpr int32_t kTextTop = 42;
    static constexpr int32_t kCaretX = 30;

private:
    /// Places the slider for the amount.
    void PlaceSlider();
};

/// `CommitFocusGump`'s commit of a splitter (any other gump: nothing): `CStackGump::CommitAmount`.
void CommitStackGumpAmount(CGump* gump);

/// The gump framework's splitter maker: a splitter for the item at (x, y), attached at the head, pressed
/// at its centre and holding the mouse capture.
CGump* OpenStackGump(CObj* item, int32_t x, int32_t y);
