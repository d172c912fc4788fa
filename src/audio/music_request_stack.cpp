// The music request stack and its force table.
#include "audio/music_request_stack.h"

#include <algorithm>

#include "audio/music_control.h"

namespace {

// Row: the level applied last; column: the new top's level. 1: the change bypasses the ten-second guard.
constexpr uint8_t kForceTable[3][3] = {
    {0, 1, 1},
    {1, 0, 1},
    {1, 1, 1},
};

}  // namespace

bool MusicRequestStack::IsForced(int32_t appliedLevel, int32_t newLevel) {
    // Levels come only from this client (0-2); anything else is treated as a change of level.
    if (appliedLevel < 0 || appliedLevel > 2 || newLevel < 0 || newLevel > 2) return true;
    // Only a change that stays on level 0 or on level 1 keeps the guard: 0 to 1 reads row 0,
    // column 1 and gives 1, and 2 to 2 gives 1 as well, so one override piece replaces another
    // past the guard.
    return kForceTable[appliedLevel][newLevel] != 0;
}

void MusicRequestStack::Push(int32_t level, uint16_t track) {
    // Erasing first keeps one request per level and lifts a repeated level to the top: pushing
    // level 0 onto levels 0, 1 leaves 1, 0.
    Erase(level);
    requests_.push_back({level, track});
    Apply();
}

void MusicRequestStack::Set(int32_t level, uint16_t track) {
    auto found = std::find_if(requests_.begin(), requests_.end(),
                              [level](const MusicRequest& request) { return request.level == level; });
    if (found != requests_.end()) {
        // The request keeps its place, so a new regular track set beneath combat music is not
        // heard until it becomes the top.
        found->track = track;
    } else {
        requests_.push_back({level, track});
    }
    Apply();
}

void MusicRequestStack::PopTop() {
    if (!requests_.empty()) requests_.pop_back();
    Apply();
}

void MusicRequestStack::Erase(int32_t level) {
    auto found = std::find_if(requests_.begin(), requests_.end(),
                              [level](const MusicRequest& request) { return request.level == level; });
    if (found != requests_.end()) requests_.erase(found);
}

bool MusicRequestStack::HasLevel(int32_t level) const {
    return std::any_of(requests_.begin(), requests_.end(),
                       [level](const MusicRequest& request) { return request.level == level; });
}

// An empty stack answers 0, just as a regular request on top does; HasLevel tells the two apart.
int32_t MusicRequestStack::TopLevel() const { return requests_.empty() ? 0 : requests_.back().level; }

uint16_t MusicRequestStack::TopTrack() const { return requests_.empty() ? kNoMusicTrack : requests_.back().track; }

void MusicRequestStack::Apply() {
    if (requests_.empty()) {
        appliedLevel_ = 0;
        appliedTrack_ = kNoMusicTrack;
        StopMusic();
        return;
    }
    const MusicRequest top = requests_.back();
    // Only the track is compared: a new top naming the same piece lets it play on, though its
    // level is still recorded below.
    if (top.track != appliedTrack_) {
        if (top.track == kNoMusicTrack) {
            StopMusic();
        } else {
            // appliedLevel_ must still hold the previous level here, or IsForced would compare the
            // new level with itself.
            PlayMusic(top.track, 1, IsForced(appliedLevel_, top.level) ? 1 : 0);
        }
    }
    appliedLevel_ = top.level;
    appliedTrack_ = top.track;
}

// Calls no StopMusic, unlike Apply on an empty stack.
void MusicRequestStack::Reset() {
    requests_.clear();
    appliedLevel_ = 0;
    appliedTrack_ = kNoMusicTrack;
}
