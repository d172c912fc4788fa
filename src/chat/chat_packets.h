// The chat packets the client writes.
#pragma once

#include "net/packet_codec.h"

/// `BuildChatNamePacket`: 0xB5, 64 bytes: a zero byte, the name as 30 big-endian UTF-16 units (cut after
/// 30, the rest 0) and a zero terminator unit. Null is the empty name.
void BuildChatNamePacket(OutPacket& packet, const char16_t* name);
