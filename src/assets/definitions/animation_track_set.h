// Animation track sets: the tracks of one animation sequence by action and stored direction, and the map
// from the eight directions to the five stored ones.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "assets/definitions/animation_instance.h"
#include "assets/definitions/asset_data.h"

/// A track set. Tracks are only added, never removed, and live as long as the set. Only the low three bits
/// of a direction count. Main thread only.
class CAnimationTrackSet : public CAssetData {
public:
    using TrackKey = std::pair<uint32_t, int32_t>;  ///< (action id, stored direction)

    /// Values 1 to 3 and the time value 0, no tracks, single direction with the identity map.
    explicit CAnimationTrackSet(uint32_t sequenceId);

    /// 72 + 16 per track.
    uint32_t GetMemorySize() const override { return 72 + 16 * static_cast<uint32_t>(tracks_.size()); }
    bool CacheFlag() const override { return false; }

    /// Directions 0-7 map to 6, 5, 4, 3, 4, 5, 6, 7; single direction off.
    void ResetDirectionMap();
    /// The stored direction of a direction (0 in single-direction mode) and whether it is drawn mirrored.
    int32_t MapDirection(uint32_t direction, bool& mirrored) const;
    /// Adds the track under (its action, the mapped direction); false, and nothing changed, when that key
    /// is taken.
    bool AddInstance(uint32_t direction, SharedPtr<CAnimationInstance> track);
    /// The frame value of (action, frame, direction); 0 without such a track.
    uint32_t GetFrameValue(uint32_t action, uint32_t frame, uint32_t direction) const;
    /// False in single-direction mode; otherwise whether the direction maps to another.
    bool IsMirroredDirection(uint32_t direction) const;

    // The client never calls these: it reads frames by frame number, never by time, and plays no events.
    /// The track of (action, mapped direction); empty when none.
    SharedPtr<CAnimationInstance> GetTrack(uint32_t action, uint32_t direction) const;
    /// With the stored direction of direction 0: needs tracks of both actions and a time not below 0; then
    /// stores value 1, value 2 and the time value.
    bool SetActionPair(uint32_t action1, uint32_t action2, float time);
    bool HasAnyEvents() const;
    uint32_t FrameAtTime(uint32_t action, uint32_t direction, float time, uint32_t column) const;
    uint32_t GetFrameValueAtTime(uint32_t action, uint32_t direction, float time, uint32_t column) const;
    uint32_t GetFrameDataAtTime(uint32_t action, uint32_t direction, float time, uint32_t column, bool second) const;
    /// Frame data of every frame of the track (its frame count entries); empty without a track.
    std::vector<uint32_t> GetAllFrameData(uint32_t action, uint32_t direction, bool second) const;

    uint32_t GetSequenceId() const { return sequenceId_; }
    size_t GetTrackCount() const { return tracks_.size(); }
    const std::map<TrackKey, SharedPtr<CAnimationInstance>>& GetTracks() const { return tracks_; }
    bool IsSingleDirection() const { return singleDirection_; }
    uint32_t GetValue1() const { return value1_; }
    uint32_t GetValue2() const { return value2_; }
    uint32_t GetValue3() const { return value3_; }
    float GetTimeValue() const { return timeValue_; }

private:
    const CAnimationInstance* FindTrack(uint32_t action, uint32_t direction) const;

    uint32_t sequenceId_;
    uint32_t value1_ = 0;
    uint32_t value2_ = 0;
    uint32_t value3_ = 0;
    float timeValue_ = 0;
    std::map<TrackKey, SharedPtr<CAnimationInstance>> tracks_;
    bool singleDirection_ = true;
    int32_t directionMap_[8] = {0, 1, 2, 3, 4, 5, 6, 7};
};

/// The asset of an id with key 0x0B000000 (type 11, which no loader of this client builds); empty when it
/// cannot be had. The client never calls it: sequences come as type 12.
SharedPtr<CAssetData> GetType11Asset(uint32_t id);
