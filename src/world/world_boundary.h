// What the world model asks of code it may not include: the windows above it (gumps, labels, name plates,
// the drag picture), audio and house design, the frame's keys and mouse, and the renderer's and asset
// system's tables once they are loaded. One table, claimed at start-up by the
// frame's wiring; the calls as the world makes them.
#pragma once

#include <cstdint>

#include "base/boundary.h"
#include "render/art.h"
#include "world/fwd.h"
#include "world/overhead_text.h"
#include "world/multi.h"

class CGump;
struct WorldRect;

/// One row of the mount table: the mount's body, the rider's vertical offset and the mount's picture size.
struct MountRow {
    int32_t body = 0;
    int32_t riderOffset = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Unclaimed, a slot does nothing and gives the neutral answer: false, 0, -1 where it says so, or null. Main
// thread only.
struct WorldBoundary : BoundaryTable {
    WorldBoundary() : BoundaryTable("world") {}

    // ---- Items and mobiles leaving, entering and going ----
    /// An item left the world (`CItem::RemoveFromWorld`): paperdoll refresh for a worn item, container
    /// gumps redraw the item's rectangle, shop gumps hear of it, its attached gumps are closed, the open
    /// mahjong game's gump closes when it belongs to the item. `formerParent` is the container or wearer it
    /// left (null on the ground). Each window that hears it joins.
    BoundaryList<void(CItem& item, CItem* formerParent, bool wasWorn)> itemLeftWorld{this, "itemLeftWorld"};
    /// An item is being released: gumps that point at it forget it, as do the drag gump and the last
    /// selected object.
    BoundaryList<void(CItem& item)> itemReleased{this, "itemReleased"};
    /// An object went into a container (`AddToContainer`): the container's open window redraws it (a
    /// bulletin board asks the server for the post).
    BoundaryList<void(CItem& container, CItem& item)> itemAddedToContainer{this, "itemAddedToContainer"};
    /// A mobile is being destroyed: the target status gumps and the secure trade (0x6F) that show it close.
    BoundaryList<void(CMobile& mobile)> closeMobileWindows{this, "closeMobileWindows"};
    /// Closes the first status gump that shows the serial (`CGump` slot 100).
    BoundarySlot<void(uint32_t serial)> closeStatusGump{this, "closeStatusGump"};
    /// A cast that will target the current target: the target system's wait and answer start.
    BoundarySlot<void()> setTargetAfterCastFlags{this, "setTargetAfterCastFlags"};

    // ---- The spellbook, spell icon and ability windows ----
    /// Every open spellbook window shows its book's new contents.
    BoundarySlot<void()> rebuildSpellBookGumps{this, "rebuildSpellBookGumps"};
    /// Every open spellbook window redraws (a spell switched on or off).
    BoundarySlot<void()> refreshSpellBookGumps{this, "refreshSpellBookGumps"};
    /// Every spell icon of the spell redraws (in hue 33 while the server has it switched on).
    BoundarySlot<void(int32_t spell)> redrawSpellIconGumps{this, "redrawSpellIconGumps"};
    /// Every open combat ability book redraws.
    BoundarySlot<void()> refreshAbilityBookGumps{this, "refreshAbilityBookGumps"};
    /// Every ability icon of a kind (1 primary, 2 secondary) shows the ability, its art and its tooltip
    /// number, with the hue (33 while armed, else 0).
    BoundarySlot<void(int32_t kind, int32_t ability, int32_t art, uint32_t cliloc, uint16_t hue)>
        updateAbilityIconGumps{this, "updateAbilityIconGumps"};
    /// Closes every gump whose owner is the serial, status gumps aside (a mobile became hidden).
    BoundarySlot<void(uint32_t serial)> closeGumpsOwnedBy{this, "closeGumpsOwnedBy"};
    /// Invalidates every paperdoll gump of a mobile (`CPaperdollGump::Invalidate`).
    BoundarySlot<void(CMobile& mobile)> invalidatePaperdolls{this, "invalidatePaperdolls"};
    /// Re-aims the target splat when the serial is the current target (`UpdateSplatIfTarget`).
    BoundarySlot<void(uint32_t serial)> updateSplatIfTarget{this, "updateSplatIfTarget"};
    /// True when an open window shows an object of the serial that the world may not know: a shop or bill
    /// list, a container window's contents (`IsSerialInUse`).
    BoundarySlot<bool(uint32_t serial)> windowShowsSerial{this, "windowShowsSerial"};
    /// Brings a map's open course gump to the front (without the focus); false when none is open.
    BoundarySlot<bool(CMapItem& map)> raiseCourseGump{this, "raiseCourseGump"};

