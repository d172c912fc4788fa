// The party requests the client sends: general-information packet 0xBF, sub-command 6.
#pragma once

#include <cstdint>

#include "net/packet_codec.h"

// Every request goes out through `SendPacket` on the main connection. UTF-16 texts are written as
// big-endian units with their terminating 0 unit. Main thread only.

inline constexpr uint16_t kPartySubCommand = 6;
/// The actions of the party sub-command.
enum class PartyAction : uint8_t {
    AddMember = 1,
    RemoveMember = 2,
    TellMember = 3,
    TellAll = 4,
    LootPermission = 6,
    Accept = 8,
    Decline = 9,
};
/// The longest texts that fit one party request: a tell to one member, and a message to all.
inline constexpr int32_t kPartyTellMemberUnits = 116;
inline constexpr int32_t kPartyTellAllUnits = 118;

/// Whether the party may loot the player (the party window's choice), sent with action 6.
extern uint8_t PartyCanLoot;
/// Who sent the last invitation.
extern uint32_t PartyInviter;

/// Action 1 or 2 (or 8, 9) with a u32 serial.
void BuildPartySerialPacket(OutPacket& packet, PartyAction action, uint32_t serial);
/// Action 3 (with the member's serial) or 4 (without): the text as big-endian units and a 0 unit.
void BuildPartyTextPacket(OutPacket& packet, PartyAction action, uint32_t memberSerial, const char16_t* text);

/// `SendPartyAddMember`: action 1; serial 0 lets the server ask for a target.
void SendPartyAddMember(uint32_t serial);
/// `SendPartyRemoveMember`: action 2; serial 0 lets the server ask for a target.
void SendPartyRemoveMember(uint32_t serial);
/// `SendPartyPrivateMessage`: action 3. A text of more than 116 units is cut to 116, in the caller's
/// buffer too.
void SendPartyPrivateMessage(char16_t* text, uint32_t memberSerial);
/// `SendPartyMessage`: action 4. A text of more than 118 units is cut to 118, in the caller's buffer too.
void SendPartyMessage(char16_t* text);
/// Action 6 with `PartyCanLoot`.
void SendPartyLootPermission();
/// `SendPartyAccept`: action 8 with the inviter's serial, then the loot permission.
void SendPartyAccept(uint32_t inviter);
/// `SendPartyDecline`: action 9 with the inviter's serial.
void SendPartyDecline(uint32_t inviter);
