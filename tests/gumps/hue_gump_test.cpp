// The palette window: hues under the pointer at each shade, the shade steps and slider, the two forms, the
// dye window's single answer, a cancel, and the report to an options colour row.
#include <gtest/gtest.h>

#include <vector>

#include "gumps/gump_manager.h"
#include "gumps/hue_control.h"
#include "gumps/hue_gump.h"
#include "gumps/thumb_gump.h"
#include "net/packet_codec.h"
#include "picker_arts.h"

namespace {

using namespace GumpTest;

// Stands in for the connection. Each append is stored as an entry of its own, so the number of
// entries is the number of answers sent.
struct Catcher : PacketSendTarget {
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        // Copies the bytes, as the pointer is only lent for the call.
        packets.emplace_back(bytes, bytes + n);
        return true;
    }
    std::vector<std::vector<uint8_t>> packets;
};

// Global because the row's callback is a plain function with no place for a fixture; SetUp empties
// it before each test.
std::vector<int32_t> g_reports;
void Report(int32_t hue) { g_reports.push_back(hue); }

class HueGumpTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(PickerArtInstall::Open()); }
    static void TearDownTestSuite() { PickerArtInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("hue gump"));
        g_reports.clear();
        SetMainPacketTarget(&catcher_);
    }
    void TearDown() override {
        // Comes before the packet target is removed, because a dye window sends its answer when it
        // is destroyed. The target must then be cleared, since catcher_ ends with the fixture.
        DestroyAllGumps();
        SetMainPacketTarget(nullptr);
        screen_.Close();
        // A static flag, so a cancel left over from one test would reach the windows of the next.
        CHueGump::cancelled = false;
    }
    /// An options row's picker, as the row makes it.
    static CHueGump* OptionPicker() {
        auto* picker = new CHueGump(100, 100, 120, 1, "", 3);
        picker->ReportToOptionItem(4011, Report);
        CGump::Attach(picker, nullptr);
        return picker;
    }
    static std::vector<CHueGump*> HueWindows() {
        std::vector<CHueGump*> windows;
        for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
            if (gump->IsHueGump()) windows.push_back(static_cast<CHueGump*>(gump));
        return windows;
    }
    Screen screen_;
    Catcher catcher_;
};

