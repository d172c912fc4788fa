// The speech input line's test screen.
#include "speech_line_fixture.h"

#include <cstdio>

#include "base/wide_text.h"
#include "chat/chat_boundary.h"
#include "chat/chat_options.h"
#include "frame/boundary_wiring.h"
#include "game_windows/party_gump.h"
#include "gumps/gump_boundary.h"
#include "net/client_state.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "net/net_boundary.h"
#include "net/party_requests.h"
#include "net/prompt.h"
#include "render/text/spam_limiter.h"
#include "server_windows/shard_chat_roster.h"
#include "world/character_records.h"
#include "world/player.h"

namespace SpeechLineTest {

namespace {

// Turns what the speech line does into plain strings that tests can compare. SetUp() routes
// outgoing packets to the catcher and system messages to one recorder, Type() feeds keys, and
// Events() drains what was caught, using Describe() for the packets. Much of the tested state is
// global, so SetUp() gives it fixed values and saves the options that TearDown() puts back. The
// list of recorded messages is shared too, and is emptied by SetUp() and by Events().
std::vector<std::string> g_lines;

// Reads past the end give 0 rather than touching memory outside the packet; a lone last byte also
// counts as past the end.
uint16_t U16(const std::vector<uint8_t>& p, size_t at) {
    return at + 1 < p.size() ? static_cast<uint16_t>(p[at] << 8 | p[at + 1]) : 0;
}
uint32_t U32(const std::vector<uint8_t>& p, size_t at) { return static_cast<uint32_t>(U16(p, at)) << 16 | U16(p, at + 2); }

/// Big-endian units from `at` up to a 0 unit, as UTF-8.
std::string BigEndianText(const std::vector<uint8_t>& p, size_t at) {
    std::u16string units;
    for (; at + 1 < p.size() && U16(p, at) != 0; at += 2) units.push_back(U16(p, at));
    return WideStringToUtf8(units);
}

/// Little-endian units from `at` to the end, as UTF-8.
std::string LittleEndianText(const std::vector<uint8_t>& p, size_t at) {
    std::u16string units;
    // No terminator is looked for, since a Unicode prompt answer has none; a zero unit would stay
    // in the text.
    for (; at + 1 < p.size(); at += 2) units.push_back(static_cast<char16_t>(p[at] | p[at + 1] << 8));
    return WideStringToUtf8(units);
}

std::string Bytes(const std::vector<uint8_t>& p, size_t at) {
    std::string text;
    for (; at < p.size() && p[at] != 0; ++at) text.push_back(static_cast<char>(p[at]));
    return text;
}

void RecordSystemLine(uint16_t hue, uint16_t font, const char* text) {
    char head[32];
    std::snprintf(head, sizeof head, "system %u %u ", hue, font);
    g_lines.push_back(head + std::string(text));
}

}  // namespace

std::vector<std::string>& RecordedLines() { return g_lines; }

std::string Describe(const std::vector<uint8_t>& p) {
    if (p.empty()) return "empty";
    // Only the numbers go through this buffer; text of any length is appended as a std::string.
    char head[64];
    switch (p[0]) {
        case 0xAD: std::snprintf(head, sizeof head, "AD %u ", p[3]); return head + BigEndianText(p, 12);
        case 0x12: std::snprintf(head, sizeof head, "12 %u ", p[3]); return head + Bytes(p, 4);
        case 0xBF: {
            const uint8_t action = p[5];
            if (action == 3) {
                std::snprintf(head, sizeof head, "BF6 3 %#x ", U32(p, 6));
                return head + BigEndianText(p, 10);
            }
            if (action == 4) return "BF6 4 " + BigEndianText(p, 6);
            if (action == 6) {
                std::snprintf(head, sizeof head, "BF6 6 %u", p[6]);
                return head;
            }
            // `%#x` prints zero without a prefix, so a serial of 0 reads "BF6 2 0" while the
            // player's own reads "BF6 2 0x1000".
            std::snprintf(head, sizeof head, "BF6 %u %#x", action, U32(p, 6));
            return head;
        }
        case 0x9A:
            std::snprintf(head, sizeof head, "9A %u %u %u ", U32(p, 3), U32(p, 7), U32(p, 11));
            return head + Bytes(p, 15);
        case 0xC2:
            std::snprintf(head, sizeof head, "C2 %u %u %u ", U32(p, 3), U32(p, 7), U32(p, 11));
            // Bytes 15 to 18 hold the language code, so the text starts four bytes later than in a
            // 0x9A answer.
            return head + LittleEndianText(p, 19);
        case 0xF9: std::snprintf(head, sizeof head, "F9 %u ", p[3]); return head + Bytes(p, 4);
        default: std::snprintf(head, sizeof head, "packet %#x", p[0]); return head;
    }
}

void SpeechLine::SetUp() {
    OverheadFixture::SetUp();
    WireSpeechLine();
    g_lines.clear();
    GetGumpBoundary().showSystemMessage.StandIn(RecordSystemLine);
    // The same recorder stands in on both boundaries, so a message is caught whichever one it
    // passes through.
    GetNetBoundary().showSystemMessage.StandIn(RecordSystemLine);
    SetMainPacketTarget(&catcher_);
    CreatePlayerObject(kPlayer);
    g_player->graphic = kPlainBody;
    GetLoginFlow().inWorld = true;
    g_pendingPrompt = PendingPrompt();
    g_playerSpeech = PlayerSpeechSettings();
    savedSpamLimit_ = g_loginSettings.spamLimit;
    g_loginSettings.spamLimit = 100000;
    ClearSpeechQueue();
    ClearPartyMembers();
    PartyInvitePending = false;
    PartyInviter = 0;
    PartyCanLoot = 0;
    ResetShardChatRoster();
    savedUnicode_ = UnicodeSpeech;
    savedIgnoreGuild_ = IgnoreGuildChat;
    savedIgnoreAlliance_ = IgnoreAllianceChat;
    savedGuildColour_ = GuildChatColor;
    savedAllianceColour_ = AllianceChatColor;
    savedConferenceColour_ = ConferenceChatColor;
    UnicodeSpeech = true;
    IgnoreGuildChat = false;
    IgnoreAllianceChat = false;
    // EachModeShowsItsColour expects exactly these three hues; change them together.
    GuildChatColor = 68;
    AllianceChatColor = 87;
    ConferenceChatColor = 90;
    InputWindowInternal::ResetForTests();
}

void SpeechLine::TearDown() {
    DeleteInputWindow();
    // A GM's "con" leaves a connection in the list; the screen's own main connection stays for the screen.
    for (size_t i = 0; CConnectionRecord* record = GetConnectionRecord(i); ++i) ScheduleSocketDelete(record->socket);
    // The records go before the sockets are deleted, so no record is left pointing at a deleted
    // one.
    ClearConnectionRecords();
    DeleteScheduledSockets();
    InputSwallowNextChar = false;
    InputHistoryWriteIndex = 0;
    DeletePlayerObject();
    GetLoginFlow().inWorld = false;
    g_pendingPrompt = PendingPrompt();
    // The catcher is a member of this fixture, so the connection must let go of it before the
    // fixture is destroyed.
    SetMainPacketTarget(nullptr);
    ClearSpeechQueue();
    ClearPartyMembers();
    PartyInvitePending = false;
    ResetShardChatRoster();
    g_loginSettings.spamLimit = savedSpamLimit_;
    UnicodeSpeech = savedUnicode_;
    IgnoreGuildChat = savedIgnoreGuild_;
    IgnoreAllianceChat = savedIgnoreAlliance_;
    GuildChatColor = savedGuildColour_;
    AllianceChatColor = savedAllianceColour_;
    ConferenceChatColor = savedConferenceColour_;
    GetChatBoundary().Reset();
    GetGumpBoundary().showSystemMessage.Reset();
    GetNetBoundary().showSystemMessage.Reset();
    OverheadFixture::TearDown();
}

void SpeechLine::Type(const std::u16string& keys) {
    for (char16_t key : keys) InputWindowOnChar(key);
}

// The groups come in a fixed order: packets, then system lines, then chat calls. Expected lists
// must follow it, even where a message was shown before a packet was sent. Everything is drained,
// so a call whose result is ignored discards earlier events.
std::vector<std::string> SpeechLine::Events() {
    std::vector<std::string> events;
    for (const auto& packet : catcher_.packets) events.push_back(Describe(packet));
    catcher_.packets.clear();
    for (const std::string& line : g_lines) events.push_back(line);
    g_lines.clear();
    for (const CallReport& call : Calls()) {
        // Other reported calls are skipped here and cleared below with the rest.
        if (call.name == "SendChatText")
            events.push_back(call.name + (call.text.empty() ? "" : " " + call.text));
    }
    Calls().clear();
    return events;
}

}  // namespace SpeechLineTest
