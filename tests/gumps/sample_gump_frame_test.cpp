// A whole frame drawn headless from the sample install: a world frame, a framed panel with push, toggle and
// labelled buttons and a thumb, and a waiting box on top with wrapped text and its OK button's hover face;
// checked by hand-computed pixels and against the picture that was looked at.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gump_fixture.h"
#include "gump_panel_data.h"
#include "gumps/button_gump.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "gumps/thumb_gump.h"
#include "gumps/waiting_gump.h"
#include "interface_data.h"
#include "render/art.h"
#include "render/back_buffer.h"
#include "render/cursor.h"
#include "render/frame_drawing.h"
#include "render/spans.h"
#include "render/text/bitmap_text.h"
#include "world/cell_grid.h"
#include "world/draw_item.h"

namespace {

using namespace GumpTest;

/// The picture the frame was checked against by eye (FNV-1a over the pixels, low byte first).
constexpr uint64_t kExpectedFrameHash = 0x9FE716BB366564C8ULL;

// The sample install's item graphics: a 44 x 44 grey diamond, white at its centre; a 64 x 96 post.
constexpr uint16_t kDiamond = 0x10;
constexpr uint16_t kPost = 0x11;
// The view: tile (32, 32)'s diamond centred at (650, 300) of the 800 x 600 view.
constexpr WorldPoint kViewCorner{-650, 64 * 22 + 22 - 300};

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
    /// The screen index of the image's pixel (ix, iy).
    size_t ScreenIndex(int ix, int iy) const {
        return static_cast<size_t>(screenRect.top - ViewCorner.y + iy) * kW + screenRect.left - ViewCorner.x + ix;
    }

private:
    ArtImage image_;
};

/// A window whose background is the stone panel, with a caption.
class PanelWindow : public CGump {
public:
    PanelWindow(int gx, int gy, int w, int h) : CGump(gx, gy, 0, nullptr, 1, w, h) {
        MakeSurface(0, stride, height);
        GumpSurface& surface = *surfaces[0].surface;
        DrawFramedPanel(SampleData::kStonePanelArt, surface, false);
        DrawText(30, 44, 1, 0, "A framed panel", surface.Pixels(), surface.width, GumpRect{0, 0, width, height});
    }
};

class SampleGumpFrame : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ArtInstall::Open()); }
    static void TearDownTestSuite() { ArtInstall::Close(); }
    void SetUp() override { ASSERT_TRUE(screen_.Open("sample gumps")); }
    void TearDown() override {
        items_.clear();
        ViewCorner = WorldPoint{};
        screen_.Close();
    }
    SampleItem* Place(uint16_t graphic, int16_t tileX, int16_t tileY) {
        items_.push_back(std::make_unique<SampleItem>(graphic, tileX, tileY));
        items_.back()->Place();
        return items_.back().get();
    }
    Screen screen_;
    std::vector<std::unique_ptr<SampleItem>> items_;
};

void Nothing(CGump*) {}

