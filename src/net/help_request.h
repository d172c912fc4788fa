// The object help request the hover help sends.
#pragma once

#include <cstdint>

#include "net/packet_codec.h"

/// 0xB6 (9 bytes): u32 serial, u8 value, then the first 3 bytes of the language code (0 after a shorter
/// code, and for a null one).
void BuildHelpRequestPacket(OutPacket& packet, uint32_t serial, uint8_t value, const char* languageCode);
