// The shard's rules by packet id and the steps after world entry.
#include "rule_book.h"

#include "client_link.h"

namespace TestShard {

// The first topic to claim an id keeps it, so the order in which topics add their rules decides a
// clash; the later claim is logged and dropped.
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

void RuleBook::EveryWhileInWorld(const std::string& topic, uint32_t periodMs, WorldTick tick) {
    ticks_.push_back({topic, periodMs, std::move(tick), {}});
}

void RuleBook::EveryAfterWord(const std::string& topic, const std::string& word, uint32_t periodMs, WorldTick tick) {
    ticks_.push_back({topic, periodMs, std::move(tick), word});
}

void RuleBook::RunWorldTicks(RuleContext& context, uint32_t nowMs) const {
    Session& session = context.link.State();
    if (!session.inWorld) return;
    // Only new entries are set to now, so a tick first runs a full period after the link's first
    // pass here in the world.
    session.lastTickMs.resize(ticks_.size(), nowMs);
    for (size_t i = 0; i < ticks_.size(); ++i) {
        // A tick whose word is not said yet keeps its clock at now, so that it first runs a period after it.
        if (!ticks_[i].word.empty() && session.saidWords.count(ticks_[i].word) == 0) {
            session.lastTickMs[i] = nowMs;
            continue;
        }
        // The unsigned difference survives the clock's wrap: from 0xFFFFFF00 to 0x00000100 is
        // 0x200, or 512 ms.
        if (nowMs - session.lastTickMs[i] < ticks_[i].periodMs) continue;
        // The clock restarts at now and missed runs are not made up: a 30000 ms tick that runs
        // late at 30400 is next due at 60400.
        session.lastTickMs[i] = nowMs;
        ticks_[i].step(context);
    }
}

bool RuleBook::Dispatch(RuleContext& context, PacketView packet) const {
    // The id is the packet's first byte, so an empty packet has none to look up.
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
