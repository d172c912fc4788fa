// The translation client against a loopback stand-in of the translation program: the request bytes and
// numbering, the answers handed to their requesters (whole, split, joined, unmatched), refusals, cancelling,
// the server address setting, losing and regaining the connection, and held speech shown when its request
// is lost. The request list's limits are tested on the list itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log.h"
#include "base/time_source.h"
#include "base/wide_text.h"
#include "chat/client_language.h"
#include "chat/translation_client.h"
#include "chat/translation_requests.h"
#include "gumps/gump_boundary.h"
#include "render/render_boundary.h"
#include "support/fake_translator.h"
#include "support/localised_folder.h"

namespace {

using TestSupport::FakeTranslator;

// Numbers of the configuration keys, as ApplyTranslationConfigKey takes them: the switch, the
// "address,port" text and the automatic translation setting.
constexpr int32_t kServerKey = 113;
constexpr int32_t kAddressKey = 114;
constexpr int32_t kAutomaticKey = 119;

// One recorded answer. The two texts are copies, so they can be compared after the call that
// delivered them has returned; the two pointers are kept as they came and compared by address.
struct Callback {
    void* userData = nullptr;
    void* owner = nullptr;
    std::u16string prefix;
    std::u16string translated;
};
// The recorders below capture nothing, so what they see goes into these globals. SetUp empties the
// three lists before each test.
std::vector<Callback> g_callbacks;
std::vector<std::string> g_systemLines;  // text | hue | font | language
std::vector<std::string> g_boxes;        // caption: text
// The time the client reads while a test runs. It moves when a test adds to it, so retry delays
// are tested without waiting. SetUp does not put it back: a later test starts from wherever the
// last one left it.
uint32_t g_now = 100000;

void Record(void* userData, void* owner, const char16_t* prefix, const char16_t* translated) {
    g_callbacks.push_back({userData, owner, prefix, translated});
}

uint32_t FakeNow() { return g_now; }

// Runs the real client and the fake program in one thread, in turns, over a loopback connection.
// The client's state is global, so it is reset both before and after each test.
class TranslationClient : public ::testing::Test {
protected:
    void SetUp() override {
        // DEU is the one language in this file, which is why the tests use it whenever a request
        // should be accepted.
        texts_.Open({}, {{"language/langcode.iff", TestSupport::LangCodeFile({{"DEU", 7, "German", "Germany"}})}});
        ResetTranslationClient();
        SetClientLanguageCode("enu");
        g_callbacks.clear();
        g_systemLines.clear();
        g_boxes.clear();
        savedTime_ = g_timeSource;
        g_timeSource = FakeNow;
        // System lines are flattened to one string, so a test compares text, hue, font and
        // language at once, as in "Hello|946|3|ENU".
        GetRenderBoundary().showUnicodeBark.StandIn(
            [](const char16_t* text, uint16_t hue, uint16_t font, const char* language) {
                g_systemLines.push_back(WideStringToUtf8(text) + "|" + std::to_string(hue) + "|" +
                                        std::to_string(font) + "|" + language);
            });
        GetGumpBoundary().showErrorBox.StandIn(
            [](const char* text, const char* caption) { g_boxes.push_back(std::string(caption) + ": " + text); });
        // A fatal failure in SetUp skips the test body, so no test runs against a fake that is not
        // listening. TearDown still runs.
        ASSERT_TRUE(fake_.Start());
    }
    void TearDown() override {
        ResetTranslationClient();
        g_timeSource = savedTime_;
        GetRenderBoundary().showUnicodeBark.Reset();
        GetGumpBoundary().showErrorBox.Reset();
        texts_.Close();
    }

