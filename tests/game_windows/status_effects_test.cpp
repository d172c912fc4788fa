// The health-bar slots and status bars, the party window's commands, damage numbers and moving effects,
// on a clean world with an injected clock and random source.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game_windows/damage_numbers.h"
#include "game_windows/game_window_boundary.h"
#include "game_windows/health_bar_slots.h"
#include "game_windows/party_gump.h"
#include "game_windows/status_gump.h"
#include "game_windows/target_markers.h"
#include "gumps/chat_text_box.h"
#include "gumps/effect_queue.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/input_control.h"
#include "gumps/missile_gump.h"
#include "gumps/toggle_control.h"
#include "net/game_connection.h"
#include "net/party_requests.h"
#include "platform/clock.h"
#include "render/back_buffer.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"
#include "world/character_records.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_objects.h"
#include "game_windows_fixture.h"
#include "world_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The clock in milliseconds that the code under test reads through the override. It stands still
// unless a test moves it, so elapsed times are exact.
uint32_t g_now = 0;
uint32_t Now() { return g_now; }
const Platform::ClockOverride kClock{Now, nullptr, nullptr};
// Returned for each random request, which makes a random choice repeatable; a test sets it before
// the effect is made.
int32_t g_random = 0;
int32_t NextRandom() { return g_random; }

std::vector<std::string> g_lines;
std::vector<std::pair<std::u16string, int32_t>> g_speech;
std::vector<std::string> g_notices;

Bytes StatusBarClosed(uint32_t serial) {
    // Command 0xBF with its length 9 and sub-command 0x000C in two bytes each, then the serial,
    // high byte first. Serial 0x10A therefore ends in 00 00 01 0A.
    return {0xBF, 0x00, 0x09, 0x00, 0x0C, static_cast<uint8_t>(serial >> 24), static_cast<uint8_t>(serial >> 16),
            static_cast<uint8_t>(serial >> 8), static_cast<uint8_t>(serial)};
}

// Slots, party table, boundaries and clock are global, so SetUp puts each into a known state and
// TearDown undoes it. Tests act on bars, plates and effects directly and then read the slots, the
// caught packets in sent_ and the caught texts.
class StatusEffects : public WorldTest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The health-bar slots report a serial they let go on the main connection only.
        SetMainConnection(&mainConnection_);
        // Outgoing packets land in sent_. Opening a window can add some of its own, so tests clear
        // it just before the step they measure.
        SetMainPacketTarget(&sent_);
        SetGameViewSize(640, 480);
        GameViewPos = GameViewPoint{};
        g_now = 10000;
        Platform::SetClockOverride(&kClock);
        SetMissileRandomSource(NextRandom);
        g_lines.clear();
        g_speech.clear();
        g_notices.clear();
        GetGumpBoundary().showSystemMessage.StandIn(
            [](uint16_t, uint16_t, const char* text) { g_lines.emplace_back(text); });
        GetGameWindowBoundary().setSpeechLine.StandIn(
            [](const char16_t* text, int32_t mode) { g_speech.emplace_back(text, mode); });
        GetGameWindowBoundary().openNoticeBox.StandIn([](const char* text) { g_notices.emplace_back(text); });
        ClearPartyTable();
        ClearHealthBarSlots();
        PartyCanLead = 1;
        PartyCanLoot = 0;
        ViewCorner = WorldPoint{};
        FacetExtent = 0;
    }
    void TearDown() override {
        while (TopGumpList != nullptr)
            delete TopGumpList;
        ClearPartyTable();
        ClearHealthBarSlots();
        SetMissileRandomSource(nullptr);
        Platform::SetClockOverride(nullptr);
        GetGumpBoundary().Reset();
        GetGameWindowBoundary().Reset();
        SetMainConnection(nullptr);
        WorldFixture::TearDown();
    }
    C2DClientSock mainConnection_;
    CMobile* MakeMobile(uint32_t serial, int x, int y) {
        // Body 400 is what makes the world create a mobile here; the cast below is valid only for
        // such an object, hence the check before it.
        CItem* object = UpdateWorldObject(serial, 400, 0, 0, x, y, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_TRUE(object != nullptr && object->IsMobile());
        return static_cast<CMobile*>(object);
    }
    // The list of top-level gumps holds the bar after this. The pointer returned goes stale when
    // the bar is closed, also when an eviction closes it, so tests that expect that keep a
    // GumpHandle.
    static CStatusGump* OpenBar(CObj* mobile, bool small = true) {
        auto* bar = new CStatusGump(mobile, small);
        CGump::Attach(bar, nullptr);
        return bar;
    }
    static void Join(int slot, uint32_t serial, const char* name) {
        // Writes straight into the party table: nothing is sent, and bars already open stay in
        // their slots until MoveToPartySlot is called. A name too long for the field is cut.
        PartyMembers[slot].serial = serial;
        std::snprintf(PartyMembers[slot].name, sizeof PartyMembers[slot].name, "%s", name);
    }
    WorldTest::PacketCatcher sent_;
};

// ---- Health-bar slots ----

TEST_F(StatusEffects, TheEleventhOtherBarTakesTheFirstSlotAndReportsTheOldSerialOnce) {
    // A handle turns false when its gump is destroyed, so a closed bar can be tested without
    // touching freed memory.
    std::vector<GumpHandle> bars;
    // Serials 0x100 to 0x109 fill the ten slots for others; the eleventh, 0x10A, finds none free
    // and pushes out 0x100.
    for (uint32_t i = 0; i < 11; ++i) bars.emplace_back(OpenBar(MakeMobile(0x100 + i, 1001 + i, 1000)));
    for (int32_t i = 1; i < 10; ++i) EXPECT_EQ(HealthBarSlots[kOtherSlotFirst + i], 0x100u + i);
    EXPECT_EQ(HealthBarSlots[kOtherSlotFirst], 0x10Au) << "the eleventh takes the first slot";
    EXPECT_FALSE(bars[0]) << "the evicted serial's bar closes";
    EXPECT_TRUE(bars[10]);
    int reports = 0;
    // Counts exact matches only, so that other packets sent by the opening do not matter. The
    // eviction and the closing bar could each report the serial, and the sum shows that just one
    // does.
    for (const Bytes& packet : sent_.packets) reports += packet == StatusBarClosed(0x100) ? 1 : 0;
    EXPECT_EQ(reports, 1) << "reported once, not again by the closing bar";
    ASSERT_EQ(g_lines.size(), 1u) << "the eviction notice (text 1158463)";
    // The eviction stays within the range for others; no bar spills into the party slots.
    for (int32_t i = 0; i < kOtherSlotFirst; ++i) EXPECT_EQ(HealthBarSlots[i], 0u);
}

