// The messenger link, its commands and the handling of received codes, and the small TCP socket, against
// loopback listeners and the stand-in messenger service.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/wide_text.h"
#include "net/game_connection.h"
#include "net/messenger_boundary.h"
#include "net/messenger_link.h"
#include "net/messenger_protocol.h"
#include "net/small_tcp_socket.h"
#include "platform/clock.h"
#include "platform/socket.h"
#include "support/fake_messenger.h"
#include "support/messenger_wire.h"

namespace {

using TestSupport::MessengerMessageBytes;

// ---- What the protocol hands up, recorded ----

std::vector<std::string> g_events;
bool g_gmChatOpen = false;
bool g_mailboxOpen = false;
int32_t g_unread = 0;
int32_t g_storedIndex = -1;

void Record(const std::string& event) { g_events.push_back(event); }
// Null is shown as an empty text, so a recorder can take whatever pointer it is handed.
std::string Text(const char16_t* text) {
    return WideStringToUtf8(std::u16string(text != nullptr ? text : u""));
}

// Puts a recorder behind the calls the protocol makes to the windows. The calls are written to one
// list as text, so comparing that list checks the arguments and the order together.
void StandInRecorders() {
    MessengerBoundary& up = GetMessengerBoundary();
    up.Reset();
    up.showPage.StandIn([](const char16_t* html) { Record("page " + Text(html)); });
    up.gmChatBounds.StandIn([](int32_t* x, int32_t* y, int32_t* w, int32_t* h) {
        // No open chat window means false with the four outputs left alone. When it is open, its
        // bounds decide where the message box goes: 100 + (400 - 150) / 2 = 225 and 50 + (300 -
        // 100) / 2 = 150, the "225,150" expected below.
        if (!g_gmChatOpen) return false;
        *x = 100;
        *y = 50;
        *w = 400;
        *h = 300;
        return true;
    });
    up.closeGMChat.StandIn([] { Record("close gm chat"); });
    up.addGMChatLine.StandIn([](const char16_t* line) { Record("gm line " + Text(line)); });
    up.setGMChatRequest.StandIn([](int32_t session, const char16_t* name) {
        Record("request " + std::to_string(session) + " " + Text(name));
    });
    up.showOkBox.StandIn([](int32_t x, int32_t y, int32_t w, int32_t h, const char16_t* text) {
        Record("ok " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" +
               std::to_string(h) + " " + Text(text));
    });
    up.showOkCancelBox.StandIn([](int32_t w, int32_t h, int32_t command, const char16_t* text) {
        Record("ok/cancel " + std::to_string(w) + "x" + std::to_string(h) + " " + std::to_string(command) +
               " " + Text(text));
    });
    up.showSystemLine.StandIn([](const char16_t* text, uint16_t hue, uint16_t font) {
        Record("line " + std::to_string(hue) + "/" + std::to_string(font) + " " + Text(text));
    });
    up.resetMailMessages.StandIn([] { Record("reset mail"); });
    up.mailListReceived.StandIn([](const char16_t* text) {
        // The state is recorded during the call because it differs afterwards: it is 3 while the
        // list is handed over and 2 once the message has been handled.
        Record("mail list " + Text(text) + " (state " + std::to_string(MessengerState) + ")");
    });
    up.countUnreadMail.StandIn([] { return g_unread; });
    up.refreshMailIndicators.StandIn([] { Record("indicators"); });
    up.resetMailAddresses.StandIn([] { Record("reset addresses"); });
    up.addressListReceived.StandIn([](const char16_t* text) { Record("addresses " + Text(text)); });
    up.isMailboxOpen.StandIn([] { return g_mailboxOpen; });
    up.storeMailBody.StandIn([](const char16_t* text) {
        Record("body " + Text(text));
        // The index returned here is what the protocol passes on to the pending mail action, hence
        // "action 3" when 3 is stored.
        return g_storedIndex;
    });
    up.runPendingMailAction.StandIn([](int32_t index) { Record("action " + std::to_string(index)); });
}

// ---- Clocks ----

uint32_t g_tickMs = 0;
// Two clocks that stand still until a test moves them: milliseconds drive the connect timeout,
// Unix seconds the wait before a new attempt.
int64_t g_unixTime = 100000;
uint32_t TickNow() { return g_tickMs; }
int64_t UnixNow() { return g_unixTime; }
const Platform::ClockOverride kClocks = {TickNow, nullptr, UnixNow};

// Writes the text as 16-bit units, low byte first, so '/' becomes 2F 00. No end mark is added,
// unlike with MessengerMessageBytes, which makes this the way to build unfinished messages.
std::vector<uint8_t> Bytes(std::u16string_view text) {
    std::vector<uint8_t> bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

// Joins several pieces into one block, to stand for bytes that arrive in a single read.
std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

/// A port on loopback where nothing listens.
uint16_t DeadPort() {
    Platform::Socket probe;
    // Port 0 lets the system choose a free port. The callers check for 0, which here means that no
    // port could be had.
    if (!probe.OpenTcp() || !probe.Listen(Platform::kLoopbackAddress, 0)) return 0;
    return probe.LocalPort();  // closed when `probe` goes
}

// The fixture for the link and its protocol. The link, the protocol state, the recorders and the
// clocks are all global, so both ends of a test put them back; otherwise one test's events or
// times would reach the next.
class Messenger : public testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        g_gmChatOpen = false;
        g_mailboxOpen = false;
        g_unread = 0;
        g_storedIndex = -1;
        g_tickMs = 0;
        g_unixTime = 100000;
        Platform::SetClockOverride(&kClocks);
        StandInRecorders();
        ResetMessengerProtocol();
        ResetMessengerRetryTime();
        // With 0 a lost link may come back on its own; the reconnect test shows that -1 keeps it
        // away.
        MessengerLinkMarker = 0;
        // A fresh link: one that an earlier test's session left holds that session's queued commands.
        DeleteMessengerConnection();
        CreateMessengerConnection();
    }
    // The links are closed while the recorders and the test clocks are still in place, and the
    // real clocks return last.
    void TearDown() override {
        DeleteMessengerConnection();
        ShutdownClientSocket();
        GetMessengerBoundary().Reset();
        ResetMessengerProtocol();
        Platform::SetClockOverride(nullptr);
    }

