// Rules of combat: the war mode request is granted as asked, and the fighting style it carries is logged.
#include <string>

#include "client_link.h"
#include "net/packet_reader.h"
#include "rule_book.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "combat";

// 0x72: the war mode comes back as the client asked, with the three bytes it sent.
void GrantWarMode(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint8_t flag = in.U8();
    const uint8_t a = in.U8();
    const uint8_t b = in.U8();
    const uint8_t c = in.U8();
    if (!in.Ok()) return;
    context.link.Log(std::string(flag != 0 ? "war mode on" : "war mode off") + ", fighting style " +
                     std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    context.link.Send({0x72, flag, a, b, c});
    // In war mode the trader becomes the current combatant (0xAA), so the client hangs its plate under her.
    if (flag != 0)
        context.link.Send({0xAA, static_cast<uint8_t>(kTraderSerial >> 24), static_cast<uint8_t>(kTraderSerial >> 16),
                           static_cast<uint8_t>(kTraderSerial >> 8), static_cast<uint8_t>(kTraderSerial)});
}

}  // namespace

void AddCombatRules(RuleBook& rules) { rules.OnPacket(0x72, kTopic, GrantWarMode); }

}  // namespace TestShard
