// Rules of the settings kept on the shard (--server-settings): each settings file the client sends in 0xD0
// is kept for the account and character that sent it, and sent back when that character enters the world.
#include <map>
#include <span>
#include <string>
#include <vector>

#include "client_link.h"
#include "net/packet_reader.h"
#include "rule_book.h"
#include "shard_state.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "settings";
/// The largest 0xD0 payload (the packet's length field counts its 4-byte head too).
constexpr size_t kMostPayloadBytes = 0xFFFF - 4;

/// Whose files a link's settings are: the account and the character played (empty before a character is).
std::string KeeperOf(RuleContext& context) {
    const int character = context.link.State().character;
    if (character < 0) return {};
    return context.shard.account + "/" + context.shard.CharacterName(character);
}

// 0xD0: u8 slot, the compressed file to the end. The client checks its files as soon as the character list
// turns the mode on, before any character is chosen: what it sends then is held for the character the link
// plays next.
void KeepSettingsFile(RuleContext& context, PacketView packet) {
    if (!context.shard.settings.serverSettings) return;
    PacketReader in(packet);
    const uint8_t slot = in.U8();
    const uint32_t size = in.Remaining();
    const std::span<const uint8_t> payload = in.Take(size);
    if (!in.Ok()) return;
    const std::string keeper = KeeperOf(context);
    if (keeper.empty()) {
        context.link.State().heldSettings[slot].assign(payload.begin(), payload.end());
        context.link.Log("settings file " + std::to_string(slot) + " held until a character is chosen (" +
                         std::to_string(size) + " bytes)");
        return;
    }
    context.shard.keptSettings[keeper][slot].assign(payload.begin(), payload.end());
    context.link.Log("settings file " + std::to_string(slot) + " kept (" + std::to_string(size) + " bytes)");
}

/// The files held from the character list become the character's where it has no copy of its own: its own
/// settings follow it, and the client has the held ones already, so they are not sent back.
void KeepHeldSettings(RuleContext& context, std::map<uint8_t, std::vector<uint8_t>>& kept) {
    std::map<uint8_t, std::vector<uint8_t>>& held = context.link.State().heldSettings;
    for (auto& [slot, payload] : held) {
        const std::string name = "settings file " + std::to_string(slot);
        if (kept.count(slot) != 0) {
            context.link.Log(name + " from before the character was chosen: the character's own copy stays");
            continue;
        }
        context.link.Log(name + " kept (" + std::to_string(payload.size()) +
                         " bytes), sent before the character was chosen");
        kept[slot] = std::move(payload);
    }
    held.clear();
}

}  // namespace

void SendKeptSettings(RuleContext& context) {
    if (!context.shard.settings.serverSettings) return;
    std::map<uint8_t, std::vector<uint8_t>>& kept = context.shard.keptSettings[KeeperOf(context)];
    for (const auto& [slot, payload] : kept) {
        if (payload.size() > kMostPayloadBytes) continue;
        const size_t length = payload.size() + 4;
        std::vector<uint8_t> packet;
        packet.reserve(length);
        packet.push_back(0xD0);
        packet.push_back(static_cast<uint8_t>(length >> 8));
        packet.push_back(static_cast<uint8_t>(length));
        packet.push_back(slot);
        packet.insert(packet.end(), payload.begin(), payload.end());
        context.link.Send(packet);
        context.link.Log("settings file " + std::to_string(slot) + " sent back (" + std::to_string(payload.size()) +
                         " bytes)");
    }
    KeepHeldSettings(context, kept);
}

void AddSettingsRules(RuleBook& rules) { rules.OnPacket(0xD0, kTopic, KeepSettingsFile); }

}  // namespace TestShard
