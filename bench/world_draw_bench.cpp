// Benchmarks of the world pass over real world objects and of picking: the busy 800 x 600 view of the render
// benchmarks (the same arts, kinds and positions) built from statics and items on land, redrawn whole; and
// picks at 10,000 fixed points of that view, alone and as the world view's hover update; and the frames of a
// dressed figure drawn standing and composed seated.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "frame/boundary_wiring.h"
#include "game_windows/map_gump.h"
#include "net/facet_table.h"
#include "render/art.h"
#include "render/back_buffer.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "render/hues/hues.h"
#include "render/seat_composite.h"
#include "support/install_writer.h"
#include "support/kzp_writer.h"
#include "world/cell_grid.h"
#include "world/facet_map.h"
#include "world/land_tile.h"
#include "world/picking.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_object.h"
#include "world/world_objects.h"
#include "world/world_view.h"

namespace fs = std::filesystem;

namespace {

constexpr int kViewWidth = 800;
constexpr int kViewHeight = 600;
constexpr int kItemCount = 2000;
constexpr int kArtCount = 24;
constexpr int kPickPoints = 10000;
constexpr int32_t kCentre = 1000;
// Graphics of an art by kind: plain, hued (the same art), translucent (tile flag 0x8).
constexpr uint16_t kPlainBase = 0x100;
constexpr uint16_t kHuedBase = 0x200;
constexpr uint16_t kGlassBase = 0x300;

/// The render benchmarks' sprite: runs over the non-zero pixels of each row, narrower at the top, with a
/// gap in some rows (the same random sequence gives the same arts).
std::string BuildArt(int width, int height, std::mt19937& random) {
    std::vector<uint16_t> words = {0, 0, static_cast<uint16_t>(width), static_cast<uint16_t>(height)};
    words.resize(4 + static_cast<size_t>(height));
    std::vector<uint16_t> runs;
    for (int y = 0; y < height; ++y) {
        words[4 + static_cast<size_t>(y)] = static_cast<uint16_t>(runs.size());
        const int inset = (height - y) * width / (3 * height);
        const int left = inset;
        const int right = width - inset / 2;
        const int gap = (y % 7 == 0) ? width / 2 : -1;
        int x = left;
        int end = 0;
        while (x < right) {
            const int start = x;
            while (x < right && x != gap)
                ++x;
            runs.push_back(static_cast<uint16_t>(start - end));
            runs.push_back(static_cast<uint16_t>(x - start));
            for (int i = start; i < x; ++i)
                runs.push_back(static_cast<uint16_t>((random() & 0x7FFE) | 1));
            end = x;
            if (x == gap) x += 3;
        }
        runs.push_back(0);
        runs.push_back(0);
    }
    words.insert(words.end(), runs.begin(), runs.end());
    std::string bytes;
    for (uint16_t w : words) {
        bytes.push_back(static_cast<char>(w & 0xFF));
        bytes.push_back(static_cast<char>(w >> 8));
    }
    return bytes;
}

int32_t Range() { return 24; }

/// The scene: an install with the arts in a temporary folder, the player at (1000, 1000) with the view
/// centred there, flat land on every cell of the grid, and 2,000 objects (every other one a static) placed
/// where the render benchmarks' items stand.
struct Scene {
    std::vector<int32_t> pickX;
    std::vector<int32_t> pickY;

    Scene() {
        const fs::path folder =
            fs::temp_directory_path() / ("kz-bench-world-draw-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder);
        static fs::path removed;
        removed = folder;
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(removed, ec);
        });

        std::mt19937 random(12345);
        std::vector<TestSupport::KzpEntry> art;
        std::vector<int> widths;
        std::vector<int> heights;
        char name[kPackedNameSize];
        for (int i = 0; i < kArtCount; ++i) {
            const int width = 44 + static_cast<int>(random() % 21);
            const int height = 44 + static_cast<int>(random() % 53);
            widths.push_back(width);
            heights.push_back(height);
            const std::string bytes = BuildArt(width, height, random);
            for (uint16_t base : {kPlainBase, kHuedBase, kGlassBase}) {
                BuildPackedRecordName(kArtRow, 0x4000 + base + i, name);
                art.push_back({name, bytes});
            }
        }
        TestSupport::WriteMinimalInstall(folder,
                                         {{GetDataFileDesc(kArtRow)->fileName, TestSupport::BuildKzp(art)}});
        fs::current_path(folder);
        SetCommandLineArgs({"bench"});
        FileManager::init();
        InitDataFileTable();
        OpenDataFiles();
        AllocTileData();
        for (int i = 0; i < kArtCount; ++i)
            EditStaticTileRecord(kGlassBase + i)->flags = kTileFlagTranslucent;
        for (int hue = 0; hue < 16; ++hue)
            SetHueGradient(hue, static_cast<uint16_t>(0x0421 * (hue + 1)), 0x7FFF, "bench");

