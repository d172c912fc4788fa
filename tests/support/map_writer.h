// Test fixture writer of facet maps: map blocks, statics blocks and a facet's map package.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/kzp_writer.h"

namespace TestSupport {

/// One cell of a map block.
struct MapCell {
    uint16_t graphic = 0;
    int8_t z = 0;
};

/// One map block (196 bytes): a 4-byte header, then 64 cells {u16 land graphic, s8 altitude} in row
/// order, cell (x, y) of the block at index y x 8 + x. Little-endian.
std::string MapBlock(const std::function<MapCell(int cellX, int cellY)>& cellAt);
/// A block of one graphic at one altitude.
std::string UniformMapBlock(uint16_t graphic, int8_t z = 0);

/// One static of a block: graphic, x and y within the block (0-7), altitude, hue.
struct StaticRecord {
    uint16_t graphic = 0;
    int8_t x = 0;
    int8_t y = 0;
    int8_t z = 0;
    uint16_t hue = 0;
};
/// The statics of a block: 7-byte records {u16 graphic, s8 x, s8 y, s8 z, u16 hue}, little-endian.
std::string Statics(const std::vector<StaticRecord>& records);

/// A facet's map package: block n lies in package entry n >> 12 at (n & 4095) x 196. Every entry that
/// holds a set block is written whole, its other blocks filled with the fill block.
class MapPackageWriter {
public:
    explicit MapPackageWriter(std::string fillBlock = UniformMapBlock(0));
    void SetBlock(int32_t blockIndex, std::string bytes);
    /// Makes sure that the entries holding blocks first..last exist (filled).
    void Cover(int32_t firstBlock, int32_t lastBlock);
    /// The package entries, named for the map folder ("map0", "map1", ...).
    std::vector<KzpEntry> Entries(const std::string& folder) const;

private:
    std::string fill_;
    std::map<int32_t, std::map<int32_t, std::string>> entries_;  // entry -> block within entry -> bytes
};

}  // namespace TestSupport
