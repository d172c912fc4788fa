// CMahjongBoardGump: the mahjong table window - the board picture with its score sticks and name plates, the
// pieces' windows, the dice, the own-option switch, the text window and the close confirmation - and the
// functions that open, close and find the one board.
#pragma once

#include <cstdint>
#include <string>

#include "base/wide_string.h"
#include "gumps/gump.h"
#include "gumps/gump_handle.h"

namespace Mahjong {
class CMahjongGame;
}
class CDiceGump;
class CToggleControl;
class CMahjongDealerGump;
class CMahjongTextGump;

// At most one board exists; `OpenMahjongBoard` makes it and a global pointer holds it. The board owns the
// game model (mahjong/mahjong_game.h): the model's pieces link to their windows, which are the board's
// children, and the model raises them through the board's fields (`SortTileGumps`). The dealer window is a
// top-level window of its own that lives and dies with the board. Destroying the board while it still holds
// its game tells the server "Do Quit"; `CloseMahjongBoard` takes the game first, so the server's own close
// sends nothing. Main thread only.
class CMahjongBoardGump : public CGump {
public:
    /// The board at (5, 32) for a game serial: the game, its windows and the first drawing. Not attached.
    explicit CMahjongBoardGump(uint32_t gameSerial);
    ~CMahjongBoardGump() override;

    /// Redraws the board surface, sets the dice from the game and the switches from the options.
    void Refresh();
    /// Paints surface 0: the board art, the twelve score sticks and the four name plates.
    void DrawBoard();
    /// The own sticks were dragged away: the amount window at the pointer (only for a seated player).
    void BeginScoreTransfer();
    /// The amount was chosen: the score-drag window at the pointer (moved there when one is open); 0 does
    /// nothing.
    void CreateScoreDrag(int32_t amount);
    /// Hands the game over to the caller and forgets it, so the board's end sends nothing.
    Mahjong::CMahjongGame* TakeGame();
    /// True over the local player's three sticks (board coordinates).
    bool IsOnOwnSticks(int px, int py) const;
    /// What a seat's name plate shows: the score ("----" when hidden) and the name in its colour.
    struct PlateTexts {
        std::u16string score;
        std::u16string name;
        uint16_t nameColour = 0x7BDE;
    };
    /// The plate of a view seat from the game.
    PlateTexts PlateTextsFor(int seat) const;
    /// Gives a window that follows the pointer the mouse capture, held at its centre.
    static void HoldAtCentre(CGump* window);
    /// The open close confirmation, or null.
    CGump* Confirmation() const { return confirmationHandle.Get(); }

    /// Raises the dealer window with the board.
    int BringToFront(bool keepFocus) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    /// Opens the close confirmation.
    void OnRightUp(int px, int py) override;
    /// The target cursor while a targeting mode is up, else the default cursor.
    void OnMouseOver(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnHover() override {}
    /// The own-option switch changed.
    void OnChildKey(CGump* child) override;
    /// The close confirmation's OK: the board ends (so "Do Quit" goes out); false, as the confirmation is
    /// gone with it.
    bool OnDialogResult(int id, int value, int extra) override;
    /// The point-transfer hint over the own sticks, nothing elsewhere.
    CWideString GetTooltipText(int px, int py) override;
    bool IsMahjongBoardGump() const override { return true; }

    /// Owned; null once taken by `TakeGame`.
    Mahjong::CMahjongGame* game = nullptr;
    CMahjongTextGump* textWindow = nullptr;
    /// The dealer window (top level); cleared by its destructor.
    CMahjongDealerGump* dealerWindow = nullptr;
    CDiceGump* diceWindow = nullptr;
    CToggleControl* ownOption = nullptr;
    /// The close confirmation while it is open (a child whose Cancel destroys it on its own, so it is kept
    /// by handle: read it with `Confirmation`).
    GumpHandle confirmationHandle;
    int32_t pressed = 0;
    int32_t dragStarted = 0;
    int32_t clickState = 0;
    uint32_t firstClickTime = 0;

    static constexpr int32_t kX = 5;
    static constexpr int32_t kY = 32;
    static constexpr int32_t kSize = 670;
    static constexpr int32_t kBoardArt = 11264;
    static constexpr int32_t kStickArt = 11321;
    static constexpr int32_t kSwitchX = 495;
    static constexpr int32_t kSwitchY = 643;
    static constexpr int32_t kSwitchOffArt = 11400;
    static constexpr int32_t kSwitchOnArt = 11410;
    static constexpr int32_t kDiceX = 515;
    static constexpr int32_t kDiceY = 530;
    static constexpr int32_t kConfirmX = 215;
    static constexpr int32_t kConfirmY = 260;
    static constexpr int32_t kConfirmWidth = 240;
    static constexpr int32_t kConfirmHeight = 140;
    static constexpr uint32_t kConfirmText = 1062694;
    static constexpr int32_t kSwitchTooltip = 1062707;
    static constexpr int32_t kSticksTooltip = 1062709;
    static constexpr int32_t kDiceTooltip = 1062769;
    static constexpr int32_t kWallBreakTooltip = 1062770;
    static constexpr int32_t kPlateWidth = 177;
    static constexpr int32_t kPlateFont = 2;
    static constexpr uint16_t kPlateColour = 0x7BDE;
    static constexpr uint16_t kDealerColour = 0x7FE0;
    /// A press on the own sticks becomes a transfer past this many pixels.
    static constexpr int32_t kDragDistance = 4;
};

/// The open board, or null.
CMahjongBoardGump* GetMahjongBoardGump();
/// Opens a board for the game serial at the top of the top-level list; nothing while one is open.
void OpenMahjongBoard(uint32_t gameSerial);
/// Deletes the open board's game and then the board (so no "Do Quit" goes out); nothing without a board.
void CloseMahjongBoard();
/// The game of the open board, or null.
Mahjong::CMahjongGame* GetMahjongGame();
/// Deletes a game taken from its board: its score drag first (it points at the game), then the game with
/// its pieces and their windows. Null does nothing.
void DeleteMahjongGame(Mahjong::CMahjongGame* game);

