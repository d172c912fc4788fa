// Pending: calls into the world view and character windows that are not built yet (empty bodies).
#pragma once

#include <cstdint>
#include <string>

namespace CTimerManager {
void CheckTimers(int64_t now);
}

void LoadSkillNames();
void InitTranslationClient();
/// Set by a spell cast that asked for automatic targeting.
extern bool AutoTargetRequested;
void AutoTargetTick();

/// True while a target cursor is up.
bool IsTargetCursorUp();

// The call that applying the `ItemPropsMode` option makes.
/// Sets the item property display mode (0 at icon, 1 always up, 2 follow mouse, 3 single click; above 3
/// gives 0), storing it when asked.
void SetItemPropsMode(int32_t mode, bool store);

// Unicode system lines and the translation client's end.
void ShutdownTranslationClient();

// The overview map, status bars, target lists and the skills window, as the world packets call them.
/// Closes the open overview map (`CRadarGump`).
void CloseRadarGump();
/// `CStatusGump::UpdateFields`(1, 1, 1, 1) on every top-level status gump that shows the player.
void RefreshPlayerStatusGumps();
/// True when a status gump (health bar) of the serial is open, searched from the topmost gump down.
bool IsStatusGumpOpen(uint32_t serial);
/// Re-files every object in the target lists.
void RefileAllTargetObjects();
/// Whether the next full skill list opens the skills window.
void SetSkillGumpWanted(bool wanted);

// What leaving the world clears of the world view and character windows.
/// Empties the party table.
void ClearPartyMembers();
/// Empties the follower and hostile target lists and resets the target system.
void ResetTargetSystem();
/// `CDataRepository`: forgets every record.
void ClearDataRepository();
/// Clears the target markers on the world's objects.
void ClearTargetMarkers();

// What key commands and war mode ask of the world view and the character windows.
/// Drops the game area's highlighted object (it is redrawn).
void DropGameAreaHighlight();
/// Sets the war-mode button of every open status gump and paperdoll of the player to the three arts
/// (normal, highlighted, pressed).
void SetPlayerWarButtonArts(uint16_t normal, uint16_t highlighted, uint16_t pressed);
/// An open options window waiting for a target (state 70) goes back to its state 9.
void ReturnOptionsWindowFromTargeting();
/// While the house design window is open, its tool goes back to tool mode 6.
void ResetHouseDesignTool();

// What the world view asks of the windows around it.
class CGump;
class CObj;
class CMobile;
/// `ShowClilocMessage`: a localised text as a system line in hue 995, font 3 (the macros keep it).
void ShowClilocMessage(int32_t cliloc);
/// True when the serial is in the party member table (`PartyHasMember`).
bool IsPartyMember(uint32_t serial);
/// `PartyMemberTable`: the party's 10 member slots (serial 0: empty; entry 0 the leader). A stand-in until
/// the party window keeps it; `SetPartyMemberForTests` fills a slot.
struct PartyMemberSlot {
    uint32_t serial = 0;
    char name[32] = {};
};
inline constexpr int32_t kPartyMemberSlots = 10;
PartyMemberSlot* PartyMemberTable();
void SetPartyMemberForTests(int32_t slot, uint32_t serial, const char* name);
/// `PartyInvitePending`: set when a party invitation arrives, cleared by the speech line's accept and
/// decline.
extern bool PartyInvitePending;
/// `CStatusGump` for an object, not yet attached (a stand-in that passes the status type test until the
/// status bars exist).
CGump* CreateStatusGump(CObj* object);
/// Moves a status bar to its party slot when it has one.
void PlaceStatusGumpInPartySlot(CGump* status);
/// Asks for the player's own paperdoll.
void RequestPlayerPaperdoll();
/// The target system: `SelectTargetObject` makes an object the current target; `IsInFollowerList` and
/// `IsFollowerMobile` ask the follower list; `TileDistanceToPlayer` is the larger of the x and y distances.
void SelectTargetObject(CObj* object);
bool IsInFollowerList(uint32_t serial);
bool IsFollowerMobile(const CMobile* mobile);
int32_t TileDistanceToPlayer(const CObj* object);
/// The item property window: the two serials it shows or prepares (0 none), showing an object in hover
/// mode, and hiding (how 1: the hover hide).
void GetItemPropSerials(uint32_t* shown, uint32_t* preparing);
void ShowItemPropsOnHover(uint32_t serial);
void HideItemPropGump(int32_t how);
/// A property list arrived: the shown property display of the serial refreshes.
void RefreshItemPropsFor(uint32_t serial);
/// The house design mode's hover update (null: no object).
void HouseDesignHoverUpdate(CObj* object);
/// A status bar being pulled off the world view: its grab point in the middle of its art, marked as pulled
/// (it then follows the pointer while it holds the mouse capture).
void BeginStatusGumpPull(CGump* status);
/// `RemoveFromTargetLists`: takes an object out of the target categories' lists (picked up).
void RemoveFromTargetLists(uint32_t serial);

