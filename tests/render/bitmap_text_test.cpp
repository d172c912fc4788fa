// Tests of the bitmap fonts and their text calls: loading within the file, missing fonts, the glyph drawer's
// placement, hue modes, shading and 565 step, measuring, fitting, wrapping and the ellipsis.
#include "render/text/bitmap_font.h"
#include "render/text/bitmap_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "render/colors.h"
#include "render/hues/hues.h"
#include "render/render_options.h"
#include "support/interface_writers.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

using TestSupport::FontSpec;
using TestSupport::GlyphSpec;

constexpr uint16_t kBack = 0x1111;
constexpr int kPitch = 64;
constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

/// A glyph of one colour.
GlyphSpec Solid(int width, int height, int descent, uint16_t colour) {
    GlyphSpec glyph{static_cast<uint8_t>(width), static_cast<uint8_t>(height), static_cast<uint8_t>(descent), {}};
    glyph.pixels.assign(static_cast<size_t>(width) * height, colour);
    return glyph;
}

/// Font 0 (and font 2, identical) with glyphs a-e, '.', ' ' and 0xE9; font 1 absent; fonts 3-24 absent.
/// 'a' and 'b' are 5 wide, 'c' 3, 'd' 20 (wider than most wrap widths), ' ' 2, '.' 1, 0xE9 4 x 6 with
/// descent 2, 'e' a 2 x 3 glyph: white and transparent, red (31, 0, 0) and (20, 0, 0), grey 10 and the value 1.
FontSpec TestFont() {
    FontSpec font;
    font.present = true;
    font.glyphs.resize(224);
    const auto set = [&](int c, GlyphSpec glyph) { font.glyphs[static_cast<size_t>(c - 32)] = std::move(glyph); };
    set('a', Solid(5, 4, 0, Rgb(20, 20, 20)));
    set('b', Solid(5, 4, 1, Rgb(20, 20, 20)));
    set('c', Solid(3, 4, 0, Rgb(20, 20, 20)));
    set('d', Solid(20, 4, 0, Rgb(20, 20, 20)));
    set(' ', Solid(2, 4, 0, 0));
    set('.', Solid(1, 1, 0, Rgb(31, 31, 31)));
    set(0xE9, Solid(4, 6, 2, Rgb(10, 10, 10)));
    GlyphSpec e{2, 3, 0, {Rgb(31, 31, 31), 0, Rgb(31, 0, 0), Rgb(20, 0, 0), Rgb(10, 10, 10), 1}};
    set('e', e);
    return font;
}

std::string FontsFile(int fontCount = TestSupport::kFontFileFonts) {
    std::vector<FontSpec> fonts(static_cast<size_t>(fontCount));
    if (fontCount > 0) fonts[0] = TestFont();
    if (fontCount > 2) fonts[2] = TestFont();
    return TestSupport::BuildFontsFile(fonts);
}

class BitmapText : public testing::Test {
protected:
    void SetUp() override {
        FreeFonts();
        const std::string file = FontsFile();
        ASSERT_TRUE(LoadFontsFromBytes(reinterpret_cast<const uint8_t*>(file.data()), file.size()));
        pixels_.assign(static_cast<size_t>(kPitch) * 32, kBack);
        // Hue 5 (index 4): level l gives (l, 0, 31 - l).
        for (int level = 0; level < 32; ++level) g_hueTable[4].colours[level] = Rgb(level, 0, 31 - level);
    }
    void TearDown() override {
        FreeFonts();
        ShadedFonts = false;
        SetUse565(false);
        std::memset(g_hueTable, 0, sizeof(g_hueTable));
    }
    uint16_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * kPitch + x]; }
    int CountInk() const {
        int count = 0;
        for (uint16_t p : pixels_) count += p != kBack;
        return count;
    }

    std::vector<uint16_t> pixels_;
    const GumpRect all_{0, 0, kPitch, 32};
};

