// A whole frame of overhead text drawn headless: a system line, a stack of labels over an item, a label
// covered by a newer one (drawn half-blended), an outlined Unicode label over a mobile and the typed line;
// checked by chosen pixels and against the picture that was looked at.
#include <gtest/gtest.h>

#include <vector>

#include "game_windows/bark_gump.h"
#include "game_windows/input_gump.h"
#include "gumps/gump_manager.h"
#include "overhead_fixture.h"
#include "render/back_buffer.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "server_windows/system_message.h"
#include "support/headless_world_view.h"
#include "world/item.h"
#include "world/mobile.h"

namespace {

using namespace OverheadTest;
using GumpTest::kW;

/// The picture the frame was checked against by eye (FNV-1a over the pixels, low byte first).
constexpr uint64_t kExpectedFrameHash = 0xCE4626AEE7FD5841ULL;

class OverheadFrame : public OverheadFixture {};

/// The first text pixel of a label (a pixel of the given colour), in the label's coordinates.
bool FirstPixelOf(CGump* label, uint16_t colour, int& px, int& py) {
    GumpSurface* surface = label->CurrentSurface();
    for (py = 0; py < surface->height; ++py)
        for (px = 0; px < surface->width; ++px)
            if (surface->At(px, py) == colour) return true;
    return false;
}

TEST_F(OverheadFrame, LabelsStackBlendOutlineAndTheTypedLineDrawTheKnownFrame) {
    CGump* welcome = ShowSystemMessage(kLabelHue, kFont, "Welcome to Veloria Online!");
    ASSERT_NE(welcome, nullptr);
    CItem* sign = MakeItem(0x40000001, 160, 200, 200, 240);
    for (const char* line : {"first line", "second line", "third line"})
        CreateBarkGump(sign, line, kLabelHue, kFont, nullptr, 0);
    // Two items side by side: the older label is covered by the newer one.
    CItem* left = MakeItem(0x40000002, 400, 120, 440, 160);
    CItem* right = MakeItem(0x40000003, 420, 126, 460, 166);
    CBarkGump* covered = CreateBarkGump(left, "covered label", kLabelHue, kTallFont, nullptr, 0);
    CBarkGump* cover = CreateBarkGump(right, "on top", kLabelHue, kTallFont, nullptr, 0);
    ASSERT_TRUE(covered->IsCoveredByNewerLabel());
    ASSERT_FALSE(cover->IsCoveredByNewerLabel());
    CMobile* mobile = MakeMobile(0x100, 400, 260, 300, 300, 380);
    CBarkGump* unicode = CreateUnicodeBarkGump(mobile, u"An outlined line", kLabelHue, 3, "enu", nullptr);
    ASSERT_NE(unicode, nullptr);
    auto* typed = new CInputGump("typed text_", kLabelHue, kFont, false);

    InvalidateWorldView();
    DrawFrame();
    std::vector<uint16_t> frame;
    ASSERT_TRUE(screen_.ReadBack(frame));
    WorldTest::SaveFramePpm(frame, "KZ_OVERHEAD_PPM");
    const auto at = [&](CGump* gump, int px, int py) {
        const GumpRect rect = gump->ScreenRect();
        return frame[static_cast<size_t>(rect.top + py) * kW + rect.left + px];
    };
    int px = 0;
    int py = 0;
    // The system line and the typed line at the bottom left of the view.
    EXPECT_EQ(welcome->ScreenRect().left, GameViewPos.x);
    ASSERT_TRUE(FirstPixelOf(welcome, kLabelColour, px, py));
    EXPECT_EQ(at(welcome, px, py), kLabelColour);
    EXPECT_EQ(typed->ScreenRect().bottom, GameViewPos.y + 480);
    ASSERT_TRUE(FirstPixelOf(typed, kLabelColour, px, py));
    EXPECT_EQ(at(typed, px, py), kLabelColour);
    // A text pixel of the covered label where the cover has none is blended with what lay below.
    bool checked = false;
    GumpSurface* surface = covered->CurrentSurface();
    const GumpRect coverRect = cover->ScreenRect();
    for (int y = 0; y < surface->height && !checked; ++y) {
        for (int x = 0; x < surface->width && !checked; ++x) {
            if (surface->At(x, y) != kLabelColour) continue;
            const GumpRect rect = covered->ScreenRect();
            const int sx = rect.left + x;
            const int sy = rect.top + y;
            const bool underCover = sx >= coverRect.left && sx < coverRect.right && sy >= coverRect.top &&
                                    sy < coverRect.bottom;
            if (underCover && cover->CurrentSurface()->At(sx - coverRect.left, sy - coverRect.top) != 0) continue;
            const uint16_t below = 0;  // the empty world is cleared to black
            EXPECT_EQ(at(covered, x, y), static_cast<uint16_t>((((below & 0x7BDE) + (kLabelColour & 0x7BDE)) >> 1) | 1));
            checked = true;
        }
    }
    EXPECT_TRUE(checked);
    // The Unicode label: colour 30 of its hue inside an outline of colour 1.
    ASSERT_TRUE(FirstPixelOf(unicode, kLabelColour, px, py));
    EXPECT_EQ(at(unicode, px, py), kLabelColour);
    EXPECT_EQ(at(unicode, px - 1, py), 1);
    EXPECT_EQ(GumpTest::HashFrame(frame), kExpectedFrameHash) << std::hex << GumpTest::HashFrame(frame);
    delete typed;
}

}  // namespace
