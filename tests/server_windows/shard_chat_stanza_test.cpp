// The roster chat stanzas: what each received stanza changes (a table of cases), the three the contacts
// panel sends (byte for byte, and only when their conditions hold), and the received packet's text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/boundary_wiring.h"
#include "gumps/gump.h"
#include "net/chat_stanza_packet.h"
#include "net/game_connection.h"
#include "net/handlers/shard_chat_handlers.h"
#include "platform/clock.h"
#include "server_windows/journal.h"
#include "server_windows/server_window_boundary.h"
#include "server_windows/server_window_options.h"
#include "server_windows/shard_chat_roster.h"
#include "server_windows/shard_chat_stanzas.h"
#include "support/packet_bytes.h"
#include "support/test_peer.h"

namespace {

// Feeds roster stanzas into the handler and compares the global roster, presence and conversations
// with what each should leave behind. Doc wraps a stanza in the XML head and tail, and Describe
// flattens the resulting state into one line, so a case is just an input and an expected string.
// The sending side is checked twice: builders and packets against literal bytes, then the panel's
// senders against a test peer on a real socket. Roster, current contact and conversations are
// shared globals, so the fixture wires them before each test and resets them afterwards, and steps
// within one test build on each other.
constexpr const char* kHead = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><veloria_stanza>)";
constexpr const char* kTail = "</veloria_stanza>";

std::string Doc(const std::string& stanza) { return kHead + stanza + kTail; }

/// The roster as a line: own address and presence, the current contact, then each record in use with its
/// presence and flags, and the conversation lengths that are not 0.
std::string Describe() {
    // An empty roster with no address and no current contact reads "/0 cur=-1".
    std::string out = std::string(ShardChatOwnAddress) + "/" + std::to_string(ShardChatPresence);
    out += " cur=" + std::to_string(ShardChatContact != nullptr ? ShardChatContact->index : -1);
    const RosterRecord* records = ShardChatRoster();
    for (int i = 0; i < kRosterRecords; ++i) {
        const RosterRecord& r = records[i];
        // A negative index marks a free record. Slot numbers are printed, so a gap left by a
        // removal stays visible.
        if (r.index < 0) continue;
        out += " | " + std::to_string(i) + " " + r.address + " " + r.name + " p" + std::to_string(r.presence);
        if (r.current != 0) out += " c";
        if (r.unread != 0) out += " u";
        // Conversations are numbered by roster slot, so ring i belongs to record i.
        const int lines = GetConversationRing(i)->count;
        if (lines > 0) out += " l" + std::to_string(lines);
    }
    return out;
}

/// Ash, Iris and Kenji in slots 0-2, Kenji offline; the player online as rowan@lakeside.
void ThreeContacts() {
    std::snprintf(ShardChatOwnAddress, sizeof ShardChatOwnAddress, "rowan@lakeside");
    // Set before the contacts are added, who then count as online; only Kenji is put offline by
    // hand below.
    ShardChatPresence = 1;
    AddShardChatContact("ash@lakeside", "Ash");
    AddShardChatContact("iris@lakeside", "Iris");
    AddShardChatContact("kenji@lakeside", "Kenji");
    ShardChatRoster()[2].presence = 0;
}

class ShardChatStanza : public testing::Test {
protected:
    void SetUp() override {
        JournalSaveEnabled = false;
        InitJournal();
        // Reset comes before the wiring, which it would otherwise drop.
        GetServerWindowBoundary().Reset();
        WireShardChat();
    }
    void TearDown() override {
        // The roster is global, so contacts left here would show up in the next test.
        ResetShardChatRoster();
        GetServerWindowBoundary().Reset();
    }
};

struct ReceivedCase {
    const char* name;
    // True starts the case from ThreeContacts, false from an empty roster without an own address.
    bool withContacts;
    // 0 is a presence, 1 a message and 2 an iq; the table also tries 3, which is none of them.
    uint8_t kind;
    std::string text;
    // The line Describe should give. Empty selects the separate check for the roster of 52 items.
    std::string expected;
};