    // ---- Target lists, missiles, the overview map, sequences, system lines ----
    /// Re-files an object in the target lists (`RefileTargetObject`).
    BoundarySlot<void(CItem& item)> refileTargetObject{this, "refileTargetObject"};
    /// Takes an object out of the target lists (`RemoveFromTargetLists`).
    BoundarySlot<void(CItem& item)> removeFromTargetLists{this, "removeFromTargetLists"};
    /// Removes every missile gump (`DestroyAllMissiles`).
    BoundarySlot<void()> destroyAllMissiles{this, "destroyAllMissiles"};
    /// Rebuilds the open overview map (`CRadarGump::Rebuild`).
    BoundarySlot<void()> rebuildRadar{this, "rebuildRadar"};
    /// Moves a recorded animation sequence to its next record (`AdvanceSequence`).
    BoundarySlot<void(int32_t sequence)> advanceSequence{this, "advanceSequence"};
    /// Shows a line of system text (`ShowSystemMessage`).
    BoundarySlot<void(uint16_t hue, uint16_t font, const char* text)> showSystemMessage{this,
                                                                                        "showSystemMessage"};

    // ---- Overhead texts and name plates ----
    /// A new 8-bit label over the speaker (null: a system line) with an owner window and keep flag; null
    /// when none could be shown.
    BoundarySlot<CGump*(CObj* speaker, const char* text, uint16_t hue, uint16_t font, CGump* window,
                        int32_t keep)>
        makeLabel{this, "makeLabel"};
    /// The same for UTF-16 text with a three-letter language (null: "enu").
    BoundarySlot<CGump*(CObj* speaker, const char16_t* text, uint16_t hue, uint16_t font,
                        const char* language, CGump* window)>
        makeLabelW{this, "makeLabelW"};
    /// Deletes the object's labels that are not kept, oldest first, while it has at least `keepBelow`
    /// labels (0: every label that is not kept).
    BoundarySlot<void(CObj& object, int32_t keepBelow)> trimLabels{this, "trimLabels"};
    /// The open window that shows the object's container or wearer (`FindPaperdollForDragged`).
    BoundarySlot<CGump*(CObj& object)> windowShowing{this, "windowShowing"};
    /// `CObj::ShowOverheadText` of the object with the serial, not kept, without a window (nothing when the
    /// object is not in the world). Unclaimed: the call is reported (world/overhead_text.h).
    BoundarySlot<void(uint32_t serial, const char* text, int32_t hue, int32_t font)> showObjectText{
        this, "showObjectText", ReportObjectOverheadText};
    /// Shows a kept overhead text again on its object (`CObj::ShowOverheadText` or its Unicode twin).
    BoundarySlot<void(CObj& object, const PendingOverheadText& text)> showOverheadText{this,
                                                                                       "showOverheadText"};
    /// Sets the journal's mute switch (`JournalMuted`) and answers what it was: a kept text shown again
    /// was recorded when it first appeared.
    BoundarySlot<bool(bool muted)> muteJournal{this, "muteJournal"};
    /// Destroys every overhead text attached to an object.
    BoundarySlot<void(CObj& object)> destroyOverheadTexts{this, "destroyOverheadTexts"};
    /// Repositions a mobile's overhead texts (told whether a step is in progress) and tidies their chain
    /// (`CBarkGump::FitStack`).
    BoundarySlot<void(CMobile& mobile, bool stepping)> moveAttachedTexts{this, "moveAttachedTexts"};
    /// Lets a mobile's name plate follow it (`CObjectHandleGump::PlaceOverObject`, forced when the mobile
    /// moved); called for every mobile with a plate each movement update.
    BoundarySlot<void(CMobile& mobile, bool moved)> placeNamePlate{this, "placeNamePlate"};

    // ---- Using and carrying objects ----
    /// The Shift key's state.
    BoundarySlot<bool()> isShiftDown{this, "isShiftDown"};
    /// Opens (or raises) the amount window for a stack (the splitter, standard gump 49), which follows the
    /// pointer holding the mouse capture; null when none opens.
    BoundarySlot<CGump*(CItem& item)> openAmountWindow{this, "openAmountWindow"};
    /// Makes the picture of the carried item from the drag record; it replaces an older one.
    BoundarySlot<void()> createDragPicture{this, "createDragPicture"};
    /// Starts the text command "scroll" that waits for a target of a kind (0 none, 1 location, 2 object),
    /// with the serial sent in place of the text (`StartTargetRequest`).
    BoundarySlot<void(int32_t kind, uint32_t serial)> startScrollTarget{this, "startScrollTarget"};

