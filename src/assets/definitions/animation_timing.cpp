// Frame timings and their cache.
#include "assets/definitions/animation_timing.h"

#include <cmath>
#include <map>
#include <utility>

namespace {

constexpr uint32_t kDurationColumns = 3;

/// Program lifetime, main thread: every shared timing by (frame count, duration), ordered by count, then
/// duration. Durations are never NaN here, so the order is a strict one.
std::map<std::pair<uint32_t, float>, SharedPtr<AnimationTiming>>& TimingCache() {
    static std::map<std::pair<uint32_t, float>, SharedPtr<AnimationTiming>> g_timingCache;
    return g_timingCache;
}

float OrderedDuration(float duration) { return std::isnan(duration) ? 0.0F : duration; }

}  // namespace

uint32_t AnimationTiming::FrameAtTime(float time, uint32_t column) const {
    if (frameCount <= 1) return 0;
    const uint32_t at = column < kDurationColumns ? column : kDurationColumns - 1;
    for (uint32_t frame = 0; frame + 1 < frameCount; ++frame) {
        time -= durations[static_cast<size_t>(frame) * kDurationColumns + at];
        if (time < 0) return frame;
    }
    return frameCount - 1;
}

SharedPtr<AnimationTiming> CreateTiming(uint32_t frameCount, float duration) {
    duration = OrderedDuration(duration);
    auto timing = std::make_shared<AnimationTiming>();
    timing->frameCount = frameCount;
    timing->durations.assign(static_cast<size_t>(frameCount) * kDurationColumns, duration);
    timing->total = static_cast<float>(frameCount) * duration;
    return timing;
}

SharedPtr<AnimationTiming> GetSharedTiming(uint32_t frameCount, float duration) {
    duration = OrderedDuration(duration);
    SharedPtr<AnimationTiming>& cached = TimingCache()[{frameCount, duration}];
    if (!cached) cached = CreateTiming(frameCount, duration);
    return cached;
}
