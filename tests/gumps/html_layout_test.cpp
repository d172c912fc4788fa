// The HTML layout on the sample fonts: what the tags make of a text (one table), the page header, the
// limits, the line geometry, and the pixels each style and flag draws.
#include "gumps/html_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gump_fixture.h"
#include "gumps/html_header.h"
#include "render/text/unicode_font.h"

namespace {

using namespace GumpTest;

// Flattens a run to ASCII so it can be compared with a table literal: a line break becomes "|" and
// anything from 0x80 up becomes "?". Two different non-ASCII characters would therefore compare
// equal, and a "|" typed in a case's text would look like a break.
std::string Narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out.push_back(c == u'\n' ? '|' : c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

/// A run as the table writes it: the text ("|" for a line break), style, colour and indent.
struct RunSpec {
    const char* text;
    // Bits are combined with OR: in the "bold and italic" row, 0x38 is bold 0x10 and italic 0x8 on
    // the whole text plus underline 0x20 from the tag.
    uint32_t style;
    // Five bits per channel with red on top, or -1 while no tag has set a colour. #FF8000 keeps
    // the top five bits of each byte: 31 << 10 plus 16 << 5 gives 0x7E00.
    int32_t colour;
    int32_t indent;
};

TEST(HtmlLayoutParse, TagsBecomeRunsWithTheirStylesColoursAndIndents) {
    struct Case {
        const char* name;
        const char16_t* text;
        uint32_t flags;
        std::vector<RunSpec> runs;
    } const cases[] = {
        {"a bold word then plain text", u"<B>x</B>y", 0, {{"x", 0x10, -1, 0}, {"y", 0, -1, 0}}},
        {"STRONG inside EM replaces the italic", u"<EM><STRONG>x", 0, {{"x", 0x80, -1, 0}}},
        {"BIG inside SMALL replaces the small font", u"<SMALL><BIG>x", 0, {{"x", 0x4, -1, 0}}},
        {"a heading keeps the italic around it", u"<I><H5>x", 0, {{"x", 0x1008, -1, 0}}},
        {"a tag that begins with B is bold up to its closing tag", u"<BLINK>x</BLINK>y", 0,
         {{"x", 0x10, -1, 0}, {"y", 0, -1, 0}}},
        {"a stray closing tag ends the text", u"x</I>y", 0, {{"x", 0, -1, 0}}},
        {"a backslash shows the tag as it is", u"\\<B>", 0, {{"\\<B>", 0, -1, 0}}},
        {"BASEFONT's scope ignores a closing B", u"<BASEFONT SIZE=6 COLOR=RED>a</B>b", 0,
         {{"a", 0x4, 0x7C00, 0}, {"b", 0x4, 0x7C00, 0}}},
        {"a hexadecimal colour", u"<BASEFONT COLOR=#FF8000>a", 0, {{"a", 0, 0x7E00, 0}}},
        {"a colour out of range is ignored whole", u"<BASEFONT COLOR=40000>a", 0, {{"a", 0, -1, 0}}},
        {"a small size and the runic face", u"<BASEFONT SIZE=2 FACE=RUNIC>a", 0, {{"a", 0x40002, -1, 0}}},
        {"size 3 is still small", u"<BASEFONT SIZE=3>a", 0, {{"a", 0x2, -1, 0}}},
        {"size 4 is the plain font", u"<BASEFONT SIZE=4>a", 0, {{"a", 0, -1, 0}}},
        {"size 5 is already big", u"<BASEFONT SIZE=5>a", 0, {{"a", 0x4, -1, 0}}},
        {"a quote on its own lines, green and indented", u"a<BQ>q</BQ>z", 0,
         {{"a", 0, -1, 0}, {"|q|", 0, 0x01E0, 20}, {"z", 0, -1, 0}}},
        {"the tooltip's centred big text", u"<CENTER><BASEFONT SIZE 7>Sword</CENTER>", 0,
         {{"|", 0x8000, -1, 0}, {"Sword|", 0x8004, -1, 0}}},
        {"a centred paragraph", u"<P ALIGN=CENTER>mid</P>", 0, {{"|mid|", 0x8000, -1, 0}}},
        {"a right-aligned division", u"<DIV ALIGN=\"RIGHT\">r</DIV>", 0, {{"|r|", 0x4000, -1, 0}}},
        {"a tag that begins with P is a paragraph", u"<U>u</U><PRE>p</PRE>", 0,
         {{"u", 0x20, -1, 0}, {"|p|", 0, -1, 0}}},
        {"a line break", u"a<BR>b", 0, {{"a", 0, -1, 0}, {"|b", 0, -1, 0}}},
        {"a link is underlined in the link style", u"<A HREF=\"http://x\">go</A> on", 0,
         {{"go", 0x10000, -1, 0}, {" on", 0, -1, 0}}},
        {"an anchor without text keeps its place", u"<A NAME=\"top\"></A>x", 0, {{"", 0, -1, 0}, {"x", 0, -1, 0}}},
        {"plain text keeps its tags", u"<B>x</B>", kHtmlPlainText, {{"<B>x</B>", 0, -1, 0}}},
        {"without links the link's text and what follows stay", u"<A HREF=\"x\">go</A> on", kHtmlNoLinks,
         {{"go", 0, -1, 0}, {" on", 0, -1, 0}}},
        {"every run bold and italic", u"a<U>b", kHtmlAllBold | kHtmlAllItalic, {{"a", 0x18, -1, 0}, {"b", 0x38, -1, 0}}},
        {"a tag without its end ends the text", u"a<B", 0, {{"a", 0, -1, 0}}},
        {"an empty text has no runs", u"", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HtmlLayout layout(c.text, c.flags, 1);
        // An assertion, not an expectation: the loop below indexes layout.runs by the table's
        // count, so a shorter result has to stop the test first.
        ASSERT_EQ(layout.RunCount(), static_cast<int>(c.runs.size()));
        for (size_t k = 0; k < c.runs.size(); ++k) {
            const HtmlRun& run = layout.runs[k];
            EXPECT_EQ(Narrow(run.text), c.runs[k].text) << "run " << k;
            EXPECT_EQ(run.style, c.runs[k].style) << "run " << k;
            EXPECT_EQ(run.colour, c.runs[k].colour) << "run " << k;
            EXPECT_EQ(run.indent, c.runs[k].indent) << "run " << k;
        }
    }
}

TEST(HtmlLayoutParse, TheHeaderGivesTitleBodyColoursMarginsAndEndsTheText) {
    // The header mixes quoted, hexadecimal and bare decimal values on purpose. VLINK=40000 is
    // above 0x7FFF, so it must leave the default visited colour in place.
    const HtmlLayout page(u"<TITLE>Help page</TITLE><BODY TEXT=\"RED\" BGCOLOR=#0000FF LINK=31 VLINK=40000 "
                          u"LEFTMARGIN=4 TOPMARGIN=2>body</BODY>after",
                          0, 1);
    EXPECT_EQ(page.title, u"Help page");
    ASSERT_EQ(page.RunCount(), 1);
    // The single run also shows that the title's text is not part of the body and that "after",
    // behind the closing BODY, is dropped.
    EXPECT_EQ(page.runs[0].text, u"body");
    EXPECT_EQ(page.textColour, 0x7C00);
    EXPECT_EQ(page.backgroundColour, 0x1F);
    // Without a "#" the number is decimal and is taken as the 15-bit colour itself, so 31 is the
    // same blue that #0000FF gives above.
    EXPECT_EQ(page.linkColour, 31);
    EXPECT_EQ(page.visitedLinkColour, 0x7C00) << "a value above 0x7FFF leaves the colour";
    EXPECT_EQ(page.leftMargin, 4);
    EXPECT_EQ(page.topMargin, 2);

    const HtmlLayout bare(u"no header", 0, 1);
    EXPECT_EQ(bare.title, kDefaultHtmlTitle);
    EXPECT_EQ(bare.linkColour, DefaultHtmlLinkColour());
    const HtmlLayout plain(u"<TITLE>x</TITLE><BODY>y", kHtmlPlainText, 1);
    EXPECT_EQ(plain.title, kDefaultHtmlTitle) << "plain text reads no header";
    EXPECT_EQ(plain.runs[0].text, u"<TITLE>x</TITLE><BODY>y");
}

TEST(HtmlLayoutParse, RunsLinksAndNestingStopAtTheirLimits) {
    std::u16string many;
    // Each <BR> begins a new run that carries its break, as in the table above, so this text asks
    // for about 2500 runs and has to be cut at the limit.
    for (int k = 0; k < 2500; ++k) many += u"x<BR>";
    EXPECT_EQ(HtmlLayout(many.c_str(), 0, 1).RunCount(), HtmlLayout::kMaxRuns);

    std::u16string links;
    // One link more than the limit, so that just the last one is refused.
    for (int k = 0; k < 501; ++k) links += u"<A HREF=\"h\">l</A>";
    links += u"end";
    const HtmlLayout linked(links.c_str(), 0, 1);
    EXPECT_EQ(linked.LinkCount(), HtmlLayout::kMaxLinks);
    // Guards the index below, which reaches back two runs from the end.
    ASSERT_GE(linked.RunCount(), 2);
    EXPECT_EQ(linked.runs[linked.RunCount() - 2].style, 0u) << "the 501st link's text is plain";
    // A stray closing tag ends the text, as the table shows. If the refused link's </A> counted as
    // stray, "end" would never become a run.
    EXPECT_EQ(linked.runs.back().text, u"end") << "its closing tag goes with it";

    // Deeper than 64 levels the tags are passed over, and so are their closing tags.
    std::u16string deep;
    for (int k = 0; k < 10000; ++k) deep += u"<B>";
    deep += u"x";
    for (int k = 0; k < 10000; ++k) deep += u"</B>";
    deep += u"y";
    const HtmlLayout nested(deep.c_str(), 0, 1);
    // The y survives only if the closing tags of the passed-over levels are skipped as well. One
    // of them taken as stray would end the text right after x.
    EXPECT_EQ(nested.PlainText(), u"xy");
}

// ---- Geometry and pixels ----

class HtmlLayoutDraw : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ArtInstall::Open()); }
    static void TearDownTestSuite() { SharedInstall::Close(); }
    // Visited links are kept outside the layout and outlive it. Without this, a link followed in
    // one test could be drawn in the visited colour in another.
    void SetUp() override { ClearVisitedLinks(); }

