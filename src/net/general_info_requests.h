// The client's own requests in the general-information packet (0xBF), the skill lock request, the
// death-menu choice and the help-escalation text command.
#pragma once

#include <cstdint>

#include "net/packet_codec.h"

/// 0xBF with the sub-command: u8 id, u16 length (filled in when sent), u16 sub-command.
void BeginGeneralInfoPacket(OutPacket& packet, uint16_t subCommand);

/// Sub-command 7: the pointer arrow was clicked (0 left, 1 right). Main connection only.
void SendQuestArrowClick(uint8_t rightClick);
/// Sub-commands 9 and 10: the first and second combat special.
void SendFirstCombatSpecial();
void SendSecondCombatSpecial();
/// Sub-command 12: a status bar of the serial went away. Main connection only.
void SendStatusBarClosed(uint32_t serial);
/// Sub-command 0x2A: the race change answer, five big-endian u16 (skin hue, hair graphic, hair hue, facial
/// graphic, facial hue); with no values (a cancel) the sub-command alone.
void BuildRaceChangeReply(OutPacket& packet, const uint16_t* values);
void SendRaceChangeReply(const uint16_t* values);
/// Sub-command 30: asks for a house's design.
void SendHouseDesignRequest(uint32_t houseSerial);

/// 0x3A (6): u16 skill number, u8 lock state.
void BuildSkillLockPacket(OutPacket& packet, uint16_t skill, uint8_t lock);
/// 0x2C (2): u8 the death-menu value.
void BuildPacket2C(OutPacket& packet, uint8_t value);

/// 0x12 type 0xF7: the text with its NUL; u16 name length and the name without NUL; then two UTF-16 texts,
/// each a u16 byte count and the units with their terminating 0 (units as they lie in memory).
void BuildEscalationRequestPacket(OutPacket& packet, const char* text, const char* name,
                                  const char16_t* first, const char16_t* second);

/// True when the packet being handled came over the main game connection (or over none).
bool IsMainConnectionDelivery();
