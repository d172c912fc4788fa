// Tests of the Unicode speech lines: 0xAD plain, emote and keyword packets byte for byte, the keyword
// patterns, received 0xAE by mode and masking. The prompt answers are tested through the speech line that
// sends them.
#include "render/text/unicode_speech.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/legacy/localisation.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "net/client_state.h"
#include "net/packet_dispatch.h"
#include "net/prompt.h"
#include "render/render_boundary.h"
#include "render/text/spam_limiter.h"
#include "net/word_lists.h"
#include "platform/locale.h"
#include "support/localisation_writers.h"
#include "support/packet_bytes.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using TestSupport::Bytes;
using TestSupport::Close;
using TestSupport::Put16;
using TestSupport::Put32;
using TestSupport::PutText;

namespace {

constexpr uint32_t kPlayer = 0x00000100;
constexpr uint32_t kSpeaker = 0x00000200;
constexpr uint32_t kIgnored = 0x00000300;
constexpr uint32_t kUnknown = 0x00000400;

/// What a hook was asked to show.
struct Shown {
    std::string what;  ///< "overhead", "attached", "replace" or "system"
    uint32_t serial = 0;
    std::u16string text;
    uint16_t hue = 0;
    uint16_t font = 0;
};
// The recorder lambdas capture nothing, so what they record and what they answer is kept in these
// three globals. SetUp puts them back to a known state before each test.
std::vector<Shown> g_shown;
SpeechDisplayOptions g_options;
bool g_translationTaken = false;

/// Takes what SendPacket queues, in place of a connection.
class CaptureTarget : public PacketSendTarget {
public:
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    // Copies the bytes, since the buffer belongs to the caller. Each call becomes one entry, so
    // packets.size() tells how many packets went out.
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        packets.emplace_back(bytes, bytes + n);
        return true;
    }
    std::vector<Bytes> packets;
};

// Answers as an open, compressed main connection. Receive makes a new one for each packet, so no
// framing state passes from one packet to the next.
struct TestLink : PacketLink {
    PacketFramer framer;
    bool IsLinkOpen() const override { return true; }
    bool IsCompressedLink() const override { return true; }
    bool IsMainConnection() const override { return true; }
    void HandlePacket(PacketView packet) override { DispatchPacket(*this, packet); }
    void CountIncomingPacket(uint8_t, uint32_t) override {}
    PacketFramer& Framer() override { return framer; }
};

/// Recorders in the renderer's speech slots.
void StandInRecorders() {
    // The options are read at the moment of the call, so a test may change g_options after SetUp
    // and the next packet sees it.
    GetRenderBoundary().readSpeechOptions.StandIn([] { return g_options; });
    GetRenderBoundary().getPlayerSerial.StandIn([](uint32_t& serial) {
        serial = kPlayer;
        return true;
    });
    // Only the lower-case word "staff" counts as reserved here, anywhere in the text.
    GetRenderBoundary().containsReservedWord.StandIn(
        [](const char16_t* text) { return std::u16string(text).find(u"staff") != std::u16string::npos; });
    // The ignored speaker exists as an object, so its silence can only come from the ignore list
    // and not from a missing object.
    GetRenderBoundary().objectExists.StandIn(
        [](uint32_t serial) { return serial == kPlayer || serial == kSpeaker || serial == kIgnored; });
    // The attach flag is all that parts a label from ordinary overhead speech, so it is recorded
    // as a different `what`.
    GetRenderBoundary().showOverheadTextW.StandIn(
        [](uint32_t serial, const char16_t* text, uint16_t hue, uint16_t font, const char*, bool attach) {
            g_shown.push_back({attach ? "attached" : "overhead", serial, text, hue, font});
        });
    GetRenderBoundary().replaceOverheadTextW.StandIn(
        [](uint32_t serial, const char16_t* text, uint16_t hue, uint16_t font, const char*) {
            g_shown.push_back({"replace", serial, text, hue, font});
        });
    GetRenderBoundary().showUnicodeBark.StandIn(
        [](const char16_t* text, uint16_t hue, uint16_t font, const char*) {
            g_shown.push_back({"system", 0, text, hue, font});
        });
    // A true answer means the hook has taken the line over, and the handler is then expected to
    // show nothing itself.
    GetRenderBoundary().requestSpeechTranslation.StandIn([](uint32_t, uint8_t, uint16_t, uint16_t,
                                                            const char*, const char*,
                                                            const char16_t*) { return g_translationTaken; });
    // Overwrites each "darn" in place with four stars. The length stays the same, and the search
    // goes on from the masked spot, which can no longer match.
    GetRenderBoundary().censorTextNarrow.StandIn([](char* text) {
        for (char* p = std::strstr(text, "darn"); p != nullptr; p = std::strstr(p, "darn")) std::memset(p, '*', 4);
    });
    GetRenderBoundary().censorText.StandIn([](char16_t* text) {
        for (; *text != 0; ++text)
            if (*text == u'\u00DF') *text = u'#';
    });
}

