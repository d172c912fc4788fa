// A consistency check of the world's object lists and cell grid, for tests and fuzz targets.
#pragma once

#include <string>

namespace TestSupport {

/// Walks the object, ground, light, foliage, component and mobile lists, the animated-item list, every
/// container's contents and every cell of the grid, and checks each member against the registry of live
/// objects, its back links, its membership bytes and the lists' heads and tails. Returns an empty text
/// when everything holds, else a description of the first fault found.
std::string CheckWorldLists();

}  // namespace TestSupport
