// A headless scene of land, statics through the circle of transparency and lights at night, drawn from the
// sample install and checked pixel by pixel against pictures looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/legacy/animation_manager.h"
#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "render/art.h"
#include "render/back_buffer.h"
#include "render/circle_trans.h"
#include "render/colors.h"
#include "render/display_tables.h"
#include "render/frame_drawing.h"
#include "render/land.h"
#include "render/light_level.h"
#include "render/lighting.h"
#include "render/render_boundary.h"
#include "render/render_options.h"
#include "render/spans.h"
#include "support/test_support.h"
#include "world/cell_grid.h"
#include "world/draw_item.h"
#include "world_view_fixture.h"

namespace fs = std::filesystem;

namespace {

using WorldTest::kH;
using WorldTest::kW;

// The view: facet width 0 and tile (32, 32)'s diamond centred in the 800 x 600 view.
constexpr WorldPoint kViewCorner{-400, 64 * 22 + 22 - 300};
constexpr uint16_t kPost = 0x11;  // 64 x 96 grey post of the sample install
constexpr int kGrassLand = 3;     // flat land records of the sample install
constexpr int kStoneLand = 6;
constexpr int kSmallTexture = 1;  // 64 x 64 grass
constexpr int kLargeTexture = 4;  // 128 x 128 stones

/// A land tile of the scene: flat (a land record) or stretched over corner heights (two textured
/// triangles with a light per corner), plain or greyed.
class SceneLand : public CDrawItem {
public:
    SceneLand(int16_t tileX, int16_t tileY, int landId, bool greyed) : landId_(landId), greyed_(greyed) {
        x = tileX;
        y = tileY;
    }
    SceneLand(int16_t tileX, int16_t tileY, int texture, const int heights[4], const int lights[4],
              bool greyed)
        : texture_(texture), greyed_(greyed) {
        x = tileX;
        y = tileY;
        std::memcpy(heights_, heights, sizeof(heights_));
        std::memcpy(lights_, lights, sizeof(lights_));
    }
    bool IsMapTile() const override { return true; }
    void ComputeScreenRect() override {
        const int32_t left = sortColumn * 22 - 22;
        const int32_t top = sortRow * 22;
        screenRect = {left, top - 40, left + 44, top + 84};
    }
    void Draw(const ClipRect& clip) override {
        const int32_t left = sortColumn * 22 - 22 - ViewCorner.x;
        const int32_t top = sortRow * 22 - ViewCorner.y;
        if (texture_ == 0) {
            if (greyed_) {
                DrawLandTileRemapped(landId_, left, top, clip);
            } else {
                DrawLandTile(landId_, left, top, clip);
            }
            return;
        }
        int32_t length = 0;
        uint32_t extra = 0;
        const uint8_t* texels =
            ReadIndexedRecord(kTextureIndexRow, kTextureDataRow, texture_, &length, &extra);
        const TriangleVertex corner[4] = {{left + 22, top - 4 * heights_[0], 1, lights_[0]},
                                          {left + 44, top + 22 - 4 * heights_[1], 2, lights_[1]},
                                          {left + 22, top + 44 - 4 * heights_[2], 3, lights_[2]},
                                          {left, top + 22 - 4 * heights_[3], 4, lights_[3]}};
        const TriangleVertex first[3] = {corner[0], corner[1], corner[3]};
        const TriangleVertex second[3] = {corner[1], corner[2], corner[3]};
        DrawTexturedTriangle(texels, length, first, clip, greyed_);
        DrawTexturedTriangle(texels, length, second, clip, greyed_);
    }

private:
    int landId_ = 0;
    int texture_ = 0;
    int heights_[4] = {};
    int lights_[4] = {};
    bool greyed_ = false;
};

/// A tall post standing on its tile, drawn through the circle when it qualifies.
class ScenePost : public CDrawItem {
public:
    ScenePost(int16_t tileX, int16_t tileY) : image_(GetItemArtImage(kPost)) {
        x = tileX;
        y = tileY;
        z = 0;
    }
    void ComputeScreenRect() override {
        const int32_t left = sortColumn * 22 - image_.Width() / 2;
        const int32_t bottom = sortRow * 22 + 44;
        screenRect = {left, bottom - image_.Height(), left + image_.Width(), bottom};
    }
    void Draw(const ClipRect& clip) override {
        const int32_t left = screenRect.left - ViewCorner.x;
        const int32_t top = screenRect.top - ViewCorner.y;
        const ClipRect rect{screenRect.left, screenRect.top, screenRect.right, screenRect.bottom};
        if (IsInTransparencyCircle(false, kPost, 20, 0, rect)) {
            DrawArtThroughTransparencyCircle(CopySpanTransparent, image_, clip, left, top);
        } else {
            DrawArtImageClipped(CopySpanTransparent, image_, clip, left, top);
        }
    }
    bool HasImage() const { return image_.IsValid(); }

private:
    ArtImage image_;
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

std::vector<LightSourceView> g_lights;

class LandLightSceneTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        savedCwd_ = fs::current_path();
        savedArgs_ = GetCommandLineArgs();
        if (const char* settings = std::getenv("KZ_SETTINGS_FILE")) savedSettings_ = settings;
        ASSERT_TRUE(TestSupport::WriteSampleInstall(dir_.Path() / "sample"));
        setenv("KZ_SETTINGS_FILE", (dir_.Path() / "settings.txt").c_str(), 1);
        fs::current_path(dir_.Path() / "sample");
        SetCommandLineArgs(std::vector<std::string>{"client"});
        FileManager::shutdown();
        FileManager::init();
        InitDataFileTable();
        OpenDataFiles();
        filesOpen_ = true;
        LoadLights();
        BuildGreyTable();
        ASSERT_TRUE(view_.Open("land and light scene"));
        ViewCorner = kViewCorner;
        savedK_ = FacetExtent;
        FacetExtent = 0;
        GetRenderBoundary().collectLightSources.StandIn(
            [](std::vector<LightSourceView>* out) { *out = g_lights; });
    }
    void TearDown() override {
        objects_.clear();
        view_.Close();
        GetRenderBoundary().Reset();
        g_lights.clear();
        ResetLightLevels();
        SetUse565(false);
        ColoredLighting = savedColoured_;
        FacetExtent = savedK_;
        GetCircleTrans().SetRadius(64);
        GetCircleTrans().SetCentre(kW / 2, kH / 2);
        UnloadLights();
        // The drawing brought the asset system up on this install's packages: it goes with the install, or
        // a later test would find the sample's definitions (its multis) in it.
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

    template <typename T, typename... Args>
    T* Add(Args&&... args) {
        auto object = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = object.get();
        objects_.push_back(std::move(object));
        raw->Place();
        return raw;
    }

    /// Draws the view once and returns the presented frame.
    std::vector<uint16_t> Frame(const char* ppmVariable) {
        InvalidateWorldView();
        DrawFrame();
        std::vector<uint16_t> frame;
        EXPECT_TRUE(view_.ReadBack(frame));
        WorldTest::SaveFramePpm(frame, ppmVariable);
        return frame;
    }

    TestSupport::TempDir dir_;
    fs::path savedCwd_;
    std::vector<std::string> savedArgs_;
    std::optional<std::string> savedSettings_;
    bool filesOpen_ = false;
    bool savedColoured_ = ColoredLighting;
    int32_t savedK_ = 0;
    WorldTest::HeadlessWorldView view_;
    std::vector<std::unique_ptr<CDrawItem>> objects_;
};

TEST_F(LandLightSceneTest, LandStaticsThroughTheCircleAndLightsAtNight) {
    // 9 x 9 tiles around (32, 32): flat grass and stone, a greyed band, and a stretched slope of both
    // texture sizes in the middle with a lit and a dark side.
    for (int16_t ty = 28; ty <= 36; ++ty) {
        for (int16_t tx = 28; tx <= 36; ++tx) {
            const bool slope = tx >= 31 && tx <= 33 && ty >= 30 && ty <= 34;
            if (slope) {
                // Heights and lights belong to the grid's vertices, so that neighbouring tiles meet: a
                // mound, lit on its north-west side.
                const auto height = [](int vx, int vy) {
                    return (vx - 31) * (34 - vx) * (vy - 30) * (35 - vy) / 2;
                };
                const auto light = [](int vx, int vy) {
                    return std::clamp((vx - 31) * 3 + (vy - 30) * 2, 0, 15);
                };
                const int heights[4] = {height(tx, ty), height(tx + 1, ty), height(tx + 1, ty + 1),
                                        height(tx, ty + 1)};
                const int lights[4] = {light(tx, ty), light(tx + 1, ty), light(tx + 1, ty + 1),
                                       light(tx, ty + 1)};
                Add<SceneLand>(tx, ty, (tx + ty) % 2 == 0 ? kLargeTexture : kSmallTexture, heights, lights,
                               ty == 34);
            } else {
                Add<SceneLand>(tx, ty, (tx + ty) % 3 == 0 ? kStoneLand : kGrassLand, ty == 36);
            }
        }
    }
    // Two posts: one in front of the circle's centre, one far from it.
    ASSERT_TRUE(Add<ScenePost>(int16_t{33}, int16_t{33})->HasImage());
    Add<ScenePost>(int16_t{29}, int16_t{29});
    GetCircleTrans().SetRadius(64);
    GetCircleTrans().SetCentre(kW / 2, kH / 2 + 40);

    // Day: no lighting change; the post by the centre fades into the land.
    SetGlobalLightLevel(0);
    const std::vector<uint16_t> day = Frame("KZ_LAND_SCENE_DAY_PPM");

    // Night with a lamp and a torch: plain, coloured, and coloured stored as 565.
    SetGlobalLightLevel(24);
    g_lights = {LightSourceView{.graphic = 2581, .lightByte = 1, .x = 30, .y = 31, .z = 0},
                LightSourceView{.graphic = 3553, .lightByte = 2, .x = 34, .y = 33, .z = 0}};
    ColoredLighting = false;
    const std::vector<uint16_t> plain = Frame("KZ_LAND_SCENE_PLAIN_PPM");
    ColoredLighting = true;
    const std::vector<uint16_t> coloured = Frame("KZ_LAND_SCENE_COLOURED_PPM");
    // The 565 pass: the same scene, every pixel of the view stored as 565.
    SetUse565(true);
    InvalidateWorldView();
    DrawWorldDirtyRects();
    const std::vector<uint16_t> stored(GetBackBufferBits(),
                                       GetBackBufferBits() + static_cast<size_t>(kW) * kH);
    SetUse565(false);
    int mismatches = 0;
    for (size_t i = 0; i < stored.size(); ++i) {
        const uint16_t p = coloured[i];
        const auto expected = static_cast<uint16_t>(((p >> 10) & 31) << 11 | ((p >> 5) & 31) << 6 | (p & 31));
        if (stored[i] != expected) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);

    // Away from the lights night is darker than day; under the lamp it is brighter than around it.
    const auto green = [](uint16_t p) { return (p >> 5) & 31; };
    const size_t grass = static_cast<size_t>(300) * kW + 580;
    EXPECT_LT(green(plain[grass]), green(day[grass]));
    // The pictures as looked at (FNV-1a over the pixels, low byte first).
    EXPECT_EQ(HashFrame(day), 0x3b78ec85fb7ea9cbULL) << "day 0x" << std::hex << HashFrame(day);
    EXPECT_EQ(HashFrame(plain), 0x1aefd9b31652a8fbULL) << "plain 0x" << std::hex << HashFrame(plain);
    EXPECT_EQ(HashFrame(coloured), 0xebd826bf9b559836ULL) << "coloured 0x" << std::hex << HashFrame(coloured);
}

}  // namespace
