// The current facet's map: sizes, block reads, land heights and graphics, distances, lines of sight and the
// map-block check.
#include "world/facet_map.h"

#include <nettle/md5.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "assets/legacy/data_files.h"
#include "net/facet_table.h"
#include "net/packet_codec.h"
#include "net/wire_constants.h"
#include "render/frame_drawing.h"
#include "world/walking.h"
#include "world/world_boundary.h"
#include "world/world_object.h"
#include "world/world_objects.h"
#include "world/world_view.h"

namespace {

constexpr int kBlockSide = 8;
constexpr int32_t kFarDistance = 9999;
constexpr uint8_t kMapBlockReportId = 0xC5;

// World session: the current facet's sizes.
MapState g_map;

// Program lifetime: the map-block check is switched on by the server and never off, and checks each block
// number once whatever the facet.
bool g_mapBlockCheck = false;
std::vector<bool> g_checkedBlocks;

// The shared buffer of `GetLandCorners`.
int8_t g_corners[4];

void SetSizesFrom(int facet) {
    g_map.currentFacet = facet;
    g_map.mapWidth = GetFacetMapWidth(facet);
    g_map.mapHeight = GetFacetMapHeight(facet);
    g_map.wrapWidth = GetFacetWrapWidth(facet);
    g_map.wrapHeight = GetFacetWrapHeight(facet);
    g_map.blocksWide = g_map.mapWidth / kBlockSide;
    g_map.blocksHigh = g_map.mapHeight / kBlockSide;
    FacetExtent = g_map.mapWidth;
}

bool InsideFacet(int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < g_map.mapWidth && y < g_map.mapHeight;
}

int32_t BlockOf(int32_t x, int32_t y) { return (x >> 3) * g_map.blocksHigh + (y >> 3); }

/// The cell of a position inside the facet: 3 bytes {u16 graphic, s8 altitude}, or null for a missing block.
const uint8_t* CellAt(int32_t x, int32_t y, const uint8_t** blockOut = nullptr,
                      int32_t* blockIndexOut = nullptr) {
    const int32_t blockIndex = BlockOf(x, y);
    const uint8_t* block = GetMapBlock(blockIndex);
    if (blockOut != nullptr) *blockOut = block;
    if (blockIndexOut != nullptr) *blockIndexOut = blockIndex;
    if (block == nullptr) return nullptr;
    return block + kMapBlockHeaderBytes + ((y & 7) * kBlockSide + (x & 7)) * 3;
}

/// Brings a coordinate into 0..size-1 by one addition or subtraction; false when it lies further out.
bool BringInto(int32_t& value, int32_t size) {
    if (value < 0)
        value += size;
    else if (value >= size)
        value -= size;
    return value >= 0 && value < size;
}

void SendMapBlockReport(int32_t blockIndex, const uint8_t* block) {
    PacketBuffer<256> packet;
    PacketBegin(packet, kMapBlockReportId);
    PacketWriteU32(packet, static_cast<uint32_t>(blockIndex));
    PacketWriteU16(packet, 0);
    PacketWriteBytes(packet, block, kMapBlockBytes);
    SendPacket(packet);
}

}  // namespace

const MapState& GetMapState() { return g_map; }

void InitMapState() {
    SetSizesFrom(0);
    ResetViewState();
}

void InitFacetView() { InitMapState(); }

int32_t SetCurrentFacet(int32_t facet) {
    if (facet == g_map.currentFacet && g_map.mapWidth != 0) return 0;
    // A facet that the table does not know is refused (and logged) before any size is taken from it.
    if (!StoreCurrentFacet(facet)) return 0;
    SetSizesFrom(facet);
    ResetMapCaches();
    ResetWalkState();
    ReloadWorld();
    return 1;
}

