// The received shard chat stanza packet (0xF9).
#pragma once

#include "net/packet_codec.h"

/// `HandleShardChatPacket`: u8 kind, then the stanza text up to its NUL or the packet's end (at most 10000
/// bytes), handed to the shard chat windows. A packet without its kind byte is dropped.
void HandleShardChatPacket(PacketView packet);
