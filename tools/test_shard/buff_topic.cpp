// Rules of buffs: after world entry three buffs arrive (0xDF) - night sight for 60 s, bless for 30 s (sent
// again every 20 s, so it keeps running), protection without a countdown - and protection is removed again
// every 45 s (after the first time, the removal of a buff no longer there).
#include <cstdint>
#include <string>
#include <vector>

#include "buff_data.h"
#include "client_link.h"
#include "rule_book.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "buffs";
constexpr uint16_t kNightSight = 1001;
constexpr uint16_t kBless = 1005;
constexpr uint16_t kProtection = 1010;
constexpr uint32_t kBlessPeriodMs = 20000;
constexpr uint32_t kProtectionRemovalMs = 45000;

void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v >> 16);
    Put16(b, v);
}
/// A text of the buff record: its unit count, then the units little-endian (the last unit is the end).
void PutText(std::vector<uint8_t>& b, const std::u16string& text) {
    Put16(b, static_cast<uint32_t>(text.size() + 1));
    for (char16_t unit : text) {
        b.push_back(static_cast<uint8_t>(unit));
        b.push_back(static_cast<uint8_t>(unit >> 8));
    }
    b.push_back(0);
    b.push_back(0);
}

/// 0xDF with one entry for a buff type (or, with `remove`, none: the type goes).
std::vector<uint8_t> Buff(uint32_t serial, uint16_t type, uint16_t seconds, int which, bool remove) {
    std::vector<uint8_t> b = {0xDF, 0, 0};
    Put32(b, serial);
    Put16(b, type);
    Put16(b, remove ? 0 : 1);
    if (!remove) {
        Put16(b, 0);  // no alternative icons: the type's own
        Put16(b, 0);
        Put16(b, type);
        Put16(b, 0);
        b.insert(b.end(), {0, 0, 0, 0});
        Put16(b, seconds);
        b.insert(b.end(), 3, 0);
        Put32(b, SampleData::kBuffTitleTexts[which]);
        Put32(b, SampleData::kBuffDescriptionTexts[which]);
        Put32(b, 0);
        PutText(b, u"");
        PutText(b, u"5");
        PutText(b, u"");
    }
    b[1] = static_cast<uint8_t>(b.size() >> 8);
    b[2] = static_cast<uint8_t>(b.size());
    return b;
}

void SendBuffs(RuleContext& context) {
    ClientLink& link = context.link;
    const uint32_t player = link.State().playerSerial;
    link.Send(Buff(player, kNightSight, 60, 0, false));
    link.Send(Buff(player, kBless, 30, 1, false));
    link.Send(Buff(player, kProtection, 0, 2, false));
    link.Log("three buffs: night sight 60 s, bless 30 s, protection");
}

void RenewBless(RuleContext& context) {
    context.link.Send(Buff(context.link.State().playerSerial, kBless, 30, 1, false));
}

void RemoveProtection(RuleContext& context) {
    context.link.Send(Buff(context.link.State().playerSerial, kProtection, 0, 2, true));
}

}  // namespace

void AddBuffRules(RuleBook& rules) {
    rules.AfterWorldEntry(kTopic, SendBuffs);
    rules.EveryWhileInWorld(kTopic, kBlessPeriodMs, RenewBless);
    rules.EveryWhileInWorld(kTopic, kProtectionRemovalMs, RemoveProtection);
}

}  // namespace TestShard
