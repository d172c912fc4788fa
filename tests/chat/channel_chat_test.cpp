// Channel chat: the server's chat messages through the dispatch table (notices, spoken lines, channel state
// and the calls into the chooser and the chat window), the typed command prefixes, the recent speakers, and
// the chat texts that reach a game server peer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/files/file_manager.h"
#include "base/wide_text.h"
#include "chat/channel_chat.h"
#include "chat/chat_boundary.h"
#include "chat/chat_commands.h"
#include "chat/chat_options.h"
#include "chat/chat_state.h"
#include "chat/client_language.h"
#include "chat/channel_select_gump.h"
#include "chat/chat_dialog.h"
#include "chat/chat_gump.h"
#include "chat/chat_packets.h"
#include "game_windows/paperdoll_gump.h"
#include "gumps/desktop_layout.h"
#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "gumps/chat_pulldown.h"
#include "gumps/chat_text_box.h"
#include "net/client_state.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "net/word_lists.h"
#include "render/render_boundary.h"
#include "support/chat_packet_bytes.h"
#include "support/localisation_writers.h"
#include "support/localised_folder.h"
#include "support/test_peer.h"
#include "support/test_support.h"
#include "world/player.h"
#include "world_packet_fixture.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::Bytes;
using TestSupport::ChatMessagePacket;

constexpr uint16_t kConferenceHue = 23;
constexpr uint16_t kSpeechFont = 3;

/// A system line as the world view got it.
struct Line {
    std::string text;
    uint16_t hue = 0;
    uint16_t font = 0;
    std::string language;
};
std::vector<Line> g_lines;
std::vector<std::pair<std::string, std::string>> g_keysWritten;
bool g_filterOn = false;

std::u16string ToWide(const std::string& text) { return Utf8StringToWide(text); }

/// The notices of the fixture's localised texts and "chat" table; the table lacks 45 and 67, and its 85 is
/// empty, so that a missing notice and a missing or empty prefix show. It names the chat window's channel
/// line and command menu too.
const std::vector<TestSupport::ClilocRecord> kClilocs = {
    {1078933, "There is no channel named %1."}, {1078964, "%1 is no longer ignored."},
    {1078966, "You have joined %1."},           {1114068, "You have left %1."},
    {1151671, "%1 is full."},                   {1114313, "You may not join %1."},
};
const std::vector<std::pair<uint32_t, std::u16string>> kChatEntries = {
    {1, u"Channel"}, {9, u"Ignore"}, {10, u"Join"}, {14, u"Voice"}, {96, u"Ignore whom?"}, {97, u"Join which?"},
    {36, u"You are not in a channel."}, {44, u"%1 has joined %2 (100%)."}, {57, u"%1: %2"},
    {65, u"/join "}, {66, u"/create "}, {72, u"/i "}, {73, u"/j "}, {85, u""}, {91, u"/leave "},
};

std::string ChatTableFile() {
    TestSupport::StringTableContents table;
    table.tableName = "chat";
    table.characterSize = 2;
    for (const auto& [key, text] : kChatEntries) {
        table.keys.push_back({static_cast<uint32_t>(table.texts.size()), {key}});
        table.texts.push_back(text);
    }
    return TestSupport::StringTableFile(table);
}

class ChannelChat : public NetWorldTest::WorldPacketFixture {
protected:
    void SetUp() override {
        WorldPacketFixture::SetUp();
        texts_.Open(kClilocs, {{"chat.enu", ChatTableFile()}});
        SetClientLanguageCode("enu");
        ClearChat();
        ConferenceChatColor = kConferenceHue;
        g_playerSpeech.speechFont = kSpeechFont;
        g_lines.clear();
        g_keysWritten.clear();
        g_filterOn = false;
        GetRenderBoundary().showUnicodeBark.StandIn(
            [](const char16_t* text, uint16_t hue, uint16_t font, const char* language) {
                g_lines.push_back({WideStringToUtf8(text), hue, font, language != nullptr ? language : ""});
            });
        ChatBoundary& chat = GetChatBoundary();
        chat.writeConfigKey.StandIn([](const char* key, const char* value) {
            g_keysWritten.emplace_back(key, value);
            return true;
        });
        chat.obscenityFilterOn.StandIn([] { return g_filterOn; });
        Calls().clear();
    }
    void TearDown() override {
        ClearChat();
        ConferenceChatColor = 0;
        texts_.Close();
        WorldPacketFixture::TearDown();
    }

