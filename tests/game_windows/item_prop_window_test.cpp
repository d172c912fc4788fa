// Tests of the item property window: its place beside the pointer, the hover delay, the modes' opening,
// sizes and closing, the Single Click time, the double click that advances the mode, drags, the icon and
// the collapsed picture.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "buff_data.h"
#include "world_window_data.h"
#include "game_windows/game_window_boundary.h"
#include "game_windows/game_window_options.h"
#include "game_windows/new_item_prop_gump.h"
#include "gump_fixture.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/button_gump.h"
#include "gumps/html_box.h"
#include "net/feature_flags.h"
#include "platform/clock.h"
#include "render/back_buffer.h"
#include "render/cursor.h"
#include "world/property_cache.h"
#include "world/property_requests.h"

namespace {

using namespace SampleData;

class PropsInstall : public GumpTest::SharedInstall {
public:
    static bool Open() { return OpenWith({}, true); }
};

// The tests move time by hand through this counter. It is not reset between tests, so time only
// goes forward over the whole suite.
uint32_t g_now = 100000;
uint32_t TestNow() { return g_now; }
const Platform::ClockOverride kTestClock{TestNow, nullptr, nullptr};

// Configuration writes land here in order instead of in a real file; `back()` is then the latest
// one.
std::vector<std::pair<int32_t, std::string>> g_keysWritten;
void RecordKey(int32_t key, const char* value) { g_keysWritten.emplace_back(key, value); }

constexpr uint32_t kDagger = 0x40001234;

// Opens a screen with one collapsed property window and a dagger whose list is already in the
// cache. Clock and configuration writes are replaced, so delays and saved modes can be checked
// exactly.
class ItemPropWindow : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(PropsInstall::Open()); }
    static void TearDownTestSuite() { PropsInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("item property window"));
        // The clock is replaced before the window exists, so its times all come from the same
        // source.
        Platform::SetClockOverride(&kTestClock);
        GetGameWindowBoundary().writeConfigKey.StandIn(RecordKey);
        g_keysWritten.clear();
        ResetItemPropState();
        SetCharacterListFlags(0x20);
        ItemPropsIcon = false;
        // The dagger's list: a title and three properties (four entries); no request of an earlier test waits.
        ResetPropertyListQueue();
        ApplyPropertyQueueReset();
        ObjectPropertyCache& cache = GetPropertyCache();
        cache.Clear();
        // The number of entries matters: the Single Click test derives its 5000 ms from these
        // four.
        cache.AddPropertyEntry(kDagger, 1, kLabelTitleText, u"");
        cache.AddPropertyEntry(kDagger, 1, kLabelPropertyTexts[0], u"");
        cache.AddPropertyEntry(kDagger, 1, kLabelPropertyTexts[1], u"");
        cache.AddPropertyEntry(kDagger, 1, kUnidentifiedText, u"");
        // The hover tests compute the window's place from this pointer position.
        SetMousePosition(300, 200);
        window_ = new CNewItemPropGump(-1, -1);
    }
    void TearDown() override {
        GumpTest::DestroyAllGumps();
        GetPropertyCache().Clear();
        ResetItemPropState();
        SetCharacterListFlags(0);
        ItemPropsIcon = false;
        GetGameWindowBoundary().writeConfigKey.Reset();
        Platform::SetClockOverride(nullptr);
        screen_.Close();
    }
    /// A hover that has waited its delay.
    void Hover(uint32_t serial) {
        // The second argument tells a click (true) from a hover (false). A hover is only noted
        // here, and the update after the delay opens the window.
        ShowItemProps(serial, false, true);
        g_now += kItemPropHoverDelayMs;
        UpdateItemPropGump();
    }
    GumpTest::Screen screen_;
    CNewItemPropGump* window_ = nullptr;
};

