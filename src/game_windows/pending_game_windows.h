// Pending: calls into the world view and character windows that are not built yet (empty bodies).
#pragma once

#include <cstdint>
#include <string>

/// Set by a spell cast that asked for automatic targeting.
extern bool AutoTargetRequested;
void AutoTargetTick();

/// True while a target cursor is up.
bool IsTargetCursorUp();

// The status bars, target lists and the skills window, as the world packets call them.
/// `CStatusGump::UpdateFields`(1, 1, 1, 1) on every top-level status gump that shows the player.
void RefreshPlayerStatusGumps();
/// True when a status gump (health bar) of the serial is open, searched from the topmost gump down.
bool IsStatusGumpOpen(uint32_t serial);
/// Re-files every object in the target lists.
void RefileAllTargetObjects();

// What leaving the world clears of the world view and character windows.
/// Empties the follower and hostile target lists and resets the target system.
void ResetTargetSystem();
/// Clears the target markers on the world's objects.
void ClearTargetMarkers();

// What key commands and war mode ask of the world view and the character windows.
/// Sets the war-mode button of every open status gump and paperdoll of the player to the three arts
/// (normal, highlighted, pressed).
void SetPlayerWarButtonArts(uint16_t normal, uint16_t highlighted, uint16_t pressed);

// What the world view asks of the windows around it.
class CGump;
class CObj;
class CMobile;
/// True when the serial is in the party member table (`PartyHasMember`).
bool IsPartyMember(uint32_t serial);
/// Fills a slot of the party member table (world/character_records.h) for tests.
void SetPartyMemberForTests(int32_t slot, uint32_t serial, const char* name);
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
/// A status bar being pulled off the world view: its grab point in the middle of its art, marked as pulled
/// (it then follows the pointer while it holds the mouse capture).
void BeginStatusGumpPull(CGump* status);
/// `RemoveFromTargetLists`: takes an object out of the target categories' lists (picked up).
void RemoveFromTargetLists(uint32_t serial);

// ---- Calls up a floor into windows not built yet: the frame claims these into the lower floors' boundary
// tables at start-up (frame/boundary_wiring.cpp) until the windows replace them. ----

class CItem;
class CMobile;
struct ClipRect;
/// Closes the first status gump that shows the serial.
void CloseStatusGumpOf(uint32_t serial);
/// `UpdateSplatIfTarget`: re-aims the target splat when the serial is the current target.
void UpdateSplatIfTarget(uint32_t serial);
/// `RefileTargetObject`: re-files an object in the target lists.
void RefileInTargetLists(CItem& item);
/// The player's current target.
uint32_t CurrentTargetSerial();
/// `CStatusGump::UpdateFields` with every part, and the target health bar's refresh.
void UpdateStatusGumpFields(CGump* status);
void UpdateTargetStatusGump();
/// The outermost screen edges of the group of linked status bars a bar heads; false when it heads none.
bool StatusGroupEdges(CGump* status, int32_t* left, int32_t* right, int32_t* top, int32_t* bottom);
/// The clearing of the window globals other gump classes keep (start-up).
void ClearWindowGlobals();
/// The focus commit of the amount of the splitter.
void CommitStackGumpAmount(CGump* gump);


// ---- Status, skill, party and general-information windows not built yet (status bars `CStatusGump`,
// the target health bar `CTargetStatusGump`, the target reticle `CSplatGump`, target bars `TargetGump`,
// the party window and chat, the damage numbers, the skills window `CSkillGump`, the
// paperdoll `CPaperdollGump`, the death screen, the house design cache and designer). ----

/// Every open health bar of the object takes the hits.
void UpdateHealthBarGumps(uint32_t serial, int32_t hits, int32_t maxHits);
/// The first open status gump of the object takes the mobile's six values and redraws what changed.
void UpdateStatusGumpFields(uint32_t serial);
/// Every status bar of the mobile copies `LastStatus`, gets a name field when renamable, and redraws.
void CopyStatusToStatusGumps(uint32_t serial, bool renamable);
/// The mobile's open status gump takes the three stat locks (0 up, 1 down, 2 locked).
void SetStatusGumpLocks(uint32_t serial, int32_t strength, int32_t dexterity, int32_t intelligence);
/// A party member's open status bar moves to the party slots with the party buttons, visible and clamped.
void MoveStatusGumpToPartySlot(uint32_t serial);
/// A status bar leaves the party slots and loses its party buttons; when it cannot move (or is the
/// player's own) it is destroyed when asked.
void MoveStatusGumpOutOfParty(uint32_t serial, bool destroyWhenStuck);
/// The party window shows its leader or its member controls.
void ShowPartyGumpControls(bool leader);
/// `RebuildPartyTargetList`: rebuilds the party category of the target lists.
void RebuildPartyTargetList();

// ---- The target system's and the paperdoll's calls into windows not built yet. ----

