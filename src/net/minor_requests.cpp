// Two small requests of the game link.
#include "net/minor_requests.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/log.h"
#include "net/login_flow.h"
#include "net/net_boundary.h"
#include "net/net_options.h"

namespace {

// Builds the 0x69 information request and the 0xD0 settings file packet, and sends the latter.
// SendSettingsFilePacket sizes a buffer, lets BuildSettingsFilePacket decide and fill it, and
// hands it to SendPacket only on true.
inline constexpr uint8_t kInformationRequestId = 0x69;
inline constexpr uint8_t kSettingsFileId = 0xD0;
inline constexpr uint16_t kDebugHue = 0x21;
inline constexpr uint16_t kDebugFont = 3;

void WriteCountedText(OutPacket& packet, const std::string& text) {
    // Capping before the cast keeps count and bytes in step; a 65,536-byte text would otherwise
    // wrap to a count of 0.
    const uint16_t length = static_cast<uint16_t>(std::min<size_t>(text.size(), 0xFFFF));
    PacketWriteU16(packet, length);
    PacketWriteBytes(packet, text.data(), length);
}

}  // namespace

void BuildPacket69(OutPacket& packet, uint8_t kind) {
    PacketBegin(packet, kInformationRequestId);
    PacketWriteU8(packet, kind);
    if (kind == 0) {
        PacketWriteU8(packet, 0);
    } else if (kind == 1 || kind == 2) {
        WriteCountedText(packet, GetLoginFlow().accountName);
        WriteCountedText(packet, g_loginChoices.characterName);
    }
}

bool BuildSettingsFilePacket(OutPacket& packet, uint8_t file, const uint8_t* data, uint32_t length) {
    // The debug line comes before the checks, so it appears even when nothing is sent.
    if (RuntimeDebugMsg) {
        char line[64];
        std::snprintf(line, sizeof line, "Sending config file packet to server!  File %d.", file);
        GetNetBoundary().showSystemMessage(kDebugHue, kDebugFont, line);
    }
    if (!GetNetBoundary().usesServerFiles()) return false;
    if (length > kMostSettingsFileBytes) {
        LogError("settings file %d: %u bytes do not fit in one packet; not sent", file, length);
        return false;
    }
    PacketBegin(packet, kSettingsFileId);
    PacketWriteU8(packet, file);
    if (length > 0) PacketWriteBytes(packet, data, length);
    return !packet.Overflowed();
}

void SendSettingsFilePacket(uint8_t file, const uint8_t* data, uint32_t length) {
    // The 4 bytes are the id, the 16-bit length and the file number, so 100 file bytes need 104.
    // The cap avoids a huge allocation for data that the builder then refuses.
    std::vector<uint8_t> storage(4 + std::min(length, kMostSettingsFileBytes));
    OutPacket packet(storage.data(), static_cast<uint32_t>(storage.size()));
    if (BuildSettingsFilePacket(packet, file, data, length)) SendPacket(packet);
}
