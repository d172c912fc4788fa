// Land transitions: land classes, the neighbourhood mask and the edge tiles it picks.
#include "render/land_transition.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>

#include "render/render_boundary.h"

namespace {

struct Range {
    uint32_t first, last;
};

// Both ends of a range count as inside, and an empty list matches nothing.
bool InAny(uint32_t g, std::initializer_list<Range> ranges) {
    for (const Range& r : ranges)
        if (g >= r.first && g <= r.last) return true;
    return false;
}

// What the world's land lookup answers off the map.
constexpr uint16_t kOffMapGraphic = 0x8001;

bool IsExcluded(uint32_t g) { return g < 3 || (g >= 1030 && g <= 1350); }

// The cells one step from each cell of the block, the cell itself included: what a class-4 cell clears.
constexpr uint32_t kNeighbourhood[9] = {0x1B, 0x3F, 0x36, 0xDB, 0x1FF, 0x1B6, 0xD8, 0x1F8, 0x1B0};

// The edge tile of each listed mask; the unused places of a row hold 0 (mask 0 has no tile).
struct MaskRow {
    // The longest rows list 17 masks, which sets the size of the array; a longer row needs it
    // raised.
    uint16_t tile;
    uint16_t masks[17];
};
// No mask here has bit 4 (16) set, so a centre that is itself a source ends up with the plain
// tile. So do masks with sources on opposite sides, such as 40 (cells 3 and 5).
constexpr MaskRow kMaskRows[] = {
    {1475, {1}},
    {1474, {2, 3, 5, 6, 7}},
    {1477, {4}},
    {1473, {8, 9, 65, 72, 73}},
    {1480, {10, 11, 12, 13, 14, 15, 66, 67, 69, 70, 71, 74, 75, 76, 77, 78, 79}},
    {1472, {32, 36, 260, 288, 292}},
    {1482, {33, 34, 35, 37, 38, 39, 258, 259, 261, 262, 263, 289, 290, 291, 293, 294, 295}},
    {1478, {64}},
    {1479, {96, 100, 132, 160, 164, 196, 224, 228, 324, 352, 356, 388, 416, 420, 452, 480, 484}},
    {1471, {128, 192, 320, 384, 448}},
    {1481, {129, 136, 137, 193, 200, 201, 264, 265, 321, 328, 329, 385, 392, 393, 449, 456, 457}},
    {1476, {256}},
};

// Fills the table with the plain tile first, then writes the listed masks over it. Were a mask
// listed twice, the later row would win.
constexpr std::array<uint16_t, 512> BuildMaskTiles() {
    std::array<uint16_t, 512> tiles{};
    // Starting at 1 leaves entry 0 at 0, the answer for an empty mask.
    for (size_t mask = 1; mask < tiles.size(); ++mask)
        tiles[mask] = kPlainTransitionTile;
    for (const MaskRow& row : kMaskRows)
        for (uint16_t mask : row.masks)
            if (mask != 0) tiles[mask] = row.tile;
    return tiles;
}
constexpr std::array<uint16_t, 512> kMaskTiles = BuildMaskTiles();

// The edge tiles 1471-1506 and their counterparts in the class-2 and class-3 families.
constexpr uint16_t kFirstEdgeTile = 1471;
// Entry i stands for tile 1471 + i, so the order matters. The mask table yields nothing above
// 1482, so only the first twelve entries are reached from a mask.
constexpr uint16_t kClassTwoTiles[36] = {
    904, 903, 902, 901, 909, 910, 911, 912, 905, 906, 907, 908,  // 1471-1482
    914, 913, 916, 915,                                          // 1483-1486
    925, 926, 927, 928, 929, 930, 931, 932,                      // 1487-1494
    917, 918, 919, 920, 921, 922, 923, 924,                      // 1495-1502
    937, 938, 939, 940,                                          // 1503-1506
};
constexpr uint16_t kClassThreeTiles[36] = {
    278,  277,  279,  276,  274,  272,  275,  273,  304, 302, 305, 303,  // 1471-1482
    1862, 1861, 1864, 1863,                                              // 1483-1486
    1873, 1874, 1875, 1876, 1877, 1878, 1879, 1880,                      // 1487-1494
    1865, 1866, 1867, 1868, 1869, 1870, 1871, 1872,                      // 1495-1502
    1885, 1886, 1887, 1888,                                              // 1503-1506
};
// Class-3 graphics 236-247 each have a tile of their own.
constexpr uint16_t kClassThreeOwnTiles[12] = {278, 279, 276, 277, 305, 302, 303, 304, 272, 273, 274, 275};

uint16_t MapEdgeTile(uint16_t tile, const uint16_t (&column)[36]) {
    // Tile 1473 reads entry 2. The plain tile 282 wraps to a huge index, fails the bound check and
    // comes back unchanged.
    const uint32_t at = static_cast<uint32_t>(tile) - kFirstEdgeTile;  // below the first wraps high
    return at < std::size(column) ? column[at] : tile;
}

}  // namespace

