// The server's pending text prompt and the packets that answer it (0x9A, and 0xC2 for a Unicode prompt).
#pragma once

#include <cstdint>

#include "net/packet_codec.h"

/// The prompt the server asked for last: the next line the player enters answers it. Login session,
/// main thread only; the prompt packets set it and the answer clears it.
struct PendingPrompt {
    uint32_t pending = 0;  ///< a prompt waits for its answer
    uint32_t unicode = 0;  ///< it asked for a Unicode answer (0xC2)
    uint32_t serial = 0;
    uint32_t promptId = 0;
};
extern PendingPrompt g_pendingPrompt;

/// 0x9A: u32 serial, u32 prompt id, u32 answer type, then `length` bytes of 8-bit text.
void BuildPromptResponsePacket(OutPacket& packet, uint32_t serial, uint32_t promptId, uint32_t answerType,
                               const char* text, uint32_t length);
/// 0xC2: u32 serial, u32 prompt id, u32 answer type, the 4-byte language code, then `length` UTF-16
/// units little-endian, without terminator.
void BuildUnicodePromptResponsePacket(OutPacket& packet, uint32_t serial, uint32_t promptId, uint32_t answerType,
                                      const char languageCode[4], const char16_t* text, uint32_t length);
