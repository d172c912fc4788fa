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
#include "support/packet_bytes.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "help queue";
constexpr uint32_t kWaitingCalls = 3;
constexpr uint32_t kNoPage = 0xFFFFFFFFu;
constexpr uint32_t kMessagePage = 0xFFFFFFF0u;
constexpr uint8_t kVisibilityList = 107;
constexpr uint8_t kCallClosed = 219;
constexpr uint8_t kCallEscalated = 239;
constexpr uint8_t kMessagePageAnswer = 0xF7;

/// One call as 0xC3 carries it.
struct Call {
    uint32_t page = 0;
    uint32_t numberB = 0;
    uint32_t numberA = 0;
    uint32_t serial = 0;
    std::string id;    // message page only
    uint8_t show = 1;  // message page only
    std::string type;  // message page only
    std::string name;
    std::string shard;
    uint32_t seconds = 0;
    uint16_t facet = 0;
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t z = 0;
    uint32_t volume = 0;
    uint32_t rank = 0;
    uint32_t typeCode = 0;
    uint8_t follow = 0;
    std::u16string text;
};

void PutShortText(TestSupport::Bytes& b, const std::string& text) {
    b.push_back(static_cast<uint8_t>(text.size()));
    b.insert(b.end(), text.begin(), text.end());
}

TestSupport::Bytes CallPacket(const Call& call) {
    TestSupport::Bytes b = {0xC3, 0, 0};
    TestSupport::Put32(b, 0);
    TestSupport::Put32(b, call.page);
    if (call.page == kNoPage) return TestSupport::Close(b);
    TestSupport::Put32(b, call.numberB);
    TestSupport::Put32(b, call.numberA);
    TestSupport::Put32(b, call.serial);
    if (call.page == kMessagePage) {
        PutShortText(b, call.id);
        b.push_back(call.show);
        PutShortText(b, call.type);
    }
    PutShortText(b, call.name);
    TestSupport::Put16(b, 0);
    PutShortText(b, call.shard);
    TestSupport::Put32(b, call.seconds);
    TestSupport::Put16(b, call.facet);
    TestSupport::Put32(b, call.x);
    TestSupport::Put32(b, call.y);
    TestSupport::Put32(b, call.z);
    TestSupport::Put32(b, call.volume);
    TestSupport::Put32(b, call.rank);
    TestSupport::Put32(b, 0);
    TestSupport::Put32(b, call.typeCode);
    b.push_back(call.follow);
    b.insert(b.end(), {'e', 'n', 'u'});
    TestSupport::Put16(b, static_cast<uint16_t>(call.text.size()));
    // The page text travels low byte first.
    for (char16_t unit : call.text) {
        b.push_back(static_cast<uint8_t>(unit & 0xFF));
        b.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return TestSupport::Close(b);
}

/// The waiting calls in the order "next call" brings them.
Call NthCall(size_t n) {
    Call call;
    switch (n) {
        case 0:
            call = {7, 2, 1, kTraderSerial, "", 1, "", "Orla", "Lakeside", 3661, 0, 1500, 1600, 5, 3, 1, 0, 0,
                    u"Stuck."};
            break;
        case 1:
            call = {kMessagePage, 0, 0, 0x00000300, "M7", 1, "Message", "Iris", "Lakeside", 95, 0, 0, 0, 0, 1, 2,
                    1, 0, u"Please tell Orla that her lantern is ready."};
            break;
        case 2:
            call = {8, 4, 3, 0x00000400, "", 1, "", "Kenji", "Northwatch", 600, 0, 2000, 2100, 0, 1, 1, 3, 0,
                    u"Where is the bank?"};
            break;
        default:
            call.page = kNoPage;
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
    TestSupport::Bytes b = {0xCB, 0, 0};
    TestSupport::Put32(b, kWaitingCalls);
    context.link.Send(b);
    context.link.Log("the help queue holds " + std::to_string(kWaitingCalls) + " calls");
}

void NextCall(RuleContext& context, const std::string&) {
    if (!context.shard.settings.gmAccount) {
        SayOverPlayer(context, u"Only staff members take calls.");
        return;
    }
    size_t& taken = CallsTaken()[context.link.Number()];
    const Call call = NthCall(taken);
    if (call.page != kNoPage) ++taken;
    context.link.Send(CallPacket(call));
    context.link.Log(call.page == kNoPage ? std::string("the help queue is empty")
                                          : "call " + (call.id.empty() ? std::to_string(call.page) : call.id) +
                                                " of " + call.name + " on " + call.shard + " sent");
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