TEST_F(BitmapText, MissingFontsAreReportedOncePerNumber) {
    EXPECT_TRUE(IsFontLoaded(0));
    for (int font : {1, 24, 25, 26, -1, 1000}) EXPECT_FALSE(IsFontLoaded(font)) << font;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(DrawText(0, 10, 25, 0, "ab", pixels_.data(), kPitch, all_));
    EXPECT_FALSE(DrawText(0, 10, 25, 0, "ab", pixels_.data(), kPitch, all_));
    EXPECT_FALSE(DrawTextEllipsis(0, 10, 1, 0, "ab", pixels_.data(), kPitch, all_));
    EXPECT_FALSE(DrawText(0, 10, -1, 0, "ab", pixels_.data(), kPitch, all_));
    EXPECT_FALSE(DrawText(0, 10, 99, 0, "ab", pixels_.data(), kPitch, all_));
    const std::string shown = testing::internal::GetCapturedStderr();
    size_t boxes = 0;
    for (size_t at = shown.find("Missing Font!"); at != std::string::npos; at = shown.find("Missing Font!", at + 1))
        ++boxes;
    EXPECT_EQ(boxes, 3u);  // font 25, font 1, and one for the numbers outside the table
    EXPECT_EQ(CountInk(), 0);
    int width = -7;
    EXPECT_FALSE(MeasureText(25, "ab", &width, nullptr, nullptr));
    EXPECT_EQ(width, -7);
}

TEST(BitmapFontFile, AFileEndingInsideAFontKeepsTheFontsBeforeIt) {
    FreeFonts();
    const std::string whole = FontsFile();
    // Font 0 is complete, the file ends inside font 2.
    const size_t fontBlock = (whole.size() - 23) / 2;  // two equal present blocks and 23 absent ones
    const std::string cut = whole.substr(0, 1 + fontBlock + 1 + 1 + fontBlock / 2);
    EXPECT_FALSE(LoadFontsFromBytes(reinterpret_cast<const uint8_t*>(cut.data()), cut.size()));
    EXPECT_TRUE(IsFontLoaded(0));
    EXPECT_FALSE(IsFontLoaded(2));
    // A file that stops between blocks: the fonts after it stay absent.
    FreeFonts();
    const std::string shortFile = FontsFile(3);
    EXPECT_FALSE(LoadFontsFromBytes(reinterpret_cast<const uint8_t*>(shortFile.data()), shortFile.size()));
    EXPECT_TRUE(IsFontLoaded(0));
    EXPECT_TRUE(IsFontLoaded(2));
    FreeFonts();
}

TEST(BitmapFontFile, InitFontsSetsTheGreyOnlyFlagsOfFontsZeroToEight) {
    TestSupport::TempDir dir;
    std::vector<FontSpec> fonts(TestSupport::kFontFileFonts);
    for (int font = 0; font <= 9; ++font) fonts[static_cast<size_t>(font)] = TestFont();
    dir.WriteFile("fonts.mul", TestSupport::BuildFontsFile(fonts));
    const fs::path savedCwd = fs::current_path();
    const auto savedArgs = GetCommandLineArgs();
    fs::current_path(dir.Path());
    SetCommandLineArgs(std::vector<std::string>{"client"});
    FileManager::shutdown();
    FileManager::init();
    InitFonts();
    const uint32_t expected[] = {1, 1, 1, 1, 0, 0, 0, 1, 0, 0};
    for (int font = 0; font <= 9; ++font) EXPECT_EQ(GetBitmapFont(font)->greyOnlyHue, expected[font]) << font;
    FreeFonts();
    FileManager::shutdown();
    fs::current_path(savedCwd);
    SetCommandLineArgs(savedArgs);
}

TEST_F(BitmapText, GlyphsSitOnTheBaselineAndAreDrawnWholeOrNotAtAll) {
    // 'b' (5 x 4, descent 1) at baseline 10: rows 8-11.
    EXPECT_EQ(GetBitmapFont(0)->DrawGlyph(3, 10, 0, 'b', pixels_.data(), kPitch, all_), 5);
    EXPECT_EQ(At(3, 7), kBack);
    EXPECT_EQ(At(3, 8), Rgb(20, 20, 20));
    EXPECT_EQ(At(7, 11), Rgb(20, 20, 20));
    EXPECT_EQ(At(7, 12), kBack);
    // A glyph reaching past either side of the clip is not drawn at all; rows are cut.
    const CBitmapFont& font = *GetBitmapFont(0);
    EXPECT_EQ(font.DrawGlyph(20, 10, 0, 'a', pixels_.data(), kPitch, GumpRect{21, 0, 64, 32}), 0);
    EXPECT_EQ(font.DrawGlyph(20, 10, 0, 'a', pixels_.data(), kPitch, GumpRect{0, 0, 24, 32}), 0);
    EXPECT_EQ(font.DrawGlyph(20, 10, 0, 'a', pixels_.data(), kPitch, GumpRect{20, 9, 25, 10}), 5);
    EXPECT_EQ(At(20, 8), kBack);
    EXPECT_EQ(At(20, 9), Rgb(20, 20, 20));
    EXPECT_EQ(At(20, 10), kBack);
    EXPECT_EQ(font.DrawGlyph(30, 10, 0, '\t', pixels_.data(), kPitch, all_), 0);
}

