// The journal's store: the ring and its links, readable hues, cutting, muting, the log file in both
// modes, the journal file name from the server's settings, and the calls to the windows above.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/call_report.h"
#include "frame/client_config.h"
#include "frame/config_internal.h"
#include "frame/config_keys.h"
#include "server_windows/journal.h"
#include "server_windows/shard_chat_roster.h"
#include "server_windows/server_window_boundary.h"
#include "server_windows/server_window_options.h"
#include "server_windows/system_message.h"

namespace {

std::vector<CallReport> g_calls;

// Binary mode keeps the line ends as written, so byte counts can be compared. A file that cannot
// be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The journal, its settings and the window boundary are global, so every test starts from closed,
// empty and switched-off state and puts it back afterwards.
class Journal : public testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        SetCallReportObserver([](const CallReport& call) { g_calls.push_back(call); });
        CloseJournalSaveFile();
        JournalSaveFile.clear();
        JournalSaveEnabled = false;
        JournalSaveUnicode = false;
        ReadableJournal = false;
        JournalMuted = false;
        GetServerWindowBoundary().Reset();
        InitJournal();
        // Drops whatever the set-up itself reported, so a test sees its own calls alone.
        g_calls.clear();
    }
    void TearDown() override {
        CloseJournalSaveFile();
        JournalSaveEnabled = false;
        ReadableJournal = false;
        GetServerWindowBoundary().Reset();
        SetCallReportObserver(nullptr);
    }
    static void Log(const std::string& path, bool unicode) {
        // The old file is closed before the path changes, so the next line opens the new one.
        // Nothing is opened here: the file opens with the first line that is logged.
        CloseJournalSaveFile();
        JournalSaveFile = path;
        JournalSaveEnabled = true;
        JournalSaveUnicode = unicode;
    }
    /// Walks the ring both ways and checks that its links, slots, count and ends agree.
    static std::vector<std::string> Texts(const JournalRing& ring) {
        std::vector<std::string> texts;
        const JournalEntry* before = nullptr;
        int i = 0;
        for (const JournalEntry* e = ring.head; e != nullptr; e = e->next, ++i) {
            EXPECT_EQ(e->previous, before);
            // The expected slot wraps: with start 1 and 100 lines, the last has i = 99 and sits in
            // slot (1 + 99) % 100 = 0.
            EXPECT_EQ(e, &ring.slots[(ring.start + i) % kJournalRingSlots]);
            texts.emplace_back(e->text.narrow);
            before = e;
        }
        // For an empty ring the loop never runs and before stays null, so the tail has to be null
        // as well.
        EXPECT_EQ(before, ring.tail);
        EXPECT_EQ(i, ring.count);
        return texts;
    }
};

TEST_F(Journal, TheHundredAndFirstLineDropsTheOldestAndTheLinksHold) {
    for (int n = 1; n <= 101; ++n) AddJournalTextA(("line " + std::to_string(n)).c_str(), 5);
    const JournalRing& ring = GetJournal();
    EXPECT_EQ(ring.count, 100);
    EXPECT_EQ(ring.start, 1);
    const std::vector<std::string> texts = Texts(ring);
    ASSERT_EQ(texts.size(), 100u);
    EXPECT_EQ(texts.front(), "line 2");
    EXPECT_EQ(texts.back(), "line 101");
    // The new head must not point back to the line that was dropped, whose slot now holds the
    // newest one.
    EXPECT_EQ(ring.head->previous, nullptr);
    // Another 99 wrap the start round to 0 again.
    for (int n = 102; n <= 200; ++n) AddJournalTextA(("line " + std::to_string(n)).c_str(), 5);
    // Each line past the hundredth moves the start by one slot: 200 lines make 100 moves, and 100
    // % 100 is 0.
    EXPECT_EQ(ring.start, 0);
    EXPECT_EQ(Texts(ring).front(), "line 101");
}

