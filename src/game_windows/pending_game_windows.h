// Pending: calls into the world view and character windows that are not built yet (empty bodies).
#pragma once

#include <cstdint>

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

// The window pieces that overhead text uses.
class CGump;
class CObj;
/// The last press point a container window or paperdoll keeps, in the window's coordinates.
void GetWindowLastPressPoint(CGump* window, int32_t* x, int32_t* y);

/// Has the speech input line render its text again (it carries the frame rate while the counter is on).
void RefreshSpeechInputText();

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
/// True when the serial is in the party member table.
bool IsPartyMember(uint32_t serial);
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
/// The house design mode's hover update (null: no object).
void HouseDesignHoverUpdate(CObj* object);
/// A status bar being pulled off the world view: its grab point in the middle of its art, marked as pulled
/// (it then follows the pointer while it holds the mouse capture).
void BeginStatusGumpPull(CGump* status);
/// `RemoveFromTargetLists`: takes an object out of the target categories' lists (picked up).
void RemoveFromTargetLists(uint32_t serial);