TEST_F(ShardChatStanza, ReceivedStanzasChangeTheRosterAsTheirKindSays) {
    const std::string longAddress(300, 'a');
    std::string fiftyTwo;
    // Contacts c0 to c51, two more than the 50 that are kept.
    for (int i = 0; i < 52; ++i) fiftyTwo += R"(<item jid="c)" + std::to_string(i) + R"(" name="N"/>)";
    // What ThreeContacts leaves behind. A case that expects exactly this says its stanza changed
    // nothing.
    const std::string base3 = "rowan@lakeside/1 cur=-1 | 0 ash@lakeside Ash p1 | 1 iris@lakeside Iris p1 | 2 kenji@lakeside Kenji p0";
    // In these iq stanzas type 6 carries the player's own address, 3 a full roster and 2 a change
    // to one item, where subscription 3 adds and 4 removes. A message shows as "l2" because the
    // sender's name and the body are separate lines.
    const ReceivedCase cases[] = {
        {"own address", false, 2, Doc(R"(<iq type="6" jid="rowan@lakeside"/>)"), "rowan@lakeside/0 cur=-1"},
        {"own address cut to 255", false, 2, Doc(R"(<iq type="6" jid=")" + longAddress + R"("/>)"),
         std::string(255, 'a') + "/0 cur=-1"},
        {"an iq with from is ignored even for a roster", false, 2,
         Doc(R"(<iq from="x" type="3"><query><item jid="a" name="A"/></query></iq>)"), "/0 cur=-1"},
        {"full roster: slots in order, offline", false, 2,
         Doc(R"(<iq type="3"><query xmlns="jabber:iq:roster"><item jid="ash@lakeside" name="Ash"/>)"
             R"(<item jid="iris@lakeside" name="Iris"/></query></iq>)"),
         "/0 cur=-1 | 0 ash@lakeside Ash p0 | 1 iris@lakeside Iris p0"},
        {"full roster keeps the first 50", false, 2, Doc(R"(<iq type="3"><query>)" + fiftyTwo + "</query></iq>"),
         ""},
        {"full roster replaces the old one", true, 2,
         Doc(R"(<iq type="3"><query><item jid="kenji@lakeside" name="Ken"/></query></iq>)"),
         "rowan@lakeside/1 cur=-1 | 0 kenji@lakeside Ken p0"},
        {"add: a new slot, online with the player", true, 2,
         Doc(R"(<iq type="2"><query><item jid="lee@lakeside" name="Lee" subscription="3"/></query></iq>)"),
         base3 + " | 3 lee@lakeside Lee p1"},
        {"add of a known address renames it", true, 2,
         Doc(R"(<iq type="2"><query><item jid="iris@lakeside" name="Irene" subscription="3"/></query></iq>)"),
         "rowan@lakeside/1 cur=-1 | 0 ash@lakeside Ash p1 | 1 iris@lakeside Irene p1 | 2 kenji@lakeside Kenji p0"},
        {"remove", true, 2,
         Doc(R"(<iq type="2"><query><item jid="ash@lakeside" subscription="4"/></query></iq>)"),
         "rowan@lakeside/1 cur=-1 | 1 iris@lakeside Iris p1 | 2 kenji@lakeside Kenji p0"},
        {"no subscription does nothing", true, 2,
         Doc(R"(<iq type="2"><query><item jid="lee@lakeside" name="Lee"/></query></iq>)"), base3},
        {"another iq type does nothing", true, 2, Doc(R"(<iq type="5" jid="x"/>)"), base3},
        {"own presence offline takes every contact offline", true, 0, Doc(R"(<presence show="0"/>)"),
         "rowan@lakeside/0 cur=-1 | 0 ash@lakeside Ash p0 | 1 iris@lakeside Iris p0 | 2 kenji@lakeside Kenji p0"},
        {"own presence without show is 4", true, 0, Doc(R"(<presence to=""/>)"),
         "rowan@lakeside/4 cur=-1 | 0 ash@lakeside Ash p1 | 1 iris@lakeside Iris p1 | 2 kenji@lakeside Kenji p0"},
        {"a contact's presence", true, 0, Doc(R"(<presence from="kenji@lakeside" to="rowan@lakeside" show="1"/>)"),
         "rowan@lakeside/1 cur=-1 | 0 ash@lakeside Ash p1 | 1 iris@lakeside Iris p1 | 2 kenji@lakeside Kenji p1"},
        {"an unknown contact's presence", true, 0, Doc(R"(<presence from="lee@lakeside" to="me" show="0"/>)"), base3},
        {"a message: name and body into the conversation", true, 1,
         Doc(R"(<message from="iris@lakeside" to="rowan@lakeside" type="chat"><body>hi</body></message>)"),
         "rowan@lakeside/1 cur=-1 | 0 ash@lakeside Ash p1 | 1 iris@lakeside Iris p1 l2 | 2 kenji@lakeside Kenji p0"},
        {"a message from a stranger", true, 1, Doc(R"(<message from="lee@lakeside"><body>hi</body></message>)"),
         base3},
        {"a message without a body: the name and an empty line", true, 1, Doc(R"(<message from="ash@lakeside"/>)"),
         "rowan@lakeside/1 cur=-1 | 0 ash@lakeside Ash p1 l2 | 1 iris@lakeside Iris p1 | 2 kenji@lakeside Kenji p0"},
        {"not XML", true, 2, "<iq type=\"3\"><query>", base3},
        {"no root element", true, 2, R"(<?xml version="1.0"?>)", base3},
        {"the element of another kind", true, 0, Doc(R"(<iq type="3"/>)"), base3},
        {"an unknown kind", true, 3, Doc(R"(<iq type="3"/>)"), base3},
    };
    for (const ReceivedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // This must empty the conversations as well: the message from Ash expects no lines left
        // over from the earlier one from Iris.
        ResetShardChatRoster();
        if (c.withContacts) ThreeContacts();
        HandleShardChatStanza(c.kind, c.text);
        if (c.expected.empty()) {
            int used = 0;
            for (int i = 0; i < kRosterRecords; ++i) used += ShardChatRoster()[i].index >= 0 ? 1 : 0;
            EXPECT_EQ(used, 50);
            // Slot 49 holding c49 shows that the first 50 were kept in order and that c50 and c51
            // were the ones dropped.
            EXPECT_STREQ(ShardChatRoster()[49].address, "c49");
        } else {
            EXPECT_EQ(Describe(), c.expected);
        }
    }
}

