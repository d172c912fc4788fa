// Rules of shard chat (0xF9 stanzas): after world entry the shard tells the client its own address
// ("rowan@lakeside" for Rowan), sends the roster (Ash, Iris and Kenji), puts the player online and brings
// Ash and Iris online. The client's presence request is answered with the presence it asked for (the
// contacts follow it online); a message to a contact is answered by that contact; a roster query brings
// the roster again; a removal request is granted (an iq of type 2 with subscription 4). Iris speaks every
// 30 s while she is in the roster and the player online. The shard's iqs carry no "from".
#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "client_link.h"
#include "net/packet_reader.h"
#include "rule_book.h"
#include "shard_state.h"
#include "support/packet_bytes.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "shard chat";
constexpr uint8_t kPresence = 0;
constexpr uint8_t kMessage = 1;
constexpr uint8_t kIq = 2;
constexpr uint32_t kIrisPeriodMs = 30000;
constexpr const char* kDomain = "@lakeside";

struct Contact {
    const char* address;
    const char* name;
    bool online;  ///< comes online with the player
};
// The rosters hold pointers into this array. It lasts as long as the program, so a pointer stays
// good after its contact leaves a roster.
constexpr Contact kContacts[] = {
    {"ash@lakeside", "Ash", true},
    {"iris@lakeside", "Iris", true},
    {"kenji@lakeside", "Kenji", false},
};

/// What one link's player has of shard chat.
struct LinkChat {
    std::string ownAddress;
    bool online = false;
    std::vector<const Contact*> roster;
};
// Program lifetime: by link number, set anew at each world entry.
std::map<int, LinkChat> g_links;

// The first use for a link number creates an entry that is offline with an empty roster. A stanza
// that comes before world entry therefore finds no contact to answer it.
LinkChat& ChatOf(RuleContext& context) { return g_links[context.link.Number()]; }

std::string Head() { return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><veloria_stanza>)"; }
std::string Tail() { return "</veloria_stanza>"; }

// Wraps the stanza in the root element that Head opens and Tail closes. The five bytes beyond the
// text are the id, two zero bytes, the kind and the terminating zero.
void SendStanza(RuleContext& context, uint8_t kind, const std::string& stanza) {
    const std::string text = Head() + stanza + Tail();
    TestSupport::Bytes b;
    b.reserve(text.size() + 5);
    b.push_back(0xF9);
    b.push_back(0);
    b.push_back(0);
    b.push_back(kind);
    for (const char c : text) b.push_back(static_cast<uint8_t>(c));
    b.push_back(0);
    context.link.Send(TestSupport::Close(b));
}

// Works character by character on the input, so the ampersands it writes itself are not escaped
// again. Apostrophes pass unchanged, which is enough because the stanzas here put their attributes
// in double quotes.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Lists the link's current roster, not kContacts, so a contact removed since world entry stays out
// when the client asks again.
void SendRoster(RuleContext& context) {
    std::string items;
    for (const Contact* contact : ChatOf(context).roster)
        items += std::string(R"(<item jid=")") + contact->address + R"(" name=")" + contact->name + R"("/>)";
    SendStanza(context, kIq, R"(<iq type="3"><query xmlns="jabber:iq:roster">)" + items + "</query></iq>");
}

void SendOwnPresence(RuleContext& context, int show) {
    SendStanza(context, kPresence, R"(<presence show=")" + std::to_string(show) + R"("/>)");
}

// Walks the roster, so a removed contact is not announced again. With the full roster this sends
// two presences, for Ash and Iris; Kenji's flag keeps him out.
void BringContactsOnline(RuleContext& context) {
    LinkChat& chat = ChatOf(context);
    for (const Contact* contact : chat.roster) {
        if (!contact->online) continue;
        SendStanza(context, kPresence, std::string(R"(<presence from=")") + contact->address + R"(" to=")" +
                                           chat.ownAddress + R"(" show="1"/>)");
    }
}

void Say(RuleContext& context, const Contact& contact, const std::string& body) {
    SendStanza(context, kMessage, std::string(R"(<message from=")") + contact.address + R"(" to=")" +
                                      ChatOf(context).ownAddress + R"(" type="chat"><body>)" + Escaped(body) +
                                      "</body></message>");
}

// Compares the whole address with case, and gives null when the contact is unknown or was removed.
const Contact* InRoster(const LinkChat& chat, const std::string& address) {
    for (const Contact* contact : chat.roster)
        if (address == contact->address) return contact;
    return nullptr;
}

// Runs as a world-entry step. The own address must be set before the contacts come online, because
// their presences are addressed to it.
void EnterShardChat(RuleContext& context) {
    LinkChat& chat = ChatOf(context);
    // Starting from a blank state brings back the contacts that were removed during an earlier
    // stay in the world on this link.
    chat = LinkChat{};
    std::string name = context.shard.CharacterName(context.link.State().character);
    // The lambda takes an unsigned char because tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    chat.ownAddress = (name.empty() ? std::string("player") : name) + kDomain;
    for (const Contact& contact : kContacts) chat.roster.push_back(&contact);
    SendStanza(context, kIq, R"(<iq type="6" jid=")" + Escaped(chat.ownAddress) + R"("/>)");
    SendRoster(context);
    chat.online = true;
    SendOwnPresence(context, 1);
    BringContactsOnline(context);
}

