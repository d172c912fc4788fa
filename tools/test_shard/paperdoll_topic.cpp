// Rules of paperdolls, targets and the pointer arrow: the use of the player's serial | 0x80000000 and of the
// trader's serial brings their paperdolls (0x88; the player's is titled "<name> the Tester"); the spoken
// word "arrow" makes an arrow point ten tiles north-east of the player (0xBA); the paperdoll's quest and
// guild buttons (0xD7 commands 0x32 and 0x28) are answered with a small window each (0xDD); the one-byte
// request 0xFA and the arrow's clicks (0xBF 7) are logged. The profile scroll's request (0xB8) is answered
// with the player's profile ("<name> the Wanderer", with a lower text) or the trader's (no lower text); the
// player's edited text comes back as an update, which is logged and kept until the shard stops.
#include <map>
#include <string>

#include "client_link.h"
#include "general_info_rule.h"
#include "net/packet_reader.h"
#include "rule_book.h"
#include "support/gump_wire.h"
#include "support/profile_packet_bytes.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "paperdoll";
constexpr uint32_t kOwnPaperdollBit = 0x80000000U;
constexpr uint32_t kFirstPlayerSerial = 0x00000100;
constexpr int kPlayerSerials = 8;
constexpr uint8_t kLiftAllowed = 0x02;
constexpr uint32_t kArrowId = 1;
constexpr int kArrowReach = 10;
constexpr uint16_t kGuildCommand = 0x28;
constexpr uint16_t kQuestCommand = 0x32;
constexpr uint32_t kQuestGumpId = 0x00C0FF10;
constexpr uint32_t kGuildGumpId = 0x00C0FF11;
constexpr uint32_t kNoteX = 100;
constexpr uint32_t kNoteY = 330;
constexpr uint8_t kProfileRequest = 0;
constexpr uint8_t kProfileUpdate = 1;
constexpr const char16_t kProfileLowerText[] = u"Veloria test shard";
constexpr const char16_t kPlayerProfile[] = u"Newly come to Veloria, looking for work.";
constexpr const char kPlayerTitleSuffix[] = " the Tester";
constexpr const char kTraderTitle[] = "Orla the Trader";
constexpr const char16_t kTraderProfile[] =
    u"Orla keeps a stall of daggers, bread and lanterns by the lake. Ask her to buy or sell.";

std::vector<uint8_t> PaperdollPacket(uint32_t serial, const std::string& title, uint8_t flags) {
    std::vector<uint8_t> packet = {0x88, static_cast<uint8_t>(serial >> 24), static_cast<uint8_t>(serial >> 16),
                                   static_cast<uint8_t>(serial >> 8), static_cast<uint8_t>(serial)};
    for (size_t i = 0; i < 60; ++i) packet.push_back(i < title.size() ? static_cast<uint8_t>(title[i]) : 0);
    packet.push_back(flags);
    return packet;
}

bool UsePaperdoll(RuleContext& context, uint32_t serial) {
    ClientLink& link = context.link;
    if (!link.State().inWorld) return false;
    const uint32_t player = link.State().playerSerial;
    if (serial == (player | kOwnPaperdollBit)) {
        link.Log("the player's paperdoll sent");
        link.Send(PaperdollPacket(player, SceneMobileName(context, player) + kPlayerTitleSuffix, kLiftAllowed));
        return true;
    }
    if (serial == kTraderSerial || serial == (kTraderSerial | kOwnPaperdollBit)) {
        link.Log("the trader's paperdoll sent");
        link.Send(PaperdollPacket(kTraderSerial, "Orla", 0));
        return true;
    }
    return false;
}

void PointNorthEast(RuleContext& context, const std::string&) {
    ClientLink& link = context.link;
    const int x = link.State().x + kArrowReach;
    const int y = link.State().y - kArrowReach;
    link.Send({0xBA, 1, static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(x), static_cast<uint8_t>(y >> 8),
               static_cast<uint8_t>(y), static_cast<uint8_t>(kArrowId >> 24), static_cast<uint8_t>(kArrowId >> 16),
               static_cast<uint8_t>(kArrowId >> 8), static_cast<uint8_t>(kArrowId)});
}

void LogMessageFA(RuleContext& context, PacketView) { context.link.Log("the one-byte request 0xFA"); }

