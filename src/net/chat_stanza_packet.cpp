// Packet 0xF9's builder and the frame of the stanzas it carries.
#include "net/chat_stanza_packet.h"

#include <tinyxml2.h>

#include <algorithm>

#include "net/game_connection.h"

namespace {

// tinyxml2 writes the "<?" and "?>" around a declaration's text itself, so the string starts at
// the word xml and has no brackets.
constexpr const char* kDeclaration = R"(xml version="1.0" encoding="UTF-8" standalone="yes")";

}  // namespace

void BuildChatStanzaPacket(OutPacket& packet, const char* text, uint32_t length, uint8_t kind) {
    PacketBegin(packet, 0xF9);
    PacketWriteU8(packet, kind);
    if (text == nullptr) length = 0;
    const uint32_t taken = std::min(length, kStanzaTextLimit);
    if (taken > 0) PacketWriteBytes(packet, text, taken);
    PacketWriteU8(packet, 0);
}

// The document owns every node made here, so the returned element is valid only while the document
// lives; callers fill it in before PrintStanza.
tinyxml2::XMLElement* BeginStanza(tinyxml2::XMLDocument& document, StanzaWord element) {
    document.InsertEndChild(document.NewDeclaration(kDeclaration));
    tinyxml2::XMLElement* root = document.NewElement(Stanza(StanzaWord::Root));
    document.InsertEndChild(root);
    tinyxml2::XMLElement* stanza = document.NewElement(Stanza(element));
    root->InsertEndChild(stanza);
    return stanza;
}

std::string PrintStanza(tinyxml2::XMLDocument& document) {
    // A null file makes the printer collect the text in memory.
    tinyxml2::XMLPrinter printer(nullptr, true);
    document.Print(&printer);
    const int size = printer.CStrSize();
    // CStrSize counts the terminating 0, so a size of 101 gives a string of 100 bytes.
    return std::string(printer.CStr(), static_cast<size_t>(size > 0 ? size - 1 : 0));
}

bool SendStanza(std::string text, uint32_t limit, uint8_t kind) {
    if (!IsGameConnectionUp()) return false;
    if (text.size() > limit) text.resize(limit);
    // A limit above 10000 cannot overfill this buffer, because BuildChatStanzaPacket cuts the text
    // again at kStanzaTextLimit.
    PacketBuffer<kStanzaTextLimit + 8> packet;
    BuildChatStanzaPacket(packet, text.data(), static_cast<uint32_t>(text.size()), kind);
    SendPacket(packet);
    return true;
}
