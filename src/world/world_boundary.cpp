// The world's boundary table, and the calls as the world makes them.
#include "world/world_boundary.h"

#include "render/light_level.h"
#include "world/update_range.h"

namespace {

// Program lifetime: null, or a test's own update range.
int32_t (*g_updateRangeSource)() = nullptr;

/// The alias lookups: the alias (or the value itself when none is listed) and its hue (0 without one). The
/// lookup runs before its results are passed on: the order in which a call's arguments are evaluated is not
/// fixed, so a lookup written as an argument beside the values it fills may pass them unfilled.
bool TakeAlias(bool found, int32_t value, int32_t foundAlias, uint16_t foundHue, int32_t* alias,
               uint16_t* hue) {
    // On a miss the caller gets its own input back, even if the slot wrote something into the
    // temporaries. Either output may be null; lookups without a hue rely on that.
    if (alias != nullptr) *alias = found ? foundAlias : value;
    if (hue != nullptr) *hue = found ? foundHue : 0;
    return found;
}

}  // namespace

// The table is created by the first call, so code that runs during static initialisation can claim
// slots too. Every caller gets the same instance, and the claims made on it are therefore seen by
// all the functions below.
WorldBoundary& GetWorldBoundary() {
    // Program lifetime, never destroyed: a clean-up at exit may still call up.
    static auto* table = new WorldBoundary();
    return *table;
}

// The source is asked on every call and nothing is cached here, so a replaced source takes effect
// with the next call.
int32_t GetEffectiveUpdateRange() {
    return g_updateRangeSource != nullptr ? g_updateRangeSource() : ComputeEffectiveUpdateRange();
}

// The pointer stays set until the next call, so a test that sets its own source must pass null
// afterwards, or later tests would use it too.
void SetEffectiveUpdateRangeSource(int32_t (*source)()) { g_updateRangeSource = source; }

// This and most of the functions below only forward to a slot. They fetch the table on each call,
// so a slot claimed later is used from then on, and an unclaimed one gives its neutral answer.
void AddLightDirtyRect(CObj& object) { GetWorldBoundary().addLightDirtyRect(object); }

// Goes straight to the renderer's light level, not through a slot, so it works without any claim.
void ChangePersonalLightLevel(int32_t delta) { AddToPersonalLightLevel(delta); }

// Unlike the body, action and texture lookups, this passes the caller's pointer straight to the
// slot and fills in no fallback. Read the target only after a true result.
bool LookupArtAlias(uint32_t artId, uint32_t* target) { return GetWorldBoundary().artAlias(artId, target); }

uint16_t LookupArtAliasHue(uint32_t artId) { return GetWorldBoundary().artAliasHue(artId); }

void RefileTargetObject(CItem& item) { GetWorldBoundary().refileTargetObject(item); }

void DestroyAllMissiles() { GetWorldBoundary().destroyAllMissiles(); }

void RebuildRadar() { GetWorldBoundary().rebuildRadar(); }

void AdvanceSequence(int32_t sequence) { GetWorldBoundary().advanceSequence(sequence); }

bool GetMountAnimEntry(uint16_t graphic, MountRow* entry) {
    MountRow scratch;
    // A caller that only asks whether the graphic is listed may pass null; the slot is still
    // handed a real row to write to.
    return GetWorldBoundary().getMountAnimEntry(graphic, entry != nullptr ? entry : &scratch);
}

const CDrawItem* GetHoverObject() { return GetWorldBoundary().hoverObject(); }

const CMobile* GetHoverMobile() { return GetWorldBoundary().hoverMobile(); }

CObj* FindCellAnimationOverride(const CMobile& mobile) {
    return GetWorldBoundary().findCellAnimationOverride(mobile);
}

bool IsInTransparencyCircle(const CObj& object) { return GetWorldBoundary().isInTransparencyCircle(object); }

void RemapSpecialBodyAction(int32_t* animation, uint16_t* hue, int32_t layer, const CMobile& wearer) {
    GetWorldBoundary().remapSpecialBodyAction(animation, hue, layer, wearer);
}

