// Benchmarks of the span functions and of a world-sized scene of item-art images drawn through them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "render/art.h"
#include "render/blend_tables.h"
#include "render/hues/hues.h"
#include "render/spans.h"

namespace {

constexpr int kViewWidth = 800;
constexpr int kViewHeight = 600;

std::vector<uint16_t> Pixels(size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint16_t> pixels(count);
    for (uint16_t& p : pixels)
        p = static_cast<uint16_t>(random() & 0x7FFF);
    return pixels;
}

void PrepareHues() {
    for (int entry = 0; entry < 8; ++entry)
        for (int level = 0; level < 32; ++level)
            g_hueTable[entry].colours[level] = static_cast<uint16_t>(level << 5 | entry);
    SetSpanHueIndex(3);
    GetBlendTable(2);
}

/// Drawn pixels as a rate, from a count of pixels per iteration.
void SetPixelRate(benchmark::State& state, int64_t pixelsPerIteration) {
    state.counters["pixels_per_second"] =
        benchmark::Counter(static_cast<double>(pixelsPerIteration), benchmark::Counter::kIsIterationInvariantRate);
}

/// One span over a run of `range` pixels: items are runs.
void RunSpan(benchmark::State& state, SpanFunction span) {
    PrepareHues();
    const size_t count = static_cast<size_t>(state.range(0));
    const std::vector<uint16_t> source = Pixels(count, 1);
    std::vector<uint16_t> target = Pixels(count, 2);
    for (auto _ : state) {
        span(target.data(), source.data(), static_cast<int>(count));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    SetPixelRate(state, static_cast<int64_t>(count));
}

void BM_CopySpan(benchmark::State& state) { RunSpan(state, CopySpan); }
void BM_CopySpanTransparent(benchmark::State& state) { RunSpan(state, CopySpanTransparent); }
void BM_HueSpan(benchmark::State& state) { RunSpan(state, HueSpan); }
void BM_PartialHueSpan(benchmark::State& state) { RunSpan(state, PartialHueSpan); }
void BM_Blend75Span(benchmark::State& state) { RunSpan(state, Blend75Span); }
void BM_Blend50TransparentSpan(benchmark::State& state) { RunSpan(state, Blend50TransparentSpan); }
void BM_BlendSpan(benchmark::State& state) { RunSpan(state, BlendSpan); }
BENCHMARK(BM_CopySpan)->Arg(44)->Arg(64);
BENCHMARK(BM_CopySpanTransparent)->Arg(44)->Arg(64);
BENCHMARK(BM_HueSpan)->Arg(44)->Arg(64);
BENCHMARK(BM_PartialHueSpan)->Arg(44)->Arg(64);
BENCHMARK(BM_Blend75Span)->Arg(44)->Arg(64);
BENCHMARK(BM_Blend50TransparentSpan)->Arg(44)->Arg(64);
BENCHMARK(BM_BlendSpan)->Arg(44)->Arg(64);

void Put16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

/// An item image of a rounded shape: one run per row, a narrower run near the top and bottom.
std::string ShapedArt(int width, int height, uint32_t seed) {
    const std::vector<uint16_t> colours = Pixels(static_cast<size_t>(width) * height, seed);
    std::string runs;
    std::vector<uint32_t> starts;
    for (int y = 0; y < height; ++y) {
        starts.push_back(static_cast<uint32_t>(runs.size() / 2));
        const int edge = std::min(y, height - 1 - y);
        const int inset = edge < width / 4 ? width / 4 - edge : 0;
        Put16(runs, static_cast<uint32_t>(inset));
        Put16(runs, static_cast<uint32_t>(width - 2 * inset));
        for (int x = inset; x < width - inset; ++x)
            Put16(runs, colours[static_cast<size_t>(y) * width + x] | 1);
        Put16(runs, 0);
        Put16(runs, 0);
    }
    std::string out;
    Put16(out, static_cast<uint32_t>(runs.size()));
    Put16(out, 0);
    Put16(out, static_cast<uint32_t>(width));
    Put16(out, static_cast<uint32_t>(height));
    for (uint32_t start : starts)
        Put16(out, start);
    return out + runs;
}

int64_t g_countedPixels = 0;

/// A span that counts the pixels it is given, then draws them through `Span`.
template <SpanFunction Span>
void CountingSpan(uint16_t* target, const uint16_t* source, int count) {
    g_countedPixels += count;
    Span(target, source, count);
}

SpanFunction CountingTwin(SpanFunction span) {
    if (span == CopySpan) return CountingSpan<CopySpan>;
    if (span == HueSpan) return CountingSpan<HueSpan>;
    return CountingSpan<Blend75Span>;
}

/// 2,000 images of 44 x 44 to 64 x 96 spread over an 800 x 600 view, drawn clipped through a mix of plain
/// (two in four), hued and blended spans, as a full redraw of the world view draws them. Items are images;
/// the pixels are those the spans are given, counted in one pass before timing.
void BM_ArtScene(benchmark::State& state) {
    PrepareHues();
    std::mt19937 random(7);
    std::vector<std::string> images;
    for (int i = 0; i < 16; ++i) {
        // One draw per statement, so both compilers shape the same images.
        const int width = 44 + static_cast<int>(random() % 21);
        const int height = 44 + static_cast<int>(random() % 53);
        const auto seed = static_cast<uint32_t>(random());
        images.push_back(ShapedArt(width, height, seed));
    }
    struct Item {
        int image, x, y;
        SpanFunction span;
    };
    const SpanFunction spans[] = {CopySpan, CopySpan, HueSpan, Blend75Span};
    std::vector<Item> items;
    for (int i = 0; i < 2000; ++i)
        items.push_back({static_cast<int>(random() % images.size()),
                         static_cast<int>(random() % (kViewWidth + 40)) - 40,
                         static_cast<int>(random() % (kViewHeight + 60)) - 60, spans[random() % 4]});
    std::vector<uint16_t> view(static_cast<size_t>(kViewWidth) * kViewHeight, 0);
    SetDrawTarget(view.data(), kViewWidth);
    const ClipRect clip{0, 0, kViewWidth, kViewHeight};
    g_countedPixels = 0;
    for (const Item& item : items) {
        const std::string& bytes = images[item.image];
        DrawArtImageClipped(CountingTwin(item.span),
                            ArtImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), clip, item.x,
                            item.y);
    }
    const int64_t pixels = g_countedPixels;
    for (auto _ : state) {
        for (const Item& item : items) {
            const std::string& bytes = images[item.image];
            DrawArtImageClipped(item.span,
                                ArtImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), clip,
                                item.x, item.y);
        }
        benchmark::DoNotOptimize(view.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(items.size()));
    SetPixelRate(state, pixels);
    SetDrawTarget(nullptr, 0);
}
BENCHMARK(BM_ArtScene)->Unit(benchmark::kMicrosecond);

}  // namespace
