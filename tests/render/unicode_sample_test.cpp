// A picture of Unicode text drawn headless from the sample install's fonts and localised texts: fonts 0-2
// in each style, colour escapes, a wrapped paragraph of ideographs, an ellipsis, a selection and texts by
// number, checked against hand-computed pixels and the hash of the picture looked at.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/legacy/localisation.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "platform/locale.h"
#include "render/colors.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr int kW = 800;
constexpr int kH = 600;
constexpr uint16_t kBackground = 0x0842;  // (2, 2, 2)
constexpr uint16_t kWhite = 0x7FFF;
constexpr uint16_t kGold = 0x7EA0;  // (31, 21, 0)
constexpr uint16_t kSelection = 0x029F;  // (0, 20, 31)
constexpr uint16_t kEscapeRed = 0x7C00;
constexpr uint16_t kEscapeYellow = 0x7FE0;

/// The picture that was looked at (FNV-1a over the pixels, low byte first).
constexpr uint64_t kExpectedHash = 0xD9F80B33D5AF5AFFULL;

// The sample texts' numbers (tools/sample_data/localisation_data.h).
constexpr uint32_t kGoldText = 1060000;
constexpr uint32_t kGreeting = 1060010;
constexpr uint32_t kIdeographs = 1060011;

uint64_t HashPixels(const std::vector<uint16_t>& pixels) {
    uint64_t hash = 0xCBF29CE484222325ULL;
    for (uint16_t p : pixels)
        for (int byte : {p & 0xFF, p >> 8}) {
            hash ^= static_cast<uint64_t>(byte);
            hash *= 0x100000001B3ULL;
        }
    return hash;
}

/// With the environment variable set, writes the 555 picture there as a PPM file.
void SavePpm(const std::vector<uint16_t>& pixels, const char* variable) {
    const char* path = std::getenv(variable);
    if (path == nullptr || *path == '\0') return;
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return;
    std::fprintf(file, "P6\n%d %d\n255\n", kW, kH);
    for (uint16_t p : pixels) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(((p >> 10) & 31) << 3),
                                      static_cast<unsigned char>(((p >> 5) & 31) << 3),
                                      static_cast<unsigned char>((p & 31) << 3)};
        std::fwrite(rgb, 1, 3, file);
    }
    std::fclose(file);
}

class UnicodeSampleTest : public testing::Test {
protected:
    void SetUp() override {
        savedCwd_ = fs::current_path();
        ASSERT_TRUE(TestSupport::WriteSampleInstall(dir_.Path() / "sample"));
        fs::current_path(dir_.Path() / "sample");
        SetCommandLineArgs({"client"});
        FileManager::shutdown();
        FileManager::init();
        Platform::SetLocaleNameSource([] { return std::string("en_US.UTF-8"); });
        InitLocalisation();
        UnicodeFontInternal::ResetForTests();
        ResetPixelFormatConstants();
        LoadUnicodeFonts();
        pixels_.assign(kW * kH, kBackground);
    }
    void TearDown() override {
        UnicodeFontInternal::ResetForTests();
        ShutdownLocalisation();
        Platform::SetLocaleNameSource(nullptr);
        FileManager::shutdown();
        fs::current_path(savedCwd_);
    }

    void Line(const std::u16string& text, int x, int y, uint16_t colour) {
        DrawUnicodeText(pixels_.data(), kW, text.c_str(), x, y, colour, kClip);
    }
    uint16_t At(int x, int y) const { return pixels_[static_cast<size_t>(y * kW + x)]; }

    static constexpr GumpRect kClip{0, 0, kW, kH};
    TestSupport::TempDir dir_;
    fs::path savedCwd_;
    std::vector<uint16_t> pixels_;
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
    Line(CliLocLookup(text, kGreeting).GetText(), 10, 340, kGold);
    CliLocLookup(text, kGoldText);
    CliLocLookupWithArgs(text, u"500", kGoldText, false, false);
    Line(text.GetText(), 10, 360, kGold);
    CliLocLookup(text, kGoldText);
    CliLocLookupWithArgs(text, u"#1044060", kGoldText, false, false);
    Line(text.GetText(), 200, 360, kGold);

    // A wrapped paragraph of ideographs, 150 pixels wide, and the same measured.
    const std::u16string ideographs = CliLocLookup(text, kIdeographs).GetText();
    DrawUnicodeTextWrapped(pixels_.data(), 150, kW, ideographs.c_str(), 10, 390, kWhite, kClip, false);
    int paragraphWidth = 0;
    int paragraphHeight = 0;
    MeasureUnicodeTextWrapped(ideographs.c_str(), 150, &paragraphWidth, &paragraphHeight, nullptr);

    // An ellipsis cut at x 400, and a selection of "brown".
    DrawUnicodeTextEllipsis(pixels_.data(), kW, u"This line is far too long to fit in its little box", 200, 400,
                            kWhite, GumpRect{200, 400, 400, 420});
    DrawUnicodeTextSelected(pixels_.data(), kW, u"The quick brown fox", 200, 430, kWhite, kClip, kSelection, 10, 14);
    // A wrapped, centred English text in font 2.
    SetUnicodeTextStyle(0x2);
    DrawUnicodeTextWrapped(pixels_.data(), 360, kW, CliLocLookup(text, kGreeting).GetText(), 420, 390, kGold, kClip,
                           true);
    RestoreUnicodeTextStyle();

    SavePpm(pixels_, "KZ_UNICODE_TEXT_PPM");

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

    const uint64_t hash = HashPixels(pixels_);
    EXPECT_EQ(hash, kExpectedHash) << "picture hash 0x" << std::hex << hash;
}

}  // namespace