    /// The messages of one read, cut as the link cuts them.
    static void Feed(const std::vector<uint8_t>& bytes) {
        // The fatal check below needs a function returning void, and it leaves this helper alone,
        // not the calling test.
        CGMSSock* link = GetMessengerLink();
        ASSERT_EQ(link->TakeReceived(bytes), bytes.size());
        // Complete messages are handled here, before Feed returns, so a test can look at the
        // events straight away. An unfinished rest stays in the receive buffer for the next Feed.
        link->SplitMessages();
    }
    /// Polls the link (and the service, when given) until `done` or the real time passed.
    static bool PumpUntil(const std::function<bool()>& done, TestSupport::FakeMessenger* service = nullptr,
                          std::chrono::milliseconds limit = std::chrono::seconds(2)) {
        // Real time is used for the limit because the overridden clocks do not move by themselves;
        // measured with those, the loop would not end.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            // Service and link run in this one thread, so both have to be polled in turn for
            // anything to pass between them. At least one round is made before `done` is asked.
            if (service != nullptr) service->Poll();
            PumpMessengerConnection();
            if (done()) return true;
        }
        return false;
    }
    /// The main game connection, open towards a listener that never answers.
    void OpenGameLink() {
        ASSERT_TRUE(gameListener_.OpenTcp());
        ASSERT_TRUE(gameListener_.Listen(Platform::kLoopbackAddress, 0));
        EnsureClientSocket();
        // The system completes the connect from the listener's backlog, so the link opens although
        // no code here accepts it.
        ASSERT_TRUE(ConnectClientSocket(Platform::kLoopbackAddress, gameListener_.LocalPort()));
    }
    // A member and not a local of OpenGameLink, so the listener stays open after that helper
    // returns.
    Platform::Socket gameListener_;
};

// ---- Commands ----

