// Building and sending the roster chat stanzas.
#include "chat/roster_stanzas.h"

#include <tinyxml2.h>

#include "base/wide_text.h"
#include "net/chat_stanza_packet.h"

namespace {

constexpr const char* kDeclaration = R"(xml version="1.0" encoding="UTF-8" standalone="yes")";
constexpr const char* kRootName = "veloria_stanza";

/// Prints a document on one line: no indent, no line breaks.
std::string Print(tinyxml2::XMLDocument& document) {
    tinyxml2::XMLPrinter printer(nullptr, true);
    document.Print(&printer);
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
}

}  // namespace

std::string BuildMessageStanza(const std::string& from, const std::string& to, const std::string& bodyUtf8) {
    tinyxml2::XMLDocument document;
    document.InsertEndChild(document.NewDeclaration(kDeclaration));
    tinyxml2::XMLElement* root = document.NewElement(kRootName);
    document.InsertEndChild(root);
    tinyxml2::XMLElement* message = document.NewElement("message");
    root->InsertEndChild(message);
    message->SetAttribute("from", from.c_str());
    message->SetAttribute("to", to.c_str());
    message->SetAttribute("type", "chat");
    tinyxml2::XMLElement* body = document.NewElement("body");
    message->InsertEndChild(body);
    body->InsertEndChild(document.NewText(bodyUtf8.c_str()));
    return Print(document);
}

void SendMessageStanza(const std::string& from, const std::string& to, const std::u16string& body) {
    std::string stanza = BuildMessageStanza(from, to, WideStringToUtf8(body));
    if (stanza.size() > kMessageStanzaLimit) stanza.resize(kMessageStanzaLimit);
    PacketBuffer<kStanzaTextLimit + 8> packet;
    BuildChatStanzaPacket(packet, stanza.data(), static_cast<uint32_t>(stanza.size()), kStanzaMessage);
    SendPacket(packet);
}
