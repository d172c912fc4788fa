// The TGA reader (small pictures written in memory and to files, pixels compared) and the radar's colour
// operations.
#include "gumps/gump_bitmaps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "gumps/gump_boundary.h"
#include "render/colors.h"
#include "render/light_level.h"
#include "render/text/surface.h"
#include "support/test_support.h"
#include "world/player.h"
#include "world_fixture.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t kDarkGrey = 0x0421;  // (8, 8, 8): what a 0 pixel becomes

/// A TGA file: the 18-byte header, an id field of `idLength` bytes, then the pixel bytes as given.
Bytes Tga(uint8_t imageType, uint8_t depth, uint16_t width, uint16_t height, const Bytes& pixels,
          uint8_t colorMapType = 0, uint8_t idLength = 0) {
    Bytes file(18, 0);
    file[0] = idLength;
    file[1] = colorMapType;
    file[2] = imageType;
    file[12] = static_cast<uint8_t>(width);
    file[13] = static_cast<uint8_t>(width >> 8);
    file[14] = static_cast<uint8_t>(height);
    file[15] = static_cast<uint8_t>(height >> 8);
    file[16] = depth;
    file.insert(file.end(), idLength, 0x55);
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

/// Blue, green, red.
Bytes Bgr(uint8_t b, uint8_t g, uint8_t r) { return {b, g, r}; }

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

std::vector<uint16_t> Decoded(const Bytes& file, int width, int height, TgaResult expected = TgaResult::Loaded) {
    GumpSurface surface(width, height, 0x1234);
    EXPECT_EQ(DecodeTgaIntoSurface(file, surface), expected);
    return surface.pixels;
}

TEST(TgaPicture, TrueColorRowsAreStoredBottomUp) {
    // Two rows of three: the first row in the file is the surface's last.
    const Bytes file = Tga(2, 24, 3, 2,
                           Join({Bgr(0, 0, 0), Bgr(8, 16, 255), Bgr(1, 2, 3),          // bottom row
                                 Bgr(255, 255, 255), Bgr(0, 0, 8), Bgr(16, 0, 0)}));  // top row
    EXPECT_EQ(Decoded(file, 3, 2), (std::vector<uint16_t>{0x7FFF, 0x0400, 0x0002,  // top
                                                          kDarkGrey, 0x7C41, 0x0001}));
}

TEST(TgaPicture, SixteenBitPixelsAreKeptAndZeroBecomesDarkGrey) {
    const Bytes file = Tga(2, 16, 2, 1, {0x00, 0x00, 0x34, 0x12}, 0, 3);
    EXPECT_EQ(Decoded(file, 2, 1), (std::vector<uint16_t>{kDarkGrey, 0x1234}));
}

TEST(TgaPicture, RunLengthPacketsFillEachRowAndEndAtItsEnd) {
    // Row of 4 (the bottom one): a run of 3 whites passing nothing, then a raw packet of 3 of which only
    // the first fits: the other two are dropped, and the next row starts with the next packet.
    const Bytes bottom = Join({{0x82}, Bgr(255, 255, 255), {0x02}, Bgr(0, 0, 248), Bgr(0, 248, 0), Bgr(248, 0, 0)});
    // Top row: a run of 6 red cut to 4.
    const Bytes top = Join({{0x85}, Bgr(0, 0, 255)});
    EXPECT_EQ(Decoded(Tga(10, 24, 4, 2, Join({bottom, top})), 4, 2),
              (std::vector<uint16_t>{0x7C00, 0x7C00, 0x7C00, 0x7C00,  //
                                     0x7FFF, 0x7FFF, 0x7FFF, 0x7C00}));
    // 16-bit runs.
    EXPECT_EQ(Decoded(Tga(10, 16, 3, 1, {0x81, 0x00, 0x00, 0x00, 0x21, 0x43}), 3, 1),
              (std::vector<uint16_t>{kDarkGrey, kDarkGrey, 0x4321}));
}

TEST(TgaPicture, AnyWidthIsRead) {
    // Wider than any fixed row buffer: 3000 pixels in runs of 128.
    Bytes runs;
    for (int left = 3000; left > 0; left -= 128) {
        runs.push_back(static_cast<uint8_t>(0x80 | (std::min(left, 128) - 1)));
        const Bytes blue = Bgr(255, 0, 0);
        runs.insert(runs.end(), blue.begin(), blue.end());
    }
    EXPECT_EQ(Decoded(Tga(10, 24, 3000, 1, runs), 3000, 1), std::vector<uint16_t>(3000, 0x001F));
}

TEST(TgaPicture, RefusedPicturesLeaveTheSurfaceUnchanged) {
    const Bytes good = Tga(10, 24, 2, 2, Join({{0x81}, Bgr(9, 9, 9), {0x01}, Bgr(1, 1, 1), Bgr(2, 2, 2)}));
    struct Case {
        const char* what;
        Bytes file;
        TgaResult expected;
    };
    std::vector<Case> cases = {
        {"another width", Tga(2, 24, 3, 2, Bytes(18, 1)), TgaResult::SizeDiffers},
        {"another height", Tga(2, 24, 2, 3, Bytes(18, 1)), TgaResult::SizeDiffers},
        {"colour-mapped (type 1)", Tga(1, 24, 2, 2, Bytes(12, 1)), TgaResult::Invalid},
        {"grey (type 3)", Tga(3, 24, 2, 2, Bytes(12, 1)), TgaResult::Invalid},
        {"a colour map", Tga(2, 24, 2, 2, Bytes(12, 1), 1), TgaResult::Invalid},
        {"32-bit pixels", Tga(2, 32, 2, 2, Bytes(16, 1)), TgaResult::Invalid},
        {"8-bit pixels", Tga(2, 8, 2, 2, Bytes(4, 1)), TgaResult::Invalid},
        {"an id field past the end", Tga(2, 24, 2, 2, {}, 0, 0), TgaResult::Truncated},
    };
    cases.back().file[0] = 40;
    // Every cut of a good picture.
    for (size_t size = 0; size < good.size(); ++size)
        cases.push_back({"a good picture cut short", Bytes(good.begin(), good.begin() + static_cast<ptrdiff_t>(size)),
                         TgaResult::Truncated});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(c.file.size()) + " bytes");
        EXPECT_EQ(Decoded(c.file, 2, 2, c.expected), std::vector<uint16_t>(4, 0x1234));
    }
    // The good picture itself: grey 1 (too dark for 555) becomes 1, not the dark grey.
    EXPECT_EQ(Decoded(good, 2, 2), (std::vector<uint16_t>{0x0001, 0x0001, kDarkGrey, kDarkGrey}));
}

}  // namespace

