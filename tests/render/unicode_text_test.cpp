// Tests of the Unicode fonts and text: style and font choice, metrics, hand-made pixels of each style,
// colour escapes in 555 and 565, selection, ellipsis, line breaking, layout and damaged font files.
#include "render/text/unicode_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "assets/legacy/localisation.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "platform/locale.h"
#include "render/colors.h"
#include "render/hues/hues.h"
#include "render/text/unicode_font.h"
#include "support/localisation_writers.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using TestSupport::UnicodeFontFile;
using TestSupport::UnicodeGlyphSpec;

namespace {

constexpr uint16_t kWhite = 0x7FFF;
constexpr uint16_t kRed555 = 0x7C00;
constexpr uint16_t kBlue = 0x001F;

/// Font 0's glyphs, drawn by hand.
std::map<char16_t, UnicodeGlyphSpec> SmallFont() {
    std::map<char16_t, UnicodeGlyphSpec> glyphs;
    glyphs[u'a'] = {0, 0, {"#.#", ".#.", "###"}};
    glyphs[u'b'] = {0, 0, {"######", "#....#"}};
    glyphs[u'c'] = {0, 0, {"##", "#."}};
    glyphs[u'd'] = {0, 0, {".#", "##"}};
    glyphs[u'n'] = {0, 0, {"#.", "##"}};
    glyphs[u'M'] = {0, 0, {"#.#", "###", "#.#"}};
    glyphs[u'^'] = {0, 0, {".#.", "#.#"}};
    glyphs[u'.'] = {0, 2, {"#"}};
    glyphs[u'w'] = {1, 0, {"#########"}};  // 9 wide after a one-column offset
    for (char16_t ideograph : {u'\u4E00', u'\u4E8C', u'\u3002', u'\u4E09', u'\u56DB'})
        glyphs[ideograph] = {0, 0, {"########", "#......#", "########"}};
    return glyphs;
}

/// Renders an area of a buffer as text: "." for the background, "#" for `on`, "h" for `on` at half
/// intensity, "s" for the selection colour and "r" for the red escape colour; "?" for anything else.
std::vector<std::string> Picture(const std::vector<uint16_t>& pixels, int pitch, int rows, int columns, uint16_t on,
                                 uint16_t red = kRed555) {
    std::vector<std::string> out;
    for (int y = 0; y < rows; ++y) {
        std::string line;
        for (int x = 0; x < columns; ++x) {
            const uint16_t p = pixels[static_cast<size_t>(y * pitch + x)];
            line += p == 0 ? '.'
                    : p == on ? '#'
                    : p == static_cast<uint16_t>((on >> 1) & 0x3DEF) ? 'h'
                    : p == kBlue ? 's'
                    : p == red ? 'r'
                               : '?';
        }
        out.push_back(line);
    }
    return out;
}

/// Runs in a folder with fonts 0, 1, 2 and 7 (font 7 taller), loaded afresh.
class UnicodeTextTest : public testing::Test {
protected:
    static constexpr int kW = 64;
    static constexpr int kH = 24;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        savedCwd_ = fs::current_path();
        fs::current_path(dir_.Path());
        SetCommandLineArgs({"client"});
        FileManager::shutdown();
        FileManager::init();
        UnicodeFontInternal::ResetForTests();
        ResetPixelFormatConstants();
        g_use565 = false;
        const std::string small = UnicodeFontFile(SmallFont());
        dir_.WriteFile("unifont.mul", small);
        dir_.WriteFile("unifont1.mul", small);
        dir_.WriteFile("unifont2.mul", small);
        std::map<char16_t, UnicodeGlyphSpec> tall;
        tall[u'a'] = {0, 0, std::vector<std::string>(9, "##")};
        tall[u'!'] = {0, 0, std::vector<std::string>(5, "#")};
        dir_.WriteFile("unifont7.mul", UnicodeFontFile(tall));
        LoadUnicodeFonts();
        SetUnicodeFont(0);
        pixels_.assign(kW * kH, 0);
    }
    void TearDown() override {
        UnicodeFontInternal::ResetForTests();
        ResetPixelFormatConstants();
        g_use565 = false;
        ShutdownLocalisation();
        Platform::SetLocaleNameSource(nullptr);
        FileManager::shutdown();
        fs::current_path(savedCwd_);
    }

