// The server gump packets: the plain (0xB0) and the compressed (0xDD) server gump.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/packet_codec.h"

class CGump;

void HandleServerGumpPacket(PacketView packet);            // 0xB0
void HandleCompressedServerGumpPacket(PacketView packet);  // 0xDD

/// Where tests stand recorders in for the window calls the handlers make: the new server gump
/// (`OpenGenericGump`) and whether an open one may be replaced (`GenericGumpMayClose`). Each slot starts as
/// the server windows' own call (the windows lie below the handlers).
struct ServerGumpSeams {
    CGump* (*open)(int32_t x, int32_t y, const std::string& layout, const std::vector<std::u16string>& lines,
                   uint32_t serial, uint32_t gumpId);
    bool (*mayClose)(CGump* gump);
};
// Serves tests.
ServerGumpSeams& GetServerGumpSeams();
/// Both slots back to the windows' own calls.
void ResetServerGumpSeams();
