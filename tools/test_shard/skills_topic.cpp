// Rules of the skills. A skills request (0x34 type 5, handed on by the status topic's 0x34 rule) is
// answered with the full list of the 58 skills with caps (0x3A type 2); once the player says "skills", at
// once and then every 10 s one skill grows by 0.1 (0x3A type 0xDF), round the table; lock requests (0x3A)
// are kept and logged. Skill uses and casts without a book (0x12 types 0x24 "3 0" and 0x56 "1") are logged
// and answered over the player ("You use skill 3.", "You cast spell 1."); the types another topic owns are
// handed to it.
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string>

#include "client_link.h"
#include "net/packet_reader.h"
#include "rule_book.h"
#include "support/packet_bytes.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "skills";
constexpr int kSkills = 58;
constexpr uint16_t kCap = 1000;
constexpr uint32_t kGainStepMs = 10000;
constexpr uint8_t kFullListWithCaps = 2;
constexpr uint8_t kOneSkillWithCap = 0xDF;
constexpr uint8_t kSkillUse = 0x24;
constexpr uint8_t kSpellCast = 0x56;

struct SkillState {
    uint16_t value = 0;
    uint8_t lock = 0;
};

/// Per link number: the skills and the next one to grow.
struct LinkSkills {
    std::array<SkillState, kSkills> skills{};
    int next = 0;
    bool initialised = false;
};
std::map<int, LinkSkills> g_links;

LinkSkills& SkillsOf(ClientLink& link) {
    LinkSkills& state = g_links[link.Number()];
    if (!state.initialised) {
        // A spread of values: the first skills well trained, the rest lower.
        for (int i = 0; i < kSkills; ++i) state.skills[i].value = static_cast<uint16_t>((i * 137 + 250) % 1000);
        state.initialised = true;
    }
    return state;
}

TestSupport::Bytes Framed(TestSupport::Bytes body) {
    // Sized once and copied into: growing a three-byte vector trips a false bounds warning in g++ 12.
    TestSupport::Bytes packet(3 + body.size());
    packet[0] = 0x3A;
    std::copy(body.begin(), body.end(), packet.begin() + 3);
    packet[1] = static_cast<uint8_t>(packet.size() >> 8);
    packet[2] = static_cast<uint8_t>(packet.size());
    return packet;
}

void GrowOne(RuleContext& context) {
    ClientLink& link = context.link;
    LinkSkills& state = SkillsOf(link);
    const int row = state.next;
    state.next = (state.next + 1) % kSkills;
    SkillState& skill = state.skills[row];
    if (skill.value < kCap) ++skill.value;
    TestSupport::Bytes body = {kOneSkillWithCap};
    TestSupport::Put16(body, static_cast<uint16_t>(row));
    TestSupport::Put16(body, skill.value);
    TestSupport::Put16(body, skill.value);
    body.push_back(skill.lock);
    TestSupport::Put16(body, kCap);
    link.Send(Framed(body));
}

// 0x3A from the client: u16 skill row, u8 lock state.
void LockRequest(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint16_t row = in.U16();
    const uint8_t lock = in.U8();
    if (!in.Ok() || row >= kSkills || lock > 2) return;
    SkillsOf(context.link).skills[row].lock = lock;
    context.link.Log("skill " + std::to_string(row) + " lock set to " + std::to_string(lock));
}

std::map<uint8_t, ActionHandOver>& ActionOwners() {
    static std::map<uint8_t, ActionHandOver> owners;
    return owners;
}

// 0x12: u8 type, then the NUL-terminated text; type 0x24 uses a skill ("row 0"). A type another topic owns
// goes to it.
void ActionRequest(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint8_t type = in.U8();
    if (!in.Ok()) return;
    const auto owner = ActionOwners().find(type);
    if (owner != ActionOwners().end()) {
        owner->second(context, packet);
        return;
    }
    std::string text;
    while (in.Remaining() > 0) {
        const uint8_t c = in.U8();
        if (c == 0) break;
        text.push_back(static_cast<char>(c));
    }
    // The first number of the text: the skill's row, or the spell.
    const std::string number = text.substr(0, text.find(' '));
    if (type == kSkillUse) {
        context.link.Log("skill use requested: \"" + text + "\"");
        SayOverPlayer(context, u"You use skill " + std::u16string(number.begin(), number.end()) + u".");
    } else if (type == kSpellCast) {
        context.link.Log("spell cast requested: \"" + text + "\"");
        SayOverPlayer(context, u"You cast spell " + std::u16string(number.begin(), number.end()) + u".");
    } else {
        context.link.Log("action request " + std::to_string(type) + ": \"" + text + "\"");
    }
}

}  // namespace

bool HandOverActionType(uint8_t type, ActionHandOver handler) {
    return ActionOwners().emplace(type, std::move(handler)).second;
}

void AnswerSkillsRequest(RuleContext& context) {
    ClientLink& link = context.link;
    LinkSkills& state = SkillsOf(link);
    TestSupport::Bytes body = {kFullListWithCaps};
    for (int i = 0; i < kSkills; ++i) {
        TestSupport::Put16(body, static_cast<uint16_t>(i + 1));
        TestSupport::Put16(body, state.skills[i].value);
        TestSupport::Put16(body, state.skills[i].value);
        body.push_back(state.skills[i].lock);
        TestSupport::Put16(body, kCap);
    }
    TestSupport::Put16(body, 0);
    link.Send(Framed(body));
    link.Log("the skill list of 58 skills sent");
}

void AddSkillsRules(RuleBook& rules) {
    rules.OnPacket(0x3A, kTopic, LockRequest);
    rules.OnPacket(0x12, kTopic, ActionRequest);
    RegisterSpokenWord("skills", [](RuleContext& context, const std::string&) { GrowOne(context); });
    rules.EveryAfterWord(kTopic, "skills", kGainStepMs, GrowOne);
}

}  // namespace TestShard
