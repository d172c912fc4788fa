// The speech input line: typed keys in a given state give the shown line, its colour and what is sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "assets/legacy/localisation.h"
#include "chat/gm_chat_gump.h"
#include "chat/html_base_gump.h"
#include "chat/html_page_model.h"
#include "frame/boundary_wiring.h"
#include "net/messenger_boundary.h"
#include "net/messenger_link.h"
#include "platform/socket.h"
#include "support/fake_messenger.h"
#include "base/wide_text.h"
#include "chat/chat_options.h"
#include "chat/client_language.h"
#include "game_windows/party_gump.h"
#include "support/party_table.h"
#include "game_windows/input_gump.h"
#include "gumps/gump_manager.h"
#include "net/client_state.h"
#include "net/login_flow.h"
#include "net/party_requests.h"
#include "net/prompt.h"
#include "render/game_view.h"
#include "render/text/unicode_speech.h"
#include "server_windows/journal.h"
#include "server_windows/shard_chat_roster.h"
#include "frame/key_commands.h"
#include "net/game_connection.h"
#include "support/test_peer.h"
#include "speech_line_fixture.h"
#include "world/character_records.h"
#include "world/player.h"

namespace {

using namespace SpeechLineTest;

// Drives the speech line through typed keys and checks the text it shows, its mode and hue, its
// history, and the packets or messages that result. Table-driven tests run many short cases in one
// fixture, so each case first resets the line or clears it, and drains old events. Most sends are
// compared as the strings made by Describe(); where length, terminator or language code matter,
// raw bytes are compared instead. The last two tests replace the catcher's role with a live peer
// and a messenger service, and undo that wiring themselves.
constexpr uint32_t kFriend = 0x00002000;
// Differs from the 52 of plain speech, so the colour test can tell the emote hue from the ordinary
// one.
constexpr uint16_t kEmoteHue = 549;

// Tell numbers count from one while slots count from zero: "/t1" is the player, "/t2" is Ann, and
// "/t3" names an empty slot.
void InParty() {
    SetPartyMemberForTests(0, kPlayer, "Me");
    SetPartyMemberForTests(1, kFriend, "Ann");
}

struct Script {
    const char* name;
    std::function<void()> state;  ///< set up before typing (may be empty)
    std::u16string keys;
    std::u16string shown;  ///< prefix, line and caret afterwards
    int32_t mode;
    // Compared whole with Events(), so an empty list claims that nothing was sent or shown.
    std::vector<std::string> events;
};

TEST_F(SpeechLine, KeyScriptsShowTheirPrefixAndSendTheirRequests) {
    // These helpers change globals only; the loop below restores each of them before the next row.
    const auto gm = [] { g_player->graphic = kGmBody; };
    const auto ignoreGuild = [] { IgnoreGuildChat = true; };
    const auto narrow = [] { UnicodeSpeech = false; };
    // A row may press Enter more than once. "/T 2 a\r/t02 b\r" yields two events in typing order,
    // while the shown text and mode describe only the state after the last key. Where a prefix
    // takes effect, it leaves the typed text: ": waves" is shown as "Emote: " plus "waves" and is
    // sent as type 2 with asterisks around it.
    const Script scripts[] = {
        {"plain speech", {}, u"hello\r", u"_", 0, {"AD 0 hello"}},
        {"mode 0 typed", {}, u"hi", u"hi_", 0, {}},
        {"emote by colon and space", {}, u": ", u"Emote: _", 2, {}},
        {"emote keeps its mode on an empty backspace", {}, u": \b", u"Emote: _", 2, {}},
        {"emote ends when the last typed character goes", {}, u": x\b", u"_", 0, {}},
        {"emote sent", {}, u": waves\r", u"_", 0, {"AD 2 *waves*"}},
        {"whisper", {}, u"; psst\r", u"_", 0, {"AD 8 psst"}},
        {"yell shown", {}, u"! hey", u"Yell: hey_", 9, {}},
        {"a colon then a letter is plain text", {}, u":)", u":)_", 0, {}},
        {"one other character then space", {}, u"a ", u"a _", 0, {}},
        {"party prefix", {}, u"/", u"Party: _", 11, {}},
        {"party backspace on the empty line", {}, u"/\b", u"_", 0, {}},
        {"guild at once", {}, u"\\", u"Guild: _", 13, {}},
        {"guild ignored inserts the backslash", ignoreGuild, u"\\", u"\\_", 0, {}},
        {"guild ignored, then space switches", ignoreGuild, u"\\ ", u"Guild: _", 13, {}},
        {"guild speech", {}, u"\\hail\r", u"_", 0, {"AD 13 hail"}},
        {"alliance", {}, u"|all\r", u"_", 0, {"AD 14 all"}},
        {"GM chat needs an open GM chat", {}, u"[", u"[_", 0, {}},
        {"conference at once, the space is text", {}, u", x", u"Chat:  x_", 17, {}},
        {"conference without a connection sends nothing", {}, u",hi\r", u"_", 0, {}},
        {"shard chat without a contact", {}, u"' ", u"_", 18, {}},
        {"slash inside a line is text", {}, u"a/b", u"a/b_", 0, {}},
        {"GM command mode", gm, u".", u"C: _", 5, {}},
        {"GM next", gm, u".next foo\r", u"_", 0, {"12 218 foo"}},
        {"GM other line", gm, u".hello\r", u"_", 0, {"AD 0 =hello"}},
        // A port nothing listens on: the link is tried and fails; the words are never spoken.
        {"GM con", gm, u"=con 127.0.0.1,1\r", u"_", 0, {"system 0 3 Logging into 127.0.0.1,1."}},
        {"GM dis and sw without another connection", gm, u".dis\r.sw\r", u"_", 0, {}},
        {"a dot without the GM body", {}, u".x", u".x_", 0, {}},
        {"empty enter leaves a mode", {}, u"! \r", u"_", 0, {}},
        {"8-bit speech", narrow, u"hey\r", u"_", 0, {"AD 0 hey"}},
        {"party rem outside a party", {}, u"/rem\r", u"_", 0, {"system 0 3 You are not in a party."}},
        {"party rem in a party", InParty, u"/rem\r", u"_", 0, {"BF6 2 0"}},
        {"party add", {}, u"/add\r", u"_", 0, {"BF6 1 0"}},
        {"party quit", {}, u"/quit\r", u"_", 0, {"BF6 2 0x1000"}},
        {"accept without invitation in a party", InParty, u"/accept\r", u"_", 0,
         {"system 0 3 You have already joined the party."}},
        {"accept without invitation", {}, u"/accept\r", u"_", 0,
         {"system 0 3 No one has invited you to be in a party."}},
        {"accept an invitation",
         [] {
             // Accepting gives two packets, and their order is checked: action 8 with the
             // inviter's serial, then action 6 with the value 1.
             PartyInvitePending = true;
             PartyInviter = kFriend;
             PartyCanLoot = 1;
         },
         u"/accept\r", u"_", 0, {"BF6 8 0x2000", "BF6 6 1"}},
        {"decline an invitation",
         [] {
             PartyInvitePending = true;
             PartyInviter = kFriend;
         },
         u"/decline\r", u"_", 0, {"BF6 9 0x2000"}},
        {"decline too late", InParty, u"/decline\r", u"_", 0,
         {"system 0 3 Too late to decline, you are already in the party. Try /quit."}},
        {"list does nothing", InParty, u"/list\r", u"_", 0, {}},
        {"tell shown with the member's name", InParty, u"/t2 hi", u"Tell [Ann]:  hi_", 11, {}},
        {"tell a member", InParty, u"/t2 hi\r", u"_", 0, {"BF6 3 0x2000  hi"}},
        {"T3, t 3 and t03 are one command", InParty, u"/T 2 a\r/t02 b\r", u"_", 0,
         {"BF6 3 0x2000  a", "BF6 3 0x2000  b"}},
        {"tell an empty slot sends nothing", InParty, u"/t3 yo\r", u"_", 0, {}},
        {"tell outside a party is a note", {}, u"/t3 yo\r", u"_", 0, {"system 0 3 Note to self:  yo"}},
        {"tell oneself is a note", InParty, u"/t1 me\r", u"_", 0, {"system 0 3 Note to self:  me"}},
        {"t10 stays as typed", InParty, u"/t10 x\r", u"_", 0, {}},
        {"party message", InParty, u"/hello all\r", u"_", 0, {"BF6 4 hello all"}},
        {"another table word is a message", InParty, u"/where\r", u"_", 0, {"BF6 4 where"}},
        {"party message outside a party", {}, u"/hello\r", u"_", 0, {"system 0 3 Note to self: hello"}},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        // Resets come before the row's own state, since the rows share one fixture and SetUp()
        // runs only once for all of them.
        InputWindowInternal::ResetForTests();
        ClearPartyMembers();
        g_player->graphic = kPlainBody;
        UnicodeSpeech = true;
        IgnoreGuildChat = false;
        PartyInvitePending = false;
        // Calling an empty std::function throws, so rows without a state are skipped here.
        if (script.state) script.state();
        // Discards whatever the setup produced, so the later comparison covers only the typed
        // keys.
        Events();
        Type(script.keys);
        // Compared as UTF-8 so that a mismatch prints as readable text.
        EXPECT_EQ(WideStringToUtf8(Line().ShownText()), WideStringToUtf8(script.shown));
        EXPECT_EQ(Line().Mode(), script.mode);
        EXPECT_EQ(Events(), script.events);
        EXPECT_FALSE(PartyInvitePending) << "accept and decline clear the invitation";
    }
}

TEST_F(SpeechLine, ThePartyWindowsButtonsWriteTheLineAndTheNextKeyIsTyped) {
    InParty();
    OpenPartyManifest();
    // The buttons are pressed through this pointer, so the test stops here if the window did not
    // open.
    ASSERT_NE(g_partyGump, nullptr);
    struct Case {
        const char* name;
        int button;
        std::u16string keys;
        std::u16string shown;
        std::string sent;
    };
    // Both lines end up with a space before "hi", but from different sources. After the tell
    // button the space is typed by the case; after the message button the keys are just "hi", so
    // the space is already in the line, and it is sent as part of the text.
    const Case cases[] = {
        {"tell button of the second slot", 11, u" hi", u"Tell [Ann]:  hi_", "BF6 3 0x2000  hi"},
        {"message button", 60, u"hi", u"Party:  hi_", "BF6 4  hi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputWindowInternal::ResetForTests();
        // A recall's control character was still awaited when the button was pressed.
        InputSwallowNextChar = true;
        // The button has to cancel the pending swallow. Otherwise the first key typed afterwards
        // would vanish, and "hi" would arrive as "i".
        g_partyGump->OnCommand(c.button);
        EXPECT_EQ(Line().Mode(), kSpeechParty);
        Type(c.keys);
        EXPECT_EQ(WideStringToUtf8(Line().ShownText()), WideStringToUtf8(c.shown));
        // Drains what the button and the typing may have produced, so that the check below sees
        // only what Enter sends.
        Events();
        Type(u"\r");
        EXPECT_EQ(Events(), std::vector<std::string>{c.sent});
    }
    delete g_partyGump;
}

TEST_F(SpeechLine, EachModeShowsItsColour) {
    struct Case {
        std::u16string keys;
        uint16_t hue;
    };
    // The hues 68, 87 and 90 are the guild, alliance and conference colours set in SetUp(); the
    // emote hue is assigned just below the table.
    const Case cases[] = {{u"", 52},     {u": ", kEmoteHue}, {u"; ", 52},  {u"! ", 52}, {u"/", 1153},
                          {u"\\", 68},  {u"|", 87},          {u",", 90}};
    g_playerSpeech.emoteHue = kEmoteHue;
    for (const Case& c : cases) {
        SCOPED_TRACE(WideStringToUtf8(c.keys));
        // A prefix counts only at the start of an empty line; without this, the next case's prefix
        // would be added to the old text.
        Line().Clear();
        Type(c.keys);
        EXPECT_EQ(Line().ShownHue(), c.hue);
        ASSERT_NE(Line().Display(), nullptr);
    }
    // The dot opens command mode only for the GM body, so this case stands apart from the table.
    g_player->graphic = kGmBody;
    Line().Clear();
    Type(u".");
    EXPECT_EQ(Line().ShownHue(), 995);
}

TEST_F(SpeechLine, TheDisplayDrawsEachPrefixWithAndWithoutTheCaret) {
    // The line's gump shows exactly what a typed-line gump given the prefixed text draws.
    const auto pixelsOf = [](CGump* gump) {
        const GumpSurface& surface = *gump->surfaces[0].surface;
        // Copies the pixels out, so two gumps can be compared by value.
        return std::vector<uint16_t>(surface.pixels.begin(), surface.pixels.end());
    };
    SetPartyMemberForTests(0, kPlayer, "Me");
    SetPartyMemberForTests(1, kFriend, "Ann");
    // Needed for the ".hi" case alone; the other prefixes work the same with this body.
    g_player->graphic = kGmBody;
    struct Case {
        std::u16string keys;
        std::u16string shown;
    };
    const Case cases[] = {{u"hi", u"hi"},           {u": hi", u"Emote: hi"},      {u".hi", u"C: hi"},
                          {u"; hi", u"Whisper: hi"}, {u"! hi", u"Yell: hi"},      {u"/hi", u"Party: hi"},
                          {u"/t2 hi", u"Tell [Ann]:  hi"}, {u"\\hi", u"Guild: hi"}, {u"|hi", u"Alliance: hi"},
                          {u",hi", u"Chat: hi"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(WideStringToUtf8(c.shown));
        Line().Clear();
        Type(c.keys);
        // The unfocused pass comes first and expects the caret; the second adds a focused gump and
        // expects the same text without it.
        for (bool focused : {false, true}) {
            GumpTest::SolidGump* focus = nullptr;
            if (focused) {
                focus = new GumpTest::SolidGump(0, 0, 4, 4, 1);
                CGump::Attach(focus, nullptr);
                SetFocusGump(focus);
            }
            // The focus changed without a key being typed, so the display is redrawn before it is
            // read.
            Line().UpdateDisplay();
            ASSERT_NE(Line().Display(), nullptr);
            const std::u16string expected = c.shown + (focused ? u"" : u"_");
            // Uses the line's own hue, so a difference in the pixels comes from the text or its
            // drawing and not from the chosen colour.
            auto* reference = new CInputGump(expected.c_str(), Line().ShownHue(), 3);
            // The pixels are compared as one flat list, which says nothing about the row length;
            // the width check covers that.
            EXPECT_EQ(Line().Display()->width, reference->width);
            EXPECT_EQ(pixelsOf(Line().Display()), pixelsOf(reference));
            delete reference;
            if (focus != nullptr) {
                // The focus is settled while the gump still exists; only then is the gump deleted.
                CommitFocusGump();
                delete focus;
            }
        }
    }
}

TEST_F(SpeechLine, TheLimitsHold) {
    // 128 characters, 116 in party mode; nothing wider than the game view.
    SetGameViewSize(1280, 720);
    // A narrow letter in a wide view makes the character count the limit that is reached first:
    // 140 are typed and 128 stay.
    Type(std::u16string(140, u'i'));
    EXPECT_EQ(Line().Length(), CInputWindow::kMaxLength);
    Line().Clear();
    // The slash turns into the prefix and is not counted, so all of the 116 are typed letters.
    Type(u"/" + std::u16string(140, u'i'));
    EXPECT_EQ(Line().Length(), CInputWindow::kPartyMaxLength);
    SetGameViewSize(640, 480);
    Line().Clear();
    Type(std::u16string(128, u'W'));
    // Here the width stops the line first. The exact count depends on the glyph widths, so only a
    // range is checked: more than 10 and fewer than 128.
    EXPECT_LT(Line().Length(), 128);
    EXPECT_GT(Line().Length(), 10);
    // A character without a glyph is refused.
    Line().Clear();
    // U+E000 lies in Unicode's private use area, for which the fonts used here have no glyph.
    Type(u"\uE000");
    EXPECT_EQ(Line().Length(), 0);
    // Outside the world nothing is taken.
    GetLoginFlow().inWorld = false;
    // The line was already empty after the refused character, so a length of 0 shows that none of
    // these three was taken.
    Type(u"abc");
    EXPECT_EQ(Line().Length(), 0);
}

TEST_F(SpeechLine, TheCaretShowsOnlyWithoutAFocusedGump) {
    Type(u"ab");
    EXPECT_EQ(Line().ShownText(), u"ab_");
    GumpTest::SolidGump* focus = new GumpTest::SolidGump(0, 0, 4, 4, 1);
    CGump::Attach(focus, nullptr);
    SetFocusGump(focus);
    // The shown text has to follow the focus at once, with no key typed in between.
    EXPECT_EQ(Line().ShownText(), u"ab");
    CommitFocusGump();
    delete focus;
    EXPECT_EQ(Line().ShownText(), u"ab_");
}

TEST_F(SpeechLine, HistoryRecallsWithTheModeAndWrapsWithinItsEntries) {
    // Nothing stored: the keys do nothing (and read nothing).
    InputWindowRecallPrevious();
    InputWindowRecallNext();
    EXPECT_TRUE(Line().History().empty());
    // If an empty history left this flag set, the next real key would be swallowed although no
    // line had been recalled.
    EXPECT_FALSE(InputSwallowNextChar);
    // Yell, Enter, Ctrl+Q: the line comes back in yell mode; the Ctrl+Q character is dropped.
    Type(u"! hey\r");
    InputWindowRecallPrevious();
    // Ctrl+Q also arrives as a character, 0x11, because Q is the 17th letter. The recall has
    // already filled the line, so this character must not be added to it.
    Type(u"\x11");
    EXPECT_EQ(Line().ShownText(), u"Yell: hey_");
    EXPECT_EQ(Line().Mode(), 9);
    // Right after a line is stored, Ctrl+W wraps to the first entry instead of reading past the newest.
    Line().Clear();
    Type(u"two\r");
    // The history now holds "hey" and "two", with the write position just past "two". Going
    // forward from there wraps to "hey", then reaches "two", then wraps to "hey" again. The
    // character 0x17 is Ctrl+W, W being the 23rd letter.
    InputWindowRecallNext();
    Type(u"\x17");
    EXPECT_EQ(Line().Line(), u"hey");
    InputWindowRecallNext();
    Type(u"\x17");
    EXPECT_EQ(Line().Line(), u"two");
    InputWindowRecallNext();
    Type(u"\x17");
    EXPECT_EQ(Line().Line(), u"hey");
    // After 50 lines the 51st overwrites the first; Ctrl+Q then shows the 51st.
    InputWindowInternal::ResetForTests();
    for (int i = 1; i <= 51; ++i) {
        Type(Utf8StringToWide("line " + std::to_string(i)) + u"\r");
        // Each line is sent as speech, so its packet is drained here rather than piling up over 51
        // rounds.
        Events();
    }
    // An assertion rather than an expectation, because the entries are indexed right after it.
    ASSERT_EQ(Line().History().size(), 50u);
    EXPECT_EQ(Line().History()[0].text, u"line 51");
    EXPECT_EQ(Line().History()[1].text, u"line 2");
    InputWindowRecallPrevious();
    EXPECT_EQ(Line().Line(), u"line 51");
    InputWindowRecallPrevious();
    EXPECT_EQ(Line().Line(), u"line 50");
}

TEST_F(SpeechLine, PromptsAreAnsweredAndCancelled) {
    struct Case {
        const char* name;
        bool unicodePrompt;
        bool unicodeLine;
        std::u16string keys;
        std::string sent;
    };
    // The prompt decides the packet, not the line's own setting: a Unicode prompt gets 0xC2 and an
    // 8-bit prompt gets 0x9A, whichever way UnicodeSpeech stands.
    const Case cases[] = {
        {"8-bit prompt", false, true, u"yes\r", "9A 7 9 1 yes"},
        {"Unicode prompt", true, true, u"yes\r", "C2 7 9 1 yes"},
        {"Unicode prompt, 8-bit line widened", true, false, u"ok\r", "C2 7 9 1 ok"},
        {"any mode answers", false, true, u"! shout\r", "9A 7 9 1 shout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputWindowInternal::ResetForTests();
        UnicodeSpeech = c.unicodeLine;
        // The values are pending, Unicode, serial and id. With serial 7 and id 9 an answer reads
        // "9A 7 9 1 yes", where the 1 marks an answer and a 0 would mark a cancel.
        g_pendingPrompt = PendingPrompt{1, c.unicodePrompt ? 1u : 0u, 7, 9};
        Events();
        Type(c.keys);
        EXPECT_EQ(Events(), std::vector<std::string>{c.sent});
        EXPECT_EQ(g_pendingPrompt.pending, 0u);
        EXPECT_EQ(g_pendingPrompt.unicode, 0u);
        EXPECT_EQ(Line().Length(), 0);
        EXPECT_EQ(Line().Mode(), 0);
        // The reset at the top of the loop emptied the history, so exactly one entry must be there
        // now.
        EXPECT_EQ(Line().History().size(), 1u) << "the answer is stored in the history";
    }
    // Escape with a prompt pending cancels it: type 0 and an empty text.
    UnicodeSpeech = true;
    g_pendingPrompt = PendingPrompt{1, 0, 7, 9};
    Type(u"half");
    // Confirms that there is text to discard; otherwise the checks after the cancel would pass
    // without showing anything.
    ASSERT_TRUE(IsInputWindowEditing());
    InputWindowCancelPrompt();
    // The trailing space is the separator before an empty text.
    EXPECT_EQ(Events(), std::vector<std::string>{"9A 7 9 0 "});
    EXPECT_EQ(Line().Length(), 0);
    EXPECT_FALSE(IsInputWindowEditing());
    // A UTF-16 answer to an 8-bit prompt drops the characters above 127; a Unicode prompt takes them.
    g_pendingPrompt = PendingPrompt{1, 0, 7, 9};
    // Of the four characters, U+00E9 and U+4E2D lie above 127 and are dropped, which leaves "ne".
    Line().AnswerPromptW(1, u"n\u00e9e\u4e2d");
    // An answer clears the pending prompt, so it is set up again before the second one.
    g_pendingPrompt = PendingPrompt{1, 1, 7, 9};
    Line().AnswerPromptW(1, u"n\u00e9e");
    EXPECT_EQ(Events(), (std::vector<std::string>{"9A 7 9 1 ne", "C2 7 9 1 n\u00e9e"}));
    // A long answer is cut to 255 characters: 255 units after the language code, or 255 bytes and a
    // terminator.
    for (const uint32_t unicode : {1u, 0u}) {
        SCOPED_TRACE(unicode != 0 ? "Unicode prompt" : "8-bit prompt");
        g_pendingPrompt = PendingPrompt{1, unicode, 7, 9};
        Line().AnswerPromptW(1, std::u16string(300, u'x').c_str());
        ASSERT_EQ(catcher_.packets.size(), 1u);
        // The fixed part is 15 bytes. The Unicode packet adds 4 for the language code and 2 for
        // each unit, 529 in all; the 8-bit one adds 255 characters and a terminator, 271 in all.
        EXPECT_EQ(catcher_.packets[0].size(), unicode != 0 ? 19u + 2 * 255 : 15u + 255 + 1);
        // Events() is not called in this loop, so the catcher is emptied by hand; the next pass
        // expects a single packet again.
        catcher_.packets.clear();
    }
}

TEST_F(SpeechLine, AnAnswerTypedOnTheLineGoesOutWhole) {
    // The 8-bit answer ends in a terminator; the Unicode one carries the language code and no terminator.
    std::vector<uint8_t> language(4, 0);
    // At most three letters are copied, so the fourth byte stays zero; a shorter code leaves more
    // zeros.
    for (size_t i = 0; i < 3 && GetLanguageCode()[i] != 0; ++i) language[i] = static_cast<uint8_t>(GetLanguageCode()[i]);
    // The length is 23: 15 fixed bytes, 4 for the language and 4 for "ok". The numbers are
    // big-endian, but the text units that follow are little-endian.
    std::vector<uint8_t> unicodeAnswer = {0xC2, 0, 23, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0, 1};
    unicodeAnswer.insert(unicodeAnswer.end(), language.begin(), language.end());
    unicodeAnswer.insert(unicodeAnswer.end(), {'o', 0, 'k', 0});
    struct Case {
        const char* name;
        PendingPrompt prompt;
        std::u16string keys;
        std::vector<uint8_t> sent;
    };
    // For "yes!" the length is 20: 15 fixed bytes, 4 letters and the terminator.
    const Case cases[] = {
        {"8-bit prompt", PendingPrompt{1, 0, 7, 9}, u"yes!\r",
         {0x9A, 0, 20, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0, 1, 'y', 'e', 's', '!', 0}},
        {"Unicode prompt", PendingPrompt{1, 1, 5, 6}, u"ok\r", unicodeAnswer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pendingPrompt = c.prompt;
        Type(c.keys);
        ASSERT_EQ(catcher_.packets.size(), 1u);
        // Whole packets are compared because Describe() leaves out the length, the language code
        // and the terminator.
        EXPECT_EQ(catcher_.packets[0], c.sent);
        EXPECT_EQ(Line().Length(), 0);
        catcher_.packets.clear();
    }
}

TEST_F(SpeechLine, ShardChatSendsTheStanzaOrReportsWhoIsOffline) {
    // The player offline: the journal hears 1158429.
    ShardChatPresence = 0;
    Type(u"' hi\r");
    EXPECT_TRUE(Events().empty());
    ASSERT_NE(GetJournal().tail, nullptr);
    EXPECT_EQ(GetJournal().tail->hue, ChatColorSystemMessage);
    // A current contact that is offline and has a conversation: the conversation hears 1158409.
    std::snprintf(ShardChatOwnAddress, sizeof ShardChatOwnAddress, "me@shard");
    // From here the player is online and the contact is not, so the report goes to the
    // conversation instead of the journal.
    ShardChatPresence = 1;
    ASSERT_TRUE(AddShardChatContact("ann@shard", "Ann"));
    // Points at the roster's own entry, so the presence set on the next line is the one seen
    // through this pointer.
    ShardChatContact = &ShardChatRoster()[0];
    ShardChatRoster()[0].presence = 0;
    // Gives the conversation its first line, so the count of 2 below means that one notice was
    // added.
    AddShardChatLine(u"earlier", 1, 0);
    Type(u"' hi");
    // The prefix in this mode is the contact's name, and its hue is the conference colour from
    // SetUp().
    EXPECT_EQ(Line().ShownText(), u"Ann: hi_");
    EXPECT_EQ(Line().ShownHue(), 90);
    Type(u"\r");
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(GetConversationRing(0)->count, 2);
    EXPECT_EQ(GetConversationRing(0)->tail->hue, ChatColorSystemMessage);
}

// Against a game server peer: the words, the prompt answers and the stanza arrive as bytes; Escape cancels
// a prompt; the conference request goes out while the link is up.
TEST_F(SpeechLine, ThePeerReceivesSpeechPromptAnswersAndTheStanza) {
    TestSupport::TestPeer peer(TestSupport::TestPeer::Role::GameServer);
    // One expectation for each message the test sends: the speech, the prompt answer, the cancel,
    // the stanza and the conference request.
    peer.Accept().ReadPreamble().ExpectAny().ExpectAny().ExpectAny().ExpectAny().ExpectAny();
    // The language code is part of the conference request checked below, so it is fixed here.
    SetClientLanguageCode("enu");
    // The screen's own connection object stays the screen's: the peer's socket takes its place meanwhile.
    C2DClientSock* const screenConnection = GetMainConnection();
    SetMainConnection(nullptr);
    TestSupport::OpenGameSocketForPeer();
    ASSERT_TRUE(TestSupport::ConnectGameSocketToPeer(peer));
    Type(u"hello\r");
    g_pendingPrompt = PendingPrompt{1, 0, 0x11, 0x22};
    Type(u"yes\r");
    g_pendingPrompt = PendingPrompt{1, 0, 0x11, 0x23};
    Type(u"never");
    // 27 is Escape. It goes through the key commands rather than Type(), because that is where a
    // key press turns into cancelling the prompt.
    HandleKeyCommand(27);
    EXPECT_EQ(Line().Length(), 0) << "Escape empties the line";
    std::snprintf(ShardChatOwnAddress, sizeof ShardChatOwnAddress, "me@shard");
    ShardChatPresence = 1;
    ASSERT_TRUE(AddShardChatContact("ann@shard", "Ann"));
    ShardChatContact = &ShardChatRoster()[0];
    g_loginChoices.characterName = "Me";
    Type(u"' yo\r");
    Type(u",chan\r");
    // The peer has to be finished before its received messages are read.
    TestSupport::FinishPeer(peer);
    ASSERT_EQ(peer.Received().size(), 5u);
    EXPECT_EQ(Describe(peer.Received()[0]), "AD 0 hello");
    // Describe() prints decimals: serial 0x11 is 17 and id 0x22 is 34. The cancelled prompt had id
    // 0x23, hence the 35 in the next message.
    EXPECT_EQ(Describe(peer.Received()[1]), "9A 17 34 1 yes");
    EXPECT_EQ(Describe(peer.Received()[2]), "9A 17 35 0 ");
    EXPECT_EQ(Describe(peer.Received()[3]),
              "F9 1 <?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><veloria_stanza><message "
              "from=\"me@shard\" to=\"ann@shard\" type=\"chat\"><body>yo</body></message></veloria_stanza>");
    // The own lines join the conversation; the conference request is the chat text "a" and the line.
    ASSERT_EQ(GetConversationRing(0)->count, 2);
    // One sent message adds two lines to the conversation: first the player's name, in its own
    // hue, then the words.
    EXPECT_EQ(std::u16string(GetConversationRing(0)->head->text.wide), u"Me");
    EXPECT_EQ(GetConversationRing(0)->head->hue, ChatColorSelfName);
    EXPECT_EQ(std::u16string(GetConversationRing(0)->tail->text.wide), u"yo");
    // The length 0x13 is 19: 3 bytes of header, 4 for "enu" and its zero, 2 for "a", 8 for "chan"
    // and 2 for the terminator. The text units are big-endian.
    EXPECT_EQ(peer.Received()[4], (std::vector<uint8_t>{0xB3, 0x00, 0x13, 'e', 'n', 'u', 0, 0, 'a', 0, 'c', 0, 'h',
                                                         0, 'a', 0, 'n', 0, 0}));
    g_loginChoices.characterName.clear();
    // Shut down while the peer's socket is still the main connection; after the next line the call
    // would reach the screen's own connection.
    ShutdownClientSocket();
    SetMainConnection(screenConnection);
}

// The GM's chat request accepted, the player types at once: the line goes to the staff over the messenger,
// never as speech into the world.
TEST_F(SpeechLine, ALineTypedIntoAnAcceptedGMChatGoesToTheStaffNotIntoTheWorld) {
    WireMessenger();
    TestSupport::FakeMessenger service;
    ASSERT_TRUE(service.Start());
    ConnectMessengerTo(Platform::kLoopbackAddress, service.Port());
    // The service and the client share this thread, so neither moves unless both are pumped in
    // turn. It gives up after 2000 rounds of at least a millisecond, so a lost message fails the
    // test instead of hanging it.
    const auto pumpUntil = [&service](const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            service.Poll();
            PumpMessengerConnection();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asks once more, so that what the last round brought in still counts.
        return done();
    };
    ASSERT_TRUE(pumpUntil([] { return IsMessengerConnected(); }));
    ASSERT_TRUE(service.RequestGMChat(7, u"Iris"));
    auto* box = static_cast<OkCancelGump*>(nullptr);
    // The request box appears only once the service's message has been pumped through, so the gump
    // list is searched again on each round.
    ASSERT_TRUE(pumpUntil([&box] {
        for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
            if (auto* request = dynamic_cast<OkCancelGump*>(gump)) box = request;
        return box != nullptr;
    }));
    box->OnCommand(kHtmlOk);
    ASSERT_NE(g_gmChatGump, nullptr);

    // Type() would hand the keys straight to the speech line. Going through HandleKeyCommand()
    // tests the choice between the GM chat and the line.
    for (const char16_t key : std::u16string(u"hello\r")) HandleKeyCommand(key);
    ASSERT_TRUE(pumpUntil([&service] {
        return std::any_of(service.commands.begin(), service.commands.end(),
                           [](const auto& command) { return command.command == GMChatGump::kLineCommand; });
    })) << "the staff did not hear the line";
    // The text is the request's number, its name and the words: 7, "Iris" and "hello".
    EXPECT_EQ(service.commands.back().text, u"7 Iris hello");
    EXPECT_TRUE(Events().empty()) << "nothing was said in the world";
    EXPECT_EQ(Line().Length(), 0);

    // The chat gump, the connection and the boundary were set up by this test, so they are taken
    // down here, before the fixture's own TearDown().
    delete g_gmChatGump;
    DeleteMessengerConnection();
    GetMessengerBoundary().Reset();
}

}  // namespace