    void Draw(const char16_t* text, int x, int y, uint16_t colour) {
        DrawUnicodeText(pixels_.data(), kW, text, x, y, colour, GumpRect{0, 0, kW, kH});
    }
    std::vector<std::string> Rows(int first, int count, int columns, uint16_t on, uint16_t red = kRed555) {
        std::vector<std::string> all = Picture(pixels_, kW, kH, columns, on, red);
        return std::vector<std::string>(all.begin() + first, all.begin() + first + count);
    }

    TestSupport::TempDir dir_;
    fs::path savedCwd_;
    std::vector<uint16_t> pixels_;
};

// ---- Fonts and style ----

TEST_F(UnicodeTextTest, StylesChooseFontsAndMissingFontsFallBackToZero) {
    const struct {
        uint32_t style;
        int font;
    } cases[] = {
        {0, 1},       {0x2, 2},           {0x4, 0},         {0x100, 0},  // 0x100: bold, underline and small
        {0x6, 2},     {0x20002, 7},       {0x60002, 7},     {0x22, 2},
        {0x20000, 0}, {0x40004, 0},       {0x40002, 0},  // fonts 8, 12 and 10 are not mapped: font 0
    };
    for (const auto& c : cases) {
        SetUnicodeTextStyle(c.style);
        EXPECT_EQ(GetUnicodeFont(), c.font) << std::hex << c.style;
    }
    // Font 7 exists: variant 1 of the large size.
    SetUnicodeTextStyle(kUnicodeVariant1 | kUnicodeLargeMask);
    EXPECT_EQ(GetUnicodeFont(), 7);
    SetUnicodeTextStyle(0x100);
    EXPECT_TRUE(IsUnicodeTextBold());
    EXPECT_TRUE(IsUnicodeTextUnderlined());
    EXPECT_FALSE(IsUnicodeTextItalic());
    RestoreUnicodeTextStyle();  // one level: back to font 7 and its style
    EXPECT_EQ(GetUnicodeFont(), 7);
    EXPECT_EQ(GetUnicodeTextStyle(), kUnicodeVariant1 | kUnicodeLargeMask);
    // Chosen before the files are mapped: font 0.
    UnicodeFontInternal::ResetForTests();
    SetUnicodeFont(2);
    EXPECT_EQ(GetUnicodeFont(), 0);
    EXPECT_FALSE(AreUnicodeFontsLoaded());
    EXPECT_TRUE(HasUnicodeGlyph(u'a'));  // the first lookup maps them
    EXPECT_TRUE(AreUnicodeFontsLoaded());
}

TEST_F(UnicodeTextTest, KoreanAndJapaneseReplaceTheFontsAboveTwo) {
    dir_.WriteFile("langcode.iff", TestSupport::LangCodeFile({{"kor", 18, "Korean", "Korea"}}));
    dir_.WriteFile("unifont3.mul", UnicodeFontFile(SmallFont()));
    Platform::SetLocaleNameSource([] { return std::string("ko_KR"); });
    InitLocalisation();
    ASSERT_EQ(GetLanguageIndex(), 1);
    FreeUnicodeFonts();
    LoadUnicodeFonts();
    SetUnicodeFont(7);
    EXPECT_EQ(GetUnicodeFont(), kKoreanUnicodeFont);
    SetUnicodeFont(2);
    EXPECT_EQ(GetUnicodeFont(), 2);
}

