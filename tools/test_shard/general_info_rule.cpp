// The routing of the sub-command packets.
#include "general_info_rule.h"

#include <map>
#include <utility>

#include "client_link.h"
#include "net/packet_reader.h"

namespace TestShard {

namespace {

/// A packet whose rule hands on by a u16 sub-command after `skippedBytes` bytes of its body.
struct SharedPacket {
    uint8_t id;
    uint32_t skippedBytes;
    const char* topic;
    const char* what;  // the sub-command's name in the log
};
constexpr SharedPacket kGeneralInfo = {0xBF, 0, "general information", "a general-information sub-command"};
constexpr SharedPacket kEncodedCommand = {0xD7, 4, "encoded commands", "an encoded command"};

/// The registered sub-commands of each rule book and packet id (a program has one book; tests may make more).
struct SubRule {
    std::string topic;
    PacketRule rule;
};
std::map<std::pair<const RuleBook*, uint8_t>, std::map<uint16_t, SubRule>> g_subRules;

bool OnSubCommand(RuleBook& rules, const SharedPacket& shared, uint16_t subCommand, const std::string& topic,
                  PacketRule rule) {
    const auto key = std::make_pair(static_cast<const RuleBook*>(&rules), shared.id);
    auto& table = g_subRules[key];
    if (table.empty()) {
        rules.OnPacket(shared.id, shared.topic, [key, shared](RuleContext& context, PacketView packet) {
            PacketReader reader(packet);
            reader.Skip(shared.skippedBytes);
            const uint16_t sub = reader.U16();
            const auto& subs = g_subRules[key];
            const auto found = subs.find(sub);
            if (!reader.Ok() || found == subs.end()) {
                context.link.Log(std::string(shared.what) + " " + std::to_string(sub) + " without a rule");
                return;
            }
            found->second.rule(context, packet);
        });
    }
    const auto [entry, added] = table.emplace(subCommand, SubRule{topic, std::move(rule)});
    if (!added)
        LogLine("topic " + topic + " wants " + shared.what + " " + std::to_string(subCommand) + ", which topic " +
                entry->second.topic + " answers already; kept " + entry->second.topic + "'s rule");
    return added;
}

}  // namespace

bool OnGeneralInfo(RuleBook& rules, uint16_t subCommand, const std::string& topic, PacketRule rule) {
    return OnSubCommand(rules, kGeneralInfo, subCommand, topic, std::move(rule));
}

bool OnEncodedCommand(RuleBook& rules, uint16_t command, const std::string& topic, PacketRule rule) {
    return OnSubCommand(rules, kEncodedCommand, command, topic, std::move(rule));
}

}  // namespace TestShard
