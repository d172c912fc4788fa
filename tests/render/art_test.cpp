// Tests of item-art records and their drawers: placement, clipping, mirroring, shadows and bad records.
#include "render/art.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "render/hues/hues.h"
#include "render/land.h"
#include "support/install_writer.h"
#include "support/kzp_writer.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr uint16_t kBackground = 0xEEEE;

struct ArtRun {
    int skip;
    std::vector<uint16_t> pixels;
};

void Put16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

/// An item-art record: header, width, height, row starts (words after the table), runs, row ends.
std::string MakeArt(int width, const std::vector<std::vector<ArtRun>>& rows) {
    std::string runs;
    std::vector<uint32_t> starts;
    for (const auto& row : rows) {
        starts.push_back(static_cast<uint32_t>(runs.size() / 2));
        for (const ArtRun& run : row) {
            Put16(runs, static_cast<uint32_t>(run.skip));
            Put16(runs, static_cast<uint32_t>(run.pixels.size()));
            for (uint16_t p : run.pixels)
                Put16(runs, p);
        }
        Put16(runs, 0);
        Put16(runs, 0);
    }
    std::string out;
    Put16(out, static_cast<uint32_t>(runs.size()));
    Put16(out, static_cast<uint32_t>(runs.size() >> 16));
    Put16(out, static_cast<uint32_t>(width));
    Put16(out, static_cast<uint32_t>(rows.size()));
    for (uint32_t start : starts)
        Put16(out, start);
    return out + runs;
}

// 6 x 3: row 0 has two runs with gaps, row 1 is full, row 2 a single pixel.
const std::vector<std::vector<ArtRun>> kRows = {
    {{1, {0x0A01, 0x0A02}}, {2, {0x0A05}}},
    {{0, {0x0B00, 0x0B01, 0x0B02, 0x0B03, 0x0B04, 0x0B05}}},
    {{3, {0x0C03}}},
};

/// A target of w x h pixels with the draw target pointed at it.
struct Target {
    int width, height;
    std::vector<uint16_t> pixels;
    Target(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, kBackground) {
        SetDrawTarget(pixels.data(), w);
    }
    uint16_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    /// The rows as text: "." for untouched pixels, else the pixel's low byte in hex.
    std::vector<std::string> Picture() const {
        std::vector<std::string> out;
        for (int y = 0; y < height; ++y) {
            std::string line;
            for (int x = 0; x < width; ++x) {
                char text[4];
                std::snprintf(text, sizeof(text), "%02X", At(x, y) & 0xFF);
                line += At(x, y) == kBackground ? std::string(" .") : std::string(" ") + text;
            }
            out.push_back(line);
        }
        return out;
    }
};

ArtImage ImageOf(const std::vector<uint8_t>& bytes) { return ArtImage(bytes.data(), bytes.size()); }
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TEST(ArtImage, DrawsEveryRunAtItsColumnIncludingTheLastRow) {
    const auto art = Bytes(MakeArt(6, kRows));
    Target target(9, 5);
    DrawArtImage(CopySpan, ImageOf(art), 2, 1);
    EXPECT_EQ(target.Picture(), (std::vector<std::string>{
                                    " . . . . . . . . .",
                                    " . . . 01 02 . . 05 .",
                                    " . . 00 01 02 03 04 05 .",
                                    " . . . . . 03 . . .",
                                    " . . . . . . . . .",
                                }));
    const ArtImage image = ImageOf(art);
    EXPECT_EQ(image.Width(), 6);
    EXPECT_EQ(image.Height(), 3);
}

TEST(ArtImage, ClippedDrawingIsTheFullDrawingCutToTheClip) {
    const auto art = Bytes(MakeArt(6, kRows));
    Target full(9, 5);
    DrawArtImage(CopySpan, ImageOf(art), 2, 1);
    const std::vector<uint16_t> whole = full.pixels;

    const ClipRect clips[] = {
        {0, 0, 9, 5},  // everything
        {3, 0, 6, 5},  // row 1's run starts left of the clip and ends right of it
        {0, 2, 9, 4},  // the last row, bottom exactly at the image's end
        {0, 1, 9, 3},  // the clip cuts the last row off
        {4, 1, 5, 2},  // one pixel
        {7, 0, 9, 5},  // only the rightmost column of the image
        {5, 5, 9, 9},  // below the image
        {4, 2, 4, 3},  // empty
    };
    for (const ClipRect& clip : clips) {
        SCOPED_TRACE(testing::Message()
                     << clip.left << "," << clip.top << "," << clip.right << "," << clip.bottom);
        Target target(9, 5);
        DrawArtImageClipped(CopySpan, ImageOf(art), clip, 2, 1);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 9; ++x) {
                const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                ASSERT_EQ(target.At(x, y), inside ? whole[y * 9 + x] : kBackground) << x << "," << y;
            }
    }
    // A run crossing the clip on both sides is drawn for exactly the clip's width.
    Target target(9, 5);
    DrawArtImageClipped(CopySpan, ImageOf(art), {3, 2, 6, 3}, 2, 1);
    EXPECT_EQ(target.Picture()[2], " . . . 01 02 03 . . .");
}

