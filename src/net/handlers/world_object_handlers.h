// The world object packets: items, multis and mobiles by their records, corpse equipment, the personal
// light and names.
#pragma once

#include "net/packet_codec.h"

void HandleWorldItemPacket(PacketView packet);        // 0x1A
void HandleWorldObjectPacket(PacketView packet);      // 0xF3
void HandleObjectUpdatePacket(PacketView packet);     // 0xD2
void HandleCorpseEquipmentPacket(PacketView packet);  // 0x89
void HandlePersonalLightPacket(PacketView packet);    // 0x4E
void HandleGlobalLightPacket(PacketView packet);      // 0x4F
void HandleNameAnswerPacket(PacketView packet);       // 0x98
