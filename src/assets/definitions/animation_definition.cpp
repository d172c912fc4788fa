// Animation sequences: actions, redirects, the frame index space, the record reader and the loader.
#include "assets/definitions/animation_definition.h"

#include <algorithm>
#include <limits>

#include "assets/definitions/definition_reader_internal.h"
#include "assets/definitions/effect_factory.h"
#include "assets/manager/asset_manager.h"
#include "base/log.h"

using DefinitionReading::CapCount;

namespace {

// Frames exist in the file for directions 3 to 7 only; directions 0 to 2 are shown as mirror
// images of 6, 5 and 4. Every playable action therefore takes five runs of frameCount indices.
constexpr uint32_t kStoredDirections = 5;
constexpr uint32_t kFirstStoredDirection = 3;
constexpr uint32_t kFlyingAction = 19;
// With flying animations off, actions 61 to 63 take the frame rate of the action 60 below: 62 uses
// the rate of action 2.
constexpr uint32_t kFirstFlyingRateAction = 61;
constexpr uint32_t kLastFlyingRateAction = 63;
constexpr uint32_t kFlyingRateOffset = 60;
constexpr int32_t kSpellEventKind = 11;
constexpr uint32_t kFirstSpellAction = 200;
// Exclusive: the last spell action is 269.
constexpr uint32_t kSpellActionEnd = 270;
// Size of one frame set id in the record, handed to CapCount so that a count from the file does
// not alone decide how much is reserved.
constexpr uint32_t kFrameSetBytes = 4;
/// The end of the frame index space: indices are 32 bits.
constexpr uint64_t kFrameIndexSpaceEnd = uint64_t{1} << 32;

// The four per-direction arrays of a record, direction 0 first: {s8 A, s8 B} pairs, then {s16 x, s16 y}.
void ReadDirectionArrays(BlobReader& r, DirectionArray& a, DirectionArray& b, DirectionArray& x, DirectionArray& y) {
    // The values are interleaved per direction, so both reads must stay in one loop. The two loops
    // together take 16 + 32 = 48 bytes.
    for (size_t d = 0; d < 8; ++d) {
        a[d] = r.S8();
        b[d] = r.S8();
    }
    for (size_t d = 0; d < 8; ++d) {
        x[d] = r.S16();
        y[d] = r.S16();
    }
}

// One action record; false when a read did not fit (the section stops there).
bool ReadAction(CAnimationDefinition& sequence, BlobReader& r, const EffectFactoryRegistry& effects) {
    // The fixed part is read completely before the Ok test, so a truncated record adds no action.
    const uint32_t action = r.U32();
    const uint32_t frameCount = r.U32();
    const int32_t redirect = r.S32();
    const float rate = r.F32();
    DirectionArray valuesA{}, valuesB{}, offsetsX{}, offsetsY{};
    ReadDirectionArrays(r, valuesA, valuesB, offsetsX, offsetsY);
    if (!r.Ok()) return false;
    if (redirect == -1)
        sequence.AddPlayableAction(action, frameCount, rate, valuesA, valuesB, offsetsX, offsetsY);
    else
        sequence.AddRedirect(action, redirect);

    // Events and tags follow every action, redirects included, and must be consumed even when the
    // action was refused, or the next record would start at the wrong byte. They attach by action
    // id, to whatever is stored under it.
    const uint32_t eventCount = r.U32();
    for (uint32_t i = 0; r.Ok() && i < eventCount; ++i) {
        const uint32_t frame = r.U32();
        if (!r.Ok()) break;
        bool complete = false;
        SharedPtr<EffectCollection> events =
            ReadEffectCollection(effects, r.GetBlob(), r.Cursor(), r.GetErrorText(), &complete);
        // The length of a collection is known only by reading it. After an incomplete one there is
        // no telling where the next field starts, so the reader is failed and the whole action
        // section ends.
        if (!complete) {
            r.Fail();
            break;
        }
        sequence.SetFrameEvents(action, frame, std::move(events));
    }
    const uint32_t tagCount = r.U32();
    for (uint32_t i = 0; r.Ok() && i < tagCount; ++i) {
        const uint32_t tag = r.U32();
        if (r.Ok()) sequence.AddTag(action, tag);
    }
    return r.Ok();
}

// One collection record; false when a read did not fit.
bool ReadCollection(CAnimationDefinition& sequence, BlobReader& r) {
    const int8_t key = r.S8();
    const int8_t parentKey = r.S8();
    const uint32_t defaultFrameSet = r.U32();
    if (!r.Ok()) return false;
    // The parent must stand earlier in the file than its child: GetEntry answers the shared empty
    // collection for a key not read yet. The pointer stays good while more collections are added,
    // because each one is a separate heap object.
    const CFrameSetCollection* parent = parentKey == -1 ? nullptr : &sequence.GetEntry(parentKey);
    CFrameSetCollection& collection = sequence.GetOrCreateCollection(key, defaultFrameSet, parent);

    const uint32_t transitions = r.U32();
    for (uint32_t i = 0; r.Ok() && i < transitions; ++i) {
        const int8_t transition = r.S8();
        const uint32_t frameSet = r.U32();
        if (r.Ok()) collection.SetTransition(transition, frameSet);
    }
    const uint32_t movements = r.U32();
    for (uint32_t i = 0; r.Ok() && i < movements; ++i) {
        const uint8_t movement = r.U8();
        const uint32_t withoutStaff = r.U32();
        const uint32_t withStaff = r.U32();
        if (r.Ok()) collection.SetMovementPair(movement, withoutStaff, withStaff);
    }
    const uint32_t eventLists = r.U32();
    for (uint32_t i = 0; r.Ok() && i < eventLists; ++i) {
        const int8_t kind = r.S8();
        const uint8_t direction = r.U8();
        const uint32_t count = r.U32();
        if (!r.Ok()) break;
        std::vector<uint32_t> frameSets;
        // The reservation is capped, the loop is not: it runs to the declared count but stops at
        // the first read that does not fit.
        frameSets.reserve(CapCount(r, count, kFrameSetBytes));
        for (uint32_t n = 0; r.Ok() && n < count; ++n) {
            const uint32_t frameSet = r.U32();
            if (r.Ok()) frameSets.push_back(frameSet);
        }
        // An event list is stored complete or not at all; a list cut short by the end of the data
        // is dropped.
        if (r.Ok()) collection.SetEventList({kind, direction}, std::move(frameSets));
    }
    return r.Ok();
}

}  // namespace

