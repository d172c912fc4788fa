// A whole world frame drawn headless: art items placed in the cell grid, drawn through dirty rectangles
// and the scrolling ring, presented, read back and compared pixel by pixel with a painter's rendering.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
#include "world/cell_grid.h"
#include "world/draw_item.h"
#include "world/world_object.h"
#include "world_view_fixture.h"

namespace {

using WorldTest::kH;
using WorldTest::kW;
constexpr int kTestHue = 37;  // table index

/// An item-art record built in memory: runs over the non-zero pixels of each row.
class Art {
public:
    Art(int width, int height, const std::function<uint16_t(int, int)>& pixel)
        : width_(width), height_(height) {
        pixels_.resize(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels_[static_cast<size_t>(y) * width + x] = pixel(x, y) & 0x7FFF;
        std::vector<uint16_t> runs;
        std::vector<uint16_t> rowStarts;
        for (int y = 0; y < height; ++y) {
            rowStarts.push_back(static_cast<uint16_t>(runs.size()));
            int x = 0;
            int end = 0;  // end of the previous run
            while (x < width) {
                if (At(x, y) == 0) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < width && At(x, y) != 0)
                    ++x;
                runs.push_back(static_cast<uint16_t>(start - end));
                runs.push_back(static_cast<uint16_t>(x - start));
                for (int i = start; i < x; ++i)
                    runs.push_back(At(i, y));
                end = x;
            }
            runs.push_back(0);
            runs.push_back(0);
        }
        auto put16 = [this](uint16_t v) {
            bytes_.push_back(static_cast<uint8_t>(v));
            bytes_.push_back(static_cast<uint8_t>(v >> 8));
        };
        put16(0);
        put16(0);
        put16(static_cast<uint16_t>(width));
        put16(static_cast<uint16_t>(height));
        for (uint16_t start : rowStarts)
            put16(start);
        for (uint16_t word : runs)
            put16(word);
    }

    ArtImage Image() const { return ArtImage(bytes_.data(), bytes_.size()); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    uint16_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

private:
    int width_;
    int height_;
    std::vector<uint16_t> pixels_;
    std::vector<uint8_t> bytes_;
};

enum class Mode { Copy, Transparent, Hue, Blend50 };

SpanFunction SpanOf(Mode mode) {
    switch (mode) {
        case Mode::Copy:
            return CopySpan;
        case Mode::Transparent:
            return CopySpanTransparent;
        case Mode::Hue:
            return HueSpan;
        case Mode::Blend50:
            return Blend50TransparentSpan;
    }
    return NullSpan;
}

/// A test-only draw item that shows an art image at a world-pixel position.
class ArtItem : public CDrawItem {
public:
    ArtItem(const Art& art, Mode mode, int16_t tileX, int16_t tileY, int16_t altitude, WorldPoint at,
            bool mapTile = false)
        : position(at), art_(art), mode_(mode), mapTile_(mapTile) {
        x = tileX;
        y = tileY;
        z = altitude;
    }

    void Draw(const ClipRect& clip) override {
        SetSpanHueIndex(kTestHue);
        DrawArtImageClipped(SpanOf(mode_), art_.Image(), clip, position.x - ViewCorner.x,
                            position.y - ViewCorner.y);
    }
    void ComputeScreenRect() override {
        screenRect = {position.x, position.y, position.x + art_.Width(), position.y + art_.Height()};
    }
    bool IsMapTile() const override { return mapTile_; }

