// Tests of the server gump layout language: keywords and their arguments, pages and groups, the "@"
// arguments, tooltips, the tab ring and focus, the position memory and the placeholders it calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/legacy/def_tables.h"
#include "base/log.h"
#include "game_windows/new_item_prop_gump.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_positions.h"
#include "gumps/html_box.h"
#include "net/feature_flags.h"
#include "server_gump_fixture.h"
#include "world/property_requests.h"

namespace ServerGumpTest {
namespace {

using LayoutTest = ServerGumpFixture;

/// One element in words: kind, page, group, rectangle, the first art and the hue.
std::string Describe(const GGumpItem& item) {
    // This is the form the keyword table compares with: "1 p2 g0 (1,2 4x3) a100 h0" is an element
    // of kind 1 on page 2 and group 0, at 1,2, 4 wide and 3 high, with art 100 and hue 0. A blank
    // or bracket changed here breaks the expected strings below.
    return std::to_string(item.kind) + " p" + std::to_string(item.page) + " g" + std::to_string(item.group) + " (" +
           std::to_string(item.x) + "," + std::to_string(item.y) + " " + std::to_string(item.width) + "x" +
           std::to_string(item.height) + ") a" + std::to_string(item.art1) + " h" + std::to_string(item.hue);
}

// One row of the keyword table. The name becomes part of a googletest name, so it has to be unique
// in the table and free of blanks and punctuation.
struct KeywordCase {
    const char* name;
    const char* layout;
    std::vector<std::string> expected;  ///< the top-level elements described
};

// Joins the server gump fixture with googletest's parameter, so that the one test body below runs
// once for each row, with a new fixture object each time.
class KeywordTable : public LayoutTest, public testing::WithParamInterface<KeywordCase> {};

TEST_P(KeywordTable, MakesTheseElements) {
    // Layouts refer to these four text lines by number, counted from 0: the row whose text command
    // ends in 3 gets "de", and that line gives the element its 14x20.
    GenericGump* gump = Open(GetParam().layout, {u"abc", u"", u"x", u"de"});
    std::vector<std::string> described;
    for (GGumpItem* item : TopLevel(*gump)) described.push_back(Describe(*item));
    // Comparing whole lists checks the number and the order of the elements too, so a command that
    // makes one element too many fails its row.
    EXPECT_EQ(described, GetParam().expected);
}

// Some numbers explained: 4294967297 is 2^32 + 1, so its low 32 bits read 1, and its negative
// reads -1. In "6,9" the 6 is the graphic and the 9 its hue. With hue 33 tilepichue makes kind 16,
// with hue 0 it makes kind 2 as tilepic does. Cropped text of 30 x 10 becomes 32 x 12, and an
// entry of 20 x 8 becomes 22 x 10.
const KeywordCase kKeywordCases[] = {
    {"CapitalsAreTheSameKeyword", "{PAGE 2}{gumppic 1 2 100}", {"1 p2 g0 (1,2 4x3) a100 h0"}},
    {"NoBlankIsAnotherKeyword", "{page2}{gumppic 1 2 100}", {"1 p0 g0 (1,2 4x3) a100 h0"}},
    {"HueOptionIsCaseSensitive", "{gumppic 0 0 100 HUE=5}{gumppic 0 0 100 hue=5 other}",
     {"1 p0 g0 (0,0 4x3) a100 h0", "1 p0 g0 (0,0 4x3) a100 h5"}},
    {"FewerThanThreeWordsMakeNoPicture", "{gumppic 0 0}", {}},
    {"LastCommandRunsWithoutItsBrace", "{text 1 2 0 3", {"4 p0 g0 (1,2 14x20) a0 h0"}},
    {"TextOutsideBracesAndUnknownKeywordsAreSkipped", "junk{ nothing 1 2}{  gumppichued 3 4 101 33  }",
     {"1 p0 g0 (3,4 4x3) a101 h33"}},
    {"MissingNumbersReadZero", "{checkbox 5}", {"6 p0 g0 (5,0 0x0) a0 h0"}},
    {"NumbersBeyond32BitsKeepTheLowBits", "{gumppic 4294967297 -4294967297 100}", {"1 p0 g0 (1,-1 4x3) a100 h0"}},
    {"PartialHuePicture", "{gumppicphued 0 0 100 7}", {"15 p0 g0 (0,0 4x3) a100 h7"}},
    {"TileHueZeroIsAPlainTile", "{tilepichue 1 1 5 0}{tilepichue 1 1 5 33}{tilepic 2 2 6,9}",
     {"2 p0 g0 (1,1 3x2) a5 h0", "16 p0 g0 (1,1 3x2) a5 h33", "2 p0 g0 (2,2 3x2) a6 h9"}},
    {"CroppedTextAndEntriesAddTwo", "{croppedtext 1 2 30 10 4 0}{textentry 0 0 20 8 5 1 0}",
     {"9 p0 g0 (1,2 32x12) a4 h0", "8 p0 g0 (0,0 22x10) a5 h0"}},
    {"SwitchesTakeTheirArtSize", "{radio 1 1 104 105 1 9}{button 2 2 102 103 1 0 3}",
     {"7 p0 g0 (1,1 5x5) a104 h0", "5 p0 g0 (2,2 6x4) a102 h0"}},
    {"PanelsCheckersTilesAndParts",
     "{resizepic 1 2 200 30 40}{checkertrans 3 4 5 6}{gumppictiled 5 6 7 8 120}{picinpic 1 1 120 1 0 2 2}",
     {"3 p0 g0 (1,2 30x40) a200 h0", "11 p0 g0 (3,4 5x6) a0 h0", "12 p0 g0 (5,6 7x8) a120 h0",
      "14 p0 g0 (1,1 2x2) a120 h0"}},
    {"MissingArtIsZeroByZero", "{gumppic 0 0 999}{tilepic 0 0 999}", {"1 p0 g0 (0,0 0x0) a999 h0", "2 p0 g0 (0,0 0x0) a999 h0"}},
};
// The generator puts the row's own name into the test name; without it googletest would number the
// rows.
INSTANTIATE_TEST_SUITE_P(Keywords, KeywordTable, testing::ValuesIn(kKeywordCases),
                         [](const testing::TestParamInfo<KeywordCase>& info) { return info.param.name; });

TEST_F(LayoutTest, ClassOptionMakesAVirtueItemWhateverItsCase) {
    // Both pictures have art 110 and differ by the class word, so the dynamic casts show that the
    // word alone selects the made type. The hue that follows the class word is still read.
    GenericGump* gump = Open("{gumppic 0 0 110 class=VIRTUEGUMPITEM hue=2403}{gumppic 0 0 110 class=Other}");
    const std::vector<GGumpItem*> items = TopLevel(*gump);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_NE(dynamic_cast<VirtueGumpItem*>(items[0]), nullptr);
    EXPECT_EQ(items[0]->hue, 2403);
    EXPECT_EQ(dynamic_cast<VirtueGumpItem*>(items[1]), nullptr);
}

TEST_F(LayoutTest, ElementsBeforeTheFirstPageShowOnEveryPage) {
    GenericGump* gump = Open("{gumppic 0 0 100}{page 1}{gumppic 0 0 101}{page 2}{gumppic 0 0 102}");
    const std::vector<GGumpItem*> items = TopLevel(*gump);
    ASSERT_EQ(items.size(), 3u);
    // Page 3 has no elements of its own, so only the picture made before the first page command,
    // which is on page 0, is active there.
    for (int page : {1, 2, 3}) {
        // The gump's page is moved together with the argument, so the two agree at each check.
        gump->currentPage = page;
        EXPECT_TRUE(items[0]->IsActive(page));
        EXPECT_EQ(items[1]->IsActive(page), page == 1);
        EXPECT_EQ(items[2]->IsActive(page), page == 2);
    }
}

TEST_F(LayoutTest, AGroupNumberFindsItsFirstGroupElementInTreeOrder) {
    // Both pictures go under the first group element; the second group element stays empty.
    GenericGump* gump = Open("{group 5}{gumppic 0 0 100}{endgroup}{group 5}{gumppic 0 0 101}");
    std::vector<GGumpItem*> items = TopLevel(*gump);
    ASSERT_EQ(items.size(), 2u);
    // The second {group 5} made its own element at the top level, yet art 101 went where the
    // number 5 is found first: after art 100 under items[0].
    ASSERT_EQ(Children(*items[0]).size(), 2u);
    EXPECT_EQ(Children(*items[0])[1]->art1, 101);
    EXPECT_TRUE(Children(*items[1]).empty());

    // A group element made later can come first in tree order: it then takes the group's elements.
    gump = Open("{group 1}{endgroup}{group 2}{endgroup}{group 1}{group 2}{gumppic 0 0 100}");
    // The trace: items[0] is the first group 1, items[1] the first group 2, items[2] the second
    // group 1. The last {group 2} is an element of group 1, so it hangs under items[0]. Walking
    // the tree from the top now meets that nested group 2 before items[1], and the picture goes
    // into it.
    items = TopLevel(*gump);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(Children(*items[2]).empty());
    ASSERT_EQ(Children(*items[0]).size(), 1u);
    GGumpItem* nested = Children(*items[0])[0];
    EXPECT_EQ(nested->group, 2);
    ASSERT_EQ(Children(*nested).size(), 1u);
    EXPECT_EQ(Children(*nested)[0]->art1, 100);
    EXPECT_TRUE(Children(*items[1]).empty());

    // An element of a group that has no group element is not made.
    gump = Open("{group 3}{endgroup}{page 1}{gumppic 0 0 100}");
    EXPECT_EQ(TopLevel(*gump).size(), 2u);
}

TEST_F(LayoutTest, TextLinesOutsideTheListAreEmpty) {
    // Four lines are given, so numbers 0 to 3 exist. The commands ask for -1, 4, 9 and 7: one
    // below the list, one just past its end and two far past it. The elements are still made, with
    // empty texts.
    GenericGump* gump = Open("{text 0 0 0 -1}{text 0 0 0 4}{textentrylimited 0 0 9 9 0 1 9 -5}{htmlgump 0 0 5 5 7 0 0}",
                             {u"a", u"b", u"c", u"d"});
    const std::vector<GGumpItem*> items = TopLevel(*gump);
    ASSERT_EQ(items.size(), 4u);
    for (GGumpItem* item : items) EXPECT_TRUE(item->text.empty());
    EXPECT_EQ(items[2]->value, 0);  // a negative limit counts as 0
    EXPECT_EQ(static_cast<GGumpHTMLItem*>(items[3])->view.Get(), nullptr);  // no text, no view
}

TEST_F(LayoutTest, CommandsAreCutAt1023CharactersAndTheTileWordAt63) {
    // The blanks push "hue=4" beyond the 1023 characters kept, so the first picture has no hue.
    // The second picture shows that reading goes on after the real closing brace and not at the
    // cut.
    const std::string padding(1100, ' ');
    GenericGump* gump = Open("{gumppic 1 1 100" + padding + "hue=4}{gumppic 2 2 100}");
    std::vector<GGumpItem*> items = TopLevel(*gump);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->hue, 0);
    EXPECT_EQ(items[1]->x, 2);
    // The 5 and its 62 zeros make exactly 63 characters, so the comma is the first one dropped.
    // Only the hue is checked, as the graphic itself is far beyond 32 bits.
    gump = Open("{tilepic 0 0 5" + std::string(62, '0') + ",7}");
    items = TopLevel(*gump);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->hue, 0);  // the comma lies beyond the 63 characters kept
}

