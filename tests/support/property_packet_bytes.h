// Packet bytes of property lists, context menus and moving multis as a server writes them, for tests, the
// fuzz seeds and the local test shard.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/packet_bytes.h"

namespace TestSupport {

/// One property entry: a text number and its argument text (UTF-16 little-endian on the wire).
struct PropertyEntryBytes {
    uint32_t number = 0;
    std::u16string arguments;
};

/// 0xD6 (variable): u16 format, u32 serial, two unused bytes, u32 revision, the entries, u32 0.
inline Bytes PropertyListPacket(uint32_t serial, uint32_t revision, const std::vector<PropertyEntryBytes>& entries,
                                uint16_t format = 1) {
    Bytes b = {0xD6, 0, 0};
    Put16(b, format);
    Put32(b, serial);
    b.push_back(0);
    b.push_back(0);
    Put32(b, revision);
    for (const PropertyEntryBytes& entry : entries) {
        Put32(b, entry.number);
        Put16(b, static_cast<uint16_t>(entry.arguments.size() * 2));
        for (char16_t unit : entry.arguments) {
            b.push_back(static_cast<uint8_t>(unit));
            b.push_back(static_cast<uint8_t>(unit >> 8));
        }
    }
    Put32(b, 0);
    return Close(b);
}

/// 0xDC (9): u32 serial, u32 revision.
inline Bytes PropertyRevisionPacket(uint32_t serial, uint32_t revision) {
    Bytes b = {0xDC};
    Put32(b, serial);
    Put32(b, revision);
    return b;
}

/// 0xBF sub-command 0x10 as the revision notice: u32 serial, u32 revision.
inline Bytes GeneralPropertyNoticePacket(uint32_t serial, uint32_t revision) {
    Bytes b = {0xBF, 0, 0};
    Put16(b, 0x10);
    Put32(b, serial);
    Put32(b, revision);
    return Close(b);
}

/// One property of an old-style object description: its text number and value (0xFFFF: none).
struct DescribedPropertyBytes {
    uint32_t number = 0;
    uint16_t value = 0xFFFF;
};

/// 0xBF sub-command 0x10 in the old style (servers without property lists): u32 serial, u32 title number,
/// then signed 32-bit codes: -3 with the crafter's name (u16 n, n bytes) when there is one, each property's
/// number with its u16 value, and -1 to end (-4 instead for an unidentified item).
inline Bytes ObjectDescriptionPacket(uint32_t serial, uint32_t title, const std::string& crafter,
                                     const std::vector<DescribedPropertyBytes>& properties,
                                     bool unidentified = false) {
    Bytes b = {0xBF, 0, 0};
    Put16(b, 0x10);
    Put32(b, serial);
    Put32(b, title);
    if (!crafter.empty()) {
        Put32(b, static_cast<uint32_t>(-3));
        Put16(b, static_cast<uint16_t>(crafter.size()));
        b.insert(b.end(), crafter.begin(), crafter.end());
    }
    for (const DescribedPropertyBytes& property : properties) {
        Put32(b, property.number);
        Put16(b, property.value);
    }
    Put32(b, static_cast<uint32_t>(unidentified ? -4 : -1));
    return Close(b);
}

/// One context menu entry as form 1 carries it: tag, text index (from 3000000), flags and the hue for 0x20.
struct ContextEntryBytes {
    uint16_t tag = 0;
    uint16_t textIndex = 0;
    uint16_t flags = 0;
    uint16_t hue = 0;
};

/// 0xBF sub-command 0x14, form 1: u16 1, u32 serial, u8 count, the entries.
inline Bytes ContextMenuPacket(uint32_t serial, const std::vector<ContextEntryBytes>& entries) {
    Bytes b = {0xBF, 0, 0};
    Put16(b, 0x14);
    Put16(b, 1);
    Put32(b, serial);
    b.push_back(static_cast<uint8_t>(entries.size()));
    for (const ContextEntryBytes& entry : entries) {
        Put16(b, entry.tag);
        Put16(b, entry.textIndex);
        Put16(b, entry.flags);
        if ((entry.flags & 0x84) != 0) Put16(b, 0);
        if ((entry.flags & 0x40) != 0) Put16(b, 0);
        if ((entry.flags & 0x20) != 0) Put16(b, entry.hue);
    }
    return Close(b);
}

/// One object a ship carries, with its place at the step's end.
struct CarriedBytes {
    uint32_t serial = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t z = 0;
};

/// 0xF6 (variable): u32 serial, u8 speed, u8 facing, u8 movement direction, u16 x, u16 y, s16 z, u16 count,
/// the carried objects.
inline Bytes MovingMultiPacket(uint32_t serial, uint8_t speed, uint8_t facing, uint8_t direction, uint16_t x,
                               uint16_t y, int16_t z, const std::vector<CarriedBytes>& carried) {
    Bytes b = {0xF6, 0, 0};
    Put32(b, serial);
    b.push_back(speed);
    b.push_back(facing);
    b.push_back(direction);
    Put16(b, x);
    Put16(b, y);
    Put16(b, static_cast<uint16_t>(z));
    Put16(b, static_cast<uint16_t>(carried.size()));
    for (const CarriedBytes& c : carried) {
        Put32(b, c.serial);
        Put16(b, c.x);
        Put16(b, c.y);
        Put16(b, c.z);
    }
    return Close(b);
}

}  // namespace TestSupport
