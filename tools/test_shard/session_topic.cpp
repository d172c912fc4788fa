// Rules of the session: keep-alive answers, the logout confirmation, the client version.
#include <string>

#include "client_link.h"
#include "net/packet_reader.h"
#include "rule_book.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "session";

// 0x73: the client's keep-alive comes back with its byte.
void AnswerKeepAlive(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint8_t value = in.U8();
    if (!in.Ok()) return;
    context.link.Send({0x73, value});
}

// 0xD1: the logout is confirmed; the client then closes the link.
void ConfirmLogout(RuleContext& context, PacketView) {
    context.link.Log("logout confirmed");
    context.link.State().inWorld = false;
    context.link.Send({0xD1, 0x01});
}

// 0xBD: the client's version text, logged.
void NoteClientVersion(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const std::string_view version = in.FixedText(in.Remaining());
    if (in.Ok()) context.link.Log("client version " + Printable(version));
}

}  // namespace

void AddSessionRules(RuleBook& rules) {
    rules.OnPacket(0x73, kTopic, AnswerKeepAlive);
    rules.OnPacket(0xD1, kTopic, ConfirmLogout);
    rules.OnPacket(0xBD, kTopic, NoteClientVersion);
}

}  // namespace TestShard