    /// What the item does to a view-sized canvas, pixel by pixel, for a view corner.
    void Paint(std::vector<uint16_t>& canvas, WorldPoint corner) const {
        for (int j = 0; j < art_.Height(); ++j)
            for (int i = 0; i < art_.Width(); ++i) {
                const int vx = position.x - corner.x + i;
                const int vy = position.y - corner.y + j;
                const uint16_t s = art_.At(i, j);
                if (vx < 0 || vy < 0 || vx >= kW || vy >= kH || s == 0) continue;
                uint16_t& d = canvas[static_cast<size_t>(vy) * kW + vx];
                switch (mode_) {
                    case Mode::Copy:
                    case Mode::Transparent:
                        d = s;
                        break;
                    case Mode::Hue:
                        d = g_hueTable[kTestHue].colours[(s >> 10) & 31];
                        break;
                    case Mode::Blend50: {
                        int out = 0;
                        for (int shift : {10, 5, 0})
                            out |= ((((d >> shift) & 31) >> 1) + (((s >> shift) & 31) >> 1)) << shift;
                        d = static_cast<uint16_t>(out | 1);
                        break;
                    }
                }
            }
    }

    WorldPoint position;

private:
    const Art& art_;
    Mode mode_;
    bool mapTile_;
};

/// An art item (no server object) whose hidden state and tile flags the test sets.
class FlaggedArtItem : public ArtItem {
public:
    FlaggedArtItem(const Art& art, int16_t tileX, int16_t tileY, WorldPoint at, bool hidden, uint64_t tileFlags)
        : ArtItem(art, Mode::Transparent, tileX, tileY, 0, at), hidden_(hidden), tileFlags_(tileFlags) {}
    bool IsHidden() const override { return hidden_ || placed == 0; }
    uint64_t GetTileFlags() const override { return tileFlags_; }

private:
    bool hidden_;
    uint64_t tileFlags_;
};

/// A server object (a static) that shows a test art image, hidden or not, with the tile flags the test sets.
/// It draws as its look, an art item that is never placed and that paints the expected picture.
class TestObject : public CObj {
public:
    TestObject(const Art& art, int16_t tileX, int16_t tileY, WorldPoint at, bool hidden, uint64_t tileFlags)
        : look_(art, Mode::Transparent, tileX, tileY, 0, at), hidden_(hidden), tileFlags_(tileFlags) {
        x = tileX;
        y = tileY;
        z = 0;
    }
    void Draw(const ClipRect& clip) override { look_.Draw(clip); }
    void ComputeScreenRect() override {
        look_.ComputeScreenRect();
        screenRect = look_.screenRect;
    }
    /// Straight into its cell: the test's objects stay out of the world's object lists.
    void Place() override { CDrawItem::Place(); }
    bool IsHidden() const override { return hidden_ || placed == 0; }
    uint64_t GetTileFlags() const override { return tileFlags_; }
    const ArtItem* Look() const { return &look_; }

private:
    ArtItem look_;
    bool hidden_;
    uint64_t tileFlags_;
};

uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>((r & 31) << 10 | (g & 31) << 5 | (b & 31)); }

class WorldFrameTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(view_.Open("world frame"));
        SetHueGradient(kTestHue, Rgb(2, 4, 20), Rgb(31, 24, 6), "test");
    }
    void TearDown() override {
        items_.clear();
        std::memset(&g_hueTable[kTestHue], 0, sizeof(HueEntry));
        view_.Close();
    }

    ArtItem* Add(const Art& art, Mode mode, int16_t tileX, int16_t tileY, int16_t altitude,
                 WorldPoint position, bool mapTile = false) {
        items_.push_back(std::make_unique<ArtItem>(art, mode, tileX, tileY, altitude, position, mapTile));
        return items_.back().get();
    }

    /// The presented frame compared with every item painted in `paintOrder` for the current view corner.
    void ExpectFrame(const std::vector<const ArtItem*>& paintOrder, const char* what) {
        SCOPED_TRACE(what);
        std::vector<uint16_t> expected(static_cast<size_t>(kW) * kH, 0);
        for (const ArtItem* item : paintOrder)
            item->Paint(expected, ViewCorner);
        std::vector<uint16_t> shown;
        ASSERT_TRUE(view_.ReadBack(shown));
        size_t mismatches = 0;
        for (size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] == expected[i]) continue;
            if (mismatches++ == 0) {
                ADD_FAILURE() << "first difference at " << i % kW << "," << i / kW << ": shown " << std::hex
                              << shown[i] << ", expected " << expected[i];
            }
        }
        EXPECT_EQ(mismatches, 0u);
        lastFrame_ = shown;
    }

    /// With KZ_WORLD_FRAME_PPM set, the last frame is written there as a PPM picture.
    void SaveLastFrame() const { WorldTest::SaveFramePpm(lastFrame_, "KZ_WORLD_FRAME_PPM"); }

    WorldTest::HeadlessWorldView view_;
    std::vector<std::unique_ptr<ArtItem>> items_;
    std::vector<uint16_t> lastFrame_;
};