TEST(ArtImage, MirroredDrawingFlipsEachRowInsideTheImage) {
    const auto art = Bytes(MakeArt(6, kRows));
    Target target(8, 3);
    DrawArtImageMirrored(CopySpanReversed, ImageOf(art), 1, 0);
    EXPECT_EQ(target.Picture(), (std::vector<std::string>{
                                    " . 05 . . 02 01 . .",
                                    " . 05 04 03 02 01 00 .",
                                    " . . . 03 . . . .",
                                }));
    const std::vector<uint16_t> whole = target.pixels;
    for (const ClipRect& clip : {ClipRect{3, 0, 5, 3}, ClipRect{0, 1, 3, 2}, ClipRect{2, 0, 8, 3}}) {
        Target clipped(8, 3);
        DrawArtImageClippedMirrored(CopySpanReversed, ImageOf(art), clip, 1, 0);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                ASSERT_EQ(clipped.At(x, y), inside ? whole[y * 8 + x] : kBackground) << x << "," << y;
            }
    }
}

TEST(ArtImage, PixelLookup) {
    const auto art = Bytes(MakeArt(6, kRows));
    const ArtImage image = ImageOf(art);
    EXPECT_EQ(GetArtImagePixel(image, 1, 0), 0x0A01);
    EXPECT_EQ(GetArtImagePixel(image, 5, 0), 0x0A05);
    EXPECT_EQ(GetArtImagePixel(image, 3, 0), 0) << "between runs";
    EXPECT_EQ(GetArtImagePixel(image, 0, 0), 0) << "in the first skip";
    EXPECT_EQ(GetArtImagePixel(image, 3, 2), 0x0C03);
    EXPECT_EQ(GetArtImagePixel(image, 4, 2), 0) << "after the row's last run";
    EXPECT_EQ(GetArtImagePixel(image, 6, 0), 0) << "(width, 0)";
    EXPECT_EQ(GetArtImagePixel(image, 0, 3), 0) << "(0, height)";
    EXPECT_EQ(GetArtImagePixel(image, -1, 0), 0);
    EXPECT_EQ(GetArtImagePixel(ArtImage(), 0, 0), 0);
}

// A record that ends early (a short file, a server patch) draws at most what it holds: every pixel drawn
// is the pixel of the whole record, and nothing is read past the cut (the sanitizer build checks that).
TEST(ArtImage, TruncatedRecordsDrawOnlyWhatTheyHold) {
    const std::string whole = MakeArt(6, kRows);
    Target reference(6, 3);
    DrawArtImage(CopySpan, ImageOf(Bytes(whole)), 0, 0);
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        const ArtImage image(cut.data(), cut.size());
        Target target(6, 3);
        DrawArtImage(CopySpan, image, 0, 0);
        DrawArtImageClipped(Blend75Span, image, {0, 0, 6, 3}, 0, 0);
        DrawArtImageMirrored(CopySpanReversed, image, 0, 0);
        DrawArtShadow(image, {0, 0, 6, 3}, 0, 0);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 6; ++x)
                GetArtImagePixel(image, x, y);
        Target plain(6, 3);
        DrawArtImage(CopySpan, image, 0, 0);
        for (size_t i = 0; i < plain.pixels.size(); ++i) {
            if (plain.pixels[i] == kBackground) continue;
            ASSERT_EQ(plain.pixels[i], reference.pixels[i]) << i;
        }
    }
}

TEST(ArtImage, MalformedRowsStayInsideTheRecordAndTheImage) {
    std::string art = MakeArt(4, {{{0, {1, 2, 3, 4}}}, {{0, {5, 6, 7, 8}}}});
    // Row 1 starts far past the record's end; row 0's run claims 9 pixels in a 4-wide image.
    art[8 + 2] = static_cast<char>(0xFF);
    art[8 + 3] = static_cast<char>(0x7F);
    art[12 + 2] = 9;
    art += std::string(10, '\x11');  // bytes for the longer run to read
    const auto bytes = Bytes(art);
    std::vector<uint16_t> exact(4 * 2, kBackground);  // exactly the image's size
    SetDrawTarget(exact.data(), 4);
    DrawArtImage(CopySpan, ImageOf(bytes), 0, 0);
    EXPECT_EQ(exact, (std::vector<uint16_t>{1, 2, 3, 4, kBackground, kBackground, kBackground, kBackground}));
    EXPECT_EQ(GetArtImagePixel(ImageOf(bytes), 0, 1), 0);

    // A record at an odd address draws the same as an aligned one.
    std::vector<uint8_t> odd(bytes.size() + 1);
    std::copy(bytes.begin(), bytes.end(), odd.begin() + 1);
    std::vector<uint16_t> again(4 * 2, kBackground);
    SetDrawTarget(again.data(), 4);
    DrawArtImage(CopySpan, ArtImage(odd.data() + 1, bytes.size()), 0, 0);
    EXPECT_EQ(again, exact);
}

