// Tests of the Zk frame decoder: the four frame kinds through the encoder and by hand-made bodies, the
// refusal of bodies that name data outside their buffers, and the pixels each present flag puts on the
// destination.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/zk_block_coding.h"
#include "audio/zk_frame_decoder.h"
#include "support/zk_frame_encoder.h"

namespace {

using ZkTest::FrameEncoder;
using ZkTest::IndexedImage;
using ZkTest::RgbImage;

void PutU16(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// A decoder drawing onto a destination surface of its own.
struct Video {
    ZkSurface destination;
    ZkVideoPtr state;

    explicit Video(ZkPixelFormat format, uint32_t flags = 0, int width = 64, int height = 48) {
        destination.Create(width, height, format);
        ZkVideoSetup setup;
        setup.flags = flags;
        setup.destination = &destination;
        state = ZkInitVideo(setup);
    }
    bool Decode(int kind, const std::vector<uint8_t>& body) { return ZkDecodeFrame(*state, kind, body); }
    // Decodes, reads the new frame back as colours and swaps, as the player's loop does.
    RgbImage Frame(int kind, const std::vector<uint8_t>& body) {
        EXPECT_TRUE(Decode(kind, body));
        RgbImage image = ZkTest::SurfaceToRgb(*ZkCurrentWorkSurface(*state));
        ZkSwapWorkSurfaces(*state);
        return image;
    }
};

// A palette image: bands and a square that moves with `t`, 20 colours.
IndexedImage MovingPattern(int width, int height, int t) {
    IndexedImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height);
    for (int i = 0; i < 256; ++i) image.palette[i] = {static_cast<uint8_t>(i * 9), static_cast<uint8_t>(255 - i * 5), static_cast<uint8_t>(i * 31)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t v = static_cast<uint8_t>(((x + 2 * t) / 6 + y / 8) % 5);
            if (x >= 10 + 3 * t && x < 26 + 3 * t && y >= 8 + t && y < 24 + t) v = static_cast<uint8_t>(5 + (x * y + t) % 15);
            image.pixels[static_cast<size_t>(y) * width + x] = v;
        }
    }
    return image;
}

RgbImage ToRgb(const IndexedImage& image) {
    RgbImage rgb;
    rgb.width = image.width;
    rgb.height = image.height;
    for (uint8_t p : image.pixels) rgb.rgb.insert(rgb.rgb.end(), {image.palette[p].red, image.palette[p].green, image.palette[p].blue});
    return rgb;
}

// A colour scene: smooth gradients, a soft disc and some texture, panned by (dx, dy) per frame.
RgbImage Scene(int width, int height, int dx, int dy) {
    RgbImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = x + dx;
            const double v = y + dy;
            const double disc = std::exp(-((u - 40) * (u - 40) + (v - 24) * (v - 24)) / 150.0);
            const int r = static_cast<int>(60 + 2 * u + 120 * disc + 10 * std::sin(u * 0.7));
            const int g = static_cast<int>(40 + 3 * v + 60 * disc);
            const int b = static_cast<int>(200 - 1.5 * u - v + 8 * std::cos(v * 0.9));
            image.rgb.push_back(static_cast<uint8_t>(std::clamp(r, 0, 255)));
            image.rgb.push_back(static_cast<uint8_t>(std::clamp(g, 0, 255)));
            image.rgb.push_back(static_cast<uint8_t>(std::clamp(b, 0, 255)));
        }
    }
    return image;
}

TEST(ZkFrameRoundTrip, PaletteFramesAreExactInEveryDepth) {
    for (ZkPixelFormat format : {ZkPixelFormat::Indexed8(), ZkPixelFormat::Xrgb8888()}) {
        SCOPED_TRACE(std::to_string(format.bitsPerPixel) + " bits");
        Video video(format);
        FrameEncoder encoder;
        EXPECT_EQ(video.Frame(1, encoder.KeyFrame(MovingPattern(64, 48, 0))).rgb, ToRgb(MovingPattern(64, 48, 0)).rgb);
        for (int t = 1; t < 6; ++t) {
            SCOPED_TRACE(t);
            const IndexedImage image = MovingPattern(64, 48, t);
            EXPECT_EQ(video.Frame(2, encoder.DeltaFrame(image)).rgb, ToRgb(image).rgb);
        }
    }
}

