// The drawing seams: what the drawing and picking of world objects ask of code not built yet or above the
// world.
#pragma once

#include <cstdint>

#include "render/art.h"
#include "world/draw_item.h"
#include "world/fwd.h"

// Drawing asks the renderer (mount table, hover record, cell animation overrides, circle of transparency,
// worn-item action remaps), the asset system (the body, corpse and action alias tables), the windows
// (covered layers, attachments, targets, the help queue), the connection (targeting, combatant, marked
// mobiles, the property-list switch) and the house designer. Each answer comes through one slot; a null
// slot gives the neutral answer its comment names, which is what the client does while that code is not
// there. Start-up, later work and tests fill the slots. Main thread only.

/// One row of the mount table: the mount's body, the rider's vertical offset and the mount's picture size.
struct MountAnimEntry {
    int32_t body = 0;
    int32_t riderOffset = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct WorldDrawSeams {
    // ---- Renderer ----
    /// `MountItemToBody`: the body of a mount item's graphic. Null: 0.
    int32_t (*mountItemToBody)(uint16_t graphic) = nullptr;
    /// `MountBodyToItem`: the mount item graphic of a body. Null: 0.
    uint16_t (*mountBodyToItem)(int32_t body) = nullptr;
    /// `IsMountItem` with `GetMountAnimEntry`: true and the row when the table lists the graphic. Null:
    /// false.
    bool (*getMountAnimEntry)(uint16_t graphic, MountAnimEntry* entry) = nullptr;
    /// The hover record: the object and the mobile under the mouse. Null: none.
    const CDrawItem* (*hoverObject)() = nullptr;
    const CMobile* (*hoverMobile)() = nullptr;
    /// `FindCellAnimationOverride`: an object of the mobile's cell whose animation replaces the mobile's.
    /// Null: none.
    CObj* (*findCellAnimationOverride)(const CMobile& mobile) = nullptr;
    /// The override's draw of the mobile. Null: nothing.
    void (*drawAnimationOverride)(CObj& override, CMobile& mobile, const ClipRect& clip) = nullptr;
    /// The mobile's own hit test while an override replaces its animation (view point in world pixels).
    /// Null: no hit.
    bool (*hitTestAnimationOverride)(CObj& override, CMobile& mobile, int32_t px, int32_t py) = nullptr;
    /// `IsInTransparencyCircle`: the object lies in the circle of transparency. Null: no.
    bool (*isInTransparencyCircle)(const CObj& object) = nullptr;
    /// `RemapSpecialBodyAction`: the action (animation) and hue of a worn item on a layer. Null: unchanged.
    void (*remapSpecialBodyAction)(int32_t* animation, uint16_t* hue, int32_t layer,
                                   const CMobile& wearer) = nullptr;

    // ---- Asset system: alias tables ----
    /// The body alias table ("body.def"): true, the alias and its hue, when the table lists the body.
    /// Null: no aliases.
    bool (*bodyAlias)(int32_t body, int32_t* alias, uint16_t* hue) = nullptr;
    /// The corpse alias table, the same way. Null: no aliases.
    bool (*corpseAlias)(int32_t body, int32_t* alias, uint16_t* hue) = nullptr;
    /// The texture alias table of stretched land: true and the alias when it lists the land graphic.
    /// Null: no aliases.
    bool (*textureAlias)(int32_t graphic, int32_t* alias) = nullptr;
    /// The action alias table of a body type (0 MONSTER, 1 SEA_MONSTER, 2 ANIMAL, 3 the human types):
    /// true and the alias when it lists the action. Null: no aliases.
    bool (*actionAlias)(int32_t type, int32_t action, int32_t* alias) = nullptr;

    // ---- Windows ----
    /// `IsLayerHidden`: a worn layer is covered by another worn item. Null: never.
    bool (*isLayerHidden)(int32_t layer, const CMobile& wearer) = nullptr;
    /// `DrawItemArtCentered`: an item art centred in a rectangle of the view. Null: nothing.
    void (*drawItemArtCentered)(uint16_t graphic, uint16_t hue, const ClipRect& rect,
                                const ClipRect& clip) = nullptr;
    /// The player's current target. Null: 0.
    uint32_t (*currentTargetSerial)() = nullptr;
    /// The serial selected in the help-queue window. Null: 0.
    uint32_t (*helpQueueSelectedSerial)() = nullptr;

    // ---- Connection ----
    /// The targeting flag of the target cursor. Null: off.
    bool (*isTargeting)() = nullptr;
    /// The server's current combatant (0xAA). Null: 0.
    uint32_t (*currentCombatantSerial)() = nullptr;
    /// A serial the server marked (0xC4). Null: none.
    bool (*isMarkedSerial)(uint32_t serial) = nullptr;
    /// The property-list switch or its override. Null: off.
    bool (*propertyListSwitch)() = nullptr;

    // ---- House design ----
    /// `CCustomHouseState::GetComponentState`: the design state of an object, -1 for none. Null: -1.
    int32_t (*componentState)(const CObj& object) = nullptr;
    /// `CCustomHouseState::ShouldHideObject`. Null: no.
    bool (*shouldHideObject)(const CObj& object) = nullptr;
    /// `CCustomHouseState::IsThreeUnitOffsetTile`. Null: no.
    bool (*isThreeUnitOffsetTile)(uint16_t graphic) = nullptr;
};

const WorldDrawSeams& GetWorldDrawSeams();
/// Replaces every slot (a default-constructed record empties them all).
void SetWorldDrawSeams(const WorldDrawSeams& seams);

// The calls as drawing makes them: each takes its slot or the neutral answer above.
int32_t MountItemToBody(uint16_t graphic);
uint16_t MountBodyToItem(int32_t body);
bool GetMountAnimEntry(uint16_t graphic, MountAnimEntry* entry);
const CDrawItem* GetHoverObject();
const CMobile* GetHoverMobile();
CObj* FindCellAnimationOverride(const CMobile& mobile);
bool IsInTransparencyCircle(const CObj& object);
void RemapSpecialBodyAction(int32_t* animation, uint16_t* hue, int32_t layer, const CMobile& wearer);
bool LookupDrawBodyAlias(int32_t body, int32_t* alias, uint16_t* hue);
bool LookupCorpseAlias(int32_t body, int32_t* alias, uint16_t* hue);
bool LookupActionAlias(int32_t type, int32_t action, int32_t* alias);
bool LookupTextureAlias(int32_t graphic, int32_t* alias);
bool IsLayerHidden(int32_t layer, const CMobile& wearer);
void DrawItemArtCentered(uint16_t graphic, uint16_t hue, const ClipRect& rect, const ClipRect& clip);
uint32_t GetCurrentTargetSerial();
uint32_t GetHelpQueueSelectedSerial();
bool IsTargetingActive();
uint32_t GetCurrentCombatantSerial();
bool IsMarkedSerial(uint32_t serial);
bool IsPropertyListSwitchOn();
int32_t GetDesignComponentState(const CObj& object);
bool ShouldDesignHideObject(const CObj& object);
bool IsThreeUnitOffsetTile(uint16_t graphic);