TEST_F(StatusEffects, PartyBarsTakePartySlotsAndThePlayerOutsideAPartyIsNeverFiled) {
    OpenBar(g_player, false);
    for (uint32_t slot : HealthBarSlots) EXPECT_EQ(slot, 0u) << "the player outside a party";
    CMobile* orla = MakeMobile(0x200, 1002, 1000);
    CStatusGump* orlaBar = OpenBar(orla);
    EXPECT_EQ(HealthBarSlots[kOtherSlotFirst], 0x200u);
    // Orla joins: her bar moves to the party range; the player's new bar takes a party slot too.
    Join(0, g_player->serial, "me");
    Join(1, 0x200, "Orla");
    // The player's own bar was opened before there was a party and was not filed, so slot 0 is
    // still free for Orla.
    EXPECT_TRUE(orlaBar->MoveToPartySlot());
    EXPECT_EQ(HealthBarSlots[0], 0x200u);
    EXPECT_EQ(HealthBarSlots[kOtherSlotFirst], 0u);
    // Closing both bars empties the party range again, which is why the player's next bar gets
    // slot 0 and not 1.
    while (TopGumpList != nullptr)
        delete TopGumpList;
    OpenBar(g_player, true);
    EXPECT_EQ(FindHealthBarSlot(g_player->serial), 0) << "the player in a party";
    // Closing the last bar of a serial gives the slot up and tells the server.
    sent_.packets.clear();
    // This is the serial's last bar and no plate holds it, so the slot is released and exactly one
    // report goes out.
    delete FindStatusGumpBySerial(g_player->serial);
    EXPECT_EQ(FindHealthBarSlot(g_player->serial), -1);
    ASSERT_EQ(sent_.packets.size(), 1u);
    EXPECT_EQ(sent_.packets[0], StatusBarClosed(g_player->serial));
}

// A serial shown by a target or combatant plate must keep its slot. Eviction therefore looks for
// the first slot in order whose serial no plate holds, and a closing bar leaves its slot to the
// plate.
TEST_F(StatusEffects, EvictionPassesOverSerialsThatTargetBarsHold) {
    std::vector<CMobile*> mobiles;
    std::vector<GumpHandle> bars;
    for (uint32_t i = 0; i < 10; ++i) {
        mobiles.push_back(MakeMobile(0x100 + i, 1001 + i, 1000));
        bars.emplace_back(OpenBar(mobiles.back()));
    }
    // One plate of each kind, so that both are seen to protect a serial: 0x100 as the target,
    // 0x101 as the combatant.
    OpenTargetGump(mobiles[0]);
    OpenCombatantGump(mobiles[1]);
    sent_.packets.clear();
    // The eleventh passes over the first two (their plates hold them) and takes the third's slot.
    bars.emplace_back(OpenBar(MakeMobile(0x10A, 1011, 1000)));
    EXPECT_EQ(HealthBarSlots[kOtherSlotFirst], 0x100u);
    EXPECT_EQ(HealthBarSlots[kOtherSlotFirst + 1], 0x101u);
    EXPECT_EQ(HealthBarSlots[kOtherSlotFirst + 2], 0x10Au);
    EXPECT_TRUE(bars[0]);
    EXPECT_TRUE(bars[1]);
    EXPECT_FALSE(bars[2]);
    std::vector<Bytes> reports;
    // Opening the new bar may send other requests; only those that begin with 0xBF are compared
    // with the expected report.
    for (const Bytes& packet : sent_.packets)
        if (packet[0] == 0xBF) reports.push_back(packet);
    EXPECT_EQ(reports, (std::vector<Bytes>{StatusBarClosed(0x102)}));
    EXPECT_EQ(g_lines.size(), 1u);
    // A bar whose serial a plate still shows closes without giving the slot up; the plate's end does.
    sent_.packets.clear();
    // The bar goes but the target plate still shows 0x100, so neither the slot nor the server's
    // record may change yet.
    delete FindStatusGumpBySerial(0x100);
    EXPECT_EQ(FindHealthBarSlot(0x100), kOtherSlotFirst);
    EXPECT_TRUE(sent_.packets.empty());
    // With the plate gone nothing shows 0x100 any more, and the report held back above goes out
    // now.
    CloseTargetGumpOfKind(1);
    EXPECT_EQ(FindHealthBarSlot(0x100), -1);
    EXPECT_EQ(sent_.packets, (std::vector<Bytes>{StatusBarClosed(0x100)}));
}

TEST_F(StatusEffects, ABarFindsNoSlotWhenPlatesHoldEveryOtherSerial) {
    // The plates are made directly, one for each of ten mobiles, so that all of them stay open
    // together and every slot for others is held.
    for (uint32_t i = 0; i < 10; ++i) CGump::Attach(new TargetGump(MakeMobile(0x100 + i, 1001 + i, 1000)), nullptr);
    for (int32_t i = 0; i < 10; ++i) ASSERT_EQ(HealthBarSlots[kOtherSlotFirst + i], 0x100u + i) << "plates file too";
    sent_.packets.clear();
    // With nothing to evict, the bar must stay usable without a slot: no serial is pushed out, no
    // eviction notice appears and nothing is reported.
    const GumpHandle bar(OpenBar(MakeMobile(0x10A, 1011, 1000)));
    EXPECT_TRUE(bar) << "left open, unfiled";
    EXPECT_EQ(FindHealthBarSlot(0x10A), -1);
    for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(HealthBarSlots[kOtherSlotFirst + i], 0x100u + i);
    for (const Bytes& packet : sent_.packets) EXPECT_NE(packet[0], 0xBF) << "nothing reported";
    EXPECT_TRUE(g_lines.empty());
    // Its closing gives up nothing it never held.
    sent_.packets.clear();
    // A bar without a slot must not send the closing report, since the serial was never filed.
    delete FindStatusGumpBySerial(0x10A);
    EXPECT_TRUE(sent_.packets.empty());
}

// ---- Status bars ----