CAnimationDefinition::CAnimationDefinition(uint32_t sequenceId, std::string name)
    : sequenceId_(sequenceId), name_(std::move(name)) {}

CAnimationDefinition::~CAnimationDefinition() = default;

// An estimate from fixed amounts, not a measurement: frame events, tags, blocks and collections
// are left out. An unnamed sequence with three unnamed actions answers 196 + 3 * 200 = 796.
uint32_t CAnimationDefinition::GetMemorySize() const {
    uint32_t size = 196 + static_cast<uint32_t>(name_.size());
    for (const auto& [id, action] : actions_) size += 200 + static_cast<uint32_t>(action.name.size());
    return size;
}

const AnimationAction* CAnimationDefinition::FindAction(uint32_t action) const {
    const auto it = actions_.find(action);
    return it != actions_.end() ? &it->second : nullptr;
}

// The fallback of ResolveAction: the first action in the order of actions_ that is no redirect, or
// kNoAction when there is none. Callers must be ready for an id that FindAction does not know.
uint32_t CAnimationDefinition::LowestPlayable() const {
    for (const auto& [id, action] : actions_) {
        if (action.redirect == -1) return id;
    }
    return kNoAction;
}

// Follows one redirect at most. If 5 redirects to 7 and 7 is playable, the answer is 7; if 7
// redirects again, the chain is reported and the lowest playable action is used. An unknown action
// or target is reported and handled the same way, so the result is either playable or kNoAction.
uint32_t CAnimationDefinition::ResolveAction(uint32_t action) const {
    const AnimationAction* found = FindAction(action);
    if (found == nullptr) {
        ReportDefinitionError(nullptr, "Invalid frameset (%u) in sequence #%u%s%s", action, sequenceId_, " ",
                              name_.c_str());
        return LowestPlayable();
    }
    int32_t target = found->redirect;
    // With flying animations off, action 19 is treated as a redirect to action 0, even when it has
    // frames of its own. Action 0 then passes the same checks as a stored target.
    if (action == kFlyingAction && !GetAnimationSettings().flyingAnimations) target = 0;
    if (target == -1) return action;
    const AnimationAction* redirected = FindAction(static_cast<uint32_t>(target));
    if (redirected == nullptr) {
        ReportDefinitionError(nullptr, "Invalid redirect frameset (%u) in sequence #%u%s%s",
                              static_cast<uint32_t>(target), sequenceId_, " ", name_.c_str());
        return LowestPlayable();
    }
    if (redirected->redirect == -1) return static_cast<uint32_t>(target);
    ReportDefinitionError(nullptr, "Can't redirect to an already redirected frameset (%u -> %u -> %u) in sequence #%u%s%s",
                          action, static_cast<uint32_t>(target), static_cast<uint32_t>(redirected->redirect),
                          sequenceId_, " ", name_.c_str());
    return LowestPlayable();
}