// A layout with one HTML element, and the box flags and text colour its last two numbers should
// lead to.
struct HtmlCase {
    const char* layout;
    uint32_t style;
    int32_t colour;
};
class HtmlStyles : public LayoutTest, public testing::WithParamInterface<HtmlCase> {};

TEST_P(HtmlStyles, FollowTheBackgroundAndScrollbarFlags) {
    GenericGump* gump = Open(GetParam().layout, {u"hello"});
    const std::vector<GGumpItem*> items = TopLevel(*gump);
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(items[0]->IsHtml());
    const HTMLBox* view = static_cast<GGumpHTMLItem*>(items[0])->view.Get();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->flags, GetParam().style);
    EXPECT_EQ(view->textColour, GetParam().colour);
    EXPECT_EQ(std::u16string(view->text.c_str()), u"hello");
    // The box repeats the element's place from the layout (x 3, width 40) and hangs on the gump
    // itself, not on the element.
    EXPECT_EQ(view->x, 3);
    EXPECT_EQ(view->width, 40);
    EXPECT_EQ(view->parent, gump);
}
// The last two numbers are the background and scrollbar flags. 0x2002 is in all four results; 0x80
// is added when the background is 0, and 4 when the scrollbar is 0. So "0 0" gives 0x2002 + 0x80 +
// 4 = 0x2086. The colour is 0x7BDE just for a scrollbar without a background, and 1 in the other
// three.
INSTANTIATE_TEST_SUITE_P(Html, HtmlStyles,
                         testing::Values(HtmlCase{"{htmlgump 3 4 40 20 0 1 0}", 0x2006, 1},
                                         HtmlCase{"{htmlgump 3 4 40 20 0 0 1}", 0x2082, 0x7BDE},
                                         HtmlCase{"{htmlgump 3 4 40 20 0 0 0}", 0x2086, 1},
                                         HtmlCase{"{htmlgump 3 4 40 20 0 1 1}", 0x2002, 1}));

