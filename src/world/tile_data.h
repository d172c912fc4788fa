// Tile data: the flags, weights, heights and names of every land tile and static graphic ("tiledata.mul").
#pragma once

#include <cstddef>
#include <cstdint>

// Two tables read once at start-up and changed in place by the tile-data update of a development server,
// which also writes the changed group back into the file. Lookups take graphics from the server and from
// data files, so every lookup is bounded: a graphic outside the table answers an all-zero record.
// Main thread only.

/// A land tile record: flags, the texture used when the tile is stretched, and its name.
struct LandTileRecord {
    uint64_t flags = 0;
    uint16_t texture = 0;
    char name[20] = {};  ///< zero-padded, not always terminated
};

/// A static (item) tile record.
struct StaticTileRecord {
    uint64_t flags = 0;
    uint8_t weight = 0;      ///< 255: not movable
    uint8_t layer = 0;       ///< equipment layer of a wearable; the light id of a light source
    uint32_t value1 = 0;     ///< its low 16 bits are the default amount of a static object
    uint16_t value2 = 0;     ///< read by the body action remap
    uint16_t value3 = 0;     ///< the default hue of a static object
    uint16_t animation = 0;  ///< the animation id of a worn item (`GetAnimId`)
    uint8_t height = 0;
    char name[20] = {};  ///< zero-padded, not always terminated
};

inline constexpr uint32_t kLandTileCount = 16384;
inline constexpr uint32_t kStaticTileCount = 65500;

// The file: a land section of 512 groups (a 4-byte header, then 32 records of 30 bytes), then the static
// section of groups of a 4-byte header and 32 records of 41 bytes, of which 2046 are full and a last one
// holds 28 records. Little-endian.
inline constexpr uint32_t kTileGroupRecords = 32;
inline constexpr uint32_t kTileGroupHeaderBytes = 4;
inline constexpr uint32_t kLandRecordBytes = 30;
inline constexpr uint32_t kStaticRecordBytes = 41;
inline constexpr uint32_t kLandGroupBytes =
    kTileGroupHeaderBytes + kTileGroupRecords * kLandRecordBytes;  // 964
inline constexpr uint32_t kStaticGroupBytes =
    kTileGroupHeaderBytes + kTileGroupRecords * kStaticRecordBytes;               // 1316
inline constexpr uint32_t kLandGroupCount = kLandTileCount / kTileGroupRecords;   // 512
inline constexpr uint32_t kLandSectionBytes = kLandGroupCount * kLandGroupBytes;  // 493,568
/// Group numbers of the update: land groups 0-511, static groups 512-2558.
inline constexpr uint32_t kFirstStaticGroup = kLandGroupCount;
inline constexpr uint32_t kLastStaticGroup =
    kFirstStaticGroup + (kStaticTileCount + kTileGroupRecords - 1) / kTileGroupRecords - 1;
/// The bytes of the file that are read; anything after them is ignored.
inline constexpr uint32_t kTileDataFileBytes =
    kLandSectionBytes + (kStaticTileCount / kTileGroupRecords) * kStaticGroupBytes + kTileGroupHeaderBytes +
    (kStaticTileCount % kTileGroupRecords) * kStaticRecordBytes;

// Flag bits that the world tests.
inline constexpr uint64_t kTileFlagBackground = 0x1;
inline constexpr uint64_t kTileFlagWeapon = 0x2;
inline constexpr uint64_t kTileFlagTranslucent = 0x8;
inline constexpr uint64_t kTileFlagImpassable = 0x40;
inline constexpr uint64_t kTileFlagSurface = 0x200;
inline constexpr uint64_t kTileFlagBridge = 0x400;
inline constexpr uint64_t kTileFlagStackable = 0x800;
inline constexpr uint64_t kTileFlagArticleA = 0x4000;
inline constexpr uint64_t kTileFlagArticleAn = 0x8000;
inline constexpr uint64_t kTileFlagFoliage = 0x20000;
inline constexpr uint64_t kTileFlagPartialHue = 0x40000;
inline constexpr uint64_t kTileFlagMap = 0x100000;
inline constexpr uint64_t kTileFlagContainer = 0x200000;
inline constexpr uint64_t kTileFlagLightSource = 0x800000;
inline constexpr uint64_t kTileFlagAnimated = 0x1000000;
inline constexpr uint64_t kTileFlagNoDraw = 0x2000000;

/// Start-up: allocates both tables, every record zero (what a missing file leaves). Its exit-time partner
/// is `FreeTileData`.
void AllocTileData();
void FreeTileData();
/// Fills the tables from "tiledata.mul" (through the file manager) in file order. A missing file leaves
/// them as they are; a short one leaves the records it does not reach whole as they are.
void LoadTileData();
/// Reads the tables from the bytes of a tile-data file (what `LoadTileData` does with the file's bytes).
void LoadTileDataFromBytes(const uint8_t* bytes, size_t size);

/// The record of a static graphic; the all-zero record outside 0-65499 or before the tables exist.
const StaticTileRecord& GetStaticTileRecord(int64_t graphic);
/// The record of a land graphic; the all-zero record outside 0-16383 (0x8001, the missing-block tile,
/// included) or before the tables exist.
const LandTileRecord& GetLandTileRecord(int64_t graphic);
/// The stored record, for changing it; null outside the table or before the tables exist. Taking the
/// pointer counts as the change (`GetTileDataStamp`): write through it at once, and take it again for a
/// later change.
StaticTileRecord* EditStaticTileRecord(int64_t graphic);
/// Serves tests: the stored land record, for changing it in place (the client changes land records only
/// by whole groups).
LandTileRecord* EditLandTileRecord(int64_t graphic);

/// The 64-bit flags of a static graphic's record, and their replacement (nothing outside the table). The
/// world pass sets the translucent flag of hidden foliage for the length of one draw.
uint64_t GetItemTileDataFlags(uint32_t graphic);
void SetItemTileDataFlags(uint32_t graphic, uint64_t flags);

/// A number that changes whenever any static tile record may have changed: the tables made or freed, a
/// load, a group update, a flags change or a record taken for editing. Answers that objects keep from the
/// tile data hold while it stays (world_object.h).
uint32_t GetTileDataStamp();

/// The name of a static graphic in its singular form (with its article) or its plural form, in a shared
/// buffer that the next call overwrites. A section between two '%' holds the plural text before a '/'
/// and the singular text after it ("loa%ves/f%"); without '/' it is plural only ("apple%s%").
const char* GetTileName(int64_t graphic, bool plural);

/// The tile-data update of a development server: `data` holds `length` bytes, a 4-byte group header and
/// then records in the file's layout. Land groups are 0-511, static groups 512-2558; other groups are
/// ignored. Only records that exist and that the bytes cover whole are changed, in the tables and in the
/// file (opened "r+b"; when it cannot be opened only the tables change). A static record whose flags gain
/// or lose the light or animation bits rebuilds the light and animated lists; one whose flags or default
/// hue change re-places the placed objects of its graphic; a land record whose texture changes redraws the
/// land tiles of its graphic.
void UpdateLandTileGroup(uint32_t group, const uint8_t* data, size_t length);
void UpdateStaticTileGroup(uint32_t group, const uint8_t* data, size_t length);
