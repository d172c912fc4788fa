// Rules of the status, spellbook, party and death notices. After world entry the player's status (0x11
// version 5, strength 60), its extended status (0xBF 0x19), a spellbook on the ground with its contents
// (0xBF 0x1B) and a skull beside it. Once the player says "strength" its strength grows by one every 20
// seconds; the word "party" brings the trader's invitation to a party. Accepting (0xBF 6 action 8) makes
// the party [trader, player], and the trader greets it. Status requests (0x34 type 4) are answered for any
// mobile, skills requests (type 5) by the skills topic; using the skull (handed on by the container topic's
// use rule) brings the death screen (0x2C), using the spellbook opens it (0x24 with gump 0xFFFF).
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "client_link.h"
#include "general_info_rule.h"
#include "net/packet_reader.h"
#include "rule_book.h"
#include "notice_data.h"
#include "sample_map_data.h"
#include "shard_state.h"
#include "support/packet_bytes.h"
#include "support/status_packet_bytes.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "status";

constexpr uint32_t kItem = 0x40000000;
constexpr uint32_t kSpellbook = kItem | 0xA00;
constexpr uint16_t kSpellbookGraphic = SampleData::kSpellbookGraphic;
constexpr uint32_t kSkull = kItem | 0xA01;
constexpr uint16_t kSkullGraphic = SampleData::kSkullGraphic;
constexpr const char* kTraderName = "Orla";
/// The scene's rider (world_topic.cpp): it answers with a full status and may be renamed.
constexpr uint32_t kRiderSerial = 0x00000201;
constexpr const char* kRiderName = "Sir Bertram";
constexpr uint16_t kFirstStrength = 60;
constexpr uint32_t kStrengthStepMs = 20000;
constexpr uint8_t kStatusType = 4;
constexpr uint8_t kSkillsType = 5;
constexpr uint16_t kParty = 6;
constexpr uint8_t kPartyMembers = 1;
constexpr uint8_t kPartyMessage = 4;
constexpr uint8_t kPartyInvite = 7;
constexpr uint8_t kPartyAccept = 8;

// The player's strength and gold by link number.
std::map<int, uint16_t> g_strength;
std::map<int, uint32_t> g_gold;
constexpr uint32_t kFirstGold = 1250;

// The player's status names the character played, as its paperdoll does.
TestSupport::StatusFields PlayerStatus(const RuleContext& context) {
    ClientLink& link = context.link;
    TestSupport::StatusFields f;
    f.serial = link.State().playerSerial;
    f.name = context.shard.CharacterName(link.State().character);
    f.hits = 55;
    f.maxHits = 60;
    f.version = 5;
    f.strength = g_strength[link.Number()];
    f.dexterity = 40;
    f.intelligence = 35;
    f.stamina = 40;
    f.maxStamina = 40;
    f.mana = 35;
    f.maxMana = 35;
    f.gold = g_gold.count(link.Number()) != 0 ? g_gold[link.Number()] : kFirstGold;
    f.maxWeight = static_cast<uint16_t>(7 * f.strength / 2 + 40);
    f.race = 1;
    f.statCap = 225;
    f.followers = 0;
    f.maxFollowers = 5;
    return f;
}

TestSupport::Bytes Party(const TestSupport::Bytes& body) {
    return TestSupport::GeneralInfoPacket(kParty, body);
}

void SendPartyMessage(ClientLink& link, uint32_t sender, const std::u16string& text) {
    TestSupport::Bytes body = {kPartyMessage};
    TestSupport::Put32(body, sender);
    for (char16_t unit : text)
        TestSupport::Put16(body, unit);
    TestSupport::Put16(body, 0);
    link.Send(Party(body));
}

void AfterEntry(RuleContext& context) {
    ClientLink& link = context.link;
    g_strength[link.Number()] = kFirstStrength;
    g_gold[link.Number()] = kFirstGold;
    const uint32_t player = link.State().playerSerial;
    link.Send(TestSupport::StatusPacket(PlayerStatus(context)));
    // Extended status version 5: alive, strength locked, dexterity down, intelligence up, no action.
    TestSupport::Bytes extended = {5};
    TestSupport::Put32(extended, player);
    extended.push_back(0);
    extended.push_back(0x24);
    extended.push_back(0);
    TestSupport::Put16(extended, 0);
    TestSupport::Put16(extended, 0);
    link.Send(TestSupport::GeneralInfoPacket(0x19, extended));
    // The spellbook and the skull beside the player; the book holds the first eight spells and 17.
    TestSupport::WorldItemFields book;
    book.serial = kSpellbook;
    book.graphic = kSpellbookGraphic;
    book.x = SampleData::kStartX + 1;
    book.y = SampleData::kStartY + 1;
    link.Send(TestSupport::WorldItemPacket(book));
    TestSupport::Bytes contents;
    TestSupport::Put16(contents, 1);
    TestSupport::Put32(contents, kSpellbook);
    TestSupport::Put16(contents, kSpellbookGraphic);
    TestSupport::Put16(contents, 1);
    for (uint8_t bits : {0xFF, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00})
        contents.push_back(bits);
    link.Send(TestSupport::GeneralInfoPacket(0x1B, contents));
    TestSupport::WorldItemFields skull;
    skull.serial = kSkull;
    skull.graphic = kSkullGraphic;
    skull.x = SampleData::kStartX - 1;
    skull.y = SampleData::kStartY + 1;
    link.Send(TestSupport::WorldItemPacket(skull));
    link.Log("status, spellbook and skull sent");
}