// ---- Calls up a floor into windows not built yet: the frame claims these into the lower floors' boundary
// tables at start-up (frame/boundary_wiring.cpp) until the windows replace them. ----

class CItem;
class CMapItem;
class CMobile;
struct ClipRect;
/// Closes the first status gump that shows the serial.
void CloseStatusGumpOf(uint32_t serial);
/// `CPaperdollGump::Invalidate` of every paperdoll gump of a mobile.
void InvalidatePaperdollsOf(CMobile& mobile);
/// `UpdateSplatIfTarget`: re-aims the target splat when the serial is the current target.
void UpdateSplatIfTarget(uint32_t serial);
/// Brings a map's open course gump to the front; false when none is open.
bool RaiseCourseGump(CMapItem& map);
/// `RefileTargetObject`: re-files an object in the target lists.
void RefileInTargetLists(CItem& item);
/// `DestroyAllMissiles`: removes every missile gump.
void DestroyMissileGumps();
/// `CRadarGump::Rebuild` of the open overview map.
void RebuildRadarGump();
/// `DrawItemArtCentered`: an item art centred in a rectangle of the view.
void DrawItemArtInRect(uint16_t graphic, uint16_t hue, const ClipRect& rect, const ClipRect& clip);
/// The player's current target; the serial selected in the help-queue window (0: none).
uint32_t CurrentTargetSerial();
uint32_t HelpQueueSelectedSerial();
/// The house designer (`CCustomHouseState`): design mode, the player inside the design, a step done inside
/// it, an object's component state (-1: none), objects it hides and the tiles it raises by three units.
bool IsHouseDesignMode();
bool IsPlayerInsideDesign();
void DesignStepDone();
int32_t DesignComponentStateOf(const CObj& object);
bool DesignHidesObject(const CObj& object);
bool DesignTileIsThreeUnitOffset(uint16_t graphic);
/// A new menu bar (`CGumpMenuBar`): the framework's stand-in until the menu bar is built.
CGump* CreateMenuBarGump();
/// The radar's periodic rebuild and point blink; the item property gump's timed hide and show.
void RadarTick();
void ItemPropTick();
/// `CStatusGump::UpdateFields` with every part, and the target health bar's refresh.
void UpdateStatusGumpFields(CGump* status);
void UpdateTargetStatusGump();
/// The outermost screen edges of the group of linked status bars a bar heads; false when it heads none.
bool StatusGroupEdges(CGump* status, int32_t* left, int32_t* right, int32_t* top, int32_t* bottom);
/// The companion window a shop window keeps (null: none).
CGump* ShopCompanionWindow(CGump* shop);
/// `LoadSkillGroups`, and the clearing of the window globals other gump classes keep (start-up).
void LoadSkillGroups();
void ClearWindowGlobals();
/// The focus commits of the world view and character windows: the profile, the escalation, the amount of
/// the splitter, the skill group rename.
void CommitProfileGump(CGump* gump);
void CommitEscalateGump(CGump* gump);
void CommitStackGumpAmount(CGump* gump);
void CommitSkillGroupRename(CGump* gump);
/// A mobile is being destroyed: the target status gumps that show it close.
void CloseTargetStatusGumpsOf(CMobile& mobile);

/// World entry's item property window: a `CNewItemPropGump` at its saved position (-1, -1) unless the
/// top-level list holds one already.
void OpenItemPropWindowAtEntry();

// The buffs and the damage numbers the server sends.
/// One buff entry as the server sends it (a record without entries removes the buff type).
struct BuffRecord {
    uint32_t serial = 0;
    uint16_t buffType = 0;
    uint16_t value1 = 0;
    uint16_t value2 = 0;
    uint16_t value3 = 0;
    float duration = 0.0F;
    uint8_t value4 = 0;
    bool flag1 = false;
    bool flag2 = false;
    bool flag3 = false;
    uint16_t value5 = 0;
    uint32_t cliloc[3] = {};
    std::u16string text[3];
};
/// `CDataRepository::UpdateFromServer` with a buff record.
void UpdateBuffFromServer(const BuffRecord& record);
/// The damage-number display: a number over the mobile (nothing for 0).
void ShowDamageNumber(uint32_t serial, uint16_t damage);
