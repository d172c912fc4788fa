// Packet 0xF9: a shard chat stanza (an XML document) with its kind; the names the stanzas use and the
// frame every stanza the client builds shares.
#pragma once

#include <cstdint>
#include <string>

#include "net/packet_codec.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

/// The kinds of stanza 0xF9 carries.
inline constexpr uint8_t kStanzaPresence = 0;
inline constexpr uint8_t kStanzaMessage = 1;
inline constexpr uint8_t kStanzaIq = 2;
/// The most text bytes one stanza packet carries.
inline constexpr uint32_t kStanzaTextLimit = 10000;
/// The longest printed presence or iq stanza that is sent; a longer one is cut there.
inline constexpr uint32_t kShortStanzaLimit = 2048;

/// `StanzaVocabulary`: every name the stanzas use, in this order. Builders and readers take their names
/// from here, so that a name is spelled once (the misspelt error text is the peer's own).
enum class StanzaWord : uint8_t {
    Root, Presence, Message, Iq, To, From, Type, Show, Status, Priority, Id, Version, Sql, Body, Query, Xmlns,
    RosterNamespace, Item, Ask, Jid, Name, Chat, Subscription, ItemNotFound, InvalidFriend, MaxFriends, Error,
};
inline constexpr const char* StanzaVocabulary[] = {
    "veloria_stanza", "presence", "message", "iq", "to", "from", "type", "show", "status", "priority", "id",
    "version", "sql", "body", "query", "xmlns", "jabber:iq:roster", "item", "ask", "jid", "name", "chat",
    "subscription", "item-not-found", "invaild-friend", "max-friends", "error",
};
inline const char* Stanza(StanzaWord word) { return StanzaVocabulary[static_cast<size_t>(word)]; }

/// `BuildChatStanzaPacket`: u8 kind, the first min(length, 10000) bytes of the text, and a 0 byte after
/// them. A null text is empty.
void BuildChatStanzaPacket(OutPacket& packet, const char* text, uint32_t length, uint8_t kind);

/// Starts a stanza document: the declaration (version "1.0", encoding "UTF-8", standalone "yes") and the
/// root element, which holds a new element of the given name; that element.
tinyxml2::XMLElement* BeginStanza(tinyxml2::XMLDocument& document, StanzaWord element);
/// The document printed on one line (no indent, no line breaks).
std::string PrintStanza(tinyxml2::XMLDocument& document);
/// Cuts a printed stanza to `limit` bytes and sends it as 0xF9 of the kind while the game connection is up;
/// false when it was not sent.
bool SendStanza(std::string text, uint32_t limit, uint8_t kind);
