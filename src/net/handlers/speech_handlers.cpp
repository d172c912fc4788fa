// The handlers of the Unicode speech packet and of the two text prompts.
#include "net/handlers/speech_handlers.h"

#include "net/packet_reader.h"
#include "net/prompt.h"
#include "render/text/unicode_speech.h"

namespace {

/// The three numbers both prompts begin with; false for a packet too short to hold them.
bool ReadPrompt(PacketView packet, bool unicode) {
    PacketReader reader(packet);
    const uint32_t serial = reader.U32();
    const uint32_t promptId = reader.U32();
    reader.U32();  // the prompt's type is not used
    if (!reader.Ok()) return false;
    g_pendingPrompt.pending = 1;
    g_pendingPrompt.serial = serial;
    g_pendingPrompt.promptId = promptId;
    if (unicode) g_pendingPrompt.unicode = 1;
    return true;
}

}  // namespace

void HandleUnicodeSpeechPacket(PacketView packet) { OnUnicodeSpeechPacket(packet); }

void HandlePromptPacket(PacketView packet) { ReadPrompt(packet, false); }

void HandleUnicodePromptPacket(PacketView packet) { ReadPrompt(packet, true); }