/// The keyword table written as "speech.mul" records: u16 id and u16 length, big-endian, then the text.
std::string KeywordFile(const std::vector<std::pair<uint16_t, std::string>>& entries) {
    // Records follow each other with no terminator; the length alone marks where the next begins.
    // {0x2A, "say*"} becomes 00 2A 00 04 and the four characters; a 302-byte pattern has the
    // length bytes 01 2E.
    std::string out;
    for (const auto& [id, text] : entries) {
        out += static_cast<char>(id >> 8);
        out += static_cast<char>(id & 0xFF);
        out += static_cast<char>(text.size() >> 8);
        out += static_cast<char>(text.size() & 0xFF);
        out += text;
    }
    return out;
}

// The code under test keeps its state in globals, so SetUp resets them and TearDown undoes what
// would reach the next test: the packet target, the locale source, the file manager and the
// working folder.
class UnicodeSpeech : public testing::Test {
protected:
    void SetUp() override {
        savedCwd_ = fs::current_path();
        // The move comes before FileManager::init, and the tests write their keyword and cliloc
        // files into this same folder.
        fs::current_path(dir_.Path());
        SetCommandLineArgs({"client"});
        FileManager::shutdown();
        FileManager::init();
        SetMainPacketTarget(&capture_);
        g_playerSpeech = PlayerSpeechSettings();
        // Only the emote hue is set by hand. The hue 52 and font 3 in the expected 0xAD headers
        // are what default settings give.
        g_playerSpeech.emoteHue = 549;
        g_loginSettings.spamLimit = 30;
        ClearSpeechQueue();
        WordListsInternal::ResetForTests();
        UnicodeSpeechInternal::ResetForTests();
        // The recorders go in after the resets; the mode table below keeps the same order when it
        // resets between cases.
        StandInRecorders();
        g_shown.clear();
        g_options = SpeechDisplayOptions{};
        g_options.guildChatColor = 68;
        g_options.allianceChatColor = 87;
        g_translationTaken = false;
        g_pendingPrompt = PendingPrompt();
    }
    void TearDown() override {
        // capture_ is a member of the fixture and dies with it, so the global target must let go
        // of it first.
        SetMainPacketTarget(nullptr);
        ClearSpeechQueue();
        WordListsInternal::ResetForTests();
        UnicodeSpeechInternal::ResetForTests();
        ShutdownLocalisation();
        Platform::SetLocaleNameSource(nullptr);
        FileManager::shutdown();
        // Leaves the temporary folder before dir_ is destroyed, so the process is not left
        // standing in a removed folder.
        fs::current_path(savedCwd_);
    }

    void LoadKeywords(const std::vector<std::pair<uint16_t, std::string>>& entries) {
        dir_.WriteFile("speech.mul", KeywordFile(entries));
        LoadSpeechKeywords();
    }

