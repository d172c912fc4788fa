// The channel chat packets the server sends: chat messages (0xB2), channel texts (0xB3) and the name
// request's answer (0xB5). Each reads its packet with the bounded reader and hands the fields to channel
// chat (chat/channel_chat.h).
#pragma once

#include <string>

#include "net/packet_codec.h"

class PacketReader;

/// 0xB2: u16 type, 4-byte language, then two big-endian UTF-16 strings, each ended by a 0 unit or the
/// packet's end and kept to 1023 units. A packet too short for the type and the language is dropped.
void HandleChatMessagePacket(PacketView packet);
/// 0xB3: 4-byte language, a u16 not used, then one string as above.
void HandleChatTextPacket(PacketView packet);
/// 0xB5: one byte, read and not used.
void HandleChatNamePacket(PacketView packet);

/// One received chat string: units up to a 0 unit (consumed) or the end of the packet, of which the first
/// 1023 are kept; an odd last byte is left unread.
std::u16string ReadChatString(PacketReader& reader);
