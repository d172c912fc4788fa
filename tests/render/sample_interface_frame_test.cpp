// A whole interface frame drawn headless from the sample install: gump art, fills, lines, turned art and
// text in every sample font, composed on a gump surface and presented; checked against a known picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "interface_data.h"
#include "render/back_buffer.h"
#include "render/render_options.h"
#include "render/spans.h"
#include "render/text/bitmap_font.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"
#include "support/headless_world_view.h"
#include "support/sample_install.h"

namespace {

using WorldTest::kH;
using WorldTest::kW;

constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }
constexpr uint16_t kDesk = Rgb(2, 3, 5);
constexpr uint16_t kInk = Rgb(31, 24, 6);

/// The picture the frame was checked against by eye (FNV-1a over the pixels, low byte first).
constexpr uint64_t kExpectedFrameHash = 0xAA40A17E959ACC08ULL;

uint64_t HashFrame(const std::vector<uint16_t>& pixels) {
    uint64_t hash = 0xCBF29CE484222325ULL;
    for (uint16_t p : pixels)
        for (int byte : {p & 0xFF, p >> 8}) {
            hash ^= static_cast<uint64_t>(byte);
            hash *= 0x100000001B3ULL;
        }
    return hash;
}

class SampleInterfaceFrame : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(install_.Open());
        InitFonts();
        ASSERT_TRUE(view_.Open("sample interface"));
    }
    void TearDown() override {
        ShadedFonts = false;
        FreeFonts();
        view_.Close();
    }
    TestSupport::SampleInstallSession install_;
    WorldTest::HeadlessWorldView view_;
};

