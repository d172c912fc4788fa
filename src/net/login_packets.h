// The packets the login sends: the account and game logins, the shard choice, playing, creating and deleting
// characters, the keep-alive, leaving and the logout, and the client version.
#pragma once

#include <cstdint>

#include "net/packet_codec.h"

// ---- Builders: each writes one packet into the caller's buffer; the caller sends it. ----
// Fixed-width texts are 8-bit and NUL-padded; a longer text is cut to the field.

/// The client block of the play and create requests.
inline constexpr uint32_t kClientRecordSize = 30;
/// The mark that opens the play and create requests.
inline constexpr uint32_t kPlayRequestMark = 0xEDEDEDEDu;

/// Zeroes a built packet's bytes once it is queued, so that no password stays behind on the stack.
void WipePacketBytes(OutPacket& packet);

/// 0x80 (62): 30-byte account name, 30-byte password, u8 login flag.
void BuildAccountLoginPacket(OutPacket& packet, const char* account, const char* password, uint8_t flag);
/// 0xA0 (3): u16 shard id.
void BuildSelectServerPacket(OutPacket& packet, uint16_t shardId);
/// 0x91 (65): u32 connection key, 30-byte account name, 30-byte password.
void BuildGameLoginPacket(OutPacket& packet, uint32_t key, const char* account, const char* password);
/// 0x5D (73): u32 0xEDEDEDED, 30-byte name, the 30-byte client block, u32 slot, u32 local IPv4 address.
void BuildCharacterPlayPacket(OutPacket& packet, const char* name, const uint8_t (&record)[kClientRecordSize],
                              uint32_t slot);

/// The character creation screen's values, in the order 0xF8 carries them.
struct NewCharacterRecord {
    char name[30] = {};
    uint8_t race = 0;  ///< sent as 2 x race + sex
    uint8_t sex = 0;
    uint8_t strength = 0;
    uint8_t dexterity = 0;
    uint8_t intelligence = 0;
    uint8_t skills[4][2] = {};  ///< {skill id, value}
    uint16_t skinHue = 0;
    uint16_t hairStyle = 0;
    uint16_t hairHue = 0;
    uint16_t facialStyle = 0;
    uint16_t facialHue = 0;
    uint8_t shardIndex = 0;
    uint8_t startLocation = 0;
    uint32_t slot = 0;
    uint16_t shirtHue = 0;
    uint16_t pantsHue = 0;
    uint8_t profession = 0;  ///< the client block's byte 14
};
/// 0xF8 (106): u32 0xEDEDEDED, u16 0xFFFF, u16 0xFFFF, u8 0, 30-byte name, the client block, twelve u8
/// (2 x race + sex, three statistics, four skill pairs), five u16 hues and styles, u8 shard index, u8 start
/// location, u32 slot, u32 local IPv4 address, u16 shirt hue, u16 pants hue.
void BuildCreateCharacterPacket(OutPacket& packet, const NewCharacterRecord& character,
                                const uint8_t (&record)[kClientRecordSize]);
/// 0x83 (39): 30-byte character password, u32 slot, u32 local IPv4 address.
void BuildDeleteCharacterPacket(OutPacket& packet, const char* password, uint32_t slot);
// The client never calls it: no window asks to change the password.
/// 0x84 (69): 30-byte old password, 30-byte new password, u32 slot, u32 local IPv4 address.
void BuildChangePasswordPacket(OutPacket& packet, const char* oldPassword, const char* newPassword,
                               uint32_t slot);
/// 0x73 (2): u8 value.
void BuildKeepAlivePacket(OutPacket& packet, uint8_t value);
/// 0x01 (5): u32 0xFFFFFFFF, sent when leaving for the main menu.
void BuildPacket01(OutPacket& packet);
/// 0xD1 (2): u8 1.
void BuildLogoutPacket(OutPacket& packet);
/// 0xBD (variable): the client version text with its terminating NUL.
void BuildClientVersionPacket(OutPacket& packet, const char* version);
