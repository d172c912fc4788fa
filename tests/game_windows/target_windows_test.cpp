// The target markers, the menu bar and the pointer arrow: bar fractions and size classes, the health bar's
// saved place, its answer to a target cursor and its closing with its mobile, the menu bar (its buttons'
// layout and actions, collapsed and expanded, shown only in the world), the arrow's angle and sector and the
// pool of hidden arrows.
#include "game_windows/menu_bar.h"
#include "game_windows/target_markers.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game_windows/map_gump.h"
#include "game_windows_fixture.h"
#include "gumps/desktop_layout.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/label_cache.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "gumps/toggle_control.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "net/packet_codec.h"
#include "render/text/gump_art.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"
#include "support/test_peer.h"
#include "net/target_cursor.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/world_boundary.h"

namespace {

using namespace WindowTest;

constexpr uint32_t kSerial = 0x40000321;

class SentPackets : public PacketSendTarget {
public:
    SentPackets() { SetMainPacketTarget(this); }
    ~SentPackets() override { SetMainPacketTarget(nullptr); }
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        packets.emplace_back(bytes, bytes + n);
        return true;
    }
    std::vector<std::vector<uint8_t>> packets;
};

std::vector<CDrawItem*> g_answered;
void RecordAnswer(CDrawItem* item) { g_answered.push_back(item); }

class TargetWindows : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Install::Open()); }
    static void TearDownTestSuite() { Install::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("target windows"));
        item_ = AllocItem(kSerial, 0x0EED, 0, 0);
        ResetDesktopState();
        g_answered.clear();
    }
    void TearDown() override {
        DestroyTargetHealthBar();
        ResetDesktopState();
        screen_.Close();
        if (CItem* item = FindObjBySerial(kSerial)) item->Release();
        ResetMapGumpSeams();
    }
    Screen screen_;
    CItem* item_ = nullptr;
};

TEST(TargetMarkerRules, BarsAreFullAboveTheirMaximumAndSizeClassesFollowTheWidth) {
    struct Fraction {
        int32_t hits;
        int32_t maxHits;
        double want;
    };
    for (const Fraction& f : {Fraction{50, 100, 0.5}, Fraction{120, 100, 1.0}, Fraction{5, 0, 1.0},
                              Fraction{0, 10, 0.0}, Fraction{15, 30, 0.5}}) {
        EXPECT_DOUBLE_EQ(HealthFraction(f.hits, f.maxHits), f.want) << f.hits << " of " << f.maxHits;
    }
    for (const auto& [width, size] : std::vector<std::pair<int32_t, int32_t>>{{65, 0}, {66, 1}, {100, 1}, {101, 2}})
        EXPECT_EQ(SizeClassOfWidth(width), size) << width;
}

TEST(PointerArrowRules, AnglesFallIntoTheirSectors) {
    for (const auto& [angle, sector] : std::vector<std::pair<int32_t, int32_t>>{
             {0, 1}, {31, 1}, {32, 2}, {64, 3}, {128, 5}, {192, 7}, {223, 7}, {224, 0}, {255, 0}})
        EXPECT_EQ(PointerSector(angle), sector) << angle;
}

