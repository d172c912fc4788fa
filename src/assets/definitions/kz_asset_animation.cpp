// The animation state of mobiles and corpses: loading a body's sequence and track set, and frame rates.
#include "assets/definitions/kz_asset_animation.h"

#include "assets/definitions/body_animation.h"
#include "assets/legacy/body_types.h"

namespace {

constexpr float kLegacyGroupFrameRate = 62.0F;
constexpr float kMillisecondsPerSecond = 1000.0F;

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

float CKZAssetAnimation::GetGroupFrameRate(int32_t group) const {
    if (!sequence || !GetMobileTypeTable().HasFlag10000(static_cast<int32_t>(animationBody)))
        return kLegacyGroupFrameRate;
    return kMillisecondsPerSecond / sequence->GetFrameRate(static_cast<uint32_t>(group));
}
