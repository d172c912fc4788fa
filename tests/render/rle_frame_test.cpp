// Tests of animation frames: run decoding, placement, mirroring, clipping, hue words, shadows, hit tests.
#include "render/art.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "render/frame_drawing.h"
#include "render/hues/hues.h"

namespace {

constexpr uint16_t kBackground = 0x7FFF;

struct FrameRun {
    int y, x;
    std::vector<uint8_t> bytes;
};

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string MakeFrame(const std::vector<FrameRun>& runs, bool endMarker = true) {
    std::string out;
    for (const FrameRun& run : runs) {
        Put32(out, static_cast<uint32_t>(run.bytes.size()) | (static_cast<uint32_t>(run.y) & 0x3FF) << 12 |
                       (static_cast<uint32_t>(run.x) & 0x3FF) << 22);
        out.append(run.bytes.begin(), run.bytes.end());
    }
    if (endMarker) Put32(out, kRleFrameEnd);
    return out;
}

/// Palette: index i is the grey of level i / 8 for i < 128, and (i / 8, 0, 1) above.
std::vector<uint16_t> MakePalette() {
    std::vector<uint16_t> palette(256);
    for (int i = 0; i < 256; ++i) {
        const uint16_t level = static_cast<uint16_t>((i / 8) & 31);
        palette[i] = i < 128 ? static_cast<uint16_t>(level << 10 | level << 5 | level)
                             : static_cast<uint16_t>(level << 10 | 1);
    }
    return palette;
}

struct Canvas {
    int width, height;
    std::vector<uint16_t> pixels;
    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, kBackground) {
        SetDrawTarget(pixels.data(), w);
    }
    uint16_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    int Touched() const {
        int n = 0;
        for (uint16_t p : pixels)
            n += p != kBackground;
        return n;
    }
};

class RleFrameTest : public testing::Test {
protected:
    void SetUp() override {
        ViewCorner = {};
        std::memset(g_hueTable, 0, sizeof(g_hueTable));
        for (uint16_t level = 0; level < 32; ++level) {
            g_hueTable[0].colours[level] = static_cast<uint16_t>(0x6000 | level);  // hue 1
            g_hueTable[8].colours[level] = static_cast<uint16_t>(level << 5 | 3);  // hue 9
        }
    }
    void TearDown() override {
        ViewCorner = {};
        std::memset(g_hueTable, 0, sizeof(g_hueTable));
    }

    const std::vector<uint16_t> palette_ = MakePalette();
};

