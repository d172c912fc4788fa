// Animation track sets.
#include "assets/definitions/animation_track_set.h"

#include "assets/manager/asset_manager.h"

namespace {

// Keeps the tracks of a sequence in one map keyed by action and stored direction, so that a
// mirrored direction shares the track of its counterpart. Adding and finding both send the
// caller's direction through MapDirection, and only that common step makes their keys agree. The
// direction map therefore has to be settled before the first track goes in: a later change leaves
// the existing keys as they are, and lookups may then miss them. The queries by time first turn
// the time into a frame number and then read that frame.
constexpr uint8_t kAnimationDefinitionType = 11;

}  // namespace

CAnimationTrackSet::CAnimationTrackSet(uint32_t sequenceId) : sequenceId_(sequenceId) {}

void CAnimationTrackSet::ResetDirectionMap() {
    for (int32_t d = 0; d < 8; ++d) directionMap_[d] = d < 3 ? 6 - d : d;
    singleDirection_ = false;
}

int32_t CAnimationTrackSet::MapDirection(uint32_t direction, bool& mirrored) const {
    mirrored = false;
    if (singleDirection_) return 0;
    // The mask keeps the index within the eight entries. Direction 9 reads entry 1, which holds 5
    // after a reset; 5 differs from 1, so the direction counts as mirrored.
    const uint32_t d = direction & 7;
    const int32_t stored = directionMap_[d];
    mirrored = stored != static_cast<int32_t>(d);
    return stored;
}

bool CAnimationTrackSet::AddInstance(uint32_t direction, SharedPtr<CAnimationInstance> track) {
    if (!track) return false;
    bool mirrored = false;
    // The key is built while the pointer still holds the track, before the move below. The first
    // track under a key stays, since emplace does not replace an entry.
    const TrackKey key{track->GetActionId(), MapDirection(direction, mirrored)};
    return tracks_.emplace(key, std::move(track)).second;
}

const CAnimationInstance* CAnimationTrackSet::FindTrack(uint32_t action, uint32_t direction) const {
    bool mirrored = false;
    const auto it = tracks_.find({action, MapDirection(direction, mirrored)});
    return it != tracks_.end() ? it->second.get() : nullptr;
}

uint32_t CAnimationTrackSet::GetFrameValue(uint32_t action, uint32_t frame, uint32_t direction) const {
    const CAnimationInstance* track = FindTrack(action, direction);
    return track != nullptr ? track->GetFrameValue(frame) : 0;
}

SharedPtr<CAnimationInstance> CAnimationTrackSet::GetTrack(uint32_t action, uint32_t direction) const {
    bool mirrored = false;
    const auto it = tracks_.find({action, MapDirection(direction, mirrored)});
    return it != tracks_.end() ? it->second : SharedPtr<CAnimationInstance>();
}

// Each value is stored as soon as its own track is found, ahead of the later checks, so a false
// answer can leave value 1, or both values, already replaced. The time value changes only on
// success.
bool CAnimationTrackSet::SetActionPair(uint32_t action1, uint32_t action2, float time) {
    if (FindTrack(action1, 0) == nullptr) return false;
    value1_ = action1;
    if (FindTrack(action2, 0) == nullptr) return false;
    value2_ = action2;
    if (time < 0) return false;
    timeValue_ = time;
    return true;
}

bool CAnimationTrackSet::HasAnyEvents() const {
    for (const auto& [key, track] : tracks_) {
        if (track->HasEvents()) return true;
    }
    return false;
}

bool CAnimationTrackSet::IsMirroredDirection(uint32_t direction) const {
    bool mirrored = false;
    MapDirection(direction, mirrored);
    return mirrored;
}

uint32_t CAnimationTrackSet::FrameAtTime(uint32_t action, uint32_t direction, float time, uint32_t column) const {
    const CAnimationInstance* track = FindTrack(action, direction);
    // Without a track the answer is 0, the same as for the first frame; a caller that must tell
    // them apart has to look up the track first.
    return track != nullptr ? track->FrameAtTime(time, column) : 0;
}

uint32_t CAnimationTrackSet::GetFrameValueAtTime(uint32_t action, uint32_t direction, float time,
                                                 uint32_t column) const {
    const CAnimationInstance* track = FindTrack(action, direction);
    return track != nullptr ? track->GetFrameValue(track->FrameAtTime(time, column)) : 0;
}

uint32_t CAnimationTrackSet::GetFrameDataAtTime(uint32_t action, uint32_t direction, float time, uint32_t column,
                                                bool second) const {
    const SharedPtr<CAnimationInstance> track = GetTrack(action, direction);
    return track ? track->GetFrameData(track->FrameAtTime(time, column), second) : 0;
}

std::vector<uint32_t> CAnimationTrackSet::GetAllFrameData(uint32_t action, uint32_t direction, bool second) const {
    std::vector<uint32_t> data;
    const SharedPtr<CAnimationInstance> track = GetTrack(action, direction);
    if (!track) return data;
    data.reserve(track->GetFrameCount());
    for (uint32_t i = 0; i < track->GetFrameCount(); ++i) data.push_back(track->GetFrameData(i, second));
    return data;
}

SharedPtr<CAssetData> GetType11Asset(uint32_t id) {
    return RequestSingleAsset<CAssetData>(id, MakeResourceKey(kAnimationDefinitionType));
}
