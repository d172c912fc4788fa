// Rules of buffs: the spoken word "buffs" brings three buffs (0xDF) - night sight for 60 s, bless for 30 s
// (sent again every 20 s, so it keeps running), protection without a countdown - and protection is removed
// again every 45 s (after the first time, the removal of a buff no longer there).
// With --old-item-labels the shard plays a server without property lists: a look at a thing of the scene
// is answered with its old-style description (0xBF 0x10), which the client shows as a two-line label.
#include <cstdint>
#include <string>
#include <vector>

#include "buff_data.h"
#include "client_link.h"
#include "rule_book.h"
#include "shard_state.h"
#include "support/buff_packet_bytes.h"
#include "support/property_packet_bytes.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "buffs";
constexpr uint16_t kNightSight = 1001;
constexpr uint16_t kBless = 1005;
constexpr uint16_t kProtection = 1010;
constexpr uint32_t kBlessPeriodMs = 20000;
constexpr uint32_t kProtectionRemovalMs = 45000;

/// 0xDF with one entry for a buff type (or, with `remove`, none: the type goes). The master id is the
/// type, and the description's argument is "5".
std::vector<uint8_t> Buff(uint32_t serial, uint16_t type, uint16_t seconds, int which, bool remove) {
    if (remove) return TestSupport::BuffPacket(serial, type, {});
    TestSupport::BuffEntryBytes entry;
    entry.masterId = type;
    entry.seconds = seconds;
    entry.title = SampleData::kBuffTitleTexts[which];
    entry.description = SampleData::kBuffDescriptionTexts[which];
    entry.descriptionArgs = u"5";
    return TestSupport::BuffPacket(serial, type, {entry});
}

void SendBuffs(RuleContext& context, const std::string&) {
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

bool DescribeOldStyle(RuleContext& context, uint32_t serial) {
    if (!context.shard.settings.oldItemLabels) return false;
    SceneItemLook look;
    if (!FindSceneItem(context.link, serial, look)) return false;
    // A crafter, the thing's amount as its charges, and a property without a value.
    context.link.Send(TestSupport::ObjectDescriptionPacket(
        serial, SampleData::LabelTitleText(look.graphic), SampleData::kLabelCrafter,
        {{SampleData::kLabelPropertyTexts[0], look.amount}, {SampleData::kLabelPropertyTexts[1], 0xFFFF}}));
    context.link.Log("described " + std::to_string(serial) + " in the old style");
    return true;
}

void AddBuffRules(RuleBook& rules) {
    RegisterSpokenWord("buffs", SendBuffs);
    rules.EveryAfterWord(kTopic, "buffs", kBlessPeriodMs, RenewBless);
    rules.EveryAfterWord(kTopic, "buffs", kProtectionRemovalMs, RemoveProtection);
}

}  // namespace TestShard