TEST_F(SampleInterfaceFrame, ArtFillsLinesTurnedArtAndTextDrawTheKnownFrame) {
    GumpSurface surface(kW, kH, kDesk);
    uint16_t* const pixels = surface.Pixels();
    const GumpRect all{0, 0, kW, kH};

    // Gump art: the splash cut to its corner, the checker panel, frames and buttons.
    DrawGumpArtClipped(CopySpan, SampleData::kSplashArt, GumpRect{0, 0, 360, 270}, 0, 0, pixels, kW, kH);
    DrawGumpArt(CopySpan, SampleData::kCheckerPanelArt, 380, 10, pixels, kW, kH);
    DrawGumpArt(CopySpan, SampleData::kBevelFrameArt, 380, 230, pixels, kW, kH);
    DrawGumpArt(CopySpan, SampleData::kDoubleFrameArt, 520, 230, pixels, kW, kH);
    DrawGumpArt(CopySpanTransparent, SampleData::kButtonArt, 395, 255, pixels, kW, kH);
    DrawGumpArt(CopySpanTransparent, SampleData::kButtonPressedArt, 395, 280, pixels, kW, kH);
    DrawGumpArt(CopySpanTransparent, SampleData::kRadioArt, 545, 255, pixels, kW, kH);
    // A piece of the double frame copied out of it, as the windows cut pieces out of art.
    GumpSurface piece(40, 24, 0);
    CopyGumpArtRect(CopySpan, SampleData::kDoubleFrameArt, GumpRect{0, 0, 40, 24}, piece.Pixels(), 40, 24);
    BlitSurfaceClipped(CopySpan, piece.Pixels(), all, 40, 24, 740, 230, pixels, kW, kH);
    // The button turned four ways (the turned drawer marks what it draws with bit 15, which the screen ignores).
    const int turnedAt[4][2] = {{620, 370}, {700, 370}, {620, 400}, {730, 370}};
    for (int orientation = 0; orientation < 4; ++orientation) {
        DrawGumpArtOriented(CopySpanTransparent, SampleData::kButtonArt, all, turnedAt[orientation][0],
                            turnedAt[orientation][1], pixels, kW, kH, orientation);
    }

    // Fills and lines: pairs from an odd start, a fan of lines, a blended line and lines leaving the surface.
    FillSurfaceRect(381, 440, 430, 470, Rgb(6, 18, 28), surface);
    FillSurfaceRect(790, 590, 900, 700, Rgb(28, 6, 6), surface);
    for (int i = 0; i <= 8; ++i) DrawSurfaceLine(600, 520, 540 + 15 * i, 440, kInk, surface);
    for (int i = 0; i <= 8; ++i) DrawSurfaceLine(600, 520, 680, 440 + 10 * i, Rgb(6, 30, 12), surface);
    DrawSurfaceLineBlended(380, 500, 520, 590, surface);
    DrawSurfaceLine(700, 480, 1200, 900, kInk, surface);
    DrawSurfaceLine(-50, 595, 100, 580, kInk, surface);

    // Text: one line in each sample font, then hues, shading, an ellipsis and a wrapped block.
    int baseline = 300;
    for (int font : SampleData::kSampleFonts) {
        const std::string line = "Font " + std::to_string(font) + ": The quick brown fox 0123 \xE9";
        int width = 0, height = 0, ascent = 0;
        ASSERT_TRUE(MeasureText(font, line.c_str(), &width, &height, &ascent)) << font;
        EXPECT_TRUE(DrawText(8, baseline + ascent, font, 0, line.c_str(), pixels, kW, all));
        baseline += height + 3;
    }
    EXPECT_FALSE(DrawText(8, 10, 4, 0, "absent", pixels, kW, all));
    DrawText(384, 224, 0, 10, "hued 10", pixels, kW, all);
    DrawText(440, 224, 1, 10, "grey-only hue", pixels, kW, all);
    ShadedFonts = true;
    DrawText(540, 226, 2, 0, "Shaded", pixels, kW, all);
    ShadedFonts = false;
    DrawTextEllipsis(390, 432, 0, 0, "An ellipsis cuts this long line", pixels, kW, GumpRect{0, 0, 520, kH});
    DrawTextWrapped(700, 10, 0, 0, "Wrapped text keeps inside its box and indents later lines.", 90, pixels, kW,
                    all, 2, 0, false);

    // The surface goes into the back buffer as the gump layer copies it, and the frame is presented.
    BlitSurfaceClipped(CopySpan, pixels, all, kW, kH, 0, 0, GetBackBufferBits(), kW, kH);
    PresentFrame();
    std::vector<uint16_t> frame;
    ASSERT_TRUE(view_.ReadBack(frame));
    WorldTest::SaveFramePpm(frame, "KZ_SAMPLE_INTERFACE_PPM");
    const auto at = [&](int x, int y) { return frame[static_cast<size_t>(y) * kW + x]; };

    // The splash: border, sky (blue 8 + y / 24), band, and nothing right of the clip.
    EXPECT_EQ(at(2, 2), SampleData::kFrameLight);
    EXPECT_EQ(at(10, 100), Rgb(2, 4, 8 + 100 / 24));
    EXPECT_EQ(at(100, 250), SampleData::kSplashBand);
    EXPECT_EQ(at(360, 100), kDesk);
    // The checks, the bevel's light and dark edges, the button face, the piece's dark outer edge.
    EXPECT_EQ(at(380 + 9, 10 + 1), SampleData::kCheckB);
    EXPECT_EQ(at(380 + 1, 230 + 40), SampleData::kFrameLight);
    EXPECT_EQ(at(380 + 118, 230 + 40), SampleData::kFrameDark);
    EXPECT_EQ(at(395 + 30, 255 + 10), SampleData::kButtonFace);
    EXPECT_EQ(at(740, 230), SampleData::kFrameDark);
    // Turned a quarter counter-clockwise, the button's top-right corner (light) is the drawn top-left.
    EXPECT_EQ(at(700, 370), SampleData::kFrameLight);
    EXPECT_EQ(at(700 + 19, 370), SampleData::kFrameDark);  // the button's column 63, row 19
    // Fill from the even column below 381, odd last column left out: columns 380-429.
    EXPECT_EQ(at(380, 450), Rgb(6, 18, 28));
    EXPECT_EQ(at(429, 450), Rgb(6, 18, 28));
    EXPECT_EQ(at(430, 450), kDesk);
    EXPECT_EQ(at(799, 599), Rgb(28, 6, 6));
    // Lines from (600, 520): the fan's last line is horizontal, the blended line lightens the desk.
    EXPECT_EQ(at(640, 520), Rgb(6, 30, 12));
    EXPECT_EQ(at(380, 500), static_cast<uint16_t>(((kDesk >> 1) & 0x3DEF) + 0x3DEF));
    // Font 0's 'F' at (8, its baseline - 6): the glyph's first column is full, in grey 28.
    int height = 0, ascent = 0;
    MeasureText(0, "Font 0: The quick brown fox 0123 \xE9", nullptr, &height, &ascent);
    EXPECT_EQ(at(8, 300 + ascent - 6), Rgb(28, 28, 28));
    EXPECT_EQ(at(8, 300 + ascent), Rgb(28, 28, 28));

    const uint64_t hash = HashFrame(frame);
    EXPECT_EQ(hash, kExpectedFrameHash) << "frame hash 0x" << std::hex << hash;
}

}  // namespace
