// Mobiles' animations: actions by the legacy table or the body's definitions, idles, the bodies that
// animate in place, the walking groups, footsteps, server poses and the death display.
#include <vector>

#include "assets/asset_options.h"
#include "assets/definitions/kz_asset_animation.h"
#include "assets/legacy/allocation.h"
#include "assets/legacy/body_types.h"
#include "assets/legacy/def_tables.h"
#include "base/time_source.h"
#include "net/client_state.h"
#include "render/animation_recording.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/walking.h"
#include "world/world_boundary.h"

namespace {

// PlayAction accepts 0 to 15 and ignores every other action number.
constexpr int32_t kActionCount = 16;
constexpr int32_t kDeathAction = 3;
// Compared with "less than", so a mobile becomes eligible once 15001 have elapsed on the frame
// clock since its `lastUpdate`.
constexpr uint32_t kIdleAfterMs = 15001;
// Compared with the count of all live mobiles, so 20 still allow idles and the 21st stops them for
// everyone.
constexpr int32_t kMostMobilesForIdles = 20;
constexpr int32_t kDefaultFrames = 5;
constexpr int32_t kRightHandLayer = 2;
/// The movement states the body's definitions choose a group for.
constexpr int32_t kMoveStanding = 0;
constexpr int32_t kMoveWalking = 1;
constexpr int32_t kMoveRunning = 2;
constexpr uint16_t kRepeatingMonsterBody = 21;
constexpr uint32_t kDeadSerialBit = 0x80000000;

IdleRandomSource g_idleRandom = nullptr;

// Without a time source the clock reads 0, the same value the constructor stores in `lastUpdate`
// in that case.
uint32_t Now() { return g_timeSource != nullptr ? g_timeSource() : 0; }

uint32_t IdleRandom() {
    if (g_idleRandom != nullptr) return g_idleRandom();
    return static_cast<uint32_t>(RandomBelow(0x7FFFFFFF));
}

/// What the legacy table plays for an action: a group and its frame count, or nothing (group -1).
struct LegacyAction {
    int32_t group = -1;
    // An initialiser with one value, such as {30}, sets only the group and leaves this default of
    // five frames.
    int32_t frames = kDefaultFrames;
};

constexpr LegacyAction kNothing{};

/// v taken modulo m; a negative remainder selects group 0 (returned as -1 here).
int32_t Variant(int32_t v, int32_t m) {
    // The remainder takes the sign of v: -3 modulo 2 is -1 and counts as negative, but -4 modulo 2
    // is 0 and still selects the first choice.
    const int32_t r = v % m;
    return r < 0 ? -1 : r;
}

/// Two choices by v mod 2, group 0 for a negative remainder.
int32_t ByVariant(int32_t v, int32_t first, int32_t second) {
    switch (Variant(v, 2)) {
        case 0:
            return first;
        case 1:
            return second;
        default:
            return 0;
    }
}

// Callers test the group for -1 to learn that the body has nothing for the action. Only the attack
// sets its own frame counts; the other cases keep the default of five.
LegacyAction MonsterAction(int32_t body, int32_t action, int32_t variant) {
    switch (action) {
        case 0: {
            LegacyAction a{4, 4};
            switch (Variant(variant, 4)) {
                case 1:
                    a.group = 5;
                    break;
                case 2:
                    a.group = 6;
                    break;
                case 3:
                    // Without the flag, variant 3 keeps the initial group 4 with 4 frames. With
                    // it, both values change, because group 12 is played with 15 frames here.
                    if (GetMobileTypeTable().HasFlag1(body)) a = {12, 15};
                    break;
                case 0:
                    break;
                default:
                    a.group = 0;
                    break;
            }
            return a;
        }
        case 1:
        case 2:
            return {ByVariant(variant, 16, 15)};
        case 3:
            return {ByVariant(variant, 3, 2)};
        case 4:
            return {10};
        case 5:
            return {ByVariant(variant, 17, 18)};
        case 6:
        case 8:
        case 14:
            return {11};
        case 9:
        case 10:
            // With the option off PlayAction has already turned action 10 into 9, and both end
            // here with nothing to play.
            return FlyingAnimations ? LegacyAction{20} : kNothing;
        case 11:
            return {12};
        default:
            return kNothing;
    }
}

// Groups 5 and 6 run for 15 and 20 frames as attacks, while actions 6, 11 and 14 play the same
// group 5 with the default five.
LegacyAction SeaMonsterAction(int32_t action, int32_t variant) {
    switch (action) {
        case 0:
            switch (Variant(variant, 2)) {
                case 0:
                    return {5, 15};
                case 1:
                    return {6, 20};
                default:
                    return {0, 4};
            }
        case 3:
            return {8};
        case 4:
            return {7};
        case 5:
            return {ByVariant(variant, 17, 18)};
        case 6:
        case 11:
        case 14:
            return {5};
        case 8:
            return {3};
        default:
            return kNothing;
    }
}

LegacyAction AnimalAction(int32_t action, int32_t variant) {
    switch (action) {
        case 0:
            return {ByVariant(variant, 5, 6)};
        case 3:
            return {ByVariant(variant, 12, 8)};
        case 4:
            return {7};
        case 5:
            // Three choices, so ByVariant does not fit. Variant 4 gives remainder 1 and group 10;
            // a negative remainder gives group 0.
            switch (Variant(variant, 3)) {
                case 0:
                    return {9};
                case 1:
                    return {10};
                case 2:
                    return {3};
                default:
                    return {0};
            }
        case 6:
        case 14:
            return {3};
        case 8:
            return {9};
        case 11:
            return {5};
        default:
            return kNothing;
    }
}

LegacyAction HumanAction(int32_t action, int32_t subAction, int32_t variant, bool mounted) {
    if (action == 0) {
        // A rider's attack uses groups of its own: sub-actions 0, 1 and 2 give 29, 27 and 28, and
        // any other gives 26, all with five frames.
        if (mounted) {
            static constexpr int32_t kMounted[3] = {29, 27, 28};
            return {subAction >= 0 && subAction <= 2 ? kMounted[subAction] : 26};
        }
        switch (subAction) {
            case 1:
                return {18};
            case 2:
                return {19};
            default:
                break;
        }
        static constexpr int32_t kOnFoot[6] = {11, 9, 10, 12, 13, 14};  // sub-actions 3-8
        // Sub-actions 1 and 2 have returned above with five frames. What remains plays seven:
        // sub-action 4 gives index 1 and group 9, while 0, 9 and 10 fall back to group 31.
        return {subAction >= 3 && subAction <= 8 ? kOnFoot[subAction - 3] : 31, 7};
    }
    // Death is tested before the mounted check below, so a rider still gets a death group. Past
    // that check a rider has nothing to play.
    if (action == 3) return {ByVariant(variant, 22, 21)};
    if (mounted) return kNothing;
    switch (action) {
        case 1:
        case 2:
            return {30};
        case 4:
            return {20};
        case 5:
            return {ByVariant(variant, 5, 6)};
        case 6:
        case 14:
            return {34};
        case 7:
            return {ByVariant(variant, 32, 33)};
        case 8:
            return {33};
        case 11:
            return {subAction == 1 || subAction == 2 ? 17 : 16};
        default:
            return kNothing;
    }
}

/// The legacy group of an attack's sub-action 3-8 on foot: the weapon groups 9-14.
int32_t WeaponGroupOfSubAction(int32_t subAction) {
    // The same order as `kOnFoot` in HumanAction; the two tables must stay in step, or a body with
    // definitions would pick a different weapon group from a legacy body for the same sub-action.
    static constexpr int32_t kGroups[6] = {11, 9, 10, 12, 13, 14};
    return subAction >= 3 && subAction <= 8 ? kGroups[subAction - 3] : -1;
}

}  // namespace