TEST_F(UnicodeTextTest, AdvancesAndHeights) {
    EXPECT_EQ(GetUnicodeCharWidth(u'b'), 7);
    SetUnicodeTextStyle(0x10 | 0x8);  // bold and italic, no size bit: font 1
    EXPECT_EQ(GetUnicodeCharWidth(u'b'), 9);
    SetUnicodeTextCompact(true);
    EXPECT_EQ(GetUnicodeCharWidth(u'b'), 8);
    EXPECT_EQ(GetUnicodeCharWidth(u'z'), 1 + 2 - 1);  // no glyph: 1 and the style's extras
    SetUnicodeTextCompact(false);
    SetUnicodeTextStyle(0);
    EXPECT_EQ(GetUnicodeCharWidth(u'w'), 11);  // offset + width + 1
    EXPECT_EQ(GetUnicodeCharWidth(u' '), kDefaultSpaceWidth);
    EXPECT_EQ(GetUnicodeCharHeight(u' '), 0);
    EXPECT_EQ(GetUnicodeCharHeight(u'a'), 4);
    EXPECT_EQ(GetUnicodeTextWidthN(2, u"abc"), 4 + 7);
    EXPECT_EQ(CountUnicodeCharsFitting(u"aaaa", 9), 2);  // 9 > 4, 5 > 4, then 1 is not > 4

    // Fonts 0-2 measure 18 rows whatever the text; font 7 from its first character.
    int width = 0;
    int height = 0;
    int top = -1;
    for (int font : {0, 1, 2}) {
        SetUnicodeFont(font);
        MeasureUnicodeText(u"a z", &width, &height, &top);
        EXPECT_EQ(height, 18);
        EXPECT_EQ(width, 4 + kDefaultSpaceWidth);  // "z" has no glyph and is not counted
        EXPECT_EQ(top, 0);
    }
    SetUnicodeFont(7);
    MeasureUnicodeText(u"a", &width, &height, &top);
    EXPECT_EQ(height, 10);
    MeasureUnicodeText(u" a", &width, &height, &top);
    EXPECT_EQ(height, 6);  // a leading space measures "!"
    MeasureUnicodeText(u"", &width, &height, &top);
    EXPECT_EQ(height, 0);

    // Three spaces measure three space widths and draw nothing, or only the underline.
    SetUnicodeFont(0);
    MeasureUnicodeText(u"   ", &width, &height, &top);
    EXPECT_EQ(width, 3 * kDefaultSpaceWidth);
    Draw(u"   ", 0, 0, kWhite);
    EXPECT_EQ(std::count(pixels_.begin(), pixels_.end(), kWhite), 0);
    SetUnicodeTextStyle(0x10000);
    SetUnicodeFont(0);
    Draw(u"   ", 0, 0, kWhite);
    EXPECT_EQ(std::count(pixels_.begin(), pixels_.end(), kWhite), 3 * kDefaultSpaceWidth);
}

TEST_F(UnicodeTextTest, SpaceWidthOutsideOneToTwentyIsShownAndKept) {
    testing::internal::CaptureStderr();
    SetSpaceWidth(25);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Unreasonable width of space character."), std::string::npos);
    EXPECT_EQ(GetSpaceWidth(), 25);
    SetSpaceWidth(4);
    EXPECT_EQ(GetUnicodeCharWidth(u' '), 4);
}

// ---- Pixels ----

TEST_F(UnicodeTextTest, EachStyleAgainstHandMadePixels) {
    const struct {
        const char* name;
        uint32_t style;
        bool compact;
        std::vector<std::string> rows;  // rows 1-3 of "a" drawn at pen 1, top 1
    } cases[] = {
        {"plain", 0, false, {".#.#....", "..#.....", ".###...."}},
        {"bold", 0x10, false, {".####...", "..##....", ".####..."}},
        {"italic", 0x8, false, {"..#.#...", "..#.....", ".###...."}},
        {"compact", 0, true, {".h.#....", "..h.....", ".h##...."}},
        {"bold italic compact", 0x18, true, {"..hh##..", "..hh....", ".h###..."}},
    };
    // The call's colour is written as it is given, in either output format.
    for (const bool use565 : {false, true}) {
        g_use565 = use565;
        const uint16_t white = use565 ? 0xFFFF : kWhite;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (use565 ? " 565" : " 555"));
            pixels_.assign(kW * kH, 0);
            SetUnicodeTextStyle(c.style);
            SetUnicodeFont(0);
            SetUnicodeTextCompact(c.compact);
            Draw(u"a", 1, 1, white);
            EXPECT_EQ(Rows(1, 3, 8, white), c.rows);
            EXPECT_EQ(Rows(0, 1, 8, white), std::vector<std::string>{"........"});
        }
        // Underline: row 14 under the whole advance (4 columns from the pen).
        pixels_.assign(kW * kH, 0);
        SetUnicodeTextCompact(false);
        SetUnicodeTextStyle(0x10000);  // the underline bit that is in no other mask
        SetUnicodeFont(0);
        Draw(u"a", 1, 1, white);
        EXPECT_EQ(Rows(15, 1, 8, white), std::vector<std::string>{".####..."});
    }
}

