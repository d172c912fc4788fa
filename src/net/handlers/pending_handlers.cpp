// Placeholders: empty bodies of the packet handlers that later work fills in.
#include "net/handlers/pending_handlers.h"

#include "base/pending_calls.h"

void HandleDevelopmentPacket(PacketView) {}
void HandleTileDataUpdatePacket(PacketView) {}
void HandleArtPatchPacket(PacketView) {}
void HandleInformationPacket(PacketView) {}
void HandleTwoBytePacket(PacketView) {}
void HandleIndexedRecordWritePacket(PacketView) {}
void HandleChatMessagePacket(PacketView) {}
void HandleChatTextPacket(PacketView) {}
void HandleChatNamePacket(PacketView) {}
void HandleProfilePacket(PacketView) {}
void HandleTwoWordPacket(PacketView) {}
void HandleHelpQueueListPacket(PacketView) {}
void HandleEnableMapBlockReportsPacket(PacketView) {}
void HandleTripTimeProbePacket(PacketView) {}
void HandleHelpQueueCountPacket(PacketView) {}
void HandleNoEffectPacket(PacketView) {}
void HandleServerSettingsFilePacket(PacketView) {}
void HandleHouseDesignPacket(PacketView) {}
void HandleMahjongPacket(PacketView) {}
void HandleTransferLogPacket(PacketView) {}
void HandleOverviewMapLabelPacket(PacketView) {}
void HandleRemoveOverviewMapLabelPacket(PacketView) {}
void HandleIgnoredE7Packet(PacketView) {}
void HandleIgnoredE9Packet(PacketView) {}
void HandleIgnoredEAPacket(PacketView) {}
void HandleChatStanzaPacket(PacketView) {}
void ShowOldStyleItemProperties(PacketView) {}
void HandleContextHelpPacket(PacketReader&) { ReportPendingCall("HandleContextHelpPacket"); }
