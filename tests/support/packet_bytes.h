// Packet bytes as a server writes them, for tests: big-endian fields, fixed-width texts, variable lengths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "net/packet_codec.h"

namespace TestSupport {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}

inline void Put32(Bytes& b, uint32_t v) {
    Put16(b, static_cast<uint16_t>(v >> 16));
    Put16(b, static_cast<uint16_t>(v));
}

/// An IPv4 address (host order) as a shard list entry carries it: the four bytes low byte first, so that
/// 127.0.0.1 goes out as 01 00 00 7F.
inline void PutShardAddress(Bytes& b, uint32_t address) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(address >> (8 * i)));
}

/// The text in a field of exactly width bytes, zero-padded or cut.
inline void PutText(Bytes& b, const std::string& text, size_t width) {
    for (size_t i = 0; i < width; ++i) b.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

/// Sets a variable packet's length field (bytes 1-2) to its size.
inline Bytes& Close(Bytes& b) {
    b[1] = static_cast<uint8_t>(b.size() >> 8);
    b[2] = static_cast<uint8_t>(b.size());
    return b;
}

inline PacketView View(const Bytes& b) { return {b.data(), static_cast<uint32_t>(b.size())}; }

// ---- World packets as a game server writes them ----

/// 0x1B (37): the login confirmation.
inline Bytes LoginConfirmPacket(uint32_t serial, uint16_t body, uint16_t x, uint16_t y, uint16_t z,
                                uint8_t direction, uint8_t viewByte = 0, uint16_t areaWidth = 7168,
                                uint16_t areaHeight = 4096) {
    Bytes b = {0x1B};
    Put32(b, serial);
    Put32(b, 0);
    Put16(b, body);
    Put16(b, x);
    Put16(b, y);
    Put16(b, z);
    b.push_back(direction);
    b.push_back(viewByte);
    Put32(b, 0);
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, areaWidth);
    Put16(b, areaHeight);
    b.resize(37, 0);
    return b;
}

/// The fields of 0x1A; each optional field is sent only when it is set (and its flag bit with it).
struct WorldItemFields {
    uint32_t serial = 0;
    uint16_t graphic = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    int8_t z = 0;
    std::optional<uint16_t> amount;
    std::optional<uint8_t> increment;
    std::optional<uint8_t> direction;
    std::optional<uint16_t> hue;
    std::optional<uint8_t> flags;
};
inline Bytes WorldItemPacket(const WorldItemFields& f) {
    Bytes b = {0x1A, 0, 0};
    Put32(b, f.serial | (f.amount ? 0x80000000u : 0));
    Put16(b, static_cast<uint16_t>(f.graphic | (f.increment ? 0x8000 : 0)));
    if (f.increment) b.push_back(*f.increment);
    if (f.amount) Put16(b, *f.amount);
    Put16(b, static_cast<uint16_t>(f.x | (f.direction ? 0x8000 : 0)));
    Put16(b, static_cast<uint16_t>(f.y | (f.hue ? 0x8000 : 0) | (f.flags ? 0x4000 : 0)));
    if (f.direction) b.push_back(*f.direction);
    b.push_back(static_cast<uint8_t>(f.z));
    if (f.hue) Put16(b, *f.hue);
    if (f.flags) b.push_back(*f.flags);
    return Close(b);
}

/// A world-object record: 0xF3's body after its id, and one record of a batch (0xF7).
struct WorldObjectFields {
    uint8_t kind = 0;
    uint32_t serial = 0;
    uint16_t graphic = 0;
    uint8_t increment = 0;
    uint16_t amount = 1;
    uint16_t secondAmount = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    int8_t z = 0;
    uint8_t direction = 0;
    uint16_t hue = 0;
    uint8_t flags = 0;
    uint16_t finalWord = 0;
};
inline void PutWorldObjectRecord(Bytes& b, const WorldObjectFields& f) {
    b.push_back(0xF3);
    Put16(b, 1);
    b.push_back(f.kind);
    Put32(b, f.serial);
    Put16(b, f.graphic);
    b.push_back(f.increment);
    Put16(b, f.amount);
    Put16(b, f.secondAmount);
    Put16(b, f.x);
    Put16(b, f.y);
    b.push_back(static_cast<uint8_t>(f.z));
    b.push_back(f.direction);
    Put16(b, f.hue);
    b.push_back(f.flags);
    Put16(b, f.finalWord);
}
/// 0xF3 (26).
inline Bytes WorldObjectPacket(const WorldObjectFields& f) {
    Bytes b;
    PutWorldObjectRecord(b, f);
    return b;
}
/// 0xF7: a count (the records' number unless given) and the records.
inline Bytes WorldObjectBatchPacket(const std::vector<WorldObjectFields>& records,
                                    std::optional<uint16_t> count = std::nullopt) {
    Bytes b = {0xF7, 0, 0};
    Put16(b, count.value_or(static_cast<uint16_t>(records.size())));
    for (const WorldObjectFields& f : records)
        PutWorldObjectRecord(b, f);
    return Close(b);
}

