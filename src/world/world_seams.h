// The world's seams: the calls that it makes into code that is not built yet or that lies above it.
#pragma once

#include <cstdint>

#include "world/fwd.h"

// The world model calls out to the renderer (season, lights), the asset system (art aliases), the world
// parts of later work (update range, mobile movement, multis, the cut-away, walking) and the windows above
// it (gumps, overhead texts, the overview map, missiles) - code that does not exist yet or that the world
// may not include. Each call goes through one slot here. A null slot does what the comment says (the
// neutral answer); start-up, later work and tests fill the slots they need. Main thread only.
struct WorldSeams {
    // ---- Update range ----
    /// Replaces the effective update range (`GetEffectiveUpdateRange`) for tests. Null: the update range
    /// state's answer.
    int32_t (*effectiveUpdateRange)() = nullptr;

    // ---- Renderer ----
    /// The season used for drawing (`GetEffectiveSeason`, 0-4). Null: 0.
    int32_t (*season)() = nullptr;
    /// The season option that keeps foliage in winter. Null: off.
    bool (*seasonOption)() = nullptr;
    /// The land graphic for the current season (`SeasonLandTile`). Null: the graphic itself.
    uint16_t (*seasonLandTile)(uint16_t graphic) = nullptr;
    /// Marks dirty the area lit by an object's light (`AddLightDirtyRect`). Null: nothing.
    void (*addLightDirtyRect)(CObj& object) = nullptr;

    // ---- Asset system: the art alias table ("art.def") ----
    /// True when the table has an alias for the art id (graphic + 0x4000); the alias id goes to `target`.
    /// Null: no aliases.
    bool (*artAlias)(uint32_t artId, uint32_t* target) = nullptr;
    /// The hue stored with the art id's alias (`ArtTable::LookupHue`); asked only when `artAlias` said yes.
    uint16_t (*artAliasHue)(uint32_t artId) = nullptr;

    // ---- Multis ----
    /// Sets the components of multi `multiNumber` at the position (`SetMulti`). Null: the item alone moves
    /// into the world at the position (what a multi without a definition does).
    void (*setMulti)(CItem& item, int32_t x, int32_t y, int32_t z, uint16_t multiNumber) = nullptr;
    /// Gives every shown component the hue (`SetMultiHue`). Null: nothing.
    void (*setMultiHue)(CItem& item, uint16_t hue) = nullptr;
    /// Destroys the item's component list as its release does (the multi-move manager forgets the serial
    /// when the list's owner is the item). Null: the list pointer is dropped.
    void (*releaseMultiComponents)(CItem& item) = nullptr;
    /// Marks the item's component list borrowed, so that clearing it releases no objects (`ClearWorld`).
    void (*borrowMultiComponents)(CItem& item) = nullptr;
    /// True when the item's component list is loaded with both of its parts, for the multi number and
    /// the hue (a batch then leaves the multi alone). Null: false.
    bool (*isMultiLoadedAs)(const CItem& item, uint16_t multiNumber, uint16_t hue) = nullptr;
    /// The radius by which the item's range test widens (its component list, or its moving-multi record
    /// while it moves). Null: 0.
    int32_t (*multiRangeRadius)(const CItem& item) = nullptr;

