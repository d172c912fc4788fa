// A picture of Unicode text drawn headless from the sample install's fonts and localised texts: fonts 0-2
// in each style, colour escapes, a wrapped paragraph of ideographs, an ellipsis, a selection and texts by
// number, checked against hand-computed pixels and the hash of the picture looked at.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "assets/legacy/localisation.h"
#include "localisation_data.h"
#include "platform/locale.h"
#include "render/back_buffer.h"
#include "render/text/surface.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"
#include "support/headless_world_view.h"
#include "support/sample_install.h"

namespace {

using WorldTest::kH;
using WorldTest::kW;

constexpr uint16_t kBackground = 0x0842;  // (2, 2, 2)
constexpr uint16_t kWhite = 0x7FFF;
constexpr uint16_t kGold = 0x7EA0;       // (31, 21, 0)
constexpr uint16_t kSelection = 0x029F;  // (0, 20, 31)
constexpr uint16_t kEscapeRed = 0x7C00;
constexpr uint16_t kEscapeYellow = 0x7FE0;

/// The picture that was looked at (FNV-1a over the pixels, low byte first).
constexpr uint64_t kExpectedHash = 0xD9F80B33D5AF5AFFULL;

uint64_t HashFrame(const std::vector<uint16_t>& pixels) {
    uint64_t hash = 0xCBF29CE484222325ULL;
    for (uint16_t p : pixels)
        for (int byte : {p & 0xFF, p >> 8}) {
            hash ^= static_cast<uint64_t>(byte);
            hash *= 0x100000001B3ULL;
        }
    return hash;
}

/// The sample install with localisation for United States English and the Unicode fonts mapped.
class UnicodeSampleTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(install_.Open());
        Platform::SetLocaleNameSource([] { return std::string("en_US.UTF-8"); });
        InitLocalisation();
        UnicodeFontInternal::ResetForTests();
        LoadUnicodeFonts();
        ASSERT_TRUE(view_.Open("unicode text"));
    }
    void TearDown() override {
        UnicodeFontInternal::ResetForTests();
        ShutdownLocalisation();
        Platform::SetLocaleNameSource(nullptr);
        view_.Close();
    }

    void Line(const std::u16string& text, int x, int y, uint16_t colour) {
        DrawUnicodeText(surface_.Pixels(), kW, text.c_str(), x, y, colour, kClip);
    }

    static constexpr GumpRect kClip{0, 0, kW, kH};
    TestSupport::SampleInstallSession install_;
    WorldTest::HeadlessWorldView view_;
    GumpSurface surface_{kW, kH, kBackground};
};