RleFrame FrameOf(const std::string& bytes) {
    return RleFrame{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

TEST_F(RleFrameTest, RunsLandAtTheAnchorPlusTheirSignedOffsets) {
    const std::string frame = MakeFrame({{-2, -3, {8, 16, 24}}, {0, 1, {32}}, {1, -1, {40, 48}}});
    Canvas canvas(10, 6);
    DrawRleArt(false, 0, 5, 3, {0, 0, 10, 6}, palette_.data(), FrameOf(frame));
    EXPECT_EQ(canvas.At(2, 1), 0x0421);
    EXPECT_EQ(canvas.At(3, 1), 0x0842);
    EXPECT_EQ(canvas.At(4, 1), 0x0C63);
    EXPECT_EQ(canvas.At(6, 3), 0x1084);
    EXPECT_EQ(canvas.At(4, 4), 0x14A5);
    EXPECT_EQ(canvas.At(5, 4), 0x18C6);
    EXPECT_EQ(canvas.Touched(), 6);

    // Mirrored, a run occupies [ax - x - n, ax - x) with its last byte leftmost.
    Canvas mirrored(10, 6);
    DrawRleArt(true, 0, 5, 3, {0, 0, 10, 6}, palette_.data(), FrameOf(frame));
    EXPECT_EQ(mirrored.At(5, 1), 0x0C63);
    EXPECT_EQ(mirrored.At(6, 1), 0x0842);
    EXPECT_EQ(mirrored.At(7, 1), 0x0421);
    EXPECT_EQ(mirrored.At(3, 3), 0x1084);
    EXPECT_EQ(mirrored.At(4, 4), 0x18C6);
    EXPECT_EQ(mirrored.At(5, 4), 0x14A5);
    EXPECT_EQ(mirrored.Touched(), 6);

    // The anchor is given in world pixels: the view corner is taken off, for frames and their shadows.
    ViewCorner = {1000, 2000};
    Canvas moved(10, 6);
    DrawRleArt(false, 0, 1005, 2003, {0, 0, 10, 6}, palette_.data(), FrameOf(frame));
    EXPECT_EQ(moved.pixels, canvas.pixels);
    Canvas shadow(10, 6);
    DrawRleShadow(false, 1005, 2003, {0, 0, 10, 6}, FrameOf(frame));
    EXPECT_NE(shadow.At(6, 3), kBackground);
}

TEST_F(RleFrameTest, ClippingIsPerPixelAndStopsAtTheFirstRunAtTheBottom) {
    // The third run lies on the clip's bottom row; the fourth goes back up but is never reached.
    const std::string frame =
        MakeFrame({{0, 0, {8, 8, 8, 8, 8, 8}}, {1, 0, {16, 16}}, {3, 0, {24}}, {1, -3, {32}}});
    for (bool mirror : {false, true}) {
        SCOPED_TRACE(mirror);
        Canvas canvas(12, 6);
        DrawRleArt(mirror, 0, 6, 1, {2, 2, 9, 4}, palette_.data(), FrameOf(frame));
        // Only the second run's row (2) is inside; its two pixels lie inside the columns.
        EXPECT_EQ(canvas.Touched(), 2);
        EXPECT_EQ(canvas.At(mirror ? 4 : 6, 2), 0x0842);
        EXPECT_EQ(canvas.At(mirror ? 5 : 7, 2), 0x0842);
    }
    // A run wider than the clip on both sides keeps exactly the clip's width.
    Canvas canvas(12, 6);
    DrawRleArt(false, 0, 2, 1, {3, 0, 6, 6}, palette_.data(), FrameOf(frame));
    EXPECT_EQ(canvas.Touched(), 3 + 1);
    EXPECT_EQ(canvas.At(3, 1), 0x0421);
    EXPECT_EQ(canvas.At(5, 1), 0x0421);
}

TEST_F(RleFrameTest, HueWordCases) {
    // Palette 64 is grey level 8; palette 200 is (25, 0, 1), not grey.
    const std::string frame = MakeFrame({{0, 0, {64, 200}}});
    struct Case {
        const char* name;
        uint16_t hue;
        uint16_t grey, other;  // expected pixels over a white target
    };
    // Shade levels: grey 8 gives 23 - 8 = 15 (31 x 17 / 32 = 16 per channel); red 25 gives 0.
    g_hueTable[kHueCount - 1].colours[8] = 0x1111;
    g_hueTable[kHueCount - 1].colours[25] = 0x2222;
    const Case cases[] = {
        {"no hue", 0, 0x2108, 0x6401},
        {"flag bits alone are ignored", 0xC000, 0x2108, 0x6401},
        {"0x8000 with no number draws the palette", 0x8000, 0x2108, 0x6401},
        {"hue 9 on every colour", 9, 0x0103, 0x0323},
        {"hue 9 on grey colours only", 0x8000 | 9, 0x0103, 0x6401},
        {"shade under every colour", 0x4000 | 9, 0x4210, 0x7FFF},
        {"shade under grey, write the others", 0xC000 | 9, 0x4210, 0x6401},
        {"hue 3001 is past the table: entry 0", 3001, 0x6008, 0x6019},
        {"the largest number too", 0x3FFF, 0x6008, 0x6019},
        {"hue 3000 is the last entry", 3000, 0x1111, 0x2222},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(2, 1);
        DrawRleArt(false, c.hue, 0, 0, {0, 0, 2, 1}, palette_.data(), FrameOf(frame));
        EXPECT_EQ(canvas.At(0, 0), c.grey);
        EXPECT_EQ(canvas.At(1, 0), c.other);
    }
}

TEST_F(RleFrameTest, ShadeDestPixelDarkensByTheSourceRed) {
    uint16_t pixel = 0x7FFF;
    ShadeDestPixel(&pixel, 0x0000);  // level 23: 31 x 9 / 32 = 8
    EXPECT_EQ(pixel, 0x2108);
    pixel = 0x7FFF;
    ShadeDestPixel(&pixel, 0x7C00);  // level 0 keeps the target
    EXPECT_EQ(pixel, 0x7FFF);
}

// A frame cut anywhere, or one without its end marker, draws a part of itself and reads nothing past
// its length (the sanitizer build checks the reads).
TEST_F(RleFrameTest, TruncatedFramesAndMissingEndMarkers) {
    const std::string whole = MakeFrame({{0, 0, {8, 16, 24}}, {1, 1, {32, 40}}, {2, 0, {48}}});
    Canvas reference(4, 3);
    DrawRleArt(false, 0, 0, 0, {0, 0, 4, 3}, palette_.data(), FrameOf(whole));
    ASSERT_EQ(reference.Touched(), 6);
    for (size_t length = 0; length <= whole.size(); ++length) {
        SCOPED_TRACE(length);
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        const RleFrame frame{cut.data(), cut.size()};
        Canvas canvas(4, 3);
        DrawRleArt(false, 9, 0, 0, {0, 0, 4, 3}, palette_.data(), frame);
        DrawRleShadow(true, 2, 0, {0, 0, 4, 3}, frame);
        RleArtHitTest(3, 2, false, 0, 0, frame);
        Canvas plain(4, 3);
        DrawRleArt(false, 0, 0, 0, {0, 0, 4, 3}, palette_.data(), frame);
        for (size_t i = 0; i < plain.pixels.size(); ++i) {
            if (plain.pixels[i] == kBackground) continue;
            ASSERT_EQ(plain.pixels[i], reference.pixels[i]);
        }
    }
    // Without the end marker every whole run is still drawn.
    const std::string open = MakeFrame({{0, 0, {8, 16, 24}}, {1, 1, {32, 40}}, {2, 0, {48}}}, false);
    Canvas canvas(4, 3);
    DrawRleArt(false, 0, 0, 0, {0, 0, 4, 3}, palette_.data(), FrameOf(open));
    EXPECT_EQ(canvas.pixels, reference.pixels);
    // Null frames and palettes draw nothing and hit nothing.
    DrawRleArt(false, 0, 0, 0, {0, 0, 4, 3}, nullptr, FrameOf(whole));
    DrawRleArt(false, 0, 0, 0, {0, 0, 4, 3}, palette_.data(), RleFrame{});
    EXPECT_FALSE(RleArtHitTest(0, 0, false, 0, 0, RleFrame{}));
    EXPECT_EQ(canvas.pixels, reference.pixels);
}

TEST_F(RleFrameTest, HitTestCoversRunsWhateverTheirColour) {
    const std::string frame = MakeFrame({{-1, 2, {0, 0, 0}}, {0, -2, {1}}});
    // Normal: the first run covers [12, 15) on row 9.
    EXPECT_TRUE(RleArtHitTest(12, 9, false, 10, 10, FrameOf(frame)));
    EXPECT_TRUE(RleArtHitTest(14, 9, false, 10, 10, FrameOf(frame)));
    EXPECT_FALSE(RleArtHitTest(15, 9, false, 10, 10, FrameOf(frame)));
    EXPECT_FALSE(RleArtHitTest(11, 9, false, 10, 10, FrameOf(frame)));
    EXPECT_TRUE(RleArtHitTest(8, 10, false, 10, 10, FrameOf(frame)));
    // Mirrored: [ax - x - n, ax - x) = [5, 8); ax - x - 1 hits, ax - x does not.
    EXPECT_TRUE(RleArtHitTest(7, 9, true, 10, 10, FrameOf(frame)));
    EXPECT_TRUE(RleArtHitTest(5, 9, true, 10, 10, FrameOf(frame)));
    EXPECT_FALSE(RleArtHitTest(8, 9, true, 10, 10, FrameOf(frame)));
    EXPECT_FALSE(RleArtHitTest(10, 11, false, 10, 10, FrameOf(frame)));
}

TEST_F(RleFrameTest, ShadowTakesEvenRowsFlattenedAndSheared) {
    // Runs at y 0 (x 0), y 1 (skipped), y 2 (x 0, 2 pixels), y 4 (x 1).
    const std::string frame = MakeFrame({{0, 0, {1}}, {1, 0, {1}}, {2, 0, {1, 1}}, {4, 1, {1}}});
    Canvas canvas(10, 6);
    DrawRleShadow(false, 5, 1, {0, 0, 10, 6}, FrameOf(frame));
    // Row 1 + y / 2, from column 5 + x - y / 2; each pixel halved without bit 0.
    EXPECT_EQ(canvas.At(5, 1), 0x3DEF);
    EXPECT_EQ(canvas.At(4, 2), 0x3DEF);
    EXPECT_EQ(canvas.At(5, 2), 0x3DEF);
    EXPECT_EQ(canvas.At(4, 3), 0x3DEF);
    EXPECT_EQ(canvas.Touched(), 4);
    Canvas mirrored(10, 6);
    DrawRleShadow(true, 5, 1, {0, 0, 10, 6}, FrameOf(frame));
    // Mirrored: from 5 - x - y / 2 - n.
    EXPECT_EQ(mirrored.At(4, 1), 0x3DEF);
    EXPECT_EQ(mirrored.At(2, 2), 0x3DEF);
    EXPECT_EQ(mirrored.At(3, 2), 0x3DEF);
    EXPECT_EQ(mirrored.At(1, 3), 0x3DEF);
    EXPECT_EQ(mirrored.Touched(), 4);
    // The frame stops at the first run whose shadow row reaches the clip's bottom.
    Canvas clipped(10, 6);
    DrawRleShadow(false, 5, 1, {0, 0, 10, 2}, FrameOf(frame));
    EXPECT_EQ(clipped.Touched(), 1);
}

TEST(BodyShadows, OnlyTheListedBodies) {
    for (int body : {21, 52, 95, 150, 151, 221})
        EXPECT_TRUE(BodyCastsShadow(body)) << body;
    for (int body : {0, 20, 149, 152, 400})
        EXPECT_FALSE(BodyCastsShadow(body)) << body;
}

}  // namespace