TEST_F(UnicodeTextTest, TheClipCutsPixelsAndTheItalicShift) {
    SetUnicodeTextStyle(0x18);  // bold italic
    SetUnicodeFont(0);
    DrawUnicodeText(pixels_.data(), kW, u"a", 1, 1, kWhite, GumpRect{2, 2, 4, 4});
    // Row 1 is outside; the bold twins and shifted pixels stop before column 4.
    EXPECT_EQ(Rows(1, 3, 8, kWhite), (std::vector<std::string>{"........", "..##....", "..##...."}));
}

TEST_F(UnicodeTextTest, ColourEscapesIn555And565) {
    const struct {
        bool use565;
        uint16_t white;
        uint16_t red;
    } formats[] = {{false, 0x7FFF, 0x7C00}, {true, 0xFFFF, 0xF800}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.use565 ? "565" : "555");
        g_use565 = f.use565;
        uint16_t red = 0;
        ASSERT_TRUE(GetUnicodeEscapeColour(u'M', red));
        EXPECT_EQ(red, f.red);
        g_unicodeColourEscapes = 1;
        pixels_.assign(kW * kH, 0);
        Draw(u"^Mab^ncd", 0, 0, f.white);
        // a (columns 0-2) and b (4-9) in red, c (11-12) and d (14-15) in white; the escapes draw nothing.
        EXPECT_EQ(Rows(0, 2, 16, f.white, f.red),
                  (std::vector<std::string>{"r.r.rrrrrr.##..#", ".r..r....r.#..##"}));
        // Under red as the call's own colour the escape shows as text.
        pixels_.assign(kW * kH, 0);
        Draw(u"^Mab", 0, 0, f.red);
        EXPECT_EQ(Rows(0, 3, 12, f.white, f.red),
                  (std::vector<std::string>{".r..r.r.r.r.", "r.r.rrr..r..", "....r.r.rrr."}));
        g_unicodeColourEscapes = 0;
        pixels_.assign(kW * kH, 0);
        Draw(u"^Mab^ncd", 0, 0, f.white);
        EXPECT_EQ(std::count(pixels_.begin(), pixels_.end(), f.red), 0);
        EXPECT_EQ(pixels_[1], f.white);  // the "^" is drawn
    }
}

TEST_F(UnicodeTextTest, NoEscapeIsLookedUpUnderColourThirtyOfHueFiftyFour) {
    const uint16_t saved = g_hueTable[53].colours[30];
    g_hueTable[53].colours[30] = 0x1234;
    g_unicodeColourEscapes = 1;
    Draw(u"^Ma", 0, 0, 0x1234);
    EXPECT_EQ(std::count(pixels_.begin(), pixels_.end(), kRed555), 0);
    EXPECT_EQ(pixels_[1], 0x1234);  // "^" drawn as text
    // "^n" drops its two characters all the same: only a and b are drawn.
    std::vector<uint16_t> expected(kW * kH, 0);
    pixels_.assign(kW * kH, 0);
    Draw(u"ab", 0, 0, 0x1234);
    expected.swap(pixels_);
    pixels_.assign(kW * kH, 0);
    Draw(u"a^nb", 0, 0, 0x1234);
    g_unicodeColourEscapes = 0;
    g_hueTable[53].colours[30] = saved;
    EXPECT_EQ(pixels_, expected);
}

