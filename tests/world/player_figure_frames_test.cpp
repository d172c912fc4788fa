// The player's figure drawn frame by frame from the sample install with the install's own body tables: the
// staff member's body, which the install draws as the human 400, stays in the picture while it walks and
// while it idles, though the install lacks the frames of most of the human's actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "assets/assets_boundary.h"
#include "assets/legacy/animation_manager.h"
#include "assets/legacy/body_types.h"
#include "assets/legacy/def_tables.h"
#include "base/time_source.h"
#include "frame/boundary_wiring.h"
#include "render/display_tables.h"
#include "render/frame_drawing.h"
#include "support/sample_install.h"
#include "world/mobile.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/walk_queue.h"
#include "world/walking.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"
#include "world/world_view.h"
#include "world_fixture.h"
#include "world_view_fixture.h"

namespace {

/// The staff member's body, which the sample's body table aliases to the human 400.
constexpr uint16_t kStaffBody = 987;
/// The sample world's start, on its land.
constexpr int32_t kStartX = 28;
constexpr int32_t kStartY = 102;
constexpr int32_t kScreenSouth = 5;
constexpr int8_t kWalkTicks = 4;

uint32_t g_figureNow = 100000;
uint32_t FigureClock() { return g_figureNow; }

/// The sample install open as the client has it in the world: its tile data, body types and alias tables,
/// and the staff member standing at the start with the headless view on it. Everything goes back after.
class PlayerFigureFrames : public WorldTest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        ASSERT_TRUE(session_.Open());
        LoadTileData();
        savedTypes_ = GetMobileTypeTable();
        ASSERT_TRUE(GetMobileTypeTable().Load());
        ASSERT_TRUE(LoadDefTables());
        WireWorldAliasTables();
        savedClock_ = g_timeSource;
        g_timeSource = FigureClock;
        g_figureNow = 100000;
        SetIdleRandomSource([]() -> uint32_t { return 0; });  // an idle whenever one may come
        savedTiming_ = AnimInfoTable[kStaffBody];
        AnimInfoTable[kStaffBody] = AnimInfo{kWalkTicks, 2};
        ResetWalkState();
        // The view's grid starts empty: what the fixture's first place loaded goes back to its pools first.
        ResetMapCaches();
        ASSERT_TRUE(view_.Open("player figure"));
        PutPlayerAt(kStartX, kStartY);
        g_player->SetBody(kStaffBody);
        g_player->direction = 4;
        g_player->lastUpdate = g_figureNow;
        g_player->Place();
        g_player->UpdateMovement();
    }
    void TearDown() override {
        ResetWalkState();
        WorldFixture::TearDown();
        view_.Close();
        DestroyAnimationManager();
        GetAssetsBoundary().Reset();
        DestroyDefTables();
        GetMobileTypeTable() = savedTypes_;
        AnimInfoTable[kStaffBody] = savedTiming_;
        SetIdleRandomSource(nullptr);
        g_timeSource = savedClock_;
        session_.Close();
    }

    /// Draws the frame as the main loop does (only what is dirty) and counts the pixels of the player's
    /// rectangle that the player changes: those that differ from the same view drawn without it. The view
    /// is whole again afterwards, as the next frame finds it in play.
    int FramePlayerPixels() {
        DrawFrame();
        std::vector<uint16_t> shown;
        EXPECT_TRUE(view_.ReadBack(shown));
        g_player->Unplace();
        InvalidateWorldView();
        DrawFrame();
        std::vector<uint16_t> without;
        EXPECT_TRUE(view_.ReadBack(without));
        g_player->Place();
        InvalidateWorldView();
        DrawFrame();
        const int32_t width = WorldTest::kW;
        const int32_t height = WorldTest::kH;
        const WorldRect& r = g_player->screenRect;
        int changed = 0;
        for (int32_t y = std::max(r.top - ViewCorner.y, 0); y < std::min(r.bottom - ViewCorner.y, height); ++y) {
            for (int32_t x = std::max(r.left - ViewCorner.x, 0); x < std::min(r.right - ViewCorner.x, width); ++x) {
                const size_t at = static_cast<size_t>(y) * width + x;
                changed += shown[at] != without[at] ? 1 : 0;
            }
        }
        return changed;
    }

    TestSupport::SampleInstallSession session_;
    WorldTest::HeadlessWorldView view_;
    WorldTest::PacketCatcher packets_;  // the walk requests go out on it
    CMobTypeTable savedTypes_;
    TimeSourceFn savedClock_ = nullptr;
    AnimInfo savedTiming_;
};

TEST_F(PlayerFigureFrames, TheStaffMemberStaysInEveryFrameOfAWalkAndAnIdle) {
    InvalidateWorldView();
    const int atRest = FramePlayerPixels();
    ASSERT_GT(atRest, 500) << "the standing figure";

    // A walk of three steps south, a frame after each world tick.
    for (int i = 0; i < 3; ++i) RequestWalk(kScreenSouth, 0, 1);
    ASSERT_EQ(GetWalkQueue().count, 3) << "the sample land takes the steps";
    int frames = 0;
    while ((GetWalkQueue().shownIndex < GetWalkQueue().count || GetWalkQueue().stepFrame != 0) && frames < 40) {
        g_figureNow += 100;
        PlayerWalkTick(100);
        ++frames;
        SCOPED_TRACE(testing::Message() << "walk frame " << frames);
        EXPECT_GT(FramePlayerPixels(), atRest / 3);
    }
    EXPECT_EQ(g_player->y, kStartY + 3) << "the walk ended three tiles south";

    // Left standing long enough, the player idles, and plays the idle out a frame at a time.
    g_figureNow += 16000;
    WorldObjectsTick();
    ASSERT_NE(g_player->actionPlaying, 0) << "the idle started";
    for (int tick = 0; tick < 12; ++tick) {
        SCOPED_TRACE(testing::Message() << "idle frame " << tick);
        EXPECT_GT(FramePlayerPixels(), atRest / 3);
        g_figureNow += 100;
        WorldObjectsTick();
    }
}

}  // namespace