TEST_F(LayoutTest, ArgumentTextsDropEmptyPiecesAndEndWithAnEmptyOne) {
    // Each piece that is kept gets a tab after it. The empty piece between "@@" is dropped, while
    // the closing "@" adds one more tab: "@a@@b@" ends in two tabs, "@a@b" in one. Words before
    // the first "@" are no arguments, so a lone number gives an empty text.
    EXPECT_EQ(GumpArgumentText("0 0 100 20 0 0 0 1060000 @a@@b@"), u"a\tb\t\t");
    EXPECT_EQ(GumpArgumentText("0 0 100 20 0 0 0 1060000 @a@b"), u"a\tb\t");
    EXPECT_EQ(GumpArgumentText("1060000"), u"");
}

TEST_F(LayoutTest, SevenWordsOfXmfhtmltokStopTheParseAndTheGumpStillOpens) {
    // Seven numbers follow the keyword and eight are needed. The first picture stays, the one
    // after the bad command is not made, and the gump opens with what it has.
    GenericGump* gump = Open("{gumppic 0 0 100}{xmfhtmltok 0 0 100 20 0 0 0}{gumppic 0 0 101}");
    // The log keeps its last line for this check, so it is read before anything else can log. The
    // text is compared exactly, including the two blanks after the keyword.
    EXPECT_STREQ(LogInternal::LastLine(),
                 "GenericGump::Create - xmfhtmltok  properties.size() < 8 (Verify using Rect instead of Coords).");
    EXPECT_EQ(TopLevel(*gump).size(), 1u);
    EXPECT_EQ(TopGumpList, gump);
}