    static constexpr int kW = 200;
    static constexpr int kH = 80;

    /// Draws into a fresh transparent surface; returns the content height.
    int DrawText(const char16_t* text, uint32_t flags, int selStart = -1, int selEnd = -1,
                 GumpRect clip = GumpRect{0, 0, kW, kH}) {
        // Kept in a member so that a test can ask the same layout for its links after drawing, as
        // the link test does.
        layout_ = std::make_unique<HtmlLayout>(text, flags, kInk);
        pixels_.assign(kW * kH, 0);
        // With the default -1, -1 neither a selection nor a caret is drawn. Different ends invert
        // the characters from selStart up to, but not including, selEnd; equal ends draw the
        // caret.
        return layout_->Draw(pixels_.data(), kW, kH, clip, 0, selStart, selEnd, false);
    }
    /// The box around the pixels of a colour (right and bottom exclusive); empty when none.
    GumpRect Extent(uint16_t colour) const {
        // Starts inside out, with left and top at their maximum and right and bottom at 0, so the
        // first matching pixel sets all four sides. With no match the box stays that way and
        // counts as empty.
        GumpRect r{kW, kH, 0, 0};
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (pixels_[y * kW + x] == colour) {
                    r.left = std::min(r.left, x);
                    r.top = std::min(r.top, y);
                    r.right = std::max(r.right, x + 1);
                    r.bottom = std::max(r.bottom, y + 1);
                }
        return r;
    }
    int Count(uint16_t colour) const { return static_cast<int>(std::count(pixels_.begin(), pixels_.end(), colour)); }
    uint16_t At(int x, int y) const { return pixels_[y * kW + x]; }
    // Adds up the glyph advances under a given style, apart from the layout's own measuring, so
    // expected widths don't come from the code under test. The style is global state: set and
    // restore must stay paired, or later measuring would use the wrong font.
    int WidthIn(uint32_t style, const char16_t* text) {
        SetUnicodeTextStyle(style);
        int w = 0;
        for (const char16_t* p = text; *p != 0; ++p) w += GetUnicodeCharWidth(*p);
        RestoreUnicodeTextStyle();
        return w;
    }

