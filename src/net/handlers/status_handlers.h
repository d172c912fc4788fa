// The status, skill, paperdoll, death and group packets: 0x11, 0x2D, 0xA1-0xA3, 0x3A, 0x88, 0x2C and 0x39.
#pragma once

#include "net/packet_codec.h"

// Each reads its packet with the bounded reader and changes nothing when the packet is cut short.

/// 0x11: a mobile's status by version (0-5; higher versions read as 5) into `LastStatus`, the mobile's
/// copies, the player's change lines, the party name and the status windows.
void HandleStatusPacket(PacketView packet);
/// 0x2D: u32 serial and the hit, mana and stamina pairs (maximum, current).
void HandleMobileAttributesPacket(PacketView packet);
/// 0xA1, 0xA2, 0xA3: u32 serial, u16 maximum, u16 current of hits, mana or stamina.
void HandleHitsUpdatePacket(PacketView packet);
void HandleManaUpdatePacket(PacketView packet);
void HandleStaminaUpdatePacket(PacketView packet);
/// 0x3A: the skill table, one skill, or the skill names. Entries whose number falls outside the 58-entry
/// table are read and ignored; names beyond 58 are read and dropped, each kept to 79 characters.
void HandleSkillsPacket(PacketView packet);
/// 0x88: opens or raises a mobile's paperdoll.
void HandlePaperdollPacket(PacketView packet);
/// 0x2C: the death screen.
void HandleDeathScreenPacket(PacketView packet);
/// 0x39: the group notices over the player or the new member.
void HandleGroupNoticePacket(PacketView packet);