const uint8_t* GetMapBlock(int32_t blockIndex) {
    if (blockIndex < 0 || blockIndex >= g_map.blocksWide * g_map.blocksHigh) return nullptr;
    // Neighbouring cells lie in one block, and loading a tile reads a score of them: the last block read
    // answers again while the facet's file and the data files stay as they were.
    struct LastBlock {
        int row = -1;
        int32_t index = -1;
        uint32_t generation = 0;
        const uint8_t* data = nullptr;
    };
    static LastBlock last;
    const int row = GetFacetFileIdC(GetCurrentFacet());
    const uint32_t generation = GetDataRecordGeneration();
    if (last.row != row || last.index != blockIndex || last.generation != generation)
        last = LastBlock{row, blockIndex, generation, ReadDataRecord(row, blockIndex)};
    return last.data;
}

const uint8_t* GetStaticsBlock(int32_t blockIndex, int32_t* length, uint32_t* extra) {
    int32_t ignoredLength = 0;
    uint32_t ignoredExtra = 0;
    if (length == nullptr) length = &ignoredLength;
    if (extra == nullptr) extra = &ignoredExtra;
    *length = 0;
    if (blockIndex < 0 || blockIndex >= g_map.blocksWide * g_map.blocksHigh) return nullptr;
    const int facet = GetCurrentFacet();
    const uint8_t* data =
        ReadIndexedRecord(GetFacetFileIdB(facet), GetFacetFileIdA(facet), blockIndex, length, extra);
    if (data == nullptr || *length <= 0) {
        *length = 0;
        return nullptr;
    }
    return data;
}

uint16_t GetLandGraphicAt(int32_t x, int32_t y) {
    if (!InsideFacet(x, y)) return kMissingLandGraphic;
    const uint8_t* cell = CellAt(x, y);
    if (cell == nullptr) return kMissingLandGraphic;
    return GetWorldBoundary().seasonLandTile(static_cast<uint16_t>(cell[0] | cell[1] << 8));
}

int32_t GetLandZ(int32_t x, int32_t y) {
    // A server position further out than one facet size names no block.
    if (!BringInto(x, g_map.mapWidth) || !BringInto(y, g_map.mapHeight)) return 0;
    const uint8_t* block = nullptr;
    int32_t blockIndex = 0;
    const uint8_t* cell = CellAt(x, y, &block, &blockIndex);
    if (cell == nullptr) return 0;
    if (g_mapBlockCheck) CheckMapBlock(blockIndex, block);
    return static_cast<int8_t>(cell[2]);
}

const int8_t* GetLandCorners(int32_t x, int32_t y) {
    if (!InsideFacet(x, y)) {
        std::fill(g_corners, g_corners + 4, 0);
        return g_corners;
    }
    g_corners[0] = static_cast<int8_t>(GetLandZ(x, y));
    g_corners[1] = static_cast<int8_t>(GetLandZ(x + 1, y));
    g_corners[2] = static_cast<int8_t>(GetLandZ(x + 1, y + 1));
    g_corners[3] = static_cast<int8_t>(GetLandZ(x, y + 1));
    return g_corners;
}

bool IsFlatAround(int32_t x, int32_t y, int32_t z) {
    for (int32_t ty = y - 1; ty <= y + 2; ++ty)
        for (int32_t tx = x - 1; tx <= x + 2; ++tx)
            if (!InsideFacet(tx, ty)) return true;
    for (int32_t ty = y - 1; ty <= y + 2; ++ty) {
        for (int32_t tx = x - 1; tx <= x + 2; ++tx) {
            const uint8_t* cell = CellAt(tx, ty);
            if (cell != nullptr && static_cast<int8_t>(cell[2]) != z) return false;
        }
    }
    return true;
}

