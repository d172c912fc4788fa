// Test fixture writer of "tiledata.mul".
#include "support/tiledata_writer.h"

#include "support/index_file_writer.h"

namespace TestSupport {

namespace {

// Serializes land and static tile records into one byte string, with unset records written as
// defaults. Callers fill the two maps through the header's accessors; Write then passes the result
// of Bytes to WriteBytesToFile. The offset methods compute positions from the same constants
// without building anything, so field widths, record sizes and group sizes must change together.
constexpr size_t kGroupRecords = 32;
constexpr size_t kHeaderBytes = 4;
constexpr size_t kLandRecordBytes = 30;
constexpr size_t kStaticRecordBytes = 41;
constexpr size_t kLandRecords = 16384;
constexpr size_t kStaticRecords = 65500;
constexpr size_t kLandGroupBytes = kHeaderBytes + kGroupRecords * kLandRecordBytes;
constexpr size_t kStaticGroupBytes = kHeaderBytes + kGroupRecords * kStaticRecordBytes;

// Low byte first: 0x1234 in 2 bytes gives 34 12. Higher bytes beyond the count are dropped.
void PutLittle(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutName(std::string& out, const std::string& name) {
    // A name of 20 or more characters fills the field and leaves no terminating zero.
    std::string field = name.substr(0, 20);
    field.resize(20, '\0');
    out += field;
}

}  // namespace

std::string TileDataWriter::LandRecordBytes(const LandTile& tile) {
    std::string out;
    PutLittle(out, tile.flags, 8);
    PutLittle(out, tile.texture, 2);
    PutName(out, tile.name);
    return out;
}

std::string TileDataWriter::StaticRecordBytes(const StaticTile& tile) {
    std::string out;
    PutLittle(out, tile.flags, 8);
    PutLittle(out, tile.weight, 1);
    PutLittle(out, tile.layer, 1);
    PutLittle(out, tile.value1, 4);
    PutLittle(out, tile.value2, 2);
    PutLittle(out, tile.value3, 2);
    PutLittle(out, tile.animation, 2);
    PutLittle(out, tile.height, 1);
    PutName(out, tile.name);
    return out;
}

size_t TileDataWriter::LandRecordOffset(uint32_t graphic) {
    return (graphic / kGroupRecords) * kLandGroupBytes + kHeaderBytes +
           (graphic % kGroupRecords) * kLandRecordBytes;
}

size_t TileDataWriter::StaticRecordOffset(uint32_t graphic) {
    // Skips the whole land section first: graphic 33 starts at 493568 + 1316 + 4 + 41 = 494929.
    return (kLandRecords / kGroupRecords) * kLandGroupBytes + (graphic / kGroupRecords) * kStaticGroupBytes +
           kHeaderBytes + (graphic % kGroupRecords) * kStaticRecordBytes;
}

size_t TileDataWriter::FileSize() { return StaticRecordOffset(kStaticRecords - 1) + kStaticRecordBytes; }

std::string TileDataWriter::Bytes() const {
    std::string out;
    out.reserve(FileSize());
    for (uint32_t graphic = 0; graphic < kLandRecords; ++graphic) {
        if (graphic % kGroupRecords == 0) PutLittle(out, graphic / kGroupRecords, 4);
        // Looking up with find keeps the map unchanged; keys of 16384 and above are never reached,
        // so they are not written.
        const auto found = land_.find(graphic);
        out += LandRecordBytes(found != land_.end() ? found->second : LandTile{});
    }
    for (uint32_t graphic = 0; graphic < kStaticRecords; ++graphic) {
        // Static headers continue the land numbering, so the first one is 512.
        if (graphic % kGroupRecords == 0) PutLittle(out, 512 + graphic / kGroupRecords, 4);
        const auto found = statics_.find(graphic);
        out += StaticRecordBytes(found != statics_.end() ? found->second : StaticTile{});
    }
    return out;
}

bool TileDataWriter::Write(const std::filesystem::path& path) const {
    return WriteBytesToFile(path, Bytes());
}

}  // namespace TestSupport