TEST_F(StatusEffects, TheSheetReadsTheExtendedValuesInTheMessagesOrder) {
    // The record as the status handler fills it from wire values 100..114.
    StatusRecord r;
    // Each value is 100 plus its place in the message, so a field read out of order shows up as a
    // wrong number at that index.
    r.extended1 = 100;
    for (int i = 0; i < 4; ++i) r.extended2to5[i] = static_cast<int16_t>(101 + i);
    // The first two entries of this array are swapped against the message: the sixth value, 105,
    // sits at index 1 and the seventh, 106, at index 0. StatusExtendedValues has to swap them
    // back.
    r.extended7698[0] = 106;
    r.extended7698[1] = 105;
    r.extended7698[2] = 107;
    r.extended7698[3] = 108;
    for (int i = 0; i < 5; ++i) r.extended10to14[i] = static_cast<int16_t>(109 + i);
    r.extended15 = 114;
    int16_t e[15] = {};
    StatusExtendedValues(r, e);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(e[i], 100 + i) << i;
}

TEST_F(StatusEffects, StatLocksAdvanceAndSendTheirState) {
    CStatusGump* bar = OpenBar(g_player, false);
    // Index 1 is dexterity, the same number that the packet carries before the new state.
    bar->lockStates[1] = 1;
    sent_.packets.clear();
    OnDexLockButton(bar);
    EXPECT_EQ(bar->lockStates[1], 2);
    ASSERT_EQ(sent_.packets.size(), 1u);
    // Length 7, sub-command 0x001A, then the stat's index 1 and its new state 2.
    EXPECT_EQ(sent_.packets[0], (Bytes{0xBF, 0x00, 0x07, 0x00, 0x1A, 0x01, 0x02}));
    OnDexLockButton(bar);
    EXPECT_EQ(bar->lockStates[1], 0) << "2 wraps to 0";
    // The button press changed the state; this call brings the button's art in line with it, here
    // the art for state 0.
    bar->UpdateStatLockButtons();
    EXPECT_EQ(bar->lockButtons[1]->artId, 2435);
    EXPECT_TRUE(bar->lockButtons[1]->visible != 0);
}

TEST_F(StatusEffects, ARefusedNameShowsTheBoxAndAnAcceptedOneIsSent) {
    CMobile* pet = MakeMobile(0x300, 1001, 1000);
    // Set by hand so that the bar treats the mobile as one the player may rename.
    pet->renamable = 1;
    CStatusGump* bar = OpenBar(pet);
    std::snprintf(bar->record.name, sizeof bar->record.name, "Rex");
    bar->AddNameEntry();
    ASSERT_NE(bar->nameEntry, nullptr);
    EXPECT_EQ(bar->nameEntry->text, "Rex");
    bar->nameEntry->SetText("9lives");
    sent_.packets.clear();
    // The refusal must leave the entry open and nothing sent, because the same entry is filled
    // again and accepted below.
    bar->OnEnter();
    EXPECT_EQ(g_notices, (std::vector<std::string>{"Unacceptable name."}));
    EXPECT_TRUE(sent_.packets.empty());
    bar->nameEntry->SetText("Fido");
    bar->OnEnter();
    ASSERT_EQ(sent_.packets.size(), 1u);
    // One command byte, four of serial and a name field of 30 make 35.
    ASSERT_EQ(sent_.packets[0].size(), 35u);
    EXPECT_EQ(sent_.packets[0][0], 0x75);
    // The name starts at offset 5 and is read up to its first zero byte, so this also shows that
    // the short name is terminated inside the field.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sent_.packets[0][5])), "Fido");
}

TEST_F(StatusEffects, ThePointerOnABarMarksItsMobileAsTheHoveredOne) {
    CMobile* orla = MakeMobile(0x310, 1001, 1000);
    CMobile* rex = MakeMobile(0x311, 1002, 1000);
    CStatusGump* orlaBar = OpenBar(orla);
    CStatusGump* rexBar = OpenBar(rex);
    orlaBar->OnMouseOver(5, 5);
    EXPECT_EQ(g_player->hoverSerial, 0x310u);
    EXPECT_EQ(g_player->hoverGump, orlaBar);
    rexBar->OnMouseOver(5, 5);
    EXPECT_EQ(g_player->hoverSerial, 0x311u);
    EXPECT_EQ(g_player->hoverGump, rexBar);
    // A second bar of the same mobile leaves the record as it is.
    CStatusGump* rexAgain = OpenBar(rex);
    // The record already names this mobile through rexBar, and it is kept. So closing rexBar below
    // clears the record even though this second bar is still open.
    rexAgain->OnMouseOver(5, 5);
    EXPECT_EQ(g_player->hoverGump, rexBar);
    // The bar that the record names goes: the record goes with it.
    delete rexBar;
    EXPECT_EQ(g_player->hoverSerial, 0u);
    EXPECT_EQ(g_player->hoverGump, nullptr);
    // An absent mobile's bar records nothing.
    rex->Release();
    rexAgain->OnMouseOver(5, 5);
    EXPECT_EQ(g_player->hoverSerial, 0u);
}

TEST_F(StatusEffects, GroupsSnapLinkBothWaysAndRightClickClosesTheGroup) {
    CStatusGump* a = OpenBar(MakeMobile(0x400, 1001, 1000));
    CStatusGump* b = OpenBar(MakeMobile(0x401, 1002, 1000));
    for (CStatusGump* bar : {a, b}) {
        // Fixed sizes for both bars, 150 by 60, so that the snapping below does not depend on any
        // art.
        bar->smallWidth = bar->minimizedWidth = 150;
        bar->smallHeight = bar->minimizedHeight = 60;
    }
    CGump::MoveTo(a, 100, 100, true, nullptr, false);
    // Dragged to (100 + 30, 105): dx 30 dominates, so b snaps right of a, flush.
    CGump::MoveTo(b, 130, 105, true, nullptr, false);
    b->pressed = 1;
    b->dragging = 1;
    // The drag is set up by hand. The press point equals the point given to OnMouseMove, so the
    // move itself shifts nothing and only the snap changes the place.
    b->pressPointX = b->pressPointY = 10;
    b->OnMouseMove(10, 10);
    EXPECT_EQ(b->snapCandidate, a);
    EXPECT_EQ(b->snapSide, CStatusGump::kSnapRight);
    // 100 + 150 = 250, with y pulled from 105 to the neighbour's 100.
    EXPECT_EQ(b->x, 100 + a->smallWidth);
    EXPECT_EQ(b->y, 100);
    // Moving only proposes a neighbour; the release turns the candidate into links on both bars
    // and makes the bar snapped to the head of the group.
    b->OnLeftUp(10, 10);
    EXPECT_EQ(a->rightNeighbour, b);
    EXPECT_EQ(b->leftNeighbour, a);
    EXPECT_EQ(a->groupHead, a);
    EXPECT_EQ(b->groupHead, a);
    // The head leaves: the one left loses its group.
    a->DetachFromGroup();
    EXPECT_EQ(b->groupHead, nullptr);
    EXPECT_EQ(b->leftNeighbour, nullptr);
    // Joined again, a right click on either closes both.
    CGump::MoveTo(b, 100, 100 + a->smallHeight - 5, true, nullptr, false);
    b->pressed = b->dragging = 1;
    b->OnMouseMove(10, 10);
    EXPECT_EQ(b->snapSide, CStatusGump::kSnapBelow);
    b->OnLeftUp(10, 10);
    // The right click destroys both bars, so their fate is read through handles; a and b are stale
    // after it.
    const GumpHandle first(a);
    const GumpHandle second(b);
    b->OnRightUp(0, 0);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
}