namespace {

std::vector<std::pair<std::string, std::string>> g_errorBoxes;
void RecordErrorBox(const char* text, const char* caption) { g_errorBoxes.emplace_back(text, caption); }

/// Pictures read from files by name through the file manager, in a folder of their own.
class TgaFile : public testing::Test {
protected:
    void SetUp() override {
        savedCwd_ = fs::current_path();
        fs::current_path(dir_.Path());
        SetCommandLineArgs({"client"});
        FileManager::shutdown();
        FileManager::init();
        g_errorBoxes.clear();
        GetGumpBoundary().showErrorBox.StandIn(RecordErrorBox);
    }
    void TearDown() override {
        GetGumpBoundary().Reset();
        FileManager::shutdown();
        fs::current_path(savedCwd_);
    }
    void Write(const std::string& name, const Bytes& bytes) const {
        dir_.WriteFile(name, std::string(bytes.begin(), bytes.end()));
    }

    TestSupport::TempDir dir_;
    fs::path savedCwd_;
};

TEST_F(TgaFile, APictureOfTheSurfacesSizeFillsItBottomRowFirst) {
    // 640 x 480 in rows of runs: row k from the bottom is grey k (times 8, so that it keeps its value).
    Bytes pixels;
    for (int row = 0; row < 480; ++row) {
        for (int run = 0; run < 5; ++run) {
            pixels.push_back(0xFF);
            const uint8_t grey = static_cast<uint8_t>((row % 31 + 1) * 8);
            const Bytes bgr = Bgr(grey, grey, grey);
            pixels.insert(pixels.end(), bgr.begin(), bgr.end());
        }
    }
    Write("front.tga", Tga(10, 24, 640, 480, pixels));
    GumpSurface surface(640, 480);
    ASSERT_TRUE(LoadTgaIntoGump("front.tga", surface));
    for (int y : {0, 1, 240, 479}) {
        const uint16_t level = static_cast<uint16_t>((479 - y) % 31 + 1);
        EXPECT_EQ(surface.At(0, y), level << 10 | level << 5 | level) << y;
        EXPECT_EQ(surface.At(639, y), surface.At(0, y)) << y;
    }
    EXPECT_TRUE(g_errorBoxes.empty());
}

// The file is read only as far as a picture of the surface's size can reach: the longest identification and
// a packet header for every pixel still load whole, and a long tail after the picture is left unread.
TEST_F(TgaFile, TheLongestPictureOfTheSizeLoadsAndItsTailIsNotNeeded) {
    Bytes pixels;
    for (int i = 0; i < 4 * 3; ++i) {
        pixels.push_back(0x00);  // a raw packet of one pixel
        const Bytes bgr = Bgr(8, 16, 255);
        pixels.insert(pixels.end(), bgr.begin(), bgr.end());
    }
    Bytes file = Tga(10, 24, 4, 3, pixels, 0, 255);
    file.insert(file.end(), 4 * 1024 * 1024, 0xEE);
    Write("long.tga", file);
    GumpSurface surface(4, 3);
    ASSERT_TRUE(LoadTgaIntoGump("long.tga", surface));
    EXPECT_EQ(surface.At(0, 0), 0x7C41);
    EXPECT_EQ(surface.At(3, 2), 0x7C41);
}

TEST_F(TgaFile, FailuresAndTheirMessages) {
    Write("big.tga", Tga(2, 24, 800, 600, Bytes(800 * 600 * 3, 0x40)));
    Write("mapped.tga", Tga(1, 24, 4, 4, Bytes(48, 0x40)));
    Write("short.tga", Tga(2, 24, 4, 4, Bytes(47, 0x40)));
    struct Case {
        const char* file;
        const char* surfaceSize;
        bool box;
    };
    for (const Case& c : {Case{"big.tga", "another size: no message", false},
                          Case{"missing.tga", "no file: no message", false},
                          Case{"short.tga", "ends early: a log line, no box", false},
                          Case{"mapped.tga", "colour-mapped: the error box", true}}) {
        SCOPED_TRACE(c.file);
        g_errorBoxes.clear();
        GumpSurface surface(std::string(c.file) == "big.tga" ? 640 : 4, std::string(c.file) == "big.tga" ? 480 : 4,
                            0x1234);
        const std::vector<uint16_t> before = surface.pixels;
        EXPECT_FALSE(LoadTgaIntoGump(c.file, surface));
        EXPECT_EQ(surface.pixels, before);
        if (c.box) {
            ASSERT_EQ(g_errorBoxes.size(), 1u);
            EXPECT_EQ(g_errorBoxes[0].first, "Invalid TGA file.");
            EXPECT_EQ(g_errorBoxes[0].second, "Error");
        } else {
            EXPECT_TRUE(g_errorBoxes.empty());
        }
    }
}

TEST(RadarColors, AdjustScalesEachComponentAndKeepsThemInRange) {
    struct Case {
        uint16_t color;
        int32_t factor;
        uint16_t expected;
    };
    const Case cases[] = {
        {0x7C00, 2000, 0x7C00},  // (31, 0, 0) doubled stays (31, 0, 0)
        {0x7C00, 500, 0x3C00},   // halved: (15, 0, 0)
        {static_cast<uint16_t>(10 << 10 | 20 << 5 | 5), 1200, 0x3306},  // (12, 24, 6)
        {static_cast<uint16_t>(10 << 10 | 20 << 5 | 5), 5000, static_cast<uint16_t>(15 << 10 | 31 << 5 | 7)},
        {static_cast<uint16_t>(3 << 10 | 6 << 5 | 9), 100, 0},  // 100 and below are not limited
        {0x0000, 9000, 0x0000},
        {0x7FFF, 1000, 0x7FFF},
        {0x7FFF, -500, 0x0000},  // a negative factor gives black, not a garbled colour
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdjustColor555(c.color, c.factor), c.expected) << std::hex << c.color << " x " << std::dec << c.factor;
}

class RadarShade : public WorldTest::WorldFixture {
protected:
    void TearDown() override {
        ResetLightLevels();
        ResetPixelFormatConstants();
        SetUse565(false);
        WorldFixture::TearDown();
    }
};

TEST_F(RadarShade, TheWorldsLightLessThePersonalLightShades) {
    SetGlobalLightLevel(20);
    AddToPersonalLightLevel(4);
    EXPECT_EQ(ShadeColor555(0x7FFF), 0x3DEF);
    EXPECT_EQ(ShadeColor555(0x0000), 0x0000);
    SetUse565(true);
    EXPECT_EQ(ShadeColor555(0x7FFF), 0x7BCF);
    SetUse565(false);
    // A personal light brighter than the world: no shade.
    AddToPersonalLightLevel(20);
    EXPECT_EQ(ShadeColor555(0x7FFF), 0x7FFF);
    // A ghost sees the radar unshaded.
    AddToPersonalLightLevel(-24);
    g_player->SetBody(402);
    EXPECT_EQ(ShadeColor555(0x7FFF), 0x7FFF);
}

}  // namespace
