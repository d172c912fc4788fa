// The house designer's requests to the server (see design_requests.h).
#include "house/design_requests.h"

#include <vector>

#include "net/packet_codec.h"
#include "world/player.h"

// Wraps each value in a tagged u32 argument, encodes the list under the player's serial into a
// packet on the stack and sends it; with no player it returns before building anything.
void SendDesignRequest(uint16_t subCommand, std::initializer_list<uint32_t> args) {
    if (g_player == nullptr) return;
    std::vector<EncodedCommandArg> encoded;
    for (const uint32_t value : args) encoded.push_back({kEncodedArgU32, value, nullptr, nullptr});
    PacketBuffer<64> packet;
    BuildEncodedCommandPacket(packet, g_player->serial, subCommand, encoded);
    SendPacket(packet);
}

void SendDesignClosed() { SendDesignRequest(kDesignClosed, {}); }