// The word "party": the trader's invitation.
void InviteToParty(RuleContext& context, const std::string&) {
    TestSupport::Bytes invite = {kPartyInvite};
    TestSupport::Put32(invite, kTraderSerial);
    context.link.Send(Party(invite));
    context.link.Log("the trader invites the player to a party");
}

void GrowStrength(RuleContext& context) {
    ClientLink& link = context.link;
    ++g_strength[link.Number()];
    link.Send(TestSupport::StatusPacket(PlayerStatus(context)));
}

// The short status (version 0) of a mobile other than the player.
TestSupport::StatusFields OtherStatus(uint32_t serial) {
    TestSupport::StatusFields f;
    f.serial = serial;
    f.name = serial == kTraderSerial ? kTraderName : serial == kRiderSerial ? kRiderName : "Someone";
    f.hits = serial == kTraderSerial ? 22 : 30;
    f.maxHits = 30;
    // The trader and the rider send the full status; the rider's mount answers to a new name.
    f.version = serial == kTraderSerial || serial == kRiderSerial ? 5 : 0;
    f.renamable = serial == kRiderSerial ? 1 : 0;
    return f;
}

// 0x34: u32 0xEDEDEDED, u8 type, u32 serial.
void StatusRequest(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    in.U32();
    const uint8_t type = in.U8();
    const uint32_t serial = in.U32();
    if (!in.Ok()) return;
    ClientLink& link = context.link;
    if (type == kSkillsType) {
        AnswerSkillsRequest(context);
        return;
    }
    if (type != kStatusType || serial >= kItem) return;
    if (serial == link.State().playerSerial) {
        link.Send(TestSupport::StatusPacket(PlayerStatus(context)));
        return;
    }
    link.Send(TestSupport::StatusPacket(OtherStatus(serial)));
}

// 0xBF sub-command 6: the party's accept forms the party.
void GeneralInfo(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint16_t subCommand = in.U16();
    if (!in.Ok()) return;
    ClientLink& link = context.link;
    if (subCommand != kParty) return;
    const uint8_t action = in.U8();
    if (!in.Ok() || action != kPartyAccept) return;
    const uint32_t player = link.State().playerSerial;
    TestSupport::Bytes members = {kPartyMembers, 2};
    TestSupport::Put32(members, kTraderSerial);
    TestSupport::Put32(members, player);
    link.Send(Party(members));
    // The trader's status names the member before its first party message does.
    link.Send(TestSupport::StatusPacket(OtherStatus(kTraderSerial)));
    SendPartyMessage(link, kTraderSerial, u"Welcome to the party.");
    TestSupport::Bytes grouped = {0x39};
    TestSupport::Put32(grouped, player);
    TestSupport::Put32(grouped, kTraderSerial);
    link.Send(grouped);
    link.Log("the party is formed");
}

}  // namespace

bool UseStatusTopicObject(RuleContext& context, uint32_t serial) {
    if (serial == kSpellbook) {
        context.link.Send(TestSupport::OpenGumpPacket(kSpellbook, 0xFFFF));
        context.link.Log("the spellbook was used: its window");
        return true;
    }
    if (serial != kSkull) return false;
    context.link.Send({0x2C, 0});
    context.link.Log("the skull was used: the death screen");
    return true;
}

void AddStatusRules(RuleBook& rules) {
    rules.OnPacket(0x34, kTopic, StatusRequest);
    HandOverUseOf(kSkull, UseStatusTopicObject);
    HandOverUseOf(kSpellbook, UseStatusTopicObject);
    OnGeneralInfo(rules, kParty, kTopic, GeneralInfo);
    rules.AfterWorldEntry(kTopic, AfterEntry);
    RegisterSpokenWord("party", InviteToParty);
    RegisterSpokenWord("strength", [](RuleContext& context, const std::string&) { GrowStrength(context); });
    rules.EveryAfterWord(kTopic, "strength", kStrengthStepMs, GrowStrength);
}

uint32_t PlayerGold(const RuleContext& context) {
    const auto found = g_gold.find(context.link.Number());
    return found != g_gold.end() ? found->second : kFirstGold;
}

void ChangePlayerGold(RuleContext& context, int64_t delta) {
    const int64_t gold = std::clamp<int64_t>(int64_t{PlayerGold(context)} + delta, 0, UINT32_MAX);
    g_gold[context.link.Number()] = static_cast<uint32_t>(gold);
    context.link.Send(TestSupport::StatusPacket(PlayerStatus(context)));
}

}  // namespace TestShard