void SetIdleRandomSource(IdleRandomSource source) { g_idleRandom = source; }

// Turns an abstract action into a group and hands it to PlayGroup. Bodies with definitions ask
// their sequence and its frame counts; the others go through the tables above by body type. When
// no group is found the current animation goes on undisturbed.
void CMobile::PlayAction(int32_t action, int32_t subAction, int32_t variant) {
    if (action < 0 || action >= kActionCount) return;
    if (!FlyingAnimations && action == 10) action = 9;
    // Stored before a group is chosen, so it changes even when the body turns out to have no
    // animation for the action.
    actionNumber = static_cast<int16_t>(action);
    const CMobTypeTable& types = GetMobileTypeTable();
    if (types.HasFlag10000(graphic)) {
        // The body's definitions choose; an attack in combat with a weapon in hand prefers its group.
        const int32_t category = GetAnimationStateKey(*this);
        int32_t group = ChooseActionGroup(action, variant, category, direction);
        const int32_t weaponGroup = WeaponGroupOfSubAction(subAction);
        // The requested group is used if the weapon has it, else the lowest one, since the set is
        // ordered. With weapon groups 9 and 13, sub-action 7 asks for 13 and gets it; sub-action 5
        // asks for 10 and gets 9.
        if (action == 0 && category == kCombatCollection && weaponGroup >= 0 && !weaponActions.empty())
            group = weaponActions.count(weaponGroup) != 0 ? weaponGroup : *weaponActions.begin();
        if (group >= 0) PlayGroup(group, GetGroupFrameCount(group, direction), 0, 1, 0, 0);
        return;
    }
    // Only attacks are limited by sub-action, and only for legacy bodies; the branch above has
    // already returned for the others.
    if (action == 0 && (subAction < 0 || subAction > 10)) return;
    LegacyAction chosen;
    switch (types.GetType(graphic)) {
        case kMobMonster:
            chosen = MonsterAction(graphic, action, variant);
            break;
        case kMobSeaMonster:
            chosen = SeaMonsterAction(action, variant);
            break;
        case kMobAnimal:
            chosen = AnimalAction(action, variant);
            break;
        // Every type not named above is animated as a human, and the worn mount item decides
        // between riding and standing on foot.
        default:
            chosen = HumanAction(action, subAction, variant, HasMountItem());
            break;
    }
    if (chosen.group < 0) return;
    // Body 21 plays actions 1 and 2 forward and then back; the repeat flag becomes `animBounce` in
    // PlayGroup.
    const bool repeat = (action == 1 || action == 2) && graphic == kRepeatingMonsterBody;
    PlayGroup(chosen.group, chosen.frames, 0, 1, 0, repeat ? 1 : 0);
}

