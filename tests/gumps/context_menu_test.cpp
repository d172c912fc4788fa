// The context menu window: its see-through panel, its colours, the highlight band, its place on the
// screen, the short and full views, and what a choice sends.
#include "gumps/context_menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "context_menu_data.h"
#include "gump_fixture.h"
#include "gumps/button_gump.h"
#include "gumps/mouse_input.h"
#include "net/feature_flags.h"
#include "net/packet_reader.h"
#include "render/back_buffer.h"
#include "support/property_packet_bytes.h"
#include "world/item.h"

namespace {

using namespace GumpTest;
using TestSupport::Bytes;

// The tests open a context menu by simulating a mouse press, requesting the menu and feeding a
// hand-built answer to the packet reader. They then check the menu's rows, pixels and position,
// and the bytes it sends. The open menu is global and is reached through GetContextMenu, while
// outgoing packets land in the fixture's catcher. Each test must go through Open, because the
// press supplies the menu's position and the catcher is emptied there.
constexpr uint32_t kTrader = 0x00000777;
constexpr uint16_t kDisabledColour = 51794;
constexpr uint16_t kTextColour = 65535;
constexpr uint16_t kBandColour = 45452;

/// The sample install with its texts: the menu's entries are localised.
class MenuInstall : public SharedInstall {
public:
    static bool Open() {
        return OpenWith([](const std::filesystem::path&) { return true; }, true);
    }
};

class Catcher : public PacketSendTarget {
public:
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        // The bytes are copied, so a test can compare them after the sending call has returned.
        packets.emplace_back(bytes, bytes + n);
        return true;
    }
    std::vector<Bytes> packets;
};

class ContextMenuTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(MenuInstall::Open()); }
    static void TearDownTestSuite() { SharedInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("context menu"));
        SetMainPacketTarget(&sent_);
        SetCharacterListFlags(0x08);
        trader_ = AllocItem(kTrader, 0x0190, 0, 0);
    }
    void TearDown() override {
        // The menu goes first, while its item and the packet target still exist. The target is
        // then reset because the catcher dies with the fixture.
        CloseContextMenu();
        trader_->Release();
        SetCharacterListFlags(0);
        SetMainPacketTarget(nullptr);
        screen_.Close();
    }
    /// Asks for the trader's menu after a press at (x, y) and answers with the entries: five, two of them
    /// only in the full view, one disabled.
    ContextMenuGump* Open(int x, int y) {
        // The press position is where the menu will appear: a press at (30, 40) gives a menu at x
        // 30, y 40 when there is room.
        OnLeftMouseDown(x, y);
        OnLeftMouseUp(x, y);
        RequestContextMenu(kTrader);
        // Each entry holds a tag, a text index and flags. Flag 0x01 disables tag 2, and flag 0x02
        // keeps tags 3 and 4 out of the short view, leaving 1, 2 and 5.
        const Bytes message = TestSupport::ContextMenuPacket(
            kTrader, {{1, SampleData::kContextBuyIndex, 0x00, 0},
                      {2, SampleData::kContextSellIndex, 0x01, 0},
                      {3, SampleData::kContextTrainIndex, 0x02, 0},
                      {4, SampleData::kContextBuyIndex, 0x02, 0},
                      {5, SampleData::kContextSellIndex, 0x00, 0}});
        PacketReader reader({message.data(), static_cast<uint32_t>(message.size())});
        // Reading it moves the reader on to where ReadContextMenuEntries starts.
        reader.U16();  // the sub-command
        ReadContextMenuEntries(reader);
        // Drops whatever the request sent, so a test counts only packets caused by its own
        // actions.
        sent_.packets.clear();
        return GetContextMenu();
    }
    // One matching pixel is enough for true, while false means the whole row lacks the colour.
    // Rows are lineHeight tall and start below the top margin; the scan spans the full width, side
    // margins included.
    static bool RowHolds(const GumpSurface& image, const ContextMenuGump& menu, int row, uint16_t colour) {
        const int top = g_contextMenuMarginY + row * menu.lineHeight;
        for (int y = top; y < top + menu.lineHeight; ++y)
            for (int x = 0; x < menu.width; ++x)
                if (image.At(x, y) == colour) return true;
        return false;
    }

    Screen screen_;
    Catcher sent_;
    CItem* trader_ = nullptr;
};