// Answers the index of the first frame for a direction and sets how many frames to play. Blocks
// start at index 1, so 0 means that no action was found. `direction` must be 0 to 7; a larger
// value would point past the action's block.
uint32_t CAnimationDefinition::GetActionInfo(uint32_t action, uint32_t direction, bool& mirrored,
                                             uint32_t& frames) const {
    mirrored = false;
    frames = 0;
    const uint32_t resolved = ResolveAction(action);
    const AnimationAction* found = FindAction(resolved);
    if (found == nullptr) return 0;
    mirrored = direction < kFirstStoredDirection;
    // Direction 1 becomes 6 - 1 = 5. For a block starting at 1 with 10 frames per direction, its
    // base is 1 + (5 - 3) * 10 = 21.
    const uint32_t stored = mirrored ? 6 - direction : direction;
    const uint32_t base = found->firstFrame + (stored - kFirstStoredDirection) * found->frameCount;
    bool stand = false;
    // Without full frames, an action that any collection, or the shared empty one, counts as a
    // stand frame set is cut to one frame. The base above still uses the full frameCount, since
    // that is the spacing of the directions in the index space.
    if (!GetAnimationSettings().fullFrames) {
        for (const auto& [key, collection] : collections_) stand = stand || collection->IsStandFrameSet(resolved);
        stand = stand || CFrameSetCollection::GetSharedEmpty().IsStandFrameSet(resolved);
    }
    frames = stand ? 1 : found->frameCount;
    return base;
}

float CAnimationDefinition::GetFrameRate(uint32_t action) const {
    const AnimationAction* found = FindAction(ResolveAction(action));
    if (found == nullptr) return kMissingActionFrameRate;
    // The id after resolving, so a redirect that leads to 61, 62 or 63 gets the ground rate as
    // well. When the ground action is missing, the action keeps its own rate.
    const uint32_t id = found->actionId;
    if (id >= kFirstFlyingRateAction && id <= kLastFlyingRateAction && !GetAnimationSettings().flyingAnimations) {
        if (const AnimationAction* ground = FindAction(id - kFlyingRateOffset)) return ground->frameRate;
    }
    return found->frameRate;
}

// Frames per direction of the resolved action. The cut to one frame for stand frame sets in
// GetActionInfo is not applied here.
uint32_t CAnimationDefinition::GetActionFrameCount(uint32_t action) const {
    const AnimationAction* found = FindAction(ResolveAction(action));
    return found != nullptr ? found->frameCount : 0;
}

// Frames per direction over all actions, with a redirect counted at its target's length: one
// action of 10 frames and two redirects to it give 30. The sum is 64 bits wide so that it cannot
// wrap before the loader compares it with its limit.
uint64_t CAnimationDefinition::GetTotalFrameCount() const {
    uint64_t total = 0;
    for (const auto& entry : actions_) total += GetActionFrameCount(entry.first);
    return total;
}

