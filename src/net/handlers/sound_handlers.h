// The handler of the sound packet and the sound filters it applies.
#pragma once

#include <cstdint>

#include "net/packet_codec.h"

/// True when a sound filter that is switched on drops the id: filters 1 to 6 are "FilterBardMusic",
/// "FilterCrafting", "FilterSpiritSpeak", "FilterPackSounds", "FilterVariousAnimals" and
/// "FilterVariousMonsters", each with its fixed set of ids.
bool IsSoundFiltered(uint16_t id);

/// 0x54 (12 bytes): u8 mode, u16 sound id, u16 not used, u16 x, u16 y, u16 z. A filtered id plays nothing.
/// Mode 0 makes the id the looped background sound. Any other mode plays it (through its alias, at most
/// 1668) at the position at full volume, or, while effects are being sequenced, records it as a sound
/// record of the sequence.
void HandleSoundPacket(PacketView packet);
