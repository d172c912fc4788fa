// The roster chat stanzas the client sends: small XML documents carried by packet 0xF9.
#pragma once

#include <cstdint>
#include <string>

// A document is an XML declaration (version "1.0", encoding "UTF-8", standalone "yes") and one root
// element "veloria_stanza" holding one stanza element, printed on one line. Main thread only.

/// The longest printed message stanza that is sent; a longer one is cut there.
inline constexpr size_t kMessageStanzaLimit = 10000;

/// The printed message stanza: "message" with "from", "to" and "type" "chat", holding "body" with the
/// UTF-8 text.
std::string BuildMessageStanza(const std::string& from, const std::string& to, const std::string& bodyUtf8);

/// Sends a message stanza to a contact (kind 1 of 0xF9), cut to 10000 bytes.
void SendMessageStanza(const std::string& from, const std::string& to, const std::u16string& body);