TEST_F(ItemPropWindow, ThePlaceBesideThePointerFlipsNearTheEdges) {
    // The cases are worked out for this smaller screen; the usual size is set again at the end
    // because other tests count on it.
    SetScreenSize(640, 480);
    struct Case {
        const char* name;
        int px, py;
        int x, y;
    };
    // For a window of 200 by 100 the normal place is 300 - 200 - 10 = 90 and 200 + 10 = 210. With
    // the pointer at x 150 the left side would be -60, so it goes to 150 + 10 = 160. With the
    // pointer at y 400 the bottom would be 510, past 480, so it goes up to 400 - 100 = 300.
    const Case cases[] = {
        {"left of and below the pointer", 300, 200, 90, 210},
        {"near the left edge: to its right", 150, 200, 160, 210},
        {"near the bottom edge: above it", 300, 400, 90, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The size is set anew each round, as the place depends on it.
        window_->width = 200;
        window_->height = 100;
        PlaceItemPropWindowByPointer(*window_, c.px, c.py);
        EXPECT_EQ(window_->x, c.x);
        EXPECT_EQ(window_->y, c.y);
    }
    SetScreenSize(GumpTest::kW, GumpTest::kH);
}

TEST_F(ItemPropWindow, AHoverOpensAfterFourHundredMillisecondsAndCollapsesWhenThePointerLeaves) {
    EXPECT_TRUE(window_->IsCollapsed());
    ShowItemProps(kDagger, false, true);
    // One millisecond short of the delay; the next step adds the missing one, which pins the exact
    // limit.
    g_now += kItemPropHoverDelayMs - 1;
    UpdateItemPropGump();
    EXPECT_TRUE(window_->IsCollapsed()) << "nothing at 399 ms";
    g_now += 1;
    UpdateItemPropGump();
    EXPECT_FALSE(window_->IsCollapsed()) << "open at 400 ms";
    EXPECT_EQ(ItemPropCurrentSerial(), kDagger);
    EXPECT_TRUE(window_->titleView->visible);
    // The normal place for a pointer at 300, 200: ten pixels to its left and ten below.
    EXPECT_EQ(window_->x, 300 - window_->width - 10);
    EXPECT_EQ(window_->y, 210);
    EXPECT_FALSE(window_->HitTest(5, 5)) << "clicks pass through the open window";
    HideItemPropGump(1);
    EXPECT_TRUE(window_->IsCollapsed());
    EXPECT_EQ(ItemPropCurrentSerial(), 0u);
    EXPECT_EQ(window_->visible, 0) << "without the icon option the collapsed window is not seen in mode 2";
    // A hover of an object without a list opens nothing.
    Hover(0x40009999);
    EXPECT_TRUE(window_->IsCollapsed());
}

// Four entries and six more make ten times 500, so the window stays for 5000 ms: still open after
// 4999, closed one later.
TEST_F(ItemPropWindow, SingleClickKeepsTheWindowForFiveHundredMillisecondsPerEntryAndSix) {
    SetItemPropsMode(kItemPropsSingleClick, false);
    ShowItemProps(kDagger, false, true);
    EXPECT_TRUE(window_->IsCollapsed()) << "a hover does nothing in mode 3";
    ShowItemProps(kDagger, true, true);
    ASSERT_FALSE(window_->IsCollapsed());
    // In the hover modes this call would collapse the window; here only the elapsed time does.
    HideItemPropGump(1);
    EXPECT_FALSE(window_->IsCollapsed()) << "leaving does not close it early";
    g_now += 4999;
    UpdateItemPropGump();
    EXPECT_FALSE(window_->IsCollapsed());
    g_now += 1;
    UpdateItemPropGump();
    EXPECT_TRUE(window_->IsCollapsed());
}

TEST_F(ItemPropWindow, AlwaysUpOpensAtItsPlaceWithItsSmallestSizeAndItsCloseButtonSwitchesToFollowMouse) {
    // The place is stored before the mode is chosen, because this mode opens at the saved position
    // and not beside the pointer.
    SetItemPropSavedPosition(40, 50);
    SetItemPropsMode(kItemPropsAlwaysUp, true);
    EXPECT_EQ(g_keysWritten.back(), (std::pair<int32_t, std::string>{149, "Always Up"}));
    // No time passes between this call and the check: the mode does not wait for the hover delay.
    ShowItemProps(kDagger, false, true);
    ASSERT_FALSE(window_->IsCollapsed());
    // The least body of 270 by 120 has the frame added: 4 pixels on each side give 8, and the
    // 20-pixel top with the 4-pixel bottom gives 24.
    EXPECT_GE(window_->width, 270 + 8);
    EXPECT_GE(window_->height, 120 + 24);
    EXPECT_EQ(window_->x, 40);
    EXPECT_EQ(window_->y, 50);
    EXPECT_TRUE(window_->closeButton->visible);
    EXPECT_EQ(window_->closeButton->x, window_->width - 21);
    // Unlike the hover window, which lets clicks through, this one takes them, or its close button
    // could not be pressed.
    EXPECT_TRUE(window_->HitTest(5, 5));
    // Collapsing is what leaves this mode: it changes to Follow Mouse and the new mode is written
    // to the configuration.
    window_->Collapse();
    EXPECT_EQ(GetItemPropsMode(), kItemPropsFollowMouse);
    EXPECT_EQ(g_keysWritten.back(), (std::pair<int32_t, std::string>{149, "Follow Mouse"}));
}

TEST_F(ItemPropWindow, ADoubleClickAdvancesTheModeAndADragOfMoreThanFourPixelsIsNoClick) {
    SetItemPropsMode(kItemPropsAtIcon, false);
    // Starting from At Icon, four double clicks go once round the cycle and end where they began.
    const int32_t expected[] = {kItemPropsAlwaysUp, kItemPropsFollowMouse, kItemPropsSingleClick, kItemPropsAtIcon};
    for (int32_t next : expected) {
        SCOPED_TRACE(next);
        window_->OnLeftDown(10, 10);
        window_->OnLeftUp(10, 10);
        // Two presses 100 ms apart count as a double click. The 1000 ms after each round keep its
        // last press from pairing with the first one of the next.
        g_now += 100;
        window_->OnLeftDown(10, 10);
        window_->OnLeftUp(10, 10);
        g_now += 1000;
        EXPECT_EQ(GetItemPropsMode(), next);
        EXPECT_EQ(g_keysWritten.back().second, ItemPropsModeName(next));
    }
    // Three pixels: no move; five: a move that is no click.
    SetItemPropSavedPosition(100, 100);
    window_->Collapse();
    EXPECT_TRUE(window_->HitTest(10, 10)) << "collapsed, the window is hit on its picture";
    const int x0 = window_->x;
    window_->OnLeftDown(10, 10);
    // Only 3 pixels from the press, so the window must not move yet.
    window_->OnMouseMove(13, 10);
    EXPECT_EQ(window_->x, x0);
    window_->OnMouseMove(15, 10);
    // Once past the threshold the window follows by the full 5 pixels, not just the part beyond
    // four.
    EXPECT_EQ(window_->x, x0 + 5);
    window_->OnLeftUp(15, 10);
    // The clock has not moved since the drag, so if its press had counted, this one would complete
    // a double click and advance the mode to Always Up.
    window_->OnLeftDown(10, 10);
    window_->OnLeftUp(10, 10);
    EXPECT_EQ(GetItemPropsMode(), kItemPropsAtIcon) << "the drag's press did not count";
}

TEST_F(ItemPropWindow, WithTheIconOptionTheIconStandsInForTheWindowAndTakesItsPlaceBack) {
    // Set before the hover, which is what brings up the icon.
    ItemPropsIcon = true;
    Hover(kDagger);
    CItemPropertiesIconGump* icon = window_->iconGump.Get();
    ASSERT_NE(icon, nullptr);
    EXPECT_STREQ(icon->kindName, "ItemPropertiesIcon gump");
    EXPECT_EQ(icon->width % 8, 0);
    int32_t ax = 0, ay = 0;
    // With an icon present the window's anchor is the icon's place.
    window_->GetAnchorPosition(ax, ay);
    EXPECT_EQ(ax, icon->x);
    // A right click keeps the icon; a double click on it advances the mode and ends it.
    const GumpHandle handle(icon);
    icon->OnRightUp(1, 1);
    EXPECT_NE(handle.Get(), nullptr);
    // Both presses fall at the same clock time, which counts as a double click. The mode goes from
    // Follow Mouse to Single Click and the icon is removed with it.
    icon->OnLeftDown(1, 1);
    icon->OnLeftUp(1, 1);
    icon->OnLeftDown(1, 1);
    icon->OnLeftUp(1, 1);
    EXPECT_EQ(GetItemPropsMode(), kItemPropsSingleClick);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(window_->iconGump.Get(), nullptr);
}

/// The colours of a rectangle of an image and whether its drawn pixels alternate with holes along every row:
/// the stippled fill through which the world shows.
struct Patch {
    // Holds only the drawn pixels; a value of 0 is a hole and is left out.
    std::set<uint16_t> colours;
    bool stippled = true;
};
// The right and bottom limits are exclusive. Each pixel is compared with its right neighbour
// inside the rectangle, and two drawn or two empty ones side by side clear `stippled`. Only rows
// are compared, not columns.
Patch Look(const GumpSurface& image, int left, int top, int right, int bottom) {
    Patch patch;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const uint16_t p = image.At(x, y);
            if (p != 0) patch.colours.insert(p);
            if (x + 1 < right && (p != 0) == (image.At(x + 1, y) != 0)) patch.stippled = false;
        }
    return patch;
}