TEST_F(TargetWindows, TheHealthBarOpensWhereTheLastMovedBarWasLeft) {
    ShowTargetHealthBar(kSerial);
    CTargetStatusGump* bar = GetTargetHealthBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_STREQ(bar->kindName, "target status gump");
    EXPECT_EQ(bar->x, 0);
    EXPECT_EQ(bar->y, 30);
    // Only clicked: the saved place stays.
    bar->OnLeftDown(5, 5);
    bar->OnLeftUp(5, 5);
    EXPECT_EQ(GetDesktopState().targetHealthBar.x, 0);
    EXPECT_EQ(GetDesktopState().targetHealthBar.y, 30);
    // Dragged: the next bar opens where this one was left.
    bar->OnLeftDown(5, 5);
    bar->OnMouseMove(25, 15);
    bar->OnLeftUp(25, 15);
    const int32_t leftX = bar->x;
    const int32_t leftY = bar->y;
    EXPECT_NE(leftX, 0);
    DestroyTargetHealthBar();
    ShowTargetHealthBar(kSerial);
    ASSERT_NE(GetTargetHealthBar(), nullptr);
    EXPECT_EQ(GetTargetHealthBar()->x, leftX);
    EXPECT_EQ(GetTargetHealthBar()->y, leftY);
    // The place goes into the desktop layout and comes back with it in the next session.
    DestroyTargetHealthBar();
    const std::vector<uint8_t> layout = BuildDesktopLayout();
    ResetDesktopState();
    ShowTargetHealthBar(kSerial);
    ASSERT_NE(GetTargetHealthBar(), nullptr);
    EXPECT_EQ(GetTargetHealthBar()->x, 0) << "a new session's first bar";
    EXPECT_EQ(GetTargetHealthBar()->y, 30);
    DestroyTargetHealthBar();
    ASSERT_GT(LoadDesktop(layout.data(), layout.size()), 0);
    ShowTargetHealthBar(kSerial);
    ASSERT_NE(GetTargetHealthBar(), nullptr);
    EXPECT_EQ(GetTargetHealthBar()->x, leftX);
    EXPECT_EQ(GetTargetHealthBar()->y, leftY);
}

TEST_F(TargetWindows, TheHealthBarClosesWhenItsMobileIsDeletedAndNotForAnother) {
    // The mobile's destructor tells the windows that show it, as start-up wires it.
    GetWorldBoundary().closeMobileWindows.StandIn(CloseTargetStatusGumpsOf);
    auto* shown = new CMobile(0x0321, 400, 0);
    auto* other = new CMobile(0x0322, 400, 0);
    ShowTargetHealthBar(shown->serial);
    ASSERT_NE(GetTargetHealthBar(), nullptr);
    other->Release();
    ASSERT_NE(GetTargetHealthBar(), nullptr) << "another mobile's going leaves the bar";
    EXPECT_EQ(GetTargetHealthBar()->serial, 0x0321U);
    shown->Release();
    EXPECT_EQ(GetTargetHealthBar(), nullptr);
    EXPECT_FALSE(HasTargetHealthBar());
    GetWorldBoundary().closeMobileWindows.StandIn(nullptr);
}

TEST_F(TargetWindows, APressOnTheHealthBarAnswersAnOpenTargetCursor) {
    GetMapGumpSeams().answerTarget = RecordAnswer;
    ShowTargetHealthBar(kSerial);
    GetTargetHealthBar()->OnLeftDown(5, 5);
    EXPECT_TRUE(g_answered.empty()) << "no cursor, no answer";
    BeginTargetCursor(0, nullptr);
    GetTargetHealthBar()->OnLeftDown(5, 5);
    ASSERT_EQ(g_answered.size(), 1U);
    EXPECT_EQ(g_answered[0], item_);
    EndTargetCursor();
}

TEST_F(TargetWindows, ArrowsAreReusedByIdAndHiddenOnesWaitInThePool) {
    SentPackets sent_;
    GetGumpBoundary().createPointGump.StandIn(NewPointGump);
    auto* first = static_cast<PointGump*>(ShowPointGump(100, 200, 1, 7));
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->kindName, "pointer gump");
    EXPECT_FALSE(first->CloseWithAll());
    EXPECT_EQ(ShowPointGump(110, 210, 1, 7), first) << "the same id moves the same arrow";
    EXPECT_EQ(first->targetX, 110);
    EXPECT_EQ(ActivePointGumpCount(), 1U);
    ShowPointGump(0, 0, 0, 7);
    EXPECT_EQ(first->visible, 0);
    EXPECT_EQ(FreePointGumpCount(), 1U);
    EXPECT_EQ(ShowPointGump(5, 6, 2, 9), first) << "a new id takes the hidden arrow";
    EXPECT_EQ(first->artIndex, 2);
    EXPECT_EQ(first->BaseArt(), 4500);
    first->artIndex = 7;
    EXPECT_EQ(first->BaseArt(), 4500) << "an index beyond the table takes its last entry";
    // A hide for an id without an arrow leaves one hidden arrow in the pool.
    ShowPointGump(0, 0, 0, 9);
    ShowPointGump(0, 0, 0, 1234);
    EXPECT_EQ(FreePointGumpCount(), 1U);
    EXPECT_EQ(ActivePointGumpCount(), 0U);
    // Clicks go to the server: left 0, right 1.
    first->OnLeftUp(1, 1);
    first->OnRightUp(1, 1);
    ASSERT_EQ(sent_.packets.size(), 2U);
    EXPECT_EQ(sent_.packets[0], (std::vector<uint8_t>{0xBF, 0x00, 0x06, 0x00, 0x07, 0x00}));
    EXPECT_EQ(sent_.packets[1], (std::vector<uint8_t>{0xBF, 0x00, 0x06, 0x00, 0x07, 0x01}));
    ClearPointGumps();
    GetGumpBoundary().createPointGump.StandIn(nullptr);
}

