// The death menu: its place, panel and labels, the window closing every window leaves, and the choice each
// button sends - the ghost's closes the menu, the resurrection's leaves it for the server's answer.
#include "gumps/death_menu_gump.h"

#include <gtest/gtest.h>

#include <vector>

#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "net/packet_codec.h"
#include "picker_arts.h"
#include "render/game_view.h"

namespace {

using namespace GumpTest;

struct SentPackets : PacketSendTarget {
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        packets.emplace_back(bytes, bytes + n);
        return true;
    }
    std::vector<std::vector<uint8_t>> packets;
};

class DeathMenu : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(PickerArtInstall::Open()); }
    static void TearDownTestSuite() { PickerArtInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("death menu"));
        SetMainPacketTarget(&sent_);
    }
    void TearDown() override {
        DestroyAllGumps();
        SetMainPacketTarget(nullptr);
        screen_.Close();
    }
    /// A left click on a point of the menu.
    static void ClickAt(const CGump* menu, int px, int py) {
        const int sx = GameViewPos.x + menu->x + px;
        const int sy = GameViewPos.y + menu->y + py;
        OnLeftMouseDown(sx, sy);
        OnLeftMouseUp(sx, sy);
    }
    Screen screen_;
    SentPackets sent_;
};

TEST_F(DeathMenu, OpensCentredOnItsPanelWithBothLabelsBesideTheButtons) {
    auto* menu = new CDeathMenuGump();
    CGump::Attach(menu, nullptr);
    EXPECT_STREQ(menu->kindName, "DeathMenu gump");
    EXPECT_EQ(menu->width, 280);
    EXPECT_EQ(menu->height, 100);
    EXPECT_EQ(menu->x, GetGameViewHalfWidth() - 140);
    EXPECT_EQ(menu->y, GetGameViewHalfHeight() - 50);
    const GumpSurface& surface = *menu->surfaces[0].surface;
    EXPECT_EQ(surface.At(4, 4), kPanelPieceColour);
    // Each label lies from x 60 in its button's rows; nothing is drawn between the buttons and the labels.
    for (const int top : {20, 60}) {
        SCOPED_TRACE(top);
        int label = 0;
        int gap = 0;
        for (int y = top; y < top + 16; ++y) {
            for (int x = 36; x < 60; ++x) gap += surface.At(x, y) != kPanelPieceColour ? 1 : 0;
            for (int x = 60; x < 200; ++x) label += surface.At(x, y) != kPanelPieceColour ? 1 : 0;
        }
        EXPECT_GT(label, 0);
        EXPECT_EQ(gap, 0);
    }
    // Closing every window leaves it.
    CloseClosableGumps();
    EXPECT_TRUE(IsValidObject(menu));
}

TEST_F(DeathMenu, ResurrectionSendsOneAndStaysTheGhostSendsTwoAndCloses) {
    auto* menu = new CDeathMenuGump();
    CGump::Attach(menu, nullptr);
    ClickAt(menu, 20 + 8, 60 + 8);
    EXPECT_EQ(sent_.packets, (std::vector<std::vector<uint8_t>>{{0x2C, 0x01}}));
    ASSERT_TRUE(IsValidObject(menu)) << "the menu waits for the server's answer";
    ClickAt(menu, 20 + 8, 20 + 8);
    EXPECT_EQ(sent_.packets, (std::vector<std::vector<uint8_t>>{{0x2C, 0x01}, {0x2C, 0x02}}));
    EXPECT_FALSE(IsValidObject(menu));
    EXPECT_EQ(TopGumpList, nullptr);
}

}  // namespace
