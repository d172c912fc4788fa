// The handlers of the Unicode speech packet and of the two text prompts.
#include "net/handlers/speech_handlers.h"

#include "net/prompt.h"
#include "render/text/unicode_speech.h"

namespace {

/// The three numbers both prompts begin with; false for a packet too short to hold them.
bool ReadPrompt(PacketView packet, bool unicode) {
    int32_t position = 0;
    uint32_t serial = 0;
    uint32_t promptId = 0;
    uint32_t type = 0;
    bool ok = PacketReadU32(packet, position, serial);
    ok = PacketReadU32(packet, position, promptId) && ok;
    ok = PacketReadU32(packet, position, type) && ok;
    if (!ok) return false;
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
