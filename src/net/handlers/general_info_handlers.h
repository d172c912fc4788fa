// The general-information packet (0xBF): its sub-commands that this client acts on.
#pragma once

#include "net/packet_codec.h"

/// 0xBF: u16 sub-command, then its fields. Sub-command 4 closes the server gumps of a gump id without a
/// reply (u32 gump id, u32 button id); the other sub-commands are left unread for now.
void HandleGeneralInformation(PacketView packet);