TEST_F(ShardChatStanza, PresencesMessagesAndRemovalsFollowTheirRules) {
    // Going offline reaches the contacts behind a removed one too.
    ThreeContacts();
    // Frees slot 0 while Iris stays in slot 1. A walk that stopped at the first free record would
    // leave her online.
    RemoveShardChatContact("ash@lakeside");
    HandleShardChatStanza(0, Doc(R"(<presence show="0"/>)"));
    EXPECT_EQ(ShardChatRoster()[1].presence, 0);
    // While the player is offline a contact's presence is stored as 0, whatever it says.
    HandleShardChatStanza(0, Doc(R"(<presence from="iris@lakeside" to="rowan@lakeside" show="1"/>)"));
    EXPECT_EQ(ShardChatRoster()[1].presence, 0);
    // A message's lines: the name in the name colour, the body in the text colour, cut after 511 units.
    const std::string body(600, 'z');
    HandleShardChatStanza(1, Doc(R"(<message from="iris@lakeside"><body>)" + body + "</body></message>"));
    const JournalRing* ring = GetConversationRing(1);
    // Fatal on failure, because the head and tail entries are read next.
    ASSERT_EQ(ring->count, 2);
    EXPECT_EQ(std::u16string(ring->head->text.wide), u"Iris");
    EXPECT_EQ(ring->head->hue, 0x7FE0);
    EXPECT_EQ(std::u16string(ring->tail->text.wide).size(), 511u);
    EXPECT_EQ(ring->tail->hue, 0x7FFF);
    // Removing the current contact leaves none current.
    ShardChatContact = &ShardChatRoster()[1];
    // Being current is held in two places, the global pointer and the record's flag. The test sets
    // both by hand and expects the removal to clear both.
    ShardChatRoster()[1].current = 1;
    HandleShardChatStanza(2, Doc(R"(<iq type="2"><query><item jid="iris@lakeside" subscription="4"/></query></iq>)"));
    EXPECT_EQ(ShardChatContact, nullptr);
    EXPECT_EQ(ShardChatRoster()[1].current, 0);
    // A full roster without the current contact's record forgets it; one with it keeps it.
    ThreeContacts();
    ShardChatContact = &ShardChatRoster()[2];
    ShardChatRoster()[2].current = 1;
    // Three items fill slots 0 to 2, so record 2 is still in use and stays current, although it
    // now holds address c. What counts is the slot, not the person in it.
    HandleShardChatStanza(2, Doc(R"(<iq type="3"><query><item jid="a" name="A"/><item jid="b" name="B"/>)"
                                 R"(<item jid="c" name="C"/></query></iq>)"));
    EXPECT_EQ(ShardChatContact, &ShardChatRoster()[2]);
    // A single item fills slot 0 only. Record 2 becomes free, so the current contact is dropped.
    HandleShardChatStanza(2, Doc(R"(<iq type="3"><query><item jid="a" name="A"/></query></iq>)"));
    EXPECT_EQ(ShardChatContact, nullptr);
    EXPECT_EQ(ShardChatRoster()[2].current, 0);
    // The same address twice in a full roster takes one record.
    HandleShardChatStanza(2, Doc(R"(<iq type="3"><query><item jid="a" name="A"/><item jid="a" name="Again"/>)"
                                 R"(</query></iq>)"));
    // The later name wins, and the contact is offline even though the player is online, as after
    // any full roster in these cases.
    EXPECT_EQ(Describe(), "rowan@lakeside/1 cur=-1 | 0 a Again p0");
}