    // ---- Walking: the mouse and the windows that follow the player's steps ----
    /// True while the right mouse button is held (mouse walking).
    BoundarySlot<bool()> isRightMouseDown{this, "isRightMouseDown"};
    /// Closes the container windows whose container the player can no longer see (within range 2 and in
    /// line of sight), and first the player's bank box window when asked.
    BoundarySlot<void(bool bankBoxToo)> closeUnseenContainers{this, "closeUnseenContainers"};
    /// The player's screen position moved by (dx, dy) pixels during a step: the missile windows move with
    /// it and the overhead texts are laid out again.
    BoundarySlot<void(int32_t dx, int32_t dy)> playerScreenMoved{this, "playerScreenMoved"};

    // ---- Audio ----
    /// The "Footsteps" switch.
    BoundarySlot<bool()> footstepsEnabled{this, "footstepsEnabled"};
    /// Plays a sound at a mobile's position (volume 1.0), or without position (volume offset -1000) when
    /// the mobile is null.
    BoundarySlot<void(int32_t sound, const CMobile* at)> playSound{this, "playSound"};

    // ---- House design ----
    /// True in house design mode.
    BoundarySlot<bool()> isHouseDesignMode{this, "isHouseDesignMode"};
    /// True while the house designer shows the player inside the design
    /// (`CCustomHouseState::IsPlayerInsideDesign`): the statics window then stays.
    BoundarySlot<bool()> isPlayerInsideDesign{this, "isPlayerInsideDesign"};
    /// A step ended inside the house being designed: the components above the player are hidden again and
    /// the components window's page rebuilt.
    BoundarySlot<void()> designStepDone{this, "designStepDone"};
    /// `CCustomHouseState::GetComponentState`: the design state of an object. Unclaimed: -1 (none).
    BoundarySlot<int32_t(const CObj& object)> componentState{this, "componentState", NoComponentState};
    /// `CCustomHouseState::ShouldHideObject`.
    BoundarySlot<bool(const CObj& object)> shouldHideObject{this, "shouldHideObject"};
    /// `CCustomHouseState::IsThreeUnitOffsetTile`.
    BoundarySlot<bool(uint16_t graphic)> isThreeUnitOffsetTile{this, "isThreeUnitOffsetTile"};
    /// The design tool (`toolMode`, -1 outside design mode), the storey the player stands on, a storey's
    /// lowest z, and whether the selected piece may go at a cell: the placement ghost's base reads them.
    BoundarySlot<int32_t()> designToolMode{this, "designToolMode", NoDesignTool};
    BoundarySlot<int32_t()> designCurrentFloor{this, "designCurrentFloor"};
    BoundarySlot<int32_t(int32_t floor)> designFloorLowZ{this, "designFloorLowZ"};
    BoundarySlot<bool(int32_t x, int32_t y)> designPlacementCheck{this, "designPlacementCheck"};
    /// The design tool's target cursor is up and its tool acts on presses (tools 0, 2 and 4).
    BoundarySlot<bool()> designToolTargetOnPress{this, "designToolTargetOnPress"};
    /// How far the pointer is lowered before it names a cell while a placing tool is armed
    /// (`PlayerLevelDeltaPixels`). Unclaimed: 0.
    BoundarySlot<int32_t()> designLevelDeltaPixels{this, "designLevelDeltaPixels"};

    // ---- Multis ----
    /// Sets the components of multi `multiNumber` at the position (`SetMulti`). The multi slots stand
    /// between the objects and the multis (world/multi.h) so that tests of the objects can replace them;
    /// unclaimed they are the multis' own operations.
    BoundarySlot<void(CItem& item, int32_t x, int32_t y, int32_t z, uint16_t multiNumber)> setMulti{
        this, "setMulti", SetMulti};
    /// Gives every shown component the hue (`SetMultiHue`).
    BoundarySlot<void(CItem& item, uint16_t hue)> setMultiHue{this, "setMultiHue", SetMultiHue};
    /// Destroys the item's component list as its release does (the multi-move manager forgets the serial
    /// when the list's owner is the item).
    BoundarySlot<void(CItem& item)> releaseMultiComponents{this, "releaseMultiComponents",
                                                         ReleaseMultiComponents};
    /// Marks the item's component list borrowed, so that clearing it releases no objects (`ClearWorld`).
    BoundarySlot<void(CItem& item)> borrowMultiComponents{this, "borrowMultiComponents",
                                                        BorrowMultiComponents};
    /// True when the item's component list is loaded with both of its parts, for the multi number and
    /// the hue (a batch then leaves the multi alone).
    BoundarySlot<bool(const CItem& item, uint16_t multiNumber, uint16_t hue)> isMultiLoadedAs{
        this, "isMultiLoadedAs", IsMultiLoadedAs};
    /// The radius by which the item's range test widens (its component list, or its moving-multi record
    /// while it moves).
    BoundarySlot<int32_t(const CItem& item)> multiRangeRadius{this, "multiRangeRadius", MultiRangeRadius};

