// Pending: empty bodies for the asset system and data files.
#include "assets/pending_assets.h"

#include "base/pending_calls.h"

// Gives the animation's group choices fixed answers: the three Choose methods report the call with
// the animation body and their inputs, then return -1, while the other two answer without a
// report.
int32_t CKZAssetAnimation::GetMovementCategory() const { return 0; }
int32_t CKZAssetAnimation::ChooseActionGroup(int32_t action, int32_t subAction, int32_t variant,
                                             int32_t category, int32_t*) const {
    ReportPendingCall("ChooseActionGroup", {animationBody, action, subAction, variant, category});
    return -1;
}
// The unnamed pointer is never written, here or in the other two choices, so what it points to
// keeps the caller's value.
int32_t CKZAssetAnimation::ChooseIdleGroup(int32_t category, int32_t variant, int32_t*) const {
    ReportPendingCall("ChooseIdleGroup", {animationBody, category, variant});
    return -1;
}
int32_t CKZAssetAnimation::ChooseMovementGroup(int32_t category, int32_t state, uint32_t heldGraphic,
                                               int32_t*) const {
    ReportPendingCall("ChooseMovementGroup", {animationBody, category, state, heldGraphic});
    return -1;
}
bool CKZAssetAnimation::HasWeaponFrames(int32_t, uint32_t, int32_t) const { return false; }