TEST(ArtImage, NullAndUnknownRecordsDrawNothing) {
    Target target(4, 4);
    const std::vector<uint16_t> untouched = target.pixels;
    const auto art = Bytes(MakeArt(6, kRows));
    DrawArtImage(CopySpan, ArtImage(), 0, 0);
    DrawArtImage(CopySpan, ArtImage(art.data()), 0, 0);  // not handed out by GetArtImage: no length
    DrawArtImageClipped(CopySpan, ImageOf(art), {0, 0, 0, 0}, 0, 0);
    SetDrawTarget(nullptr, 0);
    DrawArtImage(CopySpan, ImageOf(art), 0, 0);
    EXPECT_EQ(target.pixels, untouched);
}

// The shadow is h/2 - 1 rows high; its row i is source row 2i moved right by h/2 - i and halves the target.
TEST(ArtImage, ShadowLeansRightAndHalvesTheTarget) {
    std::vector<std::vector<ArtRun>> rows;
    for (int y = 0; y < 6; ++y)
        rows.push_back({{y % 2, {0x7FFF}}});
    const auto art = Bytes(MakeArt(2, rows));
    Target target(8, 8);
    for (uint16_t& p : target.pixels)
        p = 0x7FFF;
    EXPECT_EQ(DrawArtShadow(ImageOf(art), {0, 0, 8, 8}, 1, 1), 2);
    // Rows from y + h - f = 4: source row 0 (column 0) at column 1 + 3, source row 2 at 1 + 2.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool shaded = (y == 4 && x == 4) || (y == 5 && x == 3);
            ASSERT_EQ(target.At(x, y), shaded ? 0x3DEF : 0x7FFF) << x << "," << y;
        }
    Target mirrored(8, 8);
    for (uint16_t& p : mirrored.pixels)
        p = 0x7FFF;
    DrawArtShadowMirrored(ImageOf(art), {0, 0, 8, 8}, 1, 1);
    // Mirrored: column w + f - start - n - i = 2 + 3 - 0 - 1 - i.
    EXPECT_EQ(mirrored.At(1 + 4, 4), 0x3DEF);
    EXPECT_EQ(mirrored.At(1 + 3, 5), 0x3DEF);
}

// The clipped drawer folds the run loops of its commonest spans into its row walk (wider on processors that
// have it); it must draw exactly what the span draws when called once per run, for runs of every length and
// under a clip that cuts them on both sides.
template <SpanFunction Span>
void ThroughThePointer(uint16_t* target, const uint16_t* source, int count) {
    Span(target, source, count);
}

TEST(ArtImage, InlinedRunLoopsDrawWhatTheSpansDraw) {
    constexpr int kLongest = 80;
    uint32_t seed = 99;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, static_cast<uint16_t>(seed >> 16); };
    std::vector<std::vector<ArtRun>> rows;
    for (int length = 1; length <= kLongest; ++length) {
        ArtRun run{length % 3, {}};
        for (int i = 0; i < length; ++i) {
            const uint16_t level = next() & 31;
            const uint16_t kinds[4] = {0, 1, static_cast<uint16_t>(level << 10 | level << 5 | level),
                                       static_cast<uint16_t>(next() & 0x7FFF)};
            run.pixels.push_back(kinds[next() % 4]);
        }
        rows.push_back({run});
    }
    const auto art = Bytes(MakeArt(kLongest + 2, rows));
    for (int k = 0; k < 32; ++k)
        g_hueTable[5].colours[k] = static_cast<uint16_t>(0x7FFF - 977 * k);
    SetSpanHueIndex(5);
    struct Pair {
        const char* name;
        SpanFunction inlined;
        SpanFunction called;
    };
    const Pair pairs[] = {
        {"CopySpan", CopySpan, ThroughThePointer<CopySpan>},
        {"CopySpanTransparent", CopySpanTransparent, ThroughThePointer<CopySpanTransparent>},
        {"HueSpan", HueSpan, ThroughThePointer<HueSpan>},
        {"PartialHueSpan", PartialHueSpan, ThroughThePointer<PartialHueSpan>},
        {"Blend50TransparentSpan", Blend50TransparentSpan, ThroughThePointer<Blend50TransparentSpan>},
        {"Blend75Span", Blend75Span, ThroughThePointer<Blend75Span>},
    };
    const int width = kLongest + 6;
    const int height = kLongest + 2;
    for (const ClipRect& clip : {ClipRect{0, 0, width, height}, ClipRect{5, 3, 40, height - 4}}) {
        for (const Pair& pair : pairs) {
            SCOPED_TRACE(testing::Message() << pair.name << " clip " << clip.left << "-" << clip.right);
            std::vector<uint16_t> expected(static_cast<size_t>(width) * height);
            for (uint16_t& p : expected)
                p = next() & 0x7FFF;
            std::vector<uint16_t> drawn = expected;
            SetDrawTarget(expected.data(), width);
            DrawArtImageClipped(pair.called, ImageOf(art), clip, 2, 1);
            SetDrawTarget(drawn.data(), width);
            DrawArtImageClipped(pair.inlined, ImageOf(art), clip, 2, 1);
            ASSERT_EQ(drawn, expected);
        }
    }
    SetSpanHueIndex(0);
    g_hueTable[5] = HueEntry{};
    SetDrawTarget(nullptr, 0);
}