TEST_F(WorldFrameTest, FramesThroughScrollsAndMovesMatchThePaintersPicture) {
    // Ground: opaque 100 x 100 squares in two shades, each a gradient so that a misplaced strip shows.
    const Art groundA(100, 100, [](int x, int y) -> uint16_t { return Rgb(4 + x / 10, 10 + y / 8, 6); });
    const Art groundB(100, 100, [](int x, int y) -> uint16_t { return Rgb(6, 8 + x / 12, 12 + y / 9); });
    // A crate: a 44 x 44 diamond.
    const Art crate(44, 44, [](int x, int y) -> uint16_t {
        const int d = std::abs(x - 21) + std::abs(y - 21);
        return d <= 22 ? Rgb(20 + d / 4, 12, 4 + (x + y) % 3) : 0;
    });
    // A tree: 64 x 96 with a trunk and a crown full of holes.
    const Art tree(64, 96, [](int x, int y) -> uint16_t {
        if (y >= 60) return (x >= 26 && x < 38) ? Rgb(12, 7, 2) : 0;
        const int dx = x - 32;
        const int dy = y - 30;
        return (dx * dx + dy * dy < 900 && (x * 7 + y * 3) % 11 != 0) ? Rgb(3, 14 + (x + y) % 12, 4) : 0;
    });
    // A grey statue that takes the hue by its grey levels.
    const Art statue(40, 90, [](int x, int y) -> uint16_t {
        if (x < 4 || x >= 36 || (y < 20 && (x < 14 || x >= 26))) return 0;
        const int level = 6 + (x + y / 4) % 24;
        return Rgb(level, level, level);
    });
    // A pane of glass blended half and half over what lies under it.
    const Art glass(60, 40,
                    [](int x, int y) -> uint16_t { return (x + y) % 17 == 0 ? 0 : Rgb(10, 20 + x % 8, 30); });
    const Art block(64, 64, [](int x, int y) -> uint16_t { return Rgb(25, (x * 3) % 32, (y * 5) % 32); });
    const Art small(50, 50, [](int x, int y) -> uint16_t {
        return (x / 5 + y / 5) % 2 ? Rgb(28, 28, 4) : Rgb(4, 4, 28);
    });

    std::vector<const ArtItem*> order;
    // The ground fills the first visited cell as map tiles, in placing order.
    for (int gy = 0; gy < 13; ++gy)
        for (int gx = 0; gx < 16; ++gx) {
            ArtItem* tile = Add((gx + gy) % 2 ? groundB : groundA, Mode::Copy, 0, 31, -10,
                                WorldPoint{-300 + gx * 100, -300 + gy * 100}, true);
            tile->Place();
            order.push_back(tile);
        }
    // The items lie on later diagonals in the order they are painted; the last two share a cell, where
    // the lower goes first although it was placed after the higher.
    ArtItem* crateItem = Add(crate, Mode::Transparent, 10, 25, 0, {140, 100});
    ArtItem* treeItem = Add(tree, Mode::Transparent, 12, 25, 0, {100, 60});
    ArtItem* statueItem = Add(statue, Mode::Hue, 15, 25, 0, {300, 200});
    ArtItem* glassItem = Add(glass, Mode::Blend50, 16, 25, 0, {320, 250});
    ArtItem* leftItem = Add(block, Mode::Transparent, 18, 25, 0, {-30, 300});
    ArtItem* cornerItem = Add(statue, Mode::Hue, 20, 25, 0, {780, 550});
    ArtItem* high = Add(glass, Mode::Blend50, 22, 25, 5, {520, 320});
    ArtItem* low = Add(small, Mode::Copy, 22, 25, 0, {500, 300});
    for (ArtItem* item : {crateItem, treeItem, statueItem, glassItem, leftItem, cornerItem, high, low})
        item->Place();
    for (const ArtItem* item : {crateItem, treeItem, statueItem, glassItem, leftItem, cornerItem, low, high})
        order.push_back(item);

    InvalidateWorldView();
    DrawFrame();
    ExpectFrame(order, "first frame");
    // Statue pixel (10, 30) has grey level 23 and shows the hue's colour 23.
    EXPECT_EQ(lastFrame_[static_cast<size_t>(230) * kW + 310], g_hueTable[kTestHue].colours[23]);

    // The view moves: the image moves right by 37 and up by 23; only the exposed strips are drawn, through
    // the ring, whose start is no longer 0.
    ViewCorner.x -= 37;
    ViewCorner.y += 23;
    ScrollWorldView(37, -23);
    DrawFrame();
    EXPECT_NE(WorldViewStart, 0);
    ExpectFrame(order, "after scrolling by (37, -23)");

    ViewCorner.x += 50;
    ViewCorner.y -= 41;
    ScrollWorldView(-50, 41);
    DrawFrame();
    ExpectFrame(order, "after scrolling by (-50, 41)");

    // An item moves: its old and new areas are redrawn.
    statueItem->Unplace();
    statueItem->position = WorldPoint{360, 215};
    statueItem->Place();
    glassItem->Unplace();
    glassItem->position = WorldPoint{340, 270};
    glassItem->Place();
    DrawFrame();
    ExpectFrame(order, "after moving the statue and the glass");
    SaveLastFrame();
}

