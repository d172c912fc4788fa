// Animation sequences (resource type 12): the numbered actions of one body, with frame counts, rates,
// per-direction offsets and per-frame events, some of them redirects to others; and the body's frame-set
// collections.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "assets/definitions/asset_data.h"
#include "assets/definitions/blob.h"
#include "assets/definitions/effect_collection.h"
#include "assets/definitions/frame_set_collection.h"

using DirectionArray = std::array<int32_t, 8>;

/// An action's per-direction offset that means "none: the sequence's default applies".
inline constexpr int32_t kNoActionOffset = -32768;
/// What `CAnimationDefinition::ResolveAction` answers when the sequence has no playable action.
inline constexpr uint32_t kNoAction = 0xFFFFFFFF;
/// Frame rate of an action that cannot be resolved.
inline constexpr float kMissingActionFrameRate = 16.0F;
/// The most frames per direction an action may have: the five stored directions of an action then still
/// number their frames within the 16 bits that frame sets use. A larger count is refused when the action
/// is added, so that no file can size a track's frame array beyond that.
inline constexpr uint32_t kMaxActionFrameCount = 0xFFFF / 5;
/// The most frames per direction a whole sequence may have, redirects counted with the frames they play:
/// the tracks built from it then hold at most five times as many frame slots. Frame sets address 256
/// actions of a body; this allows each of them 64 frames, far more than any body plays. The loader refuses
/// a sequence past it.
inline constexpr uint64_t kMaxSequenceFrames = 16384;

/// One action of a sequence. A playable action (redirect -1) owns a block of 5 x frame count indices of the
/// sequence's frame index space from its first frame: frame count indices for each stored direction 3, 4,
/// 5, 6 and 7 in this order; directions 0, 1 and 2 are drawn mirrored from 6, 5 and 4.
struct AnimationAction {
    uint32_t actionId = 0;
    std::string name;
    uint32_t frameCount = 0;
    int32_t redirect = -1;
    uint32_t firstFrame = 0;
    float frameRate = 0;
    std::map<uint32_t, SharedPtr<EffectCollection>> frameEvents;
    std::set<uint32_t> tags;
    DirectionArray valuesA{};
    DirectionArray valuesB{};
    DirectionArray offsetsX{};  ///< kNoActionOffset: none
    DirectionArray offsetsY{};
};

/// One sequence. Built by its loader and read afterwards (main thread). Directions are 0 to 7; a lookup of
/// another direction answers as for a missing entry.
class CAnimationDefinition : public CAssetData {
public:
    CAnimationDefinition(uint32_t sequenceId, std::string name);
    ~CAnimationDefinition() override;

    /// 196 + the name's length + per action 200 + its name's length.
    uint32_t GetMemorySize() const override;
    bool CacheFlag() const override { return false; }

    bool HasAction(uint32_t action) const { return actions_.count(action) != 0; }
    /// The playable action that `action` plays: itself, or its redirect's target when that is playable
    /// (action 19 plays as 0 while flying animations are off). A missing action, a missing target or a
    /// redirect to a redirect is reported and answers the lowest playable action, or kNoAction.
    uint32_t ResolveAction(uint32_t action) const;
    /// The first frame index of the resolved action in the direction's stored direction; `mirrored` for
    /// directions 0-2, `frames` the frame count (1 for a stand frame set while full frames are off). 0, not
    /// mirrored and no frames when nothing resolves.
    uint32_t GetActionInfo(uint32_t action, uint32_t direction, bool& mirrored, uint32_t& frames) const;
    /// Frames per second of the resolved action; 16 when nothing resolves. While flying animations are off,
    /// actions 61-63 take the rates of actions 1-3 when those exist.
    float GetFrameRate(uint32_t action) const;
    /// Frame count of the resolved action; 0 when nothing resolves.
    uint32_t GetActionFrameCount(uint32_t action) const;
    /// The frames per direction of every action summed, each redirect with the frames of the action it
    /// plays: the frame slots a track set built from the sequence holds per stored direction.
    uint64_t GetTotalFrameCount() const;
    /// True when the action (not resolved) is missing or has no frame events.
    bool ActionHasNoFrameEvents(uint32_t action) const;
    /// The event collection of a frame of the action (not resolved); empty when there is none.
    SharedPtr<EffectCollection> GetFrameEvents(uint32_t action, uint32_t frame) const;
    /// The first playable action in id order whose block holds the index: its id and the 1-based number of
    /// the index within the block. False when no block holds it.
    bool FindActionByFrameIndex(uint32_t index, uint32_t& action, uint32_t& number) const;
    int32_t GetDirectionOffsetX(uint32_t direction) const { return direction < 8 ? directionOffsetsX_[direction] : 0; }
    int32_t GetDirectionOffsetY(uint32_t direction) const { return direction < 8 ? directionOffsetsY_[direction] : 0; }
    /// The action's (not resolved) override of the direction's offset; kNoActionOffset for none. A missing
    /// action answers what an empty action holds (0) and is not added.
    int32_t GetActionOffsetX(uint32_t action, uint32_t direction) const;
    int32_t GetActionOffsetY(uint32_t action, uint32_t direction) const;
    bool HasCollection(int8_t key) const { return collections_.count(key) != 0; }
    /// The collection of the key, or the shared empty collection.
    const CFrameSetCollection& GetEntry(int8_t key) const;

