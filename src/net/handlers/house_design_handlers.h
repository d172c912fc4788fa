// The house design packet 0xD8: a custom house's components in one of four encodings, decoded into a
// design, stored in the house design cache and applied to the house.
#pragma once

#include <cstdint>
#include <vector>

#include "net/packet_codec.h"
#include "world/multi.h"

/// The z of a design level: plane index 1 or 5 → 7, 2 or 6 → 27, 3 or 7 → 47, 4 or 8 → 67, else 0.
int32_t PlaneLevelZ(int32_t planeIndex);

/// The rectangle of the house multi's component offsets, over which a grid plane (kind 2) is laid.
/// A house without components has none, and a grid plane then places nothing.
struct HouseDesignBounds {
    bool valid = false;
    int32_t minX = 0;
    int32_t minY = 0;
    int32_t maxX = 0;
    int32_t maxY = 0;
};

/// The four bytes that head a plane of encoding 3: kind = b0 >> 4, index = b0 & 0x0F, inflated length =
/// ((b3 >> 4) << 8) | b1, compressed length = ((b3 & 0x0F) << 8) | b2.
struct DesignPlaneHeader {
    uint8_t kind = 0;
    uint8_t index = 0;
    uint32_t inflatedLength = 0;
    uint32_t compressedLength = 0;
};
DesignPlaneHeader ReadDesignPlaneHeader(const uint8_t* bytes);

/// A decoded 0xD8. `components` holds at most `count` + 1 entries; entry 0 is always {1, 0, 0, 0, 0} and
/// the decoded components follow with hue 0 and offsets relative to the house.
struct HouseDesign {
    uint8_t encoding = 0;
    uint8_t acknowledge = 0;
    uint32_t serial = 0;
    uint32_t revision = 0;
    uint16_t count = 0;
    std::vector<DesignEntry> components;
};

/// Reads the seven fields and decodes the data by the encoding. The server's lengths are bounded by what
/// arrived: a data or compressed length past the packet's end takes the bytes present, inflating stops at
/// the stated inflated length, and components past the capacity are dropped. False (nothing decoded) when
/// the seven fields themselves are not all there.
bool DecodeHouseDesign(PacketView packet, const HouseDesignBounds& bounds, HouseDesign& design);

/// The bounds of the house's multi definition (its components' x and y); none for an object that is no
/// multi with a definition.
HouseDesignBounds HouseBoundsOf(const CItem& house);

/// 0xD8: an unknown house is dropped. Otherwise the design replaces the house's cached one at the front
/// of the cache and is applied; the design tool on this house with the player inside refreshes; a set
/// acknowledge flag sends 0xD7 command 15 from the player.
void HandleHouseDesignPacket(PacketView packet);
