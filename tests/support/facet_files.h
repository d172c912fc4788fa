// A facet's data files on disk for tests that stand on land: an install folder written with the facet's map
// package and statics pair, made the current folder, with its data files open.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "support/index_file_writer.h"
#include "support/map_writer.h"
#include "support/test_support.h"
#include "support/tiledata_writer.h"

namespace TestSupport {

/// The files only: the world's own state (tile data, the current facet, the loaded cells) is the caller's.
/// Everything is put back as it was found on `Close` (or destruction).
class FacetFiles {
public:
    FacetFiles() = default;
    ~FacetFiles();
    FacetFiles(const FacetFiles&) = delete;
    FacetFiles& operator=(const FacetFiles&) = delete;

    /// Writes the install (the facet's map and statics, tile data and any further files), enters it and
    /// opens its data files; false when writing failed.
    bool Open(int facet, const MapPackageWriter& map, const IndexFileWriter& statics,
              const TileDataWriter* tiles = nullptr, std::map<std::string, std::string> extraFiles = {});
    void Close();

private:
    TempDir dir_;
    std::filesystem::path savedCwd_;
    bool open_ = false;
};

/// A facet's map of one land graphic at altitude 0 over the package entries that hold the tiles within 64
/// of (x, y) east and west (the missing blocks past them read as the map's edge).
MapPackageWriter UniformLandAround(int facet, int32_t x, int32_t y, uint16_t graphic);

/// A plain walkable land graphic (its tile data record is all zero in the tests' worlds).
inline constexpr uint16_t kGrassLand = 3;

}  // namespace TestSupport