TEST_F(LayoutTest, TooltipsJoinWithBreaksAndTakeTheirNumberFromAnArgument) {
    // The first tooltip comes before any element and has nothing to belong to. The other two go to
    // the picture: 1001 directly, and 1002 out of the argument between the "@" signs, which
    // replaces 1076226 as the number.
    GenericGump* gump = Open("{tooltip 1000}{gumppic 0 0 100}{tooltip 1001}{tooltip 1076226 @1002@}");
    const std::vector<GGumpItem*> items = TopLevel(*gump);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->tooltipNumber, 1002);
    // Exactly one break means two joined pieces, so tooltip 1000 left nothing in the text.
    const size_t breakAt = items[0]->tooltipText.find(u"<BR>");
    ASSERT_NE(breakAt, std::u16string::npos);
    EXPECT_EQ(items[0]->tooltipText.find(u"<BR>", breakAt + 1), std::u16string::npos);
}

TEST_F(LayoutTest, ATooltipTextStopsGrowingAtTheMostATooltipShows) {
    std::string layout = "{gumppic 0 0 100}";
    // The 999 breaks between these pieces alone come to 3996 characters, so the text is full long
    // before the loop's tooltips run out, whatever the length of text 1001.
    for (int i = 0; i < 1000; ++i) layout += "{tooltip 1001}";
    layout += "{tooltip 1002}";
    GenericGump* gump = Open(layout);
    const GGumpItem* item = TopLevel(*gump)[0];
    EXPECT_EQ(item->tooltipText.size(), 2047u);
    // The last tooltip finds no room for its text, but its number still replaces the earlier one.
    EXPECT_EQ(item->tooltipNumber, 1002);
}