TEST_F(Messenger, CommandsGoOutAsPrefixTextAndLineEndInLittleEndianUnits) {
    SendMessengerCommand(MessengerCommand::kMailList, u"ignored");
    EXPECT_EQ(MessengerState, 1) << "asking for the list marks it requested";
    // The expected bytes spell "/s \r\n" and a closing NUL, six units of two bytes. The text
    // "ignored" does not appear, as this command takes none.
    const std::vector<uint8_t> mailList = {0x2F, 0, 0x73, 0, 0x20, 0, 0x0D, 0, 0x0A, 0, 0, 0};
    const std::span<const uint8_t> queued = GetMessengerLink()->SendBytes();
    EXPECT_EQ(std::vector<uint8_t>(queued.begin(), queued.end()), mailList);

    // Empties the send buffer so that the comparison below sees just the commands that follow.
    TestSupport::ClearQueuedMessengerCommands();
    SendMessengerCommand(MessengerCommand::kAddressBook, u"x");
    SendMessengerCommand(MessengerCommand::kMailboxClosed, u"x");
    SendMessengerCommand(MessengerCommand::kMarkRead, u"5 1");
    // Neither 0 nor 99 has a code of its own; both go out as text behind "ECHO: ".
    SendMessengerCommand(0, u"leaving");
    SendMessengerCommand(99, u"odd");
    SendMessengerCommand(MessengerCommand::kSendMail, u"To: a");
    // A null text is sent as an empty one, leaving the prefix and the line end.
    SendMessengerCommand(MessengerCommand::kFetchPage, nullptr);
    // The narrow text is widened first: the single byte E9 becomes the unit 00E9.
    SendMessengerText(MessengerCommand::kGMChatLine, "caf\xE9");
    std::vector<std::u16string> sent;
    for (const std::u16string& message : TestSupport::SplitMessengerStream(GetMessengerLink()->SendBytes()))
        sent.push_back(message);
    EXPECT_EQ(sent, (std::vector<std::u16string>{u"/b \r\n", u"/y \r\n", u"/j 5 1\r\n", u"ECHO: leaving\r\n",
                                                 u"ECHO: odd\r\n", u"/x\r\nTo: a\r\n", u"/g \r\n",
                                                 u"/m caf\u00E9\r\n"}));
}

TEST_F(Messenger, WithoutALinkCommandsAreDropped) {
    DeleteMessengerConnection();
    // There is no link to queue on. The call must do nothing, and must not create a link either.
    SendMessengerCommand(MessengerCommand::kFetchBody, u"5");
    EXPECT_EQ(GetMessengerLink(), nullptr);
}

TEST_F(Messenger, ALongTextIsCutToTheCommandBufferBetweenCharacters) {
    // The cut falls inside a surrogate pair: the lone first half goes too.
    std::u16string text(kMessengerCommandUnits - 1 - 3 - 2 - 1, u'a');
    text += u"\U0001F600";
    text += std::u16string(100, u'b');
    std::u16string out;
    FormatMessengerCommand(out, MessengerCommand::kGMChatLine, text.c_str());
    // The limit counts a NUL, so a full command has one unit less than it. Here one unit of room
    // is left after the a's, the first half of the pair would land in it and is dropped, and the
    // length ends one lower still.
    EXPECT_EQ(out.size(), kMessengerCommandUnits - 2);
    EXPECT_EQ(out.substr(out.size() - 3), u"a\r\n");
}

// ---- The send buffer ----

TEST_F(Messenger, QueuedTextThatDoesNotFitIsDroppedWhole) {
    CGMSSock* link = GetMessengerLink();
    // Leave 101 bytes free: a wide text of 50 units takes 102 with its NUL, one of 49 units 100.
    link->QueueText(std::string(CGMSSock::kSendBufferSize - 101 - 1, 'x'));
    // The filler takes its own length and one NUL, which leaves 101 bytes of the buffer.
    ASSERT_EQ(CGMSSock::kSendBufferSize - link->SendLength(), 101u);
    // 51 units with the NUL are 102 bytes, one too many. Nothing of the text may be stored, since
    // a partial command without its end would run into the next one.
    link->QueueWideText(std::u16string(50, u'y'));
    EXPECT_EQ(CGMSSock::kSendBufferSize - link->SendLength(), 101u) << "free space + 1 is dropped";
    // 100 characters and a NUL are 101 bytes and fill the buffer to its last byte.
    link->QueueText(std::string(100, 'z'));
    EXPECT_EQ(link->SendLength(), CGMSSock::kSendBufferSize) << "exactly the free space fits";
}

// ---- Cutting the stream ----