/// One record of 0x25 and 0x3C.
struct ContentFields {
    uint32_t serial = 0;
    uint16_t graphic = 0;
    uint8_t increment = 0;
    uint16_t amount = 1;
    uint16_t x = 0;
    uint16_t y = 0;
    uint32_t container = 0;
    uint16_t hue = 0;
};
inline void PutContentRecord(Bytes& b, const ContentFields& f) {
    Put32(b, f.serial);
    Put16(b, f.graphic);
    b.push_back(f.increment);
    Put16(b, f.amount);
    Put16(b, f.x);
    Put16(b, f.y);
    b.push_back(0);
    Put32(b, f.container);
    Put16(b, f.hue);
}
/// 0x25 (21).
inline Bytes ItemIntoContainerPacket(const ContentFields& f) {
    Bytes b = {0x25};
    PutContentRecord(b, f);
    return b;
}
/// 0x3C: a count (the records' number unless given) and the records.
inline Bytes ContainerContentsPacket(const std::vector<ContentFields>& records,
                                     std::optional<uint16_t> count = std::nullopt) {
    Bytes b = {0x3C, 0, 0};
    Put16(b, count.value_or(static_cast<uint16_t>(records.size())));
    for (const ContentFields& f : records)
        PutContentRecord(b, f);
    return Close(b);
}

/// 0x24 (9).
inline Bytes OpenGumpPacket(uint32_t serial, uint16_t artId) {
    Bytes b = {0x24};
    Put32(b, serial);
    Put16(b, artId);
    Put16(b, 0);
    return b;
}

/// 0x89: the corpse and its (layer, item) entries, with the terminating layer 0 when asked.
inline Bytes CorpseEquipmentPacket(uint32_t corpse, const std::vector<std::pair<uint8_t, uint32_t>>& entries,
                                   bool terminate) {
    Bytes b = {0x89, 0, 0};
    Put32(b, corpse);
    for (const auto& [layer, item] : entries) {
        b.push_back(layer);
        Put32(b, item);
    }
    if (terminate) b.push_back(0);
    return Close(b);
}

