// The fighting-style window: the start-up style, the server's style, the mode pair, the sliders with their
// nudges and the percentages they read back, apply and apply-and-close, minimising, the mouse and the one
// window.
#include <gtest/gtest.h>

#include <vector>

#include "gumps/button_gump.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "net/fighting_style.h"
#include "net/handlers/play_commands.h"
#include "server_windows/fighting_gump.h"
#include "small_windows_fixture.h"

namespace {

using namespace SmallWindowsTest;

class Fighting : public SmallWindows {
protected:
    void SetUp() override {
        SmallWindows::SetUp();
        InitFightingStyle();
    }
    void TearDown() override {
        InitFightingStyle();
        ResetWarModeState();
        SmallWindows::TearDown();
    }
    static CFightingGump* Open() { return static_cast<CFightingGump*>(OpenFightingStyleGump()); }
    /// A click on a window point.
    static void ClickAt(CGump* window, int px, int py) { Click(window->x + px, window->y + py); }
};

TEST_F(Fighting, StartUpStyleOpensWithThePlainModeAndTheSlidersOff) {
    EXPECT_EQ(Bytes(GetFightingStyleBytes(), GetFightingStyleBytes() + 3), (Bytes{4, 0, 0}));
    CFightingGump* window = Open();
    EXPECT_STREQ(window->kindName, "fightingstyle gump");
    EXPECT_TRUE(window->IsFightingGump());
    EXPECT_EQ(window->x, 100);
    EXPECT_EQ(window->y, 100);
    EXPECT_EQ(window->width, 290);
    EXPECT_EQ(window->plainButton->x, 85);
    EXPECT_EQ(window->plainButton->currentSurface, 1);
    EXPECT_EQ(window->slidersButton->x, 151);
    EXPECT_EQ(window->slidersButton->currentSurface, 0);
    EXPECT_EQ(window->sliderOne->enabled, 0);
    EXPECT_EQ(window->sliderTwo->enabled, 0);
    // The thumbs run from 92 to 197 less their width.
    EXPECT_EQ(window->sliderOne->minX, 92);
    EXPECT_EQ(window->sliderOne->maxX, 187);
    EXPECT_EQ(window->sliderTwo->y, 150);
    // Applying sends the player's war flag, mode 0 and the stored percentages.
    ClickAt(window, 88 + 2, 178 + 2);
    EXPECT_EQ(Take(), (std::vector<Bytes>{{0x72, 0, 0, 0, 0}}));
    // The war-mode request carries the same bytes.
    SetWarMode(1);
    EXPECT_EQ(Take(), (std::vector<Bytes>{{0x72, 1, 0, 0, 0}}));
}

TEST_F(Fighting, TheServersStyleBeforeTheWindowPlacesTheThumbs) {
    const Bytes packet = {0x72, 0, 1, 50, 100};
    HandleWarModePacket(PacketView{packet.data(), static_cast<uint32_t>(packet.size())});
    CFightingGump* window = Open();
    EXPECT_EQ(window->slidersButton->currentSurface, 1);
    EXPECT_EQ(window->plainButton->currentSurface, 0);
    EXPECT_EQ(window->sliderOne->enabled, 1);
    EXPECT_EQ(window->sliderOne->x, 140);
    EXPECT_EQ(window->sliderTwo->x, 187);
    EXPECT_EQ(window->sliderOne->Value(), 50);
    OnFightingApply(window);
    EXPECT_EQ(Take(), (std::vector<Bytes>{{0x72, 0x00, 0x01, 0x32, 0x64}}));
}

TEST_F(Fighting, APercentageNotMovedReadsBackUnchanged) {
    SetFightingStyleBytes(4, 33, 99);
    CFightingGump* window = Open();
    // 33 % places the thumb at 123, which would read back 32.
    EXPECT_EQ(window->sliderOne->x, 123);
    OnFightingApply(window);
    EXPECT_EQ(Take(), (std::vector<Bytes>{{0x72, 0, 0, 33, 99}}));
    // A moved thumb reads its place.
    window->ChooseMode(window->slidersButton);
    OnFightingSlider1Right(window);
    EXPECT_EQ(window->sliderOne->Value(), (124 - 92) * 100 / 95);
    // A track of no length reads 0.
    auto* wide = new CFightingSlider(92, 107, 197, window, 2110);
    EXPECT_EQ(wide->Value(), 0);
    delete wide;
}

TEST_F(Fighting, NudgesMoveOnePixelWhileEnabledAndStopAtTheEnds) {
    CFightingGump* window = Open();
    const struct {
        void (*nudge)(CGump*);
        int start, expected;
        bool enabled;
        bool second;
    } cases[] = {
        {OnFightingSlider1Left, 92, 92, true, false},    {OnFightingSlider1Right, 92, 93, true, false},
        {OnFightingSlider1Right, 187, 187, true, false}, {OnFightingSlider1Left, 187, 186, true, false},
        {OnFightingSlider2Left, 150, 149, true, true},   {OnFightingSlider2Right, 187, 187, true, true},
        {OnFightingSlider1Right, 100, 100, false, false}, {OnFightingSlider2Left, 100, 100, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        window->ChooseMode(c.enabled ? window->slidersButton : window->plainButton);
        CFightingSlider* slider = c.second ? window->sliderTwo : window->sliderOne;
        slider->x = c.start;
        c.nudge(window);
        EXPECT_EQ(slider->x, c.expected);
    }
    // The hot areas act at the press and again while held.
    window->ChooseMode(window->slidersButton);
    window->sliderOne->x = 100;
    ClickAt(window, 200, 110);
    EXPECT_EQ(window->sliderOne->x, 101);
}

TEST_F(Fighting, TheModePairKeepsOneOn) {
    CFightingGump* window = Open();
    // The plain one, clicked again, stays on.
    ClickAt(window, 85 + 2, 64 + 2);
    EXPECT_EQ(window->plainButton->currentSurface, 1);
    EXPECT_EQ(window->slidersButton->currentSurface, 0);
    // The sliders' one turns the plain one off and enables the sliders.
    ClickAt(window, 151 + 2, 64 + 2);
    EXPECT_EQ(window->slidersButton->currentSurface, 1);
    EXPECT_EQ(window->plainButton->currentSurface, 0);
    EXPECT_EQ(window->sliderTwo->enabled, 1);
    // The button at (151, 177) chooses the plain mode again; apply then sends mode 0.
    ClickAt(window, 151 + 2, 177 + 2);
    EXPECT_EQ(window->plainButton->currentSurface, 1);
    EXPECT_EQ(window->sliderOne->enabled, 0);
    // Apply and close: the same packet, and the window goes.
    ClickAt(window, 213 + 2, 177 + 2);
    EXPECT_EQ(Take(), (std::vector<Bytes>{{0x72, 0, 0, 0, 0}}));
    EXPECT_FALSE(IsValidObject(window));
    EXPECT_EQ(GetFightingGump(), nullptr);
    EXPECT_EQ(Bytes(GetFightingStyleBytes(), GetFightingStyleBytes() + 3), (Bytes{0, 0, 0}));
}

TEST_F(Fighting, MinimiseRestoreDragCloseAndTheOneWindow) {
    CFightingGump* window = Open();
    EXPECT_EQ(Open(), window) << "a second opening raises the same window";
    // The hot area minimises it; only the small picture's pixels hit.
    ClickAt(window, 260, 30);
    EXPECT_NE(window->minimized, 0);
    EXPECT_TRUE(window->HitTest(59, 43));
    EXPECT_FALSE(window->HitTest(60, 10));
    // A double click restores it.
    const int mx = window->x + 10;
    const int my = window->y + 10;
    Click(mx, my);
    Click(mx, my);
    EXPECT_EQ(window->minimized, 0);
    // Moving more than 4 pixels while pressed drags it; 4 does not.
    const int wx = window->x;
    OnLeftMouseDown(wx + 30, window->y + 30);
    window->OnMouseMove(34, 30);
    EXPECT_EQ(window->x, wx);
    window->OnMouseMove(40, 30);
    EXPECT_EQ(window->x, wx + 10);
    OnLeftMouseUp(wx + 40, window->y + 30);
    // Opened minimised and restored, then the close button.
    ClickAt(window, 25 + 2, 177 + 2);
    EXPECT_FALSE(IsValidObject(window));
    // A right click closes a new one.
    window = Open();
    RightClick(window->x + 30, window->y + 30);
    EXPECT_FALSE(IsValidObject(window));
    EXPECT_EQ(GetFightingGump(), nullptr);
    // The desktop layout's record makes the one window at its place.
    CGump* desktop = CreateDesktopFightingGump(40, 50);
    EXPECT_EQ(desktop, GetFightingGump());
    EXPECT_EQ(desktop->x, 40);
    EXPECT_EQ(CreateDesktopFightingGump(60, 70), desktop);
}

}  // namespace