TEST(ZkFrameRoundTrip, ColourFramesKeepThirtyDecibels) {
    struct Case {
        const char* name;
        int kind;
        int quality;
        uint8_t flags;
    };
    const Case cases[] = {
        {"kind 3 at quality 75", 3, 75, 0},
        {"kind 3 at quality 50", 3, 50, 0},
        {"kind 4 with motion", 4, 80, 0},
        {"kind 4 without motion copies", 4, 80, 1},
        {"kind 4 in the studio range", 4, 80, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Video video(ZkPixelFormat::Xrgb8888());
        FrameEncoder encoder;
        for (int t = 0; t < 6; ++t) {
            SCOPED_TRACE(t);
            const RgbImage image = Scene(64, 48, 3 * t, t);
            const std::vector<uint8_t> body =
                c.kind == 3 ? encoder.BlocksFrame(image, c.quality) : encoder.MotionBlocksFrame(image, c.quality, c.flags);
            EXPECT_GE(ZkTest::Psnr(image, video.Frame(c.kind, body)), 30.0);
        }
    }
}

// Kind-2 bodies by hand: header, motion fields, literal and four-colour blocks, 16-bit indices.
std::vector<uint8_t> DeltaBody(const std::vector<std::pair<int, int>>& motions, int literals,
                               const std::vector<uint8_t>& fourColour, const std::vector<uint16_t>& indices) {
    std::vector<uint8_t> out;
    PutU16(out, static_cast<int>(motions.size()));
    PutU16(out, literals);
    PutU16(out, static_cast<int>(fourColour.size() / 8));
    PutU16(out, 16);
    out.insert(out.end(), 4, 0);
    std::vector<uint8_t> fields(((motions.size() * 20 + 7) / 8 + 3) & ~size_t{3}, 0);
    size_t bit = 0;
    for (const auto& [dx, dy] : motions) {
        for (int v : {dx, dy}) {
            for (int i = 0; i < 10; ++i, ++bit) {
                if ((static_cast<uint32_t>(v) >> i) & 1) fields[bit / 8] |= static_cast<uint8_t>(1 << (bit % 8));
            }
        }
    }
    out.insert(out.end(), fields.begin(), fields.end());
    for (int i = 0; i < literals; ++i) {
        for (int j = 0; j < 16; ++j) out.push_back(static_cast<uint8_t>(100 + 16 * i + j));
    }
    out.insert(out.end(), fourColour.begin(), fourColour.end());
    for (uint16_t index : indices) PutU16(out, index);
    return out;
}

// An 8 × 4 key frame: two 4 × 4 blocks, pixel i of the frame = i.
std::vector<uint8_t> SmallKeyFrame(int paletteCount = 256) {
    IndexedImage image;
    image.width = 8;
    image.height = 4;
    for (int i = 0; i < 32; ++i) image.pixels.push_back(static_cast<uint8_t>(i));
    for (int i = 0; i < 256; ++i) image.palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i / 2), 7};
    return FrameEncoder().KeyFrame(image, paletteCount);
}

std::vector<uint8_t> Indices(const Video& video) {
    std::vector<uint8_t> out;
    const ZkSurface* surface = ZkCurrentWorkSurface(*video.state);
    for (int y = 0; y < surface->Height(); ++y) {
        for (int x = 0; x < surface->Width(); ++x) out.push_back(static_cast<uint8_t>(surface->Pixel(x, y)));
    }
    return out;
}

// The pixels of one 4 × 4 block (bx) of an 8-wide indexed frame, row by row.
std::vector<uint8_t> Block(const std::vector<uint8_t>& frame, int bx) {
    std::vector<uint8_t> out;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) out.push_back(frame[y * 8 + bx * 4 + x]);
    }
    return out;
}