TEST_F(TargetWindows, AFloodOfNewArrowIdsTakesOverTheOldestArrowInsteadOfGrowingTheList) {
    GetGumpBoundary().createPointGump.StandIn(NewPointGump);
    const auto arrowsInList = [] {
        size_t count = 0;
        for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) count += gump->IsPointGump() ? 1 : 0;
        return count;
    };
    // At the bound every id has its own arrow.
    std::vector<CGump*> arrows;
    for (uint32_t id = 1; id <= kMaxPointGumps; ++id) arrows.push_back(ShowPointGump(10, 20, 1, id));
    EXPECT_EQ(ActivePointGumpCount(), kMaxPointGumps);
    EXPECT_EQ(arrowsInList(), kMaxPointGumps);
    // One past it, the arrow of id 1 (the first shown) points for the new id.
    EXPECT_EQ(ShowPointGump(30, 40, 2, 1000), arrows[0]);
    EXPECT_EQ(FindPointGump(1), nullptr);
    EXPECT_EQ(FindPointGump(2), arrows[1]);
    EXPECT_EQ(static_cast<PointGump*>(arrows[0])->targetX, 30);
    EXPECT_EQ(ActivePointGumpCount(), kMaxPointGumps);
    EXPECT_EQ(arrowsInList(), kMaxPointGumps);
    // A flood with hidden arrows in the pool keeps the count, active and hidden together.
    ShowPointGump(0, 0, 0, 2);
    ShowPointGump(0, 0, 0, 3);
    for (uint32_t id = 5000; id < 6000; ++id) ShowPointGump(10, 20, 1, id);
    EXPECT_EQ(ActivePointGumpCount() + FreePointGumpCount(), kMaxPointGumps);
    EXPECT_EQ(arrowsInList(), kMaxPointGumps);
    EXPECT_NE(FindPointGump(5999), nullptr);
    EXPECT_EQ(FindPointGump(5000), nullptr);
    ClearPointGumps();
    GetGumpBoundary().createPointGump.StandIn(nullptr);
}

