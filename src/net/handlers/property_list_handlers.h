// The property-list packets: the list 0xD6, the revision notice 0xDC and the general-information
// sub-command 0x10, and what happens when a list arrives.
#pragma once

#include <cstdint>

#include "net/packet_codec.h"

class PacketReader;

/// The most UTF-16 units of one entry's argument text that are kept.
inline constexpr uint32_t kMostPropertyArgumentUnits = 511;

/// 0xD6 Property list: the serial's cached list is replaced by the packet's entries (format 0 or 1 only).
void HandleObjectPropertyListPacket(PacketView packet);
/// 0xDC Property list revision: sets the batch flag and asks again for a missing or older list.
void HandlePropertyListRevisionPacket(PacketView packet);
/// 0xBF sub-command 0x10, read after the sub-command: the revision notice while server feature bit 5 is
/// on (clears the batch flag), else the old-style item property label.
void HandleGeneralPropertyNotice(PacketReader& reader);
/// `PropertyListReceived`: the serial leaves the request queue and the windows that show it refresh.
void PropertyListReceived(uint32_t serial);