TEST_F(HueGumpTest, ThePaletteGivesHuesTwoToOneThousandAndOneAcrossItsShades) {
    CHueGump* picker = OptionPicker();
    // Swatches are 8 pixels wide and high from (34, 34), 20 to a row and 10 rows, with five shades
    // each. The hue is 2 + shade + 5 * (row * 20 + column): the last one is 2 + 4 + 5 * 199 =
    // 1001.
    const struct {
        const char* name;
        int shade;
        int x, y;
        int hue;
    } cases[] = {
        {"top-left swatch, first shade", 0, 34, 34, 2},
        {"bottom-right swatch, last shade", 4, 193, 113, 1001},
        {"second column", 0, 42, 34, 7},
        {"second row, shade 2", 2, 34, 42, 104},
        {"left of the palette", 0, 33, 50, -1},
        {"below the palette", 0, 50, 114, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        picker->shade = static_cast<uint16_t>(c.shade);
        EXPECT_EQ(picker->HueAt(c.x, c.y), c.hue);
    }
    // A press on the palette chooses; a drag keeps choosing; one from outside moves the window.
    picker->shade = 0;
    picker->OnLeftDown(34, 34);
    EXPECT_EQ(picker->hue, 2);
    picker->OnMouseMove(42, 42);
    // Row 1, column 1 at shade 0: 2 + 5 * 21 = 107.
    EXPECT_EQ(picker->hue, 107);
    picker->OnLeftUp(42, 42);
    picker->OnLeftDown(250, 160);
    picker->OnMouseMove(260, 170);
    picker->OnLeftUp(260, 170);
    EXPECT_EQ(picker->hue, 107);
    // The press outside the palette dragged the window by 10 each way and left the hue alone.
    EXPECT_EQ(picker->x, 110);
    EXPECT_EQ(picker->y, 110);
}

TEST_F(HueGumpTest, AnOptionRowsPickerPreviewsItsGraphicAndReportsOnce) {
    CHueGump* picker = OptionPicker();
    EXPECT_EQ(picker->x, 100);
    EXPECT_EQ(picker->y, 100);
    EXPECT_EQ(picker->artMode, 1);
    EXPECT_EQ(picker->textMode, 0);
    EXPECT_EQ(picker->graphic, 4011);
    EXPECT_EQ(picker->hue, 3);
    // Derived from the hue: (3 - 2) % 5 = 1, on the first swatch.
    EXPECT_EQ(picker->shade, 1);
    // The marker of hue 3: a white cross on the first swatch.
    const GumpSurface& surface = *picker->surfaces[0].surface;
    EXPECT_EQ(surface.At(34 + 4, 34 + 4), CHueGump::kMarkerColour);
    EXPECT_EQ(surface.At(34 + 3, 34 + 4), CHueGump::kMarkerColour);
    EXPECT_EQ(surface.At(34 + 4, 34 + 5), CHueGump::kMarkerColour);
    // A pixel of the same swatch off the cross keeps the hue's own colour.
    EXPECT_EQ(surface.At(34 + 1, 34 + 1), HueSwatchColour(3));
    picker->OnLeftDown(42, 34);
    delete picker;
    // The choice is reported when the window goes, not on the press: second swatch at shade 1, 2 +
    // 1 + 5 = 8.
    EXPECT_EQ(g_reports, (std::vector<int32_t>{8}));
    // A right click cancels: the row hears -1, and no dye answer goes out.
    CHueGump* second = OptionPicker();
    // The right click destroys the window, so second must not be used after this line.
    second->OnRightUp(5, 5);
    EXPECT_TRUE(HueWindows().empty());
    EXPECT_EQ(g_reports, (std::vector<int32_t>{8, -1}));
    EXPECT_FALSE(CHueGump::cancelled) << "the flag goes with the window";
    EXPECT_TRUE(catcher_.packets.empty());
}

TEST_F(HueGumpTest, TheShadeStepsStopAtTheEndsAndTheSliderFollows) {
    CHueGump* picker = OptionPicker();  // hue 3, shade 1
    OnHueShadeDown(picker);
    EXPECT_EQ(picker->shade, 0);
    EXPECT_EQ(picker->hue, 2);
    const int leftmost = picker->slider->x;
    OnHueShadeDown(picker);
    EXPECT_EQ(picker->shade, 0) << "nothing below shade 0";
    EXPECT_EQ(picker->hue, 2);
    // Two more steps than there are shades above 0, to run into the upper end.
    for (int i = 0; i < 6; ++i) OnHueShadeUp(picker);
    EXPECT_EQ(picker->shade, 4) << "nothing above shade 4";
    EXPECT_EQ(picker->hue, 6);
    EXPECT_GT(picker->slider->x, leftmost);
    EXPECT_EQ(picker->slider->x, picker->slider->maxX);
    // The slider: half its travel is shade 2, and the hue moves by the difference.
    picker->OnThumbMoved(picker->slider->maxX - picker->slider->minX, 2 * (picker->slider->maxX - picker->slider->minX),
                         picker->slider);
    EXPECT_EQ(picker->shade, 2);
    EXPECT_EQ(picker->hue, 4);
}

TEST_F(HueGumpTest, ADyeWindowIgnoresARightClickAndAnswersOnceAlsoAfterACancel) {
    OpenHueGump(0x40000500, 7, 0x0FAB);
    // The same tub a second time, which must not add a second window.
    OpenHueGump(0x40000500, 7, 0x0FAB);
    std::vector<CHueGump*> windows = HueWindows();
    ASSERT_EQ(windows.size(), 1u) << "one window per dye tub";
    CHueGump* dye = windows[0];
    EXPECT_EQ(dye->hue, 3);
    EXPECT_EQ(dye->shade, 1);
    EXPECT_EQ(dye->x, (kW - dye->width) / 2);
    dye->OnRightUp(5, 5);
    ASSERT_EQ(HueWindows().size(), 1u);
    dye->OnLeftDown(42, 42);  // shade 1: hue 108
    // Set by hand, because a right click does not cancel this window. Even then its destruction
    // sends the chosen hue and clears the flag.
    CHueGump::cancelled = true;
    delete dye;
    ASSERT_EQ(catcher_.packets.size(), 1u);
    // After the packet id come the first two arguments of OpenHueGump, in four and two bytes, then
    // the hue in two, each with the high byte first.
    EXPECT_EQ(catcher_.packets[0], (std::vector<uint8_t>{0x95, 0x40, 0x00, 0x05, 0x00, 0x00, 0x07, 0x00, 108}));
    EXPECT_FALSE(CHueGump::cancelled);
}

}  // namespace
