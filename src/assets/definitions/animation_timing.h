// Frame timings of animation tracks: a frame count with a duration per frame, shared between tracks of the
// same count and duration through a process-wide cache.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/definitions/shared_ptr.h"

/// The durations of a track's frames, in seconds: three columns per frame, all holding the same
/// duration. Built once and only read afterwards.
struct AnimationTiming {
    int32_t marker = -1;
    uint32_t frameCount = 0;
    std::vector<float> durations;  ///< frameCount x 3
    float total = 0;               ///< frameCount x duration

    /// From frame 0 on, subtracts each frame's duration in the column (0, 1 or 2; any other counts as 2)
    /// and answers the first frame after whose subtraction the time is below 0, or the last frame; 0 for a
    /// timing of at most one frame.
    uint32_t FrameAtTime(float time, uint32_t column) const;
    /// The first column of frame 0; 0 without frames.
    float GetFirstDuration() const { return durations.empty() ? 0.0F : durations[0]; }
};

/// A new timing of `frameCount` frames of `duration` seconds each. A duration that is not a number counts
/// as 0, so that every timing has ordered keys.
SharedPtr<AnimationTiming> CreateTiming(uint32_t frameCount, float duration);
/// The cached timing of (frame count, duration), created and cached on first use; the cache keeps every
/// timing until exit. Main thread only.
SharedPtr<AnimationTiming> GetSharedTiming(uint32_t frameCount, float duration);