TEST_F(Journal, ReadableHuesFollowTheRingPositionAcrossTheWrap) {
    ReadableJournal = true;
    std::vector<int32_t> hues;
    for (int n = 1; n <= 102; ++n) {
        // The caller asks for hue 33 every time, so the 0 and 92 below show that the readable hue
        // replaced it.
        AddJournalTextA("x", 33);
        hues.push_back(GetJournal().tail->hue);
    }
    // Lines 1 and 2; line 101 takes its hue before the drop (position 100), line 102 after it (101).
    EXPECT_EQ(hues[0], 0);
    EXPECT_EQ(hues[1], 92);
    EXPECT_EQ(hues[100], 0);
    EXPECT_EQ(hues[101], 92);
    // Off: the caller's hue; a conversation ring always keeps it.
    JournalRing* chat = GetConversationRing(7);
    ASSERT_NE(chat, nullptr);
    AppendToJournalRing(*chat, "hello", false, 33);
    EXPECT_EQ(chat->tail->hue, 33);
    // A number outside the conversation rings gives null, so callers must check before they
    // append.
    EXPECT_EQ(GetConversationRing(50), nullptr);
    EXPECT_EQ(GetConversationRing(-1), nullptr);
    ReadableJournal = false;
    AddJournalTextA("y", 33);
    EXPECT_EQ(GetJournal().tail->hue, 33);
}

TEST_F(Journal, LongTextsAreCutAndTerminatedAndNullTextsAreEmpty) {
    const std::string narrow(3000, 'n');
    AddJournalTextA(narrow.c_str(), 1);
    // The cut leaves room for the terminator: 2,047 characters and a zero, or 1,023 wide units and
    // a zero, come to 2,048 bytes either way.
    EXPECT_EQ(std::string(GetJournal().tail->text.narrow), std::string(2047, 'n'));
    EXPECT_EQ(GetJournal().tail->wide, 0);
    const std::u16string wide(1500, u'w');
    AddJournalText(wide.c_str(), 1);
    EXPECT_EQ(std::u16string(GetJournal().tail->text.wide), std::u16string(1023, u'w'));
    EXPECT_EQ(GetJournal().tail->wide, 1);
    AddJournalTextA(nullptr, 1);
    AddJournalText(nullptr, 1);
    // A null text is not skipped: it becomes an empty line, so the two long and two null texts
    // make four entries.
    EXPECT_EQ(GetJournal().count, 4);
    EXPECT_STREQ(GetJournal().tail->text.narrow, "");
}

TEST_F(Journal, MutedRecordsAndLogsNothingAndInitEmptiesEverything) {
    Log("muted.txt", false);
    JournalMuted = true;
    AddJournalTextA("quiet", 1);
    AddJournalText(u"quiet", 1);
    EXPECT_EQ(GetJournal().count, 0);
    // The log is switched on here, yet muted lines do not even open its file.
    EXPECT_FALSE(IsJournalSaveFileOpen());
    JournalMuted = false;
    AddJournalTextA("heard", 1);
    AppendToJournalRing(*GetConversationRing(0), "chat", false, 1);
    // The prefix, the presence and a contact are all given values other than their reset ones, so
    // that InitJournal has something visible to undo.
    SetJournalPrefix(2, "Bob");
    ShardChatPresence = 1;
    ASSERT_TRUE(AddShardChatContact("friend@shard", "Friend"));
    // Cleared just before InitJournal, so the empty list checked below speaks for that call alone.
    g_calls.clear();
    InitJournal();
    EXPECT_EQ(GetJournal().count, 0);
    EXPECT_EQ(GetJournal().head, nullptr);
    EXPECT_EQ(GetConversationRing(0)->count, 0);
    EXPECT_EQ(JournalPrefixMode, 1);
    EXPECT_STREQ(JournalSpeakerName, "");
    // The shard chat roster is reset with the rings.
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(ShardChatPresence, 0);
    EXPECT_EQ(FindShardChatContact("friend@shard"), -1);
    // The start-up's message state runs it.
    AddJournalTextA("again", 1);
    InitMessageState();
    EXPECT_EQ(GetJournal().count, 0);
}

