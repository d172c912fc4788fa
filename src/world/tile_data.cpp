// Tile data: loading, bounded lookups, tile names and the group updates with their write-back.
#include "world/tile_data.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "base/files/file_manager.h"
#include "world/cell_grid.h"
#include "world/object_lists.h"

namespace {

constexpr const char* kTileDataFileName = "tiledata.mul";

// Program lifetime: allocated by `AllocTileData` at start-up, freed by `FreeTileData` at exit.
std::unique_ptr<LandTileRecord[]> g_landTiles;
std::unique_ptr<StaticTileRecord[]> g_staticTiles;

// The answer for graphics outside the tables. Never written.
const LandTileRecord kNoLandTile{};
const StaticTileRecord kNoStaticTile{};

// Moves on with every change that may touch a static record; never 0, which kept answers use for "none".
uint32_t g_tileDataStamp = 1;

/// Notes that static records may have changed.
void NoteTileDataChange() {
    ++g_tileDataStamp;
    if (g_tileDataStamp == 0) g_tileDataStamp = 1;
}

// The shared buffer of `GetTileName`: an article of at most 4 characters and at most 20 name characters.
char g_tileName[32];

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(Read16(p)) | static_cast<uint32_t>(Read16(p + 2)) << 16;
}
uint64_t Read64(const uint8_t* p) {
    return static_cast<uint64_t>(Read32(p)) | static_cast<uint64_t>(Read32(p + 4)) << 32;
}

/// A land record from its 30 bytes.
LandTileRecord ParseLandRecord(const uint8_t* p) {
    LandTileRecord record;
    record.flags = Read64(p);
    record.texture = Read16(p + 8);
    std::memcpy(record.name, p + 10, sizeof record.name);
    return record;
}

/// A static record from its 41 bytes.
StaticTileRecord ParseStaticRecord(const uint8_t* p) {
    StaticTileRecord record;
    record.flags = Read64(p);
    record.weight = p[8];
    record.layer = p[9];
    record.value1 = Read32(p + 10);
    record.value2 = Read16(p + 14);
    record.value3 = Read16(p + 16);
    record.animation = Read16(p + 18);
    record.height = p[20];
    std::memcpy(record.name, p + 21, sizeof record.name);
    return record;
}

/// Walks a section of `count` records in groups of 32, each group after its 4-byte header, for as many
/// whole records as the bytes hold; returns the bytes the section took.
template <typename Fn>
size_t ReadSection(const uint8_t* bytes, size_t size, uint32_t count, uint32_t recordBytes, Fn store) {
    size_t at = 0;
    for (uint32_t n = 0; n < count; ++n) {
        if (n % kTileGroupRecords == 0) {
            if (size - at < kTileGroupHeaderBytes) return size;
            at += kTileGroupHeaderBytes;
        }
        if (size - at < recordBytes) return size;
        store(n, bytes + at);
        at += recordBytes;
    }
    return at;
}

/// Writes the received group back into the file at its place: the header and the records given.
void WriteGroupBack(long offset, const uint8_t* data, size_t bytes) {
    std::FILE* file = FileManager::open(kTileDataFileName, "r+b");
    if (file == nullptr) return;  // the tables alone carry the change
    if (FileManager::seek(file, offset, 0) == 0) FileManager::write(data, 1, bytes, file);
    FileManager::close(file);
}

}  // namespace

void AllocTileData() {
    g_landTiles = std::make_unique<LandTileRecord[]>(kLandTileCount);
    g_staticTiles = std::make_unique<StaticTileRecord[]>(kStaticTileCount);
    NoteTileDataChange();
}

void FreeTileData() {
    g_landTiles.reset();
    g_staticTiles.reset();
    NoteTileDataChange();
}

void LoadTileData() {
    std::FILE* file = FileManager::open(kTileDataFileName, "rb");
    if (file == nullptr) return;
    // Only the bytes that are read are taken: a short file needs no more.
    const int32_t fileSize = FileManager::getFileSize(file);
    std::vector<uint8_t> bytes(fileSize > 0 && static_cast<uint32_t>(fileSize) < kTileDataFileBytes
                                   ? static_cast<size_t>(fileSize)
                                   : kTileDataFileBytes);
    const size_t size = FileManager::read(bytes.data(), 1, bytes.size(), file);
    FileManager::close(file);
    LoadTileDataFromBytes(bytes.data(), size);
}

void LoadTileDataFromBytes(const uint8_t* bytes, size_t size) {
    if (!g_landTiles || !g_staticTiles || bytes == nullptr) return;
    NoteTileDataChange();
    const size_t landBytes =
        ReadSection(bytes, size, kLandTileCount, kLandRecordBytes,
                    [](uint32_t n, const uint8_t* p) { g_landTiles[n] = ParseLandRecord(p); });
    if (landBytes >= size) return;
    ReadSection(bytes + landBytes, size - landBytes, kStaticTileCount, kStaticRecordBytes,
                [](uint32_t n, const uint8_t* p) { g_staticTiles[n] = ParseStaticRecord(p); });
}

const StaticTileRecord& GetStaticTileRecord(int64_t graphic) {
    if (!g_staticTiles || graphic < 0 || graphic >= kStaticTileCount) return kNoStaticTile;
    return g_staticTiles[graphic];
}

