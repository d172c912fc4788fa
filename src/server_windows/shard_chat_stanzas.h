// The roster chat stanzas the shard chat windows send (presence, roster query, contact removal) and the
// handling of every received stanza: presences, messages and the roster.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CGump;

// Received stanzas change the roster (server_windows/shard_chat_roster.h) and redraw the windows; the ones
// sent go out as packet 0xF9 only while the game connection is up. Main thread only.

/// The longest message body taken from a received stanza, in UTF-16 units.
inline constexpr size_t kReceivedBodyMax = 511;

/// `HandleShardChatStanza`: parses the text of a received 0xF9 of a kind (0 presence, 1 message, 2 iq)
/// and applies it. A text that does not parse, a kind without its element, or a contact not in the roster
/// changes nothing.
void HandleShardChatStanza(uint8_t kind, std::string_view text);

/// The printed stanzas (for the senders and their tests).
std::string BuildShardChatPresenceStanza(const char* from, int32_t show);
std::string BuildShardChatQueryStanza();
std::string BuildShardChatRemoveStanza(const char* from, int64_t unixTime, const char* jid, const char* name);

/// The panel's buttons. `SendShardChatPresence`: asks to turn the own presence over (own address set);
/// `SendShardChatQuery`: asks for the roster (own presence 1); `SendShardChatRemoveContact`: asks to
/// remove the contact whose id the remove button wrote into the panel (own presence 1, own address set,
/// the record in use), clearing it first when it is the current contact.
void SendShardChatPresence(CGump* panel);
void SendShardChatQuery(CGump* panel);
void SendShardChatRemoveContact(CGump* panel);