// Looks at the action itself without following a redirect; an unknown action counts as having no
// events.
bool CAnimationDefinition::ActionHasNoFrameEvents(uint32_t action) const {
    const AnimationAction* found = FindAction(action);
    return found == nullptr || found->frameEvents.empty();
}

// Events belong to the action id as given, so a redirect has its own and does not borrow those of
// its target. The answer is an empty pointer when the action or the frame has none.
SharedPtr<EffectCollection> CAnimationDefinition::GetFrameEvents(uint32_t action, uint32_t frame) const {
    const AnimationAction* found = FindAction(action);
    if (found == nullptr) return {};
    const auto it = found->frameEvents.find(frame);
    return it != found->frameEvents.end() ? it->second : SharedPtr<EffectCollection>();
}

// Maps a frame index back to its action and a number counted from 1 across all five stored
// directions. In a block [11, 31) of 4 frames per direction, index 15 gives number 5, the first
// frame of direction 4. Blocks are sorted by action id, not by index, hence the linear search.
// Index 0 and the empty block of an action without frames match nothing.
bool CAnimationDefinition::FindActionByFrameIndex(uint32_t index, uint32_t& action, uint32_t& number) const {
    for (const Block& block : blocks_) {
        if (index >= block.first && index < block.end) {
            action = block.action;
            number = index - block.first + 1;
            return true;
        }
    }
    return false;
}

// Redirects are not followed: AddRedirect stores zero offsets, so a redirected action answers 0
// here, as does an unknown action or a direction above 7.
int32_t CAnimationDefinition::GetActionOffsetX(uint32_t action, uint32_t direction) const {
    const AnimationAction* found = FindAction(action);
    return found != nullptr && direction < 8 ? found->offsetsX[direction] : 0;
}

int32_t CAnimationDefinition::GetActionOffsetY(uint32_t action, uint32_t direction) const {
    const AnimationAction* found = FindAction(action);
    return found != nullptr && direction < 8 ? found->offsetsY[direction] : 0;
}

// Answers a reference for any key; a missing one yields the shared empty collection, so callers
// need no null test.
const CFrameSetCollection& CAnimationDefinition::GetEntry(int8_t key) const {
    const auto it = collections_.find(key);
    return it != collections_.end() ? *it->second : CFrameSetCollection::GetSharedEmpty();
}

// The first definition of an action wins. An entry with no frames and no redirect counts as still
// unset and may be replaced; a redirect may not. `redirect` only chooses the wording of the
// message.
bool CAnimationDefinition::CanSet(uint32_t action, bool redirect) const {
    const AnimationAction* found = FindAction(action);
    if (found == nullptr || (found->frameCount == 0 && found->redirect == -1)) return true;
    if (redirect)
        ReportDefinitionError(nullptr, "FrameSet %d is already set (id= %d, name = %s)", static_cast<int>(action),
                              static_cast<int>(sequenceId_), name_.c_str());
    else
        ReportDefinitionError(nullptr, "FrameSet %u is already set (id=%u, name=%s)", action, sequenceId_, name_.c_str());
    return false;
}

// Keeps blocks_ sorted by action id, with one block for each playable action and none for a
// redirect. It must run after every change to an action's frames or redirect, because both the
// search by index and the choice of the next free index read blocks_.
void CAnimationDefinition::UpdateBlock(const AnimationAction& action) {
    const auto at = std::lower_bound(blocks_.begin(), blocks_.end(), action.actionId,
                                     [](const Block& block, uint32_t id) { return block.action < id; });
    const bool present = at != blocks_.end() && at->action == action.actionId;
    if (action.redirect != -1) {
        if (present) blocks_.erase(at);
        return;
    }
    // Computed in 64 bits, because a block may end exactly at 2^32, which 32 bits cannot hold.
    const Block block{action.actionId, action.firstFrame,
                      action.firstFrame + uint64_t{kStoredDirections} * action.frameCount};
    if (present)
        *at = block;
    else
        blocks_.insert(at, block);
}

