// Rules of the messenger beside the shard: the spoken word "gm" makes the stand-in messenger service send a
// GM's chat request (session 7, from "Iris") to the client linked to it. Accepting it opens the GM chat
// window, whose lines the service answers; a line ending in "bye" ends the session.
#include <string>

#include "client_link.h"
#include "rule_book.h"
#include "shard_state.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr int32_t kGMChatSession = 7;

void RequestGMChat(RuleContext& context, const std::string&) {
    TestSupport::FakeMessenger* messenger = context.shard.messenger;
    if (messenger == nullptr || !messenger->HasClient()) {
        SayOverPlayer(context, u"The messenger is not connected.");
        context.link.Log("a GM chat was asked for without a messenger client");
        return;
    }
    messenger->RequestGMChat(kGMChatSession, u"Iris");
}

}  // namespace

void AddMessengerRules(RuleBook&) { RegisterSpokenWord("gm", RequestGMChat); }

}  // namespace TestShard
