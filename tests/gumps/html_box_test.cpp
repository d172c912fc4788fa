// The plain HTML view: tags dropped, lines wrapped and centred in Unicode font 1, the box's records.
#include "gumps/html_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gump_fixture.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"

namespace {

using namespace GumpTest;

class HtmlBoxTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ArtInstall::Open()); }
    static void TearDownTestSuite() { ArtInstall::Close(); }
};

TEST_F(HtmlBoxTest, TheLayoutWrapsAtSpacesInFontOneAndCountsEighteenPerLine) {
    const int saved = GetUnicodeFont();
    SetUnicodeFont(1);
    const int word = GetUnicodeTextWidth(u"word");
    const int two = GetUnicodeTextWidth(u"word word");
    SetUnicodeFont(saved);
    ASSERT_GT(word, 0);
    HtmlLayout layout(u"<B>word word</B> word", 0, 1);
    int w = 0;
    int h = 0;
    layout.Measure(1000, &w, &h);
    EXPECT_EQ(h, 18);
    layout.Measure(two, &w, &h);
    EXPECT_EQ(h, 36) << "two words on the first line, the third on its own";
    EXPECT_EQ(w, two);
    layout.Measure(1, &w, &h);
    EXPECT_GE(h, 3 * 18) << "words wider than the line are broken, never lost";
    EXPECT_EQ(GetUnicodeFont(), saved) << "the caller's font is put back";
    layout.Clear();
    layout.Measure(100, &w, &h);
    EXPECT_EQ(h, 0);
}

TEST_F(HtmlBoxTest, TheBoxRecordsItsTextAndRectangleAndCentresTheTextInIt) {
    auto* box = new HTMLBox(nullptr, 7, 0x8086, 0, false);
    box->SetText(u"<CENTER>Hi</CENTER>", 0x7C00);
    box->SetRect(3, 4, 60, 20);
    EXPECT_EQ(box->notifyId, 7);
    EXPECT_EQ(box->flags, 0x8086u);
    EXPECT_EQ(box->textColour, 0x7C00);
    EXPECT_EQ(std::u16string(box->text.c_str()), u"<CENTER>Hi</CENTER>");
    EXPECT_EQ(box->x, 3);
    EXPECT_EQ(box->y, 4);
    const GumpSurface& surface = *box->surfaces[0].surface;
    ASSERT_EQ(surface.width, 60);
    ASSERT_EQ(surface.height, 20);
    int left = surface.width;
    int right = -1;
    for (int y = 0; y < surface.height; ++y)
        for (int x = 0; x < surface.width; ++x)
            if (surface.At(x, y) != 0) {
                EXPECT_EQ(surface.At(x, y), 0x7C00);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, left);
    EXPECT_LE(std::abs(left - (surface.width - 1 - right)), 3) << "centred";
    delete box;
}

}  // namespace
