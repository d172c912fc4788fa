// The packets the login sends.
#include "net/login_packets.h"

#include <cstring>

#include "net/game_connection.h"

namespace {

// Turns login values into the bytes of single packets in a buffer the caller owns. Each builder
// starts the packet with PacketBegin and its id, then appends fields in the order they travel, so
// swapping two writes changes the layout even when the total size stays the same. Names and
// passwords go through one helper that makes every text 30 bytes wide. Nothing is sent here: the
// caller sends the packet, then can clear it with WipePacketBytes.
constexpr uint32_t kTextFieldSize = 30;

// Writes a text into a fixed-width NUL-padded field (cut to the field) and wipes the copy.
void WriteTextField(OutPacket& packet, const char* text, uint32_t width) {
    // Starts all zero, which supplies the padding: "abc" in a 30-byte field becomes 3 letters and
    // 27 zeros. The width must not exceed these 64 bytes, because width bytes are read back out.
    uint8_t field[64] = {};
    size_t length = 0;
    // A null text gives an all-zero field. A text of 30 or more characters fills the field and
    // leaves no NUL in it.
    while (text != nullptr && length < width && text[length] != '\0')
        ++length;
    if (length > 0) std::memcpy(field, text, length);
    PacketWriteBytes(packet, field, width);
    // Writes through volatile must be kept by the compiler; a plain memset of a local about to die
    // could be dropped.
    volatile uint8_t* wipe = field;
    for (size_t i = 0; i < sizeof(field); ++i)
        wipe[i] = 0;
}

}  // namespace

void WipePacketBytes(OutPacket& packet) {
    volatile uint8_t* bytes = packet.Data();
    // Runs over the whole capacity, not just the written part, so the packet's content must have
    // been taken before this call.
    for (uint32_t i = 0; i < packet.Capacity(); ++i)
        bytes[i] = 0;
}

void BuildAccountLoginPacket(OutPacket& packet, const char* account, const char* password, uint8_t flag) {
    PacketBegin(packet, 0x80);
    WriteTextField(packet, account, kTextFieldSize);
    WriteTextField(packet, password, kTextFieldSize);
    PacketWriteU8(packet, flag);
}

void BuildSelectServerPacket(OutPacket& packet, uint16_t shardId) {
    PacketBegin(packet, 0xA0);
    PacketWriteU16(packet, shardId);
}

void BuildGameLoginPacket(OutPacket& packet, uint32_t key, const char* account, const char* password) {
    PacketBegin(packet, 0x91);
    PacketWriteU32(packet, key);
    WriteTextField(packet, account, kTextFieldSize);
    WriteTextField(packet, password, kTextFieldSize);
}

void BuildCharacterPlayPacket(OutPacket& packet, const char* name, const uint8_t (&record)[kClientRecordSize],
                              uint32_t slot) {
    PacketBegin(packet, 0x5D);
    PacketWriteU32(packet, kPlayRequestMark);
    WriteTextField(packet, name, kTextFieldSize);
    PacketWriteBytes(packet, record, kClientRecordSize);
    PacketWriteU32(packet, slot);
    PacketWriteU32(packet, GetLocalIPv4Address());
}

// The size adds up as 10 bytes up to the name, 60 for name and client block, 12 single bytes, 10
// for hues and styles, 2 + 8 + 4 for the rest: 106.
void BuildCreateCharacterPacket(OutPacket& packet, const NewCharacterRecord& character,
                                const uint8_t (&record)[kClientRecordSize]) {
    PacketBegin(packet, 0xF8);
    PacketWriteU32(packet, kPlayRequestMark);
    PacketWriteU16(packet, 0xFFFF);
    PacketWriteU16(packet, 0xFFFF);
    PacketWriteU8(packet, 0);
    // One byte longer than the record's name, so the copy ends in a NUL even when all 30 bytes are
    // used.
    char name[sizeof(character.name) + 1] = {};
    std::memcpy(name, character.name, sizeof(character.name));
    WriteTextField(packet, name, kTextFieldSize);
    // The profession is not read from the character here; it travels only if the caller has put it
    // in this block.
    PacketWriteBytes(packet, record, kClientRecordSize);
    // With sex 0 or 1 each pair gets its own value: race 1, sex 1 gives 3.
    PacketWriteU8(packet, static_cast<uint8_t>(2 * character.race + character.sex));
    PacketWriteU8(packet, character.strength);
    PacketWriteU8(packet, character.dexterity);
    PacketWriteU8(packet, character.intelligence);
    for (const auto& skill : character.skills) {
        PacketWriteU8(packet, skill[0]);
        PacketWriteU8(packet, skill[1]);
    }
    for (uint16_t value : {character.skinHue, character.hairStyle, character.hairHue, character.facialStyle,
                           character.facialHue}) {
        PacketWriteU16(packet, value);
    }
    PacketWriteU8(packet, character.shardIndex);
    PacketWriteU8(packet, character.startLocation);
    PacketWriteU32(packet, character.slot);
    PacketWriteU32(packet, GetLocalIPv4Address());
    PacketWriteU16(packet, character.shirtHue);
    PacketWriteU16(packet, character.pantsHue);
}

void BuildDeleteCharacterPacket(OutPacket& packet, const char* password, uint32_t slot) {
    PacketBegin(packet, 0x83);
    WriteTextField(packet, password, kTextFieldSize);
    PacketWriteU32(packet, slot);
    PacketWriteU32(packet, GetLocalIPv4Address());
}

void BuildChangePasswordPacket(OutPacket& packet, const char* oldPassword, const char* newPassword,
                               uint32_t slot) {
    PacketBegin(packet, 0x84);
    WriteTextField(packet, oldPassword, kTextFieldSize);
    WriteTextField(packet, newPassword, kTextFieldSize);
    PacketWriteU32(packet, slot);
    PacketWriteU32(packet, GetLocalIPv4Address());
}

void BuildKeepAlivePacket(OutPacket& packet, uint8_t value) {
    PacketBegin(packet, 0x73);
    PacketWriteU8(packet, value);
}

void BuildPacket01(OutPacket& packet) {
    PacketBegin(packet, 0x01);
    PacketWriteU32(packet, 0xFFFFFFFFu);
}

void BuildLogoutPacket(OutPacket& packet) {
    PacketBegin(packet, 0xD1);
    PacketWriteU8(packet, 1);
}

void BuildClientVersionPacket(OutPacket& packet, const char* version) {
    PacketBegin(packet, 0xBD);
    // strlen needs a real string, so a null version is sent as a lone NUL.
    const char* text = version != nullptr ? version : "";
    PacketWriteBytes(packet, text, static_cast<uint32_t>(std::strlen(text) + 1));
}