TEST_F(UnicodeTextTest, SelectionAndEllipsis) {
    DrawUnicodeTextSelected(pixels_.data(), kW, u"ab cd", 0, 0, kWhite, GumpRect{0, 0, kW, kH}, kBlue, 3, 4);
    // a 0-3, b 4-10, space 11-16, c 17-19, d 20-21.
    EXPECT_EQ(Rows(0, 1, 22, kWhite), std::vector<std::string>{"#.#.######.......ss..s"});

    // "aaaaa" is 20 wide; the clip ends at 16: two characters fit before the three dots (x + 3 + 6 <= 16).
    pixels_.assign(kW * kH, 0);
    DrawUnicodeTextEllipsis(pixels_.data(), kW, u"aaaaa", 0, 0, kWhite, GumpRect{0, 0, 16, kH});
    EXPECT_EQ(Rows(0, 3, 16, kWhite),
              (std::vector<std::string>{"#.#.#.#.........", ".#...#..........", "###.###.#.#.#..."}));
    // Overflowing at its last two characters, a text ends with two dots.
    pixels_.assign(kW * kH, 0);
    DrawUnicodeTextEllipsis(pixels_.data(), kW, u"aaaa", 0, 0, kWhite, GumpRect{0, 0, 15, kH});
    EXPECT_EQ(Rows(2, 1, 16, kWhite), std::vector<std::string>{"###.###.#.#....."});
    // A text that fits is drawn as it is.
    pixels_.assign(kW * kH, 0);
    DrawUnicodeTextEllipsis(pixels_.data(), kW, u"aa", 0, 0, kWhite, GumpRect{0, 0, 16, kH});
    EXPECT_EQ(Rows(2, 1, 8, kWhite), std::vector<std::string>{"###.###."});
}

// ---- Breaking and layout ----

TEST_F(UnicodeTextTest, LineBreakRule) {
    const struct {
        char16_t a;
        char16_t b;
        bool allowed;
    } cases[] = {
        {u' ', u'x', true},        {u'a', u'b', false},       {u'\u4E00', u'\u4E8C', true},
        {u'\u4E00', u'\u3002', false}, {u'\u300C', u'\u4E00', false}, {u'\u4E00', 0, true},
        {u'a', u'\u4E00', true},   {u'(', u'\u4E00', false},  {u'\u4E00', u'!', false},
        {u'\uAC00', u'\uAC01', true}, {u'\u4E00', u'\u309C', false}, {u'\u4E00', u'\uFF64', false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsLineBreakAllowed(c.a, c.b), c.allowed) << std::hex << int(c.a) << " " << int(c.b);
}

TEST_F(UnicodeTextTest, WrapPointsAndLayout) {
    EXPECT_EQ(FindUnicodeWrapPoint(u"\nab", 100), -1);
    EXPECT_EQ(FindUnicodeWrapPoint(u"ab\ncd", 100), 1);
    EXPECT_EQ(FindUnicodeWrapPoint(u"aaa", 100), -2);
    EXPECT_EQ(FindUnicodeWrapPoint(u"aa aa", 10), 1);  // breaks at the blank
    EXPECT_EQ(FindUnicodeWrapPoint(u"aaaa", 10), 1);   // no candidate: before the overflowing character
    EXPECT_EQ(FindUnicodeWrapPoint(u"b", 3), -2);      // the first character alone is too wide
    // Ideographs (9 wide each) may split between them, but not before U+3002.
    EXPECT_EQ(FindUnicodeWrapPoint(u"\u4E00\u4E8C\u4E09\u56DB", 30), 2);
    EXPECT_EQ(FindUnicodeWrapPoint(u"\u4E00\u4E8C\u4E09\u3002", 30), 1);

    // A line end at index 0 gives an empty first line of 18 rows.
    int width = 0;
    int height = 0;
    MeasureUnicodeTextWrapped(u"\naa", 100, &width, &height, nullptr);
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 36);
    int x = -1;
    int y = -1;
    GetUnicodeTextCaretPos(2, u"\naa", 100, &x, &y);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 18);
    GetUnicodeTextCaretPos(2, u"aa aa", 10, &x, &y);  // on the blank dropped at the break
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    GetUnicodeTextCaretPos(9, u"aa aa", 10, &x, &y);  // past the end: on the last line
    EXPECT_EQ(y, 18);
    EXPECT_EQ(FitUnicodeTextToBox(u"aa aa aa", 10, 10, 18), 5);
    EXPECT_EQ(FitUnicodeTextToBox(u"aa", 10, 3, 0), 0);
}

