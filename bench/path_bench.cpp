// Benchmark of the route search: a 64 x 64 map with obstacles and a gallery floor above half of it,
// the goal walled in, so every search runs to its expansion limit.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

#include "world/path_search.h"

namespace {

constexpr int32_t kSize = 64;
constexpr int32_t kGoalX = 60;
constexpr int32_t kGoalY = 60;
constexpr int32_t kGalleryFromX = 16;  // the upper floor covers x >= 16
constexpr int32_t kGalleryZ = 20;
constexpr int32_t kClimb = 4;

bool g_blocked[kSize][kSize];

void BuildMap() {
    std::mt19937 random(11);
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            g_blocked[y][x] = random() % 100 < 15;
    // Ramps up to the gallery on every sixteenth row; the start corner is free; a ring walls the goal in.
    for (int32_t y = 0; y < kSize; y += 16)
        for (int32_t x = kGalleryFromX - 5; x <= kGalleryFromX; ++x)
            g_blocked[y][x] = false;
    g_blocked[1][1] = false;
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            g_blocked[kGoalY + dy][kGoalX + dx] = dx != 0 || dy != 0;
}

/// Ground at 0 everywhere; a ramp (4, 8, 12, 16) on the ramp rows just before the gallery; the gallery
/// at 20. The walker takes the highest floor within its climb.
bool MapStep(int32_t x, int32_t y, int32_t z, int32_t, int32_t* newZ) {
    if (x < 0 || y < 0 || x >= kSize || y >= kSize || g_blocked[y][x]) return false;
    int32_t upper = -1;
    if (x >= kGalleryFromX) {
        upper = kGalleryZ;
    } else if (y % 16 == 0 && x >= kGalleryFromX - 4) {
        upper = (x - (kGalleryFromX - 5)) * kClimb;
    }
    if (upper >= 0 && std::abs(upper - z) <= kClimb) {
        *newZ = upper;
        return true;
    }
    if (std::abs(z) > kClimb) return false;
    *newZ = 0;
    return true;
}

void BM_FindPath5000(benchmark::State& state) {
    BuildMap();
    SetPathStepTest(MapStep);
    int64_t expansions = 0;
    for (auto _ : state) {
        PathNode* goal = FindPath(1, 1, 0, kGoalX, kGoalY, 0, 5000, 0);
        benchmark::DoNotOptimize(goal);
        expansions += GetPathExpansionCount();
    }
    if (GetPathExpansionCount() != 5001) state.SkipWithError("the search did not run to its limit");
    FreePathLists();
    SetPathStepTest(nullptr);
    state.counters["expansions"] = benchmark::Counter(static_cast<double>(expansions), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FindPath5000)->Unit(benchmark::kMillisecond);

}  // namespace