TEST_F(Messenger, MessagesAreCutAtTheirEndsWhateverTheReadsLookLike) {
    const std::vector<uint8_t> one = MessengerMessageBytes(u"/K one");
    const std::vector<uint8_t> two = MessengerMessageBytes(u"/K two");
    Feed(Concat({one, two}));
    EXPECT_EQ(g_events, (std::vector<std::string>{"line 43/3 one", "line 43/3 two"}))
        << "two in one read, in order";

    g_events.clear();
    // Five bytes are '/', 'K' and the first half of the space, so the read ends inside a unit as
    // well as inside the message.
    Feed({one.begin(), one.begin() + 5});
    EXPECT_TRUE(g_events.empty()) << "half a message waits";
    Feed({one.begin() + 5, one.end()});
    EXPECT_EQ(g_events, (std::vector<std::string>{"line 43/3 one"}));
    EXPECT_EQ(GetMessengerLink()->ReceiveLength(), 0u);
}

TEST_F(Messenger, RunsOfEndsMakeOneDispatchAndAnOddByteWaitsForItsPair) {
    Feed(Concat({Bytes(u"/p"), {0, 0, 0, 0, 0, 0}, Bytes(u"/P"), {0, 0}}));
    // A "/p" is answered by queueing a command, so the dispatches are counted in the send buffer
    // and not in the recorded events. The empty stretches between the NULs must not count as
    // messages.
    EXPECT_EQ(TestSupport::QueuedMessengerCommands(), (std::vector<std::string>{"9 ", "9 "}))
        << "\"/p\", three NULs, \"/P\", NUL: two dispatches, upper case alike";

    // The odd byte is the first half of the next message's first unit.
    const std::vector<uint8_t> next = MessengerMessageBytes(u"/K b");
    Feed(Concat({MessengerMessageBytes(u"/K a"), {next[0]}}));
    // The lone byte has to stay in front of whatever comes next; losing it would shift all later
    // units by one byte.
    EXPECT_EQ(GetMessengerLink()->ReceiveLength(), 1u);
    Feed({next.begin() + 1, next.end()});
    EXPECT_EQ(g_events, (std::vector<std::string>{"line 43/3 a", "line 43/3 b"}));
}

// ---- Received codes ----

