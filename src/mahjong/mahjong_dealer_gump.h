// CMahjongDealerGump: the dealer's controls beside the mahjong board - build the wall, reset the scores, hand
// the dealer on, remove a player, and the two game options.
#pragma once

#include <cstdint>

#include "gumps/gump.h"

class CButtonGumpLabeled;
class CMahjongBoardGump;
class CObj;
class CToggleControl;

// A top-level window made by the board and living as long as it: destroying either destroys the other. It
// shows itself only while the local player is the dealer and keeps to the board's right edge (checked every
// frame); dragging it drags the board. Buttons 3 and 4 start a targeting mode whose next click on the board
// picks a seat by the region under the pointer. Main thread only.
class CMahjongDealerGump : public CGump {
public:
    /// The pick that a targeting mode makes.
    enum class Mode : int32_t { None = 0, TransferDealer = 1, KickPlayer = 2 };

    /// Sized by its background art, with its buttons and switches; attached at the top level.
    explicit CMahjongDealerGump(CMahjongBoardGump* ownerBoard);
    ~CMahjongDealerGump() override;

    /// Repaints the background and the switches' labels.
    void Redraw();
    /// Sets the switches from the game options (bit 0, bit 1) and redraws them.
    void SetSwitches(uint32_t gameOptions);
    /// Starts a targeting mode that picks a seat.
    void BeginMode(Mode mode);

    /// Raises the board with it.
    int BringToFront(bool keepFocus) override;
    /// Shown only for a dealer, at the board's right edge; then the base.
    void SaveUnder(const GumpRect& clip) override;
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    /// Asks the board to close.
    void OnRightUp(int px, int py) override;
    void OnMouseOver(int px, int py) override;
    /// Drags the board.
    void OnMouseMove(int px, int py) override;
    void OnHover() override {}
    /// A switch changed: its game option.
    void OnChildKey(CGump* child) override;

    /// Cleared by the board's destructor.
    CMahjongBoardGump* board = nullptr;
    CButtonGumpLabeled* buttons[4] = {};
    CToggleControl* showScores = nullptr;
    CToggleControl* secondOption = nullptr;
    int32_t pressed = 0;
    int32_t dragging = 0;

    static constexpr int32_t kBackgroundArt = 11265;
    static constexpr int32_t kButtonX = 19;
    static constexpr int32_t kButtonY[4] = {80, 120, 160, 200};
    static constexpr int32_t kButtonArt = 11390;
    static constexpr int32_t kButtonPressedArt = 11392;
    static constexpr int32_t kButtonHoverArt = 11391;
    static constexpr uint32_t kButtonLabel[4] = {1062700, 1062702, 1062705, 1062706};
    static constexpr int32_t kButtonTooltip[4] = {1062768, 1062767, 1062765, 1062766};
    static constexpr uint16_t kLabelColour = 0x7BDE;
    static constexpr int32_t kSwitchX = 25;
    static constexpr int32_t kSwitchY[2] = {430, 470};
    static constexpr int32_t kSwitchOffArt = 9720;
    static constexpr int32_t kSwitchOnArt = 9723;
    static constexpr int32_t kSwitchTooltip[2] = {1062764, 1062708};
    static constexpr uint32_t kSwitchLabel[2] = {1062701, 1062703};
    static constexpr int32_t kSwitchLabelX = 60;
    static constexpr uint16_t kSwitchLabelColour = 1;
    /// The kind of the targeting mode that picks a seat.
    static constexpr int kTargetKind = 3;
};

/// The targeting mode's answer: the region under the pointer on the board picks the seat (regions 4 and 8:
/// the left seat, 6 and 10: the right, 7 and 11: the opposite); every case ends the mode.
void MahjongDealerTargetAnswer(CObj* target);
/// Ends a seat-picking mode when one is up (the cursor back to the default).
void EndMahjongDealerMode();
/// The seat a region stands for in a transfer or kick (0, 2 or 3 in view terms), or -1 for none.
int32_t MahjongSeatOfRegion(int32_t region);
