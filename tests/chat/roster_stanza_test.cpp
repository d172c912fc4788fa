// The message stanza and its packet, and the party requests' bytes.
#include <gtest/gtest.h>

#include <tinyxml2.h>

#include <string>
#include <vector>

#include "chat/roster_stanzas.h"
#include "net/chat_stanza_packet.h"
#include "net/party_requests.h"

namespace {

// Stands in for the connection: it copies the bytes of each send into a packet of its own, since
// the pointer is only lent for the call, and reports success so that the sender goes on as usual.
struct Catcher : PacketSendTarget {
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        packets.emplace_back(bytes, bytes + n);
        return true;
    }
    std::vector<std::vector<uint8_t>> packets;
};

/// The bytes of a packet as it is sent.
std::vector<uint8_t> Bytes(OutPacket& packet) {
    // The catcher lives only in this function, so the target is unset before returning. If nothing
    // was sent the result is empty, and the caller's comparison fails instead of reading a missing
    // packet.
    Catcher catcher;
    SetMainPacketTarget(&catcher);
    SendPacket(packet);
    SetMainPacketTarget(nullptr);
    return catcher.packets.empty() ? std::vector<uint8_t>{} : catcher.packets[0];
}

TEST(RosterStanza, TheMessageStanzaParsesBackWithItsAttributesAndBody) {
    // The body mixes a two-byte UTF-8 letter with characters that XML must escape, so it only
    // comes back equal if both the encoding and the escaping are right.
    const std::string body = "caf\xC3\xA9 <&> \"ok\"";
    const std::string stanza = BuildMessageStanza("me@shard", "ann@shard", body);
    EXPECT_EQ(stanza.find('\n'), std::string::npos) << "one line";
    // Searching backwards from position 0 can only match at the very start, so this is a "starts
    // with" check.
    EXPECT_EQ(stanza.rfind(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)", 0), 0u) << stanza;
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(stanza.c_str()), tinyxml2::XML_SUCCESS) << stanza;
    const tinyxml2::XMLElement* root = document.RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Name(), "veloria_stanza");
    const tinyxml2::XMLElement* message = root->FirstChildElement();
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message->Name(), "message");
    EXPECT_EQ(message->NextSiblingElement(), nullptr) << "exactly one stanza element";
    EXPECT_STREQ(message->Attribute("from"), "me@shard");
    EXPECT_STREQ(message->Attribute("to"), "ann@shard");
    EXPECT_STREQ(message->Attribute("type"), "chat");
    const tinyxml2::XMLElement* text = message->FirstChildElement("body");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text->GetText()), body);
}

TEST(RosterStanza, ThePacketCarriesKindTextAndTerminatorWithinTenThousandBytes) {
    PacketBuffer<10016> packet;
    BuildChatStanzaPacket(packet, "<a/>", 4, kStanzaMessage);
    // The length 9 is high byte first and counts the whole packet: 4 bytes of header, 4 of text
    // and the terminator. The byte after it is the kind.
    EXPECT_EQ(Bytes(packet), (std::vector<uint8_t>{0xF9, 0, 9, 1, '<', 'a', '/', '>', 0}));
    // A longer text is cut at 10000 bytes, still terminated; a length past a short text never reads on.
    const std::string huge(12000, 'x');
    BuildChatStanzaPacket(packet, huge.c_str(), static_cast<uint32_t>(huge.size()), kStanzaPresence);
    const std::vector<uint8_t> bytes = Bytes(packet);
    ASSERT_EQ(bytes.size(), 4u + 10000u + 1u);
    EXPECT_EQ(bytes[3], 0);
    EXPECT_EQ(bytes.back(), 0);
    // A null text counts as empty whatever length is given, leaving the header and terminator: 5
    // bytes.
    BuildChatStanzaPacket(packet, nullptr, 50, kStanzaIq);
    EXPECT_EQ(Bytes(packet), (std::vector<uint8_t>{0xF9, 0, 5, 2, 0}));
}

TEST(PartyRequests, TextsAreCutInTheCallersBufferAndWrittenBigEndian) {
    Catcher catcher;
    SetMainPacketTarget(&catcher);
    // These buffers must be writable and longer than the limits, because the senders cut the text
    // in place.
    std::u16string all(130, u'a');
    std::u16string one(130, u'b');
    SendPartyMessage(all.data());
    SendPartyPrivateMessage(one.data(), 0x01020304);
    std::u16string short_ = u"hi";
    SendPartyMessage(short_.data());
    SendPartyAddMember(0);
    SendPartyDecline(0x0A0B0C0D);
    SetMainPacketTarget(nullptr);
    // The strings themselves still report 130 characters; reading them again through c_str() stops
    // at the terminator written by the cut.
    EXPECT_EQ(std::u16string(all.c_str()).size(), 118u);
    EXPECT_EQ(std::u16string(one.c_str()).size(), 116u);
    ASSERT_EQ(catcher.packets.size(), 5u);
    // Both limits lead to the same full size: 6 + 236 + 2 and 10 + 232 + 2 are each 244, the
    // private message giving up two characters for its four-byte serial.
    EXPECT_EQ(catcher.packets[0].size(), 6u + 2 * 118 + 2);
    EXPECT_EQ(catcher.packets[1].size(), 10u + 2 * 116 + 2);
    EXPECT_EQ(catcher.packets[2], (std::vector<uint8_t>{0xBF, 0, 12, 0, 6, 4, 0, 'h', 0, 'i', 0, 0}));
    EXPECT_EQ(catcher.packets[3], (std::vector<uint8_t>{0xBF, 0, 10, 0, 6, 1, 0, 0, 0, 0}));
    EXPECT_EQ(catcher.packets[4], (std::vector<uint8_t>{0xBF, 0, 10, 0, 6, 9, 0x0A, 0x0B, 0x0C, 0x0D}));
    const std::vector<uint8_t> tellHead(catcher.packets[1].begin(), catcher.packets[1].begin() + 12);
    EXPECT_EQ(tellHead, (std::vector<uint8_t>{0xBF, 0, 244, 0, 6, 3, 1, 2, 3, 4, 0, 'b'}));
}

}  // namespace