// Checks each mode's images directly and then the drawn screen, because a correct image could
// still be placed or covered wrongly.
TEST_F(ItemPropWindow, EachModeDrawsItsCollapsedPictureAndItsStippledFrame) {
    struct Case {
        int32_t mode;
        uint16_t collapsedFill;
        bool framed;
    };
    // At Icon and Always Up share the framed look and one badge colour; the other two open as a
    // plain field, and each has its own badge colour.
    const Case cases[] = {
        {kItemPropsAtIcon, kItemPropCollapsedFill, true},
        {kItemPropsAlwaysUp, kItemPropCollapsedFill, true},
        {kItemPropsFollowMouse, kItemPropIconFill, false},
        {kItemPropsSingleClick, kItemPropOtherIconFill, false},
    };
    // The sets are compared whole, so each strip must contain both colours and no third.
    const std::set<uint16_t> edge = {kItemPropEdgeFill, kBuffRim};
    const std::set<uint16_t> body = {kToolTipBackgroundFill};
    for (const Case& c : cases) {
        SCOPED_TRACE(ItemPropsModeName(c.mode));
        SetItemPropsMode(c.mode, false);
        if (c.mode != kItemPropsAlwaysUp) {  // which opens at once, and shows no picture until it is closed
            ASSERT_TRUE(window_->IsCollapsed());
            // Image 1 is the collapsed picture, image 0 the opened window. The badge's corner
            // shows its rim, and 3 pixels inwards its fill.
            const GumpSurface& collapsed = *window_->surfaces[1].surface;
            EXPECT_EQ(collapsed.At(kItemPropBadgeLeft + 3, kItemPropBadgeTop + 3), c.collapsedFill) << "its badge";
            EXPECT_EQ(collapsed.At(kItemPropBadgeLeft, kItemPropBadgeTop), kItemPropBadgeRim);
        }
        // Opened as the mode opens it: a hover that waited, at once, or a click.
        if (c.mode == kItemPropsSingleClick) {
            ShowItemProps(kDagger, true, true);
        } else if (c.mode == kItemPropsAlwaysUp) {
            ShowItemProps(kDagger, false, true);
        } else {
            Hover(kDagger);
        }
        ASSERT_FALSE(window_->IsCollapsed());
        const GumpSurface& image = *window_->surfaces[0].surface;
        const int w = window_->width;
        const int h = window_->height;
        // Asserted first, because the loops below read the image up to these limits.
        ASSERT_EQ(image.width, w);
        ASSERT_EQ(image.height, h);
        if (c.framed) {
            // The four strips cover the frame without overlapping: the full top 20 rows, the left
            // and right 4 columns below them, and the bottom 4 rows between those.
            for (const Patch& strip : {Look(image, 0, 0, w, 20), Look(image, 0, 20, 4, h),
                                       Look(image, w - 4, 20, w, h), Look(image, 4, h - 4, w - 4, h)}) {
                EXPECT_EQ(strip.colours, edge);
                EXPECT_TRUE(strip.stippled);
            }
            const Patch inside = Look(image, 4, 20, w - 4, h - 4);
            EXPECT_EQ(inside.colours, body);
            EXPECT_TRUE(inside.stippled);
        } else {
            const Patch all = Look(image, 0, 0, w, h);
            EXPECT_EQ(all.colours, body) << "one stippled field, title and body";
            EXPECT_TRUE(all.stippled);
        }
        // On the screen: the picture where the window stands, and the title in its colour over it.
        const GumpRect all{0, 0, GumpTest::kW, GumpTest::kH};
        // Draws every window and reads the frame back, so what follows checks real screen pixels.
        DrawGumpLayer(all, true);
        std::vector<uint16_t> frame;
        ASSERT_TRUE(screen_.ReadBack(frame));
        const auto at = [&](int x, int y) { return frame[static_cast<size_t>(y) * GumpTest::kW + x]; };
        int titlePixels = 0;
        // Counts pixels in the title's colour within its rows, 4 to 19. Any count above zero will
        // do, so the test does not depend on the letters' shapes.
        for (int y = 4; y < 20; ++y)
            for (int x = 4; x < w - 4; ++x) titlePixels += at(window_->x + x, window_->y + y) == 0x7FE0 ? 1 : 0;
        EXPECT_GT(titlePixels, 0) << "the title in yellow";
        // The picture on the screen where no letter of the text views covers it: the stippled field's
        // bottom row, or a framed window's bottom edge.
        int bx = 4;
        // Two rows from the bottom lies inside the 4-pixel frame; an unframed window is examined
        // on the fourth row from the bottom.
        const int by = c.framed ? h - 2 : h - 4;
        const uint16_t want = c.framed ? image.At(w / 2, by) : kToolTipBackgroundFill;
        if (c.framed) {
            bx = w / 2;
            // The middle of the stippled edge may fall on a hole, so 0 is accepted as well as the
            // two edge colours.
            EXPECT_TRUE(edge.count(want) != 0 || want == 0);
        }
        while (bx < w - 4 && image.At(bx, by) != want) ++bx;
        // The search before this moves right to the first pixel of the wanted colour; running into
        // the margin means there was none, and the screen check would compare the wrong spot.
        ASSERT_LT(bx, w - 4);
        EXPECT_EQ(at(window_->x + bx, window_->y + by), want);
        EXPECT_EQ(window_->closeButton->visible != 0, c.mode == kItemPropsAlwaysUp);
        // Lets more time pass than the 5000 ms of the Single Click window before the pointer
        // leaves, so an opened window does not linger into the next round.
        g_now += 10000;
        HideItemPropGump(1);
    }
}

TEST_F(ItemPropWindow, WithoutTheFeatureNothingOpens) {
    SetCharacterListFlags(0);
    Hover(kDagger);
    EXPECT_TRUE(window_->IsCollapsed());
    // The hover is not even remembered, so switching the feature on later could not open a window
    // for it.
    EXPECT_EQ(ItemPropHoverSerial(), 0u);
}

}  // namespace