TEST_F(LayoutTest, OpenServerGumpsShareOnePixelBudgetAndANewcomerPastItIsRefused) {
    // Each gump reaches 4096 x 4096 on its second page: a whole number of them fill the budget exactly.
    const std::string large = "{page 2}{checkertrans 0 0 4096 4096}";
    // 4096 x 4096 is 16777216 pixels. The count is made in 64 bits, so that multiples of it cannot
    // overflow.
    constexpr int64_t kLargePixels = int64_t{4096} * 4096;
    // The test needs the budget to be filled to the last pixel: with a remainder left over, the
    // small gump below would still find room and open.
    static_assert(GenericGump::kPixelBudget % kLargePixels == 0);
    std::vector<GenericGump*> open;
    for (int i = 0; i < GenericGump::kPixelBudget / kLargePixels; ++i) {
        open.push_back(Open(large));
        ASSERT_NE(open.back(), nullptr) << i;
        // The panel is on page 2, so the gump shows width 1 at first. Its pixels are counted all
        // the same, which means that the budget looks at the largest page and not at the one
        // shown.
        EXPECT_EQ(open.back()->width, 1) << "the first page draws nothing";
    }
    EXPECT_EQ(Open(large), nullptr);
    EXPECT_EQ(Open("{gumppic 0 0 100}"), nullptr) << "not even a small one";
    EXPECT_NE(std::string(LogInternal::LastLine()).find("not opened"), std::string::npos);
    EXPECT_EQ(TopGumpList, open.back()) << "the refused gumps are gone";
    // A closed gump gives its pixels back.
    delete open.front();
    // Deleting one large gump frees exactly the room for another, so this opening depends on the
    // delete just before it.
    EXPECT_NE(Open(large), nullptr);
}

TEST_F(LayoutTest, OpenServerGumpsStopAtTheirNumberHoweverSmall) {
    std::vector<GenericGump*> open;
    // The picture is 4 x 3, so a gump here takes up very little of the pixel budget; what refuses
    // the next one is the number of open gumps.
    for (int i = 0; i < GenericGump::kMostOpen; ++i) {
        open.push_back(Open("{gumppic 0 0 100}"));
        ASSERT_NE(open.back(), nullptr) << i;
    }
    EXPECT_EQ(Open("{gumppic 0 0 100}"), nullptr);
    EXPECT_NE(std::string(LogInternal::LastLine()).find("not opened"), std::string::npos);
    EXPECT_EQ(TopGumpList, open.back()) << "the refused gump is gone";
    // A closed gump gives its place back.
    delete open.front();
    EXPECT_NE(Open("{gumppic 0 0 100}"), nullptr);
}

