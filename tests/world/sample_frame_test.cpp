// A whole world frame drawn headless from the sample install's art and hues, checked against a known picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/legacy/animation_manager.h"
#include "assets/legacy/data_files.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "frame/main_window.h"
#include "net/game_connection.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "render/art.h"
#include "render/back_buffer.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "render/hues/hues.h"
#include "render/spans.h"
#include "support/test_support.h"
#include "world/cell_grid.h"
#include "world/draw_item.h"
#include "world_view_fixture.h"

namespace fs = std::filesystem;

namespace {

using WorldTest::kH;
using WorldTest::kW;

// The sample install's item graphics (see the sample-data writer).
constexpr uint16_t kDiamond = 0x10;  // 44 x 44 diamond of grey shades, white at its centre
constexpr uint16_t kPost = 0x11;     // 64 x 96 grey post with wood trim and a gap between its legs
constexpr uint16_t kBlock = 0x12;    // 20 x 30 stone block with transparent zero pixels in its runs

// Hue table indexes from "hues.mul": entry n ramps from black to (7n, 13n, 29n) mod 32.
constexpr int kOrangeHue = 9;  // ends at (31, 21, 5)
constexpr int kTealHue = 22;   // ends at (26, 30, 30)

// The view: facet width 0 and tile (32, 32)'s diamond centred in the 800 x 600 view.
constexpr WorldPoint kViewCorner{-400, 64 * 22 + 22 - 300};

/// The picture the frame was checked against by eye (FNV-1a over the pixels, low byte first).
constexpr uint64_t kExpectedFrameHash = 0x7096139212282131ULL;

enum class Look { Plain, Hued, PartialHued, Blended };

/// A test-only world item showing one item-art record of the data files at a tile, standing on the
/// tile's diamond: centred on it, its bottom row on the diamond's bottom vertex.
class SampleItem : public CDrawItem {
public:
    SampleItem(uint16_t graphic, Look look, int hueIndex, int16_t tileX, int16_t tileY, int16_t altitude)
        : image_(GetItemArtImage(graphic)), look_(look), hueIndex_(hueIndex) {
        x = tileX;
        y = tileY;
        z = altitude;
    }

    void Draw(const ClipRect& clip) override {
        SetSpanHueIndex(hueIndex_);
        DrawArtImageClipped(Span(), image_, clip, screenRect.left - ViewCorner.x,
                            screenRect.top - ViewCorner.y);
    }
    void ComputeScreenRect() override {
        const int32_t left = sortColumn * 22 - image_.Width() / 2;
        const int32_t bottom = sortRow * 22 - z * 4 + 44;
        screenRect = {left, bottom - image_.Height(), left + image_.Width(), bottom};
    }

    bool HasImage() const { return image_.IsValid(); }
    /// The view pixel where the image's pixel (ix, iy) lands.
    int ViewIndex(int ix, int iy) const {
        return (screenRect.top - ViewCorner.y + iy) * kW + screenRect.left - ViewCorner.x + ix;
    }

private:
    SpanFunction Span() const {
        switch (look_) {
            case Look::Plain:
                return CopySpanTransparent;
            case Look::Hued:
                return HueTransparentSpan;
            case Look::PartialHued:
                return PartialHueTransparentSpan;
            case Look::Blended:
                return Blend50TransparentSpan;
        }
        return NullSpan;
    }

    ArtImage image_;
    Look look_;
    int hueIndex_;
};

uint64_t HashFrame(const std::vector<uint16_t>& pixels) {
    uint64_t hash = 0xCBF29CE484222325ULL;
    for (uint16_t p : pixels)
        for (int byte : {p & 0xFF, p >> 8}) {
            hash ^= static_cast<uint64_t>(byte);
            hash *= 0x100000001B3ULL;
        }
    return hash;
}

uint16_t Grey(int level) { return static_cast<uint16_t>(level << 10 | level << 5 | level); }

/// Runs in the sample install folder with its data files open and its hues loaded, and puts back the
/// folder, the arguments, the settings file, the hue table and the world state it found.
class SampleFrameTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        savedCwd_ = fs::current_path();
        savedArgs_ = GetCommandLineArgs();
        if (const char* settings = std::getenv("KZ_SETTINGS_FILE")) savedSettings_ = settings;
        savedBreaks_ = HueGroupBreaks;

        ASSERT_TRUE(TestSupport::WriteSampleInstall(dir_.Path() / "sample"));
        setenv("KZ_SETTINGS_FILE", (dir_.Path() / "settings.txt").c_str(), 1);
        fs::current_path(dir_.Path() / "sample");
        SetCommandLineArgs(std::vector<std::string>{"client"});
        FileManager::shutdown();
        FileManager::init();
        InitDataFileTable();
        OpenDataFiles();
        filesOpen_ = true;
        LoadHues();

