// Where server gumps stood: remembered screen positions, kept by key, and the master ids that make several
// server gumps share one key.
#pragma once

#include <cstdint>

// A server gump that the player moves is remembered where it was left, so that the next gump of the same
// id (a server often closes and re-sends its windows) opens there again. A gump may name another gump id
// as its master ("mastergump" in its layout): its positions are then kept under the master's id, so that
// a family of windows shares one place. Positions are kept in 16 bits each, as the server sends them.
// Both maps live until the player logs out to the main menu or the program ends. Main thread only.

/// `SetMasterGump`: records `masterId` as the master of `gumpId` (replacing an earlier one).
void SetMasterGump(uint32_t gumpId, uint32_t masterId);
/// `ServerGumpKey`: the key a gump id's positions are kept under: its master id when one is recorded,
/// else the id itself.
uint32_t ServerGumpKey(uint32_t gumpId);
/// `RememberGumpPosition`: stores x and y (16 bits each) under the key of the gump id.
void RememberGumpPosition(uint32_t gumpId, int32_t x, int32_t y);
/// `LookupGumpPosition`: the position stored under the key of the gump id; false with x = y = -1 when
/// there is none. Either pointer may be null.
bool LookupGumpPosition(uint32_t gumpId, int32_t* x, int32_t* y);
/// `ClearGumpPositions`: empties both maps (logging out to the main menu, shut-down).
void ClearGumpPositions();