TEST_F(Messenger, EachCodeReachesItsWindowOrTable) {
    // One message with the window and mail answers in force while it is handled, and the full list
    // of events it should cause. An empty list means that the message is ignored.
    struct Case {
        const char* name;
        std::u16string message;
        bool gmChatOpen;
        bool mailboxOpen;
        int32_t unread;
        int32_t stored;
        std::vector<std::string> events;
    };
    // The cases run in this order on one protocol state that is not reset in between. The checks
    // after the loop depend on that: the last mail list and the accepted chat request must still
    // show.
    const Case cases[] = {
        {"a page", u"/h\r\n<B>Hi</B>", false, false, 0, -1, {"page <B>Hi</B>"}},
        {"a page that failed, code in capitals",
         u"/F",
         false,
         false,
         0,
         -1,
         {"page Cannot load the requested page."}},
        {"the GM ends the session",
         u"/e",
         true,
         false,
         0,
         -1,
         {"ok 225,150 150x100 The GM has ended this chat session.", "close gm chat"}},
        {"an end without a session", u"/e", false, false, 0, -1, {}},
        {"a GM asks for a session",
         u"/i\r\n7 Iris Vale",
         false,
         false,
         0,
         -1,
         {"request 7 Iris Vale", "ok/cancel 150x100 51 A GM is requesting a chat session."}},
        {"a second request during a session", u"/i\r\n8 Ash", true, false, 0, -1, {}},
        {"a GM's line: the whole received text", u"/m\r\nHello there", true, false, 0, -1,
         {"gm line /m\r\nHello there"}},
        {"a GM's line without a session", u"/m\r\nHello", false, false, 0, -1, {}},
        {"the address book",
         u"/b\r\n<9@a> \"Ash\" (Smith)\r\n.\r\n",
         false,
         false,
         0,
         -1,
         {"reset addresses", "addresses <9@a> \"Ash\" (Smith)\r\n.\r\n"}},
        {"a mail list with unread mail",
         u"/s\r\n1\r\nRead: 0\r\n",
         false,
         false,
         1,
         -1,
         {"reset mail", "mail list 1\r\nRead: 0\r\n (state 3)", "indicators",
          "line 0/3 You have a new message."}},
        {"a mail list all read",
         u"/S\r\n1\r\n",
         false,
         false,
         0,
         -1,
         {"reset mail", "mail list 1\r\n (state 3)", "indicators"}},
        {"a notice of two lines", u"/k first\r\nsecond", false, false, 0, -1, {"line 43/3 first"}},
        {"a body for the open mailbox",
         u"/r\r\n5\r\nbody",
         false,
         true,
         0,
         3,
         {"body 5\r\nbody", "action 3"}},
        {"a body not in the list", u"/r\r\n6\r\nbody", false, true, 0, -1, {"body 6\r\nbody"}},
        {"a body without a mailbox", u"/r\r\n5\r\nbody", false, false, 0, 3, {}},
        {"an unknown code", u"/x hi", true, true, 1, 3, {}},
        {"no slash", u"hi", true, true, 1, 3, {}},
        {"one character", u"/", true, true, 1, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_events.clear();
        g_gmChatOpen = c.gmChatOpen;
        g_mailboxOpen = c.mailboxOpen;
        g_unread = c.unread;
        g_storedIndex = c.stored;
        // The message goes straight to the handler, past the link and its cutting, so this test
        // concerns the codes alone.
        HandleMessengerMessage(MessengerMessageBytes(c.message));
        EXPECT_EQ(g_events, c.events);
    }
    EXPECT_EQ(MessengerState, 2) << "a list read leaves the state at 2";
    // Session 8 asked while a chat was open and was turned away, so the request remembered is
    // still the one from session 7.
    EXPECT_EQ(LastGMChatRequest().session, 7);
    EXPECT_EQ(LastGMChatRequest().name, u"Iris Vale");
}

TEST_F(Messenger, AMessageOfMoreThanThirtyThousandUnitsIsIgnored) {
    std::u16string notice = u"/K ";
    // The three units of "/K " count too, so the filler brings the whole message to exactly the
    // limit.
    notice += std::u16string(kMessengerMessageUnits - notice.size(), u'n');
    HandleMessengerMessage(MessengerMessageBytes(notice));
    EXPECT_EQ(g_events.size(), 1u) << "exactly 30,000 units still counts";
    g_events.clear();
    // One unit over the limit, and the message is ignored instead of being cut.
    notice += u'n';
    HandleMessengerMessage(MessengerMessageBytes(notice));
    EXPECT_TRUE(g_events.empty());
    // Bytes without an end, and an odd byte, read as far as they go.
    HandleMessengerMessage(Concat({Bytes(u"/K x"), {0x41}}));
    EXPECT_EQ(g_events, (std::vector<std::string>{"line 43/3 x"}));
}

TEST_F(Messenger, ANoticeLongerThanAJournalLineIsCutThere) {
    const std::u16string pair = u"\U0001F600";
    // `shownUnits` is how many units of the notice, counted from its start, should reach the
    // journal line.
    struct Case {
        const char* name;
        std::u16string notice;
        size_t shownUnits;
    };
    // The 29,990 units and "/K " stay under the 30,000 that a message may have, so that case tests
    // the line's cut and not the message limit. The pair begins on the last free unit; cutting
    // through it would leave half a character, so one unit less is shown.
    const Case cases[] = {
        {"exactly a line", std::u16string(kMessengerNoticeUnits, u'n'), kMessengerNoticeUnits},
        {"one unit more", std::u16string(kMessengerNoticeUnits + 1, u'n'), kMessengerNoticeUnits},
        {"nearly the longest message", std::u16string(29990, u'n'), kMessengerNoticeUnits},
        {"a pair across the cut", std::u16string(kMessengerNoticeUnits - 1, u'n') + pair,
         kMessengerNoticeUnits - 1},
        {"a long second line only", u"short\r\n" + std::u16string(5000, u'n'), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_events.clear();
        HandleMessengerMessage(MessengerMessageBytes(u"/K " + c.notice));
        ASSERT_EQ(g_events.size(), 1u);
        EXPECT_EQ(g_events[0], "line 43/3 " + Text(c.notice.substr(0, c.shownUnits).c_str()));
    }
}

// ---- The link over loopback ----

TEST_F(Messenger, TheServiceAnswersTheListAndTheBookOverTheLink) {
    TestSupport::FakeMessenger service;
    ASSERT_TRUE(service.Start());
    ConnectMessengerTo(Platform::kLoopbackAddress, service.Port());
    ASSERT_TRUE(PumpUntil([] { return !g_events.empty(); }, &service)) << "the greeting";
    EXPECT_TRUE(IsMessengerConnected());
    EXPECT_EQ(g_events[0], "line 43/3 Messenger ready.");

    g_events.clear();
    SendMessengerCommand(MessengerCommand::kMailList, u"");
    SendMessengerCommand(MessengerCommand::kAddressBook, u"");
    // Both questions are queued before either is answered. The five events are "reset mail", the
    // mail list, "indicators", "reset addresses" and the addresses; with no unread mail there is
    // no line about a new message.
    ASSERT_TRUE(PumpUntil([] { return g_events.size() >= 5; }, &service));
    ASSERT_EQ(g_events.size(), 5u);
    // Searching with rfind from position 0 matches at the very start or not at all, so this checks
    // the beginning of the event and leaves the rest open.
    EXPECT_EQ(g_events[1].rfind("mail list 90\r\nTo: <1@messenger.invalid> \"Rowan\"", 0), 0u) << g_events[1];
    EXPECT_EQ(g_events[4].rfind("addresses <friends@messenger.invalid>", 0), 0u) << g_events[4];
    EXPECT_EQ(MessengerState, 2);
    EXPECT_EQ(service.logLines.back(), "messenger address book");
}

TEST_F(Messenger, AFullBufferWithoutAMessageEndBreaksTheLink) {
    TestSupport::FakeMessenger service;
    // Without a greeting the receive buffer is empty when the filler is put in, and so takes all
    // of it.
    service.greeting.clear();
    ASSERT_TRUE(service.Start());
    ConnectMessengerTo(Platform::kLoopbackAddress, service.Port());
    ASSERT_TRUE(PumpUntil([] { return IsMessengerConnected(); }, &service));
    MessengerState = 2;
    CGMSSock* link = GetMessengerLink();
    // Pairs of 0x41 make units of 0x4141. No unit is zero, so there is no message end in the whole
    // buffer.
    const std::vector<uint8_t> filler(CGMSSock::kReceiveBufferSize, 0x41);
    ASSERT_EQ(link->TakeReceived(filler), filler.size());
    link->Poll();
    EXPECT_FALSE(link->IsOpen()) << "a stream that can never end a message is dropped";
    EXPECT_EQ(MessengerState, 0);
    EXPECT_EQ(link->ReceiveLength(), 0u) << "nothing of it is kept";
}

TEST_F(Messenger, AConnectToADeadPortEndsWithoutWaitingAndRetriesAfterAMinute) {
    // The retry below depends on an open game link; without it the messenger link would stay away
    // whatever the clock says.
    OpenGameLink();
    const uint16_t port = DeadPort();
    ASSERT_NE(port, 0);
    const auto start = std::chrono::steady_clock::now();
    ConnectMessengerTo(Platform::kLoopbackAddress, port);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500))
        << "the connect never waits";
    ASSERT_TRUE(PumpUntil([] { return !GetMessengerLink()->IsOpen(); }));
    EXPECT_FALSE(IsMessengerConnected());

    // Now a service listens there; the link comes back only a minute after the last attempt.
    TestSupport::FakeMessenger service;
    // The service takes the port of the failed attempt, as the retry goes to the address given
    // before.
    ASSERT_TRUE(service.Start(port));
    // Exactly 60 seconds on the test clock. The wait has to be longer than that, so the 20 rounds
    // below must not bring a connect, and one more second does.
    g_unixTime += kMessengerRetrySeconds;
    for (int i = 0; i < 20; ++i) {
        service.Poll();
        PumpMessengerConnection();
    }
    EXPECT_EQ(service.accepted, 0) << "60 seconds are not more than 60";
    g_unixTime += 1;
    EXPECT_TRUE(PumpUntil([&] { return service.accepted == 1 && IsMessengerConnected(); }, &service));
}