// Appends the action's frames behind the highest block end. If the first action has 10 frames it
// takes [1, 51), and a following one of 4 frames takes [51, 71), whatever their ids. The order of
// the calls thus fixes the frame indices.
void CAnimationDefinition::AddPlayableAction(uint32_t action, uint32_t frameCount, float frameRate,
                                             const DirectionArray& valuesA, const DirectionArray& valuesB,
                                             const DirectionArray& offsetsX, const DirectionArray& offsetsY) {
    if (!CanSet(action, false)) return;
    // The next free index: after the blocks of every playable action, and at least 1.
    uint64_t first = 1;
    for (const Block& block : blocks_) first = std::max(first, block.end);
    const uint64_t end = first + uint64_t{kStoredDirections} * frameCount;
    // Tested before actions_ is touched, so a refused action leaves no entry behind. The 64-bit
    // `end` cannot wrap, even for the largest 32-bit frameCount.
    if (frameCount > kMaxActionFrameCount || end > kFrameIndexSpaceEnd) {
        ReportDefinitionError(nullptr, "FrameSet %u has %u frames, which do not fit (id=%u, name=%s)", action,
                              frameCount, sequenceId_, name_.c_str());
        return;
    }
    AnimationAction& stored = actions_[action];
    stored.actionId = action;
    stored.name.clear();
    stored.frameCount = frameCount;
    stored.redirect = -1;
    stored.firstFrame = static_cast<uint32_t>(first);
    stored.frameRate = frameRate;
    stored.valuesA = valuesA;
    stored.valuesB = valuesB;
    stored.offsetsX = offsetsX;
    stored.offsetsY = offsetsY;
    highestActionId_ = std::max(highestActionId_, action);
    UpdateBlock(stored);
}

// The target is not checked here, since it may be defined later in the record; ResolveAction
// checks it on use. The action takes no room in the frame index space.
void CAnimationDefinition::AddRedirect(uint32_t action, int32_t target) {
    if (!CanSet(action, true)) return;
    AnimationAction& stored = actions_[action];
    stored.actionId = action;
    stored.name.clear();
    stored.frameCount = 0;
    stored.redirect = target;
    stored.firstFrame = 0;
    stored.frameRate = 0;
    stored.valuesA = {};
    stored.valuesB = {};
    stored.offsetsX = {};
    stored.offsetsY = {};
    highestActionId_ = std::max(highestActionId_, action);
    // Removes the block left by an earlier entry without frames, if this redirect replaced one.
    UpdateBlock(stored);
}

// Needs the action to be stored already; events for an unknown one are dropped. A second
// collection for the same frame replaces the first.
void CAnimationDefinition::SetFrameEvents(uint32_t action, uint32_t frame, SharedPtr<EffectCollection> events) {
    const auto it = actions_.find(action);
    if (it != actions_.end()) it->second.frameEvents[frame] = std::move(events);
}

void CAnimationDefinition::AddTag(uint32_t action, uint32_t tag) {
    const auto it = actions_.find(action);
    if (it != actions_.end()) it->second.tags.insert(tag);
}

// The default frame set and the parent count only when the key is new; for a known key both are
// ignored and the existing collection is returned, to be filled further.
CFrameSetCollection& CAnimationDefinition::GetOrCreateCollection(int8_t key, uint32_t defaultFrameSet,
                                                                 const CFrameSetCollection* parent) {
    std::unique_ptr<CFrameSetCollection>& slot = collections_[key];
    if (!slot) slot = std::make_unique<CFrameSetCollection>(defaultFrameSet, parent);
    return *slot;
}

// These arrays belong to the whole sequence and are separate from the ones stored with each
// action.
void CAnimationDefinition::SetDirectionArrays(const DirectionArray& valuesA, const DirectionArray& valuesB,
                                              const DirectionArray& offsetsX, const DirectionArray& offsetsY) {
    directionValuesA_ = valuesA;
    directionValuesB_ = valuesB;
    directionOffsetsX_ = offsetsX;
    directionOffsetsY_ = offsetsY;
}

