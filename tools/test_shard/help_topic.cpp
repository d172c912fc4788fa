// Rules of help: the help request (0x9B, from the menu bar's or the paperdoll's help button) is logged and
// answered with the context help's show-topic command (0xBF 0x17 command 1) for topic 2 without opening the
// window, so the menu bar's "< ? >" blinks until the player opens help; the spoken word "help" shows topic 3
// in an opened window and moves the window to the bottom right of the screen (command 3, place 9). The
// pop-up help's question about a thing the pointer rests on (0xB6) is answered with a help text (0xB7) that
// names the mobile, or says that the thing belongs to the sample scene.
#include <string>

#include "client_link.h"
#include "net/packet_reader.h"
#include "rule_book.h"
#include "support/packet_bytes.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "help";
constexpr uint8_t kHelpRequest = 0x9B;
constexpr uint16_t kContextHelpSub = 0x17;
constexpr uint8_t kShowTopic = 1;
constexpr uint8_t kPlaceWindow = 3;
constexpr uint32_t kRequestAnswerTopic = 2;
constexpr uint32_t kSpokenTopic = 3;
constexpr uint8_t kBottomRight = 9;
constexpr uint8_t kObjectHelpRequest = 0xB6;
constexpr uint8_t kObjectHelpText = 0xB7;

TestSupport::Bytes ContextHelpPacket(uint8_t command) {
    return {0xBF, 0, 0, static_cast<uint8_t>(kContextHelpSub >> 8), static_cast<uint8_t>(kContextHelpSub), command};
}

void ShowTopic(RuleContext& context, uint32_t topic, bool open) {
    TestSupport::Bytes b = ContextHelpPacket(kShowTopic);
    TestSupport::Put32(b, topic);
    b.push_back(open ? 1 : 0);
    context.link.Send(TestSupport::Close(b));
}

void AnswerHelpRequest(RuleContext& context, PacketView) {
    context.link.Log("a help request (0x9B)");
    ShowTopic(context, kRequestAnswerTopic, false);
}

void ShowHelpOnWord(RuleContext& context, const std::string&) {
    ShowTopic(context, kSpokenTopic, true);
    TestSupport::Bytes b = ContextHelpPacket(kPlaceWindow);
    b.push_back(kBottomRight);
    context.link.Send(TestSupport::Close(b));
    context.link.Log("help topic 3 shown at the bottom right");
}

// 0xB6: u32 serial, u8 request flag, 3 bytes of language. The answer: u32 serial, then the text in UTF-16
// big-endian to the end of the packet.
void AnswerObjectHelp(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    if (!in.Ok()) return;
    const std::string name = SceneMobileName(context, serial);
    const std::string text = name.empty() ? "A thing of the sample scene." : "This is " + name + ".";
    TestSupport::Bytes b = {kObjectHelpText, 0, 0};
    TestSupport::Put32(b, serial);
    for (const char c : text) TestSupport::Put16(b, static_cast<uint8_t>(c));
    context.link.Send(TestSupport::Close(b));
    context.link.Log("object help for serial " + std::to_string(serial) + " answered");
}

}  // namespace

void AddHelpRules(RuleBook& rules) {
    rules.OnPacket(kHelpRequest, kTopic, AnswerHelpRequest);
    rules.OnPacket(kObjectHelpRequest, kTopic, AnswerObjectHelp);
    RegisterSpokenWord("help", ShowHelpOnWord);
}

}  // namespace TestShard
