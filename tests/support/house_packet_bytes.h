// House design (0xD8) and transfer log (0xDB) packets as a server writes them, for tests, fuzz seeds and
// benchmarks.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/packet_bytes.h"

namespace TestSupport {

/// zlib's one-call compression of the bytes.
inline Bytes Deflate(const Bytes& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    if (compress(out.data(), &size, raw.data(), static_cast<uLong>(raw.size())) != Z_OK) return {};
    out.resize(size);
    return out;
}

/// 0xD8 with the seven fields; the data length field says `data.size()` unless `statedLength` is given.
inline Bytes HouseDesignPacket(uint8_t encoding, uint8_t acknowledge, uint32_t serial, uint32_t revision,
                               uint16_t count, const Bytes& data, int32_t statedLength = -1) {
    Bytes b{0xD8, 0, 0, encoding, acknowledge};
    Put32(b, serial);
    Put32(b, revision);
    Put16(b, count);
    Put16(b, static_cast<uint16_t>(statedLength >= 0 ? statedLength : static_cast<int32_t>(data.size())));
    b.insert(b.end(), data.begin(), data.end());
    return Close(b);
}

/// A positioned entry {u16 graphic, i8 x, i8 y, i8 z} (plain lists and plane kind 0).
inline void PutDesignEntry(Bytes& b, uint16_t graphic, int8_t x, int8_t y, int8_t z) {
    Put16(b, graphic);
    b.push_back(static_cast<uint8_t>(x));
    b.push_back(static_cast<uint8_t>(y));
    b.push_back(static_cast<uint8_t>(z));
}

/// The data of encoding 1: u16 inflated length, u16 compressed length, the zlib block.
inline Bytes CompressedListData(const Bytes& list) {
    const Bytes packed = Deflate(list);
    Bytes b;
    Put16(b, static_cast<uint16_t>(list.size()));
    Put16(b, static_cast<uint16_t>(packed.size()));
    b.insert(b.end(), packed.begin(), packed.end());
    return b;
}

/// One plane of encoding 3: its four header bytes and its zlib block (`raw` at most 4095 bytes).
inline Bytes DesignPlane(uint8_t kind, uint8_t index, const Bytes& raw) {
    const Bytes packed = Deflate(raw);
    const uint32_t inflated = static_cast<uint32_t>(raw.size());
    const uint32_t compressed = static_cast<uint32_t>(packed.size());
    Bytes b{static_cast<uint8_t>(kind << 4 | (index & 0x0F)), static_cast<uint8_t>(inflated),
            static_cast<uint8_t>(compressed), static_cast<uint8_t>((inflated >> 8) << 4 | (compressed >> 8))};
    b.insert(b.end(), packed.begin(), packed.end());
    return b;
}

/// The data of encoding 3: the plane count and the planes.
inline Bytes DesignPlanesData(const std::vector<Bytes>& planes) {
    Bytes b{static_cast<uint8_t>(planes.size())};
    for (const Bytes& plane : planes) b.insert(b.end(), plane.begin(), plane.end());
    return b;
}

// ---- The transfer log ----

inline void Put32Little(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

/// A transfer log entry: a number with its UTF-16 little-endian arguments, or a crate (number 0, u16).
struct TransferEntry {
    uint32_t number = 0;
    std::u16string arguments;
};
/// A closing zero (4 bytes) is added when `closed` is set.
struct TransferItem {
    uint32_t id = 0;
    std::vector<TransferEntry> entries;
    bool closed = false;
};

inline Bytes TransferItemBytes(const TransferItem& item) {
    Bytes entries;
    for (const TransferEntry& entry : item.entries) {
        Put32(entries, entry.number);
        if (entry.number != 0) {
            Put16(entries, static_cast<uint16_t>(entry.arguments.size() * 2));
            for (char16_t unit : entry.arguments) {
                entries.push_back(static_cast<uint8_t>(unit));
                entries.push_back(static_cast<uint8_t>(unit >> 8));
            }
        } else {
            Put16(entries, 0);
        }
    }
    if (item.closed) Put32(entries, 0);
    Bytes b;
    Put32Little(b, item.id);
    Put32Little(b, static_cast<uint32_t>(entries.size()));
    b.insert(b.end(), entries.begin(), entries.end());
    return b;
}

/// 0xDB: marker, total (16 + the items' bytes unless given), transfer id, two unused words, the items.
inline Bytes TransferLogPacket(uint32_t transferId, const std::vector<TransferItem>& items, uint32_t marker = 187,
                               int64_t total = -1) {
    Bytes body;
    for (const TransferItem& item : items) {
        const Bytes bytes = TransferItemBytes(item);
        body.insert(body.end(), bytes.begin(), bytes.end());
    }
    Bytes b{0xDB, 0, 0};
    Put32(b, marker);
    Put32(b, static_cast<uint32_t>(total >= 0 ? total : 16 + static_cast<int64_t>(body.size())));
    Put32Little(b, transferId);
    Put32Little(b, 0);
    Put32Little(b, 0);
    b.insert(b.end(), body.begin(), body.end());
    return Close(b);
}

}  // namespace TestSupport
