// Tests of server gump drawing, headless: every element kind from hand-made arts and the fixture font, hue
// rows, the outline, cropping, the virtue label, the surface's size and cap, and 565.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "gumps/html_box.h"
#include "render/colors.h"
#include "render/text/gump_art.h"
#include "render/text/unicode_text.h"
#include "server_gump_fixture.h"

namespace ServerGumpTest {
namespace {

using GumpDrawing = ServerGumpFixture;

TEST_F(GumpDrawing, PicturesPlainAndHued) {
    GenericGump* gump = Open("{gumppic 0 0 100}{gumppichued 10 0 100 33}{gumppicphued 20 0 101 33}"
                             "{gumppicphued 30 0 100 33}{gumppic 40 0 100 hue=34}");
    EXPECT_EQ(gump->width, 44);
    EXPECT_EQ(gump->height, 3);
    EXPECT_EQ(Pixel(*gump, 0, 0), 0);  // transparent stays transparent
    EXPECT_EQ(Pixel(*gump, 1, 0), kGrey);
    EXPECT_EQ(Pixel(*gump, 11, 1), HueColour(33, 16));  // the hue is the row itself
    EXPECT_EQ(Pixel(*gump, 21, 1), kRed);                // partial hue leaves colours
    EXPECT_EQ(Pixel(*gump, 31, 1), HueColour(33, 16));
    EXPECT_EQ(Pixel(*gump, 41, 1), HueColour(34, 16));
}

TEST_F(GumpDrawing, TilePicturesTakeRowHueLessOne) {
    GenericGump* gump = Open("{tilepic 0 0 5}{tilepichue 10 0 5 33}{tilepichue 20 0 6 33}{tilepic 30 0 6,33}");
    EXPECT_EQ(Pixel(*gump, 0, 0), kGrey);
    EXPECT_EQ(Pixel(*gump, 10, 0), HueColour(32, 16));
    EXPECT_EQ(Pixel(*gump, 20, 0), HueColour(32, 16));
    EXPECT_EQ(Pixel(*gump, 22, 1), kRed);               // kind 16 of a partial-hue tile: only greys
    EXPECT_EQ(Pixel(*gump, 32, 1), HueColour(32, 31));  // kind 2 hues everything: red is level 31
}

TEST_F(GumpDrawing, TileButtonsHueRowOneAbove60000) {
    GenericGump* gump = Open("{buttontileart 0 0 102 103 1 0 1 5 60001 2 1}{buttontileart 10 0 102 103 1 0 1 5 0 4 2}");
    EXPECT_EQ(Pixel(*gump, 0, 0), kUpColour);
    EXPECT_EQ(Pixel(*gump, 2, 1), HueColour(1, 16));
    EXPECT_EQ(Pixel(*gump, 4, 2), HueColour(1, 16));
    EXPECT_EQ(Pixel(*gump, 5, 3), kUpColour);  // beyond the tile
    // Cut to the button: the tile at (4, 2) of a 6 x 4 button shows 2 x 2.
    EXPECT_EQ(Pixel(*gump, 15, 3), kGrey);
    EXPECT_EQ(Pixel(*gump, 14, 1), kUpColour);
}

TEST_F(GumpDrawing, PanelsCheckersTilesAndParts) {
    GenericGump* gump = Open("{resizepic 0 0 200 6 6}{checkertrans 0 0 2 2}{gumppictiled 10 0 7 3 120}"
                             "{picinpic 20 0 120 1 1 2 1}");
    EXPECT_EQ(Pixel(*gump, 0, 0), 0);  // checkered away
    EXPECT_EQ(Pixel(*gump, 1, 0), PieceColour(0));
    EXPECT_EQ(Pixel(*gump, 0, 1), PieceColour(0));
    EXPECT_EQ(Pixel(*gump, 1, 1), 0);
    EXPECT_EQ(Pixel(*gump, 3, 3), PieceColour(4));
    EXPECT_EQ(Pixel(*gump, 5, 5), PieceColour(8));
    EXPECT_EQ(Pixel(*gump, 10, 0), PatternColour(0, 0));
    EXPECT_EQ(Pixel(*gump, 14, 1), PatternColour(1, 1));
    EXPECT_EQ(Pixel(*gump, 16, 2), PatternColour(0, 0));
    EXPECT_EQ(Pixel(*gump, 20, 0), PatternColour(1, 1));
    EXPECT_EQ(Pixel(*gump, 21, 0), PatternColour(2, 1));
}

TEST_F(GumpDrawing, APanelFromAFarOffCornerDrawsAtOnce) {
    // The frame reaches the surface only with its last six pixels: the corner, edges and centre there show,
    // and the steps through the two thousand million pixels before them are not taken one by one.
    const auto started = std::chrono::steady_clock::now();
    GenericGump* gump = Open("{resizepic -2000000000 -2000000000 200 2000000006 2000000006}");
    EXPECT_EQ(gump->width, 6);
    EXPECT_EQ(Pixel(*gump, 0, 0), PieceColour(4));
    EXPECT_EQ(Pixel(*gump, 5, 0), PieceColour(5));
    EXPECT_EQ(Pixel(*gump, 0, 5), PieceColour(7));
    EXPECT_EQ(Pixel(*gump, 5, 5), PieceColour(8));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

TEST_F(GumpDrawing, HtmlViewsShowOnlyWhileTheirElementIsShown) {
    GenericGump* gump = Open("{page 1}{htmlgump 0 0 30 20 0 0 0}{page 2}{group 4}{htmlgump 0 0 30 20 0 0 0}",
                             {u"text"});
    const std::vector<GGumpItem*> items = TopLevel(*gump);
    ASSERT_EQ(items.size(), 2u);
    const HTMLBox* first = static_cast<GGumpHTMLItem*>(items[0])->view.Get();
    const HTMLBox* grouped = static_cast<GGumpHTMLItem*>(Children(*items[1])[0])->view.Get();
    EXPECT_EQ(first->visible, 1);
    EXPECT_EQ(grouped->visible, 0);
    gump->currentPage = 2;
    gump->Redraw();
    EXPECT_EQ(first->visible, 0);
    EXPECT_EQ(grouped->visible, 1);
    EXPECT_EQ(gump->width, 30);  // the view draws itself; the element only sizes the surface
    EXPECT_EQ(Pixel(*gump, 5, 5), 0);
}

TEST_F(GumpDrawing, TextsUseColourThirtyOfTheirRowWithAnOutline) {
    GenericGump* gump = Open("{text 0 0 33 0}", {u"a"});
    EXPECT_EQ(gump->width, 5 + 1 + 2);  // advance 6, plus 2
    EXPECT_EQ(gump->height, 20);
    EXPECT_EQ(Pixel(*gump, 1, 1), HueColour(33, 30));  // the glyph's corner
    EXPECT_EQ(Pixel(*gump, 0, 0), 1);                  // its outline
    EXPECT_EQ(Pixel(*gump, 2, 2), 1);                  // inside the box, next to it
    EXPECT_EQ(Pixel(*gump, 3, 3), 0);
}

TEST_F(GumpDrawing, CroppedTextsEndWithDotsOrShowOnlyThem) {
    GenericGump* gump = Open("{croppedtext 0 0 38 10 0 0}{croppedtext 0 30 16 10 0 0}", {u"abcdefghij"});
    std::vector<uint16_t> reference(40 * 12, 0);
    DrawUnicodeText(reference.data(), 40, u"abc...", 1, 1, HueColour(0, 30), GumpRect{0, 0, 40, 12});
    for (int yy = 1; yy < 9; ++yy)
        for (int xx = 1; xx < 39; ++xx) {
            const uint16_t want = reference[static_cast<size_t>(yy) * 40 + xx];
            if (want != 0) {
                EXPECT_EQ(Pixel(*gump, xx, yy), want) << xx << "," << yy;
            }
        }
    EXPECT_EQ(Pixel(*gump, 37, 1), 0);  // nothing after the dots
    EXPECT_EQ(Pixel(*gump, 1, 31), HueColour(0, 30));
    EXPECT_EQ(Pixel(*gump, 17, 31), HueColour(0, 30));  // the third dot of "..." ends the element
    EXPECT_EQ(Pixel(*gump, 18, 31), 0);
}

TEST_F(GumpDrawing, AFocusedEntryShowsItsCaret) {
    GenericGump* gump = Open("{textentry 0 0 40 10 0 1 0}", {u"ab"});
    EXPECT_EQ(Pixel(*gump, 13, 1), HueColour(0, 30));  // the caret's box after two glyphs
    gump->CommitFocus();
    EXPECT_EQ(Pixel(*gump, 12, 1), 1);  // the outline of "b" only
    EXPECT_EQ(Pixel(*gump, 13, 1), 0);
}

TEST_F(GumpDrawing, TheVirtueLabelIsFramedAndHalvesWhatLiesUnder) {
    GenericGump* gump = Open("{resizepic 0 0 200 300 300}{gumppic 0 0 110 class=VirtueGumpItem}{gumppic 150 166 110}");
    GGumpItem* virtue = TopLevel(*gump)[1];
    gump->OnMouseOver(1, 1);
    ASSERT_NE(static_cast<VirtueGumpItem*>(virtue)->label, nullptr);
    GGumpItem* label = static_cast<VirtueGumpItem*>(virtue)->label;
    int tw = 0;
    int th = 0;
    int top = 0;
    MeasureUnicodeText(label->text.c_str(), &tw, &th, &top);
    EXPECT_EQ(label->width, tw + 8);
    EXPECT_EQ(label->height, th + 4);
    EXPECT_EQ(label->x, 155 - (tw + 8) / 2);
    EXPECT_EQ(label->y, 165 - (th + 4) / 2);
    // The frame pixel where there is no text ends as the frame colour halved; inside, the panel's centre
    // colour halved.
    EXPECT_EQ(Pixel(*gump, label->x, label->y), 0x3DE0);
    EXPECT_EQ(Pixel(*gump, label->x + 3, label->y + label->height - 2),
              static_cast<uint16_t>((PieceColour(4) >> 1) & 0x7DEF));
    // Over white, the halving gives 0x3DEF (below the text's rows).
    ASSERT_EQ(label->y, 154);
    ASSERT_LT(label->x, 150);
    EXPECT_EQ(Pixel(*gump, 152, 170), 0x3DEF);
    gump->OnMouseOver(250, 250);  // leaving empties the label
    EXPECT_EQ(label->width, 0);
    EXPECT_TRUE(label->text.empty());
    EXPECT_EQ(Pixel(*gump, label->x + 3, label->y + 3), PieceColour(4));
}

TEST_F(GumpDrawing, VirtueLabelNumbersAddUpByHue) {
    EXPECT_EQ(VirtueLabelNumber(108, 2403), 1051016u);
    EXPECT_EQ(VirtueLabelNumber(110, 0), 1051001u);
    EXPECT_EQ(VirtueLabelNumber(106, 1347), 1051015u);
    EXPECT_EQ(VirtueLabelNumber(100, 0), 0u);
    EXPECT_EQ(VirtueLabelText(100, 0), u"INVALID");
}

TEST_F(GumpDrawing, ALabelOfSixtyByEighteenSitsAt121And154) {
    // "abcdefghij" measures 60 x 18 in the fixture font.
    GenericGump* gump = Open("{gumppic 0 0 110 class=VirtueGumpItem}");
    VirtueGumpItem* virtue = static_cast<VirtueGumpItem*>(TopLevel(*gump)[0]);
    virtue->Enter();
    virtue->label->text = u"abcdefghij";
    PlaceVirtueLabel(*virtue->label, 60, 18);
    EXPECT_EQ(virtue->label->x, 121);
    EXPECT_EQ(virtue->label->y, 154);
    EXPECT_EQ(virtue->label->width, 68);
    EXPECT_EQ(virtue->label->height, 22);
}

TEST_F(GumpDrawing, SixFiveFiveConvertsEveryCopiedPixel) {
    SetUse565(true);
    GenericGump* gump = Open("{gumppic 0 0 110}{text 20 0 0 0}", {u"a"});
    EXPECT_EQ(Pixel(*gump, 1, 1), 0xFFDF);
    EXPECT_EQ(Pixel(*gump, 21, 1), ConvertColor555To565(HueColour(0, 30)));
    EXPECT_EQ(Pixel(*gump, 20, 0), 1);  // the outline: (1 >> 5) << 6 | 1
}

TEST_F(GumpDrawing, TheSurfaceGrowsWithShownElementsAndStopsAtTheCap) {
    GenericGump* gump = Open("{page 1}{gumppic 0 0 100}{page 2}{gumppic 500 0 100}");
    EXPECT_EQ(gump->width, 4);
    gump->currentPage = 2;
    gump->Redraw();
    EXPECT_EQ(gump->width, 504);
    gump = Open("{checkertrans 10000 0 5 5}{checkertrans 0 0 -50 -50}{gumppic 4094 5000 100}");
    EXPECT_EQ(gump->width, 4096);
    EXPECT_EQ(gump->height, 4096);
    EXPECT_EQ(Pixel(*gump, 4095, 4095), 0);
    gump = Open("{checkertrans 0 0 -50 -50}{gumppic -10 -10 100}");
    EXPECT_EQ(gump->width, 1);
    EXPECT_EQ(gump->height, 1);
}

}  // namespace
}  // namespace ServerGumpTest