/// A span called one pixel at a time, which takes its plain single-pixel path.
template <SpanFunction Span>
void PixelByPixel(uint16_t* target, const uint16_t* source, int count) {
    for (int i = 0; i < count; ++i) Span(target + i, source + i, 1);
}

// The inlined walks cut runs of every length 1-70 (opaque ones, and ones with transparent pixels) at every
// column a clip's left or right edge can take, and draw what their span draws one pixel at a time.
TEST(ArtImage, InlinedRunLoopsDrawWhatTheSpansDrawAtEveryClipEdge) {
    constexpr int kLongest = 70;
    constexpr int kWidth = kLongest + 12;
    uint32_t seed = 5;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, static_cast<uint16_t>(seed >> 16); };
    std::vector<std::vector<ArtRun>> rows;
    for (int length = 1; length <= kLongest; ++length) {
        ArtRun run{length % 11, {}};
        for (int i = 0; i < length; ++i) {
            const uint16_t pixel = next() & 0x7FFF;
            // Even lengths hold no zero, so the walk takes them as opaque runs.
            run.pixels.push_back(length % 2 == 0 ? static_cast<uint16_t>(pixel | 0x0400) : (pixel & 3) == 0 ? 0 : pixel);
        }
        rows.push_back({run});
    }
    const auto art = Bytes(MakeArt(kWidth, rows));
    for (int k = 0; k < 32; ++k)
        g_hueTable[5].colours[k] = static_cast<uint16_t>(0x7FFF - 977 * k);
    SetSpanHueIndex(5);
    const std::pair<SpanFunction, SpanFunction> spans[] = {
        {CopySpan, PixelByPixel<CopySpan>},
        {CopySpanTransparent, PixelByPixel<CopySpanTransparent>},
        {HueSpan, PixelByPixel<HueSpan>},
        {Blend50TransparentSpan, PixelByPixel<Blend50TransparentSpan>},
    };
    constexpr int kTargetWidth = kWidth + 16;
    constexpr int kTargetHeight = kLongest + 4;
    std::vector<uint16_t> background(static_cast<size_t>(kTargetWidth) * kTargetHeight);
    for (uint16_t& p : background)
        p = next() & 0x7FFF;
    for (size_t which = 0; which < std::size(spans); ++which) {
        const auto [inlined, reference] = spans[which];
        for (int edge = 0; edge <= kTargetWidth; ++edge) {
            for (const ClipRect& clip : {ClipRect{edge, 1, kTargetWidth, kTargetHeight - 1},
                                         ClipRect{0, 0, edge, kTargetHeight}}) {
                SCOPED_TRACE(testing::Message() << "span " << which << " clip " << clip.left << "-" << clip.right);
                std::vector<uint16_t> expected = background;
                std::vector<uint16_t> drawn = background;
                SetDrawTarget(expected.data(), kTargetWidth);
                DrawArtImageClipped(reference, ImageOf(art), clip, 3, 2);
                SetDrawTarget(drawn.data(), kTargetWidth);
                DrawArtImageClipped(inlined, ImageOf(art), clip, 3, 2);
                ASSERT_EQ(drawn, expected);
            }
        }
    }
    SetSpanHueIndex(0);
    g_hueTable[5] = HueEntry{};
    SetDrawTarget(nullptr, 0);
}

