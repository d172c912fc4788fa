// Test fixture writer of facet maps.
#include "support/map_writer.h"

#include <cstdio>
#include <utility>

namespace TestSupport {

namespace {

// Builds map blocks and static records as bytes, and collects blocks into package entries of 4096.
// SetBlock and Cover decide which entries exist, and Entries then writes each one in full, using
// the fill block wherever no block was set. The count must stay 1 << kBlockShift, since both split
// a block index.
constexpr int kBlocksPerEntry = 4096;
constexpr int kBlockShift = 12;

void Put8(std::string& out, uint32_t value) { out.push_back(static_cast<char>(value & 0xFF)); }
void Put16(std::string& out, uint32_t value) {
    Put8(out, value);
    Put8(out, value >> 8);
}

}  // namespace

std::string MapBlock(const std::function<MapCell(int cellX, int cellY)>& cellAt) {
    // Four zero bytes come first, then 64 cells of 3 bytes row by row, 196 bytes in all; cell 10
    // is x 2, y 1.
    std::string out(4, '\0');
    for (int cell = 0; cell < 64; ++cell) {
        const MapCell c = cellAt(cell % 8, cell / 8);
        Put16(out, c.graphic);
        Put8(out, static_cast<uint8_t>(c.z));
    }
    return out;
}

std::string UniformMapBlock(uint16_t graphic, int8_t z) {
    return MapBlock([=](int, int) { return MapCell{graphic, z}; });
}

std::string Statics(const std::vector<StaticRecord>& records) {
    std::string out;
    for (const StaticRecord& r : records) {
        Put16(out, r.graphic);
        Put8(out, static_cast<uint8_t>(r.x));
        Put8(out, static_cast<uint8_t>(r.y));
        Put8(out, static_cast<uint8_t>(r.z));
        Put16(out, r.hue);
    }
    return out;
}

MapPackageWriter::MapPackageWriter(std::string fillBlock) : fill_(std::move(fillBlock)) {}

void MapPackageWriter::SetBlock(int32_t blockIndex, std::string bytes) {
    // Blocks are cut or zero-padded to the fill block's size, so a block's position in an entry
    // follows from its index alone.
    bytes.resize(fill_.size(), '\0');
    // Block 5000 goes to entry 1 as block 904.
    entries_[blockIndex >> kBlockShift][blockIndex & (kBlocksPerEntry - 1)] = std::move(bytes);
}

void MapPackageWriter::Cover(int32_t firstBlock, int32_t lastBlock) {
    // Indexing alone creates a missing entry without blocks, and leaves blocks already set
    // untouched.
    for (int32_t entry = firstBlock >> kBlockShift; entry <= lastBlock >> kBlockShift; ++entry)
        entries_[entry];
}

std::vector<KzpEntry> MapPackageWriter::Entries(const std::string& folder) const {
    std::vector<KzpEntry> out;
    for (const auto& [entry, blocks] : entries_) {
        std::string bytes;
        bytes.reserve(static_cast<size_t>(kBlocksPerEntry) * fill_.size());
        for (int32_t block = 0; block < kBlocksPerEntry; ++block) {
            const auto found = blocks.find(block);
            bytes += found != blocks.end() ? found->second : fill_;
        }
        char name[64];
        std::snprintf(name, sizeof name, "build/%slegacymul/%08d.dat", folder.c_str(), entry);
        out.push_back(KzpEntry{name, std::move(bytes)});
    }
    return out;
}

}  // namespace TestSupport
