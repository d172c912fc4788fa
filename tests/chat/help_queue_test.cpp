// The staff help queue: the count and call packets through the dispatch table, the page's HTML and times,
// the page box, the marked caller, the other shard's teleport or refusal, and the pop-up menu's numbers as
// the speech and packets they send.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/wide_text.h"
#include "chat/chat_boundary.h"
#include "chat/gm_page_menu.h"
#include "chat/help_queue.h"
#include "frame/boundary_wiring.h"
#include "gumps/gump_boundary.h"
#include "gumps/html_box.h"
#include "net/client_state.h"
#include "net/game_connection.h"
#include "net/general_info_requests.h"
#include "net/login_flow.h"
#include "render/render_boundary.h"
#include "world/player.h"
#include "support/help_queue_packet_bytes.h"
#include "world_packet_fixture.h"

namespace {

using TestSupport::Bytes;

using CallBytes = TestSupport::HelpCall;
using TestSupport::HelpCallPacket;

// A call packet with kHelpNoPage as its page number and the other fields at their defaults, which
// the client takes as the answer that no call is waiting.
Bytes EmptyQueuePacket() {
    CallBytes empty;
    empty.page = TestSupport::kHelpNoPage;
    return HelpCallPacket(empty);
}

/// What was said or sent: "say <text>" for speech, else the bytes in hex.
std::string Describe(const std::vector<uint8_t>& p) {
    // In a 0xAD speech packet the text is taken to start at byte 12. A shorter one is shown in hex
    // like the other packets.
    if (!p.empty() && p[0] == 0xAD && p.size() >= 12) {
        std::string text;
        // Takes whole two byte units, high byte first, up to the closing zero: 00 3D gives "=". A
        // single byte left at the end is ignored.
        for (size_t i = 12; i + 1 < p.size(); i += 2) {
            const uint16_t unit = static_cast<uint16_t>(p[i] << 8 | p[i + 1]);
            if (unit == 0) break;
            // Keeps only the low byte, which is enough for the ASCII commands expected here.
            text.push_back(static_cast<char>(unit));
        }
        return "say " + text;
    }
    std::string hex;
    for (uint8_t byte : p) {
        // Room for a space, two digits and the closing zero, as in " 0E".
        char two[4];
        std::snprintf(two, sizeof two, "%s%02X", hex.empty() ? "" : " ", byte);
        hex += two;
    }
    return hex;
}

// Turns text into the form Describe gives packet bytes, so it can be joined into an expected
// string: "M7" becomes "4D 37".
std::string Hex(const std::string& text) { return Describe(std::vector<uint8_t>(text.begin(), text.end())); }

std::vector<std::string> g_lines;
std::vector<std::pair<int32_t, CGump*>> g_escalations;
std::vector<int32_t> g_randomAnswers;

// Fixture that catches what the help queue shows, opens and sends: system lines in g_lines,
// escalation windows in g_escalations, packets through Sent().
class HelpQueue : public NetWorldTest::WorldPacketFixture {
protected:
    void SetUp() override {
        WorldPacketFixture::SetUp();
        ResetHelpQueue();
        g_lines.clear();
        g_escalations.clear();
        // Each line is kept as hue, font and text, so "33 3 ..." in an expectation also checks how
        // the line looks.
        GetGumpBoundary().showSystemMessage.StandIn([](uint16_t hue, uint16_t font, const char* text) {
            g_lines.push_back(std::to_string(hue) + " " + std::to_string(font) + " " + text);
        });
        GetChatBoundary().openEscalateGump.StandIn(
            [](int32_t category, CGump* box) { g_escalations.emplace_back(category, box); });
        // Lower case on purpose: the calls name "Lakeside", so marking their caller depends on a
        // comparison that ignores case.
        g_loginChoices.shardName = "lakeside";
    }
    void TearDown() override {
        ClosePopupMenu();
        ResetHelpQueue();
        // The random source and the connection records are put back here and not only in the test
        // that sets them, because a test that stops at a failed assertion would leave them behind
        // for the next.
        SetRandomBelowSource(nullptr);
        ClearConnectionRecords();
        g_loginChoices.shardName.clear();
        GetGumpBoundary().showSystemMessage.StandIn(nullptr);
        GetChatBoundary().openEscalateGump.StandIn(nullptr);
        WorldPacketFixture::TearDown();
    }

