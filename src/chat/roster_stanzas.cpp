// Building and sending the message stanza.
#include "chat/roster_stanzas.h"

#include <tinyxml2.h>

#include "base/wide_text.h"
#include "net/chat_stanza_packet.h"

// Builds a chat message as an XML tree, prints it to a string and passes that on for sending. The
// tree's nodes belong to the local document, so the printing happens before it goes out of scope.
std::string BuildMessageStanza(const std::string& from, const std::string& to, const std::string& bodyUtf8) {
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* message = BeginStanza(document, StanzaWord::Message);
    message->SetAttribute(Stanza(StanzaWord::From), from.c_str());
    message->SetAttribute(Stanza(StanzaWord::To), to.c_str());
    message->SetAttribute(Stanza(StanzaWord::Type), Stanza(StanzaWord::Chat));
    tinyxml2::XMLElement* body = document.NewElement(Stanza(StanzaWord::Body));
    message->InsertEndChild(body);
    body->InsertEndChild(document.NewText(bodyUtf8.c_str()));
    return PrintStanza(document);
}

// The limit counts bytes of the whole printed UTF-8 document, tags included, not characters of the
// text.
void SendMessageStanza(const std::string& from, const std::string& to, const std::u16string& body) {
    SendStanza(BuildMessageStanza(from, to, WideStringToUtf8(body)), kMessageStanzaLimit, kStanzaMessage);
}