// `success` is only ever cleared, so the caller sets it to true first and can pass the same flag
// for several collections. Run it after all actions are added, as a frame set is valid only if it
// names a stored action that is no redirect.
void CAnimationDefinition::ValidateCollection(CFrameSetCollection& collection, bool& success) const {
    std::set<uint32_t> valid;
    for (const auto& [id, action] : actions_) {
        if (action.redirect == -1) valid.insert(id);
    }
    // Each invalid frame set clears the flag; the message says where it was found.
    const auto invalid = [&](uint32_t frameSet) {
        if (valid.count(frameSet) != 0) return false;
        success = false;
        return true;
    };
    // The default frame set is checked only for a collection without a parent.
    if (collection.GetParent() == nullptr && invalid(collection.GetDefaultFrameSet()))
        ReportDefinitionError(nullptr, "default lookup frame set %u is missing or a redirect",
                              collection.GetDefaultFrameSet());
    for (const auto& entry : collection.GetMovements()) {
        const char* name = MovementKeyName(entry.first);
        const CFrameSetCollection::Movement& movement = entry.second;
        // When both variants are the same frame set, one message is enough and it does not mention
        // the staff.
        if (movement.withoutStaff == movement.withStaff) {
            if (invalid(movement.withStaff))
                ReportDefinitionError(nullptr, "movement %s frame set %u is missing or a redirect", name,
                                      movement.withStaff);
            continue;
        }
        if (invalid(movement.withoutStaff))
            ReportDefinitionError(nullptr, "movement %s without staff frame set %u is missing or a redirect", name,
                                  movement.withoutStaff);
        if (invalid(movement.withStaff))
            ReportDefinitionError(nullptr, "movement %s with staff frame set %u is missing or a redirect", name,
                                  movement.withStaff);
    }
    for (const auto& [key, frameSet] : collection.GetTransitions()) {
        if (invalid(frameSet))
            ReportDefinitionError(nullptr, "transition to %s frame set %u is missing or a redirect",
                                  TransitionKeyName(key), frameSet);
    }
    // Unlike movements and transitions, which are only reported, invalid event frame sets are also
    // removed. The rest keep their order, and a list may end up empty.
    for (auto& [key, list] : collection.GetEvents()) {
        std::vector<uint32_t> kept;
        for (const uint32_t frameSet : list) {
            if (!invalid(frameSet)) {
                kept.push_back(frameSet);
                continue;
            }
            ReportDefinitionError(nullptr, "%s event frame set %u is missing or a redirect", EventKindName(key.first),
                                  frameSet);
        }
        if (kept.size() != list.size()) list = std::move(kept);
    }
}

// Actions outside 200 to 269 pass through unchanged. A sequence without collections uses 16 for
// 200 to 209 and 17 for 210 to 269; otherwise collection 1 is asked.
uint32_t CAnimationDefinition::ResolveSpellAction(uint32_t action) const {
    if (action < kFirstSpellAction || action >= kSpellActionEnd) return action;
    if (collections_.empty()) return action < 210 ? 16 : 17;
    // The action is narrowed to its low byte and read as signed: 200 becomes -56, 255 becomes -1
    // and 269 becomes 13. The 70 spell actions still give 70 different values.
    return GetEntry(1).FindFrameSet(kSpellEventKind, kAnyDirection, static_cast<int8_t>(static_cast<uint8_t>(action)));
}

bool CAnimationDefinition::HasTag(uint32_t action, uint32_t tag) const {
    const AnimationAction* found = FindAction(action);
    return found != nullptr && found->tags.count(tag) != 0;
}

uint32_t CAnimationDefinition::GetFirstFrame(uint32_t action) const {
    // Without this test an unknown action would be reported and answered with the first frame of
    // the lowest playable action instead of 0.
    if (!HasAction(action)) return 0;
    const AnimationAction* found = FindAction(ResolveAction(action));
    return found != nullptr ? found->firstFrame : 0;
}

// The stored fields as they are, with no redirect followed. An unknown action reads like a
// playable one with 0 frames and rate 0.
void CAnimationDefinition::GetActionFields(uint32_t action, uint32_t& id, uint32_t& frameCount, int32_t& redirect,
                                           float& rate) const {
    const AnimationAction* found = FindAction(action);
    id = action;
    frameCount = found != nullptr ? found->frameCount : 0;
    redirect = found != nullptr ? found->redirect : -1;
    rate = found != nullptr ? found->frameRate : 0;
}