    /// Everything said and sent since the last call, in order.
    std::vector<std::string> Sent() {
        // Emptying the list makes each call return only what came after the one before, so a test
        // can check its steps one by one.
        std::vector<std::string> sent;
        for (const auto& packet : packets_.packets) sent.push_back(Describe(packet));
        packets_.packets.clear();
        return sent;
    }
};

// ---- The count and the page ----

TEST_F(HelpQueue, TheCountSaysHowManyCallsWait) {
    // 4000000000 is above the largest signed 32 bit number, 2147483647, so it shows that the count
    // is printed unsigned. Only 1 takes the singular.
    for (uint32_t count : {0u, 1u, 3u, 4000000000u}) Dispatch(TestSupport::HelpQueueCountPacket(count));
    const std::vector<std::string> expected = {
        "33 3 There are currently 0 calls in the global queue that you can answer.",
        "33 3 There is currently 1 call in the global queue that you can answer.",
        "33 3 There are currently 3 calls in the global queue that you can answer.",
        "33 3 There are currently 4000000000 calls in the global queue that you can answer.",
    };
    EXPECT_EQ(g_lines, expected);
}

TEST_F(HelpQueue, CallTimesShowHoursAndMinutesOnlyAboveTheirUnits) {
    // A unit appears only when the time is above it, not equal to it: 60 stays "60s" and 3600
    // stays "60m 0s". 3661 is 3600 + 60 + 1, where the 61 seconds left over split into "1m 1s";
    // 3601 leaves 1, so the minutes drop out. Hours are not turned into days: 90061 gives 25h.
    const std::pair<uint32_t, const char*> cases[] = {
        {0, "0s"}, {60, "60s"}, {61, "1m 1s"}, {3600, "60m 0s"}, {3601, "1h 1s"}, {3661, "1h 1m 1s"},
        {7200, "2h 0s"}, {90061, "25h 1m 1s"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(FormatHelpCallTime(seconds), text) << seconds;
}

TEST_F(HelpQueue, ThePageNamesTheCallerWhereAndWhatAndTheText) {
    HelpPage page;
    page.pageNumber = 7;
    page.numberA = 1;
    page.numberB = 2;
    page.callerSerial = 512;
    page.idText = "7";
    page.name = "Orla";
    page.shard = "Lakeside";
    page.callTime = 3661;
    page.x = 1500;
    page.y = 1600;
    page.z = 5;
    page.volume = 3;
    page.rank = 1;
    page.language = "enu";
    page.text = u"Stuck.";
    EXPECT_EQ(WideStringToUtf8(BuildHelpPageHtml(page).c_str()),
              "Customer: Orla 1 (2) <BR>Coords: Lakeside (1500,1600,5) map Orvane<BR>ID: 7<BR>Rank: 1  Volume: 3<BR>"
              "Type: STUCK<BR>Call Time: 1h 1m 1s<BR><BR>[enu] Stuck.");

    // Offline, below the ground, another kind of call; a message page names its own type.
    page.callerSerial = kNoHelpSerial;
    // The height is stored unsigned, so -12 is held as 4294967284 and must be turned back to
    // signed when the page is built.
    page.z = static_cast<uint32_t>(-12);
    page.typeCode = 8;
    std::string html = WideStringToUtf8(BuildHelpPageHtml(page).c_str());
    EXPECT_NE(html.find("(2) Offline<BR>"), std::string::npos) << html;
    EXPECT_NE(html.find("(1500,1600,-12)"), std::string::npos) << html;
    EXPECT_NE(html.find("Type: HELPME<BR>"), std::string::npos) << html;
    page.typeCode = 5;
    EXPECT_NE(WideStringToUtf8(BuildHelpPageHtml(page).c_str()).find("Type: UNKNOWN<BR>"), std::string::npos);
    // The type code is still the unknown 5, so "Message" shows that a message page takes its type
    // from typeText and ignores the code.
    page.pageNumber = kHelpMessagePage;
    page.typeText = "Message";
    EXPECT_NE(WideStringToUtf8(BuildHelpPageHtml(page).c_str()).find("Type: Message<BR>"), std::string::npos);
}

TEST_F(HelpQueue, TheCallersTextsStayPlainInThePage) {
    // A caller's tags, links and backslashes show as written: each "<" and each backslash gets the engine's
    // backslash, so neither a tag nor a backslash that would take ours away survives.
    HelpPage page;
    page.name = "<B>Orla";
    page.shard = "Lake<BR>side";
    page.idText = "<A HREF=\"x\">";
    page.pageNumber = kHelpMessagePage;
    // The text is a backslash and then "<I>". The backslash is doubled and "<" gets one of its
    // own, so three stand before "<I>" in the page.
    page.typeText = "\\<I>";
    page.language = "<en";
    page.text = u"see <A HREF=\"http://x\">here</A> \\";
    const std::string html = WideStringToUtf8(BuildHelpPageHtml(page).c_str());
    EXPECT_NE(html.find("Customer: \\<B>Orla "), std::string::npos) << html;
    EXPECT_NE(html.find("Coords: Lake\\<BR>side ("), std::string::npos) << html;
    // The "<BR>" after the caller's text belongs to the page itself and keeps working as a tag;
    // ">" and quotes are left as they are.
    EXPECT_NE(html.find("ID: \\<A HREF=\"x\"><BR>"), std::string::npos) << html;
    EXPECT_NE(html.find("Type: \\\\\\<I><BR>"), std::string::npos) << html;
    EXPECT_NE(html.find("[\\<en] see \\<A HREF=\"http://x\">here\\</A> \\\\"), std::string::npos) << html;
}

TEST_F(HelpQueue, ACallOpensOneBoxMarksTheCallerAndAnEmptyQueueLeavesBoth) {
    Dispatch(HelpCallPacket(CallBytes{}));
    CGump* box = GetHelpPageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parent, nullptr);
    EXPECT_EQ(box->x, 100);
    EXPECT_EQ(box->y, 100);
    EXPECT_EQ(box->width, 400);
    EXPECT_EQ(box->height, 300);
    EXPECT_EQ(HelpQueueSelectedSerial(), 512u);  // the shard matches "lakeside" without regard to case
    EXPECT_EQ(GetCurrentHelpPageNumber(), 7);
    EXPECT_STREQ(GetCurrentHelpPageIdText(), "7");

    // An answer without a call adds a system line but must not wipe the call being worked on: the
    // box, the page and the mark all stay.
    Dispatch(EmptyQueuePacket());
    EXPECT_EQ(g_lines, std::vector<std::string>{"33 3 There is nothing in the queue available to you at this time."});
    EXPECT_EQ(GetHelpPageBox(), box);
    EXPECT_EQ(GetCurrentHelpPage().name, "Orla");
    EXPECT_EQ(HelpQueueSelectedSerial(), 512u);

    // The next call reuses the box; a follow flag marks its caller whatever the shard.
    CallBytes next;
    next.page = 8;
    next.serial = 600;
    next.shard = "Northwatch";
    // Needed for the mark, since "Northwatch" is not the shard the player logged in to.
    next.follow = 1;
    Dispatch(HelpCallPacket(next));
    EXPECT_EQ(GetHelpPageBox(), box);
    EXPECT_STREQ(GetCurrentHelpPageIdText(), "8");
    EXPECT_EQ(HelpQueueSelectedSerial(), 600u);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(HelpQueue, FieldsAreCutToTheirBytesAndACallThatRunsPastThePacketIsDropped) {
    CallBytes c;
    c.page = TestSupport::kHelpMessagePage;
    // Each field is longer than what is kept of it: 40 against 28 for the id, 120 against 100 for
    // the type, 40 against 31 for the name, and 78 against 63 for the shard.
    c.id = std::string(40, 'i');
    c.type = std::string(120, 't');
    c.name = std::string(40, 'n');
    c.shard = "Lakeside" + std::string(70, 's');
    // The overlong shard name cannot match "lakeside", so the flag keeps this call from being
    // handled as one from another shard.
    c.follow = 1;
    Dispatch(HelpCallPacket(c));
    const HelpPage& page = GetCurrentHelpPage();
    EXPECT_EQ(page.idText, std::string(28, 'i'));
    EXPECT_EQ(page.typeText, std::string(100, 't'));
    EXPECT_EQ(page.name, std::string(31, 'n'));
    EXPECT_EQ(page.shard.size(), 63u);
    // The text comes after the cut fields, so reading it whole shows that cutting a field does not
    // shift the ones behind it.
    EXPECT_EQ(page.text, u"Stuck.");
    ASSERT_NE(GetHelpPageBox(), nullptr);

    // A long page text grows the page rather than being cut.
    CallBytes longText;
    longText.text = std::u16string(3000, u'x');
    Dispatch(HelpCallPacket(longText));
    EXPECT_EQ(GetCurrentHelpPage().text.size(), 3000u);
    EXPECT_EQ(BuildHelpPageHtml(GetCurrentHelpPage()).size() > 3000u, true);

    // Cut short: the text claims more units than the packet holds, or the name more bytes.
    ResetHelpQueue();
    CallBytes lying;
    // Claims 50 units for a text of six.
    lying.unitsClaimed = 50;
    Dispatch(HelpCallPacket(lying));
    Bytes shortName = HelpCallPacket(CallBytes{});
    shortName.resize(30);
    TestSupport::Close(shortName);
    Dispatch(shortName);
    EXPECT_EQ(GetHelpPageBox(), nullptr);
    EXPECT_EQ(GetCurrentHelpPageNumber(), kNoHelpPage);
    EXPECT_TRUE(g_lines.empty());
}

TEST_F(HelpQueue, AMessagePageWithoutTheShowFlagIsASystemLineOnly) {
    std::vector<std::string> shown;
    static std::vector<std::string>* target = nullptr;
    target = &shown;
    GetRenderBoundary().showUnicodeBark.StandIn([](const char16_t* text, uint16_t hue, uint16_t font,
                                                   const char* language) {
        target->push_back(std::to_string(hue) + " " + std::to_string(font) + " " + (language ? language : "") + " " +
                          WideStringToUtf8(text));
    });
    CallBytes c;
    c.page = TestSupport::kHelpMessagePage;
    c.id = "M9";
    // Without this flag the message is shown once in its own language and then forgotten: no box
    // opens and no page becomes current.
    c.show = 0;
    c.language = "deu";
    c.text = u"Bitte melden.";
    Dispatch(HelpCallPacket(c));
    GetRenderBoundary().showUnicodeBark.StandIn(nullptr);
    EXPECT_EQ(shown, std::vector<std::string>{"33 3 deu Bitte melden."});
    EXPECT_EQ(GetHelpPageBox(), nullptr);
    EXPECT_EQ(GetCurrentHelpPageNumber(), kNoHelpPage);
}

// ---- Another shard ----

TEST_F(HelpQueue,
       ACallFromAnotherShardKeepsThePlayerInTheMainRecordAndTeleportsThroughItsConnectionOrIsRefused) {
    // The main shard's connection, and the player's state there.
    WireShardSwitch();
    // The record joins the list that ClearConnectionRecords empties in TearDown; its socket is
    // deleted at the end of the test.
    auto* main = new CConnectionRecord();
    main->serverName = std::string("Lakeside");
    main->socket = new C2DClientSock();
    AddConnectionRecord(main);
    SetMainConnection(main->socket);
    // The catching target is set again after SetMainConnection, here and at the end, so that
    // packets go on landing in packets_.
    SetMainPacketTarget(&packets_);
    g_player->MoveToInWorld(1010, 1020, 3);
    g_player->statusFlags = 0x02;
    g_player->updateRange = 15;
    // The keys become 20 to 24, so the fifth, index 4, is 24 in the check below.
    for (uint32_t i = 0; i < 5; ++i)
        g_player->fastWalkKeys[i] = 20 + i;

    CallBytes c;
    c.shard = "Northwatch";
    // With no follow flag and a foreign shard name, the call takes the path for another shard,
    // which needs a connection record of that name.
    c.follow = 0;
    Dispatch(HelpCallPacket(c));
    EXPECT_EQ(g_lines, std::vector<std::string>{"33 3 You are not connected to Northwatch!"});
    EXPECT_EQ(HelpQueueSelectedSerial(), kNoHelpSerial);
    EXPECT_TRUE(Sent().empty());
    // The player's state went into the main record even though the call was refused, so storing it
    // does not wait for the other shard's record to be found.
    EXPECT_EQ(main->playerXi, 1010);
    EXPECT_EQ(main->playerYi, 1020);
    EXPECT_EQ(main->playerZi, 3);
    EXPECT_EQ(main->playerFlags, 0x02);
    EXPECT_EQ(main->updateRange, 15);
    EXPECT_EQ(main->fastWalkKeys[4], 24u);

    // The upper case name must still be found for "Northwatch".
    auto* record = new CConnectionRecord();
    record->serverName = std::string("NORTHWATCH");
    AddConnectionRecord(record);
    // The two draws, handed out in order, become the offsets in the command: 6000 + 3 and 2000 +
    // 14. A draw below 15 can be at most 14, so the second is the upper limit.
    g_randomAnswers = {3, 14};
    SetRandomBelowSource([](int32_t n) {
        EXPECT_EQ(n, 15);
        const int32_t answer = g_randomAnswers.front();
        g_randomAnswers.erase(g_randomAnswers.begin());
        return answer;
    });
    g_lines.clear();
    Dispatch(HelpCallPacket(c));
    EXPECT_TRUE(g_lines.empty());
    EXPECT_EQ(Sent(), std::vector<std::string>{"say =tp (6003 2014) o"});
    // Unset before its socket is deleted, so the main connection does not go on naming a socket
    // that is gone.
    SetMainConnection(nullptr);
    SetMainPacketTarget(&packets_);
    ScheduleSocketDelete(main->socket);
    DeleteScheduledSockets();
}

// ---- The menu's numbers ----

TEST_F(HelpQueue, CallerCommandsSayTheirStaffCommands) {
    Dispatch(HelpCallPacket(CallBytes{}));
    // 512 is the caller's serial from the default call, and command 21 takes the caller's place
    // from the same page. 48 sends the same command as 47 with another serial; closing a call
    // sends that one too.
    const std::pair<int32_t, const char*> cases[] = {
        {20, "say =go #512"}, {21, "say =tp (1500 1600 5) o"}, {5, "say =tr #512"}, {3, "say =ip #512"},
        {46, "say =ss 512"},  {47, "say =fl #512"},            {48, "say =fl #2748"},
    };
    for (const auto& [number, said] : cases) {
        RunHelpPageCommand(number);
        EXPECT_EQ(Sent(), std::vector<std::string>{said}) << number;
    }
    EXPECT_NE(GetHelpPageBox(), nullptr);
    // Neither number sends anything: 44 has no effect, and 1 closes the box.
    RunHelpPageCommand(44);  // no entry has it
    RunHelpPageCommand(1);
    EXPECT_EQ(GetHelpPageBox(), nullptr);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(HelpQueueSelectedSerial(), 512u);  // closing the box alone keeps the mark
}

TEST_F(HelpQueue, ClosingACallStopsFollowingResetsTheViewSendsTheCategoryAndClosesTheBox) {
    Dispatch(HelpCallPacket(CallBytes{}));
    RunHelpPageCommand(37);  // "Lost Pet"
    // Three packets in a fixed order. The third byte is the length: 0E is 14, four bytes of
    // header, the nine of "vislist 0" and a closing zero. The last packet carries category 35 as
    // the digits 33 35, with length 4 + 2 + 1 = 7.
    const std::vector<std::string> lostPet = {"say =fl #2748", "12 00 0E 6B " + Hex("vislist 0") + " 00",
                                              "12 00 07 DB 33 35 00"};
    EXPECT_EQ(Sent(), lostPet);
    EXPECT_EQ(GetHelpPageBox(), nullptr);
    EXPECT_EQ(HelpQueueSelectedSerial(), kNoHelpSerial);

    // The categories follow no fixed offset from the menu numbers (23 gives 22, 26 gives 19, 31
    // gives 32), so each pair has to be looked up. A number without a category gives -1.
    const std::pair<int32_t, int32_t> categories[] = {{23, 22}, {26, 19}, {31, 32}, {43, 25}, {36, 27}};
    for (const auto& [number, category] : categories) EXPECT_EQ(HelpCallCategory(number), category) << number;
    EXPECT_EQ(HelpCallCategory(44), -1);
}

TEST_F(HelpQueue, AMessagePageClosesWithTheEscalationRequestAndEscalatingOpensTheWindow) {
    CallBytes c;
    c.page = TestSupport::kHelpMessagePage;
    c.id = "M7";
    c.type = "Message";
    Dispatch(HelpCallPacket(c));
    CGump* box = GetHelpPageBox();
    ASSERT_NE(box, nullptr);

    // Escalating sends the =fl command but not the view reset or a category, and the call stays
    // open so that it can still be closed afterwards.
    RunHelpPageCommand(45);  // "Escalate": the window gets category 14 and the box, which stays
    EXPECT_EQ(Sent(), std::vector<std::string>{"say =fl #2748"});
    ASSERT_EQ(g_escalations.size(), 1u);
    EXPECT_EQ(g_escalations[0], std::make_pair(14, box));
    EXPECT_EQ(GetHelpPageBox(), box);

    // The same command that closed an ordinary call. On a message page the first two packets are
    // the same, but the third is an escalation request with the page's id and the category "35" in
    // place of the category packet.
    RunHelpPageCommand(37);
    const std::vector<std::string> sent = Sent();
    EXPECT_EQ(GetHelpPageBox(), nullptr);
    // The expected packet is made by the real builder and sent through the same target, so both
    // sides pass through Describe and can be compared as text.
    PacketBuffer<256> expected;
    BuildEscalationRequestPacket(expected, "M7", "CLOSE", u"35", u"No Details");
    SendPacket(expected);
    const std::vector<std::string> built = Sent();
    ASSERT_EQ(sent.size(), 3u);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(sent[0], "say =fl #2748");
    // Eleven characters are the first four bytes in hex; the text behind them is checked in the
    // test for ordinary calls.
    EXPECT_EQ(sent[1].substr(0, 11), "12 00 0E 6B");
    EXPECT_EQ(sent[2], built[0]);
    EXPECT_NE(built[0].find(Hex("M7")), std::string::npos);
}

// ---- The pop-up menu ----

TEST_F(HelpQueue, TheMenuDrawsLabelsWithoutKeyMarksAndRunsTheChosenEntry) {
    // A single "&" marks the key letter and is not drawn, "&&" draws one, and a lone "&" leaves
    // nothing.
    const std::pair<const char16_t*, const char*> labels[] = {
        {u"&Find Player", "Find Player"}, {u"Goto Scene", "Goto Scene"}, {u"A && B", "A & B"}, {u"&", ""}};
    for (const auto& [label, text] : labels) EXPECT_EQ(WideStringToUtf8(PopupMenuText(label).c_str()), text);
    // The key comes back in lower case; a label without a mark gives 0.
    EXPECT_EQ(PopupMenuKey(u"&Escalate"), u'e');
    EXPECT_EQ(PopupMenuKey(u"Lost Pet"), 0);

    // The page box is movable and sizable, and its right button opens the menu.
    Dispatch(HelpCallPacket(CallBytes{}));
    auto* box = dynamic_cast<HTMLBox*>(GetHelpPageBox());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->flags, 8194u);
    EXPECT_EQ(box->movable, 1);
    EXPECT_EQ(box->resizable, 1);
    EXPECT_EQ(box->gmPage, 1);
    // The right click reaches the menu through this boundary slot, so it is filled only around the
    // click. The later cases call OpenGmPageMenu directly.
    GetGumpBoundary().openGmPageMenu.StandIn(OpenGmPageMenu);
    box->OnRightDown(20, 40);
    GetGumpBoundary().openGmPageMenu.StandIn(nullptr);
    PopupMenuGump* menu = GetOpenPopupMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->Levels().size(), 1u);

    // Hovering "Player" opens its list beside it; a release on "Find Player" closes the menu and runs it.
    menu->Hover(0, 0);
    ASSERT_EQ(menu->Levels().size(), 2u);
    const PopupMenuGump::Level& sub = menu->Levels()[1];
    // The point lies 25 pixels in and 2 pixels below the top of the sub-list's first row. This
    // release closes the menu, so neither menu nor sub is used after it.
    menu->OnLeftUp(sub.x + 25, sub.y + sub.rowTop[0] + 2);
    EXPECT_EQ(GetOpenPopupMenu(), nullptr);
    EXPECT_EQ(Sent(), std::vector<std::string>{"say =go #512"});

    // A release outside the lists and Escape close it without a command; a key letter chooses.
    OpenGmPageMenu(GetHelpPageBox(), 120, 140);
    GetOpenPopupMenu()->OnRightUp(-5, -5);
    EXPECT_EQ(GetOpenPopupMenu(), nullptr);
    OpenGmPageMenu(GetHelpPageBox(), 120, 140);
    // 27 is the character code of Escape.
    GetOpenPopupMenu()->OnKey(27);
    EXPECT_EQ(GetOpenPopupMenu(), nullptr);
    EXPECT_TRUE(Sent().empty());
    OpenGmPageMenu(GetHelpPageBox(), 120, 140);
    // The first key opens the "Done" list and the second chooses from it. One is given in lower
    // case and one in upper, so case does not matter.
    GetOpenPopupMenu()->OnKey(u'd');  // "&Done" opens
    GetOpenPopupMenu()->OnKey(u'E');  // "&Escalate"
    EXPECT_EQ(GetOpenPopupMenu(), nullptr);
    EXPECT_EQ(g_escalations.size(), 1u);

    // A box that is not the page box opens nothing.
    OpenGmPageMenu(nullptr, 0, 0);
    // The real page box is still open here, since escalating leaves it, so it is the box passed in
    // that decides.
    EXPECT_EQ(GetOpenPopupMenu(), nullptr);
}

}  // namespace