    /// No channels, speakers or ignored players, and both windows shut.
    static void ClearChat() {
        ResetChatState();
        ChatChannelName.clear();
        CloseChannelSelectGump();
        CloseChatGump();
        GetIgnoreList().clear();
        GetConferenceIgnoreList().clear();
    }

    static std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const Line& line : g_lines) texts.push_back(line.text);
        return texts;
    }
    TestSupport::LocalisedFolder texts_;
};

// ---- The notices ----

struct NoticeCase {
    const char* name;
    uint16_t type;
    std::u16string first;
    std::u16string second;
    std::vector<std::string> lines;
};

TEST_F(ChannelChat, NoticeTypesShowTheirTextsWithTheArgumentsInTheConferenceHue) {
    const NoticeCase cases[] = {
        {"7: a localised text", 7, u"Zed", u"", {"There is no channel named Zed."}},
        {"16: the chat table's 36", 16, u"", u"", {"You are not in a channel."}},
        {"24: both arguments, a lone % kept", 24, u"Ash", u"General", {"Ash has joined General (100%)."}},
        {"25: no chat text, both arguments", 25, u"Ash", u"General", {"Ash: General"}},
        {"41: a localised text", 41, u"Iris", u"", {"Iris is no longer ignored."}},
        {"1013: full, no second argument", 1013, u"Trade", u"x", {"Trade is full."}},
        {"1014: refused", 1014, u"Trade", u"", {"You may not join Trade."}},
        {"2: not a type", 2, u"Ash", u"Hi", {}},
        {"1002: not a type", 1002, u"Ash", u"Hi", {}},
    };
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_lines.clear();
        Dispatch(ChatMessagePacket(c.type, c.first, c.second, "deu"));
        EXPECT_EQ(Texts(), c.lines);
        for (const Line& line : g_lines) {
            EXPECT_EQ(line.hue, kConferenceHue);
            EXPECT_EQ(line.font, kSpeechFont);
            EXPECT_EQ(line.language, "deu");
        }
    }
}

// A string longer than 1023 units keeps its first 1023, and the next string still starts after its end.
TEST_F(ChannelChat, LongStringsAreCutAndTheSecondStringIsReadAfterTheFirstsEnd) {
    const std::u16string longName(1500, u'n');
    Dispatch(ChatMessagePacket(24, longName, u"General"));
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_EQ(g_lines[0].text, std::string(1023, 'n') + " has joined General (100%).");
    // Strings that end with the packet, without their 0 unit, and a packet too short for its head.
    g_lines.clear();
    Bytes cut = ChatMessagePacket(24, u"Ash", u"Gen");
    cut.resize(cut.size() - 3);  // the second string loses its 0 unit and half a unit
    TestSupport::Close(cut);
    Dispatch(cut);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Ash has joined Ge (100%)."});
    g_lines.clear();
    Bytes head = {0xB2, 0, 6, 0, 24, 'e'};
    Dispatch(head);
    EXPECT_TRUE(g_lines.empty());
}

// ---- Spoken lines ----

struct SpokenCase {
    const char* name;
    std::u16string sender;
    std::u16string message;
    std::vector<std::string> lines;
    uint32_t remembered;  ///< the serial at the front of the recent speakers, 0 for none
};