// The order sets the priority: riding wins over flying, and flying over war mode. A rider needs
// both the mounted flag and an item on the mount layer, otherwise the later tests decide.
int32_t GetAnimationStateKey(const CMobile& mobile) {
    // Only a sequence that has a mount collection is drawn riding; the others keep their own.
    if (mobile.mounted != 0 && mobile.HasMountItem() && mobile.sequence != nullptr &&
        mobile.sequence->HasCollection(static_cast<int8_t>(kMountCollection)))
        return kMountCollection;
    if (FlyingAnimations && mobile.IsFlying()) return kFlightCollection;
    return mobile.warMode != 0 ? kCombatCollection : kPeaceCollection;
}

void CMobile::UpdateAnimation() {
    // For a legacy body the counter is not wrapped here or in the refresh; SelectLegacyMoveGroup
    // reduces it by a modulo when it picks a frame.
    ++animationFrame;
    RefreshMovementAction();
}

void CMobile::RefreshMovementAction() {
    // A legacy body's group and frame are chosen when it is drawn, from the counter (`SelectLegacyMoveGroup`).
    if (!GetMobileTypeTable().HasFlag10000(graphic)) return;
    // A pose the server set, or an action that plays, keeps its own group.
    if (serverPoseFlag != 0 || actionPlaying != 0) return;
    // Standing wins over the running flag, so a mobile that has stopped takes the standing group
    // even if `running` is still set.
    const int32_t state = standing != 0 ? kMoveStanding : (running != 0 ? kMoveRunning : kMoveWalking);
    const CItem* held = equipment[kRightHandLayer];
    // The held item's graphic takes part in the choice, so changing what is on layer 2 can change
    // the group at the next refresh. An empty hand passes 0.
    const int32_t group =
        ChooseMovementGroup(GetAnimationStateKey(*this), state, held != nullptr ? held->graphic : 0U);
    if (group < 0) return;
    // The frame rate is looked up only when the group changes; the counter is kept and checked
    // against the new group's length below.
    if (group != animationGroup) {
        animationGroup = group;
        frameRate = GetGroupFrameRate(group);
    }
    const int32_t frames = GetGroupFrameCount(group, direction);
    // Done after the group change, because a shorter group may leave the counter out of range: a
    // counter of 7 entering a group of 5 frames restarts at 0. A frame count of 0 leaves the
    // counter alone.
    if (frames > 0 && animationFrame >= static_cast<uint32_t>(frames)) animationFrame = 0;
}

