// The mahjong table game as the client holds it: the tiles, the two indicators, the dice, the options and
// the participants of the one open game, all in view coordinates (the board turned so that the local
// player sits at the bottom), and the requests that ask the server to change them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CMahjongTileGump;
class CMahjongDealerIndicatorGump;
class CMahjongWallBreakIndicatorGump;
class CMahjongScoreDragGump;

namespace Mahjong {

inline constexpr int kTileCount = 136;
/// The board is kBoardSize x kBoardSize units; usable positions run 0 to kBoardSize - 1.
inline constexpr int kBoardSize = 670;
inline constexpr uint8_t kTileFaceUp = 0x10;
inline constexpr uint8_t kRoleDealer = 1;
inline constexpr uint8_t kRolePlayer = 2;
inline constexpr int kNameBytes = 30;

/// A piece's width and height before rotation.
struct PieceSize {
    int width = 0;
    int height = 0;
};
inline constexpr PieceSize kTileSize{20, 30};
inline constexpr PieceSize kDealerIndicatorSize{40, 20};
inline constexpr PieceSize kWallBreakIndicatorSize{25, 25};

/// A piece's top-left corner and its stack level (0 on the table). x and y compare as signed values.
struct Position {
    int16_t x = 0;
    int16_t y = 0;
    uint16_t level = 0;
    bool operator==(const Position&) const = default;
};

/// One of the 136 tiles. A tile and its window know each other: the tile's destructor clears the window's
/// link and destroys the window; the window's destructor clears `window`.
class CMahjongTile {
public:
    explicit CMahjongTile(uint8_t tileId);
    virtual ~CMahjongTile();
    CMahjongTile(const CMahjongTile&) = delete;
    CMahjongTile& operator=(const CMahjongTile&) = delete;

    bool IsFaceUp() const { return (flags & kTileFaceUp) != 0; }

    CMahjongTileGump* window = nullptr;
    uint8_t id = 0;
    /// The tile's kind; chooses its art when face up.
    uint8_t face = 0;
    Position position;
    uint8_t orientation = 0;
    uint8_t flags = 0;
};

/// The indicator that shows who deals (`face` 0-3, the side it shows).
class CDealerIndicator {
public:
    CDealerIndicator() = default;
    virtual ~CDealerIndicator();
    CDealerIndicator(const CDealerIndicator&) = delete;
    CDealerIndicator& operator=(const CDealerIndicator&) = delete;
    /// Clears the window's link to the indicator and destroys the window.
    void DestroyWindow();

    CMahjongDealerIndicatorGump* window = nullptr;
    uint8_t face = 0;
    Position position;
    uint8_t orientation = 0;
};

/// The indicator of where the wall is broken; it is never turned.
class CWallBreakIndicator {
public:
    CWallBreakIndicator() = default;
    virtual ~CWallBreakIndicator();
    CWallBreakIndicator(const CWallBreakIndicator&) = delete;
    CWallBreakIndicator& operator=(const CWallBreakIndicator&) = delete;
    /// Clears the window's link to the indicator and destroys the window.
    void DestroyWindow();

    CMahjongWallBreakIndicatorGump* window = nullptr;
    Position position;
};

/// A person at the table. Serial 0 stands for an empty seat; only roles 1 (dealer) and 2 (player) count as
/// seated.
class CMahjongParticipant {
public:
    /// `name` holds `nameLength` bytes (at most 30 are looked at); the kept name stops at the first NUL and
    /// at 29 characters.
    CMahjongParticipant(uint32_t serial, uint8_t role, uint8_t seat, uint32_t score, uint32_t options,
                        const char* name, int nameLength, uint8_t flags);
    virtual ~CMahjongParticipant() = default;

    bool IsSeated() const { return role == kRoleDealer || role == kRolePlayer; }

    uint32_t serial = 0;
    uint8_t role = 0;
    /// View seat 0-3: 1 is the bottom (the local player), 0 the left, 2 the right, 3 opposite.
    uint8_t seat = 0;
    uint32_t score = 0;
    /// Bit 0: the participant's own switch on the board.
    uint32_t options = 0;
    /// 8-bit text; byte 29 is always 0.
    char name[kNameBytes] = {};
    /// Bit 0: the name is shown in square brackets.
    uint8_t flags = 0;
};

/// The one game, owned by the board window. Main thread only.
class CMahjongGame {
public:
    /// Viewing seat 1, dice 1 and 1, options 0, the 136 tiles in their starting places (x = y = 323, level
    /// (id mod 34) div 17, orientation by id div 34: 3, 1, 0, 2).
    explicit CMahjongGame(uint32_t gameSerial);
    /// Deletes the tiles (and their windows), the participants, then the indicators' windows.
    virtual ~CMahjongGame();
    CMahjongGame(const CMahjongGame&) = delete;
    CMahjongGame& operator=(const CMahjongGame&) = delete;

