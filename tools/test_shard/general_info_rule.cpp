// The general-information packet's routing by sub-command.
#include "general_info_rule.h"

#include <map>

#include "client_link.h"
#include "net/packet_reader.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "general information";

struct SubRule {
    std::string topic;
    PacketRule rule;
};
/// The registered sub-commands of each rule book (a program has one; tests may make more).
std::map<const RuleBook*, std::map<uint16_t, SubRule>> g_subRules;

}  // namespace

bool OnGeneralInfo(RuleBook& rules, uint16_t subCommand, const std::string& topic, PacketRule rule) {
    auto& table = g_subRules[&rules];
    if (table.empty()) {
        const RuleBook* book = &rules;
        rules.OnPacket(0xBF, kTopic, [book](RuleContext& context, PacketView packet) {
            PacketReader reader(packet);
            const uint16_t sub = reader.U16();
            const auto& subs = g_subRules[book];
            const auto found = subs.find(sub);
            if (!reader.Ok() || found == subs.end()) {
                context.link.Log("a general-information sub-command " + std::to_string(sub) + " without a rule");
                return;
            }
            found->second.rule(context, packet);
        });
    }
    return table.emplace(subCommand, SubRule{topic, std::move(rule)}).second;
}

}  // namespace TestShard
