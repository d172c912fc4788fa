// The handlers of the Unicode speech packet and of the two text prompts.
#pragma once

#include "net/packet_codec.h"

/// 0xAE: Unicode speech, shown by the renderer's speech presenter (`OnUnicodeSpeechPacket`).
void HandleUnicodeSpeechPacket(PacketView packet);
/// 0x9A: u32 serial, u32 prompt id, u32 type, then an 8-bit text (dropped). Sets the pending prompt; the
/// Unicode flag stays as it is.
void HandlePromptPacket(PacketView packet);
/// 0xC2: as 0x9A with a language code and UTF-16 text (dropped); also sets the Unicode flag.
void HandleUnicodePromptPacket(PacketView packet);
