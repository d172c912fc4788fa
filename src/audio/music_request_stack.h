// The stack of music requests: the server's regular music (level 0), combat music (1) and a server piece
// that overrides both (2), so that a temporary piece can end and give the music underneath back.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr int32_t kMusicLevelRegular = 0;
inline constexpr int32_t kMusicLevelCombat = 1;
inline constexpr int32_t kMusicLevelOverride = 2;
inline constexpr uint16_t kNoMusicTrack = 0xFFFF;

struct MusicRequest {
    int32_t level = 0;
    uint16_t track = kNoMusicTrack;
};

/// At most one request per level, in the order they were added (the last is the top). `Apply` plays the
/// top through `PlayMusic`, bypassing the ten-second guard when the level changed (the force table).
/// Main thread only.
class MusicRequestStack {
public:
    void Push(int32_t level, uint16_t track);
    void Set(int32_t level, uint16_t track);
    void PopTop();
    /// Removes the request of the level; the caller applies.
    void Erase(int32_t level);
    bool HasLevel(int32_t level) const;
    int32_t TopLevel() const;
    uint16_t TopTrack() const;
    void Apply();

    const std::vector<MusicRequest>& Requests() const { return requests_; }
    int32_t AppliedLevel() const { return appliedLevel_; }
    uint16_t AppliedTrack() const { return appliedTrack_; }
    /// Empty, nothing applied (start-up and the end of a world session).
    void Reset();
    /// The requests stay, but no piece counts as applied: the music was switched off, so the next request
    /// plays even when it names the piece that was stopped.
    void ForgetApplied() { appliedTrack_ = kNoMusicTrack; }

    /// Whether a change from the applied level to the new top's bypasses the guard.
    static bool IsForced(int32_t appliedLevel, int32_t newLevel);

private:
    std::vector<MusicRequest> requests_;
    int32_t appliedLevel_ = 0;
    uint16_t appliedTrack_ = kNoMusicTrack;
};