TEST_F(StatusEffects, AltWhileReleasingLeavesTheGroupBeforeSnapping) {
    CStatusGump* a = OpenBar(MakeMobile(0x410, 1001, 1000));
    CStatusGump* b = OpenBar(MakeMobile(0x411, 1002, 1000));
    CGump::MoveTo(a, 100, 100, true, nullptr, false);
    CGump::MoveTo(b, 100 + a->smallWidth, 100, true, nullptr, false);
    // The candidate and side that a drag would have found are set directly, so the release alone
    // is under test.
    b->snapCandidate = a;
    b->snapSide = CStatusGump::kSnapRight;
    b->OnLeftUp(0, 0);
    ASSERT_EQ(b->groupHead, a);
    // 0x12 is the key code of Alt; every other key reads as up.
    GetGumpBoundary().isKeyDown.StandIn([](uint32_t key) { return key == 0x12; });
    // With Alt held, the release takes b out of the group first. Since only a is left, its head
    // and its link go as well.
    b->OnLeftUp(0, 0);
    EXPECT_EQ(b->groupHead, nullptr);
    EXPECT_EQ(a->groupHead, nullptr);
    EXPECT_EQ(a->rightNeighbour, nullptr);
}

// ---- The party window ----

TEST_F(StatusEffects, PartyCommandsOfEmptyAndFilledRows) {
    OpenPartyManifest();
    ASSERT_NE(g_partyGump, nullptr);
    EXPECT_STREQ(g_partyGump->kindName, "PartyGump");
    // Kick buttons depend on the lead flag alone, which SetUp sets to 1, and not on there being
    // members.
    EXPECT_NE(g_partyGump->kickButtons[0], nullptr) << "no party: the lead flag is set";
    ASSERT_NE(g_partyGump->inviteButton, nullptr);
    sent_.packets.clear();
    struct Case {
        int id;
        const char* line;
    };
    // Commands from 10 speak to a row and those from 20 kick it, the last digit being the row.
    // With the table empty both are refused, as are 60 and 70 outside a party, and none of them
    // may send or speak.
    for (const Case& c : {Case{20, "There is no one in that party slot."}, Case{10, "There is no one in that party slot."},
                          Case{70, "You are not in a party."}, Case{60, "You are not in a party."}}) {
        SCOPED_TRACE(c.id);
        g_lines.clear();
        g_partyGump->OnCommand(c.id);
        EXPECT_EQ(g_lines, (std::vector<std::string>{c.line}));
    }
    EXPECT_TRUE(sent_.packets.empty());
    EXPECT_TRUE(g_speech.empty());
    Join(0, g_player->serial, "me");
    // Slot 1 stays empty on purpose: commands go by the table's slot, not by counting the members
    // present.
    Join(2, 0x500, "Orla");
    // Row 2 is addressed as "t3" because the spoken form counts from 1.
    g_partyGump->OnCommand(12);
    ASSERT_EQ(g_speech.size(), 1u);
    EXPECT_EQ(g_speech[0], (std::pair<std::u16string, int32_t>{u"t3", 11}));
    // The same row kicked: sub-command 0x0006, action 02 and the serial 00 00 05 00. The member
    // leaves the table at once, without waiting for an answer.
    g_partyGump->OnCommand(22);
    ASSERT_EQ(sent_.packets.size(), 1u);
    EXPECT_EQ(sent_.packets[0], (Bytes{0xBF, 0x00, 0x0A, 0x00, 0x06, 0x02, 0x00, 0x00, 0x05, 0x00}));
    EXPECT_FALSE(PartyHasMember(0x500)) << "kicked from the table";
    PartyCanLead = 0;
    // Hiding the lead buttons destroys them, so their pointers must become null for later commands
    // and draws.
    g_partyGump->ShowLeaderButtons(false);
    EXPECT_EQ(g_partyGump->kickButtons[0], nullptr);
    // This command closes the window, and the global pointer has to be cleared with it. The window
    // must not be used after this call.
    g_partyGump->OnCommand(99);
    EXPECT_EQ(g_partyGump, nullptr);
}

TEST_F(StatusEffects, TheLootToggleSendsOnlyInAParty) {
    OpenPartyManifest();
    CPartyGump* window = g_partyGump;
    window->lootToggle->isOn = 0;
    // The last state is made to differ from the toggle, because drawing acts on a change and would
    // otherwise do nothing in this first pass.
    window->lastToggleState = 1;
    window->Draw(GumpRect{0, 0, 0, 0});
    EXPECT_EQ(PartyCanLoot, 0);
    EXPECT_TRUE(sent_.packets.empty()) << "outside a party nothing goes";
    Join(0, g_player->serial, "me");
    window->lootToggle->isOn = 1;
    // Drawing is where the window notices that the toggle has moved. It then stores the new value
    // in PartyCanLoot and, in a party, sends it.
    window->Draw(GumpRect{0, 0, 0, 0});
    EXPECT_EQ(PartyCanLoot, 1);
    window->lootToggle->isOn = 0;
    window->Draw(GumpRect{0, 0, 0, 0});
    ASSERT_EQ(sent_.packets.size(), 2u);
    // The second packet is the switch to off: sub-command 0x0006, action 06 and the value 0.
    EXPECT_EQ(sent_.packets[1], (Bytes{0xBF, 0x00, 0x07, 0x00, 0x06, 0x06, 0x00}));
}

TEST_F(StatusEffects, ThePartyChatOpensOnlyInAParty) {
    EXPECT_EQ(OpenPartyChat(), nullptr);
    Join(0, g_player->serial, "me");
    // One member in the table is enough to count as a party, even if it is the player alone.
    CPartyChatGump* chat = OpenPartyChat();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->x, 1);
    EXPECT_EQ(chat->width, 200);
    ASSERT_EQ(chat->textBox->LineCount(), 1);
    EXPECT_EQ(chat->textBox->Lines().front().text, u"Party Chat");
    EXPECT_EQ(OpenPartyChat(), chat) << "raised, not made again";
}