    /// 0xAD's header as the client builds it.
    static Bytes SpeechHeader(uint8_t mode, uint16_t hue, uint16_t font) {
        // Twelve bytes in all: id, two length bytes, mode, hue, font and the four-byte language.
        // The length stays 0 here because it depends on the text; the caller fills it in.
        Bytes b = {0xAD, 0, 0, mode};
        Put16(b, hue);
        Put16(b, font);
        for (char c : {'E', 'N', 'U', '\0'}) b.push_back(static_cast<uint8_t>(c));
        return b;
    }
    static Bytes BigEndianText(const std::u16string& text) {
        Bytes b;
        for (char16_t unit : text) Put16(b, unit);
        Put16(b, 0);
        return b;
    }

    /// 0xAE as a server sends it.
    static Bytes Received(uint32_t serial, uint8_t mode, const std::string& name, const std::u16string& text,
                          bool terminated = true) {
        // The fixed fields take 48 bytes: id 0, length 1-2, serial 3-6, body 7-8, mode 9, hue
        // 10-11, font 12-13, language 14-17 and name 18-47. The text starts at 48. Without
        // `terminated` it simply ends with the packet.
        Bytes b = {0xAE, 0, 0};
        Put32(b, serial);
        Put16(b, 0x190);
        b.push_back(mode);
        Put16(b, 0x3B2);
        Put16(b, 3);
        PutText(b, "ENU", 4);
        PutText(b, name, 30);
        for (char16_t unit : text) Put16(b, unit);
        if (terminated) Put16(b, 0);
        return Close(b);
    }
    void Receive(const Bytes& packet) {
        TestLink link;
        DispatchPacket(link, TestSupport::View(packet));
    }

    TestSupport::TempDir dir_;
    fs::path savedCwd_;
    CaptureTarget capture_;
};

// ---- Sending ----

