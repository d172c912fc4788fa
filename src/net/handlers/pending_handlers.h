// Placeholders: the packet handlers that later work fills in (each reads its packet with the bounded readers).
#pragma once

#include "net/packet_codec.h"
// The status, skill, paperdoll, death and group packets.
#include "net/handlers/status_handlers.h"

void HandleObjectStateFullPacket(PacketView packet);
void HandleObjectStateChangesPacket(PacketView packet);
void HandleAsciiSpeechPacket(PacketView packet);
void HandleRemoveObjectPacket(PacketView packet);
void HandleFollowersListPacket(PacketView packet);
void HandleBuyReplyPacket(PacketView packet);
void HandleDevelopmentPacket(PacketView packet);
void HandleTileDataUpdatePacket(PacketView packet);
void HandleArtPatchPacket(PacketView packet);
void HandleMapPinPacket(PacketView packet);
void HandleBookPagesPacket(PacketView packet);
void HandleInformationPacket(PacketView packet);
void HandleTwoBytePacket(PacketView packet);
void HandleTargetCursorPacket(PacketView packet);
void HandleBulletinBoardPacket(PacketView packet);
void HandleVendorPricesPacket(PacketView packet);
void HandlePickMenuPacket(PacketView packet);
void HandleSignPacket(PacketView packet);
void HandleCourseMapPacket(PacketView packet);
void HandleBookHeaderPacket(PacketView packet);
void HandleIndexedRecordWritePacket(PacketView packet);
void HandleDyeWindowPacket(PacketView packet);
void HandleMultiPlacementCursorPacket(PacketView packet);
void HandleOpenWebPagePacket(PacketView packet);
void HandleTipOrNoticePacket(PacketView packet);
void HandleCurrentCombatantPacket(PacketView packet);
void HandleTextEntryRequestPacket(PacketView packet);
void HandleDeathPacket(PacketView packet);
void HandleChatMessagePacket(PacketView packet);
void HandleChatTextPacket(PacketView packet);
void HandleObjectListPlacementCursorPacket(PacketView packet);
void HandleChatNamePacket(PacketView packet);
void HandleObjectHelpTextPacket(PacketView packet);
void HandleProfilePacket(PacketView packet);
void HandlePointerArrowPacket(PacketView packet);
void HandleTwoWordPacket(PacketView packet);
void HandleVersionCheckPacket(PacketView packet);
void HandleLocalisedMessagePacket(PacketView packet);
void HandleHelpQueueListPacket(PacketView packet);
void HandleMarkedMobilePacket(PacketView packet);
void HandleEnableMapBlockReportsPacket(PacketView packet);
void HandleTripTimeProbePacket(PacketView packet);
void HandleHelpQueueCountPacket(PacketView packet);
void HandleLocalisedMessageAffixPacket(PacketView packet);
void HandleNoEffectPacket(PacketView packet);
void HandleServerSettingsFilePacket(PacketView packet);
void HandleBookHeaderLengthPrefixedPacket(PacketView packet);
void HandleHouseDesignPacket(PacketView packet);
void HandleMahjongPacket(PacketView packet);
void HandleTransferLogPacket(PacketView packet);
void HandleHostilesListPacket(PacketView packet);
void HandleOverviewMapLabelPacket(PacketView packet);
void HandleRemoveOverviewMapLabelPacket(PacketView packet);
void HandleIgnoredE7Packet(PacketView packet);
void HandleIgnoredE9Packet(PacketView packet);
void HandleIgnoredEAPacket(PacketView packet);
void HandleCourseMapWithFacetPacket(PacketView packet);
void HandleChatStanzaPacket(PacketView packet);
/// The old-style item property label of 0xBF sub-command 0x10 (server feature bit 5 off): the whole
/// packet, for the item property window (`CItemPropGump`) to read.
void ShowOldStyleItemProperties(PacketView packet);

class PacketReader;
/// `HandleContextHelpPacket`: the context help's fields of 0xBF sub-command 0x17 (the reader stands after
/// the sub-command).
void HandleContextHelpPacket(PacketReader& reader);