TEST_F(ShardChatStanza, TheReceivedPacketEndsItsTextAtTheNulOrThePacketsEnd) {
    ThreeContacts();
    const std::string message = Doc(R"(<message from="ash@lakeside"><body>one</body></message>)");
    // Ended by the packet: no terminator.
    TestSupport::Bytes b = {0xF9, 0, 0, 1};
    // The four bytes before the text are the id, two for the length and the kind, 1 for a message.
    b.insert(b.end(), message.begin(), message.end());
    HandleShardChatPacket(TestSupport::View(TestSupport::Close(b)));
    // One message adds two lines, name and body, so the count goes from 0 to 2 here and to 4 after
    // the next packet.
    EXPECT_EQ(GetConversationRing(0)->count, 2);
    // Ended by its NUL: what follows is not read.
    b = {0xF9, 0, 0, 1};
    b.insert(b.end(), message.begin(), message.end());
    b.push_back(0);
    // An unclosed tag: if it were read as part of the document, the XML would be broken and the
    // message would add no lines.
    for (char c : std::string("<garbage")) b.push_back(static_cast<uint8_t>(c));
    HandleShardChatPacket(TestSupport::View(TestSupport::Close(b)));
    EXPECT_EQ(GetConversationRing(0)->count, 4);
    // Without its kind byte the packet is dropped.
    b = {0xF9, 0, 3};
    // Passed without Close, as its length of 3 is already written. It ends just before offset 3,
    // where the kind belongs, so the count must stay at 4.
    HandleShardChatPacket(TestSupport::View(b));
    EXPECT_EQ(GetConversationRing(0)->count, 4);
}

// ---- Sent ----

struct Catcher : PacketSendTarget {
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        // Copies the bytes, so they stay readable after the sender's buffer is gone.
        packets.emplace_back(bytes, bytes + n);
        return true;
    }
    std::vector<std::vector<uint8_t>> packets;
};

// Sends the stanza through the normal SendPacket path into a local catcher and returns the bytes
// that came out.
std::vector<uint8_t> PacketOf(const std::string& stanza, uint8_t kind) {
    // The extra 8 bytes leave room for the 4 header bytes and the terminating NUL around a text of
    // the largest size.
    PacketBuffer<kStanzaTextLimit + 8> packet;
    BuildChatStanzaPacket(packet, stanza.data(), static_cast<uint32_t>(stanza.size()), kind);
    Catcher catcher;
    SetMainPacketTarget(&catcher);
    SendPacket(packet);
    // The catcher is a local, so the global target must not keep pointing at it after the return.
    SetMainPacketTarget(nullptr);
    // If nothing was sent, an empty result makes the comparison fail instead of reading a missing
    // element.
    return catcher.packets.empty() ? std::vector<uint8_t>{} : catcher.packets[0];
}

// A whole packet as it should arrive: header bytes, text, then one NUL.
std::vector<uint8_t> Expected(const std::vector<uint8_t>& head, const std::string& text) {
    std::vector<uint8_t> out = head;
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    return out;
}

TEST_F(ShardChatStanza, SentStanzasAreByteForByteTheDocumentsThePeerReads) {
    // The length counts the whole packet: 4 header bytes, 113 characters of text and the NUL make
    // 118, or 0x76. The fourth byte is the kind, 2 for an iq.
    EXPECT_EQ(PacketOf(BuildShardChatQueryStanza(), kStanzaIq),
              Expected({0xF9, 0x00, 0x76, 0x02}, Doc(R"(<iq to="Blank" type="4"/>)")));
    EXPECT_EQ(BuildShardChatPresenceStanza("rowan@lakeside", 1), Doc(R"(<presence from="rowan@lakeside" show="1"/>)"));
    // The id is "iq_" followed by the given time, written as a signed number, so -5 below gives
    // "iq_-5".
    EXPECT_EQ(BuildShardChatRemoveStanza("rowan@lakeside", 1700000000, "ash@lakeside", "Ash"),
              Doc(R"(<iq from="rowan@lakeside" id="iq_1700000000" type="2" version="1">)"
                  R"(<query xmlns="jabber:iq:roster"><item jid="ash@lakeside" name="Ash" subscription="4"/></query>)"
                  "</iq>"));
    // Texts from a contact are escaped, never taken as markup.
    EXPECT_EQ(BuildShardChatRemoveStanza("me", -5, "a\"<b>", "&"),
              Doc(R"(<iq from="me" id="iq_-5" type="2" version="1"><query xmlns="jabber:iq:roster">)"
                  R"(<item jid="a&quot;&lt;b&gt;" name="&amp;" subscription="4"/></query></iq>)"));
}

