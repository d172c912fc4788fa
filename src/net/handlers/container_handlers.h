// The container, drag and item-flight packets.
#pragma once

#include <cstdint>

#include "net/packet_codec.h"

/// The texts of a refused pick-up by reason (0-4); null for the other reasons.
const char* PickUpRejectedText(uint8_t reason);
/// The art id a container gump opens with: with the newer container art some ids are replaced.
uint16_t ContainerArtForOption(uint16_t artId, bool newerContainerArt);

void HandleOpenGumpForObjectPacket(PacketView packet);    // 0x24
void HandleItemIntoContainerPacket(PacketView packet);    // 0x25
void HandleContainerContentsPacket(PacketView packet);    // 0x3C
void HandlePickUpRejectedPacket(PacketView packet);       // 0x27
void HandleDragEndWithPositionPacket(PacketView packet);  // 0x28
void HandleDragEndPacket(PacketView packet);              // 0x29
void HandleItemFlightPacket(PacketView packet);           // 0x23
