// The mahjong board's geometry (see mahjong_geometry.h).
#include "mahjong/mahjong_geometry.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace Mahjong {

// Decides where mahjong pieces may lie, in view coordinates. A piece's size and orientation become
// a rectangle with inclusive corners, which is tested against this table, the board limits and the
// other tiles. Both region lookups return the first match, so table order is a rule: the point
// (10, 200) lies in entries 0, 8 and 13 and counts as 0, so the narrow strips must stay ahead of
// the areas that enclose them. A dropped tile is snapped, pushed out of a foreign strip and then
// given its stack level, in that order.
const BoardRect kRegions[kRegionCount] = {
    {0, 150, 34, 519},     // hand strip of the left seat
    {150, 635, 519, 669},  // own hand strip
    {635, 150, 669, 519},  // hand strip of the right seat
    {150, 0, 519, 34},     // hand strip of the opposite seat
    {145, 180, 179, 489},  // inner band, left
    {180, 490, 489, 524},  // inner band, bottom
    {490, 180, 524, 489},  // inner band, right
    {180, 145, 489, 179},  // inner band, top
    {0, 150, 144, 519},    // left side area
    {150, 525, 519, 669},  // own side area
    {525, 150, 669, 519},  // right side area
    {150, 0, 519, 144},    // opposite side area
    {170, 170, 499, 499},  // centre
    {0, 0, 669, 669},      // whole board
};

PieceSize PieceExtent(PieceSize size, uint8_t orientation) {
    if (orientation % 2 == 1) return size;
    return {size.height, size.width};
}

BoardRect PieceRect(PieceSize size, uint8_t orientation, int px, int py) {
    const PieceSize extent = PieceExtent(size, orientation);
    // Corners are inclusive, hence the -1: an extent of 20 at x = 100 covers 100 to 119.
    return {px, py, px + extent.width - 1, py + extent.height - 1};
}

bool RectsOverlap(const BoardRect& a, const BoardRect& b) {
    // Rectangles that merely adjoin do not overlap: one ending at 34 and one starting at 35 give
    // 34 >= 35, which is false.
    return std::min(a.right, b.right) >= std::max(a.left, b.left) &&
           std::min(a.bottom, b.bottom) >= std::max(a.top, b.top);
}

namespace {

bool Contains(const BoardRect& outer, const BoardRect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Region 1, the player's own strip, is left out, and kNoRegion (255) also yields false.
bool IsForeignStrip(uint8_t region) { return region == 0 || region == 2 || region == 3; }

/// The tile's stack level at its current place.
uint16_t CurrentStackLevel(const CMahjongGame& game, const CMahjongTile& tile) {
    return MahjongStackLevelAt(game, tile.id, tile.orientation, tile.position.x, tile.position.y);
}

}  // namespace
}  // namespace Mahjong

using namespace Mahjong;

uint8_t MahjongRegionAt(int px, int py) {
    for (int i = 0; i < kRegionCount; ++i) {
        const BoardRect& r = kRegions[i];
        if (px >= r.left && px <= r.right && py >= r.top && py <= r.bottom) return static_cast<uint8_t>(i);
    }
    return kNoRegion;
}

uint8_t MahjongRegionOfTile(uint8_t orientation, int px, int py) {
    const BoardRect rect = PieceRect(kTileSize, orientation, px, py);
    for (int i = 0; i < kRegionCount; ++i) {
        if (RectsOverlap(kRegions[i], rect)) return static_cast<uint8_t>(i);
    }
    return kNoRegion;
}

bool MahjongIsInForeignStrip(uint8_t orientation, int px, int py) {
    return IsForeignStrip(MahjongRegionOfTile(orientation, px, py));
}

uint16_t MahjongStackLevelAt(const CMahjongGame& game, uint8_t tileId, uint8_t orientation, int px, int py) {
    const BoardRect rect = PieceRect(kTileSize, orientation, px, py);
    int level = 0;
    for (const auto& other : game.tiles) {
        // The tile must not count itself, or it would seem to rest on its own present place.
        if (other->id == tileId) continue;
        const BoardRect otherRect = PieceRect(kTileSize, other->orientation, other->position.x, other->position.y);
        // Only direct overlaps matter, and the highest one wins: neighbours at levels 0 and 2 give
        // level 3.
        if (RectsOverlap(rect, otherRect)) level = std::max(level, other->position.level + 1);
    }
    return static_cast<uint16_t>(level);
}