    // Building (the reader's).

    /// Adds a playable action after the blocks of the others. An action that exists with frames or as a
    /// redirect is kept and the new one reported; so is one whose frame count passes kMaxActionFrameCount
    /// or whose block would pass the end of the frame index space.
    void AddPlayableAction(uint32_t action, uint32_t frameCount, float frameRate, const DirectionArray& valuesA,
                           const DirectionArray& valuesB, const DirectionArray& offsetsX, const DirectionArray& offsetsY);
    /// Adds a redirect to `target` under the same rule.
    void AddRedirect(uint32_t action, int32_t target);
    /// Stores the event collection of a frame of an existing action (a later one replaces an earlier one).
    void SetFrameEvents(uint32_t action, uint32_t frame, SharedPtr<EffectCollection> events);
    void AddTag(uint32_t action, uint32_t tag);
    /// The collection of the key; a new one is created with the default and parent given, an existing one
    /// keeps its own.
    CFrameSetCollection& GetOrCreateCollection(int8_t key, uint32_t defaultFrameSet, const CFrameSetCollection* parent);
    void SetDirectionArrays(const DirectionArray& valuesA, const DirectionArray& valuesB, const DirectionArray& offsetsX,
                            const DirectionArray& offsetsY);

    // The client never calls these: the world model takes sequences as they were read and asks them only
    // for actions, frames, rates, offsets and the events, movements and stand frame sets of collections.
    /// Checks the collection against the playable actions: the default (without a parent), both movement
    /// frame sets, the transitions and every event list entry; each invalid one is reported and clears
    /// `success`, and invalid entries leave their event lists.
    void ValidateCollection(CFrameSetCollection& collection, bool& success) const;
    /// Actions 200-269 are spells: without collections 16 (below 210) or 17; otherwise the spell event of
    /// collection 1 with the action as its variant. Other actions unchanged.
    uint32_t ResolveSpellAction(uint32_t action) const;
    bool HasTag(uint32_t action, uint32_t tag) const;
    /// The first frame of the resolved action when the action exists, else 0.
    uint32_t GetFirstFrame(uint32_t action) const;
    /// The action's id, frame count, redirect and rate; a missing action answers an empty one.
    void GetActionFields(uint32_t action, uint32_t& id, uint32_t& frameCount, int32_t& redirect, float& rate) const;
    void GetActionValues(uint32_t action, uint32_t direction, int32_t& valueA, int32_t& valueB) const;
    void GetDirectionValues(uint32_t direction, int32_t& valueA, int32_t& valueB) const;

    void SetDeclaredActionCount(uint32_t count) { declaredActionCount_ = count; }

    uint32_t GetSequenceId() const { return sequenceId_; }
    const std::string& GetName() const { return name_; }
    uint32_t GetDeclaredActionCount() const { return declaredActionCount_; }
    uint32_t GetHighestActionId() const { return highestActionId_; }
    const std::map<uint32_t, AnimationAction>& GetActions() const { return actions_; }
    const std::map<int8_t, std::unique_ptr<CFrameSetCollection>>& GetCollections() const { return collections_; }

private:
    /// A playable action's block of frame indices, for the search by frame index.
    struct Block {
        uint32_t action;
        uint32_t first;
        uint64_t end;
    };

    const AnimationAction* FindAction(uint32_t action) const;
    /// The lowest playable action, or kNoAction.
    uint32_t LowestPlayable() const;
    /// False (reported) when the action is already set.
    bool CanSet(uint32_t action, bool redirect) const;
    void UpdateBlock(const AnimationAction& action);

    std::map<int8_t, std::unique_ptr<CFrameSetCollection>> collections_;
    uint32_t sequenceId_;
    std::string name_;
    DirectionArray directionValuesA_{};
    DirectionArray directionValuesB_{};
    DirectionArray directionOffsetsX_{};
    DirectionArray directionOffsetsY_{};
    uint32_t declaredActionCount_ = 0;
    uint32_t highestActionId_ = 0;
    std::map<uint32_t, AnimationAction> actions_;
    std::vector<Block> blocks_;  ///< playable actions in id order
};

/// Reads a sequence record: the sequence id and direction arrays, the actions and the collections.
/// Failures are reported into the error text and reading goes on with the next section; a section stops
/// at its first read that does not fit. Never null.
SharedPtr<CAnimationDefinition> ReadAnimationSequence(const Blob& blob, uint32_t& cursor, ErrorText* errorText,
                                                      const EffectFactoryRegistry& effects);

/// The loader of resource type 12 (packed mappings).
class AnimationSequenceLoader : public AssetLoader {
public:
    /// Empty without a blob, or (with an error line) when the sequence has more than kMaxSequenceFrames
    /// frames; otherwise the sequence read from the blob, complete or not.
    SharedPtr<CAssetData> CreateFromBlob(uint32_t assetId, uint32_t resourceKey, const SharedPtr<Blob>& blob) override;
    int GetKind() const override { return 1; }
};

/// The sequence of an id through the asset manager (key 0x0C000000); empty when it cannot be had.
SharedPtr<CAnimationDefinition> GetType12Asset(uint32_t id);
