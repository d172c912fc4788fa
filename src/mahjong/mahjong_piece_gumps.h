// The windows of the mahjong pieces - a tile, the dealer indicator, the wall-break indicator - and the two
// windows of a point transfer: the amount asked for and the sticks dragged to another seat.
#pragma once

#include <cstdint>

#include "base/wide_string.h"
#include "game_windows/stack_gump.h"
#include "gumps/icon_gump.h"

namespace Mahjong {
class CMahjongGame;
class CMahjongTile;
class CDealerIndicator;
class CWallBreakIndicator;
}  // namespace Mahjong

// Each piece window is a child of the board at its piece's place in view coordinates, and the piece and
// its window know each other: whichever is destroyed first clears the other's link to it (the piece then
// destroys its window too). The model calls `Redraw` whenever a piece changes. The mouse acts only where
// the rules allow (a seated player on a tile that may be picked up; the dealer on an indicator), and every
// change the player makes goes to the server as a request of the game. Main thread only.

/// `CMahjongTileGump`: one tile, face up or down, turned by its orientation; a server move slides it.
class CMahjongTileGump : public CIconGump {
public:
    /// At the tile's place, linked both ways, attached to the board, then redrawn.
    CMahjongTileGump(Mahjong::CMahjongTile* piece, CGump* board);
    ~CMahjongTileGump() override;

    /// Rebuilds the window from the tile: raised; a slide toward a new place; the face or back art turned.
    void Redraw();
    /// Whether a press may act: a game, a seated player and a tile that may be picked up.
    bool PressAllowed() const;
    /// Where the window stands this frame: during a slide, the point `elapsed` ms of 1000 along it.
    void StepSlide(uint32_t now);

    /// The player's own change was taken at once: the window stands at the tile's place without a slide.
    void JumpToTile();

    /// Steps the slide, then draws as any icon.
    void Draw(const GumpRect& clip) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    /// Turns the tile.
    void OnRightUp(int px, int py) override;
    /// Drags with snapping to where the tile may lie.
    void OnMouseMove(int px, int py) override;
    /// Flips the tile.
    void Activate(int px, int py) override;

    /// Cleared by the tile when it goes first.
    Mahjong::CMahjongTile* tile = nullptr;
    /// The slide: running or not, its start time, start point, target point and level. (A flag of its own
    /// rather than a start time of 0, so that a clock reading 0 still starts a slide.)
    uint8_t sliding = 0;
    uint32_t slideStart = 0;
    int32_t slideFromX = 0;
    int32_t slideFromY = 0;
    int32_t slideToX = 0;
    int32_t slideToY = 0;
    int32_t slideToLevel = 0;

    static constexpr int32_t kBackArt = 11340;
    static constexpr uint32_t kSlideMs = 1000;
};

/// `CMahjongDealerIndicatorGump`: the dealer's marker, showing one of four faces; only the dealer moves it.
class CMahjongDealerIndicatorGump : public CIconGump {
public:
    /// Linked both ways, attached to the board, then redrawn.
    CMahjongDealerIndicatorGump(Mahjong::CDealerIndicator* piece, CGump* board);
    ~CMahjongDealerIndicatorGump() override;

    /// Placed at the indicator (no slide), sized and painted from its face and orientation.
    void Redraw();
    /// The local player is the dealer.
    bool PressAllowed() const;

    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    /// Turns the indicator.
    void OnRightUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    /// The text of the face shown (1062710 + (face - 1) mod 4).
    CWideString GetTooltipText(int px, int py) override;
    /// Shows the next face.
    void Activate(int px, int py) override;

    Mahjong::CDealerIndicator* indicator = nullptr;

    static constexpr int32_t kFirstFaceArt = 11300;
    static constexpr int32_t kFirstTooltip = 1062710;
};

/// `CMahjongWallBreakIndicatorGump`: the marker of the wall's break; anybody may raise it, only the dealer
/// moves it.
class CMahjongWallBreakIndicatorGump : public CIconGump {
public:
    /// Linked both ways, attached to the board, then placed.
    CMahjongWallBreakIndicatorGump(Mahjong::CWallBreakIndicator* piece, CGump* board);
    ~CMahjongWallBreakIndicatorGump() override;

    /// Placed at the indicator.
    void Redraw();
    bool PressAllowed() const;

    void OnLeftUp(int px, int py) override;
    /// Releases the pointer and raises the window (it stays on the board).
    void OnRightUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void Activate(int px, int py) override;

    Mahjong::CWallBreakIndicator* indicator = nullptr;

    static constexpr int32_t kArt = 11320;
};

/// `CMahjongScoreDragGump`: three score sticks carried under the pointer; dropped on another seat's side
/// they send the points there. At most one exists; the game links to it.
class CMahjongScoreDragGump : public CIconGump {
public:
    CMahjongScoreDragGump(Mahjong::CMahjongGame* owningGame, int32_t points);
    ~CMahjongScoreDragGump() override;

    /// Sends the points to the seat of the region under the release, then ends.
    void OnLeftUp(int px, int py) override;

    Mahjong::CMahjongGame* game = nullptr;
    int32_t amount = 0;

    static constexpr int32_t kStickArt = 11321;
};

/// `CMahjongStackGump`: the amount splitter with the player's score as its largest amount; OK and Enter
/// hand the amount to the board's score drag.
class CMahjongStackGump : public CStackGump {
public:
    CMahjongStackGump(int32_t gx, int32_t gy, int32_t largest);
    ~CMahjongStackGump() override;

    /// The board's score drag for the amount, then the window ends.
    void Accept() override;
};