    // The default text colour of the drawn layouts. It differs from every other colour the tests
    // look for (quote, link, visited link, shadow, caret), so a pixel of it belongs to plain text.
    static constexpr uint16_t kInk = 0x1234;
    std::unique_ptr<HtmlLayout> layout_;
    // Row by row, kW pixels to a row; 0 is a pixel nothing was drawn on.
    std::vector<uint16_t> pixels_;
};

TEST_F(HtmlLayoutDraw, AQuoteDrawsOnItsOwnLineTwentyPixelsInAndTheTextAfterItOnTheNext) {
    // Three lines of 18 pixels: a, the quote, and z.
    EXPECT_EQ(DrawText(u"a<BQ>q</BQ>z", 0), 54);
    // Both a and z are drawn in the ink colour, so this one box spans them: its top comes from a
    // and its bottom from z.
    const GumpRect a = Extent(kInk);
    const GumpRect q = Extent(HtmlLayout::kQuoteColour);
    ASSERT_FALSE(q.IsEmpty());
    EXPECT_GE(q.left, 20);
    // The glyph's own blank columns may shift its first pixel a little past the indent of 20,
    // hence a range and not an exact value.
    EXPECT_LT(q.left, 20 + 4);
    EXPECT_GE(q.top, 18);
    EXPECT_LT(q.bottom, 36);
    EXPECT_LT(a.top, 18) << "a on the first line";
    EXPECT_GT(a.bottom, 36) << "z on the third";
}

