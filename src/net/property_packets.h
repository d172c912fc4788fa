// The requests of object property lists and of context menus, as they go out on the game link.
#pragma once

#include <cstdint>
#include <span>

#include "net/packet_codec.h"

/// The most serials one 0xD6 request carries (the request queue never has more outstanding).
inline constexpr uint32_t kMostPropertyRequestSerials = 15;

/// 0xD6 (variable): u32 serials, at most `kMostPropertyRequestSerials` (more are left out).
void BuildPropertyListRequestPacket(OutPacket& packet, std::span<const uint32_t> serials);
/// 0xBF sub-command 0x10 (9 bytes): u32 serial of the object whose list is wanted.
void BuildPropertyRequestPacket(OutPacket& packet, uint32_t serial);
/// 0xBF sub-command 0x13 (9 bytes): u32 serial of the object whose context menu is wanted.
void BuildContextMenuRequestPacket(OutPacket& packet, uint32_t serial);
/// 0xBF sub-command 0x15 (11 bytes): u32 serial, u16 the chosen entry's tag.
void BuildContextMenuChoicePacket(OutPacket& packet, uint32_t serial, uint16_t tag);
