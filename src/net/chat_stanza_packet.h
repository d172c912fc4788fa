// Packet 0xF9: a shard chat stanza (an XML document) with its kind.
#pragma once

#include <cstdint>

#include "net/packet_codec.h"

/// The kinds of stanza 0xF9 carries.
inline constexpr uint8_t kStanzaPresence = 0;
inline constexpr uint8_t kStanzaMessage = 1;
inline constexpr uint8_t kStanzaIq = 2;
/// The most text bytes one stanza packet carries.
inline constexpr uint32_t kStanzaTextLimit = 10000;

/// `BuildChatStanzaPacket`: u8 kind, the first min(length, 10000) bytes of the text, and a 0 byte after
/// them. A null text is empty.
void BuildChatStanzaPacket(OutPacket& packet, const char* text, uint32_t length, uint8_t kind);