TEST_F(HtmlLayoutDraw, TheTooltipMeasuresOneLineInTheBigFont) {
    const HtmlLayout tip(u"<CENTER><BASEFONT SIZE 7>Sword</CENTER>", 0, 1);
    int w = 0;
    int h = 0;
    tip.Measure(1000, &w, &h);
    // The text parses to "|" and "Sword|", yet neither the leading nor the trailing break adds a
    // line to the height.
    EXPECT_EQ(h, 18);
    const int sword = WidthIn(kHtmlStyleBig, u"Sword");
    // Guards the next check: if both fonts gave the same width, a layout that measured in the
    // plain font would pass unnoticed.
    EXPECT_NE(sword, WidthIn(0, u"Sword")) << "fonts 0 and 1 differ in the sample";
    EXPECT_EQ(w, sword) << "the line's own width, not the room centring leaves";
}

TEST_F(HtmlLayoutDraw, AlignedLinesStartWhereTheirWidthLeavesRoom) {
    const HtmlLayout right(u"<P ALIGN=RIGHT>word</P>", 0, 1);
    const HtmlLayout centre(u"<P ALIGN=CENTER>word</P>", 0, 1);
    const int line = WidthIn(0, u"word");
    // The extra 1 keeps the line's end below the limit, since text that reaches the limit wraps.
    // With glyphs 8 wide, "word" is 32, so the line starts at 200 - 32 - 1 = 167, and the centred
    // one at 167 / 2 = 83.
    EXPECT_EQ(right.LineStartX(0, 1, 200), 200 - line - 1);
    EXPECT_EQ(centre.LineStartX(0, 1, 200), (200 - line - 1) / 2);
    // The room would be negative here (5 - 1 less than nothing), so the start falls back to the
    // indent, which is 0 for this text.
    EXPECT_EQ(right.LineStartX(0, 1, line - 5), 0) << "no room: the indent";
    EXPECT_EQ(DefaultHtmlLinkColour(), 0x673F);
}

TEST_F(HtmlLayoutDraw, WordsWrapAtTheRightLimitAndMeasureCountsTheLines) {
    const int word = WidthIn(0, u"word");
    const int space = WidthIn(0, u" ");
    const HtmlLayout text(u"word word word", 0, 1);
    int w = 0;
    int h = 0;
    text.Measure(1000, &w, &h);
    EXPECT_EQ(h, 18);
    EXPECT_EQ(w, 3 * word + 2 * space);
    // The wrap limit is exclusive. With glyphs 8 wide, two words and a space take 72: they fit in
    // 73 but not in 72, where each word gets its own line.
    text.Measure(2 * word + space + 1, &w, &h);
    EXPECT_EQ(h, 36) << "two words fit, the third wraps";
    text.Measure(2 * word + space, &w, &h);
    EXPECT_EQ(h, 54) << "a word that reaches the limit wraps";
    text.Measure(3, &w, &h);
    EXPECT_EQ(h, 54) << "a word wider than the line stays on a line of its own";
    const HtmlLayout trailing(u"a<BR>", 0, 1);
    trailing.Measure(100, &w, &h);
    EXPECT_EQ(h, 18) << "a line break as the last character opens no line";
}