TEST_F(ChannelChat, SpokenLinesShowTheSenderAndTheTextAndRememberTheSpeaker) {
    GetIgnoreList().push_back({"Pest", 900});
    GetConferenceIgnoreList().push_back({"Bore", 901});
    const SpokenCase cases[] = {
        {"a tag and a blank before the text", u"0Ash<4660>", u"{enu} Hi", {"Ash<4660>: Hi"}, 4660},
        {"no tag: from the second character", u"0Ash<4660>", u"xHi", {"Ash<4660>: Hi"}, 4660},
        {"a brace inside the text cuts before it", u"0Ash<4660>", u"x1}2345", {"Ash<4660>: 345"}, 4660},
        {"a brace one before the end", u"0Ash<4660>", u"a}b", {"Ash<4660>: "}, 4660},
        {"a brace at the end", u"0Ash<4660>", u"}", {"Ash<4660>: "}, 4660},
        {"an empty message", u"0Ash<4660>", u"", {"Ash<4660>: "}, 4660},
        {"a serial without its >", u"0Ash<77", u"xHi", {"Ash<77: Hi"}, 77},
        {"16 digits: shown, not remembered", u"0Ash<1234567890123456>", u"xHi", {"Ash<1234567890123456>: Hi"}, 0},
        {"no digits", u"0Ash<>", u"xHi", {"Ash<>: Hi"}, 0},
        {"no serial", u"0Rowan", u"{enu} hello", {"Rowan: hello"}, 0},
        {"an empty sender", u"", u"xHi", {": Hi"}, 0},
        {"the player's own serial", u"0Me<2748>", u"xHi", {"Me<2748>: Hi"}, 0},
        {"the ignore list", u"0Pest<900>", u"xHi", {}, 0},
        {"the conference ignore list", u"0Bore<901>", u"xHi", {}, 0},
        {"a staff word from another", u"0Ash<4660>", u"{enu} I am a GM", {}, 0},
        {"a staff word from the player", u"0Me<2748>", u"{enu} I am a GM", {"Me<2748>: I am a GM"}, 0},
    };
    ASSERT_EQ(GetPlayerSerial(g_player), 2748u);
    for (const SpokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_lines.clear();
        RecentChatSpeakers.clear();
        Dispatch(ChatMessagePacket(37, c.sender, c.message, "fra"));
        EXPECT_EQ(Texts(), c.lines);
        if (!g_lines.empty()) {
            EXPECT_EQ(g_lines[0].language, "fra");
        }
        if (c.remembered == 0) {
            EXPECT_TRUE(RecentChatSpeakers.empty());
        } else {
            ASSERT_EQ(RecentChatSpeakers.size(), 1u);
            EXPECT_EQ(RecentChatSpeakers[0].serial, c.remembered);
            EXPECT_EQ(RecentChatSpeakers[0].name, c.sender.substr(1));
        }
    }
}

TEST_F(ChannelChat, RecentSpeakersKeepTheNewest25OncePerSerial) {
    for (int i = 1; i <= 26; ++i) RememberChatSpeaker(u"P" + ToWide(std::to_string(i)) + u"<" + ToWide(std::to_string(i)) + u">");
    ASSERT_EQ(RecentChatSpeakers.size(), 25u);
    EXPECT_EQ(RecentChatSpeakers.front().serial, 26u);
    EXPECT_EQ(RecentChatSpeakers.back().serial, 2u) << "the oldest, 1, is gone";
    // Heard again under another name: to the front, once.
    RememberChatSpeaker(u"Renamed<10>");
    EXPECT_EQ(RecentChatSpeakers.size(), 25u);
    EXPECT_EQ(RecentChatSpeakers.front().serial, 10u);
    EXPECT_EQ(RecentChatSpeakers.front().name, u"Renamed<10>");
    EXPECT_EQ(std::count_if(RecentChatSpeakers.begin(), RecentChatSpeakers.end(),
                            [](const ChatSpeaker& s) { return s.serial == 10; }),
              1);
}

// ---- Channel state and the windows' calls ----

TEST_F(ChannelChat, ChannelsAreListedOnceByExactNameAndRemovedByTheFirstEqualName) {
    for (const char16_t* name : {u"General", u"Trade", u"General", u"general"}) Dispatch(ChatMessagePacket(1000, name, u"x"));
    EXPECT_EQ(ChatChannelList, (std::vector<std::u16string>{u"General", u"Trade", u"general"}));
    Dispatch(ChatMessagePacket(1001, u"General"));
    Dispatch(ChatMessagePacket(1001, u"Nowhere"));
    EXPECT_EQ(ChatChannelList, (std::vector<std::u16string>{u"Trade", u"general"}));
}