/// The head of 0x77, 0x78 and 0xD3.
struct MobileFields {
    uint32_t serial = 0;
    uint16_t body = 400;
    uint16_t x = 0;
    uint16_t y = 0;
    int8_t z = 0;
    uint8_t direction = 0;
    uint16_t hue = 0;
    uint8_t flags = 0;
    uint8_t notoriety = 1;
};
inline void PutMobileHead(Bytes& b, const MobileFields& m) {
    Put32(b, m.serial);
    Put16(b, m.body);
    Put16(b, m.x);
    Put16(b, m.y);
    b.push_back(static_cast<uint8_t>(m.z));
    b.push_back(m.direction);
    Put16(b, m.hue);
    b.push_back(m.flags);
    b.push_back(m.notoriety);
}
/// 0x77 (17).
inline Bytes MobileMovingPacket(const MobileFields& m) {
    Bytes b = {0x77};
    PutMobileHead(b, m);
    return b;
}
/// One worn item of 0x78 and 0xD3.
struct WornFields {
    uint32_t serial = 0;
    uint16_t graphic = 0;
    uint8_t layer = 0;
    uint16_t hue = 0;
};
/// 0x78 (every record with a hue) or 0xD3 (a hue only for a hued record, flagged by graphic bit 0x8000),
/// then the terminating zero serial.
inline Bytes MobileIncomingPacket(uint8_t id, const MobileFields& m, const std::vector<WornFields>& worn) {
    Bytes b = {id, 0, 0};
    PutMobileHead(b, m);
    if (id == 0xD3) {
        Put16(b, 0);
        Put16(b, 0);
        Put16(b, 0);
    }
    for (const WornFields& w : worn) {
        Put32(b, w.serial);
        if (id == 0x78) {
            Put16(b, w.graphic);
            b.push_back(w.layer);
            Put16(b, w.hue);
        } else {
            Put16(b, static_cast<uint16_t>(w.graphic | (w.hue != 0 ? 0x8000 : 0)));
            b.push_back(w.layer);
            if (w.hue != 0) Put16(b, w.hue);
        }
    }
    Put32(b, 0);
    return Close(b);
}
/// 0x2E (15).
inline Bytes WornItemPacket(uint32_t serial, uint16_t graphic, uint8_t increment, uint8_t layer,
                            uint32_t wearer, uint16_t hue) {
    Bytes b = {0x2E};
    Put32(b, serial);
    Put16(b, graphic);
    b.push_back(increment);
    b.push_back(layer);
    Put32(b, wearer);
    Put16(b, hue);
    return b;
}
/// 0x20 (19).
inline Bytes PlayerUpdatePacket(uint32_t serial, uint16_t body, uint16_t hue, uint8_t flags, uint16_t x,
                                uint16_t y, uint8_t direction, int8_t z) {
    Bytes b = {0x20};
    Put32(b, serial);
    Put16(b, body);
    b.push_back(0);
    Put16(b, hue);
    b.push_back(flags);
    Put16(b, x);
    Put16(b, y);
    Put16(b, 0);
    b.push_back(direction);
    b.push_back(static_cast<uint8_t>(z));
    return b;
}
/// 0x4E (6).
inline Bytes PersonalLightPacket(uint32_t serial, int8_t level) {
    Bytes b = {0x4E};
    Put32(b, serial);
    b.push_back(static_cast<uint8_t>(level));
    return b;
}
/// 0x4F (2).
inline Bytes GlobalLightPacket(uint8_t level) { return {0x4F, level}; }

/// 0x98 (variable): the name answer: u32 serial, the name in 30 bytes.
inline Bytes NameAnswerPacket(uint32_t serial, const std::string& name) {
    Bytes b = {0x98, 0, 0};
    Put32(b, serial);
    PutText(b, name, 30);
    return Close(b);
}
/// 0x23 (26).
inline Bytes ItemFlightPacket(uint16_t graphic, uint32_t source, uint16_t sx, uint16_t sy, int8_t sz,
                              uint32_t target, uint16_t tx, uint16_t ty, int8_t tz) {
    Bytes b = {0x23};
    Put16(b, graphic);
    b.push_back(0);
    Put16(b, 0);
    Put16(b, 1);
    Put32(b, source);
    Put16(b, sx);
    Put16(b, sy);
    b.push_back(static_cast<uint8_t>(sz));
    Put32(b, target);
    Put16(b, tx);
    Put16(b, ty);
    b.push_back(static_cast<uint8_t>(tz));
    return b;
}
/// One line of 0x9E; the name length sent is the name's unless given.
struct SellFields {
    uint32_t serial = 0;
    uint16_t graphic = 0;
    uint16_t hue = 0;
    uint16_t amount = 1;
    uint16_t price = 1;
    std::string name;
    std::optional<uint16_t> nameLength;
};
/// 0x9E: the vendor, a count (the lines' number unless given) and the lines.
inline Bytes SellListPacket(uint32_t vendor, const std::vector<SellFields>& lines,
                            std::optional<uint16_t> count = std::nullopt) {
    Bytes b = {0x9E, 0, 0};
    Put32(b, vendor);
    Put16(b, count.value_or(static_cast<uint16_t>(lines.size())));
    for (const SellFields& l : lines) {
        Put32(b, l.serial);
        Put16(b, l.graphic);
        Put16(b, l.hue);
        Put16(b, l.amount);
        Put16(b, l.price);
        Put16(b, l.nameLength.value_or(static_cast<uint16_t>(l.name.size())));
        b.insert(b.end(), l.name.begin(), l.name.end());
    }
    return Close(b);
}

}  // namespace TestSupport
