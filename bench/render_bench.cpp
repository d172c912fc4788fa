// Benchmarks of the world pass: a full redraw of a busy 800 x 600 view and a frame of small dirty rectangles.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "gumps/pending_gumps.h"
#include "render/art.h"
#include "render/back_buffer.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "render/hues/hues.h"
#include "render/spans.h"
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

class BenchItem : public CDrawItem {
public:
    BenchItem(const std::vector<uint8_t>& art, SpanFunction span, int hue, WorldPoint position)
        : image_(art.data(), art.size()), span_(span), hue_(hue), position_(position) {}

    void Draw(const ClipRect& clip) override {
        SetSpanHueIndex(hue_);
        DrawArtImageClipped(span_, image_, clip, position_.x - ViewCorner.x, position_.y - ViewCorner.y);
    }
    void ComputeScreenRect() override {
        screenRect = {position_.x, position_.y, position_.x + image_.Width(), position_.y + image_.Height()};
    }

private:
    ArtImage image_;
    SpanFunction span_;
    int hue_;
    WorldPoint position_;
};

/// The view with its 2,000 items, built once.
struct World {
    std::vector<std::vector<uint8_t>> arts;
    std::vector<std::unique_ptr<BenchItem>> items;

    World() {
        SetScreenSize(kViewWidth, kViewHeight);
        GameViewPos = GameViewPoint{0, 0};
        SetGameViewSize(kViewWidth, kViewHeight);
        InitWorldDrawGlobals();
        for (int hue = 0; hue < 16; ++hue)
            SetHueGradient(hue, static_cast<uint16_t>(0x0421 * (hue + 1)), 0x7FFF, "bench");

        std::mt19937 random(12345);
        for (int i = 0; i < kArtCount; ++i) {
            const int width = 44 + static_cast<int>(random() % 21);   // 44-64
            const int height = 44 + static_cast<int>(random() % 53);  // 44-96
            arts.push_back(BuildArt(width, height, random));
        }
        for (int i = 0; i < kItemCount; ++i) {
            // Mostly plain sprites, a quarter hued, a sixth blended.
            const int kind = static_cast<int>(random() % 12);
            const SpanFunction span = kind < 7    ? CopySpanTransparent
                                      : kind < 10 ? HueSpan
                                                  : Blend50TransparentSpan;
            const WorldPoint position{static_cast<int32_t>(random() % (kViewWidth + 40)) - 40,
                                      static_cast<int32_t>(random() % (kViewHeight + 60)) - 60};
            auto item = std::make_unique<BenchItem>(arts[random() % kArtCount], span,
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
    }
};

World& TheWorld() {
    static World world;
    return world;
}

void BM_FullWorldRedraw(benchmark::State& state) {
    TheWorld();
    for (auto _ : state) {
        InvalidateWorldView();
        DrawWorldDirtyRects();
        benchmark::DoNotOptimize(GetBackBufferBits()[kViewWidth * 300 + 400]);
    }
    state.counters["pixels_per_second"] = benchmark::Counter(static_cast<double>(kViewWidth) * kViewHeight,
                                                             benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FullWorldRedraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DirtyRectFrame(benchmark::State& state) {
    TheWorld();
    constexpr int kRects = 10;
    constexpr int kSide = 40;
    for (auto _ : state) {
        for (int i = 0; i < kRects; ++i) {
            const int32_t left = 30 + i * 73;
            const int32_t top = 20 + (i * 131) % 520;
            AddDirtyRect({left, top, left + kSide, top + kSide});
        }
        DrawWorldDirtyRects();
        benchmark::DoNotOptimize(GetBackBufferBits()[kViewWidth * 300 + 400]);
    }
    state.counters["pixels_per_second"] =
        benchmark::Counter(double{kRects} * kSide * kSide, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DirtyRectFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