void CAnimationDefinition::GetActionValues(uint32_t action, uint32_t direction, int32_t& valueA, int32_t& valueB) const {
    const AnimationAction* found = FindAction(action);
    valueA = found != nullptr && direction < 8 ? found->valuesA[direction] : 0;
    valueB = found != nullptr && direction < 8 ? found->valuesB[direction] : 0;
}

// The sequence's own values; those of a single action come from GetActionValues. A direction above
// 7 gives 0 for both.
void CAnimationDefinition::GetDirectionValues(uint32_t direction, int32_t& valueA, int32_t& valueB) const {
    valueA = direction < 8 ? directionValuesA_[direction] : 0;
    valueB = direction < 8 ? directionValuesB_[direction] : 0;
}

// Reads the head, the actions and the collections in file order. The three readers share `cursor`,
// but each keeps its own Ok state, so a record that fails ends its own section. The result is
// never null: it holds whatever was read up to that point.
SharedPtr<CAnimationDefinition> ReadAnimationSequence(const Blob& blob, uint32_t& cursor, ErrorText* errorText,
                                                      const EffectFactoryRegistry& effects) {
    BlobReader head(blob, cursor, errorText);
    const uint32_t sequenceId = head.U32();
    DirectionArray valuesA{}, valuesB{}, offsetsX{}, offsetsY{};
    ReadDirectionArrays(head, valuesA, valuesB, offsetsX, offsetsY);
    auto sequence = std::make_shared<CAnimationDefinition>(sequenceId, std::string());
    sequence->SetDirectionArrays(valuesA, valuesB, offsetsX, offsetsY);

    BlobReader actions(blob, cursor, errorText);
    const uint32_t actionCount = actions.U32();
    // The count as the file states it, which can be higher than the number of actions stored when
    // records are refused or cut off.
    sequence->SetDeclaredActionCount(actionCount);
    for (uint32_t i = 0; actions.Ok() && i < actionCount; ++i) {
        if (!ReadAction(*sequence, actions, effects)) break;
    }

    BlobReader collections(blob, cursor, errorText);
    const uint32_t collectionCount = collections.U32();
    for (uint32_t i = 0; collections.Ok() && i < collectionCount; ++i) {
        if (!ReadCollection(*sequence, collections)) break;
    }
    return sequence;
}

SharedPtr<CAssetData> AnimationSequenceLoader::CreateFromBlob(uint32_t, uint32_t, const SharedPtr<Blob>& blob) {
    if (!blob) return {};
    // Stands in when no effect factories are registered, so that reading still has a registry to
    // refer to.
    static const EffectFactoryRegistry kNoFactories;
    const EffectFactoryRegistry* factories = GetEffectFactoryRegistry();
    ErrorText errorText;
    errorText.Begin();
    uint32_t cursor = 0;
    SharedPtr<CAnimationDefinition> sequence =
        ReadAnimationSequence(*blob, cursor, &errorText, factories != nullptr ? *factories : kNoFactories);
    // A sequence has no message of its own for a failed read.
    if (errorText.IsEmpty()) ReportDefinitionError(&errorText, "%s", "");
    // Its tracks would take a frame slot for every frame: a sequence with more frames than any body plays is
    // refused before a track set is built from it.
    const uint64_t frames = sequence->GetTotalFrameCount();
    // A sequence at exactly the limit is accepted. Redirects count with their target's length, so
    // many redirects to one long action can also exceed it.
    if (frames > kMaxSequenceFrames) {
        LogError("animation sequence #%u has %llu frames per direction, more than %llu: not used",
                 sequence->GetSequenceId(), static_cast<unsigned long long>(frames),
                 static_cast<unsigned long long>(kMaxSequenceFrames));
        return {};
    }
    return sequence;
}

SharedPtr<CAnimationDefinition> GetType12Asset(uint32_t id) {
    // The type key must be that of animation sequences, since the asset found is handed out as a
    // CAnimationDefinition.
    return RequestSingleAsset<CAnimationDefinition>(id, MakeResourceKey(kAnimationSequenceType));
}