/// A small window with a heading, a line and an OK button, below and left of the player, clear of the
/// backpack and the paperdoll.
void SendNoteWindow(ClientLink& link, uint32_t gumpId, const char* heading, const char* line) {
    TestSupport::ServerGumpFields gump;
    gump.serial = link.State().playerSerial;
    gump.gumpId = gumpId;
    gump.x = kNoteX;
    gump.y = kNoteY;
    gump.layout = "{resizepic 0 0 2600 220 110}{text 20 14 0 0}{text 20 40 0 1}{button 140 72 1153 1155 1 0 1}";
    gump.lines = {TestSupport::AsciiUnits(heading), TestSupport::AsciiUnits(line)};
    link.Send(TestSupport::CompressedServerGumpPacket(gump));
}

// 0xD7 command 0x32: the paperdoll's quest button.
void AnswerQuestButton(RuleContext& context, PacketView) {
    SendNoteWindow(context.link, kQuestGumpId, "Quest log", "No quests yet.");
    context.link.Log("the quest log sent");
}

// 0xD7 command 0x28: the paperdoll's guild button.
void AnswerGuildButton(RuleContext& context, PacketView) {
    SendNoteWindow(context.link, kGuildGumpId, "Guild", "You belong to no guild.");
    context.link.Log("the guild window sent");
}

void LogArrowClick(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    in.U16();
    const uint8_t button = in.U8();
    if (!in.Ok()) return;
    context.link.Log(button == 0 ? "the arrow was left-clicked" : "the arrow was right-clicked");
}

/// The profile texts the players wrote, by serial; they outlive the sessions until the shard stops.
std::map<uint32_t, std::u16string>& KeptProfiles() {
    static std::map<uint32_t, std::u16string> profiles;
    return profiles;
}

std::string Narrow(const std::u16string& text) {
    std::string out;
    for (char16_t unit : text) out.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    return out;
}

// 0xB8: a profile request (mode 0) is answered for the player and the trader; an update (mode 1) of the
// player's own profile is kept.
void AnswerProfile(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint8_t mode = in.U8();
    const uint32_t serial = in.U32();
    if (!in.Ok()) return;
    ClientLink& link = context.link;
    const bool player = serial == link.State().playerSerial;
    if (mode == kProfileRequest) {
        if (player) {
            const auto kept = KeptProfiles().find(serial);
            const std::u16string text = kept != KeptProfiles().end() ? kept->second : kPlayerProfile;
            link.Send(TestSupport::ProfileDisplayPacket(serial, SceneMobileName(context, serial) + " the Wanderer",
                                                        kProfileLowerText, text));
            link.Log("the player's profile sent");
        } else if (serial == kTraderSerial) {
            link.Send(TestSupport::ProfileDisplayPacket(serial, kTraderTitle, u"", kTraderProfile));
            link.Log("the trader's profile sent");
        } else {
            link.Log("a profile request for serial " + std::to_string(serial) + ": not answered");
        }
        return;
    }
    if (mode != kProfileUpdate) return;
    in.U16();
    const uint16_t units = in.U16();
    std::u16string text;
    for (uint16_t i = 0; i < units && in.Ok(); ++i) text.push_back(static_cast<char16_t>(in.U16()));
    if (!in.Ok() || !player) {
        link.Log("a profile update for serial " + std::to_string(serial) + ": not kept");
        return;
    }
    KeptProfiles()[serial] = text;
    link.Log("profile kept (" + std::to_string(text.size()) + " characters): \"" + Narrow(text) + "\"");
}

}  // namespace

void AddPaperdollRules(RuleBook& rules) {
    for (int i = 0; i < kPlayerSerials; ++i)
        HandOverUseOf((kFirstPlayerSerial + static_cast<uint32_t>(i)) | kOwnPaperdollBit, UsePaperdoll);
    HandOverUseOf(kTraderSerial, UsePaperdoll);
    HandOverUseOf(kTraderSerial | kOwnPaperdollBit, UsePaperdoll);
    rules.OnPacket(0xFA, kTopic, LogMessageFA);
    rules.OnPacket(0xB8, kTopic, AnswerProfile);
    OnEncodedCommand(rules, kQuestCommand, kTopic, AnswerQuestButton);
    OnEncodedCommand(rules, kGuildCommand, kTopic, AnswerGuildButton);
    OnGeneralInfo(rules, 7, kTopic, LogArrowClick);
    RegisterSpokenWord("arrow", PointNorthEast);
}

}  // namespace TestShard