TEST_F(Journal, TheLogoutsClearEmptiesTheJournalAndTheRosterTheExitsClearTheRosterAlone) {
    struct Case {
        const char* name;
        void (*clear)();
        bool journalEmptied;
    } const cases[] = {{"ClearSystemMessages", ClearSystemMessages, true},
                       {"ClearMessageMap", ClearMessageMap, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second case would otherwise start with what the first one left, and its count of 2
        // would depend on the order of the table.
        InitJournal();
        AddJournalTextA("a system line", 1);
        AddJournalText(u"speech", 1);
        SetJournalPrefix(2, "Bob");
        ShardChatPresence = 1;
        ASSERT_TRUE(AddShardChatContact("friend@shard", "Friend"));
        AddShardChatLine(u"hello", 0x7FFF, FindShardChatContact("friend@shard"));
        ASSERT_EQ(ShardChatAddressCount(), 1u);
        // Checked beforehand so that the zeros after the clear mean something. The first contact's
        // conversation is ring 0.
        ASSERT_EQ(GetConversationRing(0)->count, 1);
        c.clear();
        // The roster, its address lookup and the conversations go either way.
        EXPECT_EQ(ShardChatAddressCount(), 0u);
        EXPECT_EQ(FindShardChatContact("friend@shard"), -1);
        EXPECT_EQ(GetConversationRing(0)->count, 0);
        EXPECT_EQ(GetConversationRing(0)->head, nullptr);
        // When the journal survives it still holds both lines, the system line and the speech.
        EXPECT_EQ(GetJournal().count, c.journalEmptied ? 0 : 2);
        EXPECT_EQ(GetJournal().head == nullptr, c.journalEmptied);
        // The prefix goes with the journal: back to mode 1 when that is emptied, otherwise still
        // the 2 set above.
        EXPECT_EQ(JournalPrefixMode, c.journalEmptied ? 1 : 2);
        // The journal takes lines again afterwards.
        AddJournalTextA("next", 1);
        EXPECT_STREQ(GetJournal().tail->text.narrow, "next");
    }
}

TEST_F(Journal, LogsAreByteExactInBothModes) {
    struct Case {
        bool unicode;
        bool wide;
        std::u16string text;
        std::string bytes;
    };
    // A Unicode log starts with FF FE, writes two bytes a unit, low byte first, and ends lines
    // with CR LF. A plain log writes one byte a character and LF alone, and leaves out é and €
    // from a wide line. The lengths are given because the strings contain zero bytes, and the
    // literals are split so that a following a or b is not read as part of the hex escape.
    const Case cases[] = {
        {true, false, u"ab", std::string("\xFF\xFE" "a\0b\0\r\0\n\0", 10)},
        {true, false, u"\u00e9", std::string("\xFF\xFE\xE9\0\r\0\n\0", 8)},  // a byte widened, not decoded
        {true, true, u"a\u20acb", std::string("\xFF\xFE" "a\0\xAC\x20" "b\0\r\0\n\0", 12)},
        {false, true, u"a\u00e9\u20acb", "ab\n"},
        {false, false, u"plain", "plain\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // Each case has its own file, since a log that already exists is added to and not
        // replaced.
        const std::string path = "log" + std::to_string(n++) + ".txt";
        Log(path, c.unicode);
        if (c.wide) {
            AddJournalText(c.text.c_str(), 0);
        } else {
            std::string narrow;
            // The cast keeps the low byte, so é reaches the journal as the single byte E9.
            for (char16_t unit : c.text) narrow.push_back(static_cast<char>(unit));
            AddJournalTextA(narrow.c_str(), 0);
        }
        // Flushed at once: readable while the file is still open.
        EXPECT_EQ(ReadAll(path), c.bytes);
    }
}

TEST_F(Journal, AReopenedUnicodeLogGetsNoSecondMarkAndAMissingFolderIsTriedAgain) {
    Log("again.txt", true);
    AddJournalTextA("a", 0);
    Log("again.txt", true);  // closed and opened anew on the next line: the file is not empty
    AddJournalTextA("b", 0);
    // One mark and two lines of six bytes each: 2 + 6 + 6 = 14.
    EXPECT_EQ(ReadAll("again.txt"), std::string("\xFF\xFE" "a\0\r\0\n\0b\0\r\0\n\0", 14));
    // An existing empty file gets its mark.
    { std::ofstream("empty.txt", std::ios::binary); }
    // The mark depends on the file being empty, not on its being new.
    Log("empty.txt", true);
    AddJournalTextA("c", 0);
    EXPECT_EQ(ReadAll("empty.txt"), std::string("\xFF\xFE" "c\0\r\0\n\0", 8));
    // A folder that is not there: the line is still recorded, the log is skipped and tried again.
    Log("later/j.txt", false);
    AddJournalTextA("lost", 0);
    EXPECT_FALSE(IsJournalSaveFileOpen());
    EXPECT_STREQ(GetJournal().tail->text.narrow, "lost");
    std::filesystem::create_directory("later");
    AddJournalTextA("kept", 0);
    EXPECT_TRUE(IsJournalSaveFileOpen());
    // The line that met the missing folder is not held back for later: the file starts with the
    // one added after the folder appeared.
    EXPECT_EQ(ReadAll("later/j.txt"), "kept\n");
}

TEST_F(Journal, TheServersSettingsNameOnlyAFileInTheClientFolder) {
    struct Case {
        bool fromServer;
        const char* value;
        const char* expected;  // null: the line is not taken
    };
    // A path from the server loses everything up to its last slash or backslash. "/etc/" then has
    // no name left and ".." is no file name, so both are refused. The same kind of path from the
    // client's own settings is kept whole.
    const Case cases[] = {
        {false, "logs/j.txt", "logs/j.txt"},
        {true, "logs/j.txt", "j.txt"},
        {true, "..\\..\\windows\\j.txt", "j.txt"},
        {true, "/etc/", nullptr},
        {true, "..", nullptr},
        {true, "plain.txt", "plain.txt"},
    };
    const int32_t key = LookupConfigKey("JournalSaveFile");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Both settings start from known values, so a refused line shows as "before.txt" with
        // saving still off.
        JournalSaveFile = "before.txt";
        JournalSaveEnabled = false;
        ConfigInternal::ApplyingServerSettingsFile = c.fromServer;
        ApplyConfigKey(key, c.value, true);
        // The flag is global and must go back at once, or later settings would be treated as the
        // server's.
        ConfigInternal::ApplyingServerSettingsFile = false;
        EXPECT_EQ(JournalSaveFile, c.expected != nullptr ? c.expected : "before.txt");
        // Accepting a file name also switches saving on; a refused one leaves it off.
        EXPECT_EQ(JournalSaveEnabled, c.expected != nullptr);
    }
}

TEST_F(Journal, TheMahjongTextWindowHearsOfDropsAndNewLinesOnlyWhileTheGameIsOpen) {
    static bool open = false;
    static std::vector<std::string> heard;
    // The statics outlive the test, so they are set again in case it is run more than once.
    open = false;
    heard.clear();
    ServerWindowBoundary& boundary = GetServerWindowBoundary();
    boundary.mahjongGameOpen.StandIn([] { return open; });
    boundary.mahjongTextDropping.StandIn([](JournalEntry* oldest) {
        heard.push_back(std::string("drop ") + oldest->text.narrow);
    });
    boundary.mahjongTextFollow.StandIn([] { heard.push_back("follow"); });
    AddJournalTextA("first", 0);
    // The hundredth "x" pushes out "first", so a drop does happen while the game is closed and
    // must go unheard.
    for (int n = 0; n < 100; ++n) AddJournalTextA("x", 0);
    EXPECT_TRUE(heard.empty()) << "the game is closed";
    open = true;
    // The ring now holds 100 lines of "x", so this one drops an "x". The window is told while the
    // old entry still has its text, then asked to follow once the new line is in.
    AddJournalTextA("y", 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"drop x", "follow"})) << "the oldest line goes before the new one";
}

}  // namespace