void CMobile::PlayGroup(int32_t group, int32_t frameCount, int32_t delay, int32_t repeatCount,
                        int32_t backward, int32_t repeat) {
    if (parent != nullptr) return;
    // While requests are recorded only the request is stored, with its values narrowed to 16 bits.
    // The mobile's own state and its place in the grid stay as they are.
    if (IsRecordingAnimationRequests()) {
        AnimationRequest request;
        request.mobile = this;
        request.group = static_cast<uint16_t>(group);
        request.frameCount = static_cast<uint16_t>(frameCount);
        request.delay = static_cast<uint16_t>(delay);
        request.repeatCount = static_cast<uint16_t>(repeatCount);
        request.backward = static_cast<uint16_t>(backward);
        request.repeat = static_cast<uint16_t>(repeat);
        RecordAnimationRequest(request);
        return;
    }
    // Also restarts the idle wait, since RandomIdle measures from this value; each animation that
    // starts here puts the next idle off.
    lastUpdate = Now();
    const bool wasPlaced = placed != 0;
    // The cell offset comes from the figure's frames, and the new group may change it. The mobile
    // therefore leaves the grid under its old state and is filed again once the new one is
    // complete.
    if (wasPlaced) Unplace();
    actionPlaying = 1;
    animationGroup = group;
    frameRate = GetMobileTypeTable().HasFlag10000(graphic) ? GetGroupFrameRate(group) : 62.0F;
    // A backward action starts at its end: with 5 frames and 3 repeats it begins at frame 4 and
    // repeat index 2, where a forward one begins at 0 and 0.
    actionFrame = backward != 0 ? frameCount - 1 : 0;
    actionRepeatIndex = backward != 0 ? repeatCount - 1 : 0;
    actionFrameCount = frameCount;
    actionDelay = delay;
    actionRepeatCount = repeatCount;
    actionBackward = backward;
    actionRepeat = repeat;
    // The renderer's list steps the action: the delay is its wait limit, the group's rate its interval, and
    // the repeat flag plays the action back once it has run forward.
    animFrame = static_cast<uint16_t>(actionFrame);
    animFrameCount = static_cast<uint16_t>(frameCount);
    animWait = 0;
    animWaitLimit = static_cast<uint16_t>(delay);
    animInterval = frameRate;
    animLastStep = lastUpdate;
    animBackward = backward != 0;
    animBounce = repeat != 0;
    animRepeats = static_cast<uint16_t>(repeatCount);
    animRepeatsDone = static_cast<uint16_t>(actionRepeatIndex);
    RegisterAnimatedObject(this);
    if (wasPlaced) Place();
}

void CMobile::SetServerAction(int32_t action, int32_t parameter) {
    lastUpdate = Now();
    const bool wasPlaced = placed != 0;
    if (wasPlaced) Unplace();
    // While this flag is set RefreshMovementAction leaves the group alone and RandomIdle starts
    // nothing, so the pose is not overwritten by movement or idling.
    serverPoseFlag = 1;
    serverPoseAction = action;
    serverPoseParameter = parameter;
    actionPlaying = 0;
    if (wasPlaced) Place();
}

bool CMobile::AnimEndPendingServerAction() {
    // Copied and cleared before the call, because AdvanceSequence may release this mobile and its
    // members must not be touched afterwards. The check that follows uses only the pointer.
    const int32_t sequence = animationSequence;
    animationSequence = -1;
    AdvanceSequence(sequence);
    return !IsValidObject(static_cast<const LiveObject*>(this));
}

void CMobile::EndServerAction() {
    // Without a playing action nothing changes, so a repeated call is harmless and `actionNumber`
    // keeps its value.
    if (actionPlaying == 0) return;
    actionPlaying = 0;
    actionNumber = 0;
    UnregisterAnimatedObject(this);
}

void CMobile::ShowDeath(uint32_t corpseSerial, int32_t action) {
    // The serial changes first, so that the death record below holds the marked one: 0x1234
    // becomes 0x80001234. RemoveDeathRecords later looks the dead mobile up by the recorded serial
    // and would miss it under the old one.
    SetItemSerial(this, serial | kDeadSerialBit);
    if (corpseSerial != 0) AddDeathRecord({corpseSerial, serial, direction, static_cast<uint32_t>(action)});
    // The packet's action serves as the variant: for a human on the legacy table an even value
    // gives group 22 and an odd one 21.
    PlayAction(kDeathAction, 0, action);
    dead = 1;
}