TEST_F(BitmapText, HueModesFollowTheHueAndTheGreyOnlyFlag) {
    // 'e': white, transparent / (31, 0, 0), (20, 0, 0) / grey 10, the value 1 (0, 0, 1).
    struct Case {
        const char* name;
        int hue;
        uint32_t greyOnly;
        uint16_t expected[6];
    };
    const Case cases[] = {
        {"no hue copies", 0, 0, {Rgb(31, 31, 31), kBack, Rgb(31, 0, 0), Rgb(20, 0, 0), Rgb(10, 10, 10), 1}},
        {"hue: every pixel at its red level; 1 stays", 5, 0,
         {Rgb(31, 0, 0), kBack, Rgb(31, 0, 0), Rgb(20, 0, 11), Rgb(10, 0, 21), 1}},
        {"grey-only hue: grey pixels only", 5, 1,
         {Rgb(31, 0, 0), kBack, Rgb(31, 0, 0), Rgb(20, 0, 0), Rgb(10, 0, 21), 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pixels_.assign(pixels_.size(), kBack);
        GetBitmapFont(0)->greyOnlyHue = c.greyOnly;
        GetBitmapFont(0)->DrawGlyph(0, 2, c.hue, 'e', pixels_.data(), kPitch, all_);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(At(i % 2, i / 2), c.expected[i]) << i;
    }
}

TEST_F(BitmapText, TheLowestHueNumberDrawsAsTheTablesClampTakesIt) {
    // A server names any hue; the lowest has no entry below it (hue 1 is entry 0), plain or shaded.
    for (const bool shaded : {false, true}) {
        SCOPED_TRACE(shaded);
        ShadedFonts = shaded;
        std::vector<uint16_t> lowest;
        for (const int hue : {std::numeric_limits<int>::min(), std::numeric_limits<int>::min() + 1}) {
            pixels_.assign(pixels_.size(), kBack);
            GetBitmapFont(0)->DrawGlyph(0, 2, hue, 'e', pixels_.data(), kPitch, all_);
            if (lowest.empty()) lowest = pixels_;
        }
        EXPECT_EQ(pixels_, lowest) << "both below the table: its clamp's entry";
    }
}

TEST_F(BitmapText, ShadingDarkensRowByRowFromTheFirstDrawnRowAndKeepsChannelsAboveZero) {
    ShadedFonts = true;
    // All three rows drawn: d = 0, 1, 1; no channel goes below 1.
    GetBitmapFont(0)->DrawGlyph(0, 2, 0, 'e', pixels_.data(), kPitch, all_);
    EXPECT_EQ(At(0, 0), Rgb(31, 31, 31));
    EXPECT_EQ(At(0, 1), Rgb(30, 1, 1));
    EXPECT_EQ(At(1, 1), Rgb(19, 1, 1));
    EXPECT_EQ(At(0, 2), Rgb(9, 9, 9));
    EXPECT_EQ(At(1, 2), Rgb(1, 1, 1));
    // The clip drops the first row: the red row is the first drawn, so (31, 0, 0) becomes (31, 1, 1).
    pixels_.assign(pixels_.size(), kBack);
    GetBitmapFont(0)->DrawGlyph(0, 2, 0, 'e', pixels_.data(), kPitch, GumpRect{0, 1, 64, 32});
    EXPECT_EQ(At(0, 0), kBack);
    EXPECT_EQ(At(0, 1), Rgb(31, 1, 1));
    EXPECT_EQ(At(1, 1), Rgb(20, 1, 1));
    EXPECT_EQ(At(0, 2), Rgb(9, 9, 9));
    // With a grey-only hue the grey pixels take the hue at their shaded red level, the others stay shaded.
    pixels_.assign(pixels_.size(), kBack);
    GetBitmapFont(0)->greyOnlyHue = 1;
    GetBitmapFont(0)->DrawGlyph(0, 2, 5, 'e', pixels_.data(), kPitch, all_);
    EXPECT_EQ(At(0, 0), Rgb(31, 0, 0));
    EXPECT_EQ(At(0, 1), Rgb(30, 1, 1));
    EXPECT_EQ(At(0, 2), Rgb(9, 0, 22));
    EXPECT_EQ(At(1, 2), Rgb(1, 0, 30));
}

TEST_F(BitmapText, The565StepConvertsTheDrawnPixelsOfEachRow) {
    SetUse565(true);
    GetBitmapFont(0)->DrawGlyph(0, 2, 0, 'e', pixels_.data(), kPitch, all_);
    EXPECT_EQ(At(0, 0), ConvertColor555To565(Rgb(31, 31, 31)));
    EXPECT_EQ(At(1, 0), kBack);  // a transparent glyph pixel leaves the target as it was
    EXPECT_EQ(At(0, 1), ConvertColor555To565(Rgb(31, 0, 0)));
}

TEST_F(BitmapText, LinesStopAtTheFirstCharacterThatDrawsNothing) {
    EXPECT_TRUE(DrawText(0, 10, 0, 0, "ab\tc", pixels_.data(), kPitch, all_));
    EXPECT_EQ(At(4, 10), Rgb(20, 20, 20));
    EXPECT_EQ(At(9, 10), Rgb(20, 20, 20));
    EXPECT_EQ(CountInk(), 5 * 4 * 2);  // a and b, no c
    // Bytes are unsigned: 0xE9 draws and measures with its own glyph.
    pixels_.assign(pixels_.size(), kBack);
    EXPECT_TRUE(DrawText(0, 10, 0, 0, "\xE9", pixels_.data(), kPitch, all_));
    EXPECT_EQ(At(0, 12), Rgb(10, 10, 10));
    EXPECT_EQ(At(0, 13), kBack);
    int width = 0, height = 0, ascent = 0;
    EXPECT_TRUE(MeasureText(0, "\xE9", &width, &height, &ascent));
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 6);
    EXPECT_EQ(ascent, 3);
}

TEST_F(BitmapText, MeasuringCountingAndWrapPoints) {
    int width = -1, height = -1, ascent = 0;
    EXPECT_TRUE(MeasureText(0, "", &width, &height, &ascent));
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(ascent, -1);
    EXPECT_TRUE(MeasureText(0, "ab\x01", &width, &height, &ascent));  // codes below 32 count nothing
    EXPECT_EQ(width, 10);
    EXPECT_EQ(height, 5);  // 4 above the baseline row, 1 below (b's descent)
    EXPECT_EQ(ascent, 3);
    EXPECT_EQ(MeasureTextN(0, 2, "abc"), 10);
    EXPECT_EQ(MeasureTextN(0, 9, "ab"), 10);

    EXPECT_EQ(CountCharsFittingWidth(0, "ab", 10), 1);
    EXPECT_EQ(CountCharsFittingWidth(0, "ab", 11), 2);
    EXPECT_EQ(CountCharsFittingWidth(0, "ab", 0), 0);

    struct Case {
        const char* text;
        int width;
        int point;
    };
    const Case cases[] = {
        {"abab", 100, -1},     // fits
        {"a bab", 9, 1},       // the space at index 1 is no candidate: the line ends before the overflow
        {"ab ab", 14, 1},      // space at 2: the line ends before it
        {"dab", 10, -1},       // the first character is wider than the width
        {"ab abc ab", 30, 5},  // the last candidate before the overflow
    };
    for (const Case& c : cases) EXPECT_EQ(FindTextWrapPoint(0, c.text, c.width), c.point) << c.text;
}

TEST_F(BitmapText, EllipsisShortensFromTheEndAndStopsAtTheEmptyText) {
    // Fits: drawn unchanged.
    EXPECT_TRUE(DrawTextEllipsis(0, 10, 0, 0, "abc", pixels_.data(), kPitch, GumpRect{0, 0, 13, 32}));
    EXPECT_EQ(CountInk(), 13 * 4);
    // Too wide for 13 + dots: "a" and three dots.
    pixels_.assign(pixels_.size(), kBack);
    EXPECT_TRUE(DrawTextEllipsis(0, 10, 0, 0, "abcab", pixels_.data(), kPitch, GumpRect{0, 0, 9, 32}));
    EXPECT_EQ(At(4, 10), Rgb(20, 20, 20));
    EXPECT_EQ(At(5, 10), Rgb(31, 31, 31));
    EXPECT_EQ(At(7, 10), Rgb(31, 31, 31));
    EXPECT_EQ(At(8, 10), kBack);
    // Not even the dots fit: every character goes, the dots are tried where they cannot be drawn.
    pixels_.assign(pixels_.size(), kBack);
    EXPECT_TRUE(DrawTextEllipsis(0, 10, 0, 0, "ab", pixels_.data(), kPitch, GumpRect{0, 0, 2, 32}));
    EXPECT_EQ(CountInk(), 2);
    const char16_t wide[] = {u'a', 0x0100, u'b', 0};  // a character above 255 has no glyph
    pixels_.assign(pixels_.size(), kBack);
    EXPECT_TRUE(DrawTextEllipsisW(0, 10, 0, 0, wide, pixels_.data(), kPitch, all_));
    EXPECT_EQ(CountInk(), 2 * 5 * 4);
}

TEST_F(BitmapText, WrappedTextIndentsLaterLinesAndEveryLineTakesACharacter) {
    // "ab ab" at width 14: "ab" / "ab", the second indented by two blanks (2 pixels each).
    const int height = DrawTextWrapped(0, 0, 0, 0, "ab ab", 14, pixels_.data(), kPitch, all_, 2, 0, false);
    EXPECT_EQ(height, 10);
    EXPECT_EQ(At(0, 1), Rgb(20, 20, 20));   // first line at x 0 (baseline 3, 'b' reaching row 4)
    EXPECT_EQ(At(3, 6), kBack);             // second line starts 4 pixels in
    EXPECT_EQ(At(4, 6), Rgb(20, 20, 20));
    int width = 0, total = 0, ascent = 0;
    EXPECT_TRUE(MeasureTextWrapped(0, "ab ab", 14, &width, &total, &ascent, 2));
    EXPECT_EQ(width, 14);
    EXPECT_EQ(total, 10);
    EXPECT_EQ(ascent, 3);

    // An indent wider than the width, and blanks that alone would fill the line: still every line takes a
    // character of the text, and the work buffer holds at most 255 blanks.
    const std::string text(255, 'a');
    EXPECT_EQ(DrawTextWrapped(0, 0, 0, 0, text.c_str(), 6, pixels_.data(), kPitch, all_, 100000, 1, false), 255);
    // "a", then lines of three blanks and one character each: " ", "b", " ", "c".
    EXPECT_EQ(DrawTextWrapped(0, 0, 0, 0, "a  b  c", 6, pixels_.data(), kPitch, all_, 3, 1, true), 5);
    EXPECT_EQ(DrawTextWrapped(0, 0, 25, 0, "ab", 12, pixels_.data(), kPitch, all_, 0, 0, false), 0);
}

TEST_F(BitmapText, ReplacedGlyphsTurnBlackVisibleAndWhiteOrMagentaTransparent) {
    const uint16_t source[2 * 3] = {0, 0x7FFF, 0x5415, 0x1234, 0x7777, 0x0421};  // a 3 x 2 image, pitch 3
    CBitmapFont& font = *GetBitmapFont(0);
    font.ReplaceGlyph('b' - 32, 0, 0, 3, 2, source, 3);
    const GlyphImage* glyph = font.Glyph('b');
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->width, 3);
    EXPECT_EQ(glyph->pixels, (std::vector<uint16_t>{0x0421, 0, 0, 0x1234, 0x7777, 0x0421}));
    EXPECT_EQ(font.descents['b' - 32], 1);  // the descent stays
    font.Clear();
    EXPECT_EQ(font.GlyphWidth('a'), 0);
    EXPECT_EQ(GetGlyphHeight(0, 'a'), 0);
}

TEST_F(BitmapText, CaretPositionsAndFittingIntoABox) {
    int x = -1, y = -1;
    GetWrappedTextCaretPos(0, 4, "ab ab", 12, &x, &y);  // the second line's 'b'
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 5);
    GetWrappedTextCaretPos(0, 2, "ab ab", 12, &x, &y);  // the space dropped at the break
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    GetWrappedTextCaretPos(0, 5, "ab ab", 12, &x, &y);  // the end of the text, on the last line
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 5);
    EXPECT_EQ(FitWrappedTextToBox(0, "ab ab", 12, 100, 100), 5);
    EXPECT_EQ(FitWrappedTextToBox(0, "ab", 100, 4, 100), 0);  // the box is narrower than 'a'
}

}  // namespace
