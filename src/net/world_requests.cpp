// Requests of the world: their builders.
#include "net/world_requests.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kStatusRequestMark = 0xEDEDEDEDu;
constexpr uint8_t kGeneralInformationId = 0xBF;
constexpr uint16_t kWindowSizeSubCommand = 5;
constexpr uint16_t kLanguageSubCommand = 11;
constexpr uint16_t kClientInformationSubCommand = 15;
constexpr uint8_t kClientInformationByte = 0x0A;
// The count of a list goes out as one byte, so 255 is the longest list it can describe; 256
// entries would be announced as 0.
constexpr size_t kMostListEntries = 255;

// Shared opening of the 0xBF requests: the id, then the sub-command as a u16. The caller appends
// its own fields afterwards, so this has to run before any other write to the packet.
void BeginGeneralRequest(OutPacket& packet, uint16_t subCommand) {
    PacketBegin(packet, kGeneralInformationId);
    PacketWriteU16(packet, subCommand);
}

}  // namespace

void BuildAttackPacket(OutPacket& packet, uint32_t serial) {
    PacketBegin(packet, 0x05);
    PacketWriteU32(packet, serial);
}

void BuildDoubleClickPacket(OutPacket& packet, uint32_t serial) {
    PacketBegin(packet, 0x06);
    PacketWriteU32(packet, serial);
}

void BuildSingleClickPacket(OutPacket& packet, uint32_t serial) {
    PacketBegin(packet, 0x09);
    PacketWriteU32(packet, serial);
}

void BuildPickUpPacket(OutPacket& packet, uint32_t serial, uint16_t amount) {
    PacketBegin(packet, 0x07);
    PacketWriteU32(packet, serial);
    PacketWriteU16(packet, amount);
}

void BuildDropItemPacket(OutPacket& packet, uint32_t serial, uint16_t x, uint16_t y, int8_t z,
                         uint32_t containerSerial) {
    PacketBegin(packet, 0x08);
    PacketWriteU32(packet, serial);
    PacketWriteU16(packet, x);
    PacketWriteU16(packet, y);
    // The cast keeps the bit pattern of a negative height: z = -5 goes out as 0xFB.
    PacketWriteU8(packet, static_cast<uint8_t>(z));
    // This constant byte holds its place between z and the container serial; without it the serial
    // would start one byte early and the packet would be 14 bytes instead of 15.
    PacketWriteU8(packet, 0xFF);
    PacketWriteU32(packet, containerSerial);
}

void BuildEquipRequestPacket(OutPacket& packet, uint32_t serial, uint8_t layer, uint32_t mobileSerial) {
    PacketBegin(packet, 0x13);
    PacketWriteU32(packet, serial);
    PacketWriteU8(packet, layer);
    PacketWriteU32(packet, mobileSerial);
}

// The id and the serial make 5 of the packet's 7 bytes; the other two are its length, which is not
// written here.
void BuildNameRequestPacket(OutPacket& packet, uint32_t serial) {
    PacketBegin(packet, 0x98);
    PacketWriteU32(packet, serial);
}

// The list is taken by value, so cutting it below changes only this function's copy. An empty list
// still makes a packet, with a count of 0 and no serials.
void BuildEquipItemsPacket(OutPacket& packet, std::vector<uint32_t> serials) {
    // The cut comes before the count is written, so that count and entries agree: 300 serials go
    // out as a count of 255 and the first 255 of them, and the other 45 are dropped without
    // notice.
    if (serials.size() > kMostListEntries) serials.resize(kMostListEntries);
    PacketBegin(packet, 0xEC);
    PacketWriteU8(packet, static_cast<uint8_t>(serials.size()));
    for (uint32_t serial : serials)
        PacketWriteU32(packet, serial);
}

void BuildUnequipLayersPacket(OutPacket& packet, std::vector<uint16_t> layers) {
    // Same limit as for the serials, since this count is one byte too; a full list then carries
    // 255 × 2 = 510 bytes of layers.
    if (layers.size() > kMostListEntries) layers.resize(kMostListEntries);
    PacketBegin(packet, 0xED);
    PacketWriteU8(packet, static_cast<uint8_t>(layers.size()));
    for (uint16_t layer : layers)
        PacketWriteU16(packet, layer);
}