TEST_F(ContextMenuTest, TheShortViewShowsThreeRowsAndMoreWhichShowsAll) {
    ContextMenuGump* menu = Open(100, 100);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->viewMode, ContextMenuGump::kShortView);
    EXPECT_EQ(menu->tags, (std::vector<uint16_t>{1, 2, 5}));
    ASSERT_NE(menu->moreButton, nullptr);
    EXPECT_EQ(menu->moreButton->x, g_contextMenuMarginX + 10);
    EXPECT_EQ(menu->totalHeight, 3 * menu->lineHeight);
    EXPECT_GT(menu->lineHeight, 0);
    // Three rows, the button and three vertical margins make up the height.
    EXPECT_EQ(menu->height, menu->totalHeight + 2 * g_contextMenuMarginY + menu->moreButton->height +
                                g_contextMenuMarginY);
    // The button's press and release show the full view.
    int bx = 0;
    int by = 0;
    // The mouse functions take screen coordinates, while the button's own position is relative to
    // its parent.
    CGump::LocalToScreen(menu->moreButton, bx, by);
    OnLeftMouseDown(bx + 2, by + 2);
    OnLeftMouseUp(bx + 2, by + 2);
    // Fetched again, since the earlier pointer need not be the open menu after the view changes.
    ContextMenuGump* full = GetContextMenu();
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->viewMode, ContextMenuGump::kFullView);
    EXPECT_EQ(full->tags, (std::vector<uint16_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(full->moreButton, nullptr);
    EXPECT_TRUE(sent_.packets.empty());
}

TEST_F(ContextMenuTest, ThePanelIsSeeThroughOnAFineGridAndTheDisabledRowIsGrey) {
    ContextMenuGump* menu = Open(100, 100);
    ASSERT_NE(menu, nullptr);
    const GumpSurface& normal = menu->normalImage;
    EXPECT_EQ(normal.At(0, 0), SampleData::kContextPanelRim);
    EXPECT_EQ(normal.At(1, 1), 0);
    // Neighbouring pixels (5, 7) and (6, 7) differ, one empty and one filled, which pins the grid
    // to single pixels.
    EXPECT_EQ(normal.At(5, 7), 0);
    EXPECT_EQ(normal.At(6, 7), SampleData::kContextPanelFill);
    EXPECT_TRUE(RowHolds(normal, *menu, 0, kTextColour));
    EXPECT_FALSE(RowHolds(normal, *menu, 0, kDisabledColour));
    EXPECT_TRUE(RowHolds(normal, *menu, 1, kDisabledColour));
    EXPECT_FALSE(RowHolds(normal, *menu, 1, kTextColour));
    // The highlighted image: the band colour under every text.
    EXPECT_EQ(menu->highlightImage.At(0, 0), kBandColour);
    EXPECT_TRUE(RowHolds(menu->highlightImage, *menu, 1, kDisabledColour));
}

TEST_F(ContextMenuTest, HoveringARowShowsItsBandOnly) {
    ContextMenuGump* menu = Open(100, 100);
    ASSERT_NE(menu, nullptr);
    const int mx = g_contextMenuMarginX;
    const int my = g_contextMenuMarginY;
    // Coordinates are relative to the menu. One pixel past the margin plus one line height falls
    // in row 1.
    menu->OnMouseOver(mx + 1, my + menu->lineHeight + 1);
    EXPECT_EQ(menu->highlightedRow, 1);
    const GumpSurface& shown = *menu->surfaces[0].surface;
    EXPECT_TRUE(RowHolds(shown, *menu, 1, kBandColour));
    EXPECT_FALSE(RowHolds(shown, *menu, 0, kBandColour));
    EXPECT_FALSE(RowHolds(shown, *menu, 2, kBandColour));
    // The margin is no row; leaving puts the normal image back.
    menu->OnMouseOver(1, 1);
    EXPECT_EQ(menu->highlightedRow, -1);
    // Row 0 is highlighted again first, otherwise leaving would have no band to remove.
    menu->OnMouseOver(mx + 1, my + 1);
    menu->OnMouseLeave();
    EXPECT_FALSE(RowHolds(*menu->surfaces[0].surface, *menu, 0, kBandColour));
}

TEST_F(ContextMenuTest, AMenuOpenedInTheCornerStaysTenPixelsInside) {
    ContextMenuGump* menu = Open(GetScreenWidth() - 3, GetScreenHeight() - 3);
    ASSERT_NE(menu, nullptr);
    // With a screen 800 wide and a menu 120 wide, x would be 800 - 120 - 10 = 670.
    EXPECT_EQ(menu->x, GetScreenWidth() - menu->width - 10);
    EXPECT_EQ(menu->y, GetScreenHeight() - menu->height - 10);
    CloseContextMenu();
    menu = Open(30, 40);
    EXPECT_EQ(menu->x, 30);
    EXPECT_EQ(menu->y, 40);
}

TEST_F(ContextMenuTest, AChoiceSendsItsTagAndTheMarginSendsNothing) {
    ContextMenuGump* menu = Open(100, 100);
    ASSERT_NE(menu, nullptr);
    // The disabled row can be chosen.
    menu->OnLeftUp(g_contextMenuMarginX + 1, g_contextMenuMarginY + menu->lineHeight + 1);
    ASSERT_EQ(sent_.packets.size(), 1u);
    // In order: 0xBF, the length 0x000B (11 bytes), sub-command 0x0015, the trader's id 0x00000777
    // and tag 2, all high byte first.
    EXPECT_EQ(sent_.packets[0], (Bytes{0xBF, 0x00, 0x0B, 0x00, 0x15, 0x00, 0x00, 0x07, 0x77, 0x00, 0x02}));
    EXPECT_EQ(GetContextMenu(), nullptr);
    EXPECT_FALSE(IsContextMenuPending());
    menu = Open(100, 100);
    menu->OnLeftUp(1, 1);
    // A release on the margin closes the menu without a choice.
    EXPECT_TRUE(sent_.packets.empty());
    EXPECT_EQ(GetContextMenu(), nullptr);
    // A new request closes the open menu; a press outside it too.
    menu = Open(100, 100);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(ContextMenuHitTest(menu->x + 1, menu->y + 1));
    const int outsideX = menu->x + menu->width + 50;
    const int outsideY = menu->y;
    OnLeftMouseDown(outsideX, outsideY);
    OnLeftMouseUp(outsideX, outsideY);
    EXPECT_EQ(GetContextMenu(), nullptr);
}

}  // namespace
