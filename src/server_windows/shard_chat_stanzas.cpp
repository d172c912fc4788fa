// The roster chat stanzas: what a received one changes, and the three the contacts panel sends.
#include "server_windows/shard_chat_stanzas.h"

#include <tinyxml2.h>

#include <cstdio>
#include <cstring>

#include "base/wide_text.h"
#include "gumps/gump.h"
#include "net/chat_stanza_packet.h"
#include "platform/clock.h"
#include "render/text/unicode_speech.h"
#include "server_windows/server_window_boundary.h"
#include "server_windows/shard_chat_gump.h"
#include "server_windows/shard_chat_roster.h"

namespace {

using tinyxml2::XMLElement;

/// The values of a stanza's attributes and elements.
constexpr int32_t kShowMissing = 4;
// Matches neither the add nor the remove value, so an item without a readable subscription passes
// through HandleRosterChange without touching the roster.
constexpr unsigned kSubscriptionMissing = 8;
constexpr unsigned kSubscriptionAdd = 3;
constexpr unsigned kSubscriptionRemove = 4;
constexpr unsigned kIqRosterChange = 2;
constexpr unsigned kIqRosterList = 3;
constexpr unsigned kIqQuery = 4;
constexpr unsigned kIqOwnAddress = 6;

const char* Word(StanzaWord word) { return Stanza(word); }

/// An attribute's text, empty when missing.
const char* Text(const XMLElement& element, StanzaWord name) {
    // Attribute gives null for an absent name. Callers index the result or build a string from it
    // at once, so null is turned into an empty text here.
    const char* value = element.Attribute(Word(name));
    return value != nullptr ? value : "";
}

/// An address as the roster keeps it: cut to its field.
std::string Address(const char* text) { return std::string(text, strnlen(text, kRosterAddressMax)); }

// The cut leaves at most 255 bytes, so the terminator lands at index 255 at the latest, the last
// byte of the field. A missing jid stores an empty address, which stops SendShardChatPresence and
// SendShardChatRemoveContact from sending.
void CopyOwnAddress(const char* text) {
    const std::string address = Address(text);
    std::memcpy(ShardChatOwnAddress, address.data(), address.size());
    ShardChatOwnAddress[address.size()] = 0;
}

// An empty or missing `to` means the stanza is about the player; otherwise it is about the contact
// in `from`. The windows are redrawn in both cases, even when the contact is unknown and nothing
// was stored.
void HandlePresence(const XMLElement& presence) {
    const char* from = Text(presence, StanzaWord::From);
    const char* to = Text(presence, StanzaWord::To);
    // A show that is absent or not a number reads as 4, the same value a free record carries as
    // its presence.
    const int32_t show = presence.IntAttribute(Word(StanzaWord::Show), kShowMissing);
    if (to[0] == 0) {
        // The player's own presence; going offline takes every contact offline.
        ShardChatPresence = static_cast<uint8_t>(show & 0xFF);
        if (ShardChatPresence == 0) ClearShardChatPresences();
    } else {
        // While the player is offline a contact is stored as offline whatever the stanza says.
        // Without this, a late presence would undo what ClearShardChatPresences did.
        const uint8_t stored = ShardChatPresence == 0 ? 0 : static_cast<uint8_t>(show & 0xFF);
        SetShardChatContactPresence(Address(from).c_str(), stored);
    }
    RedrawShardChatContacts();
}

// Appends two lines to the sender's conversation, the name and then the body. A sender who is not
// in the roster is dropped first, so the index is valid for the record and both lines.
void HandleMessage(const XMLElement& message) {
    const int32_t contact = FindShardChatContact(Address(Text(message, StanzaWord::From)).c_str());
    if (contact < 0) return;
    // A message without a body still shows who wrote; its text line is then empty.
    const XMLElement* body = message.FirstChildElement(Word(StanzaWord::Body));
    // GetText also gives null for a body that is present but holds no text, so both pointers need
    // their own check.
    const char* utf8 = body != nullptr ? body->GetText() : nullptr;
    std::u16string line = Utf8StringToWide(utf8 != nullptr ? utf8 : "");
    // The limit counts UTF-16 units after the conversion, not bytes received: 600 units become
    // 511. The cut comes before the filter, so the filter sees just the text that will be shown.
    if (line.size() > kReceivedBodyMax) line.resize(kReceivedBodyMax);
    const ServerWindowBoundary& boundary = GetServerWindowBoundary();
    // The filter is handed the line's own buffer, so what it changes there is what gets appended
    // below.
    if (boundary.obscenityFilterOn()) CensorSpeechText(line.data());
    // The name as the roster keeps it (bytes of UTF-8, perhaps cut inside a character).
    const std::u16string name = Utf8StringToWide(ShardChatRoster()[contact].name);
    AddShardChatLine(name.c_str(), boundary.shardChatNameColour(), contact);
    AddShardChatLine(line.c_str(), boundary.shardChatTextColour(), contact);
}

// Applies each item by its subscription value; other values leave the roster alone. Once one item
// has changed something, `changed` stays true and the windows are redrawn after that item and
// after each one behind it.
void HandleRosterChange(const XMLElement& query) {
    bool changed = false;
    for (const XMLElement* item = query.FirstChildElement(Word(StanzaWord::Item)); item != nullptr;
         item = item->NextSiblingElement(Word(StanzaWord::Item))) {
        const unsigned subscription = item->UnsignedAttribute(Word(StanzaWord::Subscription), kSubscriptionMissing);
        const char* jid = Text(*item, StanzaWord::Jid);
        const char* name = Text(*item, StanzaWord::Name);
        if (subscription == kSubscriptionAdd) {
            // The call stands before `|| changed` on purpose. The other way round, the first
            // success would short-circuit the rest, and later items would no longer be applied.
            changed = AddShardChatContact(jid, name) || changed;
        } else if (subscription == kSubscriptionRemove) {
            // The roster stores addresses cut to 255 bytes, so the jid is cut the same way before
            // the search. A 300-byte jid would otherwise not match its own record.
            changed = RemoveShardChatContact(Address(jid).c_str()) || changed;
        }
        if (changed) RedrawShardChatContacts();
    }
}

// Replaces the whole roster. Clearing keeps the current contact and its flags, so
// ForgetFreedShardChatContact has to run after the fill: before it, nobody knows which records are
// in use again. A null query leaves the roster empty.
void HandleRosterList(const XMLElement* query) {
    ClearShardChatRoster();
    int32_t taken = 0;
    // Accepted items count towards the limit, refused ones do not; the walk ends after 50 accepted
    // items or at the end of the list.
    for (const XMLElement* item = query != nullptr ? query->FirstChildElement(Word(StanzaWord::Item)) : nullptr;
         item != nullptr && taken < kRosterRecords; item = item->NextSiblingElement(Word(StanzaWord::Item))) {
        if (AddShardChatRosterItem(Text(*item, StanzaWord::Jid), Text(*item, StanzaWord::Name))) ++taken;
    }
    ForgetFreedShardChatContact();
    RedrawShardChatContacts();
}

void HandleIq(const XMLElement& iq) {
    // Roster stanzas come from the shard itself, never from another player.
    if (Text(iq, StanzaWord::From)[0] != 0) return;
    // A missing type reads as 0, which no case matches, so such a stanza changes nothing.
    const unsigned type = iq.UnsignedAttribute(Word(StanzaWord::Type), 0);
    const XMLElement* query = iq.FirstChildElement(Word(StanzaWord::Query));
    switch (type) {
        case kIqRosterChange:
            if (query != nullptr) HandleRosterChange(*query);
            break;
        case kIqRosterList:
            // The query may be null here, unlike in the case above: a list without one still
            // empties the roster.
            HandleRosterList(query);
            break;
        case kIqOwnAddress:
            CopyOwnAddress(Text(iq, StanzaWord::Jid));
            break;
        default:
            break;
    }
}

}  // namespace