void BuildStatusRequestPacket(OutPacket& packet, uint8_t type, uint32_t serial) {
    PacketBegin(packet, 0x34);
    PacketWriteU32(packet, kStatusRequestMark);
    PacketWriteU8(packet, type);
    PacketWriteU32(packet, serial);
}

void BuildTipRequestPacket(OutPacket& packet, uint16_t tip, uint8_t direction) {
    PacketBegin(packet, 0xA7);
    PacketWriteU16(packet, tip);
    PacketWriteU8(packet, direction);
}

void BuildWindowSizeRequestPacket(OutPacket& packet, uint32_t width, uint32_t height) {
    BeginGeneralRequest(packet, kWindowSizeSubCommand);
    PacketWriteU32(packet, width);
    PacketWriteU32(packet, height);
}

void BuildLanguageRequestPacket(OutPacket& packet, const char* languageCode) {
    BeginGeneralRequest(packet, kLanguageSubCommand);
    // Zero-filled so that short codes are padded and the last byte is the NUL: "en" goes out as
    // 'e', 'n', 0, 0.
    uint8_t code[4] = {};
    // Stopping at 3 keeps code[3] zero. The null test precedes the indexing, so a null code sends
    // four zero bytes, and the stop at the NUL keeps a short code from being read past its end.
    for (size_t i = 0; i < 3 && languageCode != nullptr && languageCode[i] != '\0'; ++i)
        code[i] = static_cast<uint8_t>(languageCode[i]);
    PacketWriteBytes(packet, code, sizeof(code));
}

void BuildClientInformationPacket(OutPacket& packet, uint32_t mapFileBits) {
    BeginGeneralRequest(packet, kClientInformationSubCommand);
    PacketWriteU8(packet, kClientInformationByte);
    PacketWriteU32(packet, mapFileBits);
}

// Both results are zeroed first, so every early return leaves them defined. "800x600" gives 800
// and 600, "800" gives 800 and 0.
void ParseWindowSize(const char* text, uint32_t& width, uint32_t& height) {
    width = 0;
    height = 0;
    if (text == nullptr) return;
    char* end = nullptr;
    // `end` is left at the first character that is not part of the number. With no digits it stays
    // at the start of the text, so "x600" gives width 0 and still reads the height.
    width = static_cast<uint32_t>(std::strtoul(text, &end, 10));
    // The separator must follow the width directly: in "800 x 600" `end` points at the space, so
    // the height stays 0.
    if (end == nullptr || (*end != 'x' && *end != 'X')) return;
    // `end` is at the separator, so `end + 1` is at worst the terminating NUL; "800x" therefore
    // reads an empty number, which is 0.
    height = static_cast<uint32_t>(std::strtoul(end + 1, nullptr, 10));
}

void SendAttackRequest(uint32_t serial) {
    PacketBuffer<8> packet;
    BuildAttackPacket(packet, serial);
    SendPacket(packet);
}

void SendDoubleClickRequest(uint32_t serial) {
    PacketBuffer<8> packet;
    BuildDoubleClickPacket(packet, serial);
    SendPacket(packet);
}

void SendSingleClickRequest(uint32_t serial) {
    PacketBuffer<8> packet;
    BuildSingleClickPacket(packet, serial);
    SendPacket(packet);
}

void SendNameRequest(uint32_t serial) {
    PacketBuffer<8> packet;
    BuildNameRequestPacket(packet, serial);
    SendPacket(packet);
}

void SendStatusRequest(uint8_t type, uint32_t serial) {
    // This request takes 1 + 4 + 1 + 4 = 10 bytes, more than the 8 that suffice for the requests
    // above.
    PacketBuffer<16> packet;
    BuildStatusRequestPacket(packet, type, serial);
    SendPacket(packet);
}

void SendPickUpRequest(uint32_t serial, uint16_t amount) {
    PacketBuffer<8> packet;
    BuildPickUpPacket(packet, serial, amount);
    SendPacket(packet);
}

void SendDropRequest(uint32_t serial, uint16_t x, uint16_t y, int8_t z, uint32_t containerSerial) {
    PacketBuffer<16> packet;
    BuildDropItemPacket(packet, serial, x, y, z, containerSerial);
    SendPacket(packet);
}

void SendEquipRequest(uint32_t serial, uint8_t layer, uint32_t mobileSerial) {
    PacketBuffer<16> packet;
    BuildEquipRequestPacket(packet, serial, layer, mobileSerial);
    SendPacket(packet);
}
