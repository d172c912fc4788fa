// Benchmarks of the world view: one-tile steps over a fixture facet with statics in every block.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "assets/legacy/data_file_table.h"
#include "bench_world.h"
#include "assets/legacy/data_files.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "game_windows/target_system.h"
#include "gumps/gump_handle.h"
#include "gumps/missile_gump.h"
#include "gumps/weather.h"
#include "house/custom_house_state.h"
#include "house/design_grid.h"
#include "house/support_table.h"
#include "net/facet_table.h"
#include "net/handlers/house_design_handlers.h"
#include "net/handlers/packet_handlers.h"
#include "net/word_lists.h"
#include "net/packet_dispatch.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "support/house_packet_bytes.h"
#include "support/index_file_writer.h"
#include "support/install_writer.h"
#include "support/kzp_writer.h"
#include "support/map_writer.h"
#include "support/packet_bytes.h"
#include "assets/definitions/multi_collection.h"
#include "world/cell_grid.h"
#include "world/container.h"
#include "world/design_cache.h"
#include "world/facet_map.h"
#include "world/item.h"
#include "world/multi.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/speech_filters.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_object.h"
#include "world/world_objects.h"
#include "world/world_view.h"

namespace fs = std::filesystem;

namespace {

// Facet 4: 1448 x 1448 tiles in 181 x 181 blocks, wrapping whole.
constexpr int kFacet = 4;
constexpr int kBlocks = 181;
constexpr int kStaticsPerBlock = 6;
constexpr int32_t kRange = 18;

int32_t Range() { return kRange; }

/// Grass with gentle hills (a quarter of the tiles stretched) and statics in every block of the facet,
/// written once into a temporary folder that becomes the current folder; the data files are opened there.
void OpenFixtureFacet() {
    static bool open = false;
    if (open) return;
    open = true;
    static const fs::path folder =
        fs::temp_directory_path() / ("kz-bench-world-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(folder, ec);
    });

    TestSupport::MapPackageWriter map(TestSupport::MapBlock([](int cx, int cy) {
        return TestSupport::MapCell{static_cast<uint16_t>(3 + (cx + cy) % 3),
                                    static_cast<int8_t>((cx * cy) % 4 == 3 ? 4 : 0)};
    }));
    map.Cover(0, kBlocks * kBlocks - 1);
    TestSupport::IndexFileWriter statics;
    for (int block = 0; block < kBlocks * kBlocks; ++block) {
        std::vector<TestSupport::StaticRecord> records;
        for (int i = 0; i < kStaticsPerBlock; ++i)
            records.push_back({static_cast<uint16_t>(0x0E00 + (block + i) % 16), static_cast<int8_t>(i),
                               static_cast<int8_t>((i * 3) % 8), static_cast<int8_t>(i % 3), 0});
        statics.Add(block, TestSupport::Statics(records));
    }
    const int mapRow = GetFacetFileIdC(kFacet);
    TestSupport::WriteMinimalInstall(
        folder, {{GetDataFileDesc(mapRow)->fileName,
                  TestSupport::BuildKzp(map.Entries(GetPackageFolderName(mapRow)))},
                 {GetDataFileDesc(GetFacetFileIdB(kFacet))->fileName, statics.IndexBytes()},
                 {GetDataFileDesc(GetFacetFileIdA(kFacet))->fileName, statics.DataBytes()}});
    fs::current_path(folder);
    SetCommandLineArgs({"bench"});
    FileManager::init();
    InitDataFileTable();
    OpenDataFiles();

    AllocTileData();
    for (uint32_t graphic = 3; graphic <= 5; ++graphic)
        EditLandTileRecord(graphic)->texture = 1;
    for (uint32_t graphic = 0x0E00; graphic < 0x0E10; ++graphic) {
        EditStaticTileRecord(graphic)->height = static_cast<uint8_t>(graphic % 12);
        if (graphic % 5 == 0) EditStaticTileRecord(graphic)->flags = kTileFlagLightSource;
        if (graphic % 7 == 0) EditStaticTileRecord(graphic)->flags = kTileFlagFoliage;
    }
    SetEffectiveUpdateRangeSource(Range);
    StoreCurrentFacet(kFacet);
    SetCurrentFacet(kFacet);
}