// The ranges of the classes do not overlap, so the order of the tests does not affect the result.
// Whatever matches none is Other, including the off-map graphic 0x8001, so the edge of the map
// stops transitions.
LandTransitionClass GetLandTransitionClass(uint32_t g) {
    if (InAny(g, {{3, 6},
                  {125, 131},
                  {172, 219},
                  {420, 423},
                  {433, 434},
                  {891, 894},
                  {971, 974},
                  {1401, 1420},
                  {1697, 1700},
                  {1711, 1730},
                  {1758, 1761}}))
        return LandTransitionClass::One;
    if (InAny(g, {{113, 124},
                  {132, 166},
                  {332, 364},
                  {369, 372},
                  {638, 641},
                  {804, 815},
                  {871, 890},
                  {1014, 1029},
                  {1351, 1366},
                  {1591, 1594},
                  {1966, 1969},
                  {16372, 16379}}))
        return LandTransitionClass::Two;
    if (InAny(g, {{236, 251}, {1801, 1824}})) return LandTransitionClass::Three;
    if (IsExcluded(g)) return LandTransitionClass::Excluded;
    return LandTransitionClass::Other;
}

// Every range here lies inside class One, Two or Three. The mask relies on this: it tests for
// class Other first and would ignore a source of that class.
bool IsTransitionSource(uint32_t g) {
    return InAny(g, {{196, 199}, {248, 251}, {349, 352}, {1723, 1726}}) ||
           InAny(g, {{200, 219}, {236, 247}, {332, 335}, {353, 364}, {369, 372}, {804, 815}, {1711, 1722}});
}

// This test is for the centre cell only. As a neighbour, an excluded graphic clears nothing from
// the mask.
bool IsTransitionBlocker(uint32_t g) {
    return IsExcluded(g) || GetLandTransitionClass(g) == LandTransitionClass::Other;
}

// The plain tile 282 is itself of class Other, so a cell replaced this way blocks transitions in a
// later mask instead of spreading.
uint16_t ReplaceTransitionSource(uint16_t graphic) {
    return IsTransitionSource(graphic) ? kPlainTransitionTile : graphic;
}

uint32_t GetLandTransitionMask(const uint16_t cells[9]) {
    uint32_t mask = 0;
    uint32_t blockers = 0;
    for (uint32_t k = 0; k < 9; ++k) {
        if (GetLandTransitionClass(cells[k]) == LandTransitionClass::Other) {
            blockers |= 1U << k;
        } else if (IsTransitionSource(cells[k])) {
            mask |= 1U << k;
        }
    }
    // Clearing waits until all nine cells are read; otherwise a source after a blocker would set
    // its bit again. With class Other in cell 0 and sources in cells 1 and 2, mask 6 loses 0x1B
    // and becomes 4, which picks tile 1477.
    for (uint32_t k = 0; k < 9; ++k)
        if ((blockers & (1U << k)) != 0) mask &= ~kNeighbourhood[k];
    return mask;
}

uint16_t TransitionTileForMask(uint32_t mask) { return mask < kMaskTiles.size() ? kMaskTiles[mask] : 0; }

uint16_t AdjustTransitionTile(uint16_t tile, uint16_t centre) {
    switch (GetLandTransitionClass(centre)) {
        case LandTransitionClass::Two:
            return MapEdgeTile(tile, kClassTwoTiles);
        case LandTransitionClass::Three:
            // These centres ignore the edge tile: 1801 gives 1861 and 1824 gives 1884.
            if (centre >= 1801 && centre <= 1824) return static_cast<uint16_t>(centre + 60);
            if (centre >= 236 && centre <= 247) return kClassThreeOwnTiles[centre - 236];
            // Only centres 248-251 get this far.
            return MapEdgeTile(tile, kClassThreeTiles);
        default:
            return tile;
    }
}

uint16_t LandTransitionTileOf(const uint16_t cells[9]) {
    const uint16_t centre = cells[kTransitionCentreCell];
    if (IsTransitionBlocker(centre)) return centre;
    // A block without a source has an empty mask, as has one whose sources a class-4 cell cleared.
    const uint32_t mask = GetLandTransitionMask(cells);
    // Must come before the adjustment, which would give a centre such as 1801 its own tile even
    // with no source around.
    if (mask == 0) return centre;
    // With centre 113 and a lone source in cell 1, the mask is 2, the tile 1474, and its class-2
    // counterpart 901.
    return AdjustTransitionTile(TransitionTileForMask(mask), centre);
}

uint16_t ComputeLandTransitionTile(int32_t x, int32_t y) {
    const RenderBoundary& world = GetRenderBoundary();
    uint16_t cells[9];
    // The 64-bit steps keep x - 1 and x + 1 from overflowing at the ends of the 32-bit range.
    for (int64_t dy = -1; dy <= 1; ++dy) {
        for (int64_t dx = -1; dx <= 1; ++dx) {
            // A neighbour beyond the coordinate range is off every map.
            const int64_t cx = x + dx;
            const int64_t cy = y + dy;
            const bool representable =
                cx >= INT32_MIN && cx <= INT32_MAX && cy >= INT32_MIN && cy <= INT32_MAX;
            const uint16_t graphic =
                representable ? world.landGraphicAt(static_cast<int32_t>(cx), static_cast<int32_t>(cy))
                              : kOffMapGraphic;
            // Row by row, so (-1, -1) is cell 0 and (1, 1) is cell 8, the numbering the mask bits
            // use.
            cells[(dy + 1) * 3 + (dx + 1)] = graphic;
        }
    }
    return LandTransitionTileOf(cells);
}
