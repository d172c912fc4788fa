// The status bars as the world packets, the world view and the party reach them: finding a mobile's bar,
// refreshing it from the mobile or the last status message, its stat locks, and its moves into and out of
// the party slots.
#pragma once

#include <cstdint>

class CGump;
class CObj;

// Main thread only. A bar is found by its mobile's serial, searched from the topmost gump down; the calls
// that take a gump accept any gump and do nothing for one that is gone or is no status bar.

/// True when a status bar (health bar) of the serial is open.
bool IsStatusGumpOpen(uint32_t serial);
/// A new small status bar (`CStatusGump`) for an object, not yet attached.
CGump* CreateStatusGump(CObj* object);
/// Closes the first status bar that shows the serial.
void CloseStatusGumpOf(uint32_t serial);

/// `CStatusGump::UpdateFields` on every top-level status bar that shows the player.
void RefreshPlayerStatusGumps();
/// `CStatusGump::UpdateFields` with every part.
void UpdateStatusGumpFields(CGump* status);
/// The first open bar of the object takes the mobile's six values and redraws what changed.
void UpdateStatusGumpFields(uint32_t serial);
/// Every open bar of the object takes the hits and redraws.
void UpdateHealthBarGumps(uint32_t serial, int32_t hits, int32_t maxHits);
/// Every bar of the mobile copies `LastStatus`, gets a name field when renamable, and redraws.
void CopyStatusToStatusGumps(uint32_t serial, bool renamable);
/// The mobile's open bar takes the three stat locks (0 up, 1 down, 2 locked); a lock of 3 in any of them
/// changes none.
void SetStatusGumpLocks(uint32_t serial, int32_t strength, int32_t dexterity, int32_t intelligence);

/// A bar being pulled off the world view: its grab point in the middle of its art, marked as pulled (it
/// then follows the pointer while it holds the mouse capture).
void BeginStatusGumpPull(CGump* status);
/// The outermost screen edges of the group of linked bars a bar heads (left of the leftmost, right of the
/// rightmost, top of the topmost, bottom of the bottommost); false when it heads none.
bool StatusGroupEdges(CGump* status, int32_t* left, int32_t* right, int32_t* top, int32_t* bottom);

/// Moves a bar to its party slot when it has one.
void PlaceStatusGumpInPartySlot(CGump* status);
/// A party member's open bar moves to the party slots with the party buttons, visible and clamped.
void MoveStatusGumpToPartySlot(uint32_t serial);
/// A bar leaves the party slots and loses its party buttons; when it cannot move (or is the player's own)
/// it is destroyed when asked.
void MoveStatusGumpOutOfParty(uint32_t serial, bool destroyWhenStuck);