// The shadow under clips that cut it on every side, compared pixel by pixel with a picture painted from the
// rule: shadow row i is source row 2i on target row y + h - f + i, shifted right by f - i (mirrored: source
// column c lands on x + w + f - 1 - i - c), and halves the target under non-zero pixels inside the clip.
TEST(ArtImage, ShadowPictureMatchesThePaintedRuleUnderEveryClip) {
    constexpr int kW = 5;
    constexpr int kH = 8;  // f = 4: rows 0, 2 and 4 of the source cast the shadow's three rows
    constexpr int kX = 2;
    constexpr int kY = 1;
    constexpr int kTargetW = 16;
    constexpr int kTargetH = 12;
    auto source = [](int column, int row) -> uint16_t {
        return (row % 2 == 0 && column != 1 + row / 2) ? static_cast<uint16_t>(0x0421 * (column + 1)) : 0;
    };
    std::vector<std::vector<ArtRun>> rows;
    for (int row = 0; row < kH; ++row) {
        std::vector<ArtRun> runs;
        int end = 0;
        for (int column = 0; column < kW; ++column) {
            if (source(column, row) == 0) continue;
            if (!runs.empty() && end == column) {
                runs.back().pixels.push_back(source(column, row));
            } else {
                runs.push_back({column - end, {source(column, row)}});
            }
            end = column + 1;
        }
        rows.push_back(runs);
    }
    const auto art = Bytes(MakeArt(kW, rows));
    auto background = [](int x, int y) { return static_cast<uint16_t>(0x7FFF - (y * kTargetW + x) * 37); };
    auto paint = [&](const ClipRect& clip, bool mirrored) {
        std::vector<uint16_t> picture(kTargetW * kTargetH);
        for (int y = 0; y < kTargetH; ++y)
            for (int x = 0; x < kTargetW; ++x)
                picture[y * kTargetW + x] = background(x, y);
        const int f = kH / 2;
        for (int i = 0; i < f - 1; ++i)
            for (int column = 0; column < kW; ++column) {
                if (source(column, 2 * i) == 0) continue;
                const int tx = mirrored ? kX + kW + f - 1 - i - column : kX + column + f - i;
                const int ty = kY + kH - f + i;
                if (tx < clip.left || tx >= clip.right || ty < clip.top || ty >= clip.bottom) continue;
                uint16_t& d = picture[ty * kTargetW + tx];
                d = static_cast<uint16_t>(((d >> 1) & 0x3DEF) | 1);
            }
        return picture;
    };
    std::vector<ClipRect> clips;
    for (int right = kX; right <= kX + kW + kH / 2 + 1; ++right)
        clips.push_back({0, 0, right, kTargetH});
    for (int left = kX; left <= kX + kW + kH / 2; ++left)
        clips.push_back({left, 0, kTargetW, kTargetH});
    clips.push_back({0, 6, kTargetW, 7});   // the middle shadow row alone
    clips.push_back({5, 5, 8, kTargetH});   // a window through all three rows
    for (bool mirrored : {false, true}) {
        for (const ClipRect& clip : clips) {
            SCOPED_TRACE(testing::Message() << (mirrored ? "mirrored" : "plain") << " clip " << clip.left << ","
                                            << clip.top << "-" << clip.right << "," << clip.bottom);
            Target target(kTargetW, kTargetH);
            for (int y = 0; y < kTargetH; ++y)
                for (int x = 0; x < kTargetW; ++x)
                    target.pixels[y * kTargetW + x] = background(x, y);
            if (mirrored) {
                DrawArtShadowMirrored(ImageOf(art), clip, kX, kY);
            } else {
                DrawArtShadow(ImageOf(art), clip, kX, kY);
            }
            ASSERT_EQ(target.pixels, paint(clip, mirrored));
        }
    }
}

/// Runs in a fresh folder holding the sample install, with the data files open.
class ArtRecordsTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        savedCwd_ = fs::current_path();
        setenv("KZ_SETTINGS_FILE", (dir_.Path() / "registry.txt").c_str(), 1);
        ASSERT_TRUE(TestSupport::WriteSampleInstall(dir_.Path() / "sample"));
        fs::current_path(dir_.Path() / "sample");
        SetCommandLineArgs(std::vector<std::string>{"client"});
        FileManager::shutdown();
        FileManager::init();
        InitDataFileTable();
        OpenDataFiles();
    }
    void TearDown() override {
        ShutdownDataFiles();
        FileManager::shutdown();
        fs::current_path(savedCwd_);
    }
    TestSupport::TempDir dir_;
    fs::path savedCwd_;
};

TEST_F(ArtRecordsTest, RecordsOfTheArtFileCarryTheirLengthIntoTheDrawers) {
    const uint8_t* record = GetItemArtImage(1);
    ASSERT_NE(record, nullptr);
    int32_t length = 0;
    ReadDataRecord(kArtRow, kItemArtIdBase + 1, &length);
    EXPECT_EQ(GetArtRecordLength(record), static_cast<size_t>(length));

    int width = 0;
    int height = 0;
    GetArtSize(kItemArtIdBase + 1, &width, &height);
    const ArtImage image(record);  // from the pointer alone, as callers that keep the pointer do
    EXPECT_EQ(width, image.Width());
    EXPECT_EQ(height, image.Height());
    std::vector<uint16_t> pixels(static_cast<size_t>(width) * height, 0);
    SetDrawTarget(pixels.data(), width);
    DrawArtImage(CopySpan, record, 0, 0);
    EXPECT_EQ(pixels[static_cast<size_t>(width) + 1], GetArtImagePixel(record, 1, 1));
    EXPECT_NE(pixels[static_cast<size_t>(width) + 1], 0);

    GetArtSize(3, &width, &height);
    EXPECT_EQ(width, 44) << "land ids measure 44 x 44";
    GetArtSize(kItemArtIdBase + 0x7000, &width, &height);
    EXPECT_EQ(height, 44) << "so do missing records";
    EXPECT_EQ(GetArtImage(kItemArtIdBase + 0x7000), nullptr);
    EXPECT_EQ(GetArtImage(-1), nullptr);
}

