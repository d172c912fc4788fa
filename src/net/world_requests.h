// Requests of the world: using, looking at, picking up, dropping and wearing objects, names, status and
// skills, tips, the dress lists and the general-information requests of world entry.
#pragma once

#include <cstdint>
#include <vector>

#include "net/packet_codec.h"

// Each builder writes one packet into the caller's buffer (big-endian fields); the caller sends it with
// `SendPacket`. The Send* helpers build into a buffer of their own and queue the packet on the main
// connection.

/// 0x06 (5): u32 serial of the object to use.
void BuildDoubleClickPacket(OutPacket& packet, uint32_t serial);
/// 0x05: the attack request on a mobile.
void BuildAttackPacket(OutPacket& packet, uint32_t serial);
/// 0x09 (5): u32 serial of the object to look at.
void BuildSingleClickPacket(OutPacket& packet, uint32_t serial);
/// 0x07 (7): u32 item serial, u16 amount.
void BuildPickUpPacket(OutPacket& packet, uint32_t serial, uint16_t amount);
/// 0x08 (15): u32 item serial, u16 x, u16 y, i8 z, u8 0xFF, u32 container serial (0xFFFFFFFF for none).
void BuildDropItemPacket(OutPacket& packet, uint32_t serial, uint16_t x, uint16_t y, int8_t z,
                         uint32_t containerSerial);
/// 0x13 (10): u32 item serial, u8 layer, u32 mobile serial.
void BuildEquipRequestPacket(OutPacket& packet, uint32_t serial, uint8_t layer, uint32_t mobileSerial);
/// `BuildEquipPacket`: the same request under the name the windows use.
inline void BuildEquipPacket(OutPacket& packet, uint32_t serial, uint8_t layer, uint32_t mobileSerial) {
    BuildEquipRequestPacket(packet, serial, layer, mobileSerial);
}
/// 0x98 (variable, 7 bytes with its length): u32 serial of the object whose name is wanted.
void BuildNameRequestPacket(OutPacket& packet, uint32_t serial);
/// 0xEC (variable): u8 count, count u32 item serials (at most 255).
void BuildEquipItemsPacket(OutPacket& packet, std::vector<uint32_t> serials);
/// 0xED (variable): u8 count, count u16 layers (at most 255).
void BuildUnequipLayersPacket(OutPacket& packet, std::vector<uint16_t> layers);

/// The request type of 0x34.
inline constexpr uint8_t kStatusRequestStatus = 4;
inline constexpr uint8_t kStatusRequestSkills = 5;
/// 0x34 (10): u32 0xEDEDEDED, u8 request type, u32 serial.
void BuildStatusRequestPacket(OutPacket& packet, uint8_t type, uint32_t serial);
/// 0xA7 (4): u16 tip number, u8 direction flag.
void BuildTipRequestPacket(OutPacket& packet, uint16_t tip, uint8_t direction);

/// 0xBF sub-command 5: u32 width, u32 height.
void BuildWindowSizeRequestPacket(OutPacket& packet, uint32_t width, uint32_t height);
/// 0xBF sub-command 11: the three-letter language code and a NUL (4 bytes; a longer code is cut).
void BuildLanguageRequestPacket(OutPacket& packet, const char* languageCode);
/// 0xBF sub-command 15: u8 0x0A, u32 the bit set of the map files present.
void BuildClientInformationPacket(OutPacket& packet, uint32_t mapFileBits);
/// The two numbers of a window size setting "width" "x" "height" ("800x600"); a number that is missing
/// reads as 0.
void ParseWindowSize(const char* text, uint32_t& width, uint32_t& height);

/// Queues 0x05 for a serial on the main connection.
void SendAttackRequest(uint32_t serial);
/// Queues 0x06 for a serial on the main connection.
void SendDoubleClickRequest(uint32_t serial);
/// Queues 0x09 for a serial on the main connection.
void SendSingleClickRequest(uint32_t serial);
/// Queues 0x98 (the name of the object with the serial) on the main connection.
void SendNameRequest(uint32_t serial);
/// Queues 0x34 on the main connection.
void SendStatusRequest(uint8_t type, uint32_t serial);
/// Queues 0x07 (pick up an amount of an item) on the main connection.
void SendPickUpRequest(uint32_t serial, uint16_t amount);
/// Queues 0x08 (drop the carried item at x, y, z, into or onto the container serial) on the main connection.
void SendDropRequest(uint32_t serial, uint16_t x, uint16_t y, int8_t z, uint32_t containerSerial);
/// Queues 0x13 (wear the carried item on a mobile's layer) on the main connection.
void SendEquipRequest(uint32_t serial, uint8_t layer, uint32_t mobileSerial);