TEST_F(ChannelChat, TheChannelListStopsAtWhatTheChooserShows) {
    for (int i = 0; i < 10000; ++i) {
        const std::u16string name = u"Channel " + Utf8StringToWide(std::to_string(i));
        Dispatch(ChatMessagePacket(1000, name, u"x"));
    }
    ASSERT_EQ(ChatChannelList.size(), kMostChatChannels);
    EXPECT_EQ(ChatChannelList.back(), u"Channel " + Utf8StringToWide(std::to_string(kMostChatChannels - 1)));
    // A channel that goes makes room for one more.
    Dispatch(ChatMessagePacket(1001, u"Channel 0"));
    Dispatch(ChatMessagePacket(1000, u"Latest"));
    EXPECT_EQ(ChatChannelList.size(), kMostChatChannels);
    EXPECT_EQ(ChatChannelList.back(), u"Latest");
}

TEST_F(ChannelChat, JoinsAndLeavesSetTheChannelSaveItAndShowTheirNotices) {
    Dispatch(ChatMessagePacket(1009, u"Caf\u00e9 General"));
    EXPECT_EQ(ChatChannelName, u"Caf\u00e9 General");
    EXPECT_EQ(ChatSavedChannel, "Caf General") << "saved as ASCII";
    Dispatch(ChatMessagePacket(1009, std::u16string(70, u'c')));
    EXPECT_EQ(ChatChannelName.size(), 63u);
    Dispatch(ChatMessagePacket(1012, u"Trade"));
    EXPECT_EQ(ChatChannelName, u"");
    EXPECT_EQ(ChatSavedChannel, "");
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"CurrentChatChannel", "Caf General"}, {"CurrentChatChannel", std::string(70, 'c')}, {"CurrentChatChannel", ""}};
    EXPECT_EQ(g_keysWritten, keys);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"You have joined Caf\xC3\xA9 General.",
                                                 "You have joined " + std::string(70, 'c') + ".",
                                                 "You have left Trade."}));
    // A logout empties the lists and the saved channel but keeps the current channel's name.
    Dispatch(ChatMessagePacket(1000, u"Help"));
    Dispatch(ChatMessagePacket(1009, u"Help"));
    RememberChatSpeaker(u"Ash<4660>");
    ResetChatState();
    EXPECT_TRUE(ChatChannelList.empty());
    EXPECT_TRUE(RecentChatSpeakers.empty());
    EXPECT_EQ(ChatSavedChannel, "");
    EXPECT_EQ(ChatChannelName, u"Help");
}

/// The position of a top-level window from the front (0), or -1 when it is not open.
int DepthOf(const CGump* window) {
    int depth = 0;
    for (const CGump* gump = TopGumpList; gump != nullptr; gump = gump->next, ++depth)
        if (gump == window) return depth;
    return -1;
}

/// The world view's gump as the top-level list holds it: under every window.
class WorldViewGump : public CGump {
public:
    bool IsMapGump() const override { return true; }
};

/// Channel chat with the character's desktop kept in a folder of the test's own, in the world as Rowan on
/// "Lost Lands"; everything goes back after.
class ChannelChatDesktop : public ChannelChat {
protected:
    void SetUp() override {
        ChannelChat::SetUp();
        savedCwd_ = fs::current_path();
        fs::current_path(dir_.Path());
        FileManager::shutdown();
        FileManager::init();
        ResetDesktopState();
        g_loginSettings.acctId = "acct";
        g_loginChoices.shardName = "Lost Lands";
        g_loginChoices.characterName = "Rowan";
        wasInWorld_ = g_worldEntered;
        g_worldEntered = true;
    }
    void TearDown() override {
        while (TopGumpList != nullptr) delete TopGumpList;
        g_worldEntered = wasInWorld_;
        g_loginSettings.acctId.clear();
        ForgetLoginChoices();
        ResetDesktopState();
        FileManager::shutdown();
        fs::current_path(savedCwd_);
        ChannelChat::TearDown();
    }
    /// The server's paperdoll message for the player.
    static Bytes PlayerPaperdoll() {
        Bytes paperdoll = {0x88};
        for (int shift = 24; shift >= 0; shift -= 8)
            paperdoll.push_back(static_cast<uint8_t>(NetWorldTest::kPlayerSerial >> shift));
        TestSupport::PutText(paperdoll, "Rowan the Tester", 60);
        paperdoll.push_back(2);
        return paperdoll;
    }

