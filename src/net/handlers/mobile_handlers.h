// The mobile packets: the player's own update, moves, mobiles coming into view with their equipment, worn
// items, batches of world objects and a vendor's sell list.
#pragma once

#include <cstdint>

#include "net/packet_codec.h"

/// The most records of a batch that are applied; the rest of a longer batch is dropped.
inline constexpr uint32_t kMostBatchRecords = 1024;

/// The player update of 0x20 and of the player's record in a batch; nothing for another serial.
void UpdatePlayerFromServer(uint32_t serial, uint16_t body, uint8_t unused, uint16_t hue, uint8_t flags,
                            uint16_t x, uint16_t y, uint16_t viewWord, uint8_t direction, int8_t z);

void HandlePlayerUpdatePacket(PacketView packet);       // 0x20
void HandleMobileMovingPacket(PacketView packet);       // 0x77
void HandleMobileIncomingOldPacket(PacketView packet);  // 0x78
void HandleMobileIncomingPacket(PacketView packet);     // 0xD3
void HandleWornItemPacket(PacketView packet);           // 0x2E
void HandleWorldObjectBatchPacket(PacketView packet);   // 0xF7
void HandleSellListPacket(PacketView packet);           // 0x9E