TEST_F(UnicodeSpeech, PlainEmoteAndKeywordPacketsByteForByte) {
    // 0x2A stands before 0x10 in the file, yet the packet below must carry 0x10 first. 0x33
    // matches none of the lines and must not appear.
    LoadKeywords({{0x2A, "say*"}, {0x10, "*hello*"}, {0x33, "*nothing*"}});
    struct Case {
        const char* name;
        std::u16string text;
        int32_t mode;
        Bytes packet;
    };
    Bytes plain = SpeechHeader(0, 52, 3);
    for (uint8_t b : BigEndianText(u"good day")) plain.push_back(b);
    // The line is typed without stars; sending adds them. Although "*hello*" would match, the
    // packet keeps mode 2 and 16-bit text.
    Bytes emote = SpeechHeader(2, 549, 3);
    for (uint8_t b : BigEndianText(u"*say hello*")) emote.push_back(b);
    Bytes keyword = SpeechHeader(0xC0, 52, 3);
    // The count and then each keyword take 12 bits: 002, 010, 02A. That is nine hex digits, so a
    // zero digit fills the last byte: 00 20 10 02 A0. The text after it is one byte per character,
    // ended by a 0.
    for (uint8_t b : Bytes{0x00, 0x20, 0x10, 0x02, 0xA0}) keyword.push_back(b);
    for (char c : std::string("Say hello!")) keyword.push_back(static_cast<uint8_t>(c));
    keyword.push_back(0);
    const Case cases[] = {
        {"plain, trailing blanks cut", u"good day   ", 0, plain},
        {"an emote is never keyword speech", u"say hello", 2, emote},
        {"keywords 0x10 and 0x2A", u"Say hello!", 0, keyword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        capture_.packets.clear();
        SendSpeechLineW(c.text.c_str(), static_cast<int32_t>(c.text.size()), c.mode);
        ASSERT_EQ(capture_.packets.size(), 1u);
        Bytes expected = c.packet;
        // The length covers the whole packet, high byte first. The plain line has 12 header bytes
        // and nine 16-bit units, so 30, written 00 1E.
        expected[1] = static_cast<uint8_t>(expected.size() >> 8);
        expected[2] = static_cast<uint8_t>(expected.size());
        EXPECT_EQ(capture_.packets[0], expected);
    }
}

TEST_F(UnicodeSpeech, AnOddKeywordCountPacksIntoWholeBytes) {
    LoadKeywords({{0x123, "bank"}});
    const std::u16string text = u"Bank";
    // A match sends the packet and returns 2; further down, a text without keywords returns 0 and
    // sends nothing, so the packet count stays at 1.
    EXPECT_EQ(SendKeywordSpeechW(text.c_str(), 4, 9), 2);
    ASSERT_EQ(capture_.packets.size(), 1u);
    const Bytes& p = capture_.packets[0];
    ASSERT_EQ(p.size(), 12u + 3 + 4 + 1);
    EXPECT_EQ(p[3], 9 | 0xC0);
    // One keyword makes two 12-bit values, 001 and 123, which fill exactly three bytes with no
    // padding. Three keywords fill six bytes in the same way.
    EXPECT_EQ(Bytes(p.begin() + 12, p.end()), (Bytes{0x00, 0x11, 0x23, 'B', 'a', 'n', 'k', 0}));
    EXPECT_EQ(PackKeywordValues({0x10, 0x2A, 0xFFF}), (Bytes{0x00, 0x30, 0x10, 0x02, 0xAF, 0xFF}));
    EXPECT_EQ(SendKeywordSpeechW(u"nothing here", 12, 0), 0);
    EXPECT_EQ(capture_.packets.size(), 1u);
}

TEST_F(UnicodeSpeech, KeywordPatternsByTheirStars) {
    const std::string longWord(300, 'w');
    // Stars on both ends match a whole word anywhere, so "othello" fails. No star needs the whole
    // text, a trailing star matches at the start and a leading star at the end. The three-star
    // pattern matches none of these texts, not even "a b".
    LoadKeywords({{1, "*hello*"}, {2, "hail"}, {3, "buy*"}, {4, "*guards"}, {5, "*a*b*"}, {6, "*" + longWord + "*"}});
    const struct {
        const char* text;
        std::vector<uint16_t> keywords;
    } cases[] = {
        {"say hello!", {1}},      {"othello", {}},          {"hello", {1}},       {"hello,there", {1}},
        {"hail", {2}},            {"hail me", {}},          {"buy a sword", {3}}, {"i buy", {}},
        {"help guards", {4}},     {"guards help", {}},      {"a b", {}},          {"say hello, buy it", {1}},
    };
    for (const auto& c : cases) EXPECT_EQ(MatchSpeechKeywords(c.text), c.keywords) << c.text;
    // A pattern longer than 255 bytes still matches whole.
    EXPECT_EQ(MatchSpeechKeywords("x " + longWord + " y"), std::vector<uint16_t>({6}));
    EXPECT_TRUE(MatchPrefixPattern("abc", "ab*"));
    EXPECT_TRUE(MatchSuffixPattern("abc", "*bc"));
    EXPECT_EQ(CountPatternStars("*a*b*"), 3);
}

TEST_F(UnicodeSpeech, TheSpamLimitQueuesLinesInsteadOfSendingThem) {
    GetRenderBoundary().showSystemMessage.StandIn([](uint16_t, uint16_t, const char*) {});
    // The first line has 10 characters and still goes out, though that is over the limit, because
    // the counter starts low. It leaves the counter at 10, so the second line is queued.
    g_loginSettings.spamLimit = 5;
    SendSpeechW(u"first line", 10, 0);
    EXPECT_EQ(capture_.packets.size(), 1u);
    EXPECT_EQ(GetSpamCounter(), 10u);
    SendSpeechW(u"second", 6, 0);
    EXPECT_EQ(capture_.packets.size(), 1u);
    EXPECT_EQ(GetQueuedSpeechCount(), 1);
    // Nothing above returns early, so this clean-up is reached even when an expectation fails.
    ResetSpeechQueueSeams();
    GetRenderBoundary().showSystemMessage.Reset();
}

// ---- Receiving ----

TEST_F(UnicodeSpeech, ReceivedSpeechByMode) {
    // The file and the locale source must both be in place before InitLocalisation, or the GM
    // notice would not be found by its number.
    dir_.WriteFile("cliloc.enu", TestSupport::ClilocFile({{kGmNoticeCliloc, "A GM is here."}}));
    Platform::SetLocaleNameSource([] { return std::string("en_US"); });
    InitLocalisation();
    // The packets below carry the name "Rowan", not "Pest", so a dropped line shows that the
    // serial alone is enough to ignore a speaker.
    GetIgnoreList().push_back({"Pest", kIgnored});
    struct Case {
        const char* name;
        uint32_t serial;
        uint8_t mode;
        std::vector<std::pair<std::string, std::u16string>> shown;  // what, text
        // 1 goes with system lines, 2 with speech over or replacing at the speaker, 3 with labels.
        // 0 is the value set before each case, so it means the handler left the kind alone.
        uint8_t kind;  // last message kind afterwards
    };
    const Case cases[] = {
        {"say over the speaker", kSpeaker, 0, {{"overhead", u"hi"}}, 2},
        {"whisper over the speaker", kSpeaker, 3, {{"overhead", u"hi"}}, 2},
        {"unknown speaker: a system line", kUnknown, 0, {{"system", u"hi"}}, 1},
        {"ignored speaker: nothing", kIgnored, 0, {}, 0},
        {"label on the speaker's window", kSpeaker, 6, {{"attached", u"hi"}}, 3},
        {"label without a speaker", 0xFFFFFFFF, 6, {{"system", u"hi"}}, 1},
        {"replacing the speaker's texts", kSpeaker, 7, {{"replace", u"hi"}}, 2},
        {"ignored speaker's label: nothing", kIgnored, 6, {}, 0},
        {"guild", kSpeaker, 13, {{"system", u"[Guild][Rowan]: hi"}}, 1},
        {"alliance", kSpeaker, 14, {{"system", u"[Alliance][Rowan]: hi"}}, 1},
        {"GM with its notice once", kSpeaker, 15, {{"system", u"A GM is here."}, {"system", u"[GM][Rowan]: hi"}}, 1},
        {"mode 1: nothing", kSpeaker, 1, {}, 0},
        {"mode 5: nothing", kSpeaker, 5, {}, 0},
        {"mode 17: nothing", kSpeaker, 17, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_shown.clear();
        g_lastMessageKind = 0;
        UnicodeSpeechInternal::ResetForTests();
        StandInRecorders();
        Receive(Received(c.serial, c.mode, "Rowan", u"hi"));
        // Stops here on a different count, since the loop below indexes both lists. The order
        // counts too: the GM notice must come before its line.
        ASSERT_EQ(g_shown.size(), c.shown.size());
        for (size_t i = 0; i < g_shown.size(); ++i) {
            EXPECT_EQ(g_shown[i].what, c.shown[i].first);
            EXPECT_EQ(g_shown[i].text, c.shown[i].second);
        }
        EXPECT_EQ(g_lastMessageKind, c.kind);
    }
    // Hues and fonts: the packet's for speech, the settings' for guild lines, the GM hue for GM lines.
    g_shown.clear();
    Receive(Received(kSpeaker, 0, "Rowan", u"hi"));
    Receive(Received(kSpeaker, 13, "Rowan", u"hi"));
    // Mode 16 is shown as a GM line but brings no notice, so three packets give exactly three
    // entries.
    Receive(Received(kSpeaker, 16, "Rowan", u"hi"));
    ASSERT_EQ(g_shown.size(), 3u);
    EXPECT_EQ(g_shown[0].hue, 0x3B2);
    EXPECT_EQ(g_shown[1].hue, 68);
    EXPECT_EQ(g_shown[1].font, g_playerSpeech.speechFont);
    EXPECT_EQ(g_shown[2].hue, kGmSpeechHue);
    EXPECT_STREQ(g_lastSpeakerName, "Rowan");
}

TEST_F(UnicodeSpeech, GmNoticeOnceSettingsAndFilters) {
    // No cliloc file is loaded in this test, so the notice has only a substitute text; the count
    // matters here, not the wording.
    Receive(Received(kSpeaker, 15, "Gm", u"a"));
    Receive(Received(kSpeaker, 15, "Gm", u"b"));
    EXPECT_EQ(g_shown.size(), 3u);  // the notice (not found text here) once, then two lines
    EXPECT_TRUE(IsGmNoticeShown());
    // Mode 16 clears the mark that mode 15 set.
    Receive(Received(kSpeaker, 16, "Gm", u"c"));
    EXPECT_FALSE(IsGmNoticeShown());

    g_shown.clear();
    g_options.ignoreGuildChat = true;
    g_options.ignoreAllianceChat = true;
    Receive(Received(kSpeaker, 13, "Rowan", u"hi"));
    Receive(Received(kSpeaker, 14, "Rowan", u"hi"));
    EXPECT_TRUE(g_shown.empty());

    // Staff words from another speaker are dropped; the player's own are shown.
    Receive(Received(kSpeaker, 0, "Rowan", u"i am staff"));
    EXPECT_TRUE(g_shown.empty());
    // The same text as before with only the serial changed, so the difference comes from who is
    // speaking.
    Receive(Received(kPlayer, 0, "Me", u"i am staff"));
    EXPECT_EQ(g_shown.size(), 1u);

    // A taken translation shows nothing now.
    g_shown.clear();
    g_translationTaken = true;
    Receive(Received(kSpeaker, 0, "Rowan", u"bonjour"));
    EXPECT_TRUE(g_shown.empty());
}

TEST_F(UnicodeSpeech, ObscenityFilterMasksThroughBothLists) {
    g_options.obscenityFilter = true;
    // U+3042 does not fit in one byte and must come through unharmed beside a masked word. "darn"
    // falls to the narrow filter and U+00DF to the wide one, and neither changes the length.
    Receive(Received(kSpeaker, 0, "Rowan", u"darn \u00DF\u3042darn"));
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0].text, u"**** #\u3042****");
    char16_t text[] = u"\u3042darn";
    CensorSpeechText(text);
    EXPECT_EQ(std::u16string(text), u"\u3042****");
}