const LandTileRecord& GetLandTileRecord(int64_t graphic) {
    if (!g_landTiles || graphic < 0 || graphic >= kLandTileCount) return kNoLandTile;
    return g_landTiles[graphic];
}

StaticTileRecord* EditStaticTileRecord(int64_t graphic) {
    if (!g_staticTiles || graphic < 0 || graphic >= kStaticTileCount) return nullptr;
    NoteTileDataChange();
    return &g_staticTiles[graphic];
}

LandTileRecord* EditLandTileRecord(int64_t graphic) {
    if (!g_landTiles || graphic < 0 || graphic >= kLandTileCount) return nullptr;
    return &g_landTiles[graphic];
}

uint64_t GetItemTileDataFlags(uint32_t graphic) { return GetStaticTileRecord(graphic).flags; }

void SetItemTileDataFlags(uint32_t graphic, uint64_t flags) {
    if (StaticTileRecord* record = EditStaticTileRecord(graphic)) record->flags = flags;
}

uint32_t GetTileDataStamp() { return g_tileDataStamp; }

const char* GetTileName(int64_t graphic, bool plural) {
    const StaticTileRecord& record = GetStaticTileRecord(graphic);
    char* out = g_tileName;
    if (!plural) {
        const char* article = "";
        switch (record.flags & (kTileFlagArticleA | kTileFlagArticleAn)) {
            case kTileFlagArticleA:
                article = "a ";
                break;
            case kTileFlagArticleAn:
                article = "an ";
                break;
            case kTileFlagArticleA | kTileFlagArticleAn:
                article = "the ";
                break;
            default:
                break;
        }
        while (*article != '\0')
            *out++ = *article++;
    }
    // Outside a section every character is copied; inside, the part before '/' is plural text and the
    // part after it singular text. The name ends at its NUL or after 20 bytes.
    bool inSection = false;
    bool singularPart = false;
    for (size_t i = 0; i < sizeof record.name && record.name[i] != '\0'; ++i) {
        const char c = record.name[i];
        if (c == '%') {
            inSection = !inSection;
            singularPart = false;
            continue;
        }
        if (inSection && c == '/') {
            singularPart = true;
            continue;
        }
        if (inSection && singularPart == plural) continue;
        *out++ = c;
    }
    *out = '\0';
    return g_tileName;
}

void UpdateLandTileGroup(uint32_t group, const uint8_t* data, size_t length) {
    if (group >= kLandGroupCount || data == nullptr || length < kTileGroupHeaderBytes || !g_landTiles) return;
    const size_t covered = (length - kTileGroupHeaderBytes) / kLandRecordBytes;
    const uint32_t count = covered < kTileGroupRecords ? static_cast<uint32_t>(covered) : kTileGroupRecords;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t graphic = group * kTileGroupRecords + i;
        const LandTileRecord record = ParseLandRecord(data + kTileGroupHeaderBytes + i * kLandRecordBytes);
        const bool textureChanged = record.texture != g_landTiles[graphic].texture;
        g_landTiles[graphic] = record;
        if (textureChanged) InvalidateLandTilesOf(static_cast<uint16_t>(graphic));
    }
    WriteGroupBack(static_cast<long>(group) * kLandGroupBytes, data,
                   kTileGroupHeaderBytes + static_cast<size_t>(count) * kLandRecordBytes);
}

void UpdateStaticTileGroup(uint32_t group, const uint8_t* data, size_t length) {
    if (group < kFirstStaticGroup || group > kLastStaticGroup || data == nullptr ||
        length < kTileGroupHeaderBytes || !g_staticTiles) {
        return;
    }
    const uint32_t first = (group - kFirstStaticGroup) * kTileGroupRecords;
    const uint32_t existing =
        kStaticTileCount - first < kTileGroupRecords ? kStaticTileCount - first : kTileGroupRecords;
    const size_t covered = (length - kTileGroupHeaderBytes) / kStaticRecordBytes;
    const uint32_t count = covered < existing ? static_cast<uint32_t>(covered) : existing;

    bool rebuildLists = false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t graphic = first + i;
        StaticTileRecord& stored = g_staticTiles[graphic];
        const StaticTileRecord record =
            ParseStaticRecord(data + kTileGroupHeaderBytes + i * kStaticRecordBytes);
        constexpr uint64_t kListBits = kTileFlagLightSource | kTileFlagAnimated;
        if (((record.flags ^ stored.flags) & kListBits) != 0) rebuildLists = true;
        const bool replace = record.flags != stored.flags || record.value3 != stored.value3;
        stored = record;
        NoteTileDataChange();
        // Re-placed after the copy, so that the objects take their new size and flags.
        if (replace) ReplaceObjectsOfGraphic(graphic);
    }
    WriteGroupBack(static_cast<long>(kLandSectionBytes) +
                       static_cast<long>(group - kFirstStaticGroup) * kStaticGroupBytes,
                   data, kTileGroupHeaderBytes + static_cast<size_t>(count) * kStaticRecordBytes);
    if (rebuildLists) RebuildLightAndAnimatedLists();
}