TEST_F(LayoutTest, ItemPropertiesAreRequestedAndMasterGumpsRecorded) {
    // The queue is shared by the whole program. It is emptied before the layout, so that only this
    // test's requests are counted, and emptied again after the check.
    GetPropertyRequestQueue() = PropertyRequestQueue();
    // The first itemproperty has no element before it and requests nothing; 1234 belongs to the
    // picture and is queued. The last argument is the gump id, which the mastergump command ties
    // to 99.
    Open("{itemproperty 77}{gumppic 0 0 100}{itemproperty 1234}{mastergump 99}", {}, 42);
    std::vector<uint32_t> queued;
    for (const auto& [serial, sent] : GetPropertyRequestQueue().requests) queued.push_back(serial);
    EXPECT_EQ(queued, std::vector<uint32_t>{1234});
    GetPropertyRequestQueue() = PropertyRequestQueue();
    EXPECT_EQ(ServerGumpKey(42), 99u) << "gump 42 keeps its positions under its master";
    // Creation takes the position remembered under the gump id when its x is not -1.
    RememberGumpPosition(43, 120, 140);
    const GenericGump* moved = Open("{gumppic 0 0 100}", {}, 43);
    EXPECT_EQ(moved->x, 120);
    EXPECT_EQ(moved->y, 140);
    // With x at -1 the whole remembered position is passed over: y 140 is ignored too, and the
    // gump stays at the 10,20 it was opened with. Id 44 is used because 43 already has a position.
    RememberGumpPosition(44, -1, 140);
    const GenericGump* stays = Open("{gumppic 0 0 100}", {}, 44);
    EXPECT_EQ(stays->x, 10);
    EXPECT_EQ(stays->y, 20);
}

TEST_F(LayoutTest, TheFirstEntryHasTheFocusAndTabRunsTheRing) {
    // The picture between the two entries shows that the ring links entries only: items[0] leads
    // to items[2], and items[2] back to items[0].
    GenericGump* gump = Open("{textentry 0 0 50 10 0 1 0}{gumppic 0 30 100}{textentry 0 40 50 10 0 2 1}");
    const std::vector<GGumpItem*> items = TopLevel(*gump);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(FocusGump, gump);
    EXPECT_EQ(gump->focusedEntry, items[0]);
    EXPECT_EQ(items[0]->state, 1);
    EXPECT_EQ(items[0]->nextEntry, items[2]);
    EXPECT_EQ(items[2]->nextEntry, items[0]);
    // Key 9 is Tab. The mark has to move along with the focus: the entry left goes to state 0 and
    // the new one to 1, while the gump keeps the keyboard.
    gump->OnKey(9);
    EXPECT_EQ(gump->focusedEntry, items[2]);
    EXPECT_EQ(items[0]->state, 0);
    EXPECT_EQ(items[2]->state, 1);
    EXPECT_EQ(FocusGump, gump);
    gump->OnKey(9);
    EXPECT_EQ(gump->focusedEntry, items[0]);
    // Enter commits the focus: the entry loses its mark.
    gump->OnKey(13);
    EXPECT_EQ(gump->focusedEntry, nullptr);
    EXPECT_EQ(items[0]->state, 0);
    // A single entry has no ring.
    gump = Open("{textentry 0 0 50 10 0 1 0}");
    // With one entry the link is null and does not point back to the entry itself, so code that
    // follows the ring has to check for null.
    EXPECT_EQ(TopLevel(*gump)[0]->nextEntry, nullptr);
}