// Works in three passes: copy the matching records, delete them from the table, then act on the
// copies. A record matches by either serial.
void RemoveDeathRecords(uint32_t corpseSerial, uint32_t mobileSerial, bool keepMobile) {
    std::vector<DeathRecord> removed;
    for (const DeathRecord& record : GetDeathTable()) {
        if ((corpseSerial != 0 && record.corpseSerial == corpseSerial) ||
            (mobileSerial != 0 && record.mobileSerial == mobileSerial))
            removed.push_back(record);
    }
    if (removed.empty()) return;
    // The table must be cleared before anything is released. Releasing a mobile runs
    // DestroyMobileState, which calls this function again for its serial; that inner call then
    // finds no record and returns, and no loop is walking the table while it changes.
    RemoveDeathRecords(corpseSerial, mobileSerial);
    for (const DeathRecord& record : removed) {
        if (CItem* corpse = FindObjBySerial(record.corpseSerial)) {
            // The mask drops the running bit that a mobile's direction may carry. A recorded
            // direction of 0x85 gives 0x85 with action 0 and 5 with any other action.
            corpse->direction =
                static_cast<uint8_t>((record.direction & 7) | (record.action == 0 ? 0x80 : 0));
            if (corpse->placed != 0) corpse->Place();
        }
        // DestroyMobileState passes true here: the mobile is already being destroyed, and
        // releasing it from this loop would destroy it twice.
        if (keepMobile) continue;
        // The player object lives as long as the program: it is never released with its death.
        CItem* dead = FindObjBySerial(record.mobileSerial);
        if (dead != nullptr && dead != g_player) dead->Release();
    }
}

bool NeedsConstantAnimation(const CMobile& mobile) {
    if (FlyingAnimations && mobile.IsFlying()) return true;
    switch (mobile.graphic) {
        case 13:
        case 15:
        case 16:
        case 574:
        case 692:
        case 1406:
        case 1427:
        case 1431:
        case 1432:
            return true;
        case 1433:
            // Body 1433 on the move is not settled yet: it goes on to the light source test, as
            // other bodies of 400 and more do.
            if (mobile.standing != 0) return true;
            break;
        default:
            // Lower bodies outside the list never animate for a held light, so their equipment is
            // not looked at.
            if (mobile.graphic < 400) return false;
            break;
    }
    const CItem* inHand = mobile.equipment[2];
    return inHand != nullptr && (inHand->GetTileFlags() & kTileFlagLightSource) != 0;
}

bool RandomIdle(CMobile& mobile) {
    const WorldBoundary& boundary = GetWorldBoundary();
    if (mobile.serverPoseFlag != 0 || mobile.mounted != 0 || GetLiveMobileCount() > kMostMobilesForIdles)
        return false;
    if (boundary.isHouseDesignMode()) return false;
    if (ElapsedTicks(Now(), mobile.lastUpdate) < kIdleAfterMs) return false;
    // More mobiles make each one idle less often. With 10 alive there are 160 chances, of which
    // the values 0 and 1 succeed, so 1 call in 80; with 20 alive it is 1 in 100.
    const uint32_t chances = 4 * static_cast<uint32_t>(GetLiveMobileCount()) + 120;
    const int32_t e = static_cast<int32_t>(IdleRandom() % chances);
    if (e > 1) return false;
    uint32_t body = mobile.graphic;
    uint32_t alias = 0;
    // The alias decides the body type, the flags and the repeating-body test below; the mobile's
    // own graphic is not changed.
    if (LookupBodyAlias(body, &alias)) body = alias;
    const CMobTypeTable& types = GetMobileTypeTable();
    const auto b = static_cast<int32_t>(body);
    if (types.HasFlag10000(b)) {
        const int32_t group = mobile.ChooseIdleGroup(e, GetAnimationStateKey(mobile), mobile.direction);
        // Nothing was played and `lastUpdate` is untouched, so the mobile remains eligible at the
        // next call.
        if (group < 0) return false;
        mobile.PlayGroup(group, mobile.GetGroupFrameCount(group, mobile.direction), 0, 1, 0, 0);
        return true;
    }
    switch (types.GetType(b)) {
        case kMobMonster:
            mobile.PlayGroup(e == 1 ? 17 : 18, kDefaultFrames, 0, 1, 0,
                             body == kRepeatingMonsterBody ? 1 : 0);
            break;
        case kMobSeaMonster:
            if (e == 1)
                mobile.PlayGroup(3, 15, 0, 1, 0, 0);
            else
                mobile.PlayGroup(4, 20, 0, 1, 0, 0);
            break;
        case kMobAnimal:
            // Animals with this flag play group 9 for both rolls; for the others a roll of 0 gives
            // group 10, with only 3 frames.
            if (e == 1 || types.HasFlag2(b))
                mobile.PlayGroup(9, kDefaultFrames, 0, 1, 0, 0);
            else
                mobile.PlayGroup(10, 3, 0, 1, 0, 0);
            break;
        default:
            // A roll of 1 plays group 5 forward and back; a roll of 0 plays group 6 once, without
            // the return.
            mobile.PlayGroup(e == 1 ? 5 : 6, kDefaultFrames, 0, 1, 0, e == 1 ? 1 : 0);
            break;
    }
    return true;
}

