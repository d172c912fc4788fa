// The client's general-information requests and their neighbours.
#include "net/general_info_requests.h"

#include <cstring>

#include "net/game_connection.h"

namespace {

// Assembles small client requests and puts them on the wire. The Build functions only fill a
// buffer the caller provides, so their result can be inspected or sent separately; the Send
// functions build in a stack buffer and pass it to SendPacket at once. Requests with a sub-command
// all start through BeginGeneralInfoPacket, which writes the sub-command before any payload. Two
// senders first check that a main connection exists, the others leave that to SendPacket.
constexpr uint8_t kGeneralInfoId = 0xBF;
constexpr uint16_t kQuestArrow = 7;
constexpr uint16_t kFirstSpecial = 9;
constexpr uint16_t kSecondSpecial = 10;
constexpr uint16_t kStatusBarClosed = 12;
constexpr uint16_t kHouseDesign = 30;
constexpr uint16_t kRaceChange = 0x2A;
constexpr int kRaceChangeValues = 5;
constexpr uint8_t kEscalationType = 0xF7;

// Counts UTF-16 units before the terminating 0, so a surrogate pair counts as two; null counts as
// 0.
uint32_t UnitCount(const char16_t* text) {
    uint32_t n = 0;
    while (text != nullptr && text[n] != 0)
        ++n;
    return n;
}

// For requests that are complete with their sub-command: 3 header bytes and 2 more, 5 of the 8
// available.
void SendBare(uint16_t subCommand) {
    PacketBuffer<8> packet;
    BeginGeneralInfoPacket(packet, subCommand);
    SendPacket(packet);
}

}  // namespace

void BeginGeneralInfoPacket(OutPacket& packet, uint16_t subCommand) {
    PacketBegin(packet, kGeneralInfoId);
    PacketWriteU16(packet, subCommand);
}

void SendQuestArrowClick(uint8_t rightClick) {
    if (GetMainConnection() == nullptr) return;
    PacketBuffer<8> packet;
    BeginGeneralInfoPacket(packet, kQuestArrow);
    PacketWriteU8(packet, rightClick);
    SendPacket(packet);
}

void SendFirstCombatSpecial() { SendBare(kFirstSpecial); }

void SendSecondCombatSpecial() { SendBare(kSecondSpecial); }

void SendStatusBarClosed(uint32_t serial) {
    if (GetMainConnection() == nullptr) return;
    PacketBuffer<16> packet;
    BeginGeneralInfoPacket(packet, kStatusBarClosed);
    PacketWriteU32(packet, serial);
    SendPacket(packet);
}

void BuildRaceChangeReply(OutPacket& packet, const uint16_t* values) {
    BeginGeneralInfoPacket(packet, kRaceChange);
    // A null pointer means cancel and leaves the sub-command alone in the packet; otherwise
    // exactly five values are read, so the array must hold that many.
    if (values == nullptr) return;
    for (int i = 0; i < kRaceChangeValues; ++i) PacketWriteU16(packet, values[i]);
}

void SendRaceChangeReply(const uint16_t* values) {
    PacketBuffer<32> packet;
    BuildRaceChangeReply(packet, values);
    SendPacket(packet);
}

void SendHouseDesignRequest(uint32_t houseSerial) {
    PacketBuffer<16> packet;
    BeginGeneralInfoPacket(packet, kHouseDesign);
    PacketWriteU32(packet, houseSerial);
    SendPacket(packet);
}

void BuildSkillLockPacket(OutPacket& packet, uint16_t skill, uint8_t lock) {
    PacketBegin(packet, 0x3A);
    PacketWriteU16(packet, skill);
    PacketWriteU8(packet, lock);
}

void BuildPacket2C(OutPacket& packet, uint8_t value) {
    PacketBegin(packet, 0x2C);
    PacketWriteU8(packet, value);
}

void BuildEscalationRequestPacket(OutPacket& packet, const char* text, const char* name,
                                  const char16_t* first, const char16_t* second) {
    // Null texts become empty ones, because strlen needs a real string; an empty text still sends
    // its NUL.
    if (text == nullptr) text = "";
    if (name == nullptr) name = "";
    PacketBegin(packet, 0x12);
    PacketWriteU8(packet, kEscalationType);
    PacketWriteBytes(packet, text, static_cast<uint32_t>(std::strlen(text) + 1));
    const uint32_t nameLength = static_cast<uint32_t>(std::strlen(name));
    PacketWriteU16(packet, static_cast<uint16_t>(nameLength));
    PacketWriteBytes(packet, name, nameLength);
    const char16_t kEmpty[1] = {0};
    for (const char16_t* part : {first, second}) {
        if (part == nullptr) part = kEmpty;
        // The terminator is included and the count sent is in bytes: "Hi" gives 3 units and a
        // count of 6, while a null or empty part gives 1 unit and a count of 2.
        const uint32_t units = UnitCount(part) + 1;
        PacketWriteU16(packet, static_cast<uint16_t>(2 * units));
        PacketWriteChars16(packet, part, units);
    }
}

bool IsMainConnectionDelivery() {
    const CConnectionRecord* record = GetCurrentRecord();
    // Outside a poll or dispatch there is no current record, and that counts as the main
    // connection, as does a record without a socket.
    return record == nullptr || record->socket == nullptr || record->socket == GetMainConnection();
}
