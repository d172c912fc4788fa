// Placeholders: the packet handlers that later work fills in (each reads its packet with the bounded readers).
#pragma once

#include "net/packet_codec.h"
// The status, skill, paperdoll, death and group packets.
#include "net/handlers/status_handlers.h"

void HandleDevelopmentPacket(PacketView packet);
void HandleTileDataUpdatePacket(PacketView packet);
void HandleArtPatchPacket(PacketView packet);
void HandleInformationPacket(PacketView packet);
void HandleTwoBytePacket(PacketView packet);
void HandleIndexedRecordWritePacket(PacketView packet);
void HandleChatMessagePacket(PacketView packet);
void HandleChatTextPacket(PacketView packet);
void HandleChatNamePacket(PacketView packet);
void HandleProfilePacket(PacketView packet);
void HandleTwoWordPacket(PacketView packet);
void HandleHelpQueueListPacket(PacketView packet);
void HandleEnableMapBlockReportsPacket(PacketView packet);
void HandleTripTimeProbePacket(PacketView packet);
void HandleHelpQueueCountPacket(PacketView packet);
void HandleNoEffectPacket(PacketView packet);
void HandleServerSettingsFilePacket(PacketView packet);
void HandleHouseDesignPacket(PacketView packet);
void HandleMahjongPacket(PacketView packet);
void HandleTransferLogPacket(PacketView packet);
void HandleOverviewMapLabelPacket(PacketView packet);
void HandleRemoveOverviewMapLabelPacket(PacketView packet);
void HandleIgnoredE7Packet(PacketView packet);
void HandleIgnoredE9Packet(PacketView packet);
void HandleIgnoredEAPacket(PacketView packet);
void HandleChatStanzaPacket(PacketView packet);
/// The old-style item property label of 0xBF sub-command 0x10 (server feature bit 5 off): the whole
/// packet, for the item property window (`CItemPropGump`) to read.
void ShowOldStyleItemProperties(PacketView packet);

class PacketReader;
/// `HandleContextHelpPacket`: the context help's fields of 0xBF sub-command 0x17 (the reader stands after
/// the sub-command).
void HandleContextHelpPacket(PacketReader& reader);
