// Benchmarks of the world pass (a full redraw of a busy 800 x 600 view, a frame of small dirty rectangles, and
// the floor a redraw is measured against: copying as many pixels as its scene's draws cover), of land and
// lighting, and of gump art: the size query, drawing a 400 x 300 background, and blitting the same pixels
// decoded; and of a line of Unicode text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "frame/boundary_wiring.h"
#include "gumps/html_box.h"
#include "render/art.h"
#include "render/back_buffer.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "render/hues/hues.h"
#include "render/land.h"
#include "render/light_level.h"
#include "render/lighting.h"
#include "render/render_boundary.h"
#include "render/spans.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"
#include "support/index_file_writer.h"
#include "support/install_writer.h"
#include "support/interface_writers.h"
#include "support/kzp_writer.h"
#include "support/localisation_writers.h"
#include "world/cell_grid.h"
#include "world/draw_item.h"

namespace {

constexpr int kViewWidth = 800;
constexpr int kViewHeight = 600;
constexpr int kItemCount = 2000;
constexpr int kArtCount = 24;

/// An item-art record with runs over the non-zero pixels of each row.
std::vector<uint8_t> BuildArt(int width, int height, std::mt19937& random) {
    std::vector<uint16_t> words = {0, 0, static_cast<uint16_t>(width), static_cast<uint16_t>(height)};
    words.resize(4 + static_cast<size_t>(height));
    std::vector<uint16_t> runs;
    for (int y = 0; y < height; ++y) {
        words[4 + static_cast<size_t>(y)] = static_cast<uint16_t>(runs.size());
        // A typical sprite: a body narrower at the top, with one gap in some rows.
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
    std::vector<uint8_t> bytes;
    for (uint16_t w : words) {
        bytes.push_back(static_cast<uint8_t>(w));
        bytes.push_back(static_cast<uint8_t>(w >> 8));
    }
    return bytes;
}

/// What a counted pass drew: the pixels every span call was given, and the items drawn. Counting spans are
/// never held (see `BeginDrawBatch`), so every draw of a counted pass is made whole: the count is the scene's
/// pixels, as a pass that left nothing out would draw them.
struct DrawCount {
    int64_t pixels = 0;
    int64_t items = 0;
};
DrawCount g_count;
bool g_counting = false;

/// A span that counts the pixels it is given, then draws them through `Span`.
template <SpanFunction Span>
void CountingSpan(uint16_t* target, const uint16_t* source, int count) {
    g_count.pixels += count;
    Span(target, source, count);
}

SpanFunction CountingTwin(SpanFunction span) {
    if (span == CopySpanTransparent) return CountingSpan<CopySpanTransparent>;
    if (span == HueSpan) return CountingSpan<HueSpan>;
    return CountingSpan<Blend50TransparentSpan>;
}

/// Runs a pass once with every span counted, before any timing.
template <typename Pass>
DrawCount CountPass(Pass pass) {
    g_count = {};
    g_counting = true;
    pass();
    g_counting = false;
    return g_count;
}

/// The world's item art: 24 records, and the generator as it stands after making them (the world's items
/// are placed with what follows).
struct ItemArtSet {
    std::vector<std::vector<uint8_t>> arts;
    std::mt19937 random{12345};

    ItemArtSet() {
        for (int i = 0; i < kArtCount; ++i) {
            const int width = 44 + static_cast<int>(random() % 21);   // 44-64
            const int height = 44 + static_cast<int>(random() % 53);  // 44-96
            arts.push_back(BuildArt(width, height, random));
        }
    }
};

const ItemArtSet& ItemArts() {
    static const ItemArtSet set;
    return set;
}

constexpr int kGumpRecords = 64;
constexpr int kBackgroundGump = 7;
constexpr int kBackgroundWidth = 400;
constexpr int kBackgroundHeight = 300;

/// A background as windows use them: a grainy texture whose runs are 1-8 pixels long.
uint16_t BackgroundPixel(int x, int y) {
    const uint32_t cell = static_cast<uint32_t>(x / (1 + (y * 7 + x / 8) % 8)) * 2654435761u + static_cast<uint32_t>(y) * 40503u;
    const int level = 14 + static_cast<int>((cell >> 16) % 6);
    return static_cast<uint16_t>(level << 10 | (level - 2) << 5 | (level - 6));
}

std::string PackedName(int row, int32_t record) {
    char name[kPackedNameSize];
    BuildPackedRecordName(row, record, name);
    return name;
}

/// The world's item art, by art id.
std::vector<TestSupport::KzpEntry> BenchItemArt() {
    std::vector<TestSupport::KzpEntry> entries;
    const auto& arts = ItemArts().arts;
    for (size_t n = 0; n < arts.size(); ++n) {
        const int id = kItemArtIdBase + static_cast<int>(n);
        entries.push_back({PackedName(kArtRow, id), std::string(arts[n].begin(), arts[n].end())});
    }
    return entries;
}

/// 64 gump-art records, record 7 the background.
std::vector<TestSupport::KzpEntry> BenchGumpArt() {
    std::vector<TestSupport::KzpEntry> entries;
    for (int n = 0; n < kGumpRecords; ++n) {
        const int width = n == kBackgroundGump ? kBackgroundWidth : 16 + n;
        const int height = n == kBackgroundGump ? kBackgroundHeight : 8 + n % 9;
        entries.push_back(
            {PackedName(kGumpArtRow, n), TestSupport::BuildGumpArt(width, height, BackgroundPixel)});
    }
    return entries;
}

/// A temporary install folder with every required file, its art package holding the world's item art and its
/// gump-art package 64 records (record 7 the background), made the current directory with the data-file
/// table open.
class BenchInstall {
public:
    BenchInstall()
        : session_({TestSupport::PackageFile(kArtRow, BenchItemArt()),
                    TestSupport::PackageFile(kGumpArtRow, BenchGumpArt())}) {}

private:
    TestSupport::MinimalInstallSession session_;
};

BenchInstall& Install() {
    static BenchInstall install;
    return install;
}

/// An item drawn as the world's objects draw: its record asked for by art id at every draw.
class BenchItem : public CDrawItem {
public:
    BenchItem(int artId, SpanFunction span, int hue, WorldPoint position)
        : artId_(artId), span_(span), hue_(hue), position_(position) {}

    void Draw(const ClipRect& clip) override {
        const ArtImage image(GetArtImage(artId_));
        SetSpanHueIndex(hue_);
        SpanFunction span = span_;
        if (g_counting) {
            span = CountingTwin(span_);
            ++g_count.items;
        }
        DrawArtImageClipped(span, image, clip, position_.x - ViewCorner.x, position_.y - ViewCorner.y);
    }
    void ComputeScreenRect() override {
        const ArtImage image(GetArtImage(artId_));
        screenRect = {position_.x, position_.y, position_.x + image.Width(), position_.y + image.Height()};
    }

private:
    int artId_;
    SpanFunction span_;
    int hue_;
    WorldPoint position_;
};

void RedrawWholeView() {
    InvalidateWorldView();
    DrawWorldDirtyRects();
}

constexpr int kDirtyRects = 10;
constexpr int kDirtySide = 40;

/// A frame of ten small rectangles spread over the view.
void DrawDirtyRectFrame() {
    for (int i = 0; i < kDirtyRects; ++i) {
        const int32_t left = 30 + i * 73;
        const int32_t top = 20 + (i * 131) % 520;
        AddDirtyRect({left, top, left + kDirtySide, top + kDirtySide});
    }
    DrawWorldDirtyRects();
}

/// The view with its 2,000 items, built once, and what each pass draws.
struct World {
    std::vector<std::unique_ptr<BenchItem>> items;
    DrawCount fullRedraw;
    DrawCount dirtyRectFrame;

    World() {
        SetScreenSize(kViewWidth, kViewHeight);
        GameViewPos = GameViewPoint{0, 0};
        SetGameViewSize(kViewWidth, kViewHeight);
        InitWorldDrawGlobals();
        WireWorldPass();
        for (int hue = 0; hue < 16; ++hue)
            SetHueGradient(hue, static_cast<uint16_t>(0x0421 * (hue + 1)), 0x7FFF, "bench");

        Install();
        std::mt19937 random = ItemArts().random;
        for (int i = 0; i < kItemCount; ++i) {
            // Mostly plain sprites, a quarter hued, a sixth blended.
            const int kind = static_cast<int>(random() % 12);
            const SpanFunction span = kind < 7    ? CopySpanTransparent
                                      : kind < 10 ? HueSpan
                                                  : Blend50TransparentSpan;
            const WorldPoint position{static_cast<int32_t>(random() % (kViewWidth + 40)) - 40,
                                      static_cast<int32_t>(random() % (kViewHeight + 60)) - 60};
            auto item = std::make_unique<BenchItem>(kItemArtIdBase + static_cast<int>(random() % kArtCount), span,
                                                    static_cast<int>(random() % 16), position);
            // Cells along the visited diamond, so that the walk meets them in diagonal order.
            const int offset = CellDrawOrder.offsets[random() % static_cast<unsigned>(CellDrawOrder.count)];
            item->x = static_cast<int16_t>(offset % kCellGridSide);
            item->y = static_cast<int16_t>(offset / kCellGridSide);
            item->z = static_cast<int16_t>(random() % 20);
            item->Place();
            items.push_back(std::move(item));
        }
        DrawWorldDirtyRects();
        fullRedraw = CountPass(RedrawWholeView);
        dirtyRectFrame = CountPass(DrawDirtyRectFrame);
    }
};

World& TheWorld() {
    static World world;
    return world;
}

/// The scene's pixels and items per pass, as rates, and the rows of held draws a pass leaves out as covered.
void SetDrawCounters(benchmark::State& state, const DrawCount& count, int64_t rowsLeftOut) {
    state.counters["scene_pixels_per_second"] =
        benchmark::Counter(static_cast<double>(count.pixels), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["scene_pixels_per_pass"] = static_cast<double>(count.pixels);
    state.counters["rows_left_out_per_pass"] = static_cast<double>(rowsLeftOut);
    state.SetItemsProcessed(state.iterations() * count.items);
}

/// The rows a pass leaves out as covered.
template <typename Pass>
int64_t RowsLeftOut(Pass pass) {
    const int64_t before = GetDrawBatchStats().rowsSkipped;
    pass();
    return GetDrawBatchStats().rowsSkipped - before;
}

void BM_FullWorldRedraw(benchmark::State& state) {
    const World& world = TheWorld();
    for (auto _ : state) {
        RedrawWholeView();
        benchmark::DoNotOptimize(GetBackBufferBits()[kViewWidth * 300 + 400]);
    }
    SetDrawCounters(state, world.fullRedraw, RowsLeftOut(RedrawWholeView));
}
BENCHMARK(BM_FullWorldRedraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The floor of a full redraw: a block copy of exactly as many pixels as the scene's draws cover (what a redraw
// that left nothing out would draw), into the same view-sized back buffer from a view-sized source, one view
// at a time.
void BM_PixelCopyFloor(benchmark::State& state) {
    const World& world = TheWorld();
    const size_t viewPixels = static_cast<size_t>(kViewWidth) * kViewHeight;
    std::mt19937 random(99);
    std::vector<uint16_t> source(viewPixels);
    for (uint16_t& p : source)
        p = static_cast<uint16_t>(random() & 0x7FFF);
    uint16_t* target = GetBackBufferBits();
    for (auto _ : state) {
        for (int64_t left = world.fullRedraw.pixels; left > 0; left -= static_cast<int64_t>(viewPixels)) {
            const size_t n = std::min(static_cast<size_t>(left), viewPixels);
            std::memcpy(target, source.data(), n * sizeof(uint16_t));
        }
        benchmark::DoNotOptimize(target[kViewWidth * 300 + 400]);
        benchmark::ClobberMemory();
    }
    state.counters["scene_pixels_per_second"] = benchmark::Counter(static_cast<double>(world.fullRedraw.pixels),
                                                                   benchmark::Counter::kIsIterationInvariantRate);
    state.counters["scene_pixels_per_pass"] = static_cast<double>(world.fullRedraw.pixels);
}
BENCHMARK(BM_PixelCopyFloor)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DirtyRectFrame(benchmark::State& state) {
    const World& world = TheWorld();
    for (auto _ : state) {
        DrawDirtyRectFrame();
        benchmark::DoNotOptimize(GetBackBufferBits()[kViewWidth * 300 + 400]);
    }
    SetDrawCounters(state, world.dirtyRectFrame, RowsLeftOut(DrawDirtyRectFrame));
}
BENCHMARK(BM_DirtyRectFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// ---- Land and lighting ----

/// The same 800 x 600 view covered by land tiles instead of items: every other tile flat (a land record),
/// the others stretched (two textured triangles, alternately of 64 x 64 and 128 x 128 texels, lit per
/// corner).
struct LandView {
    std::vector<uint8_t> landRecord = std::vector<uint8_t>(kLandRecordPixels * 2);
    std::vector<uint16_t> smallTexture = std::vector<uint16_t>(64 * 64);
    std::vector<uint16_t> largeTexture = std::vector<uint16_t>(128 * 128);
    int64_t tiles = 0;

    LandView() {
        std::mt19937 random(7);
        for (size_t i = 0; i < landRecord.size(); i += 2) {
            const auto pixel = static_cast<uint16_t>((random() & 0x7FFE) | 1);
            landRecord[i] = static_cast<uint8_t>(pixel);
            landRecord[i + 1] = static_cast<uint8_t>(pixel >> 8);
        }
        for (uint16_t& t : smallTexture) t = static_cast<uint16_t>(random() & 0x7FFF);
        for (uint16_t& t : largeTexture) t = static_cast<uint16_t>(random() & 0x7FFF);
    }

    /// Rows of diamonds 22 pixels apart, each row shifted by half a tile, over the whole rectangle.
    void Draw(const ClipRect& clip) {
        tiles = 0;
        for (int row = -2; row * 22 < kViewHeight + 22; ++row) {
            for (int column = -1; column * 44 < kViewWidth + 44; ++column) {
                const int32_t x = column * 44 + ((row & 1) != 0 ? 22 : 0);
                const int32_t y = row * 22;
                if (x + 44 <= clip.left || x >= clip.right || y + 44 <= clip.top || y >= clip.bottom) continue;
                ++tiles;
                if (((row + column) & 1) == 0) {
                    DrawLandRecord(landRecord.data(), x, y, clip, false);
                    continue;
                }
                // Corners raised by a few pixels, so the stretched tile is a real slope.
                const int lift = (row * 7 + column * 3) % 5;
                const TriangleVertex top{x + 22, y - lift, 1, 2}, right{x + 44, y + 22, 2, 6},
                    bottom{x + 22, y + 44 + lift, 3, 10}, left{x, y + 22 - lift, 4, 4};
                const TriangleVertex first[3] = {top, right, left};
                const TriangleVertex second[3] = {right, bottom, left};
                const bool large = (column & 1) != 0;
                const uint16_t* texture = large ? largeTexture.data() : smallTexture.data();
                DrawTexturedTriangle(texture, large ? 1 : 0, first, clip);
                DrawTexturedTriangle(texture, large ? 1 : 0, second, clip);
            }
        }
    }
};

LandView& TheLandView() {
    static LandView view;
    return view;
}

void BM_LandViewRedraw(benchmark::State& state) {
    TheWorld();
    GetRenderBoundary().drawObjectsInRect.StandIn([](const ClipRect& rect) { TheLandView().Draw(rect); });
    for (auto _ : state) {
        RedrawWholeView();
        benchmark::DoNotOptimize(GetBackBufferBits()[kViewWidth * 300 + 400]);
    }
    // The world's own pass again for the other benchmarks.
    GetRenderBoundary().drawObjectsInRect.Reset();
    WireWorldPass();
    state.SetItemsProcessed(state.iterations() * TheLandView().tiles);
}
BENCHMARK(BM_LandViewRedraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// Forty lamps over the view, with four light images of 120 x 100 written to a folder of their own.
struct LightScene {
    std::vector<LightSourceView> lights;
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "kz-bench-lights";

    LightScene() {
        std::filesystem::create_directories(folder);
        std::string index;
        std::string data;
        for (int image = 0; image < 4; ++image) {
            const uint32_t w = 120, h = 100, offset = static_cast<uint32_t>(data.size()), length = w * h;
            for (uint32_t y = 0; y < h; ++y) {
                for (uint32_t x = 0; x < w; ++x) {
                    const int dx = static_cast<int>(x) - 60, dy = static_cast<int>(y) - 50;
                    data.push_back(static_cast<char>(std::max(0, 31 - (dx * dx + dy * dy) / (90 + image * 20))));
                }
            }
            const uint16_t size[2] = {static_cast<uint16_t>(w), static_cast<uint16_t>(h)};
            index.append(reinterpret_cast<const char*>(&offset), 4);
            index.append(reinterpret_cast<const char*>(&length), 4);
            index.append(reinterpret_cast<const char*>(size), 4);
        }
        WriteFile(folder / "lightidx.mul", index);
        WriteFile(folder / "light.mul", data);
        const std::filesystem::path saved = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        SetCommandLineArgs(std::vector<std::string>{"client"});
        FileManager::shutdown();
        FileManager::init();
        LoadLights();
        FileManager::shutdown();
        std::filesystem::current_path(saved);

        std::mt19937 random(40);
        const uint16_t graphics[] = {100, 2188, 3629, 7885, 4017, 3676};
        for (int i = 0; i < 40; ++i) {
            LightSourceView light;
            light.graphic = graphics[i % 6];
            light.lightByte = static_cast<uint8_t>(i % 4);
            light.x = static_cast<int32_t>(random() % 14);
            light.y = static_cast<int32_t>(random() % 14);
            light.z = static_cast<int32_t>(random() % 20);
            lights.push_back(light);
        }
    }
    static void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) return;
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
};

LightScene& TheLightScene() {
    static LightScene scene;
    return scene;
}

void BM_LightingPass(benchmark::State& state) {
    TheWorld();
    TheLightScene();
    GetRenderBoundary().collectLightSources.StandIn(
        [](std::vector<LightSourceView>* out) { *out = TheLightScene().lights; });
    const int32_t savedK = FacetExtent;
    const WorldPoint savedCorner = ViewCorner;
    FacetExtent = 0;
    ViewCorner = {-400, 0};
    SetGlobalLightLevel(16);
    SetDrawTarget(GetBackBufferBits(), kViewWidth);
    for (auto _ : state) {
        ApplyColoredLighting({0, 0, kViewWidth, kViewHeight});
        benchmark::DoNotOptimize(GetBackBufferBits()[kViewWidth * 300 + 400]);
    }
    SetGlobalLightLevel(0);
    GetRenderBoundary().collectLightSources.Reset();
    FacetExtent = savedK;
    ViewCorner = savedCorner;
    state.counters["pixels_per_second"] = benchmark::Counter(static_cast<double>(kViewWidth) * kViewHeight,
                                                             benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LightingPass)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// ---- Gump art ----

/// The size query over the package's records, every record read once before timing.
void BM_GetGumpArtSize(benchmark::State& state) {
    Install();
    int width = 0;
    int height = 0;
    for (int n = 0; n < kGumpRecords; ++n) GetGumpArtSize(n, &width, &height);
    int n = 0;
    for (auto _ : state) {
        GetGumpArtSize(n, &width, &height);
        benchmark::DoNotOptimize(width);
        benchmark::DoNotOptimize(height);
        n = (n + 1) & (kGumpRecords - 1);
    }
    state.counters["calls_per_second"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_GetGumpArtSize);

/// The 400 x 300 background drawn into an 800 x 600 destination: decoding and the span.
void BM_DrawGumpArt(benchmark::State& state) {
    Install();
    std::vector<uint16_t> destination(static_cast<size_t>(kViewWidth) * kViewHeight, 0);
    for (auto _ : state) {
        DrawGumpArt(CopySpan, kBackgroundGump, 100, 80, destination.data(), kViewWidth, kViewHeight);
        benchmark::DoNotOptimize(destination[static_cast<size_t>(kViewWidth) * 200 + 300]);
    }
    state.counters["pixels_per_second"] = benchmark::Counter(double{kBackgroundWidth} * kBackgroundHeight,
                                                             benchmark::Counter::kIsIterationInvariantRate);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawGumpArt);

/// The same background's decoded pixels blitted to the same place: the span alone.
void BM_BlitSurfaceClipped(benchmark::State& state) {
    Install();
    GumpSurface decoded(kBackgroundWidth, kBackgroundHeight);
    DrawGumpArt(CopySpan, kBackgroundGump, 0, 0, decoded.Pixels(), kBackgroundWidth, kBackgroundHeight);
    std::vector<uint16_t> destination(static_cast<size_t>(kViewWidth) * kViewHeight, 0);
    const GumpRect clip{0, 0, kViewWidth, kViewHeight};
    for (auto _ : state) {
        BlitSurfaceClipped(CopySpan, decoded.Pixels(), clip, kBackgroundWidth, kBackgroundHeight, 100, 80,
                           destination.data(), kViewWidth, kViewHeight);
        benchmark::DoNotOptimize(destination[static_cast<size_t>(kViewWidth) * 200 + 300]);
    }
    state.counters["pixels_per_second"] = benchmark::Counter(double{kBackgroundWidth} * kBackgroundHeight,
                                                             benchmark::Counter::kIsIterationInvariantRate);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BlitSurfaceClipped);

// ---- Unicode text ----

/// Font 1 in a temporary folder: every ASCII character a 7 x 10 glyph of a few strokes.
class UnicodeFontBench {
public:
    UnicodeFontBench() {
        savedCwd_ = std::filesystem::current_path();
        folder_ = std::filesystem::temp_directory_path() / ("kz-bench-unifont-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder_);
        const std::string font = TestSupport::BoxGlyphUnicodeFontFile(7, 5, 3);
        TestSupport::WriteBytesToFile(folder_ / "unifont.mul", font);
        TestSupport::WriteBytesToFile(folder_ / "unifont1.mul", font);
        std::filesystem::current_path(folder_);
        SetCommandLineArgs({"bench"});
        FileManager::shutdown();
        FileManager::init();
        LoadUnicodeFonts();
        std::filesystem::current_path(savedCwd_);
    }
    ~UnicodeFontBench() {
        FreeUnicodeFonts();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

private:
    std::filesystem::path savedCwd_;
    std::filesystem::path folder_;
};

/// A 60-character line in font 1 into an 800 x 600 image.
void BM_DrawUnicodeText(benchmark::State& state) {
    static UnicodeFontBench fonts;
    SetUnicodeTextStyle(0);
    if (GetUnicodeFont() != 1) state.SkipWithError("font 1 is not mapped");
    const std::u16string line = u"The quick brown fox jumps over the lazy dog, 0123456789 ABCD";
    std::vector<uint16_t> pixels(static_cast<size_t>(kViewWidth) * kViewHeight, 0);
    const GumpRect clip{0, 0, kViewWidth, kViewHeight};
    for (auto _ : state) {
        DrawUnicodeText(pixels.data(), kViewWidth, line.c_str(), 20, 300, 0x7FFF, clip);
        benchmark::DoNotOptimize(pixels[300 * kViewWidth + 24]);
    }
    state.counters["characters_per_second"] =
        benchmark::Counter(static_cast<double>(line.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DrawUnicodeText)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// ---- HTML ----

/// About 2,000 characters of HTML: paragraphs with bold, italic, a heading, a quote and 20 links.
std::u16string BenchHtml() {
    std::u16string html;
    for (int k = 0; k < 20; ++k) {
        html += u"<H2>Part</H2>Some <B>bold</B> and <I>slanted</I> words, then a <A HREF=\"http://example.com/\">link</A>";
        html += u"<BQ>quoted text</BQ>and the rest of the paragraph.<BR>";
    }
    return html;
}

/// Characters shown by a layout: the text of its runs.
int64_t ShownCharacters(const HtmlLayout& layout) { return static_cast<int64_t>(layout.PlainText().size()); }

/// The text laid out and drawn into a 400 x 300 surface, as a window does when its text changes.
void BM_HtmlLayoutDraw(benchmark::State& state) {
    static UnicodeFontBench fonts;
    const std::u16string html = BenchHtml();
    std::vector<uint16_t> pixels(400 * 300, 0);
    int64_t shown = 0;
    for (auto _ : state) {
        HtmlLayout layout(html.c_str(), 0, 0x7FFF);
        benchmark::DoNotOptimize(layout.Draw(pixels.data(), 400, 300, GumpRect{0, 0, 400, 300}, 0, -1, -1, false));
        shown = ShownCharacters(layout);
    }
    state.counters["characters_per_second"] =
        benchmark::Counter(static_cast<double>(shown), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HtmlLayoutDraw)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// One key typed into the same text in an editable 400 x 300 box: the insert, the repaint and the caret
/// kept in view. The typed character is taken out again between iterations, outside the timing.
void BM_HtmlBoxType(benchmark::State& state) {
    static UnicodeFontBench fonts;
    const std::u16string html = BenchHtml();
    auto* box = new HTMLBox(nullptr, 0, kHtmlNoFrame | kHtmlNoScrollBar, 0, false);
    box->SetText(html.c_str(), 0x7FFF);
    box->SetRect(0, 0, 400, 300);
    box->placeholder = 0;
    for (auto _ : state) {
        box->caret = box->selectionEnd = 2;
        box->OnKey(u'x');
        state.PauseTiming();
        box->layout->runs[0].text.erase(2, 1);
        state.ResumeTiming();
    }
    state.counters["keys_per_second"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    delete box;
}
BENCHMARK(BM_HtmlBoxType)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