// ---- Damage numbers ----

TEST_F(StatusEffects, DamageHuesByWhoseDamageItIs) {
    CMobile* stranger = MakeMobile(0x600, 1001, 1000);
    CMobile* pet = MakeMobile(0x601, 1002, 1000);
    pet->renamable = 1;
    // No mobile with this serial is made, so the hue must come from the party table without the
    // member being in the world.
    Join(0, 0x602, "Orla");
    // Four cases give three hues: the player's own 52, a party member or a renamable mobile 19,
    // anyone else 33.
    EXPECT_EQ(DamageNumberHue(g_player->serial), 52);
    EXPECT_EQ(DamageNumberHue(0x602), 19);
    EXPECT_EQ(DamageNumberHue(pet->serial), 19);
    EXPECT_EQ(DamageNumberHue(stranger->serial), 33);
    ShowDamageNumber(stranger->serial, 0);
    EXPECT_TRUE(DamageNumbersList.empty()) << "a hit of 0 shows nothing";
}

TEST_F(StatusEffects, NumbersRiseFadeAndGoAndASecondHitIsPushedBelow) {
    CMobile* mobile = MakeMobile(0x700, 1001, 1000);
    ShowDamageNumber(mobile->serial, 12);
    // The rectangle on the screen is set after the number was made, so PlaceOverObject is called
    // to work out the place again.
    mobile->screenRect = WorldRect{200, 200, 240, 280};
    // New numbers go to the front of the list, so front() right after ShowDamageNumber is the one
    // just made.
    CDamageNumbersGump* first = DamageNumbersList.front();
    first->PlaceOverObject();
    const int32_t startY = first->y;
    // 200 ms hold 8.33 steps of 24 ms; at 1.2 px each that is a rise of 10 px.
    g_now += 200;
    first->UpdatePosition();
    EXPECT_NEAR(first->y, startY - 10, 1) << "1.2 px per 24 ms";
    ShowDamageNumber(mobile->serial, 5);
    CDamageNumbersGump* second = DamageNumbersList.front();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->y, first->y + 20) << "exactly 20 below the first";
    g_now += 200;
    // By now the second number is 200 ms old and due to rise. It is updated only after the third
    // is made, and the gap of 20 px must still hold.
    ShowDamageNumber(mobile->serial, 7);
    CDamageNumbersGump* third = DamageNumbersList.front();
    second->UpdatePosition();
    EXPECT_GE(third->y, second->y + 20);
    // At 60 frames a second it still rises 50 px a second.
    CDamageNumbersGump* steady = third;
    const int32_t before = steady->y;
    for (int frame = 1; frame <= 60; ++frame) {
        // Two frames of 17 ms and one of 16 make 50 ms, so 60 frames are exactly 1000 ms. Each
        // frame is worth about 0.8 px, and the total comes out right only if the fractions are
        // carried from frame to frame.
        g_now += frame % 3 == 0 ? 16 : 17;
        steady->UpdatePosition();
    }
    EXPECT_NEAR(before - steady->y, 50, 1);
    // Fade after a second, gone after a second and a half.
    const GumpHandle kept(first);
    // Ages are counted from createdTime, so the clock is set from it; after the steady rise above
    // this moves the clock back a little.
    g_now = first->createdTime + 1001;
    first->Draw(GumpRect{0, 0, 640, 480});
    EXPECT_EQ(first->fading, 1);
    g_now = first->createdTime + 1501;
    first->Draw(GumpRect{0, 0, 640, 480});
    EXPECT_TRUE(kept) << "drawing never deletes a gump";
    // The number has outlived its time since the last draw, but removal is left to Tick, so a draw
    // pass can walk the list undisturbed.
    first->Tick();
    EXPECT_FALSE(kept);
    // The second and third numbers remain; only the expired one left the list.
    EXPECT_EQ(DamageNumbersList.size(), 2u);
}

TEST_F(StatusEffects, ANumberNearTheBottomStaysInsideTheView) {
    CMobile* mobile = MakeMobile(0x710, 1001, 1000);
    // The object lies below the 480-pixel view, so a number placed simply over it would not be
    // seen.
    mobile->screenRect = WorldRect{300, 900, 340, 980};
    ShowDamageNumber(mobile->serial, 99);
    CDamageNumbersGump* number = DamageNumbersList.front();
    number->PlaceOverObject();
    EXPECT_LE(number->y + number->height, GetGameViewHeight() - 1);
    EXPECT_GE(number->y, 0);
}

// ---- Moving effects ----

TEST_F(StatusEffects, AFlightToAPlaceArrivesAtItsEighthUpdateAndExplodes) {
    // Five tiles along x at 22 px in each direction make 110 px across and 110 down, a distance of
    // 155 px. At 20 px a step that is 7 whole steps, and the countdown is one more.
    CMissileGump* effect = AttachMissile(MissileKind::Moving, 0x1000, EffectEnd{0, 100, 100, 0},
                                         EffectEnd{0, 105, 100, 0}, 5, 0, 1, 1, 0, 0);
    EXPECT_EQ(effect->countdown, 8) << "155 px at 20 px a step: 7 steps";
    EXPECT_NEAR(effect->velocityX, 110.0 / 7, 1e-9);
    EXPECT_NEAR(effect->velocityY, 110.0 / 7, 1e-9);
    const GumpHandle handle(effect);
    // Seven updates must leave it alive; the eighth brings the countdown to its end, deletes the
    // effect and puts the explosion in its place.
    for (int update = 1; update <= 7; ++update) effect->UpdateMissile();
    ASSERT_TRUE(handle);
    effect->UpdateMissile();
    EXPECT_FALSE(handle);
    // The explosion is looked for at the head of the list, where a newly attached effect is put.
    CMissileGump* explosion = AsMissile(TopGumpList);
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->graphic, 14001);
    EXPECT_EQ(explosion->countdown, 13);
    EXPECT_EQ(explosion->stationary, 1);
}

TEST_F(StatusEffects, AFlightShorterThanAStepArrivesAtOnceWithoutDividingByZero) {
    // Start and end are the same place: the distance is 0 and so is the number of steps, which
    // must not be used as a divisor for the velocity.
    CMissileGump* effect = AttachMissile(MissileKind::Moving, 0x1000, EffectEnd{0, 100, 100, 0},
                                         EffectEnd{0, 100, 100, 0}, 5, 0, 1, 0, 0, 0);
    EXPECT_EQ(effect->velocityX, 0.0);
    // With no steps to fly, only the closing update remains.
    EXPECT_EQ(effect->countdown, 1);
    const GumpHandle handle(effect);
    effect->UpdateMissile();
    EXPECT_FALSE(handle);
}