    // ---- Drawing: the windows ----
    /// The hover record of the world view: the object and the mobile under the mouse.
    BoundarySlot<const CDrawItem*()> hoverObject{this, "hoverObject"};
    BoundarySlot<const CMobile*()> hoverMobile{this, "hoverMobile"};
    /// `IsLayerHidden`: a worn layer is covered by another worn item.
    BoundarySlot<bool(int32_t layer, const CMobile& wearer)> isLayerHidden{this, "isLayerHidden"};
    /// `DrawItemArtCentered`: an item art centred in a rectangle of the view.
    BoundarySlot<void(uint16_t graphic, uint8_t angle, const ClipRect& rect, const ClipRect& clip, uint16_t hue,
                      uint32_t blendMode)>
        drawItemArtCentered{this, "drawItemArtCentered"};
    /// The player's current target.
    BoundarySlot<uint32_t()> currentTargetSerial{this, "currentTargetSerial"};
    /// The setting that has a spell cast aim at the current target (`AutoCastSpellTarget`).
    BoundarySlot<bool()> castTargeting{this, "castTargeting"};
    /// The caller the help queue marks (drawn highlighted); 0xFFFFFFFF when none.
    BoundarySlot<uint32_t()> helpQueueSelectedSerial{this, "helpQueueSelectedSerial"};

    // ---- Drawing: the connection's state ----
    /// The targeting flag of the target cursor.
    BoundarySlot<bool()> isTargeting{this, "isTargeting"};
    /// The server's current combatant (0xAA).
    BoundarySlot<uint32_t()> currentCombatantSerial{this, "currentCombatantSerial"};
    /// A serial the server marked (0xC4).
    BoundarySlot<bool(uint32_t serial)> isMarkedSerial{this, "isMarkedSerial"};
    /// The property-list switch or its override.
    BoundarySlot<bool()> propertyListSwitch{this, "propertyListSwitch"};

    // ---- Drawing: the renderer's tables ----
    /// The season used for drawing (`GetEffectiveSeason`, 0-4).
    BoundarySlot<int32_t()> season{this, "season"};
    /// The land graphic for the current season (`SeasonLandTile`). Unclaimed: the graphic itself.
    BoundarySlot<uint16_t(uint16_t graphic)> seasonLandTile{this, "seasonLandTile", SameLandTile};
    /// Marks dirty the area lit by an object's light (`AddLightDirtyRect`).
    BoundarySlot<void(CObj& object)> addLightDirtyRect{this, "addLightDirtyRect"};
    /// `IsInTransparencyCircle`: the object lies in the circle of transparency.
    BoundarySlot<bool(const CObj& object)> isInTransparencyCircle{this, "isInTransparencyCircle"};
    /// `MountItemToBody`: the body of a mount item's graphic; `MountBodyToItem`: the mount item graphic of
    /// a body.
    BoundarySlot<int32_t(uint16_t graphic)> mountItemToBody{this, "mountItemToBody"};
    BoundarySlot<uint16_t(int32_t body)> mountBodyToItem{this, "mountBodyToItem"};
    /// `IsMountItem` with `GetMountAnimEntry`: true and the row when the table lists the graphic.
    BoundarySlot<bool(uint16_t graphic, MountRow* entry)> getMountAnimEntry{this, "getMountAnimEntry"};
    /// `FindCellAnimationOverride`: an object of the mobile's cell whose animation replaces the mobile's.
    BoundarySlot<CObj*(const CMobile& mobile)> findCellAnimationOverride{this, "findCellAnimationOverride"};
    /// The override's draw of the mobile.
    BoundarySlot<void(CObj& override, CMobile& mobile, const ClipRect& clip)> drawAnimationOverride{
        this, "drawAnimationOverride"};
    /// The mobile's screen rectangle while an override replaces its animation.
    BoundarySlot<void(CObj& override, CMobile& mobile, WorldRect& rect)> animationOverrideRect{
        this, "animationOverrideRect"};
    /// `LookupAnimFrame`: the facing nearest to a facing that the current override allows (unclaimed: the
    /// facing itself).
    BoundarySlot<int32_t(int32_t direction)> seatFacing{this, "seatFacing", SameFacing};
    /// The mobile's own hit test while an override replaces its animation (view point in world pixels).
    BoundarySlot<bool(CObj& override, CMobile& mobile, int32_t px, int32_t py)> hitTestAnimationOverride{
        this, "hitTestAnimationOverride"};
    /// `RemapSpecialBodyAction`: the action (animation) and hue of a worn item on a layer (unchanged while
    /// unclaimed).
    BoundarySlot<void(int32_t* animation, uint16_t* hue, int32_t layer, const CMobile& wearer)>
        remapSpecialBodyAction{this, "remapSpecialBodyAction"};