TEST_F(LayoutTest, FlagsAndTheCloseWithAllAnswer) {
    GenericGump* gump = Open("{gumppic 0 0 100}");
    EXPECT_EQ(gump->movable, 1);
    EXPECT_TRUE(gump->CloseWithAll());
    EXPECT_STREQ(gump->kindName, "generic gump");
    EXPECT_EQ(gump->x, 10);
    EXPECT_EQ(gump->y, 20);
    // The three words come in one layout, so the checks below show their joint result; they do not
    // tell which word makes CloseWithAll refuse.
    gump = Open("{nodispose}{nomove}{noclose}{gumppic 0 0 100}");
    EXPECT_EQ(gump->movable, 0);
    EXPECT_EQ(gump->closable, 0);
    EXPECT_FALSE(gump->CloseWithAll());
    // The default gump of derived windows: nothing set but page 1.
    GenericGump plain;
    EXPECT_EQ(plain.currentPage, 1);
    EXPECT_EQ(plain.serial, 0u);
    // One sum checks three flags at once: as they hold 0 or 1, it is 0 only when all three are.
    EXPECT_EQ(plain.movable + plain.closable + plain.disposable, 0);
}

TEST_F(LayoutTest, TileGraphicsPassThroughTheArtAliasTable) {
    // Graphic 7 has no art; its art id 0x4007 is aliased to graphic 5 with hue 9.
    ArtTable_TileArt table;
    // Item art ids are the graphic plus 0x4000, so the table is asked for 0x4007 and its answer
    // 0x4005 becomes graphic 5 again.
    table.Store(0x4007, DefAliasEntry{{0x4005}, 9});
    ArtTable_TileArt* const saved = DefTables.art;
    DefTables.art = &table;
    // The alias changes the graphic in all four commands, but its hue 9 counts only where the
    // layout names none: "7,4" keeps 4 and tilepichue keeps 3. The tile button's graphic, the 7
    // after its seventh number, goes through the table as well.
    GenericGump* gump = Open("{tilepic 0 0 7}{tilepic 0 0 7,4}{tilepichue 0 0 7 3}{buttontileart 0 0 102 103 1 0 1 7 0 0 0}");
    const std::vector<GGumpItem*> items = TopLevel(*gump);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(Describe(*items[0]), "2 p0 g0 (0,0 3x2) a5 h9");  // the alias's hue when none is given
    EXPECT_EQ(items[1]->hue, 4);
    EXPECT_EQ(Describe(*items[2]), "16 p0 g0 (0,0 3x2) a5 h3");
    EXPECT_EQ(items[3]->sourceYOrTile, 5);
    DefTables.art = saved;
}

TEST_F(LayoutTest, NoInputTilePicturesShowNoProperties) {
    // The keyword works as a switch: the first one turns input off for the tile after it, the
    // second turns it on again. Both tiles carry a serial, 5 and 6, so only the input flag
    // separates them.
    GenericGump* gump = Open("{echandleinput}{tilepic 0 0 5}{itemproperty 5}{echandleinput}{tilepic 0 5 5}"
                             "{itemproperty 6}");
    const std::vector<GGumpItem*> items = TopLevel(*gump);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->inputEnabled, 0);
    EXPECT_EQ(items[1]->inputEnabled, 1);
    // The property state and the list flags are global. They are set up here for this test and put
    // back at its end, so that later tests start without them.
    ResetItemPropState();
    SetCharacterListFlags(0x28);
    uint32_t shown = 0;
    uint32_t preparing = 0;
    // The tiles are 3 x 2 at 0,0 and 0,5, so 1,1 lies on the first and 1,6 on the last row of the
    // second. Serial 5 is not prepared, serial 6 is.
    gump->OnMouseOver(1, 1);
    GetItemPropSerials(&shown, &preparing);
    EXPECT_EQ(preparing, 0u);
    gump->OnMouseOver(1, 6);
    GetItemPropSerials(&shown, &preparing);
    EXPECT_EQ(preparing, 6u);
    SetCharacterListFlags(0);
    ResetItemPropState();
}

}  // namespace
}  // namespace ServerGumpTest
