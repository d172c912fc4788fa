// The world model driven by arbitrary bytes: tile data, map and statics blocks through the view, and
// sequences of world calls checked against the registry of live objects.
#include "world_fuzz_harness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <system_error>

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "net/facet_table.h"
#include "net/handlers/packet_handlers.h"
#include "support/index_file_writer.h"
#include "support/install_writer.h"
#include "support/kzp_writer.h"
#include "support/world_list_check.h"
#include "world/cell_grid.h"
#include "world/facet_map.h"
#include "world/item.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"
#include "world/world_view.h"
#include "fuzz_input.h"

namespace fs = std::filesystem;

namespace Fuzz {

namespace {

/// Reads the input front to back; past its end every read gives zeros.
/// Zero tables, as a missing file leaves them: allocated once, cleared for every input.
void ZeroTileData() {
    if (EditStaticTileRecord(0) == nullptr) AllocTileData();
    for (uint32_t graphic = 0; graphic < kLandTileCount; ++graphic)
        *EditLandTileRecord(graphic) = LandTileRecord{};
    for (uint32_t graphic = 0; graphic < kStaticTileCount; ++graphic)
        *EditStaticTileRecord(graphic) = StaticTileRecord{};
}

void CheckLists(const char* after, TestSupport::Cells cells = TestSupport::Cells::Check) {
    const std::string fault = TestSupport::CheckWorldLists(cells);
    if (fault.empty()) return;
    std::fprintf(stderr, "world lists broken after %s: %s\n", after, fault.c_str());
    std::abort();
}

}  // namespace

void FillTileData() {
    ZeroTileData();
    static_assert(kTileDataMarkerGraphic % 19 == 0 && kTileDataMarkerGraphic % 23 == 0);
    for (uint32_t graphic = 0; graphic < 64; ++graphic)
        if (graphic % 3 == 0) EditLandTileRecord(graphic)->texture = static_cast<uint16_t>(graphic + 1);
    for (uint32_t graphic = 0; graphic < 1024; ++graphic) {
        StaticTileRecord& tile = *EditStaticTileRecord(graphic);
        if (graphic % 7 == 0) tile.flags |= kTileFlagLightSource;
        if (graphic % 11 == 0) tile.flags |= kTileFlagFoliage;
        if (graphic % 13 == 0) tile.flags |= kTileFlagAnimated;
        if (graphic % 17 == 0) tile.flags |= kTileFlagNoDraw;
        if (graphic % 19 == 0) tile.flags |= kTileFlagContainer;
        if (graphic % 23 == 0) tile.flags |= kTileFlagMap;
        if (graphic % 5 == 0) tile.flags |= kTileFlagSurface | kTileFlagStackable;
        tile.height = static_cast<uint8_t>(graphic % 16);
        tile.layer = static_cast<uint8_t>(graphic % 30);
    }
}

bool IsTileDataFilled() {
    const StaticTileRecord* marker = EditStaticTileRecord(kTileDataMarkerGraphic);
    return marker != nullptr && (marker->flags & kTileFlagContainer) != 0 && (marker->flags & kTileFlagMap) != 0;
}

void EnsureTileData() {
    if (!IsTileDataFilled()) FillTileData();
}

namespace {

int32_t g_updateRange = 18;
int32_t UpdateRangeSeam() { return g_updateRange; }

}  // namespace

void StartWorld(int facet, int32_t x, int32_t y, int32_t updateRange) {
    g_updateRange = updateRange;
    SetEffectiveUpdateRangeSource(UpdateRangeSeam);
    ResetCellGrid();
    ResetWorldLists();
    ResetViewState();
    StoreCurrentFacet(0);
    InitMapState();
    if (facet != 0) SetCurrentFacet(facet);
    CreatePlayerObject(0x00000ABC);
    g_player->updateRange = static_cast<uint8_t>(updateRange);
    g_player->MoveToInWorld(x, y, 0);
    SetViewCentre(x, y, 0);
}

namespace {

// The land a world left in the grid for the next one at the same place (`EndWorldKeepingLand`).
struct KeptLand {
    bool kept = false;
    int facet = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t range = 0;
};
KeptLand g_keptLand;

}  // namespace

void EndWorld() {
    g_keptLand = KeptLand{};
    TestSupport::TearDownWorld();
}

bool ReleaseObjectsKeepingLand() {
    DeletePlayerObject();
    while (ObjectListHead != nullptr) {
        CItem* first = ObjectListHead;
        first->Release();
        if (ObjectListHead == first) return false;
    }
    return GroundListHead == nullptr && ComponentListHead == nullptr;
}

void EndWorldKeepingLand() {
    const KeptLand place{true, GetCurrentFacet(), GetViewCentreX(), GetViewCentreY(), g_updateRange};
    if (ReleaseObjectsKeepingLand()) {
        g_keptLand = place;
    } else {
        EndWorld();
    }
}

void StartWorldAgain(int facet, int32_t x, int32_t y, int32_t updateRange) {
    const KeptLand& land = g_keptLand;
    const bool samePlace = land.kept && land.facet == facet && land.x == x && land.y == y &&
                           land.range == updateRange && g_player == nullptr && GetCurrentFacet() == facet &&
                           GetViewCentreX() == x && GetViewCentreY() == y;
    if (!samePlace) {
        EndWorld();
        StartWorld(facet, x, y, updateRange);
        return;
    }
    g_keptLand = KeptLand{};
    SetEffectiveUpdateRangeSource(UpdateRangeSeam);
    // The land is in place: the player is made and placed, and the view set there loads nothing new.
    CreatePlayerObject(0x00000ABC);
    g_player->updateRange = static_cast<uint8_t>(updateRange);
    g_player->MoveToInWorld(x, y, 0);
    SetViewCentre(x, y, 0);
}

void Step(int32_t dx, int32_t dy) {
    g_player->MoveToInWorld(g_player->x + dx, g_player->y + dy, 0);
    MoveView(dx, dy, 0);
}

void EnterOwnWorldFolder(const char* name) {
    static fs::path folder;
    if (!folder.empty()) return;
    // Every target starts with the dispatch table as start-up leaves it.
    RegisterPacketHandlers();
    folder = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    fs::current_path(folder);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(folder, ec);
    });
    SetCommandLineArgs({"fuzz"});
    FileManager::init();
}

void RunTileDataInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const std::string file = in.TakeText(in.U32());
    TestSupport::WriteBytesToFile("tiledata.mul", file);
    ResetWorldLists();
    ZeroTileData();
    LoadTileData();
    uint64_t sum = 0;
    for (int64_t graphic = -1; graphic <= 65501; graphic += 257) {
        sum += GetStaticTileRecord(graphic).flags + GetLandTileRecord(graphic).texture;
        const char* singular = GetTileName(graphic, false);
        const char* plural = GetTileName(graphic, true);
        if (std::strlen(singular) > 24 || std::strlen(plural) > 24) std::abort();
    }
    for (int64_t graphic : {65499LL, 65500LL, 16383LL, 16384LL, 0x8001LL})
        sum += GetStaticTileRecord(graphic).weight;
    while (!in.Done()) {
        const uint16_t group = in.U16();
        const std::string bytes = in.TakeText(in.U16());
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
        if (group < kFirstStaticGroup)
            UpdateLandTileGroup(group, p, bytes.size());
        else
            UpdateStaticTileGroup(group, p, bytes.size());
    }
    (void)sum;
}

void RunMapViewInput(const uint8_t* data, size_t size) {
    // The view loads its land within this range: the map's blocks, the seam and the strip lie within reach
    // all the same, and every view step and jump loads a third of the tiles the usual 18 would.
    constexpr int32_t kMapViewRange = 10;
    FuzzInput in(data, size);
    const uint8_t choice = in.U8();
    const int facet = (choice & 1) != 0 ? 0 : 4;
    const bool nearSeam = (choice & 2) != 0;
    const int32_t offsetX = in.U16() % 96;
    const int32_t offsetY = in.U16() % 256;
    const int steps = in.U8() % 32;
    const std::string map = in.TakeText(in.U16());
    const std::string index = in.TakeText(in.U16());
    const std::string statics = in.TakeText(size);
    LoadFacetFiles(facet, map, index, statics);

    // Near the start of the facet (where the blocks of entry 0 lie), or about the wrap seam and the strip.
    const int32_t base = nearSeam ? GetFacetWrapWidth(facet) - 48 : -32;
    StartWorld(facet, base + offsetX, offsetY - 32, kMapViewRange);
    CheckLists("centring the view");
    for (int i = 0; i < steps; ++i) {
        const uint8_t move = in.U8();
        if (move % 16 == 15) {
            Step(70, 0);  // a jump that clears the grid
        } else {
            Step(move % 3 - 1, (move / 3) % 3 - 1);
        }
        // The grid, whose walk takes longest, is checked after the walk.
        CheckLists("a view step", TestSupport::Cells::Skip);
    }
    CheckLists("the walk");
    EndWorld();
}