    TestSupport::TempDir dir_;
    fs::path savedCwd_;
    bool wasInWorld_ = false;
};

TEST_F(ChannelChatDesktop, TheWorldEntrysRejoinOpensTheChatWindowBehindThePaperdollTheDesktopBroughtBack) {
    // The join opens the chat window; the player then opens the paperdoll over it, and leaves.
    Dispatch(ChatMessagePacket(1009, u"General"));
    Dispatch(PlayerPaperdoll());
    ASSERT_TRUE(IsChatGumpOpen());
    ASSERT_NE(FindPaperdollGump(NetWorldTest::kPlayerSerial), nullptr);
    ASSERT_LT(DepthOf(FindPaperdollGump(NetWorldTest::kPlayerSerial)), DepthOf(g_chatGump));
    SaveDesktopLayout();
    while (TopGumpList != nullptr) delete TopGumpList;
    ResetChatState();
    ResetDesktopState();

    // The next world entry: the desktop asks for the paperdoll, which the server sends first; the rejoin of
    // the saved channel (read with the character's settings) then opens the chat window, behind it.
    ChatSavedChannel = "General";
    CGump* const worldView = new WorldViewGump();
    CGump::Attach(worldView, nullptr);
    OpenDesktopFile();
    Dispatch(PlayerPaperdoll());
    Dispatch(ChatMessagePacket(1005, u""));
    Dispatch(ChatMessagePacket(1009, u"General"));
    const CGump* doll = FindPaperdollGump(NetWorldTest::kPlayerSerial);
    ASSERT_NE(doll, nullptr);
    ASSERT_TRUE(IsChatGumpOpen());
    EXPECT_LT(DepthOf(doll), DepthOf(g_chatGump)) << "the paperdoll stays over the chat window";
    EXPECT_LT(DepthOf(g_chatGump), DepthOf(worldView)) << "the chat window stays over the world view";

    // A join the player asks for later opens the window in front.
    CloseChatGump();
    Dispatch(ChatMessagePacket(1009, u"Trade"));
    ASSERT_TRUE(IsChatGumpOpen());
    EXPECT_EQ(DepthOf(g_chatGump), 0);
}

struct WindowCase {
    const char* name;
    bool chooserOpen;
    bool chatOpen;  ///< open in "Trade" and minimised
    Bytes packet;
    bool chooserAfter;
    std::vector<std::u16string> chooserLines;
    bool chatAfter;
    std::u16string conference;
    bool marked;
    std::vector<std::string> lines;
};

