// The staff help queue's packets as a server writes them, for tests and the local test shard.
#pragma once

#include <cstdint>
#include <string>

#include "support/packet_bytes.h"

namespace TestSupport {

inline constexpr uint32_t kHelpNoPage = 0xFFFFFFFFu;
inline constexpr uint32_t kHelpMessagePage = 0xFFFFFFF0u;

/// One call (0xC3). The defaults are the trader Orla's call 7: stuck on Lakeside for 3661 s.
struct HelpCall {
    uint32_t page = 7;
    uint32_t numberB = 2;
    uint32_t numberA = 1;
    uint32_t serial = 0x200;
    std::string id;    ///< message page only
    uint8_t show = 1;  ///< message page only
    std::string type;  ///< message page only
    std::string name = "Orla";
    std::string shard = "Lakeside";
    uint32_t seconds = 3661;
    uint16_t facet = 0;
    uint32_t x = 1500;
    uint32_t y = 1600;
    uint32_t z = 5;
    uint32_t volume = 3;
    uint32_t rank = 1;
    uint32_t typeCode = 0;
    uint8_t follow = 0;
    std::string language = "enu";
    std::u16string text = u"Stuck.";
    int32_t unitsClaimed = -1;  ///< the text's length field when it should not match the text (-1: it does)
};

/// A u8 length and the bytes.
inline void PutShortText(Bytes& b, const std::string& text) {
    b.push_back(static_cast<uint8_t>(text.size()));
    b.insert(b.end(), text.begin(), text.end());
}

/// 0xC3: 4 bytes not read, the page number and, unless it is -1, the call's fields; the page text low byte
/// first.
inline Bytes HelpCallPacket(const HelpCall& c) {
    Bytes b = {0xC3, 0, 0};
    Put32(b, 0);
    Put32(b, c.page);
    if (c.page == kHelpNoPage) return Close(b);
    Put32(b, c.numberB);
    Put32(b, c.numberA);
    Put32(b, c.serial);
    if (c.page == kHelpMessagePage) {
        PutShortText(b, c.id);
        b.push_back(c.show);
        PutShortText(b, c.type);
    }
    PutShortText(b, c.name);
    Put16(b, 0);
    PutShortText(b, c.shard);
    Put32(b, c.seconds);
    Put16(b, c.facet);
    Put32(b, c.x);
    Put32(b, c.y);
    Put32(b, c.z);
    Put32(b, c.volume);
    Put32(b, c.rank);
    Put32(b, 0);
    Put32(b, c.typeCode);
    b.push_back(c.follow);
    PutText(b, c.language, 3);
    Put16(b, static_cast<uint16_t>(c.unitsClaimed >= 0 ? c.unitsClaimed : static_cast<int32_t>(c.text.size())));
    for (char16_t unit : c.text) {
        b.push_back(static_cast<uint8_t>(unit & 0xFF));
        b.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return Close(b);
}

/// 0xCB: two bytes not read and the count.
inline Bytes HelpQueueCountPacket(uint32_t count) {
    Bytes b = {0xCB, 0, 0};
    Put32(b, count);
    return b;
}

}  // namespace TestSupport