TEST_F(UnicodeTextTest, WrappedDrawingCentresAndShiftsTheSelection) {
    DrawUnicodeTextWrapped(pixels_.data(), 12, kW, u"aa a", 0, 0, kWhite, GumpRect{0, 0, kW, kH}, true);
    // Line 1 "aa" (8 wide) centred in 12 at x 2; line 2 "a" (4 wide) at x 4, 18 rows down.
    EXPECT_EQ(Rows(0, 1, 12, kWhite), std::vector<std::string>{"..#.#.#.#..."});
    EXPECT_EQ(Rows(18, 1, 12, kWhite), std::vector<std::string>{"....#.#....."});
    pixels_.assign(kW * kH, 0);
    DrawUnicodeTextWrappedSelected(pixels_.data(), 12, kW, u"aa a", 0, 0, kWhite, GumpRect{0, 0, kW, kH}, kBlue, 1,
                                   3);
    EXPECT_EQ(Rows(0, 1, 8, kWhite), std::vector<std::string>{"#.#.s.s."});
    EXPECT_EQ(Rows(18, 1, 4, kWhite), std::vector<std::string>{"s.s."});
}

TEST_F(UnicodeTextTest, LinesLongerThanTwoHundredCharactersAreDrawnWhole) {
    // 250 dots (2 wide each, 500 wide) then a break: the first line keeps all of them.
    std::u16string text(250, u'.');
    text += u" a";
    std::vector<uint16_t> wide(600 * 4, 0);
    DrawUnicodeTextWrapped(wide.data(), 505, 600, text.c_str(), 0, 0, kWhite, GumpRect{0, 0, 600, 4}, false);
    EXPECT_EQ(std::count(wide.begin(), wide.end(), kWhite), 250);
    EXPECT_EQ(wide[2 * 600 + 498], kWhite);
}

// ---- Damaged font files ----

TEST_F(UnicodeTextTest, DamagedFontFilesGiveNoGlyph) {
    const std::string good = UnicodeFontFile(SmallFont());
    auto offsetOf = [&](char16_t c) {
        const auto* p = reinterpret_cast<const uint8_t*>(good.data() + c * 4);
        return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24);
    };
    struct Case {
        const char* name;
        std::string file;
        char16_t character;
    };
    std::string passesEnd = good.substr(0, offsetOf(u'b') + 5);  // b's second row cut off
    std::string negative = good;
    negative[offsetOf(u'a') + 2] = static_cast<char>(-3);
    std::string headerCut = good.substr(0, offsetOf(u'a') + 2);
    std::string offsetPastEnd = good;
    offsetPastEnd[u'c' * 4 + 3] = 0x7F;
    const Case cases[] = {
        {"shorter than the offset table", good.substr(0, 1000), u'a'},
        {"a glyph passing the end", passesEnd, u'b'},
        {"a glyph header passing the end", headerCut, u'a'},
        {"a negative width", negative, u'a'},
        {"an offset past the end", offsetPastEnd, u'c'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeUnicodeFonts();
        dir_.WriteFile("unifont.mul", c.file);
        LoadUnicodeFonts();
        SetUnicodeFont(0);
        int x = 1, y = 1, w = 1, h = 1;
        EXPECT_EQ(GetUnicodeGlyph(c.character, &x, &y, &w, &h), nullptr);
        EXPECT_EQ(x + y + w + h, 0);
        EXPECT_FALSE(HasUnicodeGlyph(c.character));
        pixels_.assign(kW * kH, 0);
        Draw(std::u16string(1, c.character).c_str(), 0, 0, kWhite);
        EXPECT_EQ(std::count(pixels_.begin(), pixels_.end(), kWhite), 0);
    }
    // Without any font file: blank advances for spaces only.
    FreeUnicodeFonts();
    fs::remove(dir_.Path() / "unifont.mul");
    LoadUnicodeFonts();
    SetUnicodeFont(1);  // still mapped
    SetUnicodeFont(5);  // never present: font 0, which is missing too
    EXPECT_EQ(GetUnicodeFont(), 0);
    EXPECT_FALSE(HasUnicodeGlyph(u'a'));
    EXPECT_TRUE(HasUnicodeGlyph(u' '));
}

}  // namespace