bool MahjongIsValidPlacement(uint8_t orientation, int px, int py) {
    if (px % 5 != 0 || py % 5 != 0) return false;
    // The step test alone lets negative multiples such as -5 through; this one rejects them.
    if (!Contains(kBoardLimits, PieceRect(kTileSize, orientation, px, py))) return false;
    return !MahjongIsInForeignStrip(orientation, px, py);
}

bool MahjongCanPickUpTile(const CMahjongGame& game, uint8_t tileId) {
    const CMahjongTile* tile = game.FindTile(tileId);
    if (tile == nullptr) return false;
    if (MahjongIsInForeignStrip(tile->orientation, tile->position.x, tile->position.y)) return false;
    // A tile at level 0 with another at level 1 over it computes 2, so the mismatch marks it as
    // covered.
    return tile->position.level == CurrentStackLevel(game, *tile);
}

bool MahjongCanMoveTile(const CMahjongGame& game, uint8_t tileId, const Position& target) {
    if (!MahjongCanPickUpTile(game, tileId)) return false;
    // The lookup needs no null check, because the pick-up test above has already failed for an
    // unknown id.
    const uint8_t orientation = game.FindTile(tileId)->orientation;
    if (!MahjongIsValidPlacement(orientation, target.x, target.y)) return false;
    return target.level == MahjongStackLevelAt(game, tileId, orientation, target.x, target.y);
}

bool MahjongSnapPiece(PieceSize size, uint8_t orientation, int stepX, int stepY, Position& position) {
    const PieceSize extent = PieceExtent(size, orientation);
    // The remainder of C++'s % takes the sign of the value, so negative values move toward 0.
    int px = position.x;
    int py = position.y;
    // The guard lets a step of 0 mean no snapping instead of a division by zero. With step 5, 123
    // becomes 120.
    if (stepX > 0) px -= px % stepX;
    if (stepY > 0) py -= py % stepY;
    // Clamping follows the snapping, so the board's edge takes precedence over the step.
    if (px < kBoardLimits.left) px = kBoardLimits.left;
    if (px + extent.width > kBoardLimits.right) px = kBoardSize - extent.width;
    if (py < kBoardLimits.top) py = kBoardLimits.top;
    if (py + extent.height > kBoardLimits.bottom) py = kBoardSize - extent.height;
    position = {static_cast<int16_t>(px), static_cast<int16_t>(py), 0};
    return true;
}

bool MahjongPushOutOfStrip(const CMahjongGame& game, uint8_t tileId, uint8_t orientation, Position& position) {
    const uint8_t region = MahjongRegionOfTile(orientation, position.x, position.y);
    // Only a missing region is refused here. The kind of region is not checked, so callers test
    // for a foreign strip first.
    if (region >= kRegionCount) return false;
    const BoardRect strip = kRegions[region];
    const PieceSize extent = PieceExtent(kTileSize, orientation);
    const int px = position.x;
    const int py = position.y;
    struct Candidate {
        int x;
        int y;
        int distance;
    };
    // In the order that breaks ties: left, down, right, up.
    std::array<Candidate, 4> candidates{{
        {strip.left - extent.width, py, std::abs(px + extent.width - 1 - strip.left)},
        {px, strip.bottom + 1, std::abs(py - strip.bottom)},
        {strip.right + 1, py, std::abs(strip.right - px)},
        {px, strip.top - extent.height, std::abs(py + extent.height - 1 - strip.top)},
    }};
    // The sort must be stable, since equal distances keep the order in which the candidates are
    // listed.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    for (const Candidate& c : candidates) {
        // Sides that lead off the board drop out here. In the left strip, x = 20 gives a
        // right-hand candidate at 35 with distance 14, while the left-hand one is negative and
        // fails. If all four fail, the position stays as it was.
        if (!MahjongIsValidPlacement(orientation, c.x, c.y)) continue;
        position = {static_cast<int16_t>(c.x), static_cast<int16_t>(c.y),
                    MahjongStackLevelAt(game, tileId, orientation, c.x, c.y)};
        return true;
    }
    return false;
}

bool MahjongPlaceTile(const CMahjongGame& game, uint8_t tileId, uint8_t orientation, const Position& in,
                      Position& out) {
    // Working on a copy leaves `out` untouched when no valid place is found.
    Position placed = in;
    MahjongSnapPiece(kTileSize, orientation, 5, 5, placed);
    if (MahjongIsInForeignStrip(orientation, placed.x, placed.y) &&
        !MahjongPushOutOfStrip(game, tileId, orientation, placed)) {
        return false;
    }
    // Snapping reset the level to 0, so it is computed for the final place, whether or not the
    // tile was pushed.
    placed.level = MahjongStackLevelAt(game, tileId, orientation, placed.x, placed.y);
    out = placed;
    return true;
}