void LoadFacetFiles(int facet, const std::string& map, const std::string& index, const std::string& statics,
                    const std::map<int, std::string>& extraRows) {
    // The facet's map package entry 0 and statics pair from the input; an empty file does not map.
    const int mapRow = GetFacetFileIdC(facet);
    char entryName[kPackedNameSize];
    BuildPackedRecordName(mapRow, 0, entryName);
    std::map<std::string, std::string> files;
    files[GetDataFileDesc(mapRow)->fileName] =
        TestSupport::BuildKzp({{entryName, map.empty() ? std::string(1, '\0') : map}});
    files[GetDataFileDesc(GetFacetFileIdB(facet))->fileName] =
        index.empty() ? std::string(12, '\xFF') : index;
    files[GetDataFileDesc(GetFacetFileIdA(facet))->fileName] =
        statics.empty() ? std::string(1, '\0') : statics;
    // The install and its data files are made once per process (again when something else closed or
    // reopened them, as other tests of a replaying process do); an input writes its three files and only
    // their rows are mapped again.
    static uint32_t generationLeft = 0;
    if (GetDataRecordGeneration() != generationLeft) {
        static bool installWritten = false;
        if (!installWritten) installWritten = TestSupport::WriteMinimalInstall(".");
        ShutdownDataFiles();
        InitDataFileTable();
        OpenDataFiles();
    }
    EnsureTileData();
    for (const auto& [name, bytes] : files)
        TestSupport::WriteBytesToFile(name, bytes);
    for (const auto& [row, bytes] : extraRows) TestSupport::WriteBytesToFile(GetDataFileDesc(row)->fileName, bytes);
    for (const int row : {mapRow, GetFacetFileIdB(facet), GetFacetFileIdA(facet)}) ReopenDataFileRow(row);
    for (const auto& [row, bytes] : extraRows) ReopenDataFileRow(row);
    generationLeft = GetDataRecordGeneration();
}

void RunWorldSequence(const uint8_t* data, size_t size) {
    static const uint16_t kGraphics[] = {0x0C00, 19, 23, 3643, 0x2006, 7, 11, 13, 17, 400, 1, 65499};
    // No call here changes tile data, and an input that ends where it began leaves its land to the next.
    // The view loads its land within a short range, as a server may set it: objects still come and go
    // both within and beyond it, and a start, a step and the grid's check after every call cost a fraction
    // of what the usual 18 would.
    constexpr int32_t kSequenceViewRange = 6;
    EnsureTileData();
    StartWorldAgain(0, 1000, 1000, kSequenceViewRange);
    FuzzInput in(data, size);
    // A few serials, so that the calls meet each other's objects: items, mobiles and the player's.
    const auto serial = [&](uint8_t b) -> uint32_t {
        if (b % 16 == 15) return g_player != nullptr ? g_player->serial : 1;
        return (b & 8) != 0 ? 0x40000000u | (b % 8) : 0x100u + (b % 8);
    };
    const auto graphic = [&](uint8_t b) { return kGraphics[b % std::size(kGraphics)]; };
    for (int calls = 0; !in.Done() && calls < 256; ++calls) {
        const uint8_t op = in.U8();
        switch (op % 7) {
            case 0: {
                const uint32_t s = serial(in.U8());
                const uint16_t g = graphic(in.U8());
                const uint8_t kind = in.U8() % 4;
                const auto dx = static_cast<int8_t>(in.U8());
                const auto dy = static_cast<int8_t>(in.U8());
                const uint16_t hue = in.U16();
                const uint8_t status = in.U8();
                // One read per statement: an input takes its bytes in the same order whichever compiler built this.
                const uint8_t increment = in.U8() % 4;
                const uint16_t amount = in.U16();
                const auto z = static_cast<int8_t>(in.U8());
                const uint8_t direction = in.U8();
                const uint8_t loopAnimation = in.U8();
                const int32_t x = GetViewCentreX() + dx / 4;
                const int32_t y = GetViewCentreY() + dy / 4;
                UpdateWorldObject(s, g, increment, amount, x, y, z, direction, hue, status, 0, kind,
                                  loopAnimation);
                break;
            }
            case 1: {
                const uint32_t s = serial(in.U8());
                const uint16_t g = graphic(in.U8());
                const uint32_t container = serial(in.U8());
                const uint16_t amount = in.U16();
                const auto x = static_cast<int16_t>(in.U16());
                const auto y = static_cast<int16_t>(in.U16());
                const uint16_t hue = in.U16();
                AddObjectToContainer(s, g, 0, amount, x, y, container, hue);
                break;
            }
            case 2: {
                // The server's delete: never the player.
                CItem* object = FindObjBySerial(serial(in.U8()));
                if (object != nullptr && object != g_player) object->Release();
                break;
            }
            case 3:
                ObjectTick();
                break;
            case 4: {
                const uint8_t move = in.U8();
                if (move % 16 == 15)
                    Step(64, 0);
                else
                    Step(move % 5 - 2, (move / 5) % 5 - 2);
                break;
            }
            case 5:
                SetCurrentFacet(in.U8() % 8);
                break;
            default:
                g_player->updateRange = in.U8() % 25;
                ReleaseOutOfRange();
                break;
        }
        CheckLists("a world call");
    }
    EndWorldKeepingLand();
}

}  // namespace Fuzz