TEST_F(UnicodeSampleTest, FontsStylesAndTextsFromTheSampleInstall) {
    // Fonts 0, 1 and 2 (small, no size, large) in five styles each, one line per style.
    const struct {
        const char16_t* name;
        uint32_t bits;
        bool compact;
    } styles[] = {{u"plain", 0, false},
                  {u"bold", 0x10, false},
                  {u"italic", 0x8, false},
                  {u"underline", 0x10000, false},
                  {u"compact", 0, true}};
    const struct {
        uint32_t size;
        int font;
    } fonts[] = {{0x4, 0}, {0, 1}, {0x2, 2}};
    int y = 4;
    for (const auto& font : fonts) {
        for (const auto& style : styles) {
            SetUnicodeTextStyle(font.size | style.bits);
            ASSERT_EQ(GetUnicodeFont(), font.font);
            SetUnicodeTextCompact(style.compact);
            Line(u"Font " + std::u16string(1, static_cast<char16_t>(u'0' + font.font)) + u" " + style.name +
                     u": The quick brown fox jumps over 13 lazy dogs!",
                 10, y, kWhite);
            SetUnicodeTextCompact(false);
            RestoreUnicodeTextStyle();
            y += 20;
        }
    }

    // Colour escapes, in font 1.
    SetUnicodeTextStyle(0);
    g_unicodeColourEscapes = 1;
    Line(u"Escapes: ^Mred^n white ^Lyellow^n ^Ffuchsia-ish^n ^Rgrey^n and ^Xunknown", 10, 310, kWhite);
    g_unicodeColourEscapes = 0;

    // Texts by number from the sample cliloc, one with an argument and one with a localised argument.
    CWideString text;
    Line(CliLocLookup(text, SampleData::kClilocGreeting).GetText(), 10, 340, kGold);
    CliLocLookup(text, SampleData::kClilocGold);
    CliLocLookupWithArgs(text, u"500", SampleData::kClilocGold, false, false);
    Line(text.GetText(), 10, 360, kGold);
    CliLocLookup(text, SampleData::kClilocGold);
    CliLocLookupWithArgs(text, u"#1044060", SampleData::kClilocGold, false, false);
    Line(text.GetText(), 200, 360, kGold);

    // A wrapped paragraph of ideographs, 150 pixels wide, and the same measured.
    const std::u16string ideographs = CliLocLookup(text, SampleData::kClilocIdeographs).GetText();
    DrawUnicodeTextWrapped(surface_.Pixels(), 150, kW, ideographs.c_str(), 10, 390, kWhite, kClip, false);
    int paragraphWidth = 0;
    int paragraphHeight = 0;
    MeasureUnicodeTextWrapped(ideographs.c_str(), 150, &paragraphWidth, &paragraphHeight, nullptr);

    // An ellipsis cut at x 400, and a selection of "brown".
    DrawUnicodeTextEllipsis(surface_.Pixels(), kW, u"This line is far too long to fit in its little box", 200, 400,
                            kWhite, GumpRect{200, 400, 400, 420});
    DrawUnicodeTextSelected(surface_.Pixels(), kW, u"The quick brown fox", 200, 430, kWhite, kClip, kSelection, 10, 14);
    // A wrapped, centred English text in font 2.
    SetUnicodeTextStyle(0x2);
    DrawUnicodeTextWrapped(surface_.Pixels(), 360, kW, CliLocLookup(text, SampleData::kClilocGreeting).GetText(), 420, 390, kGold, kClip,
                           true);
    RestoreUnicodeTextStyle();

    // The surface goes into the back buffer as the gump layer copies it, and the frame is presented.
    BlitSurfaceClipped(CopySpan, surface_.Pixels(), kClip, kW, kH, 0, 0, GetBackBufferBits(), kW, kH);
    PresentFrame();
    std::vector<uint16_t> frame;
    ASSERT_TRUE(view_.ReadBack(frame));
    WorldTest::SaveFramePpm(frame, "KZ_UNICODE_TEXT_PPM");
    const auto At = [&](int x, int y) { return frame[static_cast<size_t>(y) * kW + x]; };

    // Hand-computed pixels. "F" of the first line (font 0, 5 x 7 at row offset 5): its first column is lit.
    EXPECT_EQ(At(10, 4 + 5), kWhite);
    EXPECT_EQ(At(10, 4 + 11), kWhite);
    EXPECT_EQ(At(10, 4 + 12), kBackground);
    // The underline line of font 0 (the fourth): row 14 under the text.
    EXPECT_EQ(At(10, 64 + 14), kWhite);
    // Escapes: "red" starts after "Escapes: " (8 + 1 + 8 * 8 pixels in font 1); its "r" is red.
    const int redX = 10 + GetUnicodeTextWidth(u"Escapes: ");
    bool red = false;
    for (int dy = 0; dy < 18; ++dy)
        for (int dx = 0; dx < 8; ++dx) red = red || At(redX + dx, 310 + dy) == kEscapeRed;
    EXPECT_TRUE(red);
    EXPECT_EQ(GetUnicodeTextWidth(u"Escapes: "), 9 * 8 - 8 + kDefaultSpaceWidth);
    bool yellow = false;
    for (int x = 10; x < 500; ++x) yellow = yellow || At(x, 310 + 3 + 5) == kEscapeYellow;
    EXPECT_TRUE(yellow);
    // The ideograph paragraph: ten 15-pixel ideographs would fit a line, but the tenth may not be parted
    // from the full stop after it, so three lines. The first, "one", has its stroke on rows 7 and 8 of 14,
    // columns 2-12, two rows below the line top.
    EXPECT_EQ(At(10 + 2, 390 + 2 + 7), kWhite);
    EXPECT_EQ(At(10 + 12, 390 + 2 + 8), kWhite);
    EXPECT_EQ(At(10 + 1, 390 + 2 + 7), kBackground);
    EXPECT_LE(paragraphWidth, 150);
    EXPECT_EQ(paragraphHeight, 3 * 18);
    // The ellipsis stays inside its box; the selection colours "brown".
    for (int yy = 400; yy < 420; ++yy) EXPECT_EQ(At(400, yy), kBackground);
    bool selected = false;
    for (int x = 200; x < 400; ++x) selected = selected || At(x, 430 + 3 + 3) == kSelection;
    EXPECT_TRUE(selected);

    const uint64_t hash = HashFrame(frame);
    EXPECT_EQ(hash, kExpectedHash) << "picture hash 0x" << std::hex << hash;
}

}  // namespace