TEST_F(Messenger, AConnectThatHangsIsGivenUpAfterFiveSeconds) {
    // A listener with a full backlog drops further connects unanswered: they hang as to a dead host.
    Platform::Socket listener;
    ASSERT_TRUE(listener.OpenTcp());
    ASSERT_TRUE(listener.Bind(Platform::kLoopbackAddress, 0));
    // A backlog of 0 and four connects that are not accepted are meant to fill the queue, so the
    // messenger's own connect gets no answer.
    ASSERT_TRUE(listener.StartListening(0));
    std::vector<Platform::Socket> fillers(4);
    for (Platform::Socket& filler : fillers) {
        ASSERT_TRUE(filler.OpenTcp());
        // Not blocking, or the first connect beyond the backlog would hold up the test itself.
        filler.SetBlocking(false);
        filler.ConnectStep(Platform::kLoopbackAddress, listener.LocalPort());
    }
    ConnectMessengerTo(Platform::kLoopbackAddress, listener.LocalPort());
    for (int i = 0; i < 20; ++i)
        PumpMessengerConnection();
    // Where the system completes the connect all the same, there is nothing hanging to time out,
    // and the test is skipped and not failed.
    if (!GetMessengerLink()->IsConnecting())
        GTEST_SKIP() << "this system answers connects beyond the backlog";
    // One millisecond before the limit the attempt still stands. The next one reaches the limit
    // exactly and that already ends it, unlike the retry wait, which has to be exceeded.
    g_tickMs += CGMSSock::kConnectTimeoutMs - 1;
    PumpMessengerConnection();
    EXPECT_TRUE(GetMessengerLink()->IsConnecting());
    g_tickMs += 1;
    PumpMessengerConnection();
    EXPECT_FALSE(GetMessengerLink()->IsOpen());
    EXPECT_FALSE(IsMessengerConnected());
}

