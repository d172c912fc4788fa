// The mahjong board's geometry in view coordinates (the local player in seat 1, at the bottom): piece
// extents, the regions of the board, stacking, and where a dragged piece may land. The windows use these
// to snap pieces while they are dragged and to send only moves the server will accept.
#pragma once

#include <cstdint>

#include "mahjong/mahjong_game.h"

namespace Mahjong {

/// A rectangle with inclusive corners.
struct BoardRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

inline constexpr int kRegionCount = 14;
/// No region.
inline constexpr uint8_t kNoRegion = 255;
inline constexpr BoardRect kBoardLimits{0, 0, kBoardSize - 1, kBoardSize - 1};
/// 0-3 the hand strips (left, own, right, opposite), 4-7 the inner bands (left, bottom, right, top), 8-11
/// the side areas (left, own, right, opposite), 12 the centre, 13 the whole board.
extern const BoardRect kRegions[kRegionCount];

/// How far a piece reaches along x and y: width x height in orientations 1 and 3, swapped in 0 and 2.
PieceSize PieceExtent(PieceSize size, uint8_t orientation);
/// The piece's rectangle at a position.
BoardRect PieceRect(PieceSize size, uint8_t orientation, int px, int py);
/// True when the rectangles share a point.
bool RectsOverlap(const BoardRect& a, const BoardRect& b);

}  // namespace Mahjong

/// The first region, in table order, that holds the point; kNoRegion when none.
uint8_t MahjongRegionAt(int px, int py);
/// The first region that overlaps a tile's rectangle; kNoRegion when none.
uint8_t MahjongRegionOfTile(uint8_t orientation, int px, int py);
/// True when the tile there touches another player's hand strip (regions 0, 2 and 3).
bool MahjongIsInForeignStrip(uint8_t orientation, int px, int py);
/// One more than the highest level among the other tiles that the tile would overlap there; 0 when none.
uint16_t MahjongStackLevelAt(const Mahjong::CMahjongGame& game, uint8_t tileId, uint8_t orientation, int px,
                             int py);
/// x and y multiples of 5, the tile wholly on the board and out of the foreign strips.
bool MahjongIsValidPlacement(uint8_t orientation, int px, int py);
/// The tile lies out of the foreign strips on top of its stack (or alone at level 0).
bool MahjongCanPickUpTile(const Mahjong::CMahjongGame& game, uint8_t tileId);
/// The tile may be picked up and the target (in the tile's orientation) is a valid placement at the
/// target's stack level.
bool MahjongCanMoveTile(const Mahjong::CMahjongGame& game, uint8_t tileId, const Mahjong::Position& target);
/// Drops each coordinate's remainder by its step (toward 0), keeps the piece on the board and sets the
/// level to 0. Always succeeds.
bool MahjongSnapPiece(Mahjong::PieceSize size, uint8_t orientation, int stepX, int stepY,
                      Mahjong::Position& position);
/// Where a tile dragged to `in` lands: snapped with step 5, pushed out of a foreign strip, and stacked.
/// False when no place near it is valid.
bool MahjongPlaceTile(const Mahjong::CMahjongGame& game, uint8_t tileId, uint8_t orientation,
                      const Mahjong::Position& in, Mahjong::Position& out);
/// Moves a tile that touches a foreign strip just outside it, on the nearest side where the placement is
/// valid (ties: left, down, right, up), with its stack level there. False when no side is valid.
bool MahjongPushOutOfStrip(const Mahjong::CMahjongGame& game, uint8_t tileId, uint8_t orientation,
                           Mahjong::Position& position);
