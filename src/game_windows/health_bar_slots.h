// The health-bar slots: which mobiles the client follows with status bars and target bars. Slots 0-9 hold
// the player (while in a party) and the party members, slots 10-19 other mobiles. A serial leaves the table
// only when the last bar that showed it goes, and the server is told then (general information 0x0C), so
// that it stops sending that mobile's status.
#pragma once

#include <cstdint>

inline constexpr int32_t kHealthBarSlotCount = 20;
inline constexpr int32_t kPartySlotFirst = 0;
inline constexpr int32_t kOtherSlotFirst = 10;

/// 0: the slot is empty. A serial is stored at most once.
extern uint32_t HealthBarSlots[kHealthBarSlotCount];

/// The slot that holds the serial, or -1 (serial 0 is never held).
int32_t FindHealthBarSlot(uint32_t serial);
/// Files a serial as a new bar of its mobile does: the player or a party member in the party range (the
/// player outside a party not at all), another mobile in the other range, taking over the first slot
/// whose serial no target bar shows when the range is full. True when the serial is held afterwards.
bool FileHealthBarSerial(uint32_t serial);
/// A bar of the serial went: when no other bar or target bar shows it, the slots give it up and the
/// server is told (once).
void ReleaseHealthBarSerial(uint32_t serial);
/// Moves a party member's serial from the other range to the first empty party slot; true when moved.
bool MoveSerialToPartySlot(uint32_t serial);
/// The mirror: a serial that left the party moves to the first empty other slot; true when moved.
bool MoveSerialToOtherSlot(uint32_t serial);
/// Empties every slot without telling the server. Serves tests: in the client a slot empties when the
/// last window that shows its mobile closes.
void ClearHealthBarSlots();
/// `CMobile::HasHealthBarState`: the mobile with the serial has the health-bar state (1 poisoned, 2 yellow)
/// at a level above 0, as the object state packets set it.
bool HasHealthBarState(uint32_t serial, int32_t state);