    // ---- Windows: gumps, target lists, overhead texts, name plates ----
    /// An item left the world (`CItem::RemoveFromWorld`): paperdoll refresh for a worn item, container
    /// gumps redraw the item's rectangle, shop gumps hear of it, its attached gumps are closed, the open
    /// mahjong game's gump closes when it belongs to the item. `formerParent` is the container or wearer it
    /// left (null on the ground). Null: nothing.
    void (*itemLeftWorld)(CItem& item, CItem* formerParent, bool wasWorn) = nullptr;
    /// An item is being released: gumps that point at it forget it, as do the drag gump and the last
    /// selected object. Null: nothing.
    void (*itemReleased)(CItem& item) = nullptr;
    /// An object went into a container (`AddToContainer`): the container's open window redraws it (a
    /// bulletin board asks the server for the post). Null: nothing.
    void (*itemAddedToContainer)(CItem& container, CItem& item) = nullptr;
    /// Closes the first status gump that shows the serial (`CGump` slot 100). Null: nothing.
    void (*closeStatusGump)(uint32_t serial) = nullptr;
    /// Re-files an object in the target lists (`RefileTargetObject`). Null: nothing.
    void (*refileTargetObject)(CItem& item) = nullptr;
    /// Removes every missile gump (`DestroyAllMissiles`). Null: nothing.
    void (*destroyAllMissiles)() = nullptr;
    /// Shows a kept overhead text again on its object (`CObj::ShowOverheadText` or its Unicode twin).
    /// Null: nothing.
    void (*showOverheadText)(CObj& object, const PendingOverheadText& text) = nullptr;
    /// Destroys every overhead text attached to an object. Null: nothing.
    void (*destroyOverheadTexts)(CObj& object) = nullptr;
    /// Moves a recorded animation sequence to its next record (`AdvanceSequence`). Null: nothing.
    void (*advanceSequence)(int32_t sequence) = nullptr;
    /// Rebuilds the open overview map (`CRadarGump::Rebuild`). Null: nothing.
    void (*rebuildRadar)() = nullptr;
    /// Shows a line of system text (`ShowSystemMessage`). Null: nothing.
    void (*showSystemMessage)(uint16_t hue, uint16_t font, const char* text) = nullptr;
    /// Closes every gump whose owner is the serial, status gumps aside (a mobile became hidden). Null:
    /// nothing.
    void (*closeGumpsOwnedBy)(uint32_t serial) = nullptr;
    /// Invalidates every paperdoll gump of a mobile (`CPaperdollGump::Invalidate`). Null: nothing.
    void (*invalidatePaperdolls)(CMobile& mobile) = nullptr;
    /// Re-aims the target splat when the serial is the current target (`UpdateSplatIfTarget`). Null:
    /// nothing.
    void (*updateSplatIfTarget)(uint32_t serial) = nullptr;
    /// Repositions a mobile's overhead texts (told whether a step is in progress) and tidies their chain
    /// (`CBarkGump::FitStack`). Null: nothing.
    void (*moveAttachedTexts)(CMobile& mobile, bool stepping) = nullptr;
    /// Lets a mobile's name plate follow it (`CObjectHandleGump::PlaceOverObject`, forced when the mobile
    /// moved); called for every mobile each movement update. Null: nothing.
    void (*placeNamePlate)(CMobile& mobile, bool moved) = nullptr;
    /// Closes the target status gumps and the secure trade (0x6F) that show a mobile being destroyed.
    /// Null: nothing.
    void (*closeMobileWindows)(CMobile& mobile) = nullptr;
    /// Brings a map's open course gump to the front (without the focus); false when none is open. Null:
    /// false.
    bool (*raiseCourseGump)(CMapItem& map) = nullptr;

    // ---- Audio and house design ----
    /// The "Footsteps" switch. Null: off.
    bool (*footstepsEnabled)() = nullptr;
    /// Plays a sound at a mobile's position (volume 1.0), or without position (volume offset -1000) when
    /// the mobile is null. Null: nothing.
    void (*playSound)(int32_t sound, const CMobile* at) = nullptr;
    /// True in house design mode. Null: false.
    bool (*isHouseDesignMode)() = nullptr;

    // ---- View: cut-away, house designer, walking, world reload ----
    /// True while the house designer shows the player inside the design
    /// (`CCustomHouseState::IsPlayerInsideDesign`): the statics window then stays. Null: false.
    bool (*isPlayerInsideDesign)() = nullptr;
    /// The world reload after a facet change. Null: nothing.
    void (*reloadWorld)() = nullptr;

    // ---- Walking: the mouse and the windows that follow the player's steps ----
    /// True while the right mouse button is held (mouse walking). Null: false.
    bool (*isRightMouseDown)() = nullptr;
    /// Closes the container windows whose container the player can no longer see (within range 2 and in
    /// line of sight), and first the player's bank box window when asked. Null: nothing.
    void (*closeUnseenContainers)(bool bankBoxToo) = nullptr;
    /// The player's screen position moved by (dx, dy) pixels during a step: the missile windows move with
    /// it and the overhead texts are laid out again. Null: nothing.
    void (*playerScreenMoved)(int32_t dx, int32_t dy) = nullptr;
    /// A step ended inside the house being designed: the components above the player are hidden again and
    /// the components window's page rebuilt. Null: nothing.
    void (*designStepDone)() = nullptr;
};

/// The slots in use.
const WorldSeams& GetWorldSeams();
/// Replaces every slot (a default-constructed record empties them all).
void SetWorldSeams(const WorldSeams& seams);

// The calls as the world makes them: each takes its slot or the neutral answer above.
int32_t GetEffectiveUpdateRange();
int32_t SeamSeason();
bool SeamSeasonOption();
uint16_t SeamSeasonLandTile(uint16_t graphic);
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
void SeamShowSystemMessage(uint16_t hue, uint16_t font, const char* text);
