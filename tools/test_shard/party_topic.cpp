// Rules of the damage numbers and moving effects beside the party: once the player says "fight", at once and
// then every 5 seconds the trader (Orla) and the player take a hit (0x0B) and a bolt flies from the player
// to the trader, homing, with both impact bits (it explodes there and flies back). Rename requests (0x75) and stat-lock changes (0xBF
// 0x1A) are logged.
#include <cstdio>
#include <string>

#include "client_link.h"
#include "general_info_rule.h"
#include "net/packet_reader.h"
#include "rule_book.h"
#include "support/packet_bytes.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "party";
constexpr uint32_t kHitPeriodMs = 5000;
constexpr uint16_t kStatLocks = 0x1A;
constexpr uint16_t kBoltGraphic = 0x36E4;
constexpr uint8_t kBoltSpeed = 5;
constexpr uint8_t kExplodeAndReturn = 3;

// World session: the hits so far, so that the amounts vary.
int g_hits = 0;

TestSupport::Bytes Damage(uint32_t serial, uint16_t amount) {
    TestSupport::Bytes b = {0x0B};
    TestSupport::Put32(b, serial);
    TestSupport::Put16(b, amount);
    return b;
}

/// 0x70 (28 bytes): a moving effect from one mobile to another.
TestSupport::Bytes Bolt(uint32_t from, uint32_t to, uint16_t x, uint16_t y, int8_t z) {
    TestSupport::Bytes b = {0x70, 0};
    TestSupport::Put32(b, from);
    TestSupport::Put32(b, to);
    TestSupport::Put16(b, kBoltGraphic);
    for (int end = 0; end < 2; ++end) {
        TestSupport::Put16(b, x);
        TestSupport::Put16(b, y);
        b.push_back(static_cast<uint8_t>(z));
    }
    b.insert(b.end(), {kBoltSpeed, 0, 0, 0, 0, kExplodeAndReturn});
    return b;
}

void Hit(RuleContext& context) {
    ClientLink& link = context.link;
    const Session& at = link.State();
    ++g_hits;
    link.Send(Damage(kTraderSerial, static_cast<uint16_t>(5 + g_hits % 9)));
    link.Send(Damage(at.playerSerial, static_cast<uint16_t>(1 + g_hits % 4)));
    link.Send(Bolt(at.playerSerial, kTraderSerial, static_cast<uint16_t>(at.x), static_cast<uint16_t>(at.y),
                   static_cast<int8_t>(at.z)));
}

// 0x75: u32 serial, 30-byte name.
void Rename(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    char name[31] = {};
    for (int i = 0; i < 30; ++i) name[i] = static_cast<char>(in.U8());
    if (!in.Ok()) return;
    char line[80];
    std::snprintf(line, sizeof line, "rename %08x to \"%s\"", serial, name);
    context.link.Log(line);
}

// 0xBF 0x1A: u8 stat, u8 lock state.
void StatLock(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    in.U16();
    const uint8_t stat = in.U8();
    const uint8_t state = in.U8();
    if (!in.Ok()) return;
    context.link.Log("stat lock " + std::to_string(stat) + " set to " + std::to_string(state));
}

}  // namespace

void AddPartyRules(RuleBook& rules) {
    rules.OnPacket(0x75, kTopic, Rename);
    OnGeneralInfo(rules, kStatLocks, kTopic, StatLock);
    RegisterSpokenWord("fight", [](RuleContext& context, const std::string&) { Hit(context); });
    rules.EveryAfterWord(kTopic, "fight", kHitPeriodMs, Hit);
}

}  // namespace TestShard