// Pins the time in the removal's id, so that the expected stanza can be built in advance.
int64_t FixedUnixTime() { return 1700000000; }

/// The text of a received 0xF9 after its kind byte, without the terminator.
std::string TextOf(const std::vector<uint8_t>& packet) {
    // Below 5 bytes the range from offset 4 to the last byte would run backwards. Exactly 5 bytes,
    // header and NUL, give an empty text.
    if (packet.size() < 5) return {};
    return std::string(packet.begin() + 4, packet.end() - 1);
}

// Against a game server peer: a sender whose condition fails sends nothing; the others arrive as built.
TEST_F(ShardChatStanza, TheSendersGoOutOnlyWhenTheirConditionsHold) {
    TestSupport::TestPeer peer(TestSupport::TestPeer::Role::GameServer);
    // The script takes the preamble and then three packets, one for each sender below whose
    // condition holds.
    peer.Accept().ReadPreamble().ExpectAny().ExpectAny().ExpectAny();
    // Kept so the connection that was set before the test can be put back at its end.
    C2DClientSock* const previous = GetMainConnection();
    SetMainConnection(nullptr);
    TestSupport::OpenGameSocketForPeer();
    ASSERT_TRUE(TestSupport::ConnectGameSocketToPeer(peer));
    const Platform::ClockOverride clocks{nullptr, nullptr, FixedUnixTime};
    Platform::SetClockOverride(&clocks);
    CGump panel;
    // Refused: no own address (presence); the player offline (query, removal).
    ThreeContacts();
    // The player is still online here, so the empty address alone is what refuses the presence.
    ShardChatOwnAddress[0] = 0;
    SendShardChatPresence(&panel);
    // With the address back, only the offline presence can refuse the next two.
    std::snprintf(ShardChatOwnAddress, sizeof ShardChatOwnAddress, "rowan@lakeside");
    ShardChatPresence = 0;
    SendShardChatQuery(&panel);
    // The panel's commandId names the slot to remove. Slot 0 is Ash, a valid contact, so the
    // refusal cannot come from the slot.
    panel.commandId = 0;
    SendShardChatRemoveContact(&panel);
    // Refused: a slot out of range or free.
    ShardChatPresence = 1;
    // Slots run from 0 to 49, so 50 is the first one out of range; 7 is in range but free, as only
    // 0 to 2 are used.
    panel.commandId = 50;
    SendShardChatRemoveContact(&panel);
    panel.commandId = 7;
    SendShardChatRemoveContact(&panel);
    // Sent: the presence (asking for 1 while offline), the query, the removal of the current contact, which
    // stops being current first.
    ShardChatPresence = 0;
    SendShardChatPresence(&panel);
    ShardChatPresence = 1;
    SendShardChatQuery(&panel);
    // Ash is made current through both pointer and flag, and the sender must clear both.
    ShardChatContact = &ShardChatRoster()[0];
    ShardChatRoster()[0].current = 1;
    panel.commandId = 0;
    SendShardChatRemoveContact(&panel);
    EXPECT_EQ(ShardChatContact, nullptr);
    EXPECT_EQ(ShardChatRoster()[0].current, 0);
    EXPECT_GE(FindShardChatContact("ash@lakeside"), 0) << "the record goes when the shard answers";
    // Finished before its packets are examined, so the count below covers the whole exchange.
    TestSupport::FinishPeer(peer);
    Platform::SetClockOverride(nullptr);
    // Five refused calls and three sent ones must leave exactly three packets. Fatal on failure,
    // since the lines below index them.
    ASSERT_EQ(peer.Received().size(), 3u);
    // Byte 3 is the kind: 0 for the presence here, 2 for the removal's iq below.
    EXPECT_EQ(peer.Received()[0][3], 0);
    EXPECT_EQ(TextOf(peer.Received()[0]), Doc(R"(<presence from="rowan@lakeside" show="1"/>)"));
    EXPECT_EQ(peer.Received()[1], Expected({0xF9, 0x00, 0x76, 0x02}, Doc(R"(<iq to="Blank" type="4"/>)")));
    EXPECT_EQ(peer.Received()[2][3], 2);
    EXPECT_EQ(TextOf(peer.Received()[2]), BuildShardChatRemoveStanza("rowan@lakeside", 1700000000, "ash@lakeside", "Ash"));
    // The test's own socket is closed before the earlier connection is put back.
    ShutdownClientSocket();
    SetMainConnection(previous);
}

}  // namespace