TEST_F(TargetWindows, TheArrowStandsBesideItsTileAndInsideTheGameArea) {
    // The world view at (10, 20), 640 by 480; the view corner puts tile (1000, 1000) at (200, 150) of the
    // game area. Without a player the arrow's own tile is the player's: sector 3 (down and right), offsets
    // (-0.75, -1.0) of half the 32-pixel art.
    CreateWorldViewGump();
    const GameViewPoint savedPos = GameViewPos;
    const WorldPoint savedCorner = ViewCorner;
    const int savedWidth = GetGameViewWidth();
    const int savedHeight = GetGameViewHeight();
    GameViewPos = GameViewPoint{10, 20};
    SetGameViewSize(640, 480);
    ViewCorner.x = (FacetExtent + 1000 - 1000) * 22 - 200;
    ViewCorner.y = (1000 + 1000) * 22 + 20 - 150;
    int sx = 0;
    int sy = 0;
    TileToViewPoint(1000, 1000, &sx, &sy);
    ASSERT_EQ(sx, 200);
    ASSERT_EQ(sy, 150);
    PointGump arrow(1000, 1000, 1, 3);
    ASSERT_EQ(arrow.width, 32);
    arrow.Tick();
    EXPECT_EQ(arrow.sector, 3);
    EXPECT_EQ(arrow.x, 10 + 200 - 16 - 12);
    EXPECT_EQ(arrow.y, 20 + 150 - 16 - 16);
    // Far off the view: held at the game area's edge on the target's side (world north is up and right).
    struct Case {
        const char* what;
        int32_t tx, ty;
        int32_t x, y;
    };
    const Case cases[] = {
        {"north: top right", 1000, 800, 10 + 640 - 32, 20},
        {"south: bottom left", 1000, 1200, 10, 20 + 480 - 32},
        {"east: bottom right", 1200, 1000, 10 + 640 - 32, 20 + 480 - 32},
        {"west: top left", 800, 1000, 10, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        arrow.targetX = c.tx;
        arrow.targetY = c.ty;
        arrow.Tick();
        EXPECT_EQ(arrow.x, c.x);
        EXPECT_EQ(arrow.y, c.y);
    }
    GameViewPos = savedPos;
    ViewCorner = savedCorner;
    SetGameViewSize(savedWidth, savedHeight);
    delete GetWorldViewGump();
}

TEST_F(TargetWindows, EachTickTurnsTheArrowFromThePlayerTowardsItsTarget) {
    CreatePlayerObject(0x1234);
    g_player->x = 1000;
    g_player->y = 1000;
    struct Case {
        const char* what;
        int32_t dx, dy;
        int32_t sector;
    };
    const Case cases[] = {
        {"due west", -5, 0, 7},  {"due north", 0, -5, 1},    {"north-east", 5, -5, 2},
        {"due east", 5, 0, 3},   {"the player's own tile", 0, 0, 3}, {"due south", 0, 5, 5},
        {"south-west", -5, 5, 6}, {"north-west", -5, -5, 0},
    };
    PointGump arrow(1000, 1000, 1, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        arrow.targetX = 1000 + c.dx;
        arrow.targetY = 1000 + c.dy;
        arrow.Tick();
        EXPECT_EQ(arrow.sector, c.sector);
    }
    DeletePlayerObject();
}

TEST_F(TargetWindows, TheMenuBarIsBuiltAtTheTopLeftAndItsButtonsAct) {
    SentPackets sent_;
    auto* bar = static_cast<CGumpMenuBar*>(CreateMenuBarGump());
    CGump::Attach(bar, nullptr);
    EXPECT_STREQ(bar->kindName, "menubar");
    EXPECT_EQ(bar->width, bar->buttons[9]->x + bar->buttons[9]->width) << "the bar ends with its last button";
    EXPECT_EQ(bar->height, 27);
    ASSERT_NE(bar->toggle, nullptr);
    EXPECT_EQ(bar->toggle->x, 5);
    EXPECT_EQ(bar->toggle->y, 3);
    EXPECT_TRUE(bar->Expanded());
    EXPECT_EQ(bar->buttons[0]->x, 30);
    EXPECT_EQ(ContextHelpButton, bar->buttons[7]);
    // Inventory without a backpack sends nothing; the message button sends the one byte 0xFA.
    OnInventoryButton(bar);
    EXPECT_TRUE(sent_.packets.empty());
    OnMessageFAButton(bar);
    ASSERT_EQ(sent_.packets.size(), 1U);
    EXPECT_EQ(sent_.packets[0], (std::vector<uint8_t>{0xFA}));
    delete bar;
    EXPECT_EQ(ContextHelpButton, nullptr);
}

/// The sample install with its texts, for the menu bar's labels.
class LocalisedInstall : public GumpTest::SharedInstall {
public:
    static bool Open() { return OpenWith({}, true); }
};

class MenuBarLayout : public TargetWindows {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LocalisedInstall::Open()); }
};

