// Packet bytes of buff records (0xDF) as a server writes them, for tests and the local test shard.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/packet_bytes.h"

namespace TestSupport {

/// One buff entry: no alternative icons by default (the type's own art), the master id, the seconds, and
/// the title, description and third text as localised-text numbers with their argument texts.
struct BuffEntryBytes {
    uint16_t iconA = 0;
    uint16_t iconB = 0;
    uint16_t masterId = 0;
    uint16_t seconds = 0;
    uint32_t title = 0;
    uint32_t description = 0;
    uint32_t extra = 0;
    std::u16string titleArgs;
    std::u16string descriptionArgs;
    std::u16string extraArgs;
};

/// An argument text: its unit count with the terminator, then the units little-endian and the terminator.
inline void PutBuffText(Bytes& b, const std::u16string& text) {
    Put16(b, static_cast<uint16_t>(text.size() + 1));
    for (char16_t unit : text) {
        b.push_back(static_cast<uint8_t>(unit));
        b.push_back(static_cast<uint8_t>(unit >> 8));
    }
    b.push_back(0);
    b.push_back(0);
}

/// 0xDF (variable): u32 serial, u16 type, u16 entry count, the entries. No entries removes the type.
inline Bytes BuffPacket(uint32_t serial, uint16_t type, const std::vector<BuffEntryBytes>& entries) {
    Bytes b = {0xDF, 0, 0};
    Put32(b, serial);
    Put16(b, type);
    Put16(b, static_cast<uint16_t>(entries.size()));
    for (const BuffEntryBytes& entry : entries) {
        Put16(b, entry.iconA);
        Put16(b, entry.iconB);
        Put16(b, entry.masterId);
        Put16(b, 0);                           // a value the client keeps and does not use
        b.insert(b.end(), {0, 0, 0, 0});       // a byte and three flags, likewise
        Put16(b, entry.seconds);
        b.insert(b.end(), 3, 0);
        Put32(b, entry.title);
        Put32(b, entry.description);
        Put32(b, entry.extra);
        PutBuffText(b, entry.titleArgs);
        PutBuffText(b, entry.descriptionArgs);
        PutBuffText(b, entry.extraArgs);
    }
    return Close(b);
}

}  // namespace TestSupport
