// Test fixture writer of "tiledata.mul": the land and static tile records in their groups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace TestSupport {

/// A land tile record as the file holds it (30 bytes).
struct LandTile {
    uint64_t flags = 0;
    uint16_t texture = 0;
    std::string name;  ///< written into 20 bytes, cut or zero-padded
};

/// A static tile record as the file holds it (41 bytes).
struct StaticTile {
    uint64_t flags = 0;
    uint8_t weight = 0;
    uint8_t layer = 0;
    uint32_t value1 = 0;
    uint16_t value2 = 0;
    uint16_t value3 = 0;
    uint16_t animation = 0;
    uint8_t height = 0;
    std::string name;  ///< written into 20 bytes, cut or zero-padded
};

/// Builds the file: 512 land groups of a 4-byte header and 32 records of 30 bytes, then static groups of a
/// header and 32 records of 41 bytes (2046 full groups and a last one of 28 records), little-endian.
/// Records that nothing set are zero; headers are written as their group number.
class TileDataWriter {
public:
    LandTile& Land(uint32_t graphic) { return land_[graphic]; }
    StaticTile& Static(uint32_t graphic) { return statics_[graphic]; }

    /// The whole file.
    std::string Bytes() const;
    bool Write(const std::filesystem::path& path) const;

    static std::string LandRecordBytes(const LandTile& tile);
    static std::string StaticRecordBytes(const StaticTile& tile);
    /// Where a record starts in the file.
    static size_t LandRecordOffset(uint32_t graphic);
    static size_t StaticRecordOffset(uint32_t graphic);
    /// The full file size: 3,187,256 bytes.
    static size_t FileSize();

private:
    std::map<uint32_t, LandTile> land_;
    std::map<uint32_t, StaticTile> statics_;
};

}  // namespace TestSupport
