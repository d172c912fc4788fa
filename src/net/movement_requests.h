// Requests of walking: the walk request, the walk resynchronisation, the clock report and the steering of
// a multi.
#pragma once

#include <cstdint>

#include "net/packet_codec.h"

// Each builder writes one packet into the caller's buffer (big-endian fields); the caller sends it with
// `SendPacket`.

/// 0x02 (7): u8 direction (| 0x80 for a running step), u8 sequence, u32 fast-walk key.
void BuildWalkRequestPacket(OutPacket& packet, uint8_t direction, uint8_t sequence, uint32_t key);
/// 0x22 (3): u8 sequence, u8 notoriety; the client sends only the resynchronisation request (both 0).
void BuildPacket22(OutPacket& packet, uint8_t sequence = 0, uint8_t notoriety = 0);
/// 0xF1 (9): the u64 movement clock, the high 32-bit half first.
void BuildPacketF1(OutPacket& packet, uint64_t movementClock);
/// 0xBF sub-command 0x33: u32 player serial, u8 direction twice, u8 speed (0 stop, 1 slow, 2 fast).
void BuildSteerMultiPacket(OutPacket& packet, uint32_t playerSerial, uint8_t direction, uint8_t speed);
