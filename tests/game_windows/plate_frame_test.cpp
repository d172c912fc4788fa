// A whole frame drawn headless from the sample install: the world, the game view's borders around it and
// name plates over its objects (an item's tile name, a mobile's name in its notoriety hue, a long name cut),
// checked by hand-computed pixels and against the picture that was looked at.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "game_windows/game_area_edge_gump.h"
#include "game_windows/object_handle_gump.h"
#include "gumps/object_handles.h"
#include "plate_fixture.h"
#include "render/art.h"
#include "render/back_buffer.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "render/spans.h"
#include "world/draw_item.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/tile_data.h"
#include "world_frame_data.h"

namespace {

using PlateTest::kW;
using PlateTest::PlateScreen;

/// The picture the frame was checked against by eye (FNV-1a over the pixels, low byte first).
constexpr uint64_t kExpectedFrameHash = 0xE449983C2D75E85FULL;

// The sample install's item graphics: a 44 x 44 grey diamond, white at its centre; a 64 x 96 post.
constexpr uint16_t kDiamond = 0x10;
constexpr uint16_t kPost = 0x11;

/// A world item showing one item-art record, standing on its tile's diamond.
class SampleItem : public CDrawItem {
public:
    SampleItem(uint16_t graphic, int16_t tileX, int16_t tileY) : image_(GetItemArtImage(graphic)) {
        x = tileX;
        y = tileY;
    }
    void Draw(const ClipRect& clip) override {
        DrawArtImageClipped(CopySpanTransparent, image_, clip, screenRect.left - ViewCorner.x,
                            screenRect.top - ViewCorner.y);
    }
    void ComputeScreenRect() override {
        const int32_t left = sortColumn * 22 - image_.Width() / 2;
        const int32_t bottom = sortRow * 22 + 44;
        screenRect = {left, bottom - image_.Height(), left + image_.Width(), bottom};
    }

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

class PlateFrame : public PlateScreen {
protected:
    void TearDown() override {
        drawn_.clear();
        PlateScreen::TearDown();
    }
    /// A drawn sample item and, over it, a world object with the same rectangle for its plate.
    template <typename Make>
    auto Place(uint16_t graphic, int16_t tileX, int16_t tileY, Make make) {
        drawn_.push_back(std::make_unique<SampleItem>(graphic, tileX, tileY));
        SampleItem& item = *drawn_.back();
        item.Place();
        const WorldRect& r = item.screenRect;
        return make(r.left, r.top, r.right, r.bottom);
    }
    std::vector<std::unique_ptr<SampleItem>> drawn_;
};

TEST_F(PlateFrame, BordersAndPlatesOverTheSampleWorldDrawTheKnownFrame) {
    // A 640 x 480 view in the middle of the 800 x 600 window, tile (32, 32) at its centre.
    SetGameViewSize(640, 480);
    GameViewPos = GameViewPoint{80, 60};
    ViewCorner = WorldPoint{-320, 64 * 22 + 22 - 240};
    CreateGameAreaEdgeGumps();
    std::snprintf(EditStaticTileRecord(kPost)->name, 20, "%s", "wooden post");
    Place(kPost, 30, 30, [&](int l, int t, int r, int b) { return AddItem(0x40000010, kPost, l, t, r, b); });
    Place(kDiamond, 33, 31, [&](int l, int t, int r, int b) { return AddMobile(0x220, 400, 6, l, t, r, b); });
    Place(kDiamond, 31, 35, [&](int l, int t, int r, int b) { return AddMobile(0x221, 400, 1, l, t, r, b); });
    HoldKeys(true, true);
    ObjectHandleTick();
    ASSERT_EQ(GetObjectHandleCount(), 3u);
    SetNamePlateName(0x220, "Orla");
    SetNamePlateName(0x221, "Sir Bertram of the Long Road");

    InvalidateWorldView();
    DrawFrame();
    std::vector<uint16_t> frame;
    ASSERT_TRUE(view_.ReadBack(frame));
    WorldTest::SaveFramePpm(frame, "KZ_PLATE_FRAME_PPM");
    const auto at = [&](int x, int y) { return frame[static_cast<size_t>(y) * kW + x]; };

    // The borders: the top one's outer rim above the view's corner, a side's inner rim beside it.
    EXPECT_EQ(at(80, 60 - 8), SampleData::kEdgeDark);
    EXPECT_EQ(at(80 - 1, 100), SampleData::kEdgeLight);
    EXPECT_EQ(at(80 + 640, 100), SampleData::kEdgeDark);
    // Outside the borders the window stays black.
    EXPECT_EQ(at(10, 10), 0);
    // The post's plate: its band in hue 0 just above the post, centred on it.
    const CGump* post = FindObjectHandleGump(0x40000010);
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(at(post->x + 10, post->y + 1), SampleData::kPlateBand);
    EXPECT_EQ(HashFrame(frame), kExpectedFrameHash) << std::hex << HashFrame(frame);
}

}  // namespace
