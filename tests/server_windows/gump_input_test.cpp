// Tests of server gump input: presses and releases on stacked buttons, check boxes, radio groups and page
// buttons, keys of entries, dragging, hover and tooltips, right clicks, the virtue double click and the
// server's close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_windows/new_item_prop_gump.h"
#include "net/feature_flags.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_positions.h"
#include "net/handlers/general_info_handlers.h"
#include "server_gump_fixture.h"
#include "world/player.h"

namespace ServerGumpTest {
namespace {

using GumpInput = ServerGumpFixture;

/// The button id of a captured reply (bytes 11-14), or -1 for something else.
int64_t ReplyButton(const std::vector<uint8_t>& packet) {
    // The size test comes first, so an empty or short packet is turned away before any byte is
    // read; index 14 needs at least 15 bytes.
    if (packet.size() < 15 || packet[0] != 0xB1) return -1;
    // The top byte is widened to 64 bits before its shift by 24, so an id with its highest bit set
    // stays positive and cannot be mistaken for the -1 above.
    return static_cast<int64_t>(packet[11]) << 24 | packet[12] << 16 | packet[13] << 8 | packet[14];
}

// The release may close the gump, so after a click that can send a reply the tests look at
// TopGumpList before they use the gump again.
void Click(GenericGump& gump, int px, int py) {
    gump.OnLeftDown(px, py);
    gump.OnLeftUp(px, py);
}

// Both buttons cover the same spot, so one press puts both in state 1. On release the one written
// first in the layout replies with 5, and the button with id 6 must not add a second packet.
TEST_F(GumpInput, StackedButtonsBothPressAndTheFirstReplyEndsThePass) {
    GenericGump* gump = Open("{button 0 0 102 103 1 0 5}{button 0 0 102 103 1 0 6}");
    // These pointers belong to the gump, so they are read only before the release that closes it.
    const std::vector<GGumpItem*> items = TopLevel(*gump);
    gump->OnLeftDown(2, 2);
    EXPECT_EQ(items[0]->state, 1);
    EXPECT_EQ(items[1]->state, 1);
    EXPECT_EQ(Pixel(*gump, 2, 2), kDownColour);
    gump->OnLeftUp(2, 2);
    ASSERT_EQ(capture.packets.size(), 1u);
    EXPECT_EQ(ReplyButton(capture.packets[0]), 5);
    // The gump went once the pass was over.
    EXPECT_EQ(TopGumpList, nullptr);
}

TEST_F(GumpInput, AReleaseOutsideSendsNothingAndRestoresTheUpArt) {
    GenericGump* gump = Open("{button 0 0 102 103 1 0 5}{gumppic 20 20 100}");
    gump->OnLeftDown(1, 1);
    // The release lands at the picture's corner, well away from the button pressed at the origin,
    // so the press is dropped and the button goes back to state 0.
    gump->OnLeftUp(21, 21);
    EXPECT_TRUE(capture.packets.empty());
    EXPECT_EQ(TopLevel(*gump)[0]->state, 0);
    EXPECT_EQ(Pixel(*gump, 1, 1), kUpColour);
}

TEST_F(GumpInput, GumpNinetyTwoThirtyTwoStaysOpenWithItsButtonHeld) {
    // The third argument is the gump id. With 9232 the reply for button 5 goes out as usual, but
    // the gump stays in the list and the button keeps state 1.
    GenericGump* gump = Open("{button 0 0 102 103 1 0 5}{button 10 0 102 103 1 0 0}", {}, 9232);
    Click(*gump, 1, 1);
    ASSERT_EQ(capture.packets.size(), 1u);
    EXPECT_EQ(TopGumpList, gump);
    EXPECT_EQ(TopLevel(*gump)[0]->state, 1);
    Click(*gump, 11, 1);  // button id 0 closes it
    EXPECT_EQ(TopGumpList, nullptr);
}

TEST_F(GumpInput, CheckBoxesToggleAndRadiosStayCheckedWithinTheirGroup) {
    // The first two radios stand outside any group, one checked and one not. The radio in group 1
    // also starts checked, so it would show at once if a click on radio 3 cleared radios beyond
    // its own set.
    GenericGump* gump = Open("{checkbox 0 0 104 105 0 1}{radio 10 0 104 105 1 2}{radio 20 0 104 105 0 3}"
                             "{group 1}{radio 30 0 104 105 1 4}");
    const std::vector<GGumpItem*> items = TopLevel(*gump);
    // The group is a top-level element of its own, the fourth here, and its radio is found among
    // its children.
    GGumpItem* grouped = Children(*items[3])[0];
    Click(*gump, 1, 1);
    EXPECT_EQ(items[0]->state, 1);
    EXPECT_EQ(Pixel(*gump, 1, 1), kOnColour);
    Click(*gump, 1, 1);
    EXPECT_EQ(items[0]->state, 0);
    Click(*gump, 11, 1);  // already checked: stays
    EXPECT_EQ(items[1]->state, 1);
    // Checking radio 3 clears radio 2 in the same click, so one of the pair stays set.
    Click(*gump, 21, 1);
    EXPECT_EQ(items[1]->state, 0);
    EXPECT_EQ(items[2]->state, 1);
    EXPECT_EQ(grouped->state, 1);  // another group
    // A release outside a check box changes nothing.
    gump->OnLeftDown(1, 1);
    gump->OnLeftUp(100, 100);
    EXPECT_EQ(items[0]->state, 0);
    // Toggling is local to the gump: none of these clicks sends a packet. The checked switches
    // travel later, inside a reply.
    EXPECT_TRUE(capture.packets.empty());
}

TEST_F(GumpInput, APageButtonInAGroupTurnsTheGroupsOwnPage) {
    // In this button the 0 after the art numbers makes it a page button and the 2 is its target
    // page; the reply buttons of the other tests have 1 there. Both group commands name group 5
    // and fill one element, which therefore has a child on page 1 and another on page 2.
    GenericGump* gump = Open("{page 1}{group 5}{button 0 0 102 103 0 2 0}{page 2}{group 5}{gumppic 0 10 101}");
    GGumpItem* group = TopLevel(*gump)[0];
    const std::vector<GGumpItem*> children = Children(*group);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(Pixel(*gump, 1, 11), 0xDEAD);  // not drawn yet: the surface ends above it
    Click(*gump, 1, 1);
    // Only the group's own page turns to 2. The gump stays on page 1, so elements outside the
    // group would keep showing.
    EXPECT_EQ(group->ownPage, 2);
    EXPECT_EQ(gump->currentPage, 1);
    EXPECT_EQ(Pixel(*gump, 1, 11), kRed);
    EXPECT_EQ(Pixel(*gump, 1, 1), 0);  // the button is hidden now
    // A top-level page button turns the gump's page.
    gump = Open("{button 0 0 102 103 0 3 0}{page 3}{gumppic 0 10 101}");
    Click(*gump, 1, 1);
    EXPECT_EQ(gump->currentPage, 3);
}

TEST_F(GumpInput, EntryKeysEditTheEndAndStopAt239) {
    GenericGump* gump = Open("{textentry 0 0 50 10 0 1 0}", {u"ab"});
    GGumpItem* entry = TopLevel(*gump)[0];
    // No press comes first: the entry takes keys as soon as the gump is open.
    gump->OnKey(u'c');
    gump->OnKey(0xE025);  // arrows do nothing
    gump->OnKey(0x263A);  // no glyph in the font
    EXPECT_EQ(entry->text, u"abc");
    // Key 8 and key 0xE02E each remove the last character: "abc" becomes "ab", then "a".
    gump->OnKey(8);
    gump->OnKey(0xE02E);
    EXPECT_EQ(entry->text, u"a");
    // One character is already there, so 238 of the 300 keys are taken and the other 62 are
    // ignored.
    for (int i = 0; i < 300; ++i) gump->OnKey(u'x');
    EXPECT_EQ(entry->text.size(), 239u);
    gump->OnKey(u' ');
    EXPECT_EQ(entry->text.size(), 239u);
    // Pressing an entry takes the focus.
    gump = Open("{textentry 0 0 50 10 0 1 0}{textentry 0 20 50 10 0 2 0}");
    const std::vector<GGumpItem*> entries = TopLevel(*gump);
    // The second entry starts at y 20, so y 25 is inside it. Its state becomes 1 and the first
    // entry's is 0, in step with focusedEntry.
    Click(*gump, 5, 25);
    EXPECT_EQ(gump->focusedEntry, entries[1]);
    EXPECT_EQ(entries[0]->state, 0);
    EXPECT_EQ(entries[1]->state, 1);
}

TEST_F(GumpInput, DraggingOnNoElementMovesAndRemembersAndBlocksReplacement) {
    GenericGump* gump = Open("{gumppic 0 0 101}{button 10 0 102 103 1 0 5}");
    gump->OnLeftDown(1, 1);
    // While the drag lasts the gump must not be closed or replaced; the release at the end lifts
    // this.
    EXPECT_FALSE(GenericGumpMayClose(gump));
    gump->OnMouseMove(6, 8);
    // The pointer went from (1, 1) to (6, 8), 5 right and 7 down, so the gump started at (10, 20).
    EXPECT_EQ(gump->x, 15);
    EXPECT_EQ(gump->y, 27);
    int32_t keptX = 0;
    int32_t keptY = 0;
    ASSERT_TRUE(LookupGumpPosition(7, &keptX, &keptY)) << "the move is remembered under the gump id";
    EXPECT_EQ(keptX, 15);
    EXPECT_EQ(keptY, 27);
    gump->OnLeftUp(6, 8);
    EXPECT_TRUE(GenericGumpMayClose(gump));
    // A press on a button holds it: the gump does not move and may close.
    gump->OnLeftDown(11, 1);
    EXPECT_TRUE(GenericGumpMayClose(gump));
    gump->OnMouseMove(30, 30);
    EXPECT_EQ(gump->x, 15);
    ASSERT_TRUE(LookupGumpPosition(7, &keptX, &keptY));
    EXPECT_EQ(keptX, 15) << "a press on a button remembers nothing";
}

TEST_F(GumpInput, RightClicksCloseClosableGumpsWithReplyZero) {
    GenericGump* gump = Open("{gumppic 0 0 101}");
    gump->OnRightUp(1, 1);
    ASSERT_EQ(capture.packets.size(), 1u);
    EXPECT_EQ(ReplyButton(capture.packets[0]), 0);
    EXPECT_EQ(TopGumpList, nullptr);
    gump = Open("{noclose}{gumppic 0 0 101}");
    gump->OnRightUp(1, 1);
    EXPECT_EQ(TopGumpList, gump);
    // The right click left this gump open, so it is deleted by hand; otherwise TopGumpList could
    // not be null below.
    delete gump;
    Open("{gumppic 0 0 101}", {}, 7, 0)->OnRightUp(1, 1);  // serial 0: gone without a word
    EXPECT_EQ(TopGumpList, nullptr);
    // This is still the packet of the first gump: neither the refused close nor the gump with
    // serial 0 added one.
    EXPECT_EQ(capture.packets.size(), 1u);
}

// The noclose flag holds off CloseClosableGumps but not CloseGumpsOnServerRequest, while nodispose
// holds off both. Each gump that goes sends a reply, so the count rises from 1 to 2.
TEST_F(GumpInput, BulkClosersFollowTheDisposableAndClosableFlags) {
    Open("{gumppic 0 0 101}", {}, 1);
    Open("{noclose}{gumppic 0 0 101}", {}, 2);
    Open("{nodispose}{gumppic 0 0 101}", {}, 3);
    CloseClosableGumps();
    ASSERT_EQ(capture.packets.size(), 1u);
    // Bytes 7-10 of a reply hold the gump id, high byte first, so index 10 is its lowest byte.
    EXPECT_EQ(capture.packets[0][10], 1);  // gump id 1 replied and went
    EXPECT_EQ(FindGenericGumpById(1), nullptr);
    EXPECT_NE(FindGenericGumpById(2), nullptr);
    EXPECT_NE(FindGenericGumpById(3), nullptr);
    CloseGumpsOnServerRequest();
    EXPECT_EQ(FindGenericGumpById(2), nullptr);
    EXPECT_NE(FindGenericGumpById(3), nullptr);
    EXPECT_EQ(capture.packets.size(), 2u);
}

TEST_F(GumpInput, TheServerClosesByGumpIdWithoutAReply) {
    // Two gumps share this id, and the single packet has to remove both.
    Open("{gumppic 0 0 101}", {}, 0x11223344);
    Open("{gumppic 0 0 101}", {}, 0x11223344);
    Open("{gumppic 0 0 101}", {}, 5);
    const std::vector<uint8_t> close = {0xBF, 0x00, 0x0D, 0x00, 0x04, 0x11, 0x22, 0x33, 0x44, 0, 0, 0, 9};
    HandleGeneralInformation(PacketView{close.data(), static_cast<uint32_t>(close.size())});
    EXPECT_EQ(FindGenericGumpById(0x11223344), nullptr);
    EXPECT_NE(FindGenericGumpById(5), nullptr);
    EXPECT_TRUE(capture.packets.empty());
    // Cut short, or another sub-command: nothing closes.
    const std::vector<uint8_t> cut = {0xBF, 0x00, 0x0B, 0x00, 0x04, 0, 0, 0, 5, 0, 0};
    // The gump id 5 is complete in this packet and just the last two bytes are gone, so it is
    // refused for its length and not for want of an id.
    HandleGeneralInformation(PacketView{cut.data(), static_cast<uint32_t>(cut.size())});
    const std::vector<uint8_t> other = {0xBF, 0x00, 0x0D, 0x00, 0x05, 0, 0, 0, 5, 0, 0, 0, 0};
    HandleGeneralInformation(PacketView{other.data(), static_cast<uint32_t>(other.size())});
    EXPECT_NE(FindGenericGumpById(5), nullptr);
}

TEST_F(GumpInput, HoverEntersOnceAndLeavesWithHiddenProperties) {
    GenericGump* gump = Open("{gumppic 0 0 101}{itemproperty 99}{gumppic 20 0 101}");
    ResetItemPropState();
    SetCharacterListFlags(0x28);
    gump->OnMouseOver(1, 1);
    gump->OnMouseOver(1, 1);  // the same position: nothing
    gump->OnMouseOver(2, 1);
    uint32_t shown = 1;
    uint32_t preparing = 0;
    GetItemPropSerials(&shown, &preparing);
    EXPECT_EQ(preparing, 99u) << "the property's object is waited for";
    // The pointer moves on to the second picture, which has no property, so the first one is left.
    gump->OnMouseOver(21, 1);
    GetItemPropSerials(&shown, nullptr);
    EXPECT_EQ(shown, 0u) << "leaving the property hides it";
    SetCharacterListFlags(0);
    ResetItemPropState();
    // An element that was left has hoverX back at -1; the one under the pointer keeps its last
    // position.
    EXPECT_EQ(TopLevel(*gump)[0]->hoverX, -1);
    EXPECT_EQ(TopLevel(*gump)[1]->hoverX, 21);
}

TEST_F(GumpInput, TooltipsComeFromTheFirstElementWithANumber) {
    // Three pictures lie on the same spot. The first has no number and is passed over, so 1000 on
    // the second wins over 1001 on the third.
    GenericGump* gump = Open("{gumppic 0 0 101}{gumppic 0 0 101}{tooltip 1000}{gumppic 0 0 101}{tooltip 1001}");
    const std::vector<GGumpItem*> items = TopLevel(*gump);
    const CWideString text = gump->GetTooltipText(1, 1);
    EXPECT_EQ(std::u16string(text.c_str()), items[1]->tooltipText);
    // The texts must be filled and different, or the comparison above could pass with the wrong
    // element.
    EXPECT_FALSE(items[1]->tooltipText.empty());
    EXPECT_NE(items[1]->tooltipText, items[2]->tooltipText);
}

TEST_F(GumpInput, AVirtueDoubleClickSendsItsOwnReply) {
    // The reply carries the player's serial in bytes 3-6, so a player has to exist before the
    // double click.
    CreatePlayerObject(0x0A0B0C0D);
    GenericGump* gump = Open("{gumppic 0 0 110 class=VirtueGumpItem}");
    gump->OnLeftDown(1, 1);
    Clock() += 600;  // too slow for a double click
    gump->OnLeftDown(1, 1);
    EXPECT_TRUE(capture.packets.empty());
    // The slow second press starts a new pair, so the third press, 300 after it, completes a
    // double click.
    Clock() += 300;
    gump->OnLeftDown(1, 1);
    ASSERT_EQ(capture.packets.size(), 1u);
    // Bytes 7-10 hold 0x1CD and not the gump's own id 7, and bytes 11-14 hold 0x6E, which is 110,
    // the picture's number in the layout.
    const std::vector<uint8_t> expected = {0xB1, 0x00, 0x0F, 0x0A, 0x0B, 0x0C, 0x0D, 0x00, 0x00,
                                           0x01, 0xCD, 0x00, 0x00, 0x00, 0x6E};
    EXPECT_EQ(capture.packets[0], expected);
    gump->OnLeftUp(1, 1);
    EXPECT_EQ(TopGumpList, gump);
    DeletePlayerObject();
}

}  // namespace
}  // namespace ServerGumpTest
