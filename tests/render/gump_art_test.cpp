// Tests of gump art: row decoding inside the record, placement and clipping, the rectangle copy, the pixel
// test, the turned drawer and the 565 step; hostile records under the sanitizers.
#include "render/text/gump_art.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface_data.h"
#include "render/colors.h"
#include "render/text/surface.h"
#include "support/interface_writers.h"
#include "support/sample_install.h"

namespace {

using TestSupport::BuildGumpArt;
using TestSupport::BuildGumpArtRuns;
using TestSupport::GumpRun;

constexpr uint16_t kBack = 0x1111;

/// A record and its image; the bytes stay alive with the object.
struct Art {
    std::string bytes;
    GumpArtImage image;

    explicit Art(std::string record) : bytes(std::move(record)) {
        image = GumpArtImageFromRecord(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
};

/// Pixel (x, y) of the numbered images: distinct, never 0.
uint16_t Numbered(int x, int y) { return static_cast<uint16_t>(y * 512 + x + 1); }

struct Target {
    int width, height;
    std::vector<uint16_t> pixels;
    Target(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, kBack) {}
    uint16_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

/// Draws the image at (x, y) and checks every pixel of the target: source pixel (x - dx, y - dy) where
/// `visible` says so, the background elsewhere.
void DrawAndCheck(const Art& art, int x, int y, Target& target, const GumpRect& clip) {
    DrawGumpArtImageClipped(CopySpan, art.image, clip, x, y, target.pixels.data(), target.width, target.height);
    for (int ty = 0; ty < target.height; ++ty)
        for (int tx = 0; tx < target.width; ++tx) {
            const int sx = tx - x;
            const int sy = ty - y;
            const bool drawn = sx >= 0 && sy >= 0 && sx < art.image.width && sy < art.image.height &&
                               tx >= clip.left && tx < clip.right && ty >= clip.top && ty < clip.bottom;
            ASSERT_EQ(target.At(tx, ty), drawn ? Numbered(sx, sy) : kBack) << tx << "," << ty;
        }
}

TEST(GumpArt, DrawsTheVisiblePartAtItsPlaceCutToTheDestination) {
    struct Case {
        const char* name;
        int width, height, x, y, targetWidth, targetHeight;
    };
    const Case cases[] = {
        {"10 x 10 at (-3, -2): columns 3-9 on 0-6, rows 2-9 on 0-7", 10, 10, -3, -2, 64, 48},
        {"300 wide at x = -50 on 200 columns: columns 50-249", 300, 4, -50, 0, 200, 6},
        {"at y = 475 on 480 rows: the first five rows", 6, 20, 2, 475, 16, 480},
        {"wider than 1024 pixels: drawn whole", 2000, 3, 10, 1, 2100, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Art art(BuildGumpArt(c.width, c.height, Numbered));
        ASSERT_TRUE(art.image.IsValid());
        Target target(c.targetWidth, c.targetHeight);
        DrawAndCheck(art, c.x, c.y, target, GumpRect{0, 0, c.targetWidth, c.targetHeight});
    }
}

TEST(GumpArt, ClippedDrawingKeepsToTheClipAndTheDestination) {
    const Art art(BuildGumpArt(10, 10, Numbered));
    const GumpRect clips[] = {{3, 4, 9, 8}, {-20, -20, 100, 100}, {0, 0, 5, 30}, {11, 11, 12, 12}};
    for (const GumpRect& clip : clips) {
        Target target(16, 12);
        DrawAndCheck(art, 4, 3, target, clip);
    }
    // x + width on the clip's left passes the first test and draws nothing.
    Target target(30, 10);
    DrawGumpArtImageClipped(CopySpan, art.image, GumpRect{10, 0, 30, 10}, 0, 0, target.pixels.data(), 30, 10);
    EXPECT_EQ(target.pixels, std::vector<uint16_t>(300, kBack));
}

TEST(GumpArt, PixelTestAnswersTheRunThatCoversTheColumn) {
    const uint16_t a = 0x0123;
    const uint16_t b = 0x4567;
    const Art art(BuildGumpArtRuns(5, {{{a, 3}, {b, 2}}, {{b, 5}}}));
    struct Case {
        int x, y;
        uint16_t colour;
    };
    const Case cases[] = {{0, 0, a}, {2, 0, a}, {3, 0, b}, {4, 0, b}, {5, 0, 0}, {0, 2, 0}, {-1, 0, 0}, {0, 1, b}};
    for (const Case& c : cases) EXPECT_EQ(GetGumpArtImagePixel(art.image, c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST(GumpArt, RectangleCopyTakesTheRowsAndColumnsAsked) {
    const Art art(BuildGumpArt(8, 6, Numbered));
    std::vector<uint16_t> row(8, kBack);
    CopyGumpArtImageRect(CopySpan, art.image, GumpRect{2, 3, 7, 4}, row.data(), 8, 1);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(row[static_cast<size_t>(x)], x < 5 ? Numbered(x + 2, 3) : kBack) << x;

    // Rectangles outside the image, empty or reversed copy nothing; the copy keeps to the destination.
    const GumpRect refused[] = {{-1, 0, 3, 2}, {3, 0, 3, 2}, {0, 2, 4, 2}, {0, 0, 9, 2}, {0, 0, 4, 7}, {5, 4, 2, 6}};
    for (const GumpRect& rect : refused) {
        std::vector<uint16_t> untouched(64, kBack);
        CopyGumpArtImageRect(CopySpan, art.image, rect, untouched.data(), 8, 8);
        EXPECT_EQ(untouched, std::vector<uint16_t>(64, kBack));
    }
    std::vector<uint16_t> narrow(3 * 2, kBack);
    CopyGumpArtImageRect(CopySpan, art.image, GumpRect{0, 0, 8, 6}, narrow.data(), 3, 2);
    EXPECT_EQ(narrow, (std::vector<uint16_t>{Numbered(0, 0), Numbered(1, 0), Numbered(2, 0), Numbered(0, 1),
                                             Numbered(1, 1), Numbered(2, 1)}));
}

TEST(GumpArt, TurnedDrawingMarksColoursWithBit15AndTurnsLikeTheBlitter) {
    const Art art(BuildGumpArtRuns(3, {{{0x001F, 1}, {0, 1}, {0x0002, 1}}, {{0x0003, 2}, {0x0004, 1}}}));
    for (int orientation = 0; orientation < kOrientationCount; ++orientation) {
        SCOPED_TRACE(orientation);
        // The decoded image as the blitter would turn it.
        const uint16_t decoded[6] = {0x801F, 0, 0x8002, 0x8003, 0x8003, 0x8004};
        std::vector<uint16_t> expected(8 * 8, kBack);
        BlitSurfaceOriented(CopySpan, decoded, GumpRect{0, 0, 8, 8}, 3, 2, 2, 1, expected.data(), 8, 8, orientation);
        std::vector<uint16_t> drawn(8 * 8, kBack);
        DrawGumpArtImageOriented(CopySpan, art.image, GumpRect{0, 0, 8, 8}, 2, 1, drawn.data(), 8, 8, orientation);
        EXPECT_EQ(drawn, expected);
    }
}

TEST(GumpArt, The565StepConvertsOnlyPixelsWhoseSourceIsNotZero) {
    const Art art(BuildGumpArtRuns(4, {{{0, 1}, {0x7FFF, 1}, {0x0421, 1}, {0, 1}}}));
    SetUse565(true);
    std::vector<uint16_t> target(4, 0x7C1F);
    DrawGumpArtImageClipped(CopySpanTransparent, art.image, GumpRect{0, 0, 4, 1}, 0, 0, target.data(), 4, 1);
    SetUse565(false);
    EXPECT_EQ(target, (std::vector<uint16_t>{0x7C1F, 0xFFDF, 0x0841, 0x7C1F}));
}

// ---- Hostile records: every read stays inside the record, every write inside the destination ----

TEST(GumpArtRecords, HostileRowsDecodeInsideTheRecordAndTheWidth) {
    struct Case {
        const char* name;
        std::string record;
        std::vector<uint16_t> row0;  // what row 0 decodes to over the width (4)
    };
    std::string pastEnd = BuildGumpArtRuns(4, {{{0x0111, 4}}});
    pastEnd[8] = '\x40';  // row 0's offset points far past the record
    std::string cutRun = BuildGumpArtRuns(4, {{{0x0111, 2}, {0x0222, 2}}});
    cutRun.resize(cutRun.size() - 2);  // the last run's length half gone
    const Case cases[] = {
        {"row offset past the record: transparent row", pastEnd, {0, 0, 0, 0}},
        {"record ends inside a run: the rest is transparent", cutRun, {0x0111, 0x0111, 0, 0}},
        {"zero-length runs only", BuildGumpArtRuns(4, {{{0x0111, 0}, {0x0222, 0}, {0x0333, 0}}}), {0, 0, 0, 0}},
        {"negative runs add nothing", BuildGumpArtRuns(4, {{{0x0111, -3}, {0x0222, 3}, {0x0333, 5}}}),
         {0x0222, 0x0222, 0x0222, 0x0333}},
        {"an overshooting last run is cut at the width", BuildGumpArtRuns(4, {{{0x0111, 1}, {0x0222, 30000}}}),
         {0x0111, 0x0222, 0x0222, 0x0222}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Art art(c.record);
        ASSERT_TRUE(art.image.IsValid());
        std::vector<uint16_t> target(4 + 4, kBack);  // one row and a guard row
        DrawGumpArtImageClipped(CopySpan, art.image, GumpRect{0, 0, 4, 2}, 0, 0, target.data(), 4, 2);
        EXPECT_EQ(std::vector<uint16_t>(target.begin(), target.begin() + 4), c.row0);
        EXPECT_EQ(std::vector<uint16_t>(target.begin() + 4, target.end()), std::vector<uint16_t>(4, kBack));
        for (int orientation = 0; orientation < kOrientationCount; ++orientation) {
            std::vector<uint16_t> turned(8 * 8, kBack);
            DrawGumpArtImageOriented(CopySpan, art.image, GumpRect{0, 0, 8, 8}, 0, 0, turned.data(), 8, 8, orientation);
        }
        for (int x = -1; x <= 4; ++x) GetGumpArtImagePixel(art.image, x, 0);
    }
}

TEST(GumpArtRecords, RecordsTooShortOrTooLargeAreMissing) {
    std::string shortTable = BuildGumpArtRuns(4, {{{1, 4}}, {{1, 4}}, {{1, 4}}});
    shortTable.resize(8 + 4 * 2);  // the header and two of three row offsets
    std::string hugeWidth = BuildGumpArtRuns(4, {{{1, 4}}});
    for (int i = 0; i < 4; ++i) hugeWidth[static_cast<size_t>(i)] = '\xFF';
    for (const std::string& record : {shortTable, hugeWidth, std::string("\x04\x00\x00", 3)}) {
        const Art art(record);
        EXPECT_FALSE(art.image.IsValid());
        std::vector<uint16_t> target(16, kBack);
        DrawGumpArtImageClipped(CopySpan, art.image, GumpRect{0, 0, 4, 4}, 0, 0, target.data(), 4, 4);
        EXPECT_EQ(target, std::vector<uint16_t>(16, kBack));
    }
}

TEST(GumpArtRecords, ArtClaimingMoreThan4096PixelsASideIsMissing) {
    // 262 KB claiming 65535 x 65535: its row table fits the record, but the windows made from the art would
    // size their surfaces by it.
    std::string huge(8 + 4 * size_t{65535}, '\0');
    huge[0] = huge[1] = huge[4] = huge[5] = '\xFF';
    EXPECT_FALSE(Art(huge).image.IsValid());
    struct Case {
        int width, height;
        bool valid;
    } const cases[] = {{4096, 1, true}, {4097, 1, false}, {1, 4096, true}, {1, 4097, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const std::vector<std::vector<GumpRun>> rows(static_cast<size_t>(c.height), {{1, 1}});
        const Art art(BuildGumpArtRuns(c.width, rows));
        EXPECT_EQ(art.image.IsValid(), c.valid);
    }
}

// ---- Records of the data files, by gump number ----

class GumpArtFiles : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(install_.Open()); }
    TestSupport::SampleInstallSession install_;
};

TEST_F(GumpArtFiles, SizeDrawersAndPixelTestGoThroughTheDataFiles) {
    int width = -1;
    int height = -1;
    GetGumpArtSize(SampleData::kCheckerPanelArt, &width, &height);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 200);
    GetGumpArtSize(9999, &width, &height);  // no such record
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);

    EXPECT_EQ(GetGumpArtPixel(SampleData::kCheckerPanelArt, 9, 1), SampleData::kCheckB);
    EXPECT_EQ(GetGumpArtPixel(SampleData::kCheckerPanelArt, 300, 0), 0);
    SetUse565(true);
    EXPECT_EQ(GetGumpArtPixel(SampleData::kCheckerPanelArt, 9, 1), ConvertColor555To565(SampleData::kCheckB));
    SetUse565(false);

    Target target(20, 20);
    DrawGumpArt(CopySpan, SampleData::kButtonArt, -60, 5, target.pixels.data(), 20, 20);
    EXPECT_EQ(target.At(3, 5), SampleData::kFrameLight);   // button column 63, row 0: the light top edge
    EXPECT_EQ(target.At(3, 10), SampleData::kFrameDark);   // column 63: the dark right edge
    EXPECT_EQ(target.At(4, 10), kBack);

    // Number 0 exists in the sample, but the turned drawer never draws it; other numbers it reads itself.
    Target turned(20, 20);
    DrawGumpArtOriented(CopySpan, SampleData::kZeroArt, GumpRect{0, 0, 20, 20}, 0, 0, turned.pixels.data(), 20, 20, 0);
    EXPECT_EQ(turned.pixels, std::vector<uint16_t>(400, kBack));
    DrawGumpArtOriented(CopySpan, SampleData::kRadioArt, GumpRect{0, 0, 20, 20}, 0, 0, turned.pixels.data(), 20, 20, 1);
    EXPECT_EQ(turned.At(5, 2), SampleData::kFrameFill | 0x8000);  // source column 9, row 5
    EXPECT_EQ(turned.At(0, 0), 0);  // a transparent corner: written by the plain copy
}

TEST_F(GumpArtFiles, KeptDecodedImagesDrawExactlyWhatRowDecodingDraws) {
    const int numbers[] = {SampleData::kSplashArt, SampleData::kCheckerPanelArt, SampleData::kButtonArt,
                           SampleData::kRadioArt, SampleData::kDoubleFrameArt};
    const GumpRect clips[] = {{0, 0, 120, 90}, {13, 7, 101, 60}, {-5, -5, 20, 200}};
    for (int pass = 0; pass < 2; ++pass) {  // the second pass draws from the kept images
        for (int number : numbers) {
            for (const GumpRect& clip : clips) {
                SCOPED_TRACE(testing::Message() << number << " pass " << pass);
                Target kept(120, 90);
                Target decoded(120, 90);
                DrawGumpArtClipped(CopySpanTransparent, number, clip, -7, 3, kept.pixels.data(), 120, 90);
                DrawGumpArtImageClipped(CopySpanTransparent, GetGumpArtImage(number), clip, -7, 3, decoded.pixels.data(),
                                        120, 90);
                ASSERT_EQ(kept.pixels, decoded.pixels);
                std::vector<uint16_t> piece(30 * 20, kBack);
                std::vector<uint16_t> pieceDecoded(30 * 20, kBack);
                CopyGumpArtRect(CopySpan, number, GumpRect{2, 1, 32, 21}, piece.data(), 30, 20);
                CopyGumpArtImageRect(CopySpan, GetGumpArtImage(number), GumpRect{2, 1, 32, 21}, pieceDecoded.data(), 30,
                                     20);
                ASSERT_EQ(piece, pieceDecoded);
            }
        }
    }
}

}  // namespace