    /// Enabled, aimed at the fake, started and connected.
    void Connect() {
        // Both settings are applied before the start, so the first attempt already goes to the
        // fake's port.
        ApplyTranslationConfigKey(kServerKey, "1");
        const std::string address = "127.0.0.1," + std::to_string(fake_.Port());
        ApplyTranslationConfigKey(kAddressKey, address.c_str());
        TranslationClientStart();
        // The round limit turns a connection that does not come about into a failed test instead
        // of a hang.
        for (int i = 0; i < 200 && !IsTranslationConnected(); ++i) Pump();
        // A fatal assertion in a helper leaves the helper alone; the calling test goes on. When
        // several checks fail after this one, look here first.
        ASSERT_TRUE(IsTranslationConnected());
    }
    /// One round of both ends.
    void Pump() {
        // The client goes first, so what it sends in this round can already be read by the fake in
        // the same round.
        TranslationPump();
        fake_.Poll();
    }
    /// Rounds until the fake has `count` requests.
    void PumpUntilRequests(size_t count) {
        for (int i = 0; i < 200 && fake_.requests.size() < count; ++i) Pump();
        // The loop ends on reaching the count, so this catches both too few requests and too many
        // arriving in the last round.
        ASSERT_EQ(fake_.requests.size(), count);
    }
    /// Rounds until the client has taken what the fake sent.
    void PumpUntilCallbacks(size_t count) {
        // Stops at the wanted count and would not see a surplus callback in a later round. Tests
        // that must rule one out call Settle afterwards and count again.
        for (int i = 0; i < 200 && g_callbacks.size() < count; ++i) Pump();
        ASSERT_EQ(g_callbacks.size(), count);
    }
    // A fixed number of rounds, for showing that something does not happen: there is no event to
    // wait for.
    void Settle() {
        for (int i = 0; i < 20; ++i) Pump();
    }
    // Returns the request's number, or -1 when it is refused. The source language is set first
    // because a request carries no language argument of its own.
    int32_t RequestGerman(const char16_t* text, void* owner = nullptr) {
        EXPECT_TRUE(SetTranslationSourceLanguage("DEU"));
        return RequestTranslation(u"Iris: ", text, Record, &userData_, owner);
    }

