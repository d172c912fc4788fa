// The receive path driven by arbitrary bytes: shared by the fuzz target and the test that replays its corpus.
#pragma once

#include <cstddef>
#include <cstdint>

#include "net/packet_codec.h"

namespace Fuzz {

/// Input layout: byte 0 chooses the link (bit 0: game link, else login link; bit 1: a connection next to the
/// main one; bit 2: the rest is masked with the game link's pad first, as a server would send it; bit 3: the
/// player holds Ctrl and Shift in the game, so that name plates come and go over the objects the packets
/// make and take the names they send), byte 1 the size of each read (0: everything at once), the rest are
/// the received bytes. Aborts when framing delivers a packet whose length breaks the framing rules. The
/// objects and windows the packets made go when the input ends.
void RunReceivePath(const uint8_t* data, size_t size);

/// The received bytes of an uncompressed main link, read `readSize` bytes at a time (0: at once), framed
/// by the length table and dispatched; `afterPacket` (may be null) runs after each packet. False when the
/// framing failed (the connection would be dropped).
bool FeedMainLink(const uint8_t* bytes, size_t size, size_t readSize, void (*afterPacket)(PacketView packet));

}  // namespace Fuzz