// Handles one parsed stanza by its kind. The kind byte has already chosen which element OnStanza
// looked up, so the attributes read here belong to that element.
void Answer(RuleContext& context, uint8_t kind, const tinyxml2::XMLElement& stanza) {
    LinkChat& chat = ChatOf(context);
    const char* attribute = nullptr;
    if (kind == kPresence) {
        // Any nonzero show counts as online and becomes 1; a missing or unreadable one counts as
        // 0, so the player goes offline.
        const int show = stanza.IntAttribute("show", 0) != 0 ? 1 : 0;
        context.link.Log("shard chat presence asked: " + std::to_string(show));
        chat.online = show == 1;
        SendOwnPresence(context, show);
        if (chat.online) BringContactsOnline(context);
    } else if (kind == kMessage) {
        attribute = stanza.Attribute("to");
        const std::string to = attribute != nullptr ? attribute : "";
        const tinyxml2::XMLElement* body = stanza.FirstChildElement("body");
        // GetText gives null for an empty body, and a std::string must not be built from null.
        const std::string text = body != nullptr && body->GetText() != nullptr ? body->GetText() : "";
        context.link.Log("shard chat message to " + to + ": " + text);
        // The player must be online and the contact still in the roster. The contact's own online
        // flag plays no part, so Kenji answers too.
        if (const Contact* contact = InRoster(chat, to); contact != nullptr && chat.online)
            Say(context, *contact, std::string("Hello from ") + contact->name + "! You said: " + text);
    } else {
        const int type = stanza.IntAttribute("type", 0);
        if (type == 4) {
            context.link.Log("shard chat roster asked");
            SendRoster(context);
            return;
        }
        const tinyxml2::XMLElement* query = stanza.FirstChildElement("query");
        const tinyxml2::XMLElement* item = query != nullptr ? query->FirstChildElement("item") : nullptr;
        attribute = item != nullptr ? item->Attribute("jid") : nullptr;
        // Without an item the attribute is null as well, so the test before it keeps a null item
        // from being read. Other iqs end here without an answer.
        if (type != 2 || attribute == nullptr || item->IntAttribute("subscription", 0) != 4) return;
        const std::string jid = attribute;
        context.link.Log("shard chat removal asked: " + jid);
        const Contact* contact = InRoster(chat, jid);
        if (contact == nullptr) return;
        // The search compares pointers and always finds one, since InRoster took the contact from
        // this same roster.
        chat.roster.erase(std::find(chat.roster.begin(), chat.roster.end(), contact));
        // The address goes out unescaped: it equals one from kContacts, and those hold no
        // character that needs escaping.
        SendStanza(context, kIq, std::string(R"(<iq type="2"><query xmlns="jabber:iq:roster"><item jid=")") + jid +
                                     R"(" name=")" + contact->name + R"(" subscription="4"/></query></iq>)");
    }
}

void OnStanza(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint8_t kind = in.U8();
    if (!in.Ok()) return;
    const std::span<const uint8_t> bytes = in.Take(in.Remaining());
    std::string text(bytes.begin(), bytes.end());
    // Cuts the text at its terminating zero. Without one, find gives npos, the largest size, and
    // min keeps the whole text.
    text.resize(std::min(text.size(), text.find('\0')));
    tinyxml2::XMLDocument document;
    if (document.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS || document.RootElement() == nullptr) {
        context.link.Log("a shard chat stanza that does not parse");
        return;
    }
    // Any kind other than 0 or 1 is looked up as an iq, which matches the last branch of Answer.
    const char* element = kind == kPresence ? "presence" : kind == kMessage ? "message" : "iq";
    const tinyxml2::XMLElement* stanza = document.RootElement()->FirstChildElement(element);
    if (stanza != nullptr) Answer(context, kind, *stanza);
}

// The tick's clock runs on while she is silent. A player who comes online 10 s after a silent tick
// hears her about 20 s later, not 30.
void IrisSpeaks(RuleContext& context) {
    LinkChat& chat = ChatOf(context);
    const Contact* iris = InRoster(chat, "iris@lakeside");
    if (iris != nullptr && chat.online) Say(context, *iris, "Anyone for a walk by the lake?");
}

}  // namespace

void AddShardChatRules(RuleBook& rules) {
    rules.OnPacket(0xF9, kTopic, OnStanza);
    rules.AfterWorldEntry(kTopic, EnterShardChat);
    rules.EveryWhileInWorld(kTopic, kIrisPeriodMs, IrisSpeaks);
}

}  // namespace TestShard
