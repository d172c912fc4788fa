// The drawing seams: the slots and the neutral answers of the empty ones.
#include "world/draw_seams.h"

namespace {

// Program lifetime; set at start-up and by tests.
WorldDrawSeams g_drawSeams;

}  // namespace

// Holds one shared record of function pointers and turns calls into calls through its slots. A
// caller uses a plain function, which tests its slot for null, forwards the arguments, and
// otherwise gives a neutral result: 0, false, a null pointer, -1 or no action. SetWorldDrawSeams
// swaps the whole record, so an answer can change from one call to the next. The slots
// drawAnimationOverride and hitTestAnimationOverride have no such function, so code that wants
// them reads them from this reference and tests for null itself.
const WorldDrawSeams& GetWorldDrawSeams() { return g_drawSeams; }
// Copies the whole record, so a slot left null in the argument is emptied here too. To change one
// slot, copy the current record, alter the copy and pass it back.
void SetWorldDrawSeams(const WorldDrawSeams& seams) { g_drawSeams = seams; }

int32_t MountItemToBody(uint16_t graphic) {
    return g_drawSeams.mountItemToBody != nullptr ? g_drawSeams.mountItemToBody(graphic) : 0;
}

uint16_t MountBodyToItem(int32_t body) {
    return g_drawSeams.mountBodyToItem != nullptr ? g_drawSeams.mountBodyToItem(body) : 0;
}

bool GetMountAnimEntry(uint16_t graphic, MountAnimEntry* entry) {
    // Stands in when the caller passes a null entry and wants only the yes or no, so the slot
    // always gets a row to write to. With an empty slot the caller's entry stays untouched.
    MountAnimEntry scratch;
    return g_drawSeams.getMountAnimEntry != nullptr &&
           g_drawSeams.getMountAnimEntry(graphic, entry != nullptr ? entry : &scratch);
}

const CDrawItem* GetHoverObject() {
    return g_drawSeams.hoverObject != nullptr ? g_drawSeams.hoverObject() : nullptr;
}

const CMobile* GetHoverMobile() {
    return g_drawSeams.hoverMobile != nullptr ? g_drawSeams.hoverMobile() : nullptr;
}

CObj* FindCellAnimationOverride(const CMobile& mobile) {
    return g_drawSeams.findCellAnimationOverride != nullptr ? g_drawSeams.findCellAnimationOverride(mobile)
                                                            : nullptr;
}

bool IsInTransparencyCircle(const CObj& object) {
    return g_drawSeams.isInTransparencyCircle != nullptr && g_drawSeams.isInTransparencyCircle(object);
}

// With an empty slot, animation and hue keep the values the caller put in them.
void RemapSpecialBodyAction(int32_t* animation, uint16_t* hue, int32_t layer, const CMobile& wearer) {
    if (g_drawSeams.remapSpecialBodyAction != nullptr)
        g_drawSeams.remapSpecialBodyAction(animation, hue, layer, wearer);
}

bool LookupDrawBodyAlias(int32_t body, int32_t* alias, uint16_t* hue) {
    // The slot writes to locals, so whatever it leaves there on a false return never reaches the
    // caller. A miss for body 400 gives alias 400, hue 0 and false, and either output pointer may
    // be null.
    int32_t a = body;
    uint16_t h = 0;
    const bool found = g_drawSeams.bodyAlias != nullptr && g_drawSeams.bodyAlias(body, &a, &h);
    if (alias != nullptr) *alias = found ? a : body;
    if (hue != nullptr) *hue = found ? h : 0;
    return found;
}

// Asks the corpse slot alone; a miss does not fall back to the body alias.
bool LookupCorpseAlias(int32_t body, int32_t* alias, uint16_t* hue) {
    int32_t a = body;
    uint16_t h = 0;
    const bool found = g_drawSeams.corpseAlias != nullptr && g_drawSeams.corpseAlias(body, &a, &h);
    if (alias != nullptr) *alias = found ? a : body;
    if (hue != nullptr) *hue = found ? h : 0;
    return found;
}

bool LookupActionAlias(int32_t type, int32_t action, int32_t* alias) {
    // The fallback is the action, not the type: a miss for type 2, action 5 gives alias 5.
    int32_t a = action;
    const bool found = g_drawSeams.actionAlias != nullptr && g_drawSeams.actionAlias(type, action, &a);
    if (alias != nullptr) *alias = found ? a : action;
    return found;
}

bool LookupTextureAlias(int32_t graphic, int32_t* alias) {
    int32_t a = graphic;
    const bool found = g_drawSeams.textureAlias != nullptr && g_drawSeams.textureAlias(graphic, &a);
    if (alias != nullptr) *alias = found ? a : graphic;
    return found;
}

bool IsLayerHidden(int32_t layer, const CMobile& wearer) {
    return g_drawSeams.isLayerHidden != nullptr && g_drawSeams.isLayerHidden(layer, wearer);
}

void DrawItemArtCentered(uint16_t graphic, uint16_t hue, const ClipRect& rect, const ClipRect& clip) {
    if (g_drawSeams.drawItemArtCentered != nullptr) g_drawSeams.drawItemArtCentered(graphic, hue, rect, clip);
}

uint32_t GetCurrentTargetSerial() {
    return g_drawSeams.currentTargetSerial != nullptr ? g_drawSeams.currentTargetSerial() : 0;
}

uint32_t GetHelpQueueSelectedSerial() {
    return g_drawSeams.helpQueueSelectedSerial != nullptr ? g_drawSeams.helpQueueSelectedSerial() : 0;
}

bool IsTargetingActive() { return g_drawSeams.isTargeting != nullptr && g_drawSeams.isTargeting(); }

uint32_t GetCurrentCombatantSerial() {
    return g_drawSeams.currentCombatantSerial != nullptr ? g_drawSeams.currentCombatantSerial() : 0;
}

bool IsMarkedSerial(uint32_t serial) {
    return g_drawSeams.isMarkedSerial != nullptr && g_drawSeams.isMarkedSerial(serial);
}

bool IsPropertyListSwitchOn() {
    return g_drawSeams.propertyListSwitch != nullptr && g_drawSeams.propertyListSwitch();
}

int32_t GetDesignComponentState(const CObj& object) {
    // The neutral answer is -1 because 0 could be taken for a real state.
    return g_drawSeams.componentState != nullptr ? g_drawSeams.componentState(object) : -1;
}

bool ShouldDesignHideObject(const CObj& object) {
    return g_drawSeams.shouldHideObject != nullptr && g_drawSeams.shouldHideObject(object);
}

bool IsThreeUnitOffsetTile(uint16_t graphic) {
    return g_drawSeams.isThreeUnitOffsetTile != nullptr && g_drawSeams.isThreeUnitOffsetTile(graphic);
}
