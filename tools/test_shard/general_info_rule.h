// The rules of the packets that carry a sub-command: the general-information packet (0xBF) and the encoded
// command packet (0xD7). Each claims its id in the rule book once and hands every sub-command to the one
// topic that registered it, so that several topics share the packet id as the rule book shares the others.
#pragma once

#include <cstdint>
#include <string>

#include "rule_book.h"

namespace TestShard {

/// Gives a general-information sub-command (u16 after the length) its rule (the whole packet, as the rule
/// book hands it); false (nothing changes) when another topic has it already. The first registration also
/// claims 0xBF in the rule book.
bool OnGeneralInfo(RuleBook& rules, uint16_t subCommand, const std::string& topic, PacketRule rule);

/// The same for an encoded command (0xD7: u32 serial, then the u16 command); the first registration claims
/// 0xD7.
bool OnEncodedCommand(RuleBook& rules, uint16_t command, const std::string& topic, PacketRule rule);

}  // namespace TestShard