// Parses the text, picks the child element that belongs to the kind and hands it to the matching
// handler. The handlers get references into `document`, which dies on return, so they must copy
// whatever they keep.
void HandleShardChatStanza(uint8_t kind, std::string_view text) {
    // 1. A document with a root element.
    tinyxml2::XMLDocument document;
    // The length is passed along because a string_view need not end in a zero. An empty text
    // counts as a parse error and returns here as well.
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return;
    const XMLElement* root = document.RootElement();
    if (root == nullptr) return;
    // 2. The stanza element of the kind.
    StanzaWord element = StanzaWord::Presence;
    switch (kind) {
        case kStanzaPresence: element = StanzaWord::Presence; break;
        case kStanzaMessage: element = StanzaWord::Message; break;
        case kStanzaIq: element = StanzaWord::Iq; break;
        // An unknown kind leaves here, so the default of the second switch can be reached by the
        // iq kind alone.
        default: return;
    }
    // The stanza is looked for as a child of the root; a stanza element that is itself the root is
    // not found.
    const XMLElement* stanza = root->FirstChildElement(Word(element));
    if (stanza == nullptr) return;
    switch (kind) {
        case kStanzaPresence: HandlePresence(*stanza); break;
        case kStanzaMessage: HandleMessage(*stanza); break;
        default: HandleIq(*stanza); break;
    }
}