// Every item-art record of the sample install decodes inside its length: each row ends with its end
// marker before the record does.
TEST_F(ArtRecordsTest, SampleItemArtRecordsAreWellFormed) {
    int checked = 0;
    for (int graphic = 0; graphic < 0x40; ++graphic) {
        const uint8_t* record = GetItemArtImage(graphic);
        if (record == nullptr) continue;
        SCOPED_TRACE(graphic);
        ++checked;
        const size_t size = GetArtRecordLength(record);
        const int height = record[6] | record[7] << 8;
        const int width = record[4] | record[5] << 8;
        ASSERT_GE(size, 8u + 2u * height);
        for (int row = 0; row < height; ++row) {
            size_t pos = 8 + 2 * static_cast<size_t>(height) +
                         2 * static_cast<size_t>(record[8 + 2 * row] | record[9 + 2 * row] << 8);
            int column = 0;
            for (;;) {
                ASSERT_LE(pos + 4, size);
                const int skip = record[pos] | record[pos + 1] << 8;
                const int count = record[pos + 2] | record[pos + 3] << 8;
                pos += 4;
                if (count == 0) break;
                column += skip + count;
                pos += 2 * static_cast<size_t>(count);
            }
            ASSERT_LE(column, width);
            ASSERT_LE(pos, size);
        }
    }
    EXPECT_GE(checked, 4);
}

/// An install whose art package holds the records given, by art id, opened in a fresh folder.
class KeptArtTest : public testing::Test {
protected:
    void Open(const std::vector<std::pair<int, std::string>>& records) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        savedCwd_ = fs::current_path();
        setenv("KZ_SETTINGS_FILE", (dir_.Path() / "registry.txt").c_str(), 1);
        std::vector<TestSupport::KzpEntry> entries;
        for (const auto& [id, bytes] : records) {
            char name[kPackedNameSize];
            BuildPackedRecordName(kArtRow, id, name);
            entries.push_back({name, bytes});
        }
        fs::create_directories(dir_.Path() / "install");
        ASSERT_TRUE(TestSupport::WriteMinimalInstall(
            dir_.Path() / "install", {{GetDataFileDesc(kArtRow)->fileName, TestSupport::BuildKzp(entries)}}));
        fs::current_path(dir_.Path() / "install");
        SetCommandLineArgs(std::vector<std::string>{"client"});
        FileManager::shutdown();
        FileManager::init();
        InitDataFileTable();
        OpenDataFiles();
        open_ = true;
    }
    void TearDown() override {
        if (!open_) return;
        ShutdownDataFiles();
        FileManager::shutdown();
        fs::current_path(savedCwd_);
    }
    TestSupport::TempDir dir_;
    fs::path savedCwd_;
    bool open_ = false;
};

// A record the art file hands out is walked through its runs decoded once; what it draws is exactly what the
// same bytes draw when walked from the record, under every clip and span.
TEST_F(KeptArtTest, KeptRecordsDrawAsTheirBytesDraw) {
    constexpr int kWidth = 7;
    // Rows of one and of several runs, a transparent pixel, a run reaching past the width, a run starting
    // past it followed by another, a row with no runs, and (cut below) a last run that reaches past the
    // record's end.
    const std::vector<std::vector<ArtRun>> rows = {
        {{1, {0x0A01, 0x0A02}}, {2, {0x0A05, 0}}},
        {{0, {0x0B00, 0x0B01, 0x0B02, 0x0B03, 0x0B04, 0x0B05, 0x0B06}}},
        {{4, {0x0C04, 0x0C05, 0x0C06, 0x0C07, 0x0C08}}},
        {},
        {{0, {1}}, {8, {0x0D09}}, {0, {0x0D0A}}},
        {{2, {0x0E02, 0x0E03, 0x0E04, 0x0E05}}},
    };
    std::string cut = MakeArt(kWidth, rows);
    cut.resize(cut.size() - 8);  // the record ends two pixels into the last run
    // Runs long enough for the vector loops, opaque and with a transparent pixel inside.
    std::vector<uint16_t> longRun(40);
    for (size_t i = 0; i < longRun.size(); ++i) longRun[i] = static_cast<uint16_t>(0x0421 * (i % 31) + 1);
    std::vector<uint16_t> holed = longRun;
    holed[17] = 0;
    const std::string wide = MakeArt(44, {{{0, longRun}}, {{3, holed}}, {{1, {5, 6, 7}}, {0, longRun}}});
    Open({{kItemArtIdBase + 1, cut}, {kItemArtIdBase + 2, wide}});

    for (int k = 0; k < 32; ++k) g_hueTable[3].colours[k] = static_cast<uint16_t>(0x7FFF - 977 * k);
    SetSpanHueIndex(3);
    const SpanFunction spans[] = {CopySpan, CopySpanTransparent, HueSpan, Blend50TransparentSpan, Blend25Span};
    const ClipRect clips[] = {{0, 0, 60, 10}, {3, 0, 60, 10}, {0, 2, 6, 5}, {4, 1, 5, 9}, {0, 3, 60, 4}, {0, 0, 30, 10}};
    for (int id : {kItemArtIdBase + 1, kItemArtIdBase + 2}) {
        const ArtImage kept(GetArtImage(id));
        ASSERT_TRUE(kept.IsValid());
        const std::vector<uint8_t> copy(kept.data, kept.data + kept.size);
        const ArtImage loose(copy.data(), copy.size());
        ASSERT_EQ(kept.Width(), id == kItemArtIdBase + 1 ? kWidth : 44);
        for (SpanFunction span : spans) {
            for (const ClipRect& clip : clips) {
                SCOPED_TRACE(testing::Message() << "id " << id << " clip " << clip.left << "," << clip.top << "-"
                                                << clip.right << "," << clip.bottom);
                Target expected(60, 10);
                for (size_t i = 0; i < expected.pixels.size(); ++i)
                    expected.pixels[i] = static_cast<uint16_t>(0x1234 + 77 * i);
                Target drawn(60, 10);
                drawn.pixels = expected.pixels;
                SetDrawTarget(expected.pixels.data(), 60);
                DrawArtImageClipped(span, loose, clip, 2, 1);
                SetDrawTarget(drawn.pixels.data(), 60);
                DrawArtImageClipped(span, kept, clip, 2, 1);
                ASSERT_EQ(drawn.pixels, expected.pixels);
            }
        }
    }
    SetSpanHueIndex(0);
    g_hueTable[3] = HueEntry{};
    SetDrawTarget(nullptr, 0);
}

