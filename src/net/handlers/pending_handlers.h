// Placeholders: the packet handlers that later work fills in (each reads its packet with the bounded readers).
#pragma once

#include "net/packet_codec.h"
// The status, skill, paperdoll, death and group packets.
#include "net/handlers/status_handlers.h"

void HandleMahjongPacket(PacketView packet);
