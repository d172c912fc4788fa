// The mahjong message 0xDA (see mahjong_messages.h).
#include "mahjong/mahjong_messages.h"

void HandleMahjongMessage(PacketView) {}
const char* MahjongCommandName(uint16_t) { return "Unknown"; }
void MahjongItemLeftWorld(CItem&, CItem*, bool) {}
void MahjongPropertyListReceived(uint32_t) {}
