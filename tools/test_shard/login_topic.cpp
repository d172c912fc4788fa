// Rules of the login: account login and shard list, shard choice and relay, game login and character list,
// character deletion, leaving.
#include <algorithm>
#include <string>

#include "client_link.h"
#include "net/packet_reader.h"
#include "rule_book.h"
#include "shard_state.h"
#include "support/login_packet_bytes.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "login";
constexpr size_t kMaxPendingRelays = 16;
// 0x82 reason 0: "Incorrect name or password."; 0x82 with another reason: the general refusal.
constexpr uint8_t kDeniedBadAccount = 0;
constexpr uint8_t kDeniedOther = 0xFF;
// 0x85 reasons: a wrong character password, no such character.
constexpr uint8_t kDeleteBadPassword = 0;
constexpr uint8_t kDeleteNoCharacter = 1;
// What the game login grants: the server's features and the character list's flags.
constexpr uint32_t kFeatures = 0x10 | 0x40 | 0x80 | 0x10000;
constexpr uint32_t kListFlags = 0x08 | 0x20 | 0x80 | 0x100;
/// The client keeps its settings files on the server (--server-settings).
constexpr uint32_t kServerSettingsFlag = 0x02;

bool IsSampleAccount(const ShardState& shard, std::string_view account, std::string_view password) {
    return account == shard.account && password == shard.password;
}

void Deny(RuleContext& context, uint8_t reason, const std::string& why) {
    context.link.Log("login refused: " + why);
    context.link.Send(TestSupport::LoginDeniedPacket(reason));
    context.link.CloseAfterFlush();
}

// 0x80: the account login on a login link; the shard list answers it.
void AccountLogin(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const std::string account(in.FixedText(30));
    const std::string password(in.FixedText(30));
    in.U8();  // the login flag
    if (!in.Ok()) return;
    if (!context.link.IsLoginLink() || context.link.Wire().IsGameOutgoing()) {
        return Deny(context, kDeniedOther, "an account login on a game link");
    }
    if (!IsSampleAccount(context.shard, account, password)) {
        return Deny(context, kDeniedBadAccount, "wrong account name or password for \"" + Printable(account) + "\"");
    }
    context.link.State().accountVerified = true;
    context.link.Log("account " + account + " logged in; shard list sent");
    context.link.Send(TestSupport::ShardListPacket(context.shard.loginKey, context.shard.shards));
}

// 0xA0: the shard choice; every shard relays to the one game server.
void SelectShard(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint16_t id = in.U16();
    if (!in.Ok()) return;
    if (!context.link.State().accountVerified) return Deny(context, kDeniedOther, "a shard choice before the login");
    const auto& shards = context.shard.shards;
    const auto chosen = std::find_if(shards.begin(), shards.end(), [id](const auto& s) { return s.id == id; });
    if (chosen == shards.end()) return Deny(context, kDeniedOther, "no shard with id " + std::to_string(id));
    const uint32_t key = context.shard.nextRelayKey;
    context.shard.nextRelayKey = key + 2;  // odd keys stay odd, never 0
    context.link.State().relayKey = key;
    context.shard.relayKeysGiven.insert(key);
    auto& pending = context.shard.pendingRelayKeys;
    pending.push_back(key);
    if (pending.size() > kMaxPendingRelays) pending.erase(pending.begin());
    context.link.Log("shard " + chosen->name + " chosen; relayed to the game server");
    context.link.Send(
        TestSupport::RelayPacket(context.shard.settings.address, context.shard.settings.gamePort, key));
}

// 0x91: the game login, on a new game link (its preamble carried the key) or on the login link itself
// when the client kept it (a relay to its own address); on the second shard's port, with the key of any
// relay given before. The character list answers it.
void GameLogin(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint32_t key = in.U32();
    const std::string account(in.FixedText(30));
    const std::string password(in.FixedText(30));
    if (!in.Ok()) return;
    ClientLink& link = context.link;
    auto& pending = context.shard.pendingRelayKeys;
    const auto issued = std::find(pending.begin(), pending.end(), key);
    const bool secondShard = link.State().world == ShardWorld::Second;
    const bool given = secondShard ? context.shard.relayKeysGiven.count(key) != 0 : issued != pending.end();
    const bool keyMatches =
        link.IsLoginLink() ? link.State().relayKey == key && key != 0 : link.Wire().Seed() == key && given;
    if (!keyMatches) return Deny(context, kDeniedOther, "a game login with a key no relay gave");
    if (!IsSampleAccount(context.shard, account, password)) {
        return Deny(context, kDeniedBadAccount, "wrong account name or password in the game login");
    }
    if (issued != pending.end()) pending.erase(issued);
    // The client's bytes after this packet, and the shard's from now on, use the game link's ciphers.
    if (link.IsLoginLink() && !link.Wire().SwitchToGameLink()) return Deny(context, kDeniedOther, "no game link");
    link.State().accountVerified = true;
    link.State().gameLogin = true;
    link.Log(std::string("game login of ") + account + (link.IsLoginLink() ? " on the login link" : "") +
             (secondShard ? " on the second shard" : "") + "; character list sent");
    // Features (0xB9) and list flags, so that every race, profession and skill of character creation shows:
    // context menus (0x08) and the newer property-list notices (0x20, which old-style labels leave out); the
    // professions and skills of two expansions (features 0x10 and 0x40, flag 0x80), elves (feature 0x80,
    // flag 0x100) and gargoyles (feature 0x10000).
    link.Send(TestSupport::FeatureFlagsPacket(kFeatures));
    uint32_t listFlags = context.shard.settings.oldItemLabels ? kListFlags & ~0x20u : kListFlags;
    if (context.shard.settings.serverSettings) listFlags |= kServerSettingsFlag;
    link.Send(TestSupport::CharacterListPacket(context.shard.characters, context.shard.startLocations, listFlags));
}

// 0x83: deletes a character of the list for this run of the shard; its character password must match.
void DeleteCharacter(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const std::string password(in.FixedText(30));
    const uint32_t index = in.U32();
    if (!in.Ok() || !context.link.State().gameLogin || context.link.State().inWorld) return;
    auto& characters = context.shard.characters;
    if (index >= characters.size() || characters[index].name.empty()) {
        context.link.Log("deletion of list index " + std::to_string(index) + " refused: no character");
        return context.link.Send(TestSupport::DeleteRefusedPacket(kDeleteNoCharacter));
    }
    if (password != characters[index].password) {
        context.link.Log("deletion of " + characters[index].name + " refused: wrong character password");
        return context.link.Send(TestSupport::DeleteRefusedPacket(kDeleteBadPassword));
    }
    context.link.Log("character " + characters[index].name + " deleted until the shard restarts");
    characters[index] = {};
    context.link.Send(TestSupport::CharacterListAfterDeletionPacket(characters));
}

// 0x01: the client leaves the character list; it closes the link itself.
void Leave(RuleContext& context, PacketView) {
    context.link.Log("the client leaves");
    context.link.CloseAfterFlush();
}

}  // namespace

void AddLoginRules(RuleBook& rules) {
    rules.OnPacket(0x80, kTopic, AccountLogin);
    rules.OnPacket(0xA0, kTopic, SelectShard);
    rules.OnPacket(0x91, kTopic, GameLogin);
    rules.OnPacket(0x83, kTopic, DeleteCharacter);
    rules.OnPacket(0x01, kTopic, Leave);
}

}  // namespace TestShard