double MedianMicros(std::vector<double>& samples) {
    if (samples.empty()) return 0.0;
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

/// One-tile steps east with the view following the player, range 18. Each step is timed alone; the
/// counters give the median step while the 7 x 7-block statics window stays and when it moves.
void BM_ViewStep(benchmark::State& state) {
    OpenFixtureFacet();
    ResetCellGrid();
    ResetWorldLists();
    CreatePlayerObject(0x00000ABC);
    g_player->updateRange = kRange;
    g_player->MoveToInWorld(100, 700, 0);
    SetViewCentre(100, 700, 0);
    DrawWorldDirtyRects();

    std::vector<double> stay;
    std::vector<double> move;
    for (auto _ : state) {
        int32_t windowBefore = 0;
        GetLastStaticsWindow(&windowBefore, nullptr);
        const auto start = std::chrono::steady_clock::now();
        g_player->MoveToInWorld(g_player->x + 1, g_player->y, 0);
        MoveView(1, 0, 0);
        const auto end = std::chrono::steady_clock::now();
        int32_t windowAfter = 0;
        GetLastStaticsWindow(&windowAfter, nullptr);
        const double micros = std::chrono::duration<double, std::micro>(end - start).count();
        (windowAfter != windowBefore ? move : stay).push_back(micros);

        // What a frame does between steps: the view corner follows the player and the listed areas are
        // drawn (nothing is drawn here), so the next step lists its areas afresh.
        state.PauseTiming();
        ViewCorner =
            WorldPoint{(g_player->x - g_player->y + GetMapState().mapWidth) * 22 - GetGameViewWidth() / 2,
                       (g_player->x + g_player->y) * 22 - GetGameViewHeight() / 2};
        DrawWorldDirtyRects();
        state.ResumeTiming();
    }
    state.counters["stay_median_us"] = MedianMicros(stay);
    state.counters["move_median_us"] = MedianMicros(move);
    state.counters["window_moves"] = static_cast<double>(move.size());
    size_t statics = 0;
    for (const CObj* o = GroundListHead; o != nullptr; o = o->groundNext)
        if (!o->IsDynamic()) ++statics;
    state.counters["statics_on_ground"] = static_cast<double>(statics);

    ClearWorld();
    DeletePlayerObject();
    while (ObjectListHead != nullptr)
        ObjectListHead->Release();
    ResetMapCaches();
}
BENCHMARK(BM_ViewStep)->Unit(benchmark::kMicrosecond);

// ---- A burst of world packets ----

constexpr uint32_t kItemBit = 0x40000000;
constexpr uint16_t kBagGraphic = 0x0E75;
constexpr int kBatches = 20;
constexpr int kRecordsPerBatch = 50;  // 1000 objects on the ground, 50 of them bags
constexpr int kBags = 50;
constexpr int kItemsPerBag = 20;  // 1000 objects in the bags
constexpr int kMobiles = 200;
constexpr int kWornPerMobile = 4;  // 200 mobiles wearing 800 items
constexpr int kBurstObjects =
    kBatches * kRecordsPerBatch + kBags * kItemsPerBag + kMobiles * (1 + kWornPerMobile);

/// What a server sends on entering a crowded place: batches of ground objects (the first of each ten a
/// bag), the bags' contents, and mobiles coming into view with their equipment; every object in range of
/// the player at (1000, 1000).
std::vector<TestSupport::Bytes> RecordBurst() {
    std::vector<TestSupport::Bytes> packets;
    uint32_t next = 1;
    const auto place = [](uint32_t n, uint16_t& x, uint16_t& y) {
        x = static_cast<uint16_t>(1000 - 15 + n % 31);
        y = static_cast<uint16_t>(1000 - 15 + (n / 31) % 31);
    };
    std::vector<uint32_t> bags;
    for (int batch = 0; batch < kBatches; ++batch) {
        std::vector<TestSupport::WorldObjectFields> records;
        for (int i = 0; i < kRecordsPerBatch; ++i) {
            TestSupport::WorldObjectFields f;
            f.serial = kItemBit | next;
            const bool bag = i % 10 == 0 && static_cast<int>(bags.size()) < kBags;
            f.graphic = bag ? kBagGraphic : static_cast<uint16_t>(0x0E00 + next % 64);
            if (bag) bags.push_back(f.serial);
            place(next++, f.x, f.y);
            records.push_back(f);
        }
        packets.push_back(TestSupport::WorldObjectBatchPacket(records));
    }
    for (uint32_t bag : bags) {
        std::vector<TestSupport::ContentFields> contents;
        for (int i = 0; i < kItemsPerBag; ++i)
            contents.push_back({kItemBit | next++, 0x0F00, 0, 1, static_cast<uint16_t>(i * 7),
                                static_cast<uint16_t>(i * 3), bag, 0});
        packets.push_back(TestSupport::ContainerContentsPacket(contents));
    }
    for (int m = 0; m < kMobiles; ++m) {
        TestSupport::MobileFields mobile;
        mobile.serial = 0x1000 + static_cast<uint32_t>(m);
        place(next + static_cast<uint32_t>(m) * 7, mobile.x, mobile.y);
        std::vector<TestSupport::WornFields> worn;
        for (int w = 0; w < kWornPerMobile; ++w)
            worn.push_back(
                {kItemBit | next++, static_cast<uint16_t>(0x1515 + w), static_cast<uint8_t>(3 + w), 0});
        packets.push_back(TestSupport::MobileIncomingPacket(0x78, mobile, worn));
    }
    return packets;
}

/// Everything but the player goes.
void ReleaseBurst() {
    ClearWorld();
    for (CItem* item = ObjectListHead; item != nullptr;) {
        CItem* next = item->objectNext;
        if (item != g_player && item->parent == nullptr) item->Release();
        item = next;
    }
    g_player->MoveToInWorld(1000, 1000, 0);
}

/// The burst dispatched into the world model, as the receive path hands each packet to its handler. Each
/// burst is timed alone and starts from a world with only the player in it.
void BM_WorldBurst(benchmark::State& state) {
    RegisterPacketHandlers();
    AllocTileData();
    EditStaticTileRecord(kBagGraphic)->flags = kTileFlagContainer;
    SetEffectiveUpdateRangeSource(Range);
    StoreCurrentFacet(0);
    InitMapState();
    ResetCellGrid();
    ResetWorldLists();
    CreatePlayerObject(0x00000ABC);
    g_player->updateRange = kRange;
    g_player->MoveToInWorld(1000, 1000, 0);
    SetViewCentre(1000, 1000, 0);
    const std::vector<TestSupport::Bytes> burst = RecordBurst();

    std::vector<double> millis;
    size_t objects = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const TestSupport::Bytes& packet : burst)
            GetPacketDispatchEntry(packet[0]).handler(TestSupport::View(packet));
        const auto end = std::chrono::steady_clock::now();
        millis.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        state.PauseTiming();
        objects = GetObjectListCount() - 1;
        ReleaseBurst();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["objects_per_second"] =
        benchmark::Counter(static_cast<double>(kBurstObjects) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["burst_median_ms"] = MedianMicros(millis);  // the median of the samples as given: ms

    ClearWorld();
    DeletePlayerObject();
    while (ObjectListHead != nullptr)
        ObjectListHead->Release();
    ResetMapCaches();
    ResetCellGrid();
    ResetWorldLists();
    GetWorldBoundary().Reset();
    SetEffectiveUpdateRangeSource(nullptr);
    FreeTileData();
}
BENCHMARK(BM_WorldBurst)->Unit(benchmark::kMillisecond);

// ---- The target lists ----

constexpr int kViewMobiles = 100;
constexpr int kViewItems = 400;

/// 500 objects in view (100 mobiles of mixed notoriety, 400 loose items) refiled into the target lists, as
/// the player's own update does after every confirmed step.
void BM_RefileAllTargetObjects(benchmark::State& state) {
    AllocTileData();
    SetEffectiveUpdateRangeSource(Range);
    StoreCurrentFacet(0);
    InitMapState();
    ResetCellGrid();
    ResetWorldLists();
    CreatePlayerObject(0x00000ABC);
    g_player->updateRange = kRange;
    g_player->MoveToInWorld(1000, 1000, 0);
    SetViewCentre(1000, 1000, 0);
    ViewCorner.x = (1000 + GetMapState().mapWidth - 1000) * 22 - GetGameViewHalfWidth() + 1;
    ViewCorner.y = (1000 + 1000) * 22 - GetGameViewHalfHeight() + 23;
    for (int i = 0; i < kViewMobiles + kViewItems; ++i) {
        const bool mobile = i < kViewMobiles;
        const uint32_t serial = mobile ? 0x1000U + static_cast<uint32_t>(i) : kItemBit | static_cast<uint32_t>(i);
        const int32_t x = 1000 - 7 + i % 15;
        const int32_t y = 1000 - 7 + (i / 15) % 15;
        CItem* object = UpdateWorldObject(serial, mobile ? 400 : static_cast<uint16_t>(0x0E00 + i % 64), 0, 1, x, y,
                                          0, 0, 0, mobile ? 0 : 0x20, 0, 0, 0);
        if (mobile && object != nullptr) static_cast<CMobile*>(object)->notoriety = 1 + i % 7;
    }
    for (auto _ : state) {
        RefileAllTargetObjects();
        benchmark::DoNotOptimize(GetTargetList(4).size());
    }
    state.counters["filed"] = static_cast<double>(GetTargetList(4).size() + GetTargetList(3).size() +
                                                  GetTargetList(0).size());
    state.counters["refiles_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);

    ResetTargetSystem();
    ViewCorner = WorldPoint{};
    ClearWorld();
    DeletePlayerObject();
    while (ObjectListHead != nullptr)
        ObjectListHead->Release();
    ResetMapCaches();
    ResetCellGrid();
    ResetWorldLists();
    GetWorldBoundary().Reset();
    SetEffectiveUpdateRangeSource(nullptr);
    FreeTileData();
}
BENCHMARK(BM_RefileAllTargetObjects)->Unit(benchmark::kMicrosecond);

// One received line of 200 characters censored against a full list of 115 words (3 to 12 letters, random
// lower-case words, none of which the line holds, and one that it holds twice): the speech filter's cost
// per line. The target is at least 100,000 lines a second on one core.
void BM_CensorSpeech(benchmark::State& state) {
    std::mt19937 random(43);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::uniform_int_distribution<int> length(3, 12);
    std::vector<std::u16string>& words = GetObsceneWordList();
    words.clear();
    for (size_t i = 0; i + 1 < kMaxObsceneWords; ++i) {
        std::u16string word;
        for (int n = length(random); n > 0; --n) word.push_back(static_cast<char16_t>(letter(random)));
        words.push_back(word);
    }
    words.push_back(u"darn");
    std::u16string line;
    while (line.size() < 200) {
        for (int n = length(random); n > 0; --n) line.push_back(static_cast<char16_t>(letter(random)));
        line.push_back(u' ');
    }
    line.resize(200);
    line.replace(20, 4, u"darn");
    line.replace(120, 4, u"DARN");
    std::u16string text;
    for (auto _ : state) {
        text = line;
        CensorText(text.data());
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["lines_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    words.clear();
}
BENCHMARK(BM_CensorSpeech)->Unit(benchmark::kMicrosecond);

}  // namespace

// ---- Weather ----

/// One world tick of snow with 100 particles: each particle moves, drifts, and steps the gust.
void BM_WeatherTick(benchmark::State& state) {
    WeatherTesting::AssumeSnowArt(true);
    InitWeather();
    SetWeather(2, 100, 0);
    // The count is held: no fade ends the weather while the benchmark runs.
    for (auto _ : state) {
        UpdateWeather();
        if (GetWeatherState().mode != kSnowWeather) {
            state.PauseTiming();
            SetWeather(2, 100, 0);
            state.ResumeTiming();
        }
    }
    state.counters["particles"] = static_cast<double>(GetWeatherState().liveParticles);
    state.counters["ticks_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    ClearWeatherEffects();
    WeatherTesting::AssumeSnowArt(false);
}
BENCHMARK(BM_WeatherTick)->Unit(benchmark::kMicrosecond);

// ---- House designs: the same 800 components as four zlib planes and as a plain list ----

namespace {

constexpr int kDesignComponents = 800;
constexpr int kPlaneComponents = kDesignComponents / 4;

struct DesignPackets {
    TestSupport::Bytes planes;
    TestSupport::Bytes list;
};

/// A two-storey house: a floor grid, the ground floor's walls, the upper floor and its walls.
const DesignPackets& BenchDesignPackets() {
    static const DesignPackets packets = [] {
        DesignPackets made;
        TestSupport::Bytes grid, walls, floor, upper, list;
        for (int i = 0; i < kPlaneComponents; ++i) {
            const uint16_t graphic = static_cast<uint16_t>(0x0500 + i % 37);
            const int8_t x = static_cast<int8_t>(i % 20 - 10);
            const int8_t y = static_cast<int8_t>(i / 20 - 5);
            TestSupport::Put16(grid, graphic);
            TestSupport::PutDesignEntry(walls, static_cast<uint16_t>(graphic + 100), x, y, 7);
            TestSupport::Put16(floor, static_cast<uint16_t>(graphic + 200));
            floor.push_back(static_cast<uint8_t>(x));
            floor.push_back(static_cast<uint8_t>(y));
            TestSupport::PutDesignEntry(upper, static_cast<uint16_t>(graphic + 300), x, y, 27);
        }
        // The list holds the same components the planes decode to.
        for (int i = 0; i < kPlaneComponents; ++i)
            TestSupport::PutDesignEntry(list, static_cast<uint16_t>(0x0500 + i % 37), static_cast<int8_t>(-10 + i / 11),
                                        static_cast<int8_t>(-5 + i % 11), 0);
        list.insert(list.end(), walls.begin(), walls.end());
        for (int i = 0; i < kPlaneComponents; ++i) {
            TestSupport::PutDesignEntry(list, static_cast<uint16_t>(floor[4 * i] << 8 | floor[4 * i + 1]),
                                        static_cast<int8_t>(floor[4 * i + 2]), static_cast<int8_t>(floor[4 * i + 3]),
                                        27);
        }
        list.insert(list.end(), upper.begin(), upper.end());
        made.planes = TestSupport::HouseDesignPacket(
            3, 0, 0x40000F0A, 1, kDesignComponents,
            TestSupport::DesignPlanesData({TestSupport::DesignPlane(2, 0, grid), TestSupport::DesignPlane(0, 0, walls),
                                           TestSupport::DesignPlane(1, 2, floor), TestSupport::DesignPlane(0, 0, upper)}));
        made.list = TestSupport::HouseDesignPacket(0, 0, 0x40000F0A, 1, kDesignComponents, list);
        return made;
    }();
    return packets;
}

void RunDesignDecode(benchmark::State& state, const TestSupport::Bytes& packet) {
    const HouseDesignBounds bounds{true, -10, -5, 9, 4};
    HouseDesign design;
    for (auto _ : state) {
        DecodeHouseDesign(TestSupport::View(packet), bounds, design);
        benchmark::DoNotOptimize(design.components.data());
    }
    if (design.components.size() != kDesignComponents + 1) state.SkipWithError("the design did not decode whole");
}

/// The whole packet: decoded, cached in place of the house's last design and applied to the house (its
/// 800 components made and placed) in a world on flat land.
void RunDesignPacket(benchmark::State& state, const TestSupport::Bytes& packet) {
    constexpr uint32_t kHouse = 0x40000F0A;
    constexpr uint16_t kHouseMulti = 0x64;
    StartBenchWorld();
    InitMultiCache();
    auto multi = std::make_shared<KZMultiCollection>(kHouseMulti, 2);
    multi->SetComponent(0, 0x0064, -10, -5, 0, false, false, {}, nullptr);
    multi->SetComponent(1, 0x0064, 9, 4, 0, false, false, {}, nullptr);
    AddMultiDefinition(kHouseMulti, multi);
    UpdateWorldObject(kHouse, kHouseMulti, 0, 1, 1005, 1000, 0, 0, 0, 0, 0, kWorldObjectKindMulti, 0);
    TestSupport::Bytes bytes = packet;
    for (size_t i = 0; i < 4; ++i) bytes[5 + i] = static_cast<uint8_t>(kHouse >> (24 - 8 * i));
    const PacketHandler handler = GetPacketDispatchEntry(0xD8).handler;
    for (auto _ : state) handler(TestSupport::View(bytes));
    const CItem* house = FindObjBySerial(kHouse);
    if (house == nullptr || house->multiComponents == nullptr ||
        CountComponents(*house->multiComponents) != kDesignComponents)
        state.SkipWithError("the house did not get its components");
    FreeMultiCache();
    EndBenchWorld();
}

}  // namespace

/// 0xD8 encoding 3 handled: four zlib planes (a grid, two positioned planes and a level plane), 800
/// components, cached and applied to the house.
static void BM_HouseDesignPlanes(benchmark::State& state) {
    RegisterPacketHandlers();
    RunDesignPacket(state, BenchDesignPackets().planes);
}
BENCHMARK(BM_HouseDesignPlanes)->Unit(benchmark::kMicrosecond);

/// 0xD8 encoding 0 handled: the same 800 components as a plain list.
static void BM_HouseDesignList(benchmark::State& state) {
    RegisterPacketHandlers();
    RunDesignPacket(state, BenchDesignPackets().list);
}
BENCHMARK(BM_HouseDesignList)->Unit(benchmark::kMicrosecond);

/// The decoding alone, where the two encodings differ: inflating the planes against reading the list.
static void BM_HouseDesignPlanesDecode(benchmark::State& state) { RunDesignDecode(state, BenchDesignPackets().planes); }
BENCHMARK(BM_HouseDesignPlanesDecode)->Unit(benchmark::kMicrosecond);
static void BM_HouseDesignListDecode(benchmark::State& state) { RunDesignDecode(state, BenchDesignPackets().list); }
BENCHMARK(BM_HouseDesignListDecode)->Unit(benchmark::kMicrosecond);

// ---- The house design grid ----

namespace {

constexpr uint32_t kGridHouse = 0x40000F20;
constexpr uint16_t kGridHouseMulti = 0x65;
constexpr uint16_t kGridFloor = 0x0600;
constexpr uint16_t kGridWall = 0x0601;
constexpr uint16_t kGridRoof = 0x0602;
constexpr int kGridComponents = 1100;

/// A full-size design (32 x 32 cells, 4 levels) of 1,100 components that the grid finds legal: on each of
/// the three lower levels a ring of carrying walls with a middle wall line, on levels 1 and 2 ten rows of
/// floors bridging between them, and roofs on the ring of the top level. Offsets run from -16, so cell =
/// offset + 16.
std::vector<DesignEntry> GridBenchDesign() {
    std::vector<DesignEntry> entries{{1, 0, 0, 0, 0}};  // the house item itself
    const auto put = [&](uint16_t graphic, int x, int y, int z) {
        entries.push_back({graphic, 0, static_cast<int16_t>(x - 16), static_cast<int16_t>(y - 16),
                           static_cast<int16_t>(z)});
    };
    const auto onRing = [](int x, int y) { return x == 1 || x == 30 || y == 1 || y == 30; };
    for (int level = 0; level < 3; ++level) {
        for (int x = 1; x <= 30; ++x) {
            for (int y = 1; y <= 30; ++y) {
                if (onRing(x, y) || (x == 16 && y > 1 && y < 30)) put(kGridWall, x, y, 7 + 20 * level);
            }
        }
        if (level == 0) continue;
        for (int y = 2; y <= 29; y += 3) {
            for (int x = 1; x <= 30; ++x) put(kGridFloor, x, y, 7 + 20 * level);
        }
    }
    for (int x = 1; x <= 30 && entries.size() <= kGridComponents; ++x) {
        for (int y = 1; y <= 30 && entries.size() <= kGridComponents; ++y) {
            if (onRing(x, y)) put(kGridRoof, x, y, 67);
        }
    }
    return entries;
}

/// The tile data of the benchmark design's floor, wall and roof pieces.
void SetGridBenchTiles() {
    EditStaticTileRecord(kGridFloor)->flags = 0x200;
    EditStaticTileRecord(kGridWall)->flags = 0x10;
    EditStaticTileRecord(kGridWall)->height = 20;
    EditStaticTileRecord(kGridRoof)->flags = 0x10000000;
    EditStaticTileRecord(kGridRoof)->height = 3;
}

}  // namespace

/// One rebuild of the design grid from the house's 1,100 components (32 x 32 cells, 4 levels: the tiles
/// recorded, the support spread level by level) and the validity check over every level.
static void BM_DesignGridRebuild(benchmark::State& state) {
    StartBenchWorld();
    SetGridBenchTiles();
    auto multi = std::make_shared<KZMultiCollection>(kGridHouseMulti, 1);
    multi->SetComponent(0, 0x0064, 0, 0, 0, false, false, {}, nullptr);
    AddMultiDefinition(kGridHouseMulti, multi);
    CItem* house =
        UpdateWorldObject(kGridHouse, kGridHouseMulti, 0, 1, 1000, 1000, 0, 0, 0, 0, 0, kWorldObjectKindMulti, 0);
    const std::vector<DesignEntry> design = GridBenchDesign();
    if (house != nullptr) BuildMultiFromDesign(*house, design.data(), static_cast<uint32_t>(design.size()));

    auto grid = std::make_unique<HouseDesignGrid>(1000, 1000, 0, 984, 1015, 984, 1015, 4);
    SuppInfoRecord wall;
    wall.standsAlone = 1;
    wall.supportsAbove = 1;
    GetSuppInfoTable().Insert(kGridWall, wall);
    bool valid = true;
    for (auto _ : state) {
        grid->RebuildFromHouse(kGridHouse);
        valid = grid->IsValid() && valid;
    }
    state.counters["rebuilds_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (house == nullptr || house->multiComponents == nullptr ||
        CountComponents(*house->multiComponents) != kGridComponents) {
        state.SkipWithError("the house did not get its components");
    } else if (!valid) {
        state.SkipWithError("the design is not legal");
    }
    GetSuppInfoTable().Clear();
    EndBenchWorld();
}
BENCHMARK(BM_DesignGridRebuild)->Unit(benchmark::kMicrosecond);

namespace {

/// The 1,100-component design on a house being designed, in a world of its own. The definition spans
/// offsets -16..15 (with the front row, 32 x 32 cells), so the design gets a full grid.
CCustomHouseState& BeginGridBenchDesign() {
    StartBenchWorld();
    SetGridBenchTiles();
    auto multi = std::make_shared<KZMultiCollection>(kGridHouseMulti, 2);
    multi->SetComponent(0, 0x0064, -16, -16, 0, false, false, {}, nullptr);
    multi->SetComponent(1, 0x0064, 15, 14, 0, false, false, {}, nullptr);
    AddMultiDefinition(kGridHouseMulti, multi);
    CItem* house =
        UpdateWorldObject(kGridHouse, kGridHouseMulti, 0, 1, 1000, 1000, 0, 0, 0, 0, 0, kWorldObjectKindMulti, 0);
    const std::vector<DesignEntry> design = GridBenchDesign();
    if (house != nullptr) BuildMultiFromDesign(*house, design.data(), static_cast<uint32_t>(design.size()));
    CCustomHouseState& designState = GetCustomHouseState();
    designState.BeginCustomizing(kGridHouse);
    SuppInfoRecord wall;
    wall.standsAlone = 1;
    wall.supportsAbove = 1;
    GetSuppInfoTable().Insert(kGridWall, wall);
    return designState;
}

}  // namespace

/// One flat floor piece added by the server to the same 1,100-component design while it is being
/// designed: the house's component list and drawing, the placeholder of its cell, the counts and the grid's
/// rebuild. The piece is taken away again outside the timing, so every addition meets the same design.
static void BM_DesignAddComponent(benchmark::State& state) {
    CCustomHouseState& designState = BeginGridBenchDesign();
    // Cell (20, 3) of the first upper storey: a placeholder until the piece is laid.
    const DesignComponentRecord piece{kGridFloor, 0, 4, -13, 27};
    for (auto _ : state) {
        designState.AddComponent(kGridHouse, piece);
        state.PauseTiming();
        designState.RemoveComponent(kGridHouse, piece);
        state.ResumeTiming();
    }
    state.counters["additions_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (designState.grid == nullptr || designState.grid->Width() != 32 || designState.grid->Floors() != 4)
        state.SkipWithError("the design did not get its full grid");
    else if (designState.componentCount != kGridComponents)
        state.SkipWithError("the design's count moved");
    GetSuppInfoTable().Clear();
    FreeCustomHouseState();
    EndBenchWorld();
}
BENCHMARK(BM_DesignAddComponent)->Unit(benchmark::kMicrosecond);

/// One forced hover of the wall tool over the same 1,100-component design, the pointer alternating
/// between two cells of the ground storey's wall ring: every component weighed against the cell, the
/// highlight records of the old cell dropped and the new one's made, the placement rules asked for the
/// ghost's hue.
static void BM_DesignHover(benchmark::State& state) {
    CCustomHouseState& designState = BeginGridBenchDesign();
    // Another wall piece than the design's, so that the walls it would replace are highlighted; the player
    // on the first storey, where the ring's walls stand (z 7).
    constexpr uint16_t kOtherWall = 0x0603;
    EditStaticTileRecord(kOtherWall)->flags = 0x10;
    EditStaticTileRecord(kOtherWall)->height = 20;
    g_player->MoveToInWorld(1000, 1000, 7);
    designState.toolMode = kToolPlaceWall;
    designState.selectedGraphic = kOtherWall;
    designState.BeginComponentPreview();
    // Cells (1, 5) and (1, 6) of the ring: offsets -15, -11 and -10, a wall at z 7 in each.
    int32_t hovers = 0;
    for (auto _ : state) {
        designState.UpdateHoverAtCell(985, 989 + (hovers & 1), true);
        ++hovers;
    }
    state.counters["hovers_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (designState.componentCount != kGridComponents)
        state.SkipWithError("the design's count moved");
    else if (designState.previewStates.empty())
        state.SkipWithError("the hover highlighted nothing");
    GetSuppInfoTable().Clear();
    FreeCustomHouseState();
    EndBenchWorld();
}
BENCHMARK(BM_DesignHover)->Unit(benchmark::kMicrosecond);

// ---- Moving effects ----

/// One pass: each of 200 homing effects takes one `UpdateMissile` (its flight step and its world item's
/// re-placement). The target stands far enough that no effect arrives during a pass; arrived ones are
/// made again outside the timing.
void BM_MissileUpdate(benchmark::State& state) {
    ResetCellGrid();
    ResetWorldLists();
    AllocTileData();
    CreatePlayerObject(0x00000ABC);
    g_player->updateRange = kRange;
    g_player->MoveToInWorld(1000, 1000, 0);
    SetViewCentre(1000, 1000, 0);
    CItem* object = UpdateWorldObject(0x00000BBB, 400, 0, 0, 1012, 1000, 0, 0, 0, 0, 0, 0, 0);
    if (object == nullptr || !object->IsMobile()) {
        state.SkipWithError("the target mobile was not made");
        return;
    }
    auto* target = static_cast<CMobile*>(object);
    constexpr int kEffects = 200;
    std::vector<CMissileGump*> effects;
    const auto make = [&] {
        return AttachMissile(MissileKind::Moving, 0x36E4, EffectEnd{0, 1000, 1000, 0},
                             EffectEnd{target->serial, 0, 0, 0}, 0, 0, 0, 0, 0, 0);
    };
    for (int i = 0; i < kEffects; ++i) effects.push_back(make());
    for (auto _ : state) {
        for (CMissileGump*& effect : effects) {
            const GumpHandle alive(effect);
            effect->UpdateMissile();
            if (!alive) {
                state.PauseTiming();
                effect = make();
                state.ResumeTiming();
            }
        }
    }
    state.counters["passes_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    DestroyAllMissileGumps();
    target->Release();
    DeletePlayerObject();
    while (ObjectListHead != nullptr)
        ObjectListHead->Release();
    ResetCellGrid();
}
BENCHMARK(BM_MissileUpdate)->Unit(benchmark::kMicrosecond);