TEST_F(Messenger, ALostLinkComesBackOnlyWhileTheGameLinkStandsAndTheMarkerAllows) {
    TestSupport::FakeMessenger service;
    service.greeting.clear();
    ASSERT_TRUE(service.Start());
    // The three cases differ in the game link and the marker. The first connect succeeds in all of
    // them; what they decide is whether the link returns by itself after a loss.
    const struct {
        const char* name;
        bool gameLink;
        int32_t marker;
        bool comesBack;
    } cases[] = {
        {"game link open, marker 0", true, 0, true},
        {"no game link", false, 0, false},
        {"marker -1 after a logout", true, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteMessengerConnection();
        ShutdownClientSocket();
        // The listener is a member used again by the next case, so it is closed before
        // OpenGameLink opens it anew.
        gameListener_.Close();
        if (c.gameLink) OpenGameLink();
        ConnectMessengerTo(Platform::kLoopbackAddress, service.Port());
        MessengerLinkMarker = c.marker;
        // The service counts connects over all cases, so the expected numbers are relative to this
        // one.
        const int before = service.accepted;
        ASSERT_TRUE(
            PumpUntil([&] { return service.accepted == before + 1 && IsMessengerConnected(); }, &service));
        MessengerState = 2;
        service.DropClient();
        ASSERT_TRUE(PumpUntil([] { return !GetMessengerLink()->IsOpen(); }, &service))
            << "a closed peer ends it";
        EXPECT_EQ(MessengerState, 0);
        // One second more than the wait, so time is no longer a reason for the link to stay away
        // and just the two conditions decide.
        g_unixTime += kMessengerRetrySeconds + 1;
        // Loopback connects at once: a short wait tells a link that stays away.
        EXPECT_EQ(PumpUntil([&] { return service.accepted == before + 2; }, &service,
                            std::chrono::milliseconds(300)),
                  c.comesBack);
    }
}

TEST_F(Messenger, ALostLinkIsLoggedWithItsCauseOnceAndTheMailWindowsSayItIsGone) {
    TestSupport::FakeMessenger service;
    service.greeting.clear();
    ASSERT_TRUE(service.Start());
    const std::vector<uint8_t> filler(CGMSSock::kReceiveBufferSize, 0x41);
    // `breakLink` ends a standing link in one of three ways. Two act on the service; the last
    // fills the client's own receive buffer and leaves the service alone.
    const struct {
        const char* name;
        std::function<void(TestSupport::FakeMessenger&)> breakLink;
        const char* cause;
    } cases[] = {
        {"the service closes", [](TestSupport::FakeMessenger& s) { s.DropClient(); },
         "Exiting due to closed connection."},
        {"a list cut off",
         [](TestSupport::FakeMessenger& s) {
             // Bytes adds no end mark, so this list is unfinished when the peer closes. It must
             // not be handed over as if it were whole.
             s.Send(Bytes(u"/s\r\n1\r\nTo: <1@messenger.invalid>"));
             s.DropClient();
         },
         "Exiting due to closed connection."},
        {"a message longer than the buffer",
         [&filler](TestSupport::FakeMessenger&) { GetMessengerLink()->TakeReceived(filler); },
         "receive buffer full without a message end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteMessengerConnection();
        ConnectMessengerTo(Platform::kLoopbackAddress, service.Port());
        ASSERT_TRUE(PumpUntil([] { return IsMessengerConnected(); }, &service));
        g_events.clear();
        MessengerState = 1;  // the mailbox waits for its list
        c.breakLink(service);
        ASSERT_TRUE(PumpUntil([] { return !GetMessengerLink()->IsOpen(); }, &service));
        // Further polls after the loss show that it is reported once and not again on every round.
        for (int i = 0; i < 20; ++i)
            PumpMessengerConnection();
        EXPECT_EQ(MessengerState, 0);
        // The single event also shows that the cut-off list was not delivered. Setting the state
        // to 0 and redrawing is what takes the mailbox out of its waiting for a list.
        EXPECT_EQ(g_events, std::vector<std::string>{"indicators"})
            << "the mail windows redrawn once, no list";
        EXPECT_EQ(std::string(LogInternal::LastLine()).find(std::string("messenger link lost: ") + c.cause) !=
                      std::string::npos,
                  true)
            << LogInternal::LastLine();
    }
}

// ---- The small TCP socket ----

TEST(SmallTcpSocket, ConnectsSendsAndSeesAClosedPeerAsZeroWithoutAnError) {
    ServerSocket server(Platform::kLoopbackAddress, 0);
    const uint16_t port = server.ListeningPort();
    ASSERT_NE(port, 0);
    ClientSocket client(Platform::kLoopbackAddress, port);
    ASSERT_TRUE(client.IsOpen());
    // One deadline serves all the waits below, so the test as a whole is bounded and not each step
    // for itself.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Connect is called again until it reports true: an attempt still under way gives false with
    // the handle open, while a failed one closes the handle and ends the loop.
    bool connected = false;
    while (!connected && client.IsOpen() && std::chrono::steady_clock::now() < end)
        connected = client.Connect();
    ASSERT_TRUE(connected);
    EXPECT_TRUE(client.Connect()) << "a link that stands connects again as true";
    bool accepted = false;
    while (!accepted && std::chrono::steady_clock::now() < end)
        accepted = server.Accept();
    ASSERT_TRUE(accepted);

    const uint8_t hello[] = {'h', 'i'};
    size_t sent = 0;
    ASSERT_TRUE(client.Send(hello, sizeof hello, &sent));
    EXPECT_EQ(sent, 2u);
    size_t got = 0;
    while (got == 0 && std::chrono::steady_clock::now() < end)
        got = server.Receive();
    ASSERT_EQ(got, 2u);
    EXPECT_EQ(server.ReceiveBuffer()[1], 'i');

    // Receive gives 0 both when nothing has come yet and when the peer has closed. The error tells
    // them apart: "would block" for the first, 0 for the second.
    EXPECT_EQ(client.Receive(), 0u);
    EXPECT_TRUE(client.LastErrorWouldBlock()) << "nothing yet is only for now";
    server.Close();
    size_t last = 1;
    // Starting with 1 and -1 keeps the final checks from passing if the loop does not run at all.
    int error = -1;
    while (std::chrono::steady_clock::now() < end) {
        last = client.Receive();
        error = client.LastError();
        // Until the close has come through, Receive still gives 0 with an error set, so both
        // values have to be 0 before the loop may stop.
        if (last == 0 && error == 0) break;
    }
    EXPECT_EQ(last, 0u);
    EXPECT_EQ(error, 0) << "the peer's end of the stream is no error";
}

TEST(SmallTcpSocket, AConnectWhereNothingListensClosesTheHandleAndKeepsTheError) {
    const uint16_t port = DeadPort();
    ASSERT_NE(port, 0);
    ClientSocket client(Platform::kLoopbackAddress, port);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // The refusal may take several calls to arrive. Connect gives false throughout; the closed
    // handle is what says that the attempt is over.
    while (client.IsOpen() && std::chrono::steady_clock::now() < end)
        EXPECT_FALSE(client.Connect());
    EXPECT_FALSE(client.IsOpen());
    // The cause must survive the closing of the handle, or the caller could not tell why the
    // connect failed.
    EXPECT_EQ(client.LastError(), ECONNREFUSED);
    EXPECT_FALSE(client.Connect()) << "a spent handle stays spent";
}

}  // namespace