        SetScreenSize(kViewWidth, kViewHeight);
        GameViewPos = GameViewPoint{0, 0};
        SetGameViewSize(kViewWidth, kViewHeight);
        InitWorldDrawGlobals();
        WireWorldPass();
        SetEffectiveUpdateRangeSource(Range);
        StoreCurrentFacet(0);
        InitMapState();
        CreatePlayerObject(0xABC);
        g_player->graphic = 2000;  // no figure: the scene is the objects
        g_player->updateRange = 24;
        g_player->MoveToInWorld(kCentre, kCentre, 0);
        SetViewCentre(kCentre, kCentre, 0);
        ViewCorner = WorldPoint{(FacetExtent + kCentre - kCentre) * 22 + 22 - kViewWidth / 2,
                                (kCentre + kCentre) * 22 + 22 - kViewHeight / 2};
        for (int32_t y = kCentre - 24; y <= kCentre + 24; ++y)
            for (int32_t x = kCentre - 24; x <= kCentre + 24; ++x)
                if (CellHead(x, y) == nullptr) AllocLandTile(3, x, y, 0)->Place();

        for (int i = 0; i < kItemCount; ++i) {
            const int kind = static_cast<int>(random() % 12);
            const int32_t px = static_cast<int32_t>(random() % (kViewWidth + 40)) - 40;
            const int32_t py = static_cast<int32_t>(random() % (kViewHeight + 60)) - 60;
            const int index = static_cast<int>(random() % kArtCount);
            const uint16_t hue = static_cast<uint16_t>(random() % 16 + 1);
            (void)random();  // the render benchmarks' cell choice
            const auto z = static_cast<int8_t>(random() % 20);
            // The tile whose art, at that altitude, has its top-left corner nearest the point.
            const int32_t wx = px + ViewCorner.x + widths[index] / 2 - 22;
            const int32_t wy = py + ViewCorner.y + heights[index] - 43 + 4 * z;
            const int32_t difference = (wx + 11) / 22 - FacetExtent;  // x - y
            int32_t sum = (wy + 11) / 22;                             // x + y
            if (((sum - difference) & 1) != 0) ++sum;
            const int32_t x = (sum + difference) / 2;
            const int32_t y = (sum - difference) / 2;
            const uint16_t graphic = static_cast<uint16_t>((kind < 7    ? kPlainBase
                                                            : kind < 10 ? kHuedBase
                                                                        : kGlassBase) +
                                                           index);
            if (i % 2 == 0) {
                CObj* object = AllocStaticObj(graphic);
                object->MoveToInWorld(x, y, z);
                object->Place();
            } else {
                UpdateWorldObject(0x40000000u | static_cast<uint32_t>(i), graphic, 0, 1, x, y, z, 0,
                                  kind >= 7 && kind < 10 ? hue : 0, 0, 0, 3, 0);
            }
        }
        InvalidateWorldView();
        DrawWorldDirtyRects();

