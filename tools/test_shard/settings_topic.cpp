// Rules of the settings kept on the shard (--server-settings): each settings file the client sends in 0xD0
// is kept for the account and character that sent it, and sent back when that character enters the world.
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

// 0xD0: u8 slot, the compressed file to the end.
void KeepSettingsFile(RuleContext& context, PacketView packet) {
    if (!context.shard.settings.serverSettings) return;
    PacketReader in(packet);
    const uint8_t slot = in.U8();
    const uint32_t size = in.Remaining();
    const std::span<const uint8_t> payload = in.Take(size);
    if (!in.Ok()) return;
    const std::string keeper = KeeperOf(context);
    if (keeper.empty()) {
        context.link.Log("settings file " + std::to_string(slot) + " before a character was chosen: dropped");
        return;
    }
    context.shard.keptSettings[keeper][slot].assign(payload.begin(), payload.end());
    context.link.Log("settings file " + std::to_string(slot) + " kept (" + std::to_string(size) + " bytes)");
}

}  // namespace

void SendKeptSettings(RuleContext& context) {
    if (!context.shard.settings.serverSettings) return;
    const auto kept = context.shard.keptSettings.find(KeeperOf(context));
    if (kept == context.shard.keptSettings.end()) return;
    for (const auto& [slot, payload] : kept->second) {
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
}

void AddSettingsRules(RuleBook& rules) { rules.OnPacket(0xD0, kTopic, KeepSettingsFile); }

}  // namespace TestShard
