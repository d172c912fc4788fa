// The movement, combat and animation packets: step answers, ordered steps, paths, the facet change,
// following, the combat notices, mobile animations and the clock synchronisation.
#pragma once

#include "net/packet_codec.h"

void HandleMoveAcceptedPacket(PacketView packet);           // 0x22
void HandleMoveRejectedPacket(PacketView packet);           // 0x21
void HandleServerStepPacket(PacketView packet);             // 0x97
void HandlePathToLocationPacket(PacketView packet);         // 0x38
void HandleFacetChangePacket(PacketView packet);            // 0x76
void HandleFollowStatePacket(PacketView packet);            // 0x15
void HandleCombatNoticePacket(PacketView packet);           // 0x2F
void HandleAttackTargetPacket(PacketView packet);           // 0x30
void HandleMobileAnimationPacket(PacketView packet);        // 0x6E
void HandleTypedMobileAnimationPacket(PacketView packet);   // 0xE2
void HandleClockSynchronisationPacket(PacketView packet);   // 0xF2
