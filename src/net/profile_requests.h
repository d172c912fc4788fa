// The character profile's two requests (0xB8): asking the server for a mobile's profile, and sending the
// player's edited profile text back. Each writes one packet into a caller's buffer; the caller sends it.
#pragma once

#include <cstdint>
#include <string>

#include "net/packet_codec.h"

/// The longest profile text an update carries, in UTF-16 units: the display's field less its terminator.
inline constexpr uint32_t kProfileTextMaxUnits = 1023;
/// A buffer that holds an update of the longest text.
inline constexpr uint32_t kProfilePacketCapacity = 3 + 1 + 4 + 2 + 2 + 2 * kProfileTextMaxUnits;

/// The request (8 bytes): the length word, u8 0, u32 serial.
void BuildProfileRequestPacket(OutPacket& packet, uint32_t serial);
/// The update: the length word, u8 1, u32 serial, u16 1, u16 n, then n big-endian UTF-16 units of the text
/// (no terminator). A longer text is cut to `kProfileTextMaxUnits`.
void BuildProfileUpdatePacket(OutPacket& packet, const std::u16string& text, uint32_t serial);