        ASSERT_TRUE(view_.Open("sample frame"));
        ViewCorner = kViewCorner;
    }

    void TearDown() override {
        items_.clear();
        view_.Close();

        FreeHues();
        std::memset(g_hueTable, 0, sizeof(g_hueTable));
        HueGroupBreaks = savedBreaks_;
        // The art reads went through the animation manager, which brought the asset system up on this
        // install: it goes with the install.
        DestroyAnimationManager();
        if (filesOpen_) ShutdownDataFiles();
        FileManager::shutdown();
        fs::current_path(savedCwd_);
        SetCommandLineArgs(savedArgs_);
        if (savedSettings_)
            setenv("KZ_SETTINGS_FILE", savedSettings_->c_str(), 1);
        else
            unsetenv("KZ_SETTINGS_FILE");
    }

    SampleItem* Place(uint16_t graphic, Look look, int hueIndex, int16_t tileX, int16_t tileY,
                      int16_t altitude = 0) {
        items_.push_back(std::make_unique<SampleItem>(graphic, look, hueIndex, tileX, tileY, altitude));
        SampleItem* item = items_.back().get();
        EXPECT_TRUE(item->HasImage()) << "graphic " << graphic;
        item->Place();
        return item;
    }

    TestSupport::TempDir dir_;
    fs::path savedCwd_;
    std::vector<std::string> savedArgs_;
    std::optional<std::string> savedSettings_;
    std::vector<int> savedBreaks_;
    bool filesOpen_ = false;
    WorldTest::HeadlessWorldView view_;
    std::vector<std::unique_ptr<SampleItem>> items_;
};

TEST_F(SampleFrameTest, ItemsFromTheSampleInstallDrawTheKnownFrame) {
    // The hue table came from the file: the orange ramp's brightest colour.
    ASSERT_EQ(g_hueTable[kOrangeHue].colours[31], 31 << 10 | 21 << 5 | 5);

    // Back row (diagonal 60): a plain diamond, a plain post, an orange diamond.
    const SampleItem* diamond = Place(kDiamond, Look::Plain, 0, 27, 33);
    const SampleItem* post = Place(kPost, Look::Plain, 0, 30, 30);
    const SampleItem* orange = Place(kDiamond, Look::Hued, kOrangeHue, 33, 27);
    // In front of the post, raised to its middle: a block blended half and half over it.
    const SampleItem* glass = Place(kBlock, Look::Blended, 0, 31, 31, 20);
    // Front row (diagonal 66): a post whose greys take the teal hue and whose wood trim stays, a plain block.
    const SampleItem* tealPost = Place(kPost, Look::PartialHued, kTealHue, 31, 35);
    const SampleItem* block = Place(kBlock, Look::Plain, 0, 35, 31);
    // A diamond cut by the view's left edge.
    const SampleItem* cut = Place(kDiamond, Look::Plain, 0, 23, 41);

    InvalidateWorldView();
    DrawFrame();
    std::vector<uint16_t> frame;
    ASSERT_TRUE(view_.ReadBack(frame));
    WorldTest::SaveFramePpm(frame, "KZ_SAMPLE_FRAME_PPM");
    const auto at = [&](const SampleItem* item, int ix, int iy) { return frame[item->ViewIndex(ix, iy)]; };

    // Diamonds: white centre, grey 31 - distance from it, black outside the diamond.
    EXPECT_EQ(at(diamond, 21, 21), 0x7FFF);
    EXPECT_EQ(at(diamond, 21, 31), Grey(21));
    EXPECT_EQ(at(diamond, 0, 0), 0);
    EXPECT_EQ(at(orange, 21, 21), 31 << 10 | 21 << 5 | 5);
    EXPECT_EQ(at(orange, 21, 31), g_hueTable[kOrangeHue].colours[21]);
    // Posts: wood trim at the top, grey (8 + (x + y) % 20) below, nothing in the gap between the legs.
    EXPECT_EQ(at(post, 10, 1), 0x2984);
    EXPECT_EQ(at(post, 10, 5), Grey(23));
    EXPECT_EQ(at(post, 30, 20), 0);
    EXPECT_EQ(at(tealPost, 10, 1), 0x2984);
    EXPECT_EQ(at(tealPost, 10, 5), 19 << 10 | 22 << 5 | 22);  // teal level 23
    // The blended block: stone (16) and the post's grey 26 give grey 21; a zero pixel leaves the post's
    // grey 25; over the gap, stone halves to 8 on black. Bit 0 is always set.
    EXPECT_EQ(at(glass, 3, 3), Grey(21));
    EXPECT_EQ(at(glass, 2, 3), Grey(25));
    EXPECT_EQ(at(glass, 10, 3), Grey(8) | 1);
    // The plain block: stone, with its zero pixels and the skipped cells left black.
    EXPECT_EQ(at(block, 10, 3), 0x4210);
    EXPECT_EQ(at(block, 2, 3), 0);
    EXPECT_EQ(at(block, 0, 3), 0);
    // The cut diamond's column 18 is the view's column 0.
    EXPECT_EQ(cut->ViewIndex(18, 22) % kW, 0);
    EXPECT_EQ(at(cut, 18, 22), Grey(27));

    const uint64_t hash = HashFrame(frame);
    EXPECT_EQ(hash, kExpectedFrameHash) << "frame hash 0x" << std::hex << hash;
}

}  // namespace