TEST_F(StatusEffects, ASlowLongFlightKeepsItsLength) {
    // 2000 tiles make 44,000 px on each axis, about 62,000 px in all. Even at 20 px a step that is
    // over 3000 steps, far more than one byte holds.
    CMissileGump* effect = AttachMissile(MissileKind::Moving, 0x1000, EffectEnd{0, 0, 0, 0},
                                         EffectEnd{0, 2000, 0, 0}, 0, 0, 1, 0, 0, 0);
    EXPECT_GT(effect->countdown, 255) << "held wide, not in 8 bits";
}

TEST_F(StatusEffects, AHomingFlightFollowsItsTargetAndFliesBackAtItsSpeed) {
    CMobile* source = MakeMobile(0x800, 1000, 1000);
    CMobile* target = MakeMobile(0x801, 1010, 1000);
    source->screenRect = WorldRect{100, 100, 140, 180};
    target->screenRect = WorldRect{400, 100, 440, 180};
    CMissileGump* effect = AttachMissile(MissileKind::Moving, 0x1000, EffectEnd{0x800, 0, 0, 0},
                                         EffectEnd{0x801, 0, 0, 0}, 5, 0, 0, 3, 7, 2);
    // For a homing flight the step is twice the speed plus 6: 2 x 5 + 6 = 16.
    EXPECT_EQ(effect->stepLength, 16);
    // The target walks: the flight turns towards its new place.
    target->x = 1011;
    target->screenRect = WorldRect{420, 300, 460, 380};
    const GumpHandle handle(effect);
    // The count of 60 keeps a flight that misses its target from looping forever, and the handle
    // stops the loop before a deleted effect is updated.
    for (int update = 0; update < 60 && handle; ++update) effect->UpdateMissile();
    EXPECT_FALSE(handle) << "arrived within 24 px";
    std::vector<CMissileGump*> made;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
        if (CMissileGump* m = AsMissile(gump)) made.push_back(m);
    ASSERT_EQ(made.size(), 2u);
    // Two effects were made at the arrival. They are told apart by the stationary flag, so the
    // test does not rely on their order in the list.
    CMissileGump* back = made[0]->stationary == 0 ? made[0] : made[1];
    CMissileGump* boom = made[0]->stationary == 0 ? made[1] : made[0];
    EXPECT_EQ(boom->graphic, 14027);
    EXPECT_EQ(boom->countdown, 9);
    EXPECT_EQ(boom->hue, 7u);
    EXPECT_EQ(back->stepLength, 16) << "speed (2 x 5 + 6 - 6) / 2 = 5";
    EXPECT_EQ(back->targetSerial, 0x800u) << "homing back onto the source";
    // If these flags were passed on, the returning flight would explode and turn round again at
    // the source.
    EXPECT_EQ(back->explode + back->returnFlag, 0) << "no impact flags on the way back";
    EXPECT_EQ(back->renderMode, 2u);
    // A fast homing flight still moves: its step is held wide.
    CMissileGump* fast = AttachMissile(MissileKind::Moving, 0x1000, EffectEnd{0x800, 0, 0, 0},
                                       EffectEnd{0x801, 0, 0, 0}, 125, 0, 0, 0, 0, 0);
    // 2 x 125 + 6 = 256, which would become 0 in eight bits and leave the effect standing.
    EXPECT_EQ(fast->stepLength, 256);
}

TEST_F(StatusEffects, ATargetDestroyedInFlightTakesTheEffectAndItsAttachments) {
    CMobile* target = MakeMobile(0x900, 1010, 1000);
    // This effect starts at a fixed place and only ends at the mobile; it is here to show that
    // being the target is enough to be removed.
    const GumpHandle homing(AttachMissile(MissileKind::Moving, 0x1000, EffectEnd{0, 1000, 1000, 0},
                                          EffectEnd{0x900, 0, 0, 0}, 5, 0, 0, 0, 0, 0));
    const GumpHandle onMobile(AttachMissile(MissileKind::StationaryOnMobile, 0x1000, EffectEnd{0x900, 0, 0, 0},
                                            EffectEnd{0x900, 0, 0, 0}, 10, 20, 0, 0, 5, 1));
    // Of the two effects only the one standing on the mobile adds an attachment; the homing one is
    // tied to it by serial alone.
    ASSERT_EQ(target->attachments.size(), 1u);
    EXPECT_EQ(target->attachments[0].blendMode, 1u);
    // The mobile itself stays in the world here, so the empty attachment list below is the work of
    // this call and not of the mobile's destruction.
    DestroyMissilesOf(*target);
    EXPECT_FALSE(homing);
    EXPECT_FALSE(onMobile);
    EXPECT_TRUE(target->attachments.empty());
}

TEST_F(StatusEffects, StationaryArtRangesPingPongWrapAndLast256TicksAtDurationZero) {
    // The tile record's layer gives the number of pictures, so art 100 runs through 100, 101, 102
    // and 103.
    EditStaticTileRecord(100)->layer = 4;
    CMissileGump* bounce = AttachMissile(MissileKind::StationaryAtPlace, 100, EffectEnd{0, 1000, 1000, 0},
                                         EffectEnd{}, 10, 0, 0, 1, 0, 0);
    // A duration of 0 does not end the effect at once but stands for 256 ticks.
    EXPECT_EQ(bounce->countdown, 256);
    std::vector<int> arts{bounce->currentArt};
    for (int i = 0; i < 7; ++i) {
        bounce->UpdateMissile();
        arts.push_back(bounce->currentArt);
    }
    // At each end the direction turns without showing the end picture twice: after 103 comes 102,
    // after 100 comes 101.
    EXPECT_EQ(arts, (std::vector<int>{100, 101, 102, 103, 102, 101, 100, 101}));
    // Without the flag that made the first effect go back and forth, and with a duration of 3. The
    // third update removes it, so the handle is kept from before.
    CMissileGump* wrap = AttachMissile(MissileKind::StationaryAtPlace, 100, EffectEnd{0, 1000, 1000, 0},
                                       EffectEnd{}, 10, 3, 0, 0, 0, 0);
    std::vector<int> wrapped{wrap->currentArt};
    const GumpHandle handle(wrap);
    for (int i = 0; i < 2; ++i) {
        wrap->UpdateMissile();
        wrapped.push_back(wrap->currentArt);
    }
    EXPECT_EQ(wrapped, (std::vector<int>{100, 101, 102}));
    wrap->UpdateMissile();
    EXPECT_FALSE(handle) << "duration 3: three ticks";
}

