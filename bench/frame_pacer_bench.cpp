// The frame pacer on the real clock: a paced loop of 60 frames whose work takes 5 ms each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "base/time_source.h"
#include "render/frame_pacer.h"

namespace {

/// 60 frames at 30 frames a second, each doing 5 ms of work, with the pacer's sleeps in between, as the
/// credits roll runs. `mean_period_ms` is the time from the first frame's start to the last one's end over
/// the frames run, which the pacer should hold at 33 +- 0.5 ms; `frames_advanced` counts the content
/// steps, 60 when no frame ran late.
void BM_FramePacerLoop(benchmark::State& state) {
    constexpr int kFrames = 60;
    constexpr auto kWork = std::chrono::milliseconds(5);
    double periodSum = 0;
    int64_t advanced = 0;
    for (auto _ : state) {
        CFramePacer pacer;
        const PacedWait wait;
        uint32_t firstStart = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            advanced += WaitForPacedFrame(pacer, wait);
            pacer.MarkFrameStart();
            if (frame == 0) firstStart = static_cast<uint32_t>(pacer.frameStart);
            std::this_thread::sleep_for(kWork);
            pacer.MarkFrameEnd();
            pacer.SettleBalance();
        }
        // The last frame's budget is slept too, so that every frame counts a whole period.
        WaitForPacedFrame(pacer, wait);
        periodSum += static_cast<double>(ElapsedTicks(g_timeSource(), firstStart)) / kFrames;
    }
    state.counters["mean_period_ms"] = periodSum / static_cast<double>(state.iterations());
    state.counters["frames_advanced"] =
        static_cast<double>(advanced) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FramePacerLoop)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