    TestSupport::LocalisedFolder texts_;
    FakeTranslator fake_;
    TimeSourceFn savedTime_ = nullptr;
    // Its address is what counts: it marks the requester and comes back through Record.
    int userData_ = 0;
};

TEST_F(TranslationClient, RequestBytesNumberingAndTheAnswerToItsRequester) {
    Connect();
    int owner = 0;
    EXPECT_EQ(RequestGerman(u"Hallo", &owner), 1);
    EXPECT_EQ(RequestGerman(u"Tag"), 2);
    PumpUntilRequests(2);
    // The first four bytes are the request number 1, lowest byte first, and the next is 7, the
    // number SetUp gives DEU. The text begins at byte 12 with 'H' (0x48), two bytes to a
    // character, and a zero unit ends it: 12 + 5 * 2 + 2 = 24.
    const std::vector<uint8_t> hallo = {0x01, 0, 0, 0, 0x07, 0, 0x55, 0, 0x65, 0, 0x75, 0, 0x48, 0, 0x61, 0,
                                        0x6C, 0, 0x6C, 0, 0x6F, 0, 0,    0};
    ASSERT_GE(fake_.received.size(), hallo.size());
    EXPECT_EQ(std::vector<uint8_t>(fake_.received.begin(), fake_.received.begin() + 24), hallo);
    // The second message follows directly: "Tag" takes 12 + 3 * 2 + 2 = 20 bytes. The exact sum
    // shows that nothing else was sent.
    EXPECT_EQ(fake_.received.size(), 24u + 20u);

    fake_.Answer(fake_.requests[0], u"Hello");
    PumpUntilCallbacks(1);
    // Further rounds after the first callback would bring out a second call for the same answer.
    Settle();
    ASSERT_EQ(g_callbacks.size(), 1u);
    EXPECT_EQ(g_callbacks[0].prefix, u"Iris: ");
    EXPECT_EQ(g_callbacks[0].translated, u"Hello");
    EXPECT_EQ(g_callbacks[0].userData, &userData_);
    EXPECT_EQ(g_callbacks[0].owner, &owner);
    // Handed on, the request is gone: the same answer again matches nothing and shows as a system line.
    EXPECT_EQ(PendingTranslationCount(), 1);
    fake_.Answer(fake_.requests[0], u"Hello");
    Settle();
    EXPECT_EQ(g_callbacks.size(), 1u);
    // A line made from an unmatched answer has fixed looks, hue 946 and font 3, and the client's
    // language in upper case, although SetUp gave it as "enu".
    EXPECT_EQ(g_systemLines, std::vector<std::string>{"Hello|946|3|ENU"});
}

TEST_F(TranslationClient, RefusedRequests) {
    // Before the client runs, every request is refused.
    EXPECT_TRUE(SetTranslationSourceLanguage("DEU"));
    EXPECT_EQ(RequestTranslation(nullptr, u"Hallo", Record, nullptr, nullptr), -1);
    Connect();
    const struct {
        const char* name;
        const char* language;
        bool taken;
    } cases[] = {
        {"the same first two letters as the client's", "ENG", false},
        {"the client's own in upper case", "ENU", false},
        {"an empty code", "", false},
        {"no code", nullptr, false},
        {"another language", "DEU", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case without the source language or numbering of the one before, so a
        // refused code cannot pass on what an earlier case had set.
        ResetTranslationClient();
        SetClientLanguageCode("enu");
        Connect();
        EXPECT_EQ(SetTranslationSourceLanguage(c.language), c.taken);
        // Numbers start at 1 and a refusal is -1, so "greater than 0" means the request was
        // accepted.
        EXPECT_EQ(RequestTranslation(nullptr, u"Hallo", Record, nullptr, nullptr) > 0, c.taken);
    }
    // DEU from the last case is still set and the client is connected, so the missing text is the
    // one reason left to refuse.
    EXPECT_EQ(RequestTranslation(nullptr, nullptr, Record, nullptr, nullptr), -1) << "no text";
    // The last case's request had number 1. The refused one without text used up no number, so
    // this one gets 2.
    EXPECT_EQ(RequestTranslationNarrow("Iris: ", "Hallo", Record, nullptr, nullptr), 2) << "8-bit texts";
}

TEST_F(TranslationClient, AnswersSplitJoinedAndLong) {
    Connect();
    ASSERT_EQ(RequestGerman(u"eins"), 1);
    ASSERT_EQ(RequestGerman(u"zwei"), 2);
    ASSERT_EQ(RequestGerman(u"lang"), 3);
    PumpUntilRequests(3);
    // Two answers in one send, the second cut inside its head; then the rest.
    std::vector<uint8_t> both = TestSupport::TranslatorAnswerBytes(1, 0, 0, u"one");
    const std::vector<uint8_t> two = TestSupport::TranslatorAnswerBytes(2, 0, 0, u"two");
    // Five bytes hold the whole number 2 and one byte of the next value. The client must keep them
    // until the rest arrives and must not lose its place in the stream.
    both.insert(both.end(), two.begin(), two.begin() + 5);
    fake_.Send(both);
    // The first answer has to be delivered now, while the start of the second is still waiting for
    // its rest.
    PumpUntilCallbacks(1);
    fake_.Send(std::span<const uint8_t>(two).subspan(5));
    PumpUntilCallbacks(2);
    // An answer far over one receive's 1024 bytes is one answer, not several.
    const std::u16string longText(1500, u'x');
    fake_.Answer(fake_.requests[2], longText);
    PumpUntilCallbacks(3);
    Settle();
    ASSERT_EQ(g_callbacks.size(), 3u);
    EXPECT_EQ(g_callbacks[0].translated, u"one");
    EXPECT_EQ(g_callbacks[1].translated, u"two");
    EXPECT_EQ(g_callbacks[2].translated, longText);
    // Had a piece of the long answer been taken for an answer of its own, its number would match
    // no request and it would appear here as a system line.
    EXPECT_TRUE(g_systemLines.empty());
    EXPECT_EQ(PendingTranslationCount(), 0);
}

TEST_F(TranslationClient, AnUnmatchedAnswerShowsItsTextNotItsHead) {
    Connect();
    // No byte of this head is zero. If the client began the text too early, the head would show up
    // as extra characters before "stray".
    fake_.Send(TestSupport::TranslatorAnswerBytes(0x41414141, 0x42424242, 0x43434343, u"stray"));
    Settle();
    EXPECT_EQ(g_systemLines, std::vector<std::string>{"stray|946|3|ENU"});
    EXPECT_TRUE(g_callbacks.empty());
}

TEST_F(TranslationClient, ACancelledRequesterHearsNothing) {
    Connect();
    int window = 0;
    int box = 0;
    EXPECT_TRUE(SetTranslationSourceLanguage("DEU"));
    // Request 1 has both the window as owner and the box as user data; request 2 has the box
    // alone. Each of the first two cancel calls below therefore has a request that needs it.
    ASSERT_EQ(RequestTranslation(nullptr, u"eins", Record, &box, &window), 1);
    ASSERT_EQ(RequestTranslation(nullptr, u"zwei", Record, &box, nullptr), 2);
    ASSERT_EQ(RequestGerman(u"drei"), 3);
    PumpUntilRequests(3);
    // The window closes while its answers are on their way: by owner, then by its box as user data.
    CancelTranslationRequests(&window);
    CancelTranslationRequests(&box);
    // Cancelling with null must match nothing. Request 3 has a null owner and would be lost if
    // null were compared like any other pointer.
    CancelTranslationRequests(nullptr);
    // All three are answered, the cancelled ones too, because the fake had already received them.
    for (const auto& request : fake_.requests) fake_.Answer(request, u"done");
    PumpUntilCallbacks(1);
    Settle();
    ASSERT_EQ(g_callbacks.size(), 1u);
    EXPECT_EQ(g_callbacks[0].prefix, u"Iris: ");
    EXPECT_TRUE(g_systemLines.empty()) << "a cancelled request's answer is dropped quietly";
    EXPECT_EQ(PendingTranslationCount(), 0);
}

TEST_F(TranslationClient, ServerAddressSetting) {
    // The port needs four or five digits: 2888 is read, 288 and 288888 are not. What follows a
    // fifth digit is ignored if it is no digit, as in "28888x". An address part may be 255 at most
    // and the port 65535.
    const struct {
        const char* value;
        bool read;
        uint32_t address;
        uint16_t port;
    } cases[] = {
        {"127.0.0.1,2888", true, 0x7F000001, 2888},
        {"10.0.0.5,28888", true, 0x0A000005, 28888},
        {"127.0.0.1,28888x", true, 0x7F000001, 28888},
        {"127.0.0.1", false, 0, 0},
        {"127.0.0.1,288", false, 0, 0},
        {"127.0.0.1,288888", false, 0, 0},
        {"1234.0.0.1,28888", false, 0, 0},
        {"256.0.0.1,28888", false, 0, 0},
        {"127.0.0.1,65536", false, 0, 0},
        {"127.0.0.1;28888", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        uint32_t address = 0;
        uint16_t port = 0;
        EXPECT_EQ(ParseTranslationServerAddress(c.value, address, port), c.read);
        EXPECT_EQ(address, c.address);
        EXPECT_EQ(port, c.port);
    }
}

TEST_F(TranslationClient, AServerOnAnotherComputerIsRefusedWithABox) {
    ApplyTranslationConfigKey(kServerKey, "1");
    // This address is well formed, so it is refused for pointing to another computer and not for
    // the way it is written.
    ApplyTranslationConfigKey(kAddressKey, "10.0.0.5,28888");
    TranslationClientStart();
    Pump();
    // The second round shows that the box appears once and not again in every round.
    Pump();
    EXPECT_EQ(g_boxes,
              std::vector<std::string>{"Language Translation Server: Translation server must be on this computer"});
    EXPECT_FALSE(IsTranslationConnected());
    EXPECT_TRUE(SetTranslationSourceLanguage("DEU"));
    EXPECT_EQ(RequestTranslation(nullptr, u"Hallo", Record, nullptr, nullptr), -1);
    // A malformed address is this computer's default, where a program answers.
    ApplyTranslationConfigKey(kAddressKey, "10.0.0.5,99999");
    Pump();
    EXPECT_EQ(g_boxes.size(), 1u);
}

TEST_F(TranslationClient, ALostConnectionIsTriedAgainEveryFiveSeconds) {
    Connect();
    ASSERT_EQ(RequestGerman(u"eins"), 1);
    PumpUntilRequests(1);
    // Read before the fake is replaced: the client's setting still names this port, so the program
    // must come back on it.
    const uint16_t port = fake_.Port();
    // The program goes away: the waiting request goes with the connection; requests are refused.
    fake_ = FakeTranslator();
    // Only the client is pumped, since the new fake has not been started.
    for (int i = 0; i < 200 && IsTranslationConnected(); ++i) TranslationPump();
    EXPECT_FALSE(IsTranslationConnected());
    EXPECT_EQ(PendingTranslationCount(), 0);
    EXPECT_EQ(RequestGerman(u"zwei"), -1);
    // Nothing listens: the attempt fails; back on the same port, the next try waits for its time.
    g_now += 5000;
    for (int i = 0; i < 20; ++i) TranslationPump();
    ASSERT_TRUE(fake_.Start(port));
    g_now += 4000;
    Settle();
    // The new fake counts from zero, so this proves that no attempt was made early, not just that
    // none succeeded.
    EXPECT_EQ(fake_.accepted, 0);
    EXPECT_FALSE(IsTranslationConnected());
    g_now += 1000;
    for (int i = 0; i < 200 && !IsTranslationConnected(); ++i) Pump();
    EXPECT_TRUE(IsTranslationConnected());
    // "eins" was 1 and the refused "zwei" took no number. A new connection does not start the
    // numbering again.
    EXPECT_EQ(RequestGerman(u"drei"), 2) << "the numbering goes on";
}

TEST_F(TranslationClient, TheLogSaysWhyTheConnectionWent) {
    struct Case {
        const char* name;
        bool requestUnread;  // the program goes with the client's request unread: the system resets the link
        const char* line;
    };
    const Case cases[] = {
        {"the program closes in order", false, "the translation program closed its connection"},
        {"the link is reset", true, "the connection to the translation program broke: Connection reset by peer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTranslationClient();
        Connect();
        ASSERT_EQ(RequestGerman(u"eins"), 1);
        if (c.requestUnread) {
            // The client sends while the fake is not polled, so the request stays unread in the
            // fake's socket. Closing a TCP socket with unread data sends a reset instead of an
            // orderly end.
            for (int i = 0; i < 5; ++i) TranslationPump();
        } else {
            PumpUntilRequests(1);
        }
        fake_.DropClient();
        // The fake is left alone and the clock stands still, so no new connection can add a log
        // line after the one checked below.
        for (int i = 0; i < 200 && IsTranslationConnected(); ++i) TranslationPump();
        ASSERT_FALSE(IsTranslationConnected());
        EXPECT_STREQ(LogInternal::LastLine(), c.line);
    }
}

TEST_F(TranslationClient, AnAnswerWithoutEndClosesTheConnection) {
    Connect();
    ASSERT_EQ(RequestGerman(u"eins"), 1);
    PumpUntilRequests(1);
    // The answer carries the number of the waiting request, so it would be delivered if the client
    // accepted it. What stops it is its length without an end.
    std::vector<uint8_t> endless = TestSupport::TranslatorAnswerBytes(1, 0, 0, std::u16string(40000, u'x'));
    endless.resize(endless.size() - 2);  // no terminator: 80,012 bytes
    fake_.Send(endless);
    for (int i = 0; i < 200 && IsTranslationConnected(); ++i) Pump();
    EXPECT_FALSE(IsTranslationConnected());
    // Neither list has an entry: the part received is not handed on as a cut-off text, nor shown
    // as a stray line.
    EXPECT_TRUE(g_callbacks.empty());
    EXPECT_TRUE(g_systemLines.empty());
}

TEST_F(TranslationClient, SettingsFlagsAndStop) {
    ApplyTranslationConfigKey(kAutomaticKey, "on");
    // The two flags are opposites, so both are checked after each change.
    EXPECT_TRUE(IsAutomaticTranslation());
    EXPECT_FALSE(IsTranslationOnRequest());
    ApplyTranslationConfigKey(kAutomaticKey, "0");
    EXPECT_FALSE(IsAutomaticTranslation());
    EXPECT_TRUE(IsTranslationOnRequest());
    // Switched on, the switch's "off" does not switch it off again.
    Connect();
    ApplyTranslationConfigKey(kServerKey, "off");
    EXPECT_TRUE(SetTranslationSourceLanguage("DEU"));
    // A request without a callback is accepted too; its result is then fetched by number.
    EXPECT_GT(RequestTranslation(nullptr, u"Hallo", nullptr, nullptr, nullptr), 0);
    TranslationClientStop();
    // Stopping empties the client's language code as well as closing the connection, so using the
    // client again means setting the language anew.
    EXPECT_EQ(ClientLanguageCode[0], 0);
    EXPECT_FALSE(IsTranslationConnected());
    EXPECT_EQ(RequestTranslation(nullptr, u"Hallo", Record, nullptr, nullptr), -1);
}

TEST_F(TranslationClient, AResultWithoutCallbackIsKeptForTheAsking) {
    Connect();
    EXPECT_TRUE(SetTranslationSourceLanguage("DEU"));
    ASSERT_EQ(RequestTranslation(u"Iris: ", u"Hallo", nullptr, nullptr, nullptr), 1);
    PumpUntilRequests(1);
    fake_.Answer(fake_.requests[0], u"Hello");
    // The result is null until the answer has come. Asking does not use it up: the checks below
    // read it again.
    for (int i = 0; i < 200 && GetTranslationResult(1) == nullptr; ++i) Pump();
    ASSERT_NE(GetTranslationResult(1), nullptr);
    // With no callback to receive them separately, prefix and translation are kept joined in one
    // text.
    EXPECT_EQ(std::u16string(GetTranslationResult(1)), u"Iris: Hello");
    EXPECT_EQ(GetTranslationResult(2), nullptr);
}

TEST_F(TranslationClient, AutomaticSpeechTranslationOfAGoneSpeakerBecomesASystemLine) {
    Connect();
    EXPECT_FALSE(RequestSpeechTranslation(0x1234, 0, 52, 1, "DEU", "Orla", u"Guten Tag")) << "not automatic";
    ApplyTranslationConfigKey(kAutomaticKey, "1");
    // Automatic translation is on by now, so the language alone accounts for this refusal.
    EXPECT_FALSE(RequestSpeechTranslation(0x1234, 0, 52, 1, "ENU", "Orla", u"Good day")) << "the client's language";
    EXPECT_TRUE(RequestSpeechTranslation(0x1234, 0, 52, 1, "DEU", "Orla", u"Guten Tag"));
    PumpUntilRequests(1);
    fake_.Answer(fake_.requests[0], u"Good day");
    for (int i = 0; i < 200 && g_systemLines.empty(); ++i) Pump();
    // Nothing in this test creates a speaker 0x1234, so there is nobody to show the words over.
    // The line keeps the hue 52 and font 1 of the speech and carries the client's language, as the
    // text is now translated.
    EXPECT_EQ(g_systemLines, std::vector<std::string>{"Good day|52|1|enu"});
}

TEST_F(TranslationClient, HeldSpeechShowsAsItWasSaidWhenTheProgramGoesAway) {
    Connect();
    ApplyTranslationConfigKey(kAutomaticKey, "1");
    ASSERT_TRUE(RequestSpeechTranslation(0x1234, 0, 52, 1, "DEU", "Orla", u"Guten Tag"));
    ASSERT_TRUE(RequestSpeechTranslation(0x1234, 0, 52, 1, "DEU", "Orla", u"Auf Wiedersehen"));
    PumpUntilRequests(2);
    fake_.Answer(fake_.requests[0], u"Good day");
    // The first answer must have been shown before the fake is replaced, or both lines would count
    // as lost.
    for (int i = 0; i < 200 && g_systemLines.empty(); ++i)
        Pump();
    // The program goes away before the second answer: the second line shows as it was said.
    fake_ = FakeTranslator();
    for (int i = 0; i < 200 && IsTranslationConnected(); ++i)
        TranslationPump();
    EXPECT_FALSE(IsTranslationConnected());
    // The lost line keeps its own language, DEU, next to the "enu" of the translated one, and has
    // the same hue and font.
    EXPECT_EQ(g_systemLines, (std::vector<std::string>{"Good day|52|1|enu", "Auf Wiedersehen|52|1|DEU"}));
}

// ---- The request list itself ----

TEST(TranslationRequestList, UnsentRequestsAreCappedAndCancelledOnesTakenBack) {
    TranslationRequests list;
    int owner = 0;
    for (size_t i = 0; i < TranslationRequests::kMaxUnsent; ++i) {
        // The second request, number 2, gets the owner, so that it can be cancelled on its own.
        ASSERT_GT(list.Add(u"", u"x", 0, 0, nullptr, i == 1 ? &owner : nullptr, nullptr), 0);
    }
    EXPECT_EQ(list.Add(u"", u"x", 0, 0, nullptr, nullptr, nullptr), -1);
    // The first message half gone must finish; the untouched second one is taken back whole.
    const size_t firstSize = list.NextBytes().size();
    // Three bytes are gone, so the other end already expects the rest of this message. Dropping or
    // changing it now would shift everything sent after it.
    list.Sent(3);
    list.Cancel(&owner);
    EXPECT_EQ(list.UnsentCount(), TranslationRequests::kMaxUnsent - 1);
    EXPECT_EQ(list.NextBytes().size(), firstSize - 3);
    list.Sent(firstSize - 3);
    // A message half sent still counts as unsent. Cancelling took the count down by one, and
    // finishing the first message takes it down by one more.
    EXPECT_EQ(list.UnsentCount(), TranslationRequests::kMaxUnsent - 2);
    EXPECT_FALSE(list.IsPending(2));
    // There is room again. The 64 accepted requests used 1 to 64, the refused one took no number,
    // and the number 2 of the cancelled one is not given out again.
    EXPECT_EQ(list.Add(u"", u"x", 0, 0, nullptr, nullptr, nullptr), 65);
}

TEST(TranslationRequestList, WaitingRequestsAreBoundedTheOldestDroppedAndItsLateAnswerQuiet) {
    TranslationRequests list;
    std::vector<int32_t> dropped;
    std::vector<std::u16string> replies;
    std::vector<std::u16string> unmatched;
    auto show = [&](const char16_t* text) { unmatched.emplace_back(text); };
    // A program that takes every request and answers none.
    constexpr int kRequests = 10000;
    for (int i = 1; i <= kRequests; ++i) {
        // The last argument is called when the request is dropped without an answer. It records i,
        // which the check below shows to be the request's number.
        const int32_t number = list.Add(
            u"", u"x", 0, 0, [&](const char16_t*, const char16_t* text) { replies.emplace_back(text); },
            nullptr, nullptr, [&dropped, i] { dropped.push_back(i); });
        ASSERT_EQ(number, i);
        // Each message is marked as sent at once, so the limit on unsent requests is not reached
        // and the one on waiting requests is what gets tested.
        list.Sent(list.NextBytes().size());
    }
    EXPECT_EQ(list.PendingCount(), TranslationRequests::kMaxPending);
    ASSERT_EQ(dropped.size(), kRequests - TranslationRequests::kMaxPending);
    EXPECT_EQ(dropped.front(), 1);
    EXPECT_EQ(dropped.back(), static_cast<int32_t>(kRequests - TranslationRequests::kMaxPending));
    // A late answer of a dropped request is dropped quietly; a waiting one is answered.
    EXPECT_TRUE(list.Feed(TestSupport::TranslatorAnswerBytes(dropped.back(), 0, 0, u"late"), show));
    EXPECT_TRUE(list.Feed(TestSupport::TranslatorAnswerBytes(kRequests, 0, 0, u"last"), show));
    EXPECT_TRUE(unmatched.empty());
    EXPECT_EQ(replies, std::vector<std::u16string>{u"last"});
    // Closing drops the rest, oldest first.
    dropped.clear();
    list.Clear();
    // One less than the limit, because the newest request, 10000, was answered above. An answered
    // request must not be reported as dropped as well.
    ASSERT_EQ(dropped.size(), TranslationRequests::kMaxPending - 1);
    EXPECT_EQ(dropped.front(), static_cast<int32_t>(kRequests - TranslationRequests::kMaxPending + 1));
}

TEST(TranslationRequestList, ShortAndOverlongStreams) {
    TranslationRequests list;
    std::vector<std::u16string> unmatched;
    auto show = [&](const char16_t* text) { unmatched.emplace_back(text); };
    // Fewer bytes than a head wait; a zero unit inside the head ends nothing.
    const std::vector<uint8_t> head = {0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(list.Feed(head, show));
    EXPECT_TRUE(unmatched.empty());
    // Four bytes complete the head, then come 'a' and the zero unit. The number is 0, which
    // matches no request, so the text goes to show.
    const std::vector<uint8_t> rest = {0, 0, 0, 0, 'a', 0, 0, 0};
    EXPECT_TRUE(list.Feed(rest, show));
    EXPECT_EQ(unmatched, std::vector<std::u16string>{u"a"});
    // An answer that outgrows the limit without its end breaks the stream.
    const std::vector<uint8_t> endless(TranslationRequests::kMaxAnswerBytes + 2, 'x');
    EXPECT_FALSE(list.Feed(endless, show));
    // The overlong bytes must be gone after the failure. If they were still there, this head would
    // be read as more of their text.
    EXPECT_TRUE(list.Feed(TestSupport::TranslatorAnswerBytes(9, 0, 0, u"next"), show)) << "a fresh start";
    EXPECT_EQ(unmatched.back(), u"next");
}

}  // namespace