TEST_F(SampleGumpFrame, AWorldAPanelWithControlsAndAWaitingBoxDrawTheKnownFrame) {
    // The world.
    ViewCorner = kViewCorner;
    const SampleItem* diamond = Place(kDiamond, 32, 32);
    Place(kPost, 30, 30);
    Place(kDiamond, 34, 30);
    Place(kDiamond, 29, 35);

    // The panel and its controls: a push button, a toggle that is on, a labelled button and a thumb.
    auto* window = new PanelWindow(20, 20, 360, 240);
    CGump::Attach(window, nullptr);
    auto* push = new CButtonGump(30, 60, window, CButtonGump::kPush, 0, Nothing, SampleData::kButtonArt,
                                 SampleData::kButtonPressedArt, 0);
    CGump::Attach(push, window);
    auto* toggle = new CButtonGump(30, 90, window, CButtonGump::kToggle, 1, Nothing, SampleData::kGreenButtonArt,
                                   SampleData::kGreenButtonArt + 2, 0);
    CGump::Attach(toggle, window);
    auto* labelled = new CButtonGumpLabeled(30, 125, window, CButtonGump::kPush, 0, Nothing, SampleData::kButtonArt,
                                            SampleData::kButtonPressedArt, 0);
    labelled->SetLabel(u"Label");
    CGump::Attach(labelled, window);
    auto* thumb = new CThumbGump(80, 60, true, 200, window, SampleData::kRadioArt);
    thumb->SetPosition(1, 3);
    CGump::Attach(thumb, window);

    // The waiting box on top, with the pointer resting on its OK button.
    CWaitingGump* box = ShowWaitingGump(
        "The world is being prepared for you. This message is long enough to wrap over several lines of the "
        "box's text area, which keeps inside the frame.",
        nullptr, true, false, true);
    CGump* ok = box->firstChild;
    ASSERT_NE(ok, nullptr);
    const int okX = box->x + ok->x + 10;
    const int okY = box->y + ok->y + 5;
    MoveCursorTo(okX, okY);
    UpdateMouseHover();
    ASSERT_EQ(static_cast<CButtonGump*>(ok)->hovered, 1);

    InvalidateWorldView();
    DrawFrame();
    std::vector<uint16_t> frame;
    ASSERT_TRUE(screen_.ReadBack(frame));
    WorldTest::SaveFramePpm(frame, "KZ_SAMPLE_GUMPS_PPM");
    const auto at = [&](int x, int y) { return frame[static_cast<size_t>(y) * kW + x]; };

    // The world: the diamond's white centre, right of the gumps.
    EXPECT_EQ(frame[diamond->ScreenIndex(21, 21)], 0x7FFF);
    // The panel: its rim, the corner's stud, the top edge's stripes, the parchment's dots.
    const int corner = SampleData::kStoneCorner;
    EXPECT_EQ(at(20, 20), SampleData::kPanelRim);
    EXPECT_EQ(at(25, 25), SampleData::kPanelStud);
    EXPECT_EQ(at(20 + corner + 1, 25), SampleData::kPanelStoneLight);
    EXPECT_EQ(at(20 + corner + 5, 25), SampleData::kPanelStone);
    EXPECT_EQ(at(20 + corner, 20 + corner), SampleData::kParchmentDot);
    EXPECT_EQ(at(21 + corner, 21 + corner), SampleData::kParchment);
    // The push button's face, the toggle's pressed face, the labelled button's face under its label.
    EXPECT_EQ(at(50 + 10, 80 + 10), SampleData::kButtonFace);
    EXPECT_EQ(at(50 + 5, 110 + 5), SampleData::kButtonFills[2]);
    EXPECT_EQ(at(50 + 1, 145 + 10), SampleData::kFrameLight);
    // The thumb a third down its track (one pixel right of its place): the radio's centre.
    EXPECT_EQ(thumb->y, 60 + (188 - 60 + 1) / 3);
    EXPECT_EQ(at(20 + 80 + 1 + 5, 20 + thumb->y + 5), 4 << 10 | 26 << 5 | 4);
    // The waiting box: the panel's rim, the gold frame 15 pixels inside the corner's far edge, and the OK
    // button's hover face.
    EXPECT_EQ(at(box->x, box->y), SampleData::kPanelRim);
    EXPECT_EQ(at(box->x + corner - 15 + 2, box->y + corner - 15 + 2), SampleData::kFrameGold);
    EXPECT_EQ(at(box->x + ok->x + 4, box->y + ok->y + 4), SampleData::kButtonFills[4]);
    EXPECT_EQ(at(box->x + ok->x, box->y + ok->y + 5), SampleData::kButtonRim);

    // After the frame the back buffer holds the world alone: the same as the world drawn again.
    std::vector<uint16_t> afterFrame(GetBackBufferBits(), GetBackBufferEnd());
    InvalidateWorldView();
    DrawWorldDirtyRects();
    EXPECT_TRUE(std::equal(afterFrame.begin(), afterFrame.end(), GetBackBufferBits()));

    const uint64_t hash = HashFrame(frame);
    EXPECT_EQ(hash, kExpectedFrameHash) << "frame hash 0x" << std::hex << hash;
}

}  // namespace