LegacyMoveGroup SelectLegacyMoveGroup(int32_t body, int32_t frameCounter, int32_t serverActionFrame,
                                      int32_t actionGroup, bool running, bool mounted, bool standing,
                                      bool lightOnLayer1) {
    // A playing action overrides all movement state; -1 is what GetServerActionFrame gives when
    // none plays.
    if (serverActionFrame != -1) return {actionGroup, serverActionFrame};
    const CMobTypeTable& types = GetMobileTypeTable();
    int32_t group = 0;
    int32_t cycle = 10;
    const int32_t type = types.GetType(body);
    // Animals with flag 20 fall to the next branch and are treated like monsters, with that
    // branch's groups and cycle.
    if (type == kMobAnimal && !types.HasFlag20(body)) {
        group = running ? 1 : 0;
        cycle = 5;
    } else if (type == kMobMonster || type == kMobSeaMonster || type == kMobAnimal) {
        if (types.HasFlag40(body)) {
            group = running ? 1 : 0;
            cycle = 5;
        } else {
            // Keeps the long cycle of 10. Without flag 8 a running body shows the walking group 0.
            group = running && types.HasFlag8(body) ? 19 : 0;
        }
    } else if (mounted) {
        // Tested before standing, so a rider at rest also gets group 23 rather than the
        // single-frame group 7.
        group = running ? 24 : 23;
        cycle = 5;
    } else if (standing) {
        group = 7;
        cycle = 1;
    } else if (running) {
        group = lightOnLayer1 ? 6 : 4;
    } else {
        group = lightOnLayer1 ? 2 : 0;
    }
    // The frames run from 0 to cycle - 2: counter 13 gives frame 4 with a cycle of 10 and frame 1
    // with a cycle of 5. A cycle of 1 is handled apart because it would divide by zero.
    const int32_t frame = cycle == 1 ? 0 : frameCounter % (cycle - 1);
    return {group, frame};
}

// On foot the frame repeats every 9 counts, so counter 10 is frame 1 and sounds 299, and counter
// 15 is frame 6 and sounds 300. Riding at a run repeats every 4, with sounds at frames 1 and 3.
int32_t FootstepSoundFor(int32_t group, int32_t frame) {
    if ((group >= 0 && group <= 7) || group == 23) {
        if (frame == 1) return 299;
        if (frame == 6) return 300;
        return 0;
    }
    if (group == 24) {
        if (frame == 1) return 297;
        if (frame == 3) return 298;
    }
    return 0;
}

void CMobile::PlayFootstep() {
    // Standing mobiles leave here, which is why both calls below pass false for standing.
    if (graphic > 999 || IsGhost() || standing != 0) return;
    if (IsFlying() || silentMount != 0 || (statusFlags & kStatusHidden) != 0) return;
    const WorldBoundary& boundary = GetWorldBoundary();
    if (GetMobileTypeTable().GetType(graphic) != kMobHuman) return;
    if (!boundary.footstepsEnabled()) return;
    LegacyMoveGroup move;
    if (IsPlayer()) {
        const CItem* inHand = equipment[1];
        // The player's frame and running state come from its own walk, not from `animationFrame`
        // and `running` as for other mobiles.
        move = SelectLegacyMoveGroup(graphic, GetPlayerWalkAnimFrame(), GetServerActionFrame(),
                                     animationGroup, IsPlayerStepRunning(), mounted != 0, false,
                                     inHand != nullptr && inHand->IsLightSource());
    } else {
        // The light is passed as false without a look at layer 1: it only moves the group between
        // 0 and 2 or 4 and 6, and all of these have the same footsteps.
        move = SelectLegacyMoveGroup(graphic, static_cast<int32_t>(animationFrame), GetServerActionFrame(),
                                     animationGroup, running != 0, mounted != 0, false, false);
    }
    const int32_t sound = FootstepSoundFor(move.group, move.frame);
    if (sound != 0) boundary.playSound(sound, IsPlayer() ? nullptr : this);
}