TEST(ZkDeltaFrame, BlocksComeFromMotionLiteralAndFourColourEntries) {
    Video video(ZkPixelFormat::Indexed8());
    ASSERT_TRUE(video.Decode(1, SmallKeyFrame()));
    ZkSwapWorkSurfaces(*video.state);
    // Colours 10, 20, 30, 40 with selectors 0x000000E4: bytes 15-12 are 10, 20, 30, 40, bytes 0-11 are 10.
    const std::vector<uint8_t> fourColour = {10, 20, 30, 40, 0xE4, 0, 0, 0};
    // Block 0: index n (= 1), the first literal block; block 1: the four-colour block.
    ASSERT_TRUE(video.Decode(2, DeltaBody({{-4, 0}}, 1, fourColour, {1, 2})));
    const std::vector<uint8_t> frame = Indices(video);
    std::vector<uint8_t> literal;
    for (int j = 0; j < 16; ++j) literal.push_back(static_cast<uint8_t>(100 + j));
    EXPECT_EQ(Block(frame, 0), literal);
    EXPECT_EQ(Block(frame, 1), std::vector<uint8_t>({10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 40, 30, 20, 10}));
    ZkSwapWorkSurfaces(*video.state);
    // Block 1 copied from 4 to the left of its place in the previous frame: the literal block.
    ASSERT_TRUE(video.Decode(2, DeltaBody({{-4, 0}}, 1, {}, {1, 0})));
    EXPECT_EQ(Block(Indices(video), 1), literal);
}

