// The server's pointer arrow (0xBA) and current combatant (0xAA).
#pragma once

#include "net/packet_codec.h"

/// 0xBA: u8 active, u16 x, u16 y, u32 id: the arrow of the id shows at the tile, or hides.
void HandlePointerArrowPacket(PacketView packet);
/// 0xAA: u32 serial: stored; the old and new combatants are redrawn; a known object gets the combatant
/// window.
void HandleCurrentCombatantPacket(PacketView packet);
