// Placeholders: the packet handlers that later work fills in (each reads its packet with the bounded readers).
#pragma once

#include "net/packet_codec.h"
// The status, skill, paperdoll, death and group packets.
#include "net/handlers/status_handlers.h"

void HandleProfilePacket(PacketView packet);
void HandleHelpQueueListPacket(PacketView packet);
void HandleHelpQueueCountPacket(PacketView packet);
void HandleMahjongPacket(PacketView packet);

class PacketReader;
/// `HandleContextHelpPacket`: the context help's fields of 0xBF sub-command 0x17 (the reader stands after
/// the sub-command).
void HandleContextHelpPacket(PacketReader& reader);