// In the sample install's art and texts, at the Unicode font the labels are measured in: each button starts where
// the one before it ends (the first right of the toggle), ends inside a 640-pixel-wide window, and holds its
// label whole.
TEST_F(MenuBarLayout, ButtonsStandSideBySideWithTheirLabelsWholeInA640PixelWindow) {
    auto* bar = static_cast<CGumpMenuBar*>(CreateMenuBarGump());
    CGump::Attach(bar, nullptr);
    const int savedFont = GetUnicodeFont();
    SetUnicodeFont(1);
    int32_t right = bar->toggle->x + GumpArtWidth(bar->toggle->onArt);  // the box (its empty label takes nothing)
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const CButtonGumpLabeled* button = bar->buttons[i];
        EXPECT_GE(button->x, right) << "clear of the toggle and the button before";
        right = button->x + button->width;
        EXPECT_LE(right, 640);
        const int textWidth = GetUnicodeTextWidth(button->label.c_str());
        EXPECT_GT(textWidth, 0);
        EXPECT_LE(button->labelX + textWidth, button->width) << "the label whole on its face";
    }
    SetUnicodeFont(savedFont);
    delete bar;
}

// The bar is the world's. On the character list and the creation pages the game link is up and the game login
// went out on it, yet the bar is neither drawn nor hit; world entry shows it; a logout or a lost link hides it.
TEST_F(TargetWindows, TheMenuBarIsDrawnAndHitOnlyInTheWorld) {
    C2DClientSock* const viewConnection = GetMainConnection();
    SetMainConnection(nullptr);
    TestSupport::OpenGameSocketForPeer();
    TestSupport::TestPeer peer(TestSupport::TestPeer::Role::GameServer);
    peer.Accept().ExpectEndOfStream();
    ASSERT_TRUE(TestSupport::ConnectGameSocketToPeer(peer));
    GetLoginFlow().gameLogin = true;
    GetGumpBoundary().createMenuBar.StandIn(CreateMenuBarGump);
    const auto frame = [this] {
        DrawGumpLayer(GumpRect{0, 0, kW, kH}, true);
        std::vector<uint16_t> pixels;
        EXPECT_TRUE(screen_.ReadBack(pixels));
        return HashFrame(pixels);
    };
    g_worldEntered = false;
    const uint64_t withoutBar = frame();
    DisableMenubar = false;
    const uint64_t frontEnd = frame();
    ASSERT_NE(MenuBarGump, nullptr);
    const CButtonGumpLabeled* journal = static_cast<CGumpMenuBar*>(MenuBarGump)->buttons[3];
    const int jx = journal->x + journal->width / 2;
    const int jy = journal->y + journal->height / 2;
    EXPECT_EQ(frontEnd, withoutBar) << "nothing drawn in the front end";
    EXPECT_EQ(GumpAtPoint(jx, jy, nullptr, false), nullptr);

    g_worldEntered = true;
    EXPECT_NE(frame(), withoutBar);
    EXPECT_EQ(GumpAtPoint(jx, jy, nullptr, false), journal);
    // Collapsed, only the toggle's strip answers: where the buttons were, the click passes through.
    CToggleControl* const toggle = static_cast<CGumpMenuBar*>(MenuBarGump)->toggle;
    toggle->isOn = 0;
    EXPECT_EQ(GumpAtPoint(jx, jy, nullptr, false), nullptr);
    EXPECT_EQ(GumpAtPoint(toggle->x + 2, toggle->y + 2, nullptr, false), toggle);
    toggle->isOn = 1;

    g_worldEntered = false;  // logged out
    frame();
    EXPECT_EQ(MenuBarGump->visible, 0);
    EXPECT_EQ(GumpAtPoint(jx, jy, nullptr, false), nullptr);

    g_worldEntered = true;
    CloseClientSocket();  // the link is lost in the world
    EXPECT_EQ(GumpAtPoint(jx, jy, nullptr, false), nullptr) << "not hit even before the next frame";
    frame();
    EXPECT_EQ(MenuBarGump->visible, 0);

    g_worldEntered = false;
    ResetLoginFlow();
    TestSupport::FinishPeer(peer);
    ShutdownClientSocket();
    SetMainConnection(viewConnection);
}

}  // namespace