// The temporaries start as the input body and hue 0, so they hold defined values even if the slot
// writes nothing. For a body of 400 that is not listed, the caller gets false, alias 400 and hue
// 0.
bool LookupDrawBodyAlias(int32_t body, int32_t* alias, uint16_t* hue) {
    int32_t a = body;
    uint16_t h = 0;
    const bool found = GetWorldBoundary().bodyAlias(body, &a, &h);
    return TakeAlias(found, body, a, h, alias, hue);
}

// Works like LookupDrawBodyAlias but asks the separate corpse table, so a body may have an alias
// in one and not in the other.
bool LookupCorpseAlias(int32_t body, int32_t* alias, uint16_t* hue) {
    int32_t a = body;
    uint16_t h = 0;
    const bool found = GetWorldBoundary().corpseAlias(body, &a, &h);
    return TakeAlias(found, body, a, h, alias, hue);
}

// The type only selects the table. The value that comes back on a miss is the action, not the
// type.
bool LookupActionAlias(int32_t type, int32_t action, int32_t* alias) {
    int32_t a = action;
    const bool found = GetWorldBoundary().actionAlias(type, action, &a);
    return TakeAlias(found, action, a, 0, alias, nullptr);
}

bool LookupTextureAlias(int32_t graphic, int32_t* alias) {
    int32_t a = graphic;
    const bool found = GetWorldBoundary().textureAlias(graphic, &a);
    // This table holds no hue, so 0 and a null output stand in for it.
    return TakeAlias(found, graphic, a, 0, alias, nullptr);
}

bool IsLayerHidden(int32_t layer, const CMobile& wearer) {
    return GetWorldBoundary().isLayerHidden(layer, wearer);
}

void DrawItemArtCentered(uint16_t graphic, uint8_t angle, const ClipRect& rect, const ClipRect& clip, uint16_t hue,
                         uint32_t blendMode) {
    GetWorldBoundary().drawItemArtCentered(graphic, angle, rect, clip, hue, blendMode);
}

uint32_t GetCurrentTargetSerial() { return GetWorldBoundary().currentTargetSerial(); }

bool CastTargetingSetting() { return GetWorldBoundary().castTargeting(); }

uint32_t GetHelpQueueSelectedSerial() { return GetWorldBoundary().helpQueueSelectedSerial(); }

bool IsTargetingActive() { return GetWorldBoundary().isTargeting(); }

uint32_t GetCurrentCombatantSerial() { return GetWorldBoundary().currentCombatantSerial(); }

bool IsMarkedSerial(uint32_t serial) { return GetWorldBoundary().isMarkedSerial(serial); }

bool IsPropertyListSwitchOn() { return GetWorldBoundary().propertyListSwitch(); }

// No design state is -1, not 0, so callers must compare with -1.
int32_t GetDesignComponentState(const CObj& object) { return GetWorldBoundary().componentState(object); }

bool ShouldDesignHideObject(const CObj& object) { return GetWorldBoundary().shouldHideObject(object); }

bool IsThreeUnitOffsetTile(uint16_t graphic) { return GetWorldBoundary().isThreeUnitOffsetTile(graphic); }

// Tool 0 is a real tool and -1 means none, so the result must not be tested as true or false.
int32_t GetDesignToolMode() { return GetWorldBoundary().designToolMode(); }

int32_t GetDesignCurrentFloor() { return GetWorldBoundary().designCurrentFloor(); }

int32_t GetDesignFloorLowZ(int32_t floor) { return GetWorldBoundary().designFloorLowZ(floor); }

bool DesignPlacementCheck(int32_t x, int32_t y) { return GetWorldBoundary().designPlacementCheck(x, y); }

bool IsDesignToolTargetOnPress() { return GetWorldBoundary().designToolTargetOnPress(); }

// Unclaimed, the answer is 0 and the pointer position is used unshifted.
int32_t GetDesignLevelDeltaPixels() { return GetWorldBoundary().designLevelDeltaPixels(); }
