// Placeholders: empty bodies of the packet handlers that later work fills in.
#include "net/handlers/pending_handlers.h"

void HandleMahjongPacket(PacketView) {}