// Hidden objects in a drawn frame: only a hidden server object whose tile flags mark foliage is drawn (see
// through); a hidden object without the flag and a hidden item that is no server object are not, even with
// the flag in their tile flags.
TEST_F(WorldFrameTest, OnlyHiddenFoliageObjectsAppearInTheFrame) {
    constexpr uint64_t kFoliage = 0x20000;
    const Art ground(200, 150, [](int x, int y) -> uint16_t { return Rgb(5 + x / 20, 9, 6 + y / 15); });
    const Art leaf(40, 40, [](int x, int y) -> uint16_t { return (x + y) % 5 == 0 ? 0 : Rgb(4, 20 + x % 8, 3); });
    ArtItem* tile = Add(ground, Mode::Copy, 0, 31, -10, WorldPoint{0, 0}, true);
    tile->Place();
    std::vector<std::unique_ptr<CDrawItem>> placed;
    auto object = [&](int16_t tileX, WorldPoint at, bool hidden, uint64_t flags) {
        auto* item = new TestObject(leaf, tileX, 25, at, hidden, flags);
        placed.emplace_back(item);
        item->Place();
        return item->Look();
    };
    auto nonObject = [&](int16_t tileX, WorldPoint at, uint64_t flags) {
        placed.push_back(std::make_unique<FlaggedArtItem>(leaf, tileX, 25, at, true, flags));
        placed.back()->Place();
    };
    const ArtItem* shown = object(10, {10, 10}, false, 0);
    const ArtItem* foliage = object(11, {60, 10}, true, kFoliage);
    object(12, {110, 10}, true, 0);        // a hidden object that is not foliage
    nonObject(13, {10, 80}, kFoliage);     // hidden, foliage in its flags, but no server object
    nonObject(14, {60, 80}, 0);            // hidden, neither

    InvalidateWorldView();
    DrawFrame();
    ExpectFrame({tile, shown, foliage}, "hidden objects");
    placed.clear();
}

}  // namespace
