// The chat packets the client writes.
#pragma once

#include "net/packet_codec.h"

/// `BuildChatNamePacket`: 0xB5, 64 bytes: a zero byte, the name as 30 big-endian UTF-16 units (cut after
/// 30, the rest 0) and a zero terminator unit. Null is the empty name.
void BuildChatNamePacket(OutPacket& packet, const char16_t* name);

/// `SendChatText`'s packet: 0xB3, u16 total length, the four bytes of `language` unchanged (null: four
/// zeros), the text as big-endian UTF-16 units and a zero unit. The buffer must hold 9 + 2 * units bytes;
/// a smaller one overflows and the packet is never sent.
void BuildChatTextPacket(OutPacket& packet, const char* language, const char16_t* text);
