// Land transitions: the edge tile a land cell would show from the land around it.
#pragma once

#include <cstdint>

// Some land graphics (dirt, sand and the like, "transition sources") blend into their neighbours through
// edge tiles. Looking at a cell's 3 x 3 neighbourhood, the cells that hold a source form a mask; the mask
// picks an edge tile, and the centre's land class picks the family of edge tiles it comes from. Land that
// belongs to no class (water, rock, anything unknown) stops a transition around it. The world draws land
// graphics as stored, so nothing in the drawing calls this; it is kept for tools and map work.
// The graphics come from the world's land lookup (`RenderBoundary::landGraphicAt`, season applied, 0x8001
// off the map). Main thread only.

/// The centre of the 3 x 3 block, in the mask's numbering: cells 0-8 row by row from (x - 1, y - 1) to
/// (x + 1, y + 1), cell k having bit 1 << k.
inline constexpr int kTransitionCentreCell = 4;
/// The tile every non-zero mask without an edge tile of its own gives, and the one a source becomes.
inline constexpr uint16_t kPlainTransitionTile = 282;

/// Land classes: 0 excluded (never a source, never blocks), 1-3 the land families, 4 everything else.
enum class LandTransitionClass { Excluded = 0, One = 1, Two = 2, Three = 3, Other = 4 };

LandTransitionClass GetLandTransitionClass(uint32_t graphic);
/// A graphic that spreads into its neighbours.
bool IsTransitionSource(uint32_t graphic);
/// An excluded graphic or one of class 4: the cell keeps its graphic.
bool IsTransitionBlocker(uint32_t graphic);
/// `kPlainTransitionTile` for a transition source, the graphic itself otherwise. The client never calls it:
/// no map reader turns sources into the plain tile.
uint16_t ReplaceTransitionSource(uint16_t graphic);

/// The mask of the nine graphics of a block (numbered as above): the bits of the cells that hold a source,
/// less every cell next to a class-4 cell (diagonals included) and the class-4 cell itself.
uint32_t GetLandTransitionMask(const uint16_t cells[9]);
/// The edge tile of a non-zero mask (1471-1482, or 282); 0 for a mask of 0.
uint16_t TransitionTileForMask(uint32_t mask);
/// The tile of the centre's family: class 1 keeps it; class 2 and class 3 map it to their own edge tiles,
/// except that the class-3 graphics 236-247 and 1801-1824 fix their own tile. A tile without a
/// counterpart stays as it is.
uint16_t AdjustTransitionTile(uint16_t tile, uint16_t centre);

/// The transition of a block of nine graphics: the centre itself when it is a blocker, when no cell holds
/// a source, or when the mask comes to nothing; else its edge tile.
uint16_t LandTransitionTileOf(const uint16_t cells[9]);
/// The transition of the land cell at a world position, its neighbourhood read from the world.
/// The client never calls it: the world draws land graphics as stored.
uint16_t ComputeLandTransitionTile(int32_t x, int32_t y);
