// Tests of the icon base: the double click against the double-click time, the drag that follows the
// pointer and activates nothing, the right click that closes, the hit test and the transparent picture.
#include "gumps/icon_gump.h"

#include <gtest/gtest.h>

#include <vector>

#include "gump_fixture.h"
#include "gumps/double_click_time.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "platform/clock.h"
#include "render/back_buffer.h"

namespace {

using namespace GumpTest;

uint32_t g_now = 50000;
uint32_t TestNow() { return g_now; }
const Platform::ClockOverride kTestClock{TestNow, nullptr, nullptr};

/// An icon that counts its activations, 16 x 8 with a transparent left half.
class CountingIcon : public CIconGump {
public:
    CountingIcon(int gx, int gy) : CIconGump(gx, gy) {
        MakeIconSurface(16, 8);
        GumpSurface& surface = *surfaces[0].surface;
        for (int py = 0; py < 8; ++py)
            for (int px = 8; px < 16; ++px) surface.pixels[static_cast<size_t>(py) * 16 + px] = Rgb(31, 0, 0);
    }
    void Activate(int, int) override { ++activations; }
    int activations = 0;
};

class IconGump : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("icon gump"));
        Platform::SetClockOverride(&kTestClock);
        icon_ = new CountingIcon(100, 100);
        CGump::Attach(icon_, nullptr);
    }
    void TearDown() override {
        Platform::SetClockOverride(nullptr);
        screen_.Close();
    }
    /// One click at a local point: press, a frame's hover, release; then `gap` ms pass.
    void Click(uint32_t gap = 100) {
        icon_->OnLeftDown(4, 4);
        icon_->OnHover();
        icon_->OnLeftUp(4, 4);
        g_now += gap;
        icon_->OnHover();
    }
    Screen screen_;
    CountingIcon* icon_ = nullptr;
};

TEST_F(IconGump, TwoPressesWithinTheDoubleClickTimeActivateOnceAndAThirdStartsANewPair) {
    Click();
    EXPECT_EQ(icon_->activations, 0) << "a single click does nothing";
    Click();
    EXPECT_EQ(icon_->activations, 1);
    Click();
    EXPECT_EQ(icon_->activations, 1) << "the third click is the first of a new pair";
    Click();
    EXPECT_EQ(icon_->activations, 2);
}

TEST_F(IconGump, PressesFurtherApartThanTheDoubleClickTimeDoNotActivate) {
    Click(kDoubleClickTimeMs + 1);
    EXPECT_EQ(icon_->clickState, 0) << "the first click expires on the next hover";
    Click(kDoubleClickTimeMs + 1);
    EXPECT_EQ(icon_->activations, 0);
    // Exactly the double-click time apart still pairs.
    Click(kDoubleClickTimeMs);
    Click();
    EXPECT_EQ(icon_->activations, 1);
}

TEST_F(IconGump, APressHeldPastTheTimeIsADragThatFollowsThePointerAndActivatesNothing) {
    Click();
    icon_->OnLeftDown(4, 4);  // the second press of a pair...
    icon_->OnMouseMove(14, 9);
    EXPECT_EQ(icon_->x, 110);
    EXPECT_EQ(icon_->y, 105);
    icon_->OnLeftUp(4, 4);
    EXPECT_EQ(icon_->activations, 1) << "...moved but released quickly still activates";

    // The second press of a pair activates on its release however long it is held; a first press held past
    // the time is a drag, and its release does nothing.
    Click();
    icon_->OnLeftDown(4, 4);
    g_now += kDoubleClickTimeMs + 1;
    icon_->OnHover();
    EXPECT_EQ(icon_->dragged, 0);
    icon_->OnLeftUp(4, 4);
    EXPECT_EQ(icon_->activations, 2);
    icon_->OnLeftDown(4, 4);
    g_now += kDoubleClickTimeMs + 1;
    icon_->OnHover();
    EXPECT_EQ(icon_->dragged, 1);
    icon_->OnLeftUp(4, 4);
    EXPECT_EQ(icon_->activations, 2);
    EXPECT_EQ(icon_->dragged, 0);
    EXPECT_EQ(icon_->clickState, 0);

    // Dragged far off the screen, the icon keeps a part on it.
    icon_->OnLeftDown(4, 4);
    icon_->OnMouseMove(-5000, -5000);
    icon_->OnLeftUp(4, 4);
    EXPECT_GT(icon_->x + icon_->width, 0);
    EXPECT_GT(icon_->y + icon_->height, 0);
}

TEST_F(IconGump, ARightClickClosesTheIconWithoutAction) {
    const GumpHandle handle(icon_);
    icon_->OnLeftDown(4, 4);
    icon_->OnLeftUp(4, 4);
    icon_->OnRightUp(4, 4);
    EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(IconGump, TheWholeRectangleIsHitAndOnlyOpaquePixelsAreDrawn) {
    EXPECT_TRUE(icon_->HitTest(0, 0)) << "transparent pixels count as inside";
    EXPECT_TRUE(icon_->HitTest(15, 7));
    EXPECT_FALSE(icon_->HitTest(16, 0));
    EXPECT_FALSE(icon_->HitTest(0, 8));
    EXPECT_FALSE(icon_->HitTest(-1, 3));
    EXPECT_FALSE(icon_->CloseWithAll());

    uint16_t* bits = GetBackBufferBits();
    const size_t n = GetBackBufferPixelCount();
    std::fill(bits, bits + n, Rgb(0, 0, 9));
    icon_->Draw(GumpRect{0, 0, GetScreenWidth(), GetScreenHeight()});
    const size_t start = static_cast<size_t>(GetScreenStart());
    auto at = [&](int sx, int sy) { return bits[(start + static_cast<size_t>(sy) * GetScreenWidth() + sx) % n]; };
    EXPECT_EQ(at(100, 100), Rgb(0, 0, 9)) << "transparent half";
    EXPECT_EQ(at(108, 100), Rgb(31, 0, 0));
    EXPECT_EQ(at(115, 107), Rgb(31, 0, 0));
    EXPECT_EQ(at(116, 107), Rgb(0, 0, 9));
}

}  // namespace