    // ---- Coordinates ----

    /// Board to view coordinates for a piece of the size, with the viewing seat; `position` may be null to
    /// turn an orientation (or a seat) alone. The level never changes.
    void BoardToView(PieceSize size, Position* position, uint8_t& orientation) const;
    /// The inverse of `BoardToView`.
    void ViewToBoard(PieceSize size, Position* position, uint8_t& orientation) const;
    uint8_t BoardSeatToView(uint8_t boardSeat) const;
    uint8_t ViewSeatToBoard(uint8_t viewSeat) const;

    // ---- State ----

    /// Turns the board to a new viewing seat: every piece and every held participant moves to its place
    /// as seen from the new seat, and the pieces' windows show it.
    void SetViewSeat(uint8_t seat);
    /// Replaces a tile's fields and has its window show them; an unknown id changes nothing.
    void UpdateTile(uint8_t id, uint8_t face, Position position, uint8_t orientation, uint8_t flags);
    /// Replaces the held participant in the same view seat (any role) or appends; null is ignored.
    void SetParticipant(std::unique_ptr<CMahjongParticipant> participant);
    /// Appends; null is ignored.
    void AddParticipant(std::unique_ptr<CMahjongParticipant> participant);
    void ClearParticipants();
    /// Deletes every participant with the serial.
    void RemoveParticipants(uint32_t serial);

    CMahjongParticipant* FindParticipant(uint32_t serial) const;
    /// The first seated participant (role 1 or 2) in the view seat.
    CMahjongParticipant* FindParticipantBySeat(uint8_t viewSeat) const;
    /// The local player's seated participant, or null.
    CMahjongParticipant* GetOwnParticipant() const;
    CMahjongTile* FindTile(uint8_t id) const;
    /// True when the local player is seated; with `dealer` only when the player deals.
    bool IsPlayerSeated() const { return GetOwnParticipant() != nullptr; }
    bool IsPlayerDealer() const;

    void SetOptionFlags(uint32_t flags) { options = flags; }
    void SetStateBytes(uint8_t firstDie, uint8_t secondDie);
    void SetDealerIndicatorStateA(uint8_t face);
    void SetDealerIndicatorPosition(int16_t px, int16_t py);
    void SetDealerIndicatorStateB(uint8_t orientation);
    void SetWallBreakIndicatorPosition(int16_t px, int16_t py);

    /// The open board window redraws its board and controls; nothing without one.
    void RefreshBoard();
    /// Restacks the board's children: the text window, the dealer indicator, the tiles from the lowest to
    /// the highest, the dice, the wall-break indicator and the close confirmation, each raised in turn.
    void SortTileGumps();

    // ---- Requests (0xDA with the game's serial) ----

    void SendQuit();
    void SendTransferPoints(uint8_t viewSeat, uint32_t points);
    void SendDieRoll();
    void SendBuildWall();
    void SendResetScores();
    void SendTransferDealer(uint8_t viewSeat);
    void SendKickPlayer(uint8_t viewSeat);
    /// Sets or clears game option bit 0 in the model and sends all options.
    void SetShowScoresOption(bool on);
    /// The same with bit 1.
    void SetSecondGameOption(bool on);
    /// Only while the player is seated: the own options with bit 0 set or cleared (the model keeps its copy).
    void SendPlayerOptions(bool on);
    /// Sends the tile's old and new state, then takes the new one at once.
    void SendManipulateTile(uint8_t tileId, uint8_t orientation, bool faceUp, Position position);
    void SendManipulateDealerIndicator(uint8_t orientation, uint8_t face, Position position);
    void SendMoveWallBreakIndicator(Position position);
    /// A drop: sent when the move is allowed, else the tile's window goes back to the tile's place.
    void MoveTile(uint8_t tileId, Position position);
    void RotateTile(uint8_t tileId);
    void FlipTile(uint8_t tileId);
    void MoveDealerIndicator(int px, int py);
    void RotateDealerIndicator();
    void CycleDealerFace();

    // ---- Fields ----

    uint32_t serial = 0;
    /// The open score-drag window; its destructor clears this link.
    CMahjongScoreDragGump* scoreDrag = nullptr;
    /// Bit 0: every participant's score shows on the board; bit 1: a second dealer option.
    uint32_t options = 0;
    uint8_t die1 = 1;
    uint8_t die2 = 1;
    /// The local player's seat in board terms, 0-3.
    uint8_t viewSeat = 1;
    CDealerIndicator dealerIndicator;
    CWallBreakIndicator wallBreakIndicator;
    /// Always kTileCount tiles, tile i with id i.
    std::vector<std::unique_ptr<CMahjongTile>> tiles;
    /// In arrival order.
    std::vector<std::unique_ptr<CMahjongParticipant>> participants;
};

}  // namespace Mahjong