int32_t GetLandSlopeDirection(int32_t x, int32_t y, int32_t threshold, int32_t* roughness) {
    const int32_t a = GetLandZ(x, y);
    const int32_t r = GetLandZ(x + 1, y);
    const int32_t b = GetLandZ(x + 1, y + 1);
    const int32_t l = GetLandZ(x, y + 1);
    const int32_t t = std::clamp(threshold, 0, 255);
    if (roughness != nullptr) *roughness = std::abs(b - a) + std::abs(l - r);
    if (b - a > t) {
        if (l == r) return 1;
        return l - r > t ? 2 : 0;
    }
    if (a - b > t) {
        if (l == r) return 5;
        if (l - r > t) return 4;
        return r - l > t ? 6 : 0;
    }
    if (r - l > t) return 7;
    return l - r > t ? 3 : 0;
}

int32_t WorldTileDistance(TilePoint a, TilePoint b) {
    const bool aWraps = a.x < g_map.wrapWidth;
    const bool bWraps = b.x < g_map.wrapWidth;
    if (aWraps != bWraps) return kFarDistance;
    int32_t dx = std::abs(a.x - b.x);
    int32_t dy = std::abs(a.y - b.y);
    if (aWraps) {
        dx = std::min(dx, g_map.wrapWidth - dx);
        dy = std::min(dy, g_map.wrapHeight - dy);
    }
    return std::max(dx, dy);
}

int32_t WorldTileDistance(TilePoint a, int32_t x, int32_t y) { return WorldTileDistance(a, TilePoint{x, y}); }

bool IsLineClear(TilePoint from, int32_t fromZ, TilePoint to, int32_t toZ, uint64_t flagMask) {
    const int64_t dx = static_cast<int64_t>(to.x) - from.x;
    const int64_t dy = static_cast<int64_t>(to.y) - from.y;
    const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    if (n == 0) return true;
    // 16.16 fixed point, each coordinate rounded to the nearest tile: cutting the fraction off would lean
    // the line towards smaller coordinates, so that the tiles checked from a to b and from b to a differ
    // and a wall beside the true line blocks the view one way only.
    const int64_t stepX = (dx << 16) / n;
    const int64_t stepY = (dy << 16) / n;
    const int64_t stepZ = ((static_cast<int64_t>(toZ) - fromZ) << 16) / n;
    int64_t fx = static_cast<int64_t>(from.x) << 16;
    int64_t fy = static_cast<int64_t>(from.y) << 16;
    int64_t fz = static_cast<int64_t>(fromZ) << 16;
    for (int64_t i = 1; i < n; ++i) {
        fx += stepX;
        fy += stepY;
        fz += stepZ;
        const CObj* object = FindGroundObjectCovering(static_cast<int32_t>((fx + 0x8000) >> 16),
                                                      static_cast<int32_t>((fy + 0x8000) >> 16),
                                                      static_cast<int32_t>((fz + 0x8000) >> 16));
        if (object != nullptr && (object->GetTileFlags() & flagMask) != 0) return false;
    }
    return true;
}

void EnableMapBlockCheck() { g_mapBlockCheck = true; }
bool IsMapBlockCheckEnabled() { return g_mapBlockCheck; }

void ResetMapBlockCheck() {
    g_mapBlockCheck = false;
    g_checkedBlocks.clear();
}

void CheckMapBlock(int32_t blockIndex, const uint8_t* block) {
    if (block == nullptr || blockIndex < 0 || static_cast<uint32_t>(blockIndex) >= Wire::kMapBlockCheckBlocks)
        return;
    if (g_checkedBlocks.empty()) g_checkedBlocks.assign(Wire::kMapBlockCheckBlocks, false);
    if (g_checkedBlocks[blockIndex]) return;
    g_checkedBlocks[blockIndex] = true;

    md5_ctx context;
    md5_init(&context);
    md5_update(&context, kMapBlockBytes, block);
    uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&context, sizeof digest, digest);
    const uint8_t nibble = (blockIndex % 2 == 0) ? (digest[2] & 0x0F) : (digest[4] & 0x0F);
    if (nibble != Wire::MapBlockCheckEntry(static_cast<uint32_t>(blockIndex)))
        SendMapBlockReport(blockIndex, block);
}
