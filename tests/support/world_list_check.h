// A consistency check of the world's object lists and cell grid, and the world's tear-down, for tests and
// fuzz targets.
#pragma once

#include <string>

namespace TestSupport {

/// Walks the object, ground, light, foliage, component and mobile lists, the animated-item list, every
/// container's contents and every cell of the grid, and checks each member against the registry of live
/// objects, its back links, its membership bytes and the lists' heads and tails; every parent chain ends
/// without a ring, every item with a parent is in its contents or on its layers, an item in the world
/// without a parent lies on the ground list, and the index by serial answers as the walk does. Returns an
/// empty text when everything holds, else a description of the first fault found. The walk of the grid,
/// by far the longest part with the land in it, is left out when `Cells::Skip` is given.
enum class Cells { Check, Skip };
std::string CheckWorldLists(Cells cells = Cells::Check);

/// Takes the world down between tests or fuzz inputs: clears it, deletes the player, releases the objects
/// that never reached the world (or were taken out of it; they are still members of the object list),
/// resets the map caches, the cell grid, the view state and the lists, removes the world seams and goes
/// back to facet 0.
void TearDownWorld();

}  // namespace TestSupport
