// ChatScrollBar: the vertical scroll bar of the chat controls - two arrow buttons, a thumb and a track of one
// repeated art - which reports its arrows and thumb drags to its parent's chat notifications.
#pragma once

#include <cstdint>

#include "gumps/chat_control.h"

class CButtonGump;
class CThumbGump;

// The bar is a child of its window; the buttons and the thumb are its children. A press on the track goes
// to the arrow on the thumb's side, so holding the mouse there steps towards the press. Main thread only.
class ChatScrollBar : public ChatControl {
public:
    static constexpr int32_t kUpArt = 250;
    static constexpr int32_t kUpPressedArt = 251;
    static constexpr int32_t kDownArt = 252;
    static constexpr int32_t kDownPressedArt = 253;
    static constexpr int32_t kThumbArt = 254;
    static constexpr int32_t kTrackArt = 256;

    /// Builds the arrows (ids 0 up and 1 down) and attaches the bar to the parent; `SetBounds` places it.
    explicit ChatScrollBar(CGump* parentGump);
    ~ChatScrollBar() override;

    /// Places the bar, as wide as the track art and `barHeight` high (at least 1), moves the down arrow to
    /// the bottom and makes a new thumb on the track between the arrows.
    void SetBounds(int32_t bx, int32_t by, int32_t barHeight);
    /// The thumb at `value` of `range`; a range of 0 counts as 1.
    void SetThumbPosition(int32_t value, int32_t range);

    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnHover() override;
    /// The thumb's drag: the parent hears `OnBarThumbMoved`.
    void OnThumbMoved(int position, int range, CGump* thumbGump) override;
    /// An arrow's act: the parent hears `OnBarArrow` with the arrow's id as the direction.
    void OnCommand(int commandIdentifier) override;

    CButtonGump* upButton = nullptr;
    CButtonGump* downButton = nullptr;
    /// The arrow a press on the bar went to, while the press lasts.
    CButtonGump* pressedButton = nullptr;
    CThumbGump* thumb = nullptr;
    uint8_t pressed = 0;
};
