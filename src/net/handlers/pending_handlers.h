// Placeholders: the packet handlers that later work fills in (each reads its packet with the bounded readers).
#pragma once

#include "net/packet_codec.h"

void HandleDamageNumberPacket(PacketView packet);
void HandleStatusPacket(PacketView packet);
void HandleDeathScreenPacket(PacketView packet);
void HandleMobileAttributesPacket(PacketView packet);
void HandleGroupNoticePacket(PacketView packet);
void HandleSkillsPacket(PacketView packet);
void HandleDevelopmentPacket(PacketView packet);
void HandleTileDataUpdatePacket(PacketView packet);
void HandleArtPatchPacket(PacketView packet);
void HandleTimeOfDayPacket(PacketView packet);
void HandleWeatherPacket(PacketView packet);
void HandleInformationPacket(PacketView packet);
void HandleTwoBytePacket(PacketView packet);
void HandleMusicPacket(PacketView packet);
void HandleEffectPacket(PacketView packet);
void HandleEffectSequencePacket(PacketView packet);
void HandlePaperdollPacket(PacketView packet);
void HandleIndexedRecordWritePacket(PacketView packet);
void HandleHitsUpdatePacket(PacketView packet);
void HandleManaUpdatePacket(PacketView packet);
void HandleStaminaUpdatePacket(PacketView packet);
void HandleCurrentCombatantPacket(PacketView packet);
void HandleChatMessagePacket(PacketView packet);
void HandleChatTextPacket(PacketView packet);
void HandleChatNamePacket(PacketView packet);
void HandleProfilePacket(PacketView packet);
void HandlePointerArrowPacket(PacketView packet);
void HandleTwoWordPacket(PacketView packet);
void HandleSeasonPacket(PacketView packet);
void HandleHuedEffectPacket(PacketView packet);
void HandleHelpQueueListPacket(PacketView packet);
void HandleEnableMapBlockReportsPacket(PacketView packet);
void HandleParticleEffectPacket(PacketView packet);
void HandleTripTimeProbePacket(PacketView packet);
void HandleHelpQueueCountPacket(PacketView packet);
void HandleNoEffectPacket(PacketView packet);
void HandleServerSettingsFilePacket(PacketView packet);
void HandleObjectPropertyListPacket(PacketView packet);
void HandleHouseDesignPacket(PacketView packet);
void HandleMahjongPacket(PacketView packet);
void HandleTransferLogPacket(PacketView packet);
void HandlePropertyListRevisionPacket(PacketView packet);
void HandleBuffPacket(PacketView packet);
void HandleOverviewMapLabelPacket(PacketView packet);
void HandleRemoveOverviewMapLabelPacket(PacketView packet);
void HandleIgnoredE7Packet(PacketView packet);
void HandleIgnoredE9Packet(PacketView packet);
void HandleIgnoredEAPacket(PacketView packet);
void HandleMovingMultiPacket(PacketView packet);
void HandleChatStanzaPacket(PacketView packet);
