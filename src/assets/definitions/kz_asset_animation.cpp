// The animation state of mobiles and corpses: loading a body's sequence and track set, the groups its
// frame-set collections choose for actions, idles and movement, and frame counts and rates.
#include "assets/definitions/kz_asset_animation.h"

#include <limits>

#include "assets/definitions/body_animation.h"
#include "assets/definitions/object_definition.h"
#include "assets/legacy/body_types.h"

namespace {

constexpr float kLegacyGroupFrameRate = 62.0F;
constexpr float kMillisecondsPerSecond = 1000.0F;
/// The event kind a body idles with.
constexpr int32_t kFidgetEvent = 5;

/// A frame set of a collection as a group; -1 for one past what a group can hold.
int32_t AsGroup(uint32_t frameSet) {
    return frameSet <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) ? static_cast<int32_t>(frameSet) : -1;
}

/// The collection of a movement category; a category outside the keys' range has none.
const CFrameSetCollection& CollectionOf(const CAnimationDefinition& sequence, int32_t category) {
    if (category < std::numeric_limits<int8_t>::min() || category > std::numeric_limits<int8_t>::max())
        return CFrameSetCollection::GetSharedEmpty();
    return sequence.GetEntry(static_cast<int8_t>(category));
}

}  // namespace

CKZAssetAnimation::CKZAssetAnimation(uint32_t body) { SetAnimationBody(body); }

CKZAssetAnimation::~CKZAssetAnimation() = default;

void CKZAssetAnimation::SetAnimationBody(uint32_t body) {
    animationBody = body;
    sequence.reset();
    trackSet.reset();
    const bool listed = body < static_cast<uint32_t>(CMobTypeTable::kBodyCount) &&
                        GetMobileTypeTable().Entry(static_cast<int32_t>(body)).listed != 0;
    if (!listed) return;
    sequence = GetBodySequence(body);
    GetBodyTrackSet(trackSet, body);
}

int32_t CKZAssetAnimation::ChooseActionGroup(int32_t action, int32_t variant, int32_t category,
                                             uint32_t direction) const {
    if (!sequence || action < 0 || action >= kAnimationEventKindCount) return -1;
    const uint32_t frameSet = CollectionOf(*sequence, category)
                                  .FindFrameSet(action, static_cast<uint8_t>(direction & 7),
                                                static_cast<int8_t>(variant));
    const int32_t group = AsGroup(frameSet);
    return GetGroupFrameCount(group, direction) > 0 ? group : -1;
}

int32_t CKZAssetAnimation::ChooseIdleGroup(int32_t variant, int32_t category, uint32_t direction) const {
    return ChooseActionGroup(kFidgetEvent, variant, category, direction);
}

int32_t CKZAssetAnimation::ChooseMovementGroup(int32_t category, int32_t state, uint32_t heldGraphic) const {
    if (!sequence) return -1;
    bool withStaff = false;
    if (heldGraphic != 0) {
        const SharedPtr<CObjectDefinition> held = GetObjectDefinition(heldGraphic);
        withStaff = held && held->GetStaffFlag() != 0;
    }
    const int32_t group = AsGroup(CollectionOf(*sequence, category).LookupValue(state, withStaff));
    return group >= 0 && sequence->HasAction(static_cast<uint32_t>(group)) ? group : -1;
}

int32_t CKZAssetAnimation::GetGroupFrameCount(int32_t group, uint32_t direction) const {
    // A group the sequence lacks would be reported at every ask; it has no frames of its own.
    if (!sequence || group < 0 || !sequence->HasAction(static_cast<uint32_t>(group))) return 0;
    bool mirrored = false;
    uint32_t frames = 0;
    sequence->GetActionInfo(static_cast<uint32_t>(group), direction & 7, mirrored, frames);
    return static_cast<int32_t>(frames);
}

bool CKZAssetAnimation::HasWeaponFrames(int32_t group, uint32_t weaponGraphic, uint32_t direction) const {
    if (GetGroupFrameCount(group, direction) <= 0) return false;
    return GetObjectDefinition(weaponGraphic) != nullptr;
}

float CKZAssetAnimation::GetGroupFrameRate(int32_t group) const {
    if (!sequence || !GetMobileTypeTable().HasFlag10000(static_cast<int32_t>(animationBody)))
        return kLegacyGroupFrameRate;
    return kMillisecondsPerSecond / sequence->GetFrameRate(static_cast<uint32_t>(group));
}