TEST_F(ChannelChat, TheChooserAndTheChatWindowFollowTheMessages) {
    const std::vector<std::u16string> general = {u"General"};
    const WindowCase cases[] = {
        {"1000 with the chooser open", true, false, ChatMessagePacket(1000, u"Trade"), true, {u"General", u"Trade"},
         false, u"", false, {}},
        {"1000 again: nothing new", true, false, ChatMessagePacket(1000, u"General"), true, general, false, u"", false,
         {}},
        {"1001 with the chooser open", true, false, ChatMessagePacket(1001, u"General"), true, {}, false, u"", false,
         {}},
        {"1009 closes the chooser, shows the channel", true, true, ChatMessagePacket(1009, u"Trade"), false, {}, true,
         u"Channel: Trade", false, {"You have joined Trade."}},
        {"1009 opens the chat window", false, false, ChatMessagePacket(1009, u"Trade"), false, {}, true,
         u"Channel: Trade", false, {"You have joined Trade."}},
        {"1012 empties the chat window's channel line", false, true, ChatMessagePacket(1012, u"Trade"), false, {},
         true, u"Channel: ", false, {"You have left Trade."}},
        {"1013 closes the chooser", true, false, ChatMessagePacket(1013, u"Trade"), false, {}, false, u"", false,
         {"Trade is full."}},
        {"39 marks the minimised chat window", false, true, ChatMessagePacket(39, u"Ash"), false, {}, true,
         u"Channel: Trade", true, {}},
        {"39 with the chat window shut", false, false, ChatMessagePacket(39, u"Ash"), false, {}, false, u"", false, {}},
        {"0xB3 with the chat window open", false, true, TestSupport::ChatTextPacket(u"Welcome to Trade"), false, {},
         true, u"Channel: Trade", false, {"Welcome to Trade"}},
        {"0xB3 with the chat window shut", false, false, TestSupport::ChatTextPacket(u"Welcome to Trade"), false, {},
         false, u"", false, {}},
        {"0xB5: one byte read, nothing done", true, true, Bytes(64, 0xB5), true, general, true, u"Channel: Trade",
         false, {}},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChatChannelList = {u"General"};
        if (c.chooserOpen) CreateChannelSelectGump(50, 50, 350, 400);
        if (c.chatOpen) {
            // In "Trade" when the message comes.
            CreateChatGump(0, 0, 300, 300, u"Chat");
            ShowChatGumpChannel(u"Trade");
            g_chatGump->Minimize();
        }
        g_lines.clear();
        Dispatch(c.packet);
        ASSERT_EQ(IsChannelSelectGumpOpen(), c.chooserAfter);
        if (c.chooserAfter) {
            std::vector<std::u16string> listed;
            for (const ChatLine& line : g_channelSelectGump->list->Lines()) listed.push_back(line.text);
            EXPECT_EQ(listed, c.chooserLines);
        }
        ASSERT_EQ(IsChatGumpOpen(), c.chatAfter);
        if (c.chatAfter) {
            ASSERT_FALSE(g_chatGump->conference->Lines().empty());
            EXPECT_EQ(g_chatGump->conference->Lines().front().text, c.conference);
            EXPECT_EQ(g_chatGump->alertMark, c.marked);
        }
        EXPECT_EQ(Texts(), c.lines);
        CloseChannelSelectGump();
        CloseChatGump();
    }
}

// ---- Typed command prefixes ----

TEST_F(ChannelChat, TypedLinesTakeTheLetterOfTheirPrefix) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"/JOIN General", u"bGeneral"},  // letter case does not matter; one blank dropped
        {u"/join  x", u"b x"},            // only one
        {u"/joinx", u"bx"},               // the string's last character is not compared
        {u"/joi", u"joi"},                // too short for "/join", long enough for "/j"
        {u"hi", u"ahi"},
        {u"", u"a"},
        {u"/Leave Trade", u"CTrade"},
        {u"/create Inn", u"cInn"},
        {u"/i Ash", u"iAsh"},
        {u"/d x", u"a/d x"},  // the table lacks 67
        {u"/v x", u"a/v x"},  // and its 85 is empty
    };
    for (const auto& [line, text] : cases) {
        SCOPED_TRACE(WideStringToUtf8(line));
        EXPECT_EQ(ChatTextForTypedLine(line), text);
    }
}

// ---- Against a game server peer ----

Bytes ChatTextBytes(const std::u16string& text) {
    Bytes b = {0xB3, 0, 0, 'e', 'n', 'u', 0};
    TestSupport::PutChatString(b, text);
    return TestSupport::Close(b);
}