        std::mt19937 points(777);
        for (int i = 0; i < kPickPoints; ++i) {
            pickX.push_back(static_cast<int32_t>(points() % kViewWidth));
            pickY.push_back(static_cast<int32_t>(points() % kViewHeight));
        }
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_WorldPassSampleArea(benchmark::State& state) {
    TheScene();
    for (auto _ : state) {
        InvalidateWorldView();
        DrawWorldDirtyRects();
        benchmark::DoNotOptimize(GetBackBufferBits()[kViewWidth * 300 + 400]);
    }
    // The rows of held draws one pass leaves out as covered.
    const int64_t before = GetDrawBatchStats().rowsSkipped;
    InvalidateWorldView();
    DrawWorldDirtyRects();
    state.counters["rows_left_out_per_pass"] = static_cast<double>(GetDrawBatchStats().rowsSkipped - before);
}
BENCHMARK(BM_WorldPassSampleArea)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PickAtPoint(benchmark::State& state) {
    const Scene& scene = TheScene();
    int64_t hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPickPoints; ++i)
            hits +=
                PickDrawItemAtScreenPoint(scene.pickX[i], scene.pickY[i], false, false) != nullptr ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["picks_per_second"] =
        benchmark::Counter(static_cast<double>(kPickPoints), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["hit_share"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations() * kPickPoints);
}
BENCHMARK(BM_PickAtPoint)->Unit(benchmark::kMillisecond);

// The world view's hover update (the pick, the highlight and property-window rules, the redraw of what
// changed) at the same 10,000 points.
void BM_MapGumpHover(benchmark::State& state) {
    const Scene& scene = TheScene();
    CreateWorldViewGump();
    ShowWorldViewGump();
    CMapGump* view = GetWorldViewGump();
    for (auto _ : state) {
        for (int i = 0; i < kPickPoints; ++i)
            view->OnMouseOver(scene.pickX[i], scene.pickY[i]);
        benchmark::DoNotOptimize(view->hoveredObject);
    }
    state.counters["hovers_per_second"] =
        benchmark::Counter(static_cast<double>(kPickPoints), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MapGumpHover)->Unit(benchmark::kMillisecond);

// ---- A dressed figure: standing, and seated through the composition and its pose ----

/// Nine frames of a dressed figure (the body and eight worn layers): 40 x 90 runs, each layer a band of
/// rows, anchored at the figure's reference point.
struct DressedFigure {
    DressedFigure() {
        for (int i = 0; i < 256; ++i) palette[i] = static_cast<uint16_t>(i * 0x81);
        for (int layer = 0; layer < 9; ++layer) {
            std::string& runs = frames[layer];
            const int top = layer == 0 ? -80 : -80 + layer * 8;
            const int rows = layer == 0 ? 90 : 24;
            for (int y = top; y < top + rows && y < 47; ++y) {
                const uint32_t count = 40;
                const uint32_t header = count | (static_cast<uint32_t>(y) & 0x3FF) << 12 |
                                        (static_cast<uint32_t>(-20) & 0x3FF) << 22;
                for (int b = 0; b < 4; ++b) runs.push_back(static_cast<char>((header >> (8 * b)) & 0xFF));
                for (uint32_t i = 0; i < count; ++i) runs.push_back(static_cast<char>(1 + (i + layer) % 200));
            }
            for (int b = 0; b < 4; ++b) runs.push_back(static_cast<char>((kRleFrameEnd >> (8 * b)) & 0xFF));
        }
        target.assign(static_cast<size_t>(kViewWidth) * kViewHeight, 0);
    }
    RleFrame Frame(int layer) const {
        return RleFrame{reinterpret_cast<const uint8_t*>(frames[layer].data()), frames[layer].size()};
    }

    uint16_t palette[256] = {};
    std::string frames[9];
    std::vector<uint16_t> target;
};

DressedFigure& TheFigure() {
    static DressedFigure figure;
    return figure;
}

void BM_StandingMobileDraw(benchmark::State& state) {
    DressedFigure& figure = TheFigure();
    SetDrawTarget(figure.target.data(), kViewWidth);
    const ClipRect clip{0, 0, kViewWidth, kViewHeight};
    for (auto _ : state) {
        for (int layer = 0; layer < 9; ++layer)
            DrawRleArt(false, layer == 0 ? 0 : 0x8005, ViewCorner.x + 400, ViewCorner.y + 300, clip, figure.palette,
                       figure.Frame(layer));
        benchmark::DoNotOptimize(figure.target[300 * kViewWidth + 400]);
    }
    SetDrawTarget(nullptr, 0);
}
BENCHMARK(BM_StandingMobileDraw)->Unit(benchmark::kMicrosecond);

void BM_SeatedMobileDraw(benchmark::State& state) {
    DressedFigure& figure = TheFigure();
    SetDrawTarget(figure.target.data(), kViewWidth);
    const ClipRect clip{0, 0, kViewWidth, kViewHeight};
    BuildSeatPoseTables();
    for (auto _ : state) {
        BeginSeatComposite(clip, false, ViewCorner.x + 400, ViewCorner.y + 300, 2);
        for (int layer = 0; layer < 9; ++layer)
            CompositeAnimFrame(layer == 0 ? 0 : 0x8005, figure.palette, figure.Frame(layer));
        DrawSeatCompositePixels(4);
        benchmark::DoNotOptimize(figure.target[300 * kViewWidth + 400]);
    }
    SetDrawTarget(nullptr, 0);
}
BENCHMARK(BM_SeatedMobileDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