/// A sprite of random rows: runs of random skips and lengths, now and then a transparent pixel inside a run
/// or a row without runs.
std::string RandomSprite(std::mt19937& random, int width, int height) {
    std::vector<std::vector<ArtRun>> rows(static_cast<size_t>(height));
    for (auto& row : rows) {
        if (random() % 10 == 0) continue;
        int column = 0;
        while (column < width) {
            const int skip = static_cast<int>(random() % 4 == 0 ? random() % 12 : 0);
            const int count = 1 + static_cast<int>(random() % static_cast<unsigned>(std::max(width / 2, 1)));
            if (column + skip >= width) break;
            ArtRun run{skip, {}};
            for (int i = 0; i < count && column + skip + i < width; ++i)
                run.pixels.push_back(random() % 40 == 0 ? 0 : static_cast<uint16_t>((random() & 0x7FFE) | 1));
            column += skip + static_cast<int>(run.pixels.size());
            row.push_back(run);
        }
    }
    return MakeArt(width, rows);
}

// Held draws come out exactly as draws made one by one: scenes of hundreds of overlapping sprites (narrow,
// wide, wider than any cover shape) through every held span, with a span that is never held, mirrored draws
// and land diamonds between them, random hues, places and clips, some reaching past the target's edges.
TEST_F(KeptArtTest, HeldDrawsDrawWhatDrawsMadeOneByOneDraw) {
    std::mt19937 random(2027);
    std::vector<std::pair<int, std::string>> records;
    constexpr int kSprites = 8;
    const int widths[kSprites] = {1, 5, 17, 44, 63, 90, 126, 200};
    for (int i = 0; i < kSprites; ++i)
        records.push_back({kItemArtIdBase + 1 + i, RandomSprite(random, widths[i], 3 + static_cast<int>(random() % 50))});
    for (int land = 0; land < 2; ++land) {
        std::string record;
        for (size_t i = 0; i < kLandRecordPixels; ++i) Put16(record, (random() & 0x7FFE) | 1);
        records.push_back({land, record});
    }
    Open(records);
    for (int hue = 0; hue < 4; ++hue)
        for (int k = 0; k < 32; ++k) g_hueTable[hue].colours[k] = static_cast<uint16_t>(0x7FFF - 977 * k - 31 * hue);

    const SpanFunction held[] = {CopySpan, CopySpanTransparent, HueSpan, PartialHueSpan, HueTransparentSpan,
                                 Blend75TransparentSpan, Blend50TransparentSpan, Blend75Span};
    constexpr int kWidth = 240;
    constexpr int kHeight = 150;
    const DrawBatchStats before = GetDrawBatchStats();
    for (int scene = 0; scene < 12; ++scene) {
        SCOPED_TRACE(testing::Message() << "scene " << scene);
        // The scene's draws, each made by a function of the target: one sequence drawn twice.
        std::vector<std::function<void()>> draws;
        for (int i = 0; i < 400; ++i) {
            const int x = static_cast<int>(random() % (kWidth + 120)) - 100;
            const int y = static_cast<int>(random() % (kHeight + 60)) - 50;
            ClipRect clip{0, 0, kWidth, kHeight};
            if (scene % 3 == 1) clip = {17, 9, kWidth - 23, kHeight - 5};
            if (scene % 3 == 2 && random() % 2 == 0) {
                const int left = static_cast<int>(random() % kWidth);
                const int top = static_cast<int>(random() % kHeight);
                clip = {left, top, left + 1 + static_cast<int>(random() % static_cast<unsigned>(kWidth - left)),
                        top + 1 + static_cast<int>(random() % static_cast<unsigned>(kHeight - top))};
            }
            const int hue = static_cast<int>(random() % 4);
            const int kind = static_cast<int>(random() % 40);
            const int id = kItemArtIdBase + 1 + static_cast<int>(random() % kSprites);
            if (kind == 0) {
                draws.push_back([=] { DrawArtImageClipped(Blend25Span, ArtImage(GetArtImage(id)), clip, x, y); });
            } else if (kind == 1) {
                draws.push_back([=] { DrawArtImageClippedMirrored(CopySpanReversed, ArtImage(GetArtImage(id)), clip, x, y); });
            } else if (kind < 6) {
                draws.push_back([=] { DrawLandTile(kind % 2, x, y, clip); });
            } else if (kind == 6) {
                draws.push_back([=] { DrawLandTileRemapped(1, x, y, clip); });
            } else {
                const SpanFunction span = held[random() % std::size(held)];
                draws.push_back([=] {
                    SetSpanHueIndex(hue);
                    DrawArtImageClipped(span, ArtImage(GetArtImage(id)), clip, x, y);
                });
            }
        }
        std::vector<uint16_t> start(static_cast<size_t>(kWidth) * kHeight);
        for (uint16_t& p : start) p = static_cast<uint16_t>(random() & 0x7FFF);
        std::vector<uint16_t> expected = start;
        SetDrawTarget(expected.data(), kWidth);
        for (const auto& draw : draws) draw();
        const int lastHue = g_spanHueIndex;
        std::vector<uint16_t> drawn = start;
        SetDrawTarget(drawn.data(), kWidth);
        BeginDrawBatch();
        for (const auto& draw : draws) draw();
        EndDrawBatch();
        ASSERT_EQ(drawn, expected);
        EXPECT_EQ(g_spanHueIndex, lastHue) << "the span hue is left as the last draw set it";
    }
    const DrawBatchStats after = GetDrawBatchStats();
    EXPECT_GT(after.held - before.held, 2000);
    EXPECT_GT(after.rowsSkipped - before.rowsSkipped, 1000) << "the scenes are deep enough to leave rows out";
    SetSpanHueIndex(0);
    for (int hue = 0; hue < 4; ++hue) g_hueTable[hue] = HueEntry{};
    SetDrawTarget(nullptr, 0);
}

