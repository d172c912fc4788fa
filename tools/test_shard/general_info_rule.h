// The one rule for the general-information packet (0xBF): it hands each sub-command to the one topic that
// registered it, so that several topics share the packet id as the rule book shares the others.
#pragma once

#include <cstdint>
#include <string>

#include "rule_book.h"

namespace TestShard {

/// Gives a sub-command its rule (the whole packet, as the rule book hands it); false (nothing changes) when
/// another topic has it already. The first registration also claims 0xBF in the rule book.
bool OnGeneralInfo(RuleBook& rules, uint16_t subCommand, const std::string& topic, PacketRule rule);

}  // namespace TestShard