TEST_F(StatusEffects, LightningPicksARandomGumpArtAndLastsSixTicks) {
    // Fixed before the effect is made, because the art is chosen while it is attached.
    g_random = 13;
    CMissileGump* bolt = AttachMissile(MissileKind::Lightning, 0, EffectEnd{0, 1000, 1000, 0}, EffectEnd{}, 0, 0, 0,
                                       0, 0, 0);
    EXPECT_EQ(bolt->currentArt, 20003);
    EXPECT_EQ(bolt->gumpArt, 1);
    const GumpHandle handle(bolt);
    // Five updates leave the bolt alive, the sixth ends it, although the duration passed in is 0.
    for (int i = 0; i < 5; ++i) bolt->UpdateMissile();
    EXPECT_TRUE(handle);
    bolt->UpdateMissile();
    EXPECT_FALSE(handle);
}

TEST_F(StatusEffects, ScrollingShiftsFlightsAndANewViewCentreRemovesThem) {
    CMissileGump* effect = AttachMissile(MissileKind::Moving, 0x1000, EffectEnd{0, 1000, 1000, 0},
                                         EffectEnd{0, 1005, 1000, 0}, 5, 0, 1, 0, 0, 0);
    const int32_t x = effect->x;
    const int32_t tx = effect->targetScreenX;
    const double px = effect->positionX;
    // The exact place and the target's place must shift together with the whole-pixel one;
    // otherwise the flight would aim at a spot on the old view.
    ShiftMissileGumps(-22, 11);
    EXPECT_EQ(effect->x, x - 22);
    EXPECT_EQ(effect->targetScreenX, tx - 22);
    EXPECT_EQ(effect->positionX, px - 22);
    const GumpHandle handle(effect);
    DestroyAllMissileGumps();
    EXPECT_FALSE(handle);
}

}  // namespace

namespace {

// ---- Bars drawn from the sample install's art ----

constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }
// Five bits for each channel, red highest, so values run from 0 to 31. These are the colours of
// the sample install's art, and other art would need other constants.
constexpr uint16_t kBlueFill = Rgb(6, 10, 28);  // art 2054
constexpr uint16_t kEmptyFill = Rgb(8, 8, 8);   // art 2053 inside its rim
constexpr uint16_t kEmptyRim = Rgb(4, 3, 2);

// Keeps the fixture of the tests above, so clock, party and slots are reset for each test, and
// adds the sample install, opened once for the suite, so that bars draw real pixels.
class StatusBarPixels : public StatusEffects {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(WindowTest::Install::Open()); }
    static void TearDownTestSuite() { WindowTest::Install::Close(); }
    static uint16_t Overlay(CStatusGump* bar, int x, int y) {
        // Surface 2 holds what UpdateFields draws. The coordinates are not checked, so they must
        // lie inside the surface.
        const GumpSurface& s = *bar->surfaces[2].surface;
        return s.pixels[static_cast<size_t>(y * s.width + x)];
    }
};

TEST_F(StatusBarPixels, AnotherMobilesBarFillsItsShareOfTheWidthAndAnOverfullOneIsFull) {
    CMobile* mobile = MakeMobile(0xA00, 1001, 1000);
    CStatusGump* bar = OpenBar(mobile);
    std::snprintf(bar->record.name, sizeof bar->record.name, "Orla");
    struct Case {
        uint16_t hits, maxHits;
        int lastFilledColumn;
    };
    // A full bar runs from column 34 to 141. 120 of 100 is held at full, and a maximum of 0 must
    // count as full too instead of dividing by zero.
    for (const Case& c : {Case{50, 100, 86}, Case{120, 100, 141}, Case{7, 0, 141}}) {
        SCOPED_TRACE(c.hits);
        bar->record.hits = c.hits;
        bar->record.maxHits = c.maxHits;
        // The record has to be filled in first: the pixels change only with this call.
        bar->UpdateFields(1, 1, 1, 1);
        EXPECT_EQ(Overlay(bar, 34, 38), kBlueFill);
        EXPECT_EQ(Overlay(bar, c.lastFilledColumn, 38), kBlueFill);
        EXPECT_EQ(Overlay(bar, c.lastFilledColumn, 47), kBlueFill) << "rows y to y + 9";
        EXPECT_NE(Overlay(bar, c.lastFilledColumn, 48), kBlueFill);
        const uint16_t after = Overlay(bar, c.lastFilledColumn + 1, 40);
        // After a full bar the next column can be the rim of the empty art rather than its inside,
        // so either colour is accepted.
        EXPECT_TRUE(after == kEmptyFill || after == kEmptyRim) << "the empty bar beyond the fill";
    }
}

// Hits at half, mana full, stamina at a tenth: each row's fill ends at its own column.
void SetThreeBars(StatusRecord& r) {
    r.hits = 50;
    r.maxHits = 100;
    r.mana = r.maxMana = 80;
    r.stamina = 10;
    r.maxStamina = 100;
}

TEST_F(StatusBarPixels, ThePlayerOutsideAPartyHasThreeBlueRowsAt12And25And38) {
    CStatusGump* bar = OpenBar(g_player);
    std::snprintf(bar->record.name, sizeof bar->record.name, "Tester");
    SetThreeBars(bar->record);
    bar->UpdateFields();
    struct Row {
        int y, lastFilledColumn;
    };
    // Rows are 10 px high and 13 apart. Half ends at column 86, full at 141 and a tenth at 42.
    for (const Row& row : {Row{12, 86}, Row{25, 141}, Row{38, 42}}) {
        SCOPED_TRACE(row.y);
        EXPECT_EQ(Overlay(bar, 34, row.y), kBlueFill);
        EXPECT_EQ(Overlay(bar, row.lastFilledColumn, row.y + 9), kBlueFill) << "rows y to y + 9";
        // Mana is full, so there is no empty part beyond its fill to look at.
        if (row.lastFilledColumn < 141) {
            EXPECT_NE(Overlay(bar, row.lastFilledColumn + 1, row.y), kBlueFill);
        }
    }
    EXPECT_EQ(Overlay(bar, 34, 23), 0) << "nothing between the rows";
}