    // ---- The asset system's alias tables ----
    /// The art alias table ("art.def"): true when it has an alias for the art id (graphic + 0x4000); the
    /// alias id goes to `target`.
    BoundarySlot<bool(uint32_t artId, uint32_t* target)> artAlias{this, "artAlias"};
    /// The hue stored with the art id's alias (`ArtTable::LookupHue`); asked only when `artAlias` said yes.
    BoundarySlot<uint16_t(uint32_t artId)> artAliasHue{this, "artAliasHue"};
    /// The body alias table ("body.def"): true, the alias and its hue, when the table lists the body.
    BoundarySlot<bool(int32_t body, int32_t* alias, uint16_t* hue)> bodyAlias{this, "bodyAlias"};
    /// The corpse alias table, the same way.
    BoundarySlot<bool(int32_t body, int32_t* alias, uint16_t* hue)> corpseAlias{this, "corpseAlias"};
    /// The texture alias table of stretched land: true and the alias when it lists the land graphic.
    BoundarySlot<bool(int32_t graphic, int32_t* alias)> textureAlias{this, "textureAlias"};
    /// The action alias table of a body type (0 MONSTER, 1 SEA_MONSTER, 2 ANIMAL, 3 the human types):
    /// true and the alias when it lists the action.
    BoundarySlot<bool(int32_t type, int32_t action, int32_t* alias)> actionAlias{this, "actionAlias"};

private:
    static int32_t NoComponentState(const CObj&) { return -1; }
    static int32_t NoDesignTool() { return -1; }
    static uint16_t SameLandTile(uint16_t graphic) { return graphic; }
    static int32_t SameFacing(int32_t direction) { return direction; }
};

/// The table in use.
WorldBoundary& GetWorldBoundary();

// ---- The calls as the world makes them ----

/// The update range in effect (`GetEffectiveUpdateRange`): the update range state's answer, unless a test
/// set its own source.
int32_t GetEffectiveUpdateRange();
/// Replaces where `GetEffectiveUpdateRange` takes its answer (tests; null: the update range state).
void SetEffectiveUpdateRangeSource(int32_t (*source)());
/// Marks dirty the area lit by an object's light.
void AddLightDirtyRect(CObj& object);
/// Moves the renderer's personal light level (kept in 0-31), which the lighting pass subtracts from the
/// global level.
void ChangePersonalLightLevel(int32_t delta);
bool LookupArtAlias(uint32_t artId, uint32_t* target);
uint16_t LookupArtAliasHue(uint32_t artId);
void RefileTargetObject(CItem& item);
void DestroyAllMissiles();
void RebuildRadar();
void AdvanceSequence(int32_t sequence);

// The calls as drawing makes them. A lookup that finds no alias leaves the value as it was (the alias
// out-parameter gets the input back, the hue 0).
bool GetMountAnimEntry(uint16_t graphic, MountRow* entry);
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
void DrawItemArtCentered(uint16_t graphic, uint8_t angle, const ClipRect& rect, const ClipRect& clip, uint16_t hue,
                         uint32_t blendMode);
uint32_t GetCurrentTargetSerial();
bool CastTargetingSetting();
uint32_t GetHelpQueueSelectedSerial();
bool IsTargetingActive();
uint32_t GetCurrentCombatantSerial();
bool IsMarkedSerial(uint32_t serial);
bool IsPropertyListSwitchOn();
int32_t GetDesignComponentState(const CObj& object);
bool ShouldDesignHideObject(const CObj& object);
bool IsThreeUnitOffsetTile(uint16_t graphic);
/// The house design state as the placement ghost reads it (the slots above).
int32_t GetDesignToolMode();
int32_t GetDesignCurrentFloor();
int32_t GetDesignFloorLowZ(int32_t floor);
bool DesignPlacementCheck(int32_t x, int32_t y);
bool IsDesignToolTargetOnPress();
int32_t GetDesignLevelDeltaPixels();
