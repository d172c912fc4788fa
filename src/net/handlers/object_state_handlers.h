// The object state packets (0x16 full set, 0x17 changes) and the server's followers (0x31) and hostiles
// (0xDE) lists that the target system sorts mobiles by.
#pragma once

#include <cstdint>
#include <vector>

#include "net/packet_codec.h"
#include "world/fwd.h"

/// `CObj::RefreshAttachedGumps`: for kind 1 or 2, every status gump the object owns is refreshed; other
/// kinds do nothing.
void RefreshAttachedGumps(CItem& object, uint16_t kind);
/// `ClearObjectStates`: each state refreshed with level 0, then the map emptied.
void ClearObjectStates(CItem& object);

/// The serials of the last lists (world session).
const std::vector<uint32_t>& GetFollowersList();
const std::vector<uint32_t>& GetHostilesList();
// Serves tests.
void ClearServerTargetLists();

void HandleObjectStateFullPacket(PacketView packet);     // 0x16
void HandleObjectStateChangesPacket(PacketView packet);  // 0x17
void HandleFollowersListPacket(PacketView packet);       // 0x31
void HandleHostilesListPacket(PacketView packet);        // 0xDE