TEST(ZkDeltaFrame, RefusedBodiesLeaveThePreviousFrame) {
    struct Case {
        const char* name;
        std::vector<uint8_t> body;
    };
    const Case cases[] = {
        {"index equal to n + r + q", DeltaBody({{0, 0}}, 1, {}, {0, 2})},
        {"motion source before the buffer", DeltaBody({{0, -1}}, 0, {}, {0, 0})},
        {"motion source past the buffer", DeltaBody({{0, 400}}, 0, {}, {0, 0})},
        {"indices cut short", DeltaBody({{0, 0}}, 0, {}, {0})},
        {"index width above 32", [] {
             std::vector<uint8_t> b = DeltaBody({}, 1, {}, {0, 0});
             b[6] = 33;
             return b;
         }()},
        {"header cut short", {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Video video(ZkPixelFormat::Indexed8(), 0, 8, 4);
        ASSERT_TRUE(video.Decode(1, SmallKeyFrame()));
        ZkSwapWorkSurfaces(*video.state);
        EXPECT_FALSE(video.Decode(2, c.body));
        EXPECT_FALSE(ZkPresentFrame(*video.state));
        ZkSwapWorkSurfaces(*video.state);  // nothing after a dropped frame
        // The next good delta frame copies the key frame unchanged: the buffers did not move.
        ASSERT_TRUE(video.Decode(2, DeltaBody({{0, 0}}, 0, {}, {0, 0})));
        std::vector<uint8_t> key;
        for (int i = 0; i < 32; ++i) key.push_back(static_cast<uint8_t>(i));
        EXPECT_EQ(Indices(video), key);
    }
}

TEST(ZkKeyFrame, PaletteCountsAndSizes) {
    Video video(ZkPixelFormat::Rgb565());
    EXPECT_FALSE(video.Decode(2, DeltaBody({}, 1, {}, {0, 0}))) << "a delta frame before any key frame";
    ASSERT_TRUE(video.Decode(1, SmallKeyFrame()));
    EXPECT_EQ(ZkFramePalette(*video.state)[200], (ZkPaletteEntry{200, 100, 7}));
    // Palette count 0 keeps the palette: pixel 5 keeps its colour.
    std::vector<uint8_t> noPalette = SmallKeyFrame(0);
    ASSERT_TRUE(video.Decode(1, noPalette));
    EXPECT_EQ(ZkCurrentWorkSurface(*video.state)->Pixel(5, 0), ZkPixelFormat::Rgb565().Pack(5, 2, 7));
    // A palette count above 256 is refused.
    std::vector<uint8_t> tooMany = SmallKeyFrame(0);
    tooMany[6] = 1;
    tooMany[7] = 1;
    EXPECT_FALSE(video.Decode(1, tooMany));
    // Brightness scales the next key frame's palette, clamped to 255.
    ZkSetBrightness(*video.state, 150);
    ASSERT_TRUE(video.Decode(1, SmallKeyFrame()));
    EXPECT_EQ(ZkFramePalette(*video.state)[200], (ZkPaletteEntry{255, 150, 10}));
    // A key frame of a new size recreates the work surfaces at that size.
    FrameEncoder encoder;
    ASSERT_TRUE(video.Decode(1, encoder.KeyFrame(MovingPattern(32, 16, 0))));
    EXPECT_EQ(ZkCurrentWorkSurface(*video.state)->Width(), 32);
    EXPECT_EQ(ZkCurrentWorkSurface(*video.state)->Height(), 16);
    ZkSwapWorkSurfaces(*video.state);
    EXPECT_EQ(ZkCurrentWorkSurface(*video.state)->Width(), 32);
}

// Kind-4 frames by hand: 32 × 16 (two macroblocks), quality 100, flags, then the stream.
std::vector<uint8_t> MotionFrame(uint8_t flags, const std::vector<uint8_t>& stream) {
    std::vector<uint8_t> body;
    PutU16(body, 32);
    PutU16(body, 16);
    body.insert(body.end(), {100, 0, 0, flags});
    body.insert(body.end(), stream.begin(), stream.end());
    return body;
}

// A coded kind-4 macroblock: luma DC difference `luma` in the first block, the rest 0, every block ended.
ZkTest::WordBitWriter& Macroblock(ZkTest::WordBitWriter& out, int luma) {
    int size = 0;
    for (int v = std::abs(luma); v > 0; v >>= 1) ++size;
    out.Write(ZkBlocks::kLumaDcSizeCodes[size]);
    if (size > 0) out.Write(static_cast<uint32_t>(luma > 0 ? luma : luma + (1 << size) - 1), size);
    out.Write(ZkBlocks::kEndOfBlock);
    for (int b = 1; b < 6; ++b) {
        out.Write(b < 4 ? ZkBlocks::kLumaDcSizeCodes[0] : ZkBlocks::kChromaDcSizeCodes[0]).Write(ZkBlocks::kEndOfBlock);
    }
    return out;
}

TEST(ZkMotionFrame, DcPredictorsStartAtZeroAndSkipMotionCopies) {
    Video video(ZkPixelFormat::Xrgb8888(), 0, 32, 16);
    // Macroblock 0 coded at luma 40, macroblock 1 coded at +0 from it: both at 40.
    ZkTest::WordBitWriter codedStream;
    Macroblock(codedStream.Write(0, 1), 40);
    Macroblock(codedStream.Write(0, 1), 0);
    const auto coded = MotionFrame(0, codedStream.Bytes());
    ASSERT_TRUE(video.Decode(4, coded));
    const uint32_t grey40 = ZkCurrentWorkSurface(*video.state)->Pixel(0, 0);
    EXPECT_EQ(ZkCurrentWorkSurface(*video.state)->Pixel(31, 15), grey40);
    ZkSwapWorkSurfaces(*video.state);
    // Same again: the predictor started from 0 in this frame too.
    ASSERT_TRUE(video.Decode(4, coded));
    EXPECT_EQ(ZkCurrentWorkSurface(*video.state)->Pixel(31, 15), grey40);
    ZkSwapWorkSurfaces(*video.state);
    // Macroblock 0 a motion copy, macroblock 1 coded at +40: 40 from a predictor of 0.
    ZkTest::WordBitWriter copyFirst;
    Macroblock(copyFirst.Write(1, 1).Write(0, 1).Write(0, 8).Write(0, 1), 40);
    ASSERT_TRUE(video.Decode(4, MotionFrame(0, copyFirst.Bytes())));
    EXPECT_EQ(ZkCurrentWorkSurface(*video.state)->Pixel(31, 15), grey40);
    ZkSwapWorkSurfaces(*video.state);
    // With flag bit 0 no motion bits are read: every macroblock comes from the stream.
    ZkTest::WordBitWriter noMotionBits;
    Macroblock(Macroblock(noMotionBits, 40), 0);
    ASSERT_TRUE(video.Decode(4, MotionFrame(1, noMotionBits.Bytes())));
    EXPECT_EQ(ZkCurrentWorkSurface(*video.state)->Pixel(0, 0), grey40);
    EXPECT_EQ(ZkCurrentWorkSurface(*video.state)->Pixel(31, 15), grey40);
}

TEST(ZkColourFrame, FlatMacroblockForms) {
    // Kind 3 at quality 100 (first entry 1.0): a value v is the sample v, looked up by half: Y = 2(v/2) + 1 + 128.
    struct Case {
        const char* name;
        std::vector<uint8_t> macroblock;
        int lumas[4];  // top left, top right, bottom left, bottom right
    };
    const Case cases[] = {
        {"opcode 3", {3, 20, 0, 0}, {20, 20, 20, 20}},
        {"opcode 6", {6, 20, 40, 60, 80, 0, 0}, {20, 40, 60, 80}},
        {"opcode 12", {12, 20, 9, 40, 9, 60, 9, 80, 9, 0, 9, 0, 9}, {20, 40, 60, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Video video(ZkPixelFormat::Xrgb8888(), 0, 16, 16);
        std::vector<uint8_t> body;
        PutU16(body, 16);
        PutU16(body, 16);
        body.insert(body.end(), {100, 0, 0, 0});
        body.insert(body.end(), c.macroblock.begin(), c.macroblock.end());
        ASSERT_TRUE(video.Decode(3, body));
        const ZkSurface* s = ZkCurrentWorkSurface(*video.state);
        const int at[4][2] = {{0, 0}, {15, 0}, {0, 15}, {15, 15}};
        for (int q = 0; q < 4; ++q) {
            // Chroma 0 is the half sample 0, the offset +1: red +1, green -1, blue +2 (rounded).
            const int y = 2 * (c.lumas[q] / 2) + 1 + 128;
            EXPECT_EQ(s->Pixel(at[q][0], at[q][1]), ZkPixelFormat::Xrgb8888().Pack(y + 1, y - 1, y + 2)) << q;
        }
    }
}

TEST(ZkColourFrame, ColourFramesOnAnEightBitDestinationAreDropped) {
    Video video(ZkPixelFormat::Indexed8());
    FrameEncoder encoder;
    EXPECT_FALSE(video.Decode(3, encoder.BlocksFrame(Scene(16, 16, 0, 0), 50)));
    EXPECT_FALSE(video.Decode(4, encoder.MotionBlocksFrame(Scene(16, 16, 0, 0), 50)));
    EXPECT_FALSE(video.Decode(5, {0, 0, 0, 0}));
}

// Every cut of a good body is decoded or refused without reading outside it (the sanitizers watch), and a
// refused frame is never presented.
TEST(ZkFrameFaults, EveryTruncationOfEveryKindIsSafe) {
    FrameEncoder encoder;
    const std::vector<uint8_t> key = encoder.KeyFrame(MovingPattern(32, 16, 0));
    const std::vector<uint8_t> delta = encoder.DeltaFrame(MovingPattern(32, 16, 1));
    const std::vector<uint8_t> blocks = encoder.BlocksFrame(Scene(32, 16, 0, 0), 60);
    const std::vector<uint8_t> motion = encoder.MotionBlocksFrame(Scene(32, 16, 2, 0), 60);
    struct Case {
        int kind;
        const std::vector<uint8_t>* body;
    };
    for (const Case& c : {Case{1, &key}, Case{2, &delta}, Case{3, &blocks}, Case{4, &motion}}) {
        for (size_t cut = 0; cut < c.body->size(); ++cut) {
            Video video(ZkPixelFormat::Rgb555(), 0, 32, 16);
            ASSERT_TRUE(video.Decode(1, key));
            ZkSwapWorkSurfaces(*video.state);
            const std::vector<uint8_t> part(c.body->begin(), c.body->begin() + static_cast<std::ptrdiff_t>(cut));
            if (!video.Decode(c.kind, part)) {
                EXPECT_FALSE(ZkPresentFrame(*video.state));
            }
        }
    }
}

// ---- Presenting ----

// A 4 × 2 key frame of eight colours (index i at pixel i) on a 16 × 8 555 destination.
struct PresentCase {
    const char* name;
    uint32_t flags;
    int xOffset, yOffset, targetWidth, targetHeight;
    ZkRect expected;  // where the frame lands
};

TEST(ZkPresent, EachFlagPlacesTheFrame) {
    const PresentCase cases[] = {
        {"no flags", 0, 0, 0, 0, 0, {0, 0, 4, 2}},
        {"offsets", 0x1 | 0x2, 3, 5, 0, 0, {3, 5, 4, 2}},
        {"offset x only", 0x1, 3, 5, 0, 0, {3, 0, 4, 2}},
        {"centred", 0x4 | 0x8, 0, 0, 0, 0, {6, 3, 4, 2}},
        {"centred plus offsets", 0x4 | 0x8 | 0x1 | 0x2, -2, 1, 0, 0, {4, 4, 4, 2}},
        {"double width", 0x40, 0, 0, 0, 0, {0, 0, 8, 2}},
        {"rows twice", 0x10, 0, 0, 0, 0, {0, 0, 4, 4}},
        {"rows stretched", 0x20, 0, 0, 0, 0, {0, 0, 4, 4}},
        {"doubled and centred", 0x40 | 0x10 | 0x4 | 0x8, 0, 0, 0, 0, {4, 2, 8, 4}},
        {"target size", 0x80 | 0x100, 0, 0, 8, 6, {0, 0, 8, 6}},
        {"clipped at the right and bottom", 0x1 | 0x2, 14, 7, 0, 0, {14, 7, 4, 2}},
        {"clipped at the left and top", 0x1 | 0x2, -2, -1, 0, 0, {-2, -1, 4, 2}},
    };
    IndexedImage image;
    image.width = 4;
    image.height = 2;
    for (int i = 0; i < 8; ++i) {
        image.pixels.push_back(static_cast<uint8_t>(i));
        image.palette[i] = {static_cast<uint8_t>(32 * i), static_cast<uint8_t>(255 - 32 * i), 128};
    }
    for (const PresentCase& c : cases) {
        SCOPED_TRACE(c.name);
        ZkSurface destination;
        destination.Create(16, 8, ZkPixelFormat::Rgb555());
        destination.Fill(0x7FFF);
        ZkVideoSetup setup;
        setup.flags = c.flags;
        setup.destination = &destination;
        setup.placement = {0, c.xOffset, c.yOffset, c.targetWidth, c.targetHeight};
        auto video = ZkInitVideo(setup);
        ASSERT_TRUE(ZkDecodeFrame(*video, 1, FrameEncoder().KeyFrame(image, 8)));
        ASSERT_TRUE(ZkPresentFrame(*video));
        const ZkRect& r = c.expected;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 16; ++x) {
                uint32_t expected = 0x7FFF;
                if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) {
                    const int index = ((y - r.y) * 2 / r.height) * 4 + (x - r.x) * 4 / r.width;
                    expected = ZkPixelFormat::Rgb555().Pack(image.palette[index].red, image.palette[index].green, 128);
                }
                EXPECT_EQ(destination.Pixel(x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST(ZkPresent, EightBitDestinationsGetTheFramePaletteAndCallerBuffersAreNeverPresented) {
    IndexedImage image;
    image.width = 4;
    image.height = 2;
    image.pixels = {0, 1, 2, 3, 3, 2, 1, 0};
    for (int i = 0; i < 4; ++i) image.palette[i] = {static_cast<uint8_t>(50 * i), 1, 2};
    ZkSurface destination;
    destination.Create(4, 2, ZkPixelFormat::Indexed8());
    ZkVideoSetup setup;
    setup.destination = &destination;
    auto video = ZkInitVideo(setup);
    ASSERT_TRUE(ZkDecodeFrame(*video, 1, FrameEncoder().KeyFrame(image, 4)));
    ASSERT_TRUE(ZkPresentFrame(*video));
    EXPECT_EQ(ZkTest::SurfaceToRgb(destination).rgb, ToRgb(image).rgb);

    ZkSurface buffers[2];
    ZkVideoSetup callers;
    callers.flags = kZkFlagCallerBuffers | kZkFlagDoubleWidth;
    callers.callerBuffers[0] = &buffers[0];
    callers.callerBuffers[1] = &buffers[1];
    callers.callerFormat = ZkPixelFormat::Rgb565();
    auto own = ZkInitVideo(callers);
    ASSERT_TRUE(ZkDecodeFrame(*own, 1, FrameEncoder().KeyFrame(image, 4)));
    EXPECT_FALSE(ZkPresentFrame(*own));
    EXPECT_EQ(ZkCurrentWorkSurface(*own), &buffers[0]);
    EXPECT_EQ(buffers[0].Width(), 8);
    EXPECT_EQ(buffers[0].Pixel(6, 0), ZkPixelFormat::Rgb565().Pack(150, 1, 2));
    EXPECT_EQ(buffers[0].Pixel(7, 0), ZkPixelFormat::Rgb565().Pack(150, 1, 2));
    ZkSwapWorkSurfaces(*own);
    EXPECT_EQ(ZkCurrentWorkSurface(*own), &buffers[1]);
    EXPECT_EQ(ZkInitVideo(ZkVideoSetup{}), nullptr) << "nowhere to draw";
}

}  // namespace
