// The pending text prompt and the builders of its answers.
#include "net/prompt.h"

// Writes the two prompt answers into a caller's packet and holds the one pending prompt. The
// builders neither read nor clear that global: the caller passes in the serial and prompt id, and
// resets the prompt itself.
PendingPrompt g_pendingPrompt;

void BuildPromptResponsePacket(OutPacket& packet, uint32_t serial, uint32_t promptId, uint32_t answerType,
                               const char* text, uint32_t length) {
    PacketBegin(packet, 0x9A);
    PacketWriteU32(packet, serial);
    PacketWriteU32(packet, promptId);
    PacketWriteU32(packet, answerType);
    PacketWriteBytes(packet, text, length);
}

void BuildUnicodePromptResponsePacket(OutPacket& packet, uint32_t serial, uint32_t promptId, uint32_t answerType,
                                      const char languageCode[4], const char16_t* text, uint32_t length) {
    PacketBegin(packet, 0xC2);
    PacketWriteU32(packet, serial);
    PacketWriteU32(packet, promptId);
    PacketWriteU32(packet, answerType);
    // Exactly four bytes go out whatever they hold, so a shorter code needs padding by the caller.
    PacketWriteBytes(packet, languageCode, 4);
    PacketWriteChars16(packet, text, length);
}
