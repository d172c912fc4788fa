// Rules of the staff help queue. With --gm-account the player is a staff member: after world entry the
// queue count (0xCB, three calls) comes; the spoken words "next call" bring the waiting calls in turn
// (0xC3): the trader Orla's call on this shard, a message page "M7", a call from the silent shard
// Northwatch, and from then on an empty queue. What the client's page box menu sends back is logged: staff
// commands (speech starting with "="), the visibility reset (0x12 type 107), a call closed (0x12 type 219),
// a call escalated (0x12 type 239) and a message page closed or escalated (0x12 type 0xF7).
#include <map>
#include <string>

#include "client_link.h"
#include "net/packet_reader.h"
#include "rule_book.h"
#include "shard_state.h"
#include "support/help_queue_packet_bytes.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "help queue";
constexpr uint32_t kWaitingCalls = 3;
constexpr uint8_t kVisibilityList = 107;
constexpr uint8_t kCallClosed = 219;
constexpr uint8_t kCallEscalated = 239;
constexpr uint8_t kMessagePageAnswer = 0xF7;

/// The waiting calls in the order "next call" brings them: the trader's call here, a message page, a call
/// from the silent shard; then an empty queue.
TestSupport::HelpCall NthCall(size_t n) {
    TestSupport::HelpCall call;
    switch (n) {
        case 0:
            call.serial = kTraderSerial;
            break;
        case 1:
            call.page = TestSupport::kHelpMessagePage;
            call.id = "M7";
            call.type = "Message";
            call.serial = 0x00000300;
            call.name = "Iris";
            call.seconds = 95;
            call.text = u"Please tell Orla that her lantern is ready.";
            break;
        case 2:
            call.page = 8;
            call.serial = 0x00000400;
            call.name = "Kenji";
            call.shard = "Northwatch";
            call.seconds = 600;
            call.typeCode = 3;
            call.text = u"Where is the bank?";
            break;
        default:
            call.page = TestSupport::kHelpNoPage;
            break;
    }
    return call;
}

std::map<int, size_t>& CallsTaken() {
    static std::map<int, size_t> taken;
    return taken;
}

void SendCount(RuleContext& context) {
    if (!context.shard.settings.gmAccount) return;
    CallsTaken()[context.link.Number()] = 0;
    context.link.Send(TestSupport::HelpQueueCountPacket(kWaitingCalls));
    context.link.Log("the help queue holds " + std::to_string(kWaitingCalls) + " calls");
}

void NextCall(RuleContext& context, const std::string&) {
    if (!context.shard.settings.gmAccount) {
        SayOverPlayer(context, u"Only staff members take calls.");
        return;
    }
    size_t& taken = CallsTaken()[context.link.Number()];
    const TestSupport::HelpCall call = NthCall(taken);
    if (call.page != TestSupport::kHelpNoPage) ++taken;
    context.link.Send(TestSupport::HelpCallPacket(call));
    if (call.page == TestSupport::kHelpNoPage) {
        context.link.Log("the help queue is empty");
        return;
    }
    const std::string id = call.id.empty() ? std::to_string(call.page) : call.id;
    context.link.Log("call " + id + " of " + call.name + " on " + call.shard + " sent");
}

void LogStaffCommand(RuleContext& context, const std::string& line) {
    context.link.Log("staff command \"" + line + "\"");
}

/// A NUL-terminated 8-bit text.
std::string ReadText(PacketReader& in) {
    std::string text;
    while (in.Ok() && in.Remaining() > 0) {
        const uint8_t byte = in.U8();
        if (byte == 0) break;
        text.push_back(static_cast<char>(byte));
    }
    return text;
}

/// `bytes` bytes of little-endian UTF-16 up to a 0 unit, as 8-bit text ("?" above 0x7F).
std::string ReadLittleUnits(PacketReader& in, uint16_t bytes) {
    std::string text;
    bool ended = false;
    for (uint16_t i = 0; i + 1 < bytes && in.Ok(); i += 2) {
        const uint16_t unit = in.U16Little();
        if (unit == 0) ended = true;
        if (!ended) text.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    return text;
}

void LogAction(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint8_t type = in.U8();
    const std::string text = ReadText(in);
    if (type == kVisibilityList) {
        context.link.Log("visibility request \"" + text + "\"");
    } else if (type == kCallClosed) {
        context.link.Log("call closed with category " + text);
    } else if (type == kCallEscalated) {
        const uint16_t bytes = in.U16();
        context.link.Log("call escalated with category " + text + ": \"" + ReadLittleUnits(in, bytes) + "\"");
    } else if (type == kMessagePageAnswer) {
        const uint16_t nameLength = in.U16();
        std::string name;
        for (uint16_t i = 0; i < nameLength && in.Ok(); ++i) name.push_back(static_cast<char>(in.U8()));
        const uint16_t firstBytes = in.U16();
        const std::string category = ReadLittleUnits(in, firstBytes);
        const uint16_t secondBytes = in.U16();
        const std::string details = ReadLittleUnits(in, secondBytes);
        context.link.Log("message page " + text + " answered " + name + " with category " + category + ": \"" +
                         details + "\"");
    }
}

}  // namespace

void AddHelpQueueRules(RuleBook& rules) {
    rules.AfterWorldEntry(kTopic, SendCount);
    RegisterSpokenWord("next call", NextCall);
    RegisterSpokenPrefix("=", LogStaffCommand);
    for (uint8_t type : {kVisibilityList, kCallClosed, kCallEscalated, kMessagePageAnswer})
        HandOverActionType(type, LogAction);
}

}  // namespace TestShard