TEST_F(StatusBarPixels, APartyMembersRowsAreWhiteManaAndStaminaHuedAndGreyWhenAbsent) {
    constexpr uint16_t kWhite = Rgb(28, 28, 28);  // art 41, plain
    CMobile* orla = MakeMobile(0xA02, 1001, 1000);
    // Both are put in the table before the bar is made, so the bar is built in its party form from
    // the start, with rows at 20, 33 and 46.
    Join(0, g_player->serial, "Tester");
    Join(1, orla->serial, "Orla");
    CStatusGump* bar = OpenBar(orla);
    std::snprintf(bar->record.name, sizeof bar->record.name, "Orla");
    SetThreeBars(bar->record);
    bar->UpdateFields();
    EXPECT_EQ(Overlay(bar, 34, 20), kWhite) << "hits unhued without a bar state";
    EXPECT_EQ(Overlay(bar, 86, 20), kWhite);
    EXPECT_NE(Overlay(bar, 87, 20), kWhite) << "art 40 beyond the fill";
    // Mana is full, so its last column is coloured; stamina is at a tenth, so it is sampled at the
    // first column.
    const uint16_t mana = Overlay(bar, 141, 33);
    const uint16_t stamina = Overlay(bar, 34, 46);
    EXPECT_NE(mana, kWhite);
    EXPECT_NE(stamina, kWhite);
    EXPECT_NE(mana, stamina) << "hue indexes 1153 and 16";
    EXPECT_NE(Overlay(bar, 44, 46), stamina) << "the stamina fill ends at a tenth";
    EXPECT_NE(Overlay(bar, 34, 38), kBlueFill) << "not another mobile's row";

    orla->Release();
    // The record still holds the old values with stamina at a tenth. An absent member's rows are
    // nevertheless drawn full, which is why column 141 is grey in all three.
    bar->UpdateFields();
    const uint16_t grey = Overlay(bar, 141, 20);
    EXPECT_NE(grey, kWhite);
    EXPECT_NE(grey, 0);
    for (int y : {20, 33, 46})
        for (int x : {34, 141}) EXPECT_EQ(Overlay(bar, x, y), grey) << "full, hue 902: " << x << ", " << y;
}

TEST_F(StatusBarPixels, TheSheetDrawsANegativeResistanceLineTwoPixelsLeftAndGoldUnderEnergy) {
    CStatusGump* sheet = OpenBar(g_player, false);
    StatusRecord& r = sheet->record;
    std::snprintf(r.name, sizeof r.name, "Tester");
    r.armour = 5;
    r.fireResistance = -3;
    // Zero is the border case: it has to keep the normal x of 475, as only values below zero move
    // left.
    r.coldResistance = 0;
    r.poisonResistance = 12;
    // Negative on purpose, because the gold line takes its x from this line and must move to 473
    // with it.
    r.energyResistance = -1;
    r.extended1 = 70;
    for (int16_t& cap : r.extended2to5) cap = 70;
    r.gold = 1234;
    sheet->UpdateFields();
    const GumpSurface& overlay = *sheet->surfaces[2].surface;
    // What the resistance column must show, drawn on its own: "5/70" at 475, "-3/70" at 473, ..., the gold
    // at the energy line's x.
    GumpSurface expected(overlay.width, overlay.height, 0);
    struct Line {
        int x, y;
        const char* text;
    };
    // The expected lines are drawn with the same font and hue as the sheet, so the comparison
    // tests place and text, not the shape of the letters.
    for (const Line& line : {Line{475, 84, "5/70"}, Line{473, 101, "-3/70"}, Line{475, 116, "0/70"},
                             Line{475, 129, "12/70"}, Line{473, 143, "-1/70"}, Line{473, 173, "1234"}})
        DrawText(line.x, line.y, 1, 902, line.text, expected.Pixels(), expected.width,
                 GumpRect{0, 0, expected.width, expected.height});
    int lit = 0;
    int wrong = 0;
    // Only the right-hand part from 460, 70 is compared; the rest of the sheet holds other fields
    // that are not drawn here.
    for (int y = 70; y < overlay.height; ++y)
        for (int x = 460; x < overlay.width; ++x) {
            lit += expected.At(x, y) != 0 ? 1 : 0;
            wrong += overlay.At(x, y) != expected.At(x, y) ? 1 : 0;
        }
    // Two blank surfaces would also agree, so the expected one must have a fair number of pixels
    // set.
    EXPECT_GT(lit, 50) << "the sample font draws the lines";
    EXPECT_EQ(wrong, 0);
}

TEST_F(StatusBarPixels, ThePlayersBarDoubleClickedAtTheScreensEdgeOpensTheSheetOnScreen) {
    CStatusGump* bar = OpenBar(g_player, true);
    // If the sheet were no wider than the bar, the place by the edge would prove nothing.
    ASSERT_GT(bar->largeWidth, bar->smallWidth);
    // As a bar made at the mouse by the screen's corner: the sheet's saved place is the bar's.
    bar->x = bar->restoreX = GetScreenWidth() - bar->smallWidth - 1;
    bar->y = bar->restoreY = GetScreenHeight() - bar->smallHeight - 1;
    bar->OnLeftDown(5, 5);
    bar->OnLeftUp(5, 5);
    // The clock stands still between the clicks, so the second press falls at the same moment as
    // the first and makes a double click.
    bar->OnLeftDown(5, 5);
    bar->OnLeftUp(5, 5);
    EXPECT_FALSE(bar->IsSmall());
    EXPECT_GT(bar->width, bar->smallWidth);
    EXPECT_GE(bar->x, 0);
    // The art's own size is measured, not the window's, since a window's width can be rounded up
    // beyond its art.
    EXPECT_LE(bar->x + GumpArtWidth(bar->artId), GetScreenWidth()) << "the sheet's art inside the screen";
    EXPECT_LE(bar->y + GumpArtHeight(bar->artId), GetScreenHeight());
}

TEST_F(StatusBarPixels, AnAbsentMobilesBarShowsOnlyTheEmptyForm) {
    CMobile* mobile = MakeMobile(0xA01, 1001, 1000);
    CStatusGump* bar = OpenBar(mobile);
    std::snprintf(bar->record.name, sizeof bar->record.name, "Gone");
    // Full hits, so that a bar which went by the record alone would be blue along its whole width.
    bar->record.hits = bar->record.maxHits = 10;
    mobile->Release();
    bar->UpdateFields(1, 1, 1, 1);
    // Covers the full fill from 34 to 141 and one column beyond it; the assert stops at the first
    // blue column and names it.
    for (int x = 34; x < 143; ++x) ASSERT_NE(Overlay(bar, x, 40), kBlueFill) << x;
    EXPECT_NE(Overlay(bar, 40, 40), 0) << "the empty form, hued grey";
}

}  // namespace