TEST_F(UnicodeSpeech, ReceivedTextIsBoundedAndTerminatedHere) {
    // More than 5000 units: cut after 5000.
    Receive(Received(kSpeaker, 0, "Rowan", std::u16string(5200, u'x')));
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0].text.size(), 5000u);
    // No 0 unit: the text ends with the packet; an odd last byte is left out.
    g_shown.clear();
    Bytes unterminated = Received(kSpeaker, 0, "Rowan", u"abc", false);
    // Half a unit at the end. The packet is closed again afterwards because its length has grown
    // by one.
    unterminated.push_back('z');
    Receive(Close(unterminated));
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0].text, u"abc");
    // A name of all 30 bytes is kept whole and terminated.
    const std::string name(30, 'N');
    // Thirty characters fill the name field and leave no 0 in it, so the handler has to add the
    // terminator itself.
    Receive(Received(kSpeaker, 0, name, u"hi"));
    EXPECT_EQ(std::string(g_lastSpeakerName), name);
    // A packet too short for its fixed fields shows nothing.
    g_shown.clear();
    Bytes whole = Received(kSpeaker, 0, "Rowan", u"hi");
    // Tries each cut inside the 48 fixed bytes, from 3, the least that holds the id and length, up
    // to 47. Close matches the length to the cut, so it is the missing fields that are rejected,
    // not a wrong length.
    for (size_t size = 3; size < 48; ++size) {
        Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        Receive(Close(cut));
    }
    EXPECT_TRUE(g_shown.empty());
}

}  // namespace
