// The staff help queue's packets: the waiting-call count (0xCB) and a call (0xC3). Each reads its packet
// with the bounded reader and hands the fields to the help queue (chat/help_queue.h).
#pragma once

#include "net/packet_codec.h"

struct HelpPage;
class PacketReader;

/// 0xCB: two bytes not read, then the count (u32).
void HandleQueueCountPacket(PacketView packet);
/// 0xC3: a call. A page number of -1 needs nothing after it; any other call whose fields do not all lie
/// inside the packet is dropped.
void HandleQueuePagePacket(PacketView packet);

/// Reads a call's fields after the 4 bytes not read; false when the packet is cut short. Texts keep the
/// bytes up to the first NUL, cut to their kept lengths; the page text keeps the units up to the first 0.
bool ReadHelpPage(PacketReader& reader, HelpPage& page);