TEST_F(ChannelChat, APeerGetsTheRejoinAndTheLinesOnlyWhileTheConnectionStands) {
    // Without a connection nothing goes out, not even to the catcher of the main connection.
    ChatSavedChannel = "General";
    SendChatText(u"ahello");
    Dispatch(ChatMessagePacket(1005, u""));
    EXPECT_TRUE(packets_.packets.empty());
    EXPECT_EQ(ChatChannelName, u"General");

    TestSupport::TestPeer peer(TestSupport::TestPeer::Role::GameServer);
    peer.Accept()
        .ReadPreamble()
        .Expect(ChatTextBytes(u"b\"General\""))
        .Expect({0xB3, 0x00, 0x15, 0x65, 0x6E, 0x75, 0x00, 0x00, 0x61, 0x00, 0x68, 0x00, 0x65, 0x00, 0x6C, 0x00,
                 0x6C, 0x00, 0x6F, 0x00, 0x00})
        .Expect(ChatTextBytes(u"aend"));
    SetMainPacketTarget(nullptr);
    TestSupport::OpenGameSocketForPeer();
    ASSERT_TRUE(TestSupport::ConnectGameSocketToPeer(peer));
    ASSERT_TRUE(IsGameConnectionUp());
    for (const char16_t* name : {u"General", u"Trade", u"Help"}) Dispatch(ChatMessagePacket(1000, name));
    EXPECT_EQ(ChatChannelList.size(), 3u);
    Dispatch(ChatMessagePacket(1005, u""));
    SendChatText(ChatTextForTypedLine(u"hello").c_str());
    Dispatch(ChatMessagePacket(1009, u"Trade"));
    Dispatch(ChatMessagePacket(1012, u"Trade"));
    EXPECT_EQ(g_keysWritten, (std::vector<std::pair<std::string, std::string>>{{"CurrentChatChannel", "Trade"},
                                                                               {"CurrentChatChannel", ""}}));
    // After a logout the saved channel is empty: a rejoin request sends nothing.
    ChatSavedChannel = "General";
    ResetChatState();
    Dispatch(ChatMessagePacket(1005, u""));
    SendChatText(u"aend");
    TestSupport::FinishPeer(peer);
    ShutdownClientSocket();
}

TEST_F(ChannelChat, TheChatWindowsSendTheirChatTextsToAPeer) {
    Bytes chatName;
    {
        PacketBuffer<64> packet;
        BuildChatNamePacket(packet, u"Rowan");
        const PacketView view = packet.View();
        chatName.assign(view.data, view.data + view.size);
    }
    TestSupport::TestPeer peer(TestSupport::TestPeer::Role::GameServer);
    peer.Accept()
        .ReadPreamble()
        .Expect(ChatTextBytes(u"ahi"))
        .Expect(ChatTextBytes(u"jHelp"))
        .Expect(ChatTextBytes(u"cLounge"))
        .Expect(chatName)
        .Expect({0xB3, 0x00, 0x0B, 0x65, 0x6E, 0x75, 0x00, 0x00, 0x58, 0x00, 0x00});
    SetMainPacketTarget(nullptr);
    TestSupport::OpenGameSocketForPeer();
    ASSERT_TRUE(TestSupport::ConnectGameSocketToPeer(peer));
    const bool wasInWorld = g_worldEntered;
    g_worldEntered = true;
    // A join opens the chat window; Enter in its input line sends the line.
    Dispatch(ChatMessagePacket(1009, u"Trade"));
    ASSERT_TRUE(IsChatGumpOpen());
    ChatGump* chat = g_chatGump;
    chat->OnLeftUp(100, 250);
    chat->input->ReplaceInputText(u"hi");
    chat->OnKey(13);
    // The menu's second item asks the channel; "Help" goes out as its join command.
    chat->OnCommand(ChatGump::kCommandId);
    chat->OnLinePicked(CWideString(u"Join"), chat->OpenPulldown());
    auto* dialog = dynamic_cast<ChatDialog*>(FocusGump);
    ASSERT_NE(dialog, nullptr);
    dialog->firstInput->ReplaceInputText(u"Help");
    dialog->OnKey(13);
    // The chooser's create dialog; a refusal notice closes the chooser.
    CreateChannelSelectGump(50, 50, 350, 400);
    OnChannelCreate(g_channelSelectGump);
    dialog = dynamic_cast<ChatDialog*>(FocusGump);
    ASSERT_NE(dialog, nullptr);
    dialog->firstInput->ReplaceInputText(u"Lounge");
    dialog->OnKey(13);
    Dispatch(ChatMessagePacket(1013, u"Lounge"));
    EXPECT_FALSE(IsChannelSelectGumpOpen());
    // The chat name dialog without a parent sends the name; closing the chat window says so.
    ChatDialog* name = OpenChatNameDialog(nullptr);
    name->firstInput->ReplaceInputText(u"Rowan");
    name->Confirm();
    CloseChatGump();
    g_worldEntered = wasInWorld;
    TestSupport::FinishPeer(peer);
    ShutdownClientSocket();
}

}  // namespace