// What is held reaches its own target before anything else touches one: asking for the target, switching it,
// and the textured triangles held between images.
TEST_F(KeptArtTest, HeldDrawsLandBeforeAnythingElseTouchesTheTarget) {
    std::vector<std::vector<ArtRun>> rows(12, std::vector<ArtRun>{{0, std::vector<uint16_t>(16, 0x1234)}});
    Open({{kItemArtIdBase + 1, MakeArt(16, rows)}});
    const ArtImage image(GetArtImage(kItemArtIdBase + 1));
    std::vector<uint16_t> first(32 * 32, 0);
    std::vector<uint16_t> second(32 * 32, 0);
    SetDrawTarget(first.data(), 32);
    BeginDrawBatch();
    DrawArtImageClipped(CopySpan, image, {0, 0, 32, 32}, 2, 3);
    EXPECT_EQ(first[3 * 32 + 2], 0) << "held";
    EXPECT_EQ(GetDrawTargetBits()[3 * 32 + 2], 0x1234) << "asked for, the target holds what was drawn on it";
    DrawArtImageClipped(CopySpan, image, {0, 0, 32, 32}, 10, 10);
    SetDrawTarget(second.data(), 32);
    EXPECT_EQ(first[10 * 32 + 10], 0x1234) << "drawn on the target it was held for";
    EXPECT_EQ(second[10 * 32 + 10], 0);

    // A triangle held between two images keeps its place: under the second, over the first.
    std::vector<uint16_t> texture(64 * 64, 0x0F0F);
    std::vector<uint8_t> bytes(texture.size() * 2);
    std::memcpy(bytes.data(), texture.data(), bytes.size());
    const TriangleVertex triangle[3] = {{0, 0, 1, 15}, {31, 0, 2, 15}, {0, 31, 4, 15}};
    std::vector<uint16_t> expected(32 * 32, 0);
    for (bool batch : {false, true}) {
        std::vector<uint16_t>& target = batch ? second : expected;
        SetDrawTarget(target.data(), 32);
        if (batch) BeginDrawBatch();
        DrawArtImageClipped(CopySpan, image, {0, 0, 32, 32}, 0, 0);
        DrawTexturedTriangle(bytes.data(), static_cast<int32_t>(bytes.size()), triangle, {0, 0, 32, 32}, false);
        DrawArtImageClipped(CopySpan, image, {0, 0, 32, 32}, 8, 8);
        if (batch) EndDrawBatch();
    }
    EXPECT_EQ(second, expected);
    EXPECT_NE(expected[1 * 32 + 1], 0x1234) << "the triangle lies over the first image";
    EXPECT_EQ(expected[9 * 32 + 9], 0x1234) << "and under the second";
    SetDrawTarget(nullptr, 0);
}

}  // namespace
