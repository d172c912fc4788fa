// Rules of channel chat: three channels, "General" (where Ash answers), "Trade" (where Iris answers) and
// "Help" (nobody there). The client's chat name request after world entry (0xB5) is answered with the
// channel list and a request to rejoin its saved channel; its chat texts (0xB3) join, leave and create
// channels and talk in them. A line said in a channel comes back as the player's own, followed by the
// member's greeting and the activity alert (the chat window marks itself while minimised); outside a channel
// it brings the notice that says so. Of the command lines of the chat window's menu, "j" (Join a channel)
// joins the named channel as "b" does; "d", "i" and "v" come back as channel texts. The chat window's closing
// ("X") is logged.
#include <string>

#include "base/wide_text.h"
#include "client_link.h"
#include "net/packet_reader.h"
#include "rule_book.h"
#include "support/chat_packet_bytes.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "chat";
constexpr size_t kMostUnits = 1024;

// The server's chat message types the topic sends.
constexpr uint16_t kNoSuchChannel = 7;
constexpr uint16_t kNotInChannel = 16;
constexpr uint16_t kSpoken = 37;
constexpr uint16_t kActivity = 39;
constexpr uint16_t kChannelAdded = 1000;
constexpr uint16_t kRejoinSaved = 1005;
constexpr uint16_t kJoined = 1009;
constexpr uint16_t kLeft = 1012;

struct Channel {
    const char16_t* name;
    const char16_t* member;  ///< the sender text of the one who answers, or null
};
constexpr Channel kChannels[] = {
    {u"General", u"0Ash<4660>"},
    {u"Trade", u"0Iris<4661>"},
    {u"Help", nullptr},
};

const Channel* FindChannel(const std::u16string& name) {
    for (const Channel& channel : kChannels) {
        if (name == channel.name) return &channel;
    }
    return nullptr;
}

std::u16string Unquoted(const std::u16string& text) {
    if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"') return text.substr(1, text.size() - 2);
    return text;
}

std::string Utf8(const std::u16string& text) { return WideStringToUtf8(text); }

void Send(RuleContext& context, uint16_t type, const std::u16string& first, const std::u16string& second = u"") {
    context.link.Send(TestSupport::ChatMessagePacket(type, first, second));
}

void Leave(RuleContext& context, const std::u16string& name) {
    Send(context, kLeft, name);
    context.link.State().chatChannel.clear();
    context.link.Log("left the chat channel \"" + Utf8(name) + "\"");
}

void Join(RuleContext& context, const std::u16string& name) {
    Send(context, kJoined, name);
    context.link.State().chatChannel = name;
    context.link.Log("joined the chat channel \"" + Utf8(name) + "\"");
}

void Talk(RuleContext& context, const std::u16string& text) {
    const std::u16string& current = context.link.State().chatChannel;
    if (current.empty()) {
        Send(context, kNotInChannel, u"");
        context.link.Log("a chat line outside every channel");
        return;
    }
    const std::u16string player = Utf8StringToWide(SceneMobileName(context, context.link.State().playerSerial));
    Send(context, kSpoken, u"0" + player, u"{enu} " + text);
    const Channel* channel = FindChannel(current);
    if (channel != nullptr && channel->member != nullptr) {
        Send(context, kSpoken, channel->member, u"{enu} Well met, " + player + u".");
        Send(context, kActivity, channel->member);
    }
    context.link.Log("a chat line in \"" + Utf8(current) + "\"");
}

// 0xB5: the chat name request that follows world entry; a later one (a chat name chosen in the client's
// dialog) is only logged.
void AnswerNameRequest(RuleContext& context, PacketView) {
    if (context.link.State().chatChannelsAnnounced) {
        context.link.Log("chat name chosen");
        return;
    }
    context.link.State().chatChannelsAnnounced = true;
    context.link.State().chatChannel.clear();
    for (const Channel& channel : kChannels) Send(context, kChannelAdded, channel.name);
    Send(context, kRejoinSaved, u"");
    context.link.Log("announced the chat channels");
}

// 0xB3: the language's four bytes, then the text (its command letter first) and a 0 unit.
void AnswerChatText(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    in.Take(4);
    std::u16string text;
    while (in.Remaining() >= 2 && text.size() < kMostUnits) {
        const uint16_t unit = in.U16();
        if (unit == 0) break;
        text.push_back(unit);
    }
    if (!in.Ok() || text.empty()) return;
    const char16_t letter = text.front();
    const std::u16string rest = text.substr(1);
    switch (letter) {
        case u'b':
        case u'j':
            if (FindChannel(Unquoted(rest)) != nullptr) {
                const std::u16string old = context.link.State().chatChannel;
                if (!old.empty()) Leave(context, old);
                Join(context, Unquoted(rest));
            } else {
                Send(context, kNoSuchChannel, Unquoted(rest));
                context.link.Log("no chat channel \"" + Utf8(Unquoted(rest)) + "\"");
            }
            return;
        case u'C':
            Leave(context, Unquoted(rest));
            return;
        case u'c':
            Send(context, kChannelAdded, rest);
            Join(context, rest);
            return;
        case u'a':
            Talk(context, rest);
            return;
        case u'd':
        case u'i':
        case u'v':
            context.link.Send(TestSupport::ChatTextPacket(text));
            context.link.Log("echoed the chat command \"" + Utf8(text) + "\"");
            return;
        case u'X':
            context.link.Log("the chat window closed");
            return;
        default:
            context.link.Log("a chat command \"" + Utf8(text) + "\"");
            return;
    }
}

}  // namespace

void AddChatRules(RuleBook& rules) {
    rules.OnPacket(0xB5, kTopic, AnswerNameRequest);
    rules.OnPacket(0xB3, kTopic, AnswerChatText);
}

}  // namespace TestShard