// ---- Sent ----

std::string BuildShardChatPresenceStanza(const char* from, int32_t show) {
    tinyxml2::XMLDocument document;
    XMLElement* presence = BeginStanza(document, StanzaWord::Presence);
    presence->SetAttribute(Word(StanzaWord::From), from);
    presence->SetAttribute(Word(StanzaWord::Show), show);
    return PrintStanza(document);
}

std::string BuildShardChatQueryStanza() {
    tinyxml2::XMLDocument document;
    XMLElement* iq = BeginStanza(document, StanzaWord::Iq);
    iq->SetAttribute(Word(StanzaWord::To), "Blank");
    iq->SetAttribute(Word(StanzaWord::Type), static_cast<int>(kIqQuery));
    return PrintStanza(document);
}

std::string BuildShardChatRemoveStanza(const char* from, int64_t unixTime, const char* jid, const char* name) {
    tinyxml2::XMLDocument document;
    XMLElement* iq = BeginStanza(document, StanzaWord::Iq);
    // "iq_", at most 20 characters for a 64-bit number and the terminator make 24 bytes, so the id
    // fits without being cut. A time of 1700000000 gives "iq_1700000000".
    char id[32];
    std::snprintf(id, sizeof id, "iq_%lld", static_cast<long long>(unixTime));
    iq->SetAttribute(Word(StanzaWord::From), from);
    iq->SetAttribute(Word(StanzaWord::Id), id);
    iq->SetAttribute(Word(StanzaWord::Type), static_cast<int>(kIqRosterChange));
    iq->SetAttribute(Word(StanzaWord::Version), 1);
    // NewElement makes an element that belongs to the document but has no place in the tree yet.
    // InsertEndChild links it, and without that step it would not be printed.
    XMLElement* query = document.NewElement(Word(StanzaWord::Query));
    iq->InsertEndChild(query);
    query->SetAttribute(Word(StanzaWord::Xmlns), Word(StanzaWord::RosterNamespace));
    XMLElement* item = document.NewElement(Word(StanzaWord::Item));
    query->InsertEndChild(item);
    item->SetAttribute(Word(StanzaWord::Jid), jid);
    item->SetAttribute(Word(StanzaWord::Name), name);
    item->SetAttribute(Word(StanzaWord::Subscription), static_cast<int>(kSubscriptionRemove));
    return PrintStanza(document);
}

// Asks for the opposite presence: 0 asks for 1, and any other value asks for 0. The own presence
// is not changed here; that happens when HandlePresence receives a stanza with an empty `to`.
void SendShardChatPresence(CGump*) {
    if (ShardChatOwnAddress[0] == 0) return;
    const int32_t show = ShardChatPresence == 0 ? 1 : 0;
    SendStanza(BuildShardChatPresenceStanza(ShardChatOwnAddress, show), kShortStanzaLimit, kStanzaPresence);
    RedrawShardChatContacts();
}

void SendShardChatQuery(CGump*) {
    if (ShardChatPresence != 1) return;
    SendStanza(BuildShardChatQueryStanza(), kShortStanzaLimit, kStanzaIq);
}

void SendShardChatRemoveContact(CGump* panel) {
    if (panel == nullptr || !IsValidObject(panel)) return;
    const int32_t slot = panel->commandId;
    // The slot comes from a field of the panel, so its range is checked before it indexes the 50
    // records. An own presence other than exactly 1 also stops the request.
    if (ShardChatPresence != 1 || slot < 0 || slot >= kRosterRecords || ShardChatOwnAddress[0] == 0) return;
    RosterRecord& record = ShardChatRoster()[slot];
    if (record.index < 0) return;
    // The current contact stops being current before the request goes.
    if (ShardChatContact == &record) {
        // The record itself stays in use; it is freed when a roster change with the remove value
        // arrives. Its address and name are therefore still there for the stanza built below.
        record.current = 0;
        record.conversation = 0;
        ShardChatContact = nullptr;
        RedrawShardChatContacts();
    }
    SendStanza(BuildShardChatRemoveStanza(ShardChatOwnAddress, Platform::UnixTime(), record.address, record.name),
               kShortStanzaLimit, kStanzaIq);
}
