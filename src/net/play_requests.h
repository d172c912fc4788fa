// Requests of play: text commands (0x12), the war mode request (0x72) and the update range proposal (0xC8).
#pragma once

#include <cstdint>

#include "net/packet_codec.h"

/// The command types of 0x12 that text commands use.
inline constexpr uint8_t kTextCommandBySerial = 47;
inline constexpr uint8_t kTextCommandByText = 39;

/// 0x12 (variable): u8 command type, then `length` bytes of the command text as the caller gives them
/// (callers pass the text with its NUL).
void BuildActionRequestPacket(OutPacket& packet, uint8_t type, const char* text, uint32_t length);
/// 0x72 (5): u8 war flag (1 war, 0 peace), then the three war-mode bytes in the order kept.
void BuildWarModePacket(OutPacket& packet, uint8_t warFlag, const uint8_t settings[3]);
/// 0xC8 (2): u8 update range.
void BuildUpdateRangePacket(OutPacket& packet, uint8_t range);

/// Builds 0x12 with the text and its NUL and queues it on the main connection (`SendTextCommand`); a text
/// too long for a packet is refused with an error line.
void SendTextCommand(uint8_t type, const char* text);
