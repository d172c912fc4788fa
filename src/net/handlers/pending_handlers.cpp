// Placeholders: empty bodies of the packet handlers that later work fills in.
#include "net/handlers/pending_handlers.h"

#include "base/pending_calls.h"

void HandleObjectStateFullPacket(PacketView) {}
void HandleObjectStateChangesPacket(PacketView) {}
void HandleAsciiSpeechPacket(PacketView) {}
void HandleRemoveObjectPacket(PacketView) {}
void HandleFollowersListPacket(PacketView) {}
void HandleBuyReplyPacket(PacketView) {}
void HandleDevelopmentPacket(PacketView) {}
void HandleTileDataUpdatePacket(PacketView) {}
void HandleArtPatchPacket(PacketView) {}
void HandleMapPinPacket(PacketView) {}
void HandleBookPagesPacket(PacketView) {}
void HandleInformationPacket(PacketView) {}
void HandleTwoBytePacket(PacketView) {}
void HandleTargetCursorPacket(PacketView) {}
void HandleBulletinBoardPacket(PacketView) {}
void HandleVendorPricesPacket(PacketView) {}
void HandlePickMenuPacket(PacketView) {}
void HandleSignPacket(PacketView) {}
void HandleCourseMapPacket(PacketView) {}
void HandleBookHeaderPacket(PacketView) {}
void HandleIndexedRecordWritePacket(PacketView) {}
void HandleDyeWindowPacket(PacketView) {}
void HandleMultiPlacementCursorPacket(PacketView) {}
void HandleOpenWebPagePacket(PacketView) {}
void HandleTipOrNoticePacket(PacketView) {}
void HandleCurrentCombatantPacket(PacketView) {}
void HandleTextEntryRequestPacket(PacketView) {}
void HandleDeathPacket(PacketView) {}
void HandleChatMessagePacket(PacketView) {}
void HandleChatTextPacket(PacketView) {}
void HandleObjectListPlacementCursorPacket(PacketView) {}
void HandleChatNamePacket(PacketView) {}
void HandleObjectHelpTextPacket(PacketView) {}
void HandleProfilePacket(PacketView) {}
void HandlePointerArrowPacket(PacketView) {}
void HandleTwoWordPacket(PacketView) {}
void HandleVersionCheckPacket(PacketView) {}
void HandleLocalisedMessagePacket(PacketView) {}
void HandleHelpQueueListPacket(PacketView) {}
void HandleMarkedMobilePacket(PacketView) {}
void HandleEnableMapBlockReportsPacket(PacketView) {}
void HandleTripTimeProbePacket(PacketView) {}
void HandleHelpQueueCountPacket(PacketView) {}
void HandleLocalisedMessageAffixPacket(PacketView) {}
void HandleNoEffectPacket(PacketView) {}
void HandleServerSettingsFilePacket(PacketView) {}
void HandleBookHeaderLengthPrefixedPacket(PacketView) {}
void HandleHouseDesignPacket(PacketView) {}
void HandleMahjongPacket(PacketView) {}
void HandleTransferLogPacket(PacketView) {}
void HandleHostilesListPacket(PacketView) {}
void HandleOverviewMapLabelPacket(PacketView) {}
void HandleRemoveOverviewMapLabelPacket(PacketView) {}
void HandleIgnoredE7Packet(PacketView) {}
void HandleIgnoredE9Packet(PacketView) {}
void HandleIgnoredEAPacket(PacketView) {}
void HandleCourseMapWithFacetPacket(PacketView) {}
void HandleChatStanzaPacket(PacketView) {}
void ShowOldStyleItemProperties(PacketView) {}
void HandleContextHelpPacket(PacketReader&) { ReportPendingCall("HandleContextHelpPacket"); }