TEST_F(HtmlLayoutDraw, EachStyleAndFlagPaintsItsPixels) {
    // The undecorated glyph is the reference: the styles below are checked by how their count and
    // box differ from it.
    DrawText(u"l", 0);
    const GumpRect plain = Extent(kInk);
    const int plainCount = Count(kInk);
    ASSERT_GT(plainCount, 0);

    DrawText(u"<B>l</B>", 0);
    EXPECT_GT(Count(kInk), plainCount) << "bold";
    EXPECT_EQ(Extent(kInk).right, plain.right + 1);

    DrawText(u"<I>l</I>", 0);
    EXPECT_GT(Extent(kInk).right, plain.right) << "italic slants the top rows right";

    DrawText(u"<U>l</U>", 0);
    EXPECT_EQ(At(0, 14), kInk) << "underline at y + 14";

    DrawText(u"l", kHtmlShadow);
    // The shadow is painted in colour 1 and must not cover the glyph, so the ink count stays the
    // same.
    EXPECT_EQ(Count(kInk), plainCount);
    EXPECT_EQ(Extent(1).right, plain.right + 1) << "shadow right";
    EXPECT_EQ(Extent(1).bottom, plain.bottom + 1) << "and below";
    EXPECT_GE(Extent(1).left, plain.left) << "nothing left of it";

    DrawText(u"l", kHtmlOutline);
    // This needs a free column and row at the sample glyph's left and top. Otherwise the outline
    // would fall off the surface and the box could not grow.
    EXPECT_EQ(Extent(1).left, plain.left - 1) << "outline left";
    EXPECT_EQ(Extent(1).top, plain.top - 1) << "and above";

    DrawText(u"<CENTER>l</CENTER>", 0);
    const int advance = WidthIn(0, u"l");
    // Subtracting the plain glyph's left edge removes its own blank columns and leaves the start
    // of the line: (200 - 8 - 1) / 2 = 95.
    EXPECT_EQ(Extent(kInk).left - plain.left, (kW - advance - 1) / 2);
    DrawText(u"<P ALIGN=RIGHT>l</P>", 0);
    EXPECT_EQ(Extent(kInk).left - plain.left, kW - advance - 1);

    // A line too long for the width ends in three dots where the next three characters reach the limit
    // (every sample glyph advances 8: five "w"s, then the dots from x 40).
    ASSERT_EQ(WidthIn(0, u"w"), 8);
    ASSERT_EQ(WidthIn(0, u"."), 8);
    DrawText(u"wwwwwwwwwwwwwwwwwwww", kHtmlEllipsis, -1, -1, GumpRect{0, 0, 60, 18});
    // A copy, because the next DrawText clears and refills pixels_.
    const std::vector<uint16_t> cut = pixels_;
    // Five w's and three dots are 64 wide, more than the 60 allowed, so wrapping is turned off to
    // keep them on one line. The clip cuts the last dot alike in both drawings.
    DrawText(u"wwwww...", kHtmlNoWrap, -1, -1, GumpRect{0, 0, 60, 18});
    EXPECT_EQ(cut, pixels_);
}

TEST_F(HtmlLayoutDraw, TheSelectionIsInvertedAndTheCaretIsAWhiteColumn) {
    DrawText(u"ab", 0, 0, 1);
    const int a = WidthIn(0, u"a");
    EXPECT_EQ(At(0, 0), 1) << "a transparent pixel of the selected cell becomes 1";
    EXPECT_EQ(At(a, 0), 0) << "the second character is not selected";
    EXPECT_EQ(At(0, 17), 1) << "the cell is 18 high";
    EXPECT_EQ(At(0, 18), 0);

    DrawText(u"ab", 0, 1, 1);
    EXPECT_EQ(At(a, 0), 0x7FFF) << "the caret before the second character";
    EXPECT_EQ(At(a, 17), 0x7FFF);
    DrawText(u"ab", 0, 2, 2);
    EXPECT_EQ(At(WidthIn(0, u"ab"), 5), 0x7FFF) << "the caret at the end";
}

