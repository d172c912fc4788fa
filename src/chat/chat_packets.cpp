// The chat packets the client writes.
#include "chat/chat_packets.h"

#include <cstdint>

namespace {
constexpr int kChatNameUnits = 30;
}  // namespace

void BuildChatNamePacket(OutPacket& packet, const char16_t* name) {
    PacketBegin(packet, 0xB5);
    PacketWriteU8(packet, 0);
    // Once the end is found the name is not read again, so "Bob" gives three units and 27 zeros;
    // null starts out as ended.
    bool ended = name == nullptr;
    for (int i = 0; i < kChatNameUnits; ++i) {
        if (!ended && name[i] == u'\0') ended = true;
        PacketWriteU16(packet, ended ? uint16_t{0} : static_cast<uint16_t>(name[i]));
    }
    // A name of 30 or more units fills every slot, so its terminator comes only from here.
    PacketWriteU16(packet, 0);
}

void BuildChatTextPacket(OutPacket& packet, const char* language, const char16_t* text) {
    PacketBegin(packet, 0xB3);
    const char none[4] = {0, 0, 0, 0};
    // Four bytes are taken whatever they hold, so a non-null language must point to at least four.
    PacketWriteBytes(packet, language != nullptr ? language : none, 4);
    for (const char16_t* unit = text; unit != nullptr && *unit != 0; ++unit) PacketWriteU16(packet, *unit);
    PacketWriteU16(packet, 0);
}
