// The party requests of sub-command 6 of the general-information packet.
#include "net/party_requests.h"

#include "base/wide_string.h"

// Fills and sends the party requests. Each sender puts a packet buffer on the stack, has
// BeginParty write the prefix they share, adds a serial, a text or the loot flag, and hands the
// result to SendPacket. The text builder writes a text of whatever length it gets, so the two
// message senders shorten the caller's text first.
uint8_t PartyCanLoot = 0;
uint32_t PartyInviter = 0;

namespace {

constexpr uint8_t kGeneralInfoPacket = 0xBF;
/// The byte count past which a text is cut: twice the units plus the fixed fields must stay within it.
constexpr int32_t kPartyTextBytes = 241;

void BeginParty(OutPacket& packet, PartyAction action) {
    PacketBegin(packet, kGeneralInfoPacket);
    PacketWriteU16(packet, kPartySubCommand);
    PacketWriteU8(packet, static_cast<uint8_t>(action));
}

/// Cuts the text in place when twice its length plus the fixed bytes exceeds the room of one request.
void CutPartyText(char16_t* text, int32_t fixedBytes, int32_t keep) {
    if (text == nullptr) return;
    // The text is longer than `keep` whenever this holds, so the write stays inside it. For a
    // private message, 116 units give 2 * 116 + 8 = 240 and stay whole; 117 give 242, and unit 116
    // becomes 0.
    if (2 * WideStrLen(text) + fixedBytes > kPartyTextBytes) text[keep] = 0;
}

void Send(OutPacket& packet) { SendPacket(packet); }

}  // namespace

void BuildPartySerialPacket(OutPacket& packet, PartyAction action, uint32_t serial) {
    BeginParty(packet, action);
    PacketWriteU32(packet, serial);
}

void BuildPartyTextPacket(OutPacket& packet, PartyAction action, uint32_t memberSerial, const char16_t* text) {
    BeginParty(packet, action);
    // Other actions ignore memberSerial, which is why SendPartyMessage can pass 0.
    if (action == PartyAction::TellMember) PacketWriteU32(packet, memberSerial);
    // A null text is written like an empty one: just the 0 unit below.
    for (const char16_t* unit = text != nullptr ? text : u""; *unit != 0; ++unit) PacketWriteU16(packet, *unit);
    PacketWriteU16(packet, 0);
}

void SendPartyAddMember(uint32_t serial) {
    PacketBuffer<16> packet;
    BuildPartySerialPacket(packet, PartyAction::AddMember, serial);
    Send(packet);
}

void SendPartyRemoveMember(uint32_t serial) {
    PacketBuffer<16> packet;
    BuildPartySerialPacket(packet, PartyAction::RemoveMember, serial);
    Send(packet);
}

void SendPartyPrivateMessage(char16_t* text, uint32_t memberSerial) {
    CutPartyText(text, 8, kPartyTellMemberUnits);
    PacketBuffer<512> packet;
    BuildPartyTextPacket(packet, PartyAction::TellMember, memberSerial, text);
    Send(packet);
}

void SendPartyMessage(char16_t* text) {
    CutPartyText(text, 4, kPartyTellAllUnits);
    PacketBuffer<512> packet;
    BuildPartyTextPacket(packet, PartyAction::TellAll, 0, text);
    Send(packet);
}

void SendPartyLootPermission() {
    PacketBuffer<16> packet;
    BeginParty(packet, PartyAction::LootPermission);
    PacketWriteU8(packet, PartyCanLoot);
    Send(packet);
}

void SendPartyAccept(uint32_t inviter) {
    PacketBuffer<16> packet;
    BuildPartySerialPacket(packet, PartyAction::Accept, inviter);
    Send(packet);
    // Goes out as a second packet after the accept, with the value PartyCanLoot has at that
    // moment.
    SendPartyLootPermission();
}

void SendPartyDecline(uint32_t inviter) {
    PacketBuffer<16> packet;
    BuildPartySerialPacket(packet, PartyAction::Decline, inviter);
    Send(packet);
}
