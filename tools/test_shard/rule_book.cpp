// The shard's rules by packet id and the steps after world entry.
#include "rule_book.h"

#include "client_link.h"

namespace TestShard {

bool RuleBook::OnPacket(uint8_t id, const std::string& topic, PacketRule rule) {
    if (rules_[id].rule) {
        LogLine("topic " + topic + " wants packet " + TestSupport::HexBytes({&id, 1}) + "which topic " +
                rules_[id].topic + " answers already; kept " + rules_[id].topic + "'s rule");
        return false;
    }
    rules_[id] = {topic, std::move(rule)};
    return true;
}

void RuleBook::AfterWorldEntry(const std::string& topic, WorldEntryStep step) {
    worldEntrySteps_.emplace_back(topic, std::move(step));
}

bool RuleBook::Dispatch(RuleContext& context, PacketView packet) const {
    if (packet.size == 0) return false;
    const Entry& entry = rules_[packet.Id()];
    if (!entry.rule) return false;
    entry.rule(context, packet);
    return true;
}

void RuleBook::RunWorldEntrySteps(RuleContext& context) const {
    for (const auto& [topic, step] : worldEntrySteps_) step(context);
}

std::string RuleBook::TopicOf(uint8_t id) const { return rules_[id].topic; }

}  // namespace TestShard