TEST_F(HtmlLayoutDraw, LinksAreColouredPlacedAndFollowed) {
    const std::u16string page =
        u"<A HREF=\"http://example.com\">web</A><BR><A INT HREF=\"inbox\">mail</A><BR><A HREF=\"#end\">down</A>"
        u"<BR><A HREF=\"?ForceTopic4\">help</A><BR><BR><A NAME=\"END\">bottom</A>";
    // Six lines, the fifth of them empty, make 108 pixels although the surface is 80 high: the
    // result is the height of the content, not of what was visible.
    EXPECT_EQ(DrawText(page.c_str(), 0), 6 * 18);
    EXPECT_GT(Count(0x673F), 0) << "links in the link colour";
    std::u16string href;
    // The result tells what kind of link was hit: 0 external, 1 internal, -1 none, and for a link
    // within the page the y position to scroll to. The target goes into href, except for a link
    // within the page, which leaves it empty.
    EXPECT_EQ(layout_->LinkAt(2, 5, &href), 0) << "external";
    EXPECT_EQ(href, u"http://example.com");
    // Following the link recorded it as visited, and the lookup ignores case.
    EXPECT_TRUE(IsVisitedLink(u"HTTP://EXAMPLE.COM"));
    EXPECT_EQ(layout_->LinkAt(2, 18 + 5, &href), 1) << "internal";
    EXPECT_EQ(href, u"inbox");
    // "#end" finds the anchor named "END", so names match without regard to case. The anchor is on
    // the sixth line, at 5 * 18 = 90.
    EXPECT_EQ(layout_->LinkAt(2, 36 + 5, &href), 5 * 18) << "the anchor's top";
    EXPECT_TRUE(href.empty());
    EXPECT_EQ(layout_->LinkAt(150, 5, &href), -1) << "no link there";

    // Drawn again, the visited link takes the visited colour.
    pixels_.assign(kW * kH, 0);
    layout_->Draw(pixels_.data(), kW, kH, GumpRect{0, 0, kW, kH}, 0, -1, -1, false);
    EXPECT_GT(Count(0x7C00), 0);
}

TEST_F(HtmlLayoutDraw, HitTestAndCaretFollowTheLinesOfTheFirstRun) {
    // The break counts as a character: a is 0, b 1, the break 2, c 3, d 4, and 5 is the end of the
    // text.
    const HtmlLayout text(u"ab\ncd", 0, 1);
    // The text starts at the clip's corner, so the first line covers y 10 to 27 and the second 28
    // to 45.
    const GumpRect clip{10, 10, 200, 100};
    const int a = WidthIn(0, u"a");
    EXPECT_EQ(text.HitTest(10, 5, clip, 0), -1) << "above the text";
    EXPECT_EQ(text.HitTest(10 + a, 12, clip, 0), 1);
    EXPECT_EQ(text.HitTest(150, 12, clip, 0), 2) << "right of a line: its end";
    EXPECT_EQ(text.HitTest(0, 30, clip, 0), 3) << "left of the text: the pointed line's start";
    EXPECT_EQ(text.HitTest(150, 90, clip, 0), 5) << "below the text: its end";
    int x = 0;
    int y = 0;
    ASSERT_TRUE(text.CaretPosition(4, &x, &y, clip, 0));
    EXPECT_EQ(x, 10 + WidthIn(0, u"c"));
    EXPECT_EQ(y, 28);
    // Position 5, the end, is the last one that exists, so 6 has no caret.
    EXPECT_FALSE(text.CaretPosition(6, &x, &y, clip, 0));
    // A read-only text gives no position even for a point on its characters.
    const HtmlLayout readOnly(u"ab", kHtmlReadOnly, 1);
    EXPECT_EQ(readOnly.HitTest(12, 12, clip, 0), -1);
}

}  // namespace
