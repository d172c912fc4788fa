// The handler of the character profile display (0xB8), which opens the profile window.
#pragma once

#include "net/packet_codec.h"

/// `HandleProfilePacket`: u32 serial; the title, 8-bit characters ended by a 0 byte; the lower text and the
/// profile text, big-endian UTF-16 units each ended by a 0 unit. A text that the packet ends before its
/// terminator ends with the packet; each keeps at most 1023 units. A packet too short for the serial is
/// dropped.
void HandleProfilePacket(PacketView packet);
