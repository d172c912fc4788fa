// A world scene drawn headless from the sample install (items in every mode, a pile, coins, dressed
// mobiles, a rider, a ghost, a corpse, a roof) and checked against a known picture; figure rectangles; and
// random scenes where the pick at a pixel is the item that wrote it last.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "assets/legacy/animation_manager.h"
#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "base/call_report.h"
#include "render/art.h"
#include "render/frame_drawing.h"
#include "render/hues/hues.h"
#include "render/land.h"
#include "render/render_options.h"
#include "render/spans.h"
#include "support/index_file_writer.h"
#include "support/interface_writers.h"
#include "support/kzp_writer.h"
#include "support/sample_install.h"
#include "world/big_mob_component.h"
#include "world/cell_grid.h"
#include "world/corpse.h"
#include "world/cut_away.h"
#include "world/facet_map.h"
#include "world/item.h"
#include "world/land_draw.h"
#include "world/land_tile.h"
#include "world/object_draw.h"
#include "world/mobile.h"
#include "world/picking.h"
#include "world/render_links.h"
#include "world/seated_body.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"
#include "world/world_options.h"
#include "world/world_view.h"
#include "world_fixture.h"
#include "world_view_fixture.h"

void LoadDrawBodyTypes();

namespace {

namespace fs = std::filesystem;
using WorldTest::kH;
using WorldTest::kW;

constexpr uint32_t kItem = 0x40000000;
constexpr int32_t kPx = 40;  // the player's tile, in the sample map's first blocks
constexpr int32_t kPy = 40;

// Sample install graphics.
constexpr uint16_t kDiamond = 0x10;
constexpr uint16_t kPost = 0x11;   // partial hue
constexpr uint16_t kBlock = 0x12;  // stackable
constexpr uint16_t kRoofArt = 0x20;
constexpr uint16_t kLeaves = 0x21;
constexpr uint16_t kGlass = 0x22;  // translucent
constexpr uint16_t kShirt = 0x23;  // layer 5
constexpr uint16_t kApron = 0x24;  // layer 13
constexpr uint16_t kCloak = 0x25;  // layer 20
constexpr uint16_t kRobe = 0x26;   // layer 22
constexpr uint16_t kCoin = 3821;
constexpr uint16_t kBlood = 3616;
constexpr uint16_t kWoodBox = 2;  // 24 x 24, a one-pixel dark border
constexpr uint16_t kMountItem = 16034;
constexpr int32_t kHorse = 200;

/// The picture the scene was checked against by eye (FNV-1a over the pixels, low byte first).
constexpr uint64_t kExpectedSceneHash = 0x27ae850abd71388eULL;

uint64_t HashFrame(const std::vector<uint16_t>& pixels) {
    uint64_t hash = 0xCBF29CE484222325ULL;
    for (uint16_t p : pixels)
        for (int byte : {p & 0xFF, p >> 8}) {
            hash ^= static_cast<uint64_t>(byte);
            hash *= 0x100000001B3ULL;
        }
    return hash;
}

const CDrawItem* g_hover = nullptr;
std::vector<const CObj*> g_inCircle;

bool MountEntry(uint16_t graphic, MountRow* entry) {
    if (graphic != kMountItem) return false;
    *entry = MountRow{kHorse, 12, 40, 36};
    return true;
}

/// The sample install, the world with the player at (40, 40) and the headless view centred on it.
class SceneTest : public WorldTest::WorldFixture {
protected:
    void SetUp() override {
        LoadDrawBodyTypes();
        WorldFixture::SetUp();
        ASSERT_TRUE(session_.Open(InstallAdjust()));
        LoadTileData();
        ASSERT_TRUE(view_.Open("world scene"));
        ResetCutAwayState();
        g_hover = nullptr;
        g_inCircle.clear();
        GetWorldBoundary().getMountAnimEntry.StandIn(MountEntry);
        GetWorldBoundary().mountItemToBody.StandIn(
            [](uint16_t graphic) { return graphic == kMountItem ? kHorse : 0; });
        GetWorldBoundary().hoverObject.StandIn([] { return g_hover; });
        GetWorldBoundary().isInTransparencyCircle.StandIn([](const CObj& object) {
            for (const CObj* in : g_inCircle)
                if (in == &object) return true;
            return false;
        });
        ResetMapCaches();
        PutPlayerAt(kPx, kPy);
        g_player->graphic = 400;
        g_player->direction = 4;
        g_player->Place();
        ViewCorner = WorldPoint{(FacetExtent + kPx - kPy) * 22 - kW / 2, (kPx + kPy) * 22 - kH / 2};
    }
    void TearDown() override {
        GetWorldBoundary().Reset();
        UseCircleTrans = savedCircle_;
        CensorFlesh = false;
        WorldFixture::TearDown();
        view_.Close();
        session_.Close();
    }

    static CItem* Item(uint32_t n, uint16_t graphic, int32_t x, int32_t y, uint16_t hue = 0,
                       uint16_t amount = 1, uint8_t status = 0, int8_t z = 0) {
        CItem* item = UpdateWorldObject(kItem | n, graphic, 0, amount, x, y, z, 0, hue, status, 0, 0, 0);
        EXPECT_NE(item, nullptr) << graphic;
        return item;
    }
    static CMobile* Mobile(uint32_t serial, uint16_t body, int32_t x, int32_t y, uint8_t direction,
                           uint16_t hue = 0) {
        CItem* object = UpdateWorldObject(serial, body, 0, 0, x, y, 0, direction, hue, 0, 0, 0, 0);
        EXPECT_TRUE(object != nullptr && object->IsMobile());
        return static_cast<CMobile*>(object);
    }
    static void Wear(CMobile* mobile, uint32_t n, uint16_t graphic, int32_t layer, uint16_t hue = 0) {
        CItem* item = CreateWornItem(kItem | n, graphic, 0);
        ASSERT_NE(item, nullptr);
        item->hue = item->drawHue = hue;
        ASSERT_TRUE(CMobile::Equip(item, mobile, layer)) << layer;
        mobile->Place();
    }
    /// The seated bodies joined to the world's drawing, rectangles and picking, as the frame joins them.
    static void SitFiguresOnSeats() {
        WorldBoundary& world = GetWorldBoundary();
        world.findCellAnimationOverride.StandIn(SeatUnder);
        world.seatFacing.StandIn(SeatFacing);
        world.drawAnimationOverride.StandIn(DrawSeated);
        world.animationOverrideRect.StandIn(SeatedRect);
        world.hitTestAnimationOverride.StandIn(HitTestSeated);
    }
    /// A change to the written install before it opens; none for the sample scene.
    virtual std::function<bool(const fs::path&)> InstallAdjust() { return {}; }
    /// Draws the whole view and reads it back.
    std::vector<uint16_t> Frame() {
        InvalidateWorldView();
        DrawFrame();
        std::vector<uint16_t> frame;
        EXPECT_TRUE(view_.ReadBack(frame));
        return frame;
    }
    /// The view point of a world pixel.
    static int32_t VX(int32_t wx) { return wx - ViewCorner.x; }
    static int32_t VY(int32_t wy) { return wy - ViewCorner.y; }
    /// The view point in the middle of an item's rectangle.
    static void Middle(const CDrawItem& item, int32_t& vx, int32_t& vy) {
        vx = VX((item.screenRect.left + item.screenRect.right) / 2);
        vy = VY((item.screenRect.top + item.screenRect.bottom) / 2);
    }

    TestSupport::SampleInstallSession session_;
    WorldTest::HeadlessWorldView view_;
    bool savedCircle_ = UseCircleTrans;
};

/// The scene with an item art file of two pictures: a gore graphic 8 x 8 and the neutral item 0x2127
/// 20 x 30.
class CensoredFleshTest : public SceneTest {
protected:
    static constexpr uint16_t kGore = 6941;
    std::function<bool(const fs::path&)> InstallAdjust() override {
        return [](const fs::path& folder) {
            const auto name = [](int32_t art) {
                char packed[kPackedNameSize];
                BuildPackedRecordName(kArtRow, art, packed);
                return std::string(packed);
            };
            const auto solid = [](int, int) { return 0x7C00; };
            return TestSupport::WriteKzp(folder / GetDataFileDesc(kArtRow)->fileName,
                                         {{name(0x4000 + kGore), TestSupport::BuildItemArt(8, 8, solid)},
                                          {name(0x4000 + kCensoredFleshGraphic), TestSupport::BuildItemArt(20, 30, solid)}});
        };
    }
};

TEST_F(CensoredFleshTest, AGoreItemsRectangleDrawingAndPickingAllShowTheNeutralArt) {
    CensorFlesh = true;
    CItem* gore = Item(1, kGore, kPx + 1, kPy + 1);
    EXPECT_EQ(gore->screenRect.right - gore->screenRect.left, 20);
    EXPECT_EQ(gore->screenRect.bottom - gore->screenRect.top, 30);
    // A point of the neutral art beyond the gore art's own 8 x 8.
    EXPECT_EQ(PickDrawItemAtScreenPoint(VX(gore->screenRect.left + 15), VY(gore->screenRect.top + 25), true, false),
              gore);
    CensorFlesh = false;
    gore->Place();
    EXPECT_EQ(gore->screenRect.right - gore->screenRect.left, 8);
    EXPECT_EQ(gore->screenRect.bottom - gore->screenRect.top, 8);
}

TEST_F(SceneTest, TheSampleSceneDrawsTheKnownPicture) {
    SetTile(kLeaves, kTileFlagFoliage | kTileFlagTranslucent);  // faint leaves
    // Back row: the modes.
    Item(1, kDiamond, 33, 41);              // plain
    Item(2, kDiamond, 34, 40, 34);          // hued
    Item(3, kPost, 35, 39, 50);             // partial hue
    Item(4, kGlass, 36, 38);                // translucent
    Item(5, kGlass, 37, 37, 70);            // hued translucent
    Item(6, kLeaves, 38, 36);               // faint
    Item(7, kDiamond, 39, 35, 0, 1, 0x80);  // greyed
    CItem* highlighted = Item(8, kDiamond, 40, 34);
    g_hover = highlighted;                 // under the mouse
    Item(9, kBlood, 41, 33);               // blood
    Item(10, kPost, 42, 32, 34, 1, 0x80);  // greyed partial hue: whole grey
    // Middle row: a pile, coins by amount, a roof piece on the ground.
    Item(11, kBlock, 35, 43, 0, 5);
    Item(12, kCoin, 36, 42, 0, 1);
    Item(13, kCoin, 37, 41, 0, 3);
    Item(14, kCoin, 38, 40, 0, 6);
    Item(15, kRoofArt, 43, 35);
    // Front row: dressed mobiles facing 1 and 3, a rider, a ghost, a corpse.
    for (int i = 0; i < 2; ++i) {
        CMobile* dressed = Mobile(0x100 + i, 400, 38 + 2 * i, 46 - 2 * i, i == 0 ? 1 : 3);
        Wear(dressed, 20 + 10 * i, kShirt, 5, 60);
        Wear(dressed, 21 + 10 * i, kApron, 13);
        Wear(dressed, 22 + 10 * i, kCloak, 20);
        Wear(dressed, 23 + 10 * i, kRobe, 22, 90);
    }
    CMobile* rider = Mobile(0x110, 400, 42, 42, 3);
    Wear(rider, 40, kShirt, 5);
    Wear(rider, 41, kMountItem, CMobile::kMountLayer, 0);
    ASSERT_NE(rider->mounted, 0);
    CMobile* ghost = Mobile(0x111, 402, 44, 40, 4);
    Wear(ghost, 50, kRobe, 22, 90);
    Wear(ghost, 51, kShirt, 5, 60);  // not shown on a ghost
    CItem* corpse = UpdateWorldObject(kItem | 60, 0x2006, 0, 400, 46, 38, 0, 4, 0, 0, 0, 0, 0);
    ASSERT_TRUE(corpse != nullptr && corpse->IsCorpse());

    const std::vector<uint16_t> frame = Frame();
    WorldTest::SaveFramePpm(frame, "KZ_WORLD_SCENE_PPM");

    // Every figure and thing picks as itself at the middle of its rectangle when drawn there.
    for (const CDrawItem* figure :
         {static_cast<const CDrawItem*>(rider), static_cast<const CDrawItem*>(ghost)}) {
        int32_t vx = 0;
        int32_t vy = 0;
        Middle(*figure, vx, vy);
        EXPECT_EQ(PickDrawItemAtScreenPoint(vx, vy + 10, true, false), figure);
    }
    const uint64_t hash = HashFrame(frame);
    EXPECT_EQ(hash, kExpectedSceneHash) << "scene hash 0x" << std::hex << hash;
}

// An object keeps what its graphic decides between draws. After each change the next frame must be the one
// the object draws with nothing kept, and the change must show.
TEST_F(SceneTest, KeptGraphicAnswersFollowEveryChangeTheyDependOn) {
    struct Change {
        const char* name;
        uint16_t graphic;
        uint16_t amount;
        std::function<void(CItem&)> apply;
        std::function<void()> before = [] {};
    };
    const auto replace = [](CItem& item, uint16_t graphic, int8_t increment) {
        item.Unplace();
        item.graphic = graphic;
        item.artGraphic = RemapArtGraphic(graphic);
        item.increment = increment;
        item.Place();
    };
    // The art file replaced on disk and opened again: the records move and the record generation changes.
    const auto replaceArt = [&] {
        char name[kPackedNameSize];
        BuildPackedRecordName(kArtRow, 0x4000 + kDiamond, name);
        const fs::path art = session_.Folder() / GetDataFileDesc(kArtRow)->fileName;
        const fs::path written = art.string() + ".new";
        ASSERT_TRUE(TestSupport::WriteKzp(
            written, {{name, TestSupport::BuildItemArt(30, 12, [](int x, int) { return 0x1F + x; })}}));
        fs::rename(written, art);
        ReopenDataFileRow(kArtRow);
    };
    const Change changes[] = {
        {"graphic", kDiamond, 1, [&](CItem& item) { replace(item, kGlass, 0); }},
        {"increment", kDiamond, 1, [&](CItem& item) { replace(item, kDiamond, 1); }},
        {"amount makes a pile", kBlock, 1, [](CItem& item) { item.amount = 5; }},
        {"amount changes a coin's picture", kCoin, 1, [](CItem& item) { item.amount = 6; }},
        {"tile flags", kDiamond, 1, [](CItem&) { SetTile(kDiamond, kTileFlagTranslucent); }},
        {"hidden tile", kDiamond, 1, [](CItem&) { SetTile(kDiamond, kTileFlagHiddenTile); }},
        {"no-draw flag", kDiamond, 1, [](CItem&) { SetTile(kDiamond, kTileFlagNoDraw); }},
        {"player's race", kDiamond, 1, [](CItem&) { g_player->race = 3; },
         [] { SetTile(kDiamond, kTileFlagNoDraw | kTileFlagAnimated); }},
        {"flags changed for one draw", kDiamond, 1,
         [](CItem&) { SetItemTileDataFlags(kDiamond, GetItemTileDataFlags(kDiamond) | kTileFlagTranslucent); }},
        {"art file replaced", kDiamond, 1, [&](CItem&) { replaceArt(); }},
    };
    uint32_t serial = 1;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const uint64_t savedFlags = GetItemTileDataFlags(change.graphic);
        const int32_t savedRace = g_player->race;
        change.before();
        CItem* item = Item(serial++, change.graphic, kPx + 1, kPy + 1, 0, change.amount);
        ASSERT_NE(item, nullptr);
        const std::vector<uint16_t> before = Frame();
        change.apply(*item);
        const std::vector<uint16_t> after = Frame();
        item->kept = CObj::GraphicAnswers{};
        EXPECT_EQ(after, Frame());
        EXPECT_NE(after, before);
        item->Unplace();
        item->RemoveFromWorld();
        SetItemTileDataFlags(change.graphic, savedFlags);
        g_player->race = savedRace;
    }
}

TEST_F(SceneTest, AFiguresRectangleCoversItsFramesFromTheAnchorLine) {
    CMobile* mobile = Mobile(0x100, 400, 44, 40, 3);
    mobile->standing = 0;  // at rest: action 0, direction 3's record 35000, 28 x 28 anchored at (14, 28)
    WorldRect rect;
    mobile->GetFigureBounds(rect);
    const int32_t anchor = (44 + 40) * 22 + 20;
    const int32_t centreX = (44 + FacetExtent - 40) * 22 + 1;
    EXPECT_EQ(mobile->anchorLine, anchor);
    EXPECT_EQ(rect.left, centreX - 1 - 14);
    EXPECT_EQ(rect.right, centreX - 1 + 14);
    EXPECT_EQ(rect.top, anchor - 1 - 28 - 28);
    EXPECT_EQ(rect.bottom, anchor);
    int32_t ax = 0;
    int32_t ay = 0;
    mobile->GetScreenAnchor(ax, ay);
    EXPECT_EQ(ax, centreX);
    EXPECT_EQ(ay, anchor);
}

std::vector<std::vector<int32_t>> g_triangles;

TEST_F(SceneTest, StretchedLandDrawsTwoLitTrianglesBetweenItsCornerHeights) {
    SetTexturedTriangleTrace([](const TriangleVertex vertices[3], int32_t, bool) {
        std::vector<int32_t> args;
        for (int v = 0; v < 3; ++v) args.insert(args.end(), {vertices[v].x, vertices[v].y, vertices[v].corner, vertices[v].light});
        g_triangles.push_back(args);
    });
    const ClipRect all{0, 0, kW, kH};
    /// The triangles a tile of these corners draws: per triangle its three (x, y) vertices relative to
    /// (X0, T), the tile's left edge and its row line.
    const auto draw = [&](std::vector<int8_t> corners) {
        g_triangles.clear();
        CStretchedLandObj* tile = AllocStretchedLandTile(3, kPx + 2, kPy, 0, corners.data());
        InitStretchedLand(*tile, kPx + 2, kPy);  // as the view's loading does
        tile->Place();
        tile->Draw(all);
        const int32_t x0 = tile->screenRect.left - ViewCorner.x;
        const int32_t t = (kPx + 2 + kPy) * 22 - ViewCorner.y;
        std::vector<std::vector<int64_t>> triangles;
        for (const std::vector<int32_t>& call : g_triangles) {
            std::vector<int64_t> points;
            for (int v = 0; v < 3; ++v) {
                points.push_back(call[4 * v] - x0);
                points.push_back(call[4 * v + 1] - t);
            }
            triangles.push_back(points);
        }
        tile->Release();
        return triangles;
    };
    using Triangles = std::vector<std::vector<int64_t>>;
    // (X0 + 22, T - 4c0 - 1), (X0 + 46, T - 4c1 + 22), (X0 + 23, T - 4c2 + 45), (X0, T - 4c3 + 22); a left
    // corner more than 20 above the other three moves the second triangle's top vertex a pixel right.
    EXPECT_EQ(draw({0, 0, 0, 21}), (Triangles{{22, -1, 46, 22, 23, 45}, {23, 45, 0, 22 - 84, 23, -1}}));
    EXPECT_EQ(draw({0, 0, 0, 20}), (Triangles{{22, -1, 46, 22, 23, 45}, {23, 45, 0, 22 - 80, 22, -1}}));
    // Split along the left-right diagonal.
    EXPECT_EQ(draw({0, 0, 6, 0}), (Triangles{{22, -1, 46, 22, 0, 22}, {46, 22, 23, 45 - 24, 0, 22}}));
    // A bottom corner 11 or more above the top faces away.
    EXPECT_EQ(draw({0, 0, 11, 0}).size(), 0u);
    EXPECT_EQ(draw({0, 0, 10, 0}).size(), 2u);
    SetTexturedTriangleTrace(nullptr);
}

uint32_t g_marked = 0;
uint32_t g_helpSelected = 0;
uint32_t g_target = 0;

TEST_F(SceneTest, FigureHuesFollowTheMarkedHelpGreyedAndTargetRules) {
    GetWorldBoundary().isMarkedSerial.StandIn([](uint32_t serial) { return serial == g_marked; });
    GetWorldBoundary().helpQueueSelectedSerial.StandIn([] { return g_helpSelected; });
    GetWorldBoundary().currentTargetSerial.StandIn([] { return g_target; });
    CMobile* mobile = Mobile(0x120, 400, kPx + 2, kPy + 2, 3);
    mobile->notoriety = 3;
    /// The mobile's pixels in the frame.
    const auto figure = [&] {
        const std::vector<uint16_t> frame = Frame();
        // The land behind the figure is drawn too (greyed for a ghost player): pixels the mobile leaves as
        // they were without it count as 0.
        mobile->Unplace();
        const std::vector<uint16_t> without = Frame();
        mobile->Place();
        std::vector<uint16_t> pixels;
        for (int32_t y = mobile->screenRect.top; y < mobile->screenRect.bottom; ++y)
            for (int32_t x = mobile->screenRect.left; x < mobile->screenRect.right; ++x) {
                const size_t i = static_cast<size_t>(VY(y)) * kW + VX(x);
                pixels.push_back(frame[i] == without[i] ? 0 : frame[i]);
            }
        return pixels;
    };
    /// The same mobile drawn plainly in a hue.
    const auto inHue = [&](uint16_t hue) {
        const uint16_t saved = mobile->drawHue;
        const uint8_t savedStatus = mobile->statusFlags;
        const uint16_t savedPlayer = g_player->graphic;
        const uint32_t marked = g_marked;
        const uint32_t help = g_helpSelected;
        const uint32_t target = g_target;
        g_marked = g_helpSelected = g_target = 0;
        mobile->statusFlags = 0;
        g_player->graphic = 400;
        mobile->drawHue = hue;
        std::vector<uint16_t> pixels = figure();
        mobile->drawHue = saved;
        mobile->statusFlags = savedStatus;
        g_player->graphic = savedPlayer;
        g_marked = marked;
        g_helpSelected = help;
        g_target = target;
        return pixels;
    };
    ASSERT_NE(inHue(0), inHue(8));

    g_marked = mobile->serial;
    EXPECT_EQ(figure(), inHue(8)) << "marked";
    g_player->graphic = 402;  // a ghost player: the marked hue stays
    EXPECT_EQ(figure(), inHue(8)) << "marked, ghost player";
    g_player->graphic = 400;
    g_helpSelected = mobile->serial;
    EXPECT_EQ(figure(), inHue(368)) << "marked and help-selected";
    g_marked = 0;
    EXPECT_EQ(figure(), inHue(53)) << "help-selected";
    g_helpSelected = 0;
    g_target = mobile->serial;
    EXPECT_EQ(figure(), inHue(946)) << "the target: its notoriety hue";
    g_target = 0;
    mobile->statusFlags = 0x80;
    EXPECT_EQ(figure(), inHue(995)) << "greyed";
    mobile->statusFlags = 0;
    g_player->graphic = 402;
    EXPECT_EQ(figure(), inHue(995)) << "ghost player";
    g_player->graphic = 400;
}

/// A legacy animation record of one solid frame: width x height, anchored at (centreX, centreY).
std::string FrameRecord(int centreX, int centreY, int width, int height) {
    std::string record;
    const auto put16 = [&](uint32_t v) {
        record += static_cast<char>(v & 0xFF);
        record += static_cast<char>((v >> 8) & 0xFF);
    };
    const auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    for (int i = 0; i < 256; ++i)
        put16(i == 0 ? 0 : 0x7FFF);
    put32(1);
    put32(4 + 4);  // the frame follows its offset
    put16(static_cast<uint32_t>(centreX) & 0xFFFF);
    put16(static_cast<uint32_t>(centreY) & 0xFFFF);
    put16(static_cast<uint32_t>(width));
    put16(static_cast<uint32_t>(height));
    for (int y = 0; y < height; ++y) {
        put32(static_cast<uint32_t>(width) | (static_cast<uint32_t>(y - height - centreY) & 0x3FF) << 12 |
              (static_cast<uint32_t>(-centreX) & 0x3FF) << 22);
        record.append(static_cast<size_t>(width), '\1');
    }
    put32(0x7FFF7FFF);
    return record;
}

/// Body 400 at rest in three directions with frames of its own: direction 3 a 40 x 60 frame anchored at
/// (20, -10), direction 2 the same anchored at (20, 5), direction 5 a frame 100 wide.
class FigureRectTest : public WorldTest::WorldFixture {
protected:
    void SetUp() override {
        LoadDrawBodyTypes();
        WorldFixture::SetUp();
        ASSERT_TRUE(session_.Open([](const fs::path& folder) {
            TestSupport::IndexFileWriter pair;
            pair.Add(35000, FrameRecord(20, -10, 40, 60));
            pair.Add(35001, FrameRecord(20, 5, 40, 60));
            pair.Add(35002, FrameRecord(20, -10, 100, 60));
            return pair.Write(folder / GetDataFileDesc(3)->fileName, folder / GetDataFileDesc(4)->fileName);
        }));
        LoadTileData();
        savedExtent_ = FacetExtent;
    }
    void TearDown() override {
        FacetExtent = savedExtent_;
        WorldFixture::TearDown();
        session_.Close();
    }
    TestSupport::SampleInstallSession session_;
    int32_t savedExtent_ = 0;
};

TEST_F(FigureRectTest, AFigureAtRestCoversItsFrameFromTheAnchorLine) {
    CItem* object = UpdateWorldObject(0x100, 400, 0, 0, 1001, 1000, 0, 3, 0, 0, 0, 0, 0);
    ASSERT_TRUE(object != nullptr && object->IsMobile());
    CMobile* mobile = static_cast<CMobile*>(object);
    // The example's place, facet width 100: only the mobile's fields are read.
    mobile->x = 10;
    mobile->y = 12;
    mobile->standing = 0;
    FacetExtent = 100;
    WorldRect rect;
    mobile->GetFigureBounds(rect);
    EXPECT_EQ(mobile->anchorLine, 504);
    EXPECT_EQ(rect.left, 2136);
    EXPECT_EQ(rect.top, 453);
    EXPECT_EQ(rect.right, 2176);
    EXPECT_EQ(rect.bottom, 513);
    EXPECT_EQ(mobile->cellOffset, 0);
    int32_t ax = 0;
    int32_t ay = 0;
    mobile->GetScreenAnchor(ax, ay);
    EXPECT_EQ(ax, 2157);
    EXPECT_EQ(ay, 504);

    mobile->direction = 2;
    mobile->GetFigureBounds(rect);
    EXPECT_EQ(rect.bottom, 504);
    mobile->direction = 5;
    mobile->GetFigureBounds(rect);
    EXPECT_EQ(mobile->cellOffset, 2);
    mobile->x = 1001;
    mobile->y = 1000;
}

/// The colour a hued span gives a pixel of the wood box (its inside 0x2984, its border 0x0421) for a hue
/// (table entry hue - 1).
uint16_t Hued(uint16_t hue, uint16_t pixel) {
    uint16_t out = 0;
    SetSpanHueIndex(hue - 1);
    HueTransparentSpan(&out, &pixel, 1);
    return out;
}
uint16_t HuedWood(uint16_t hue) { return Hued(hue, 0x2984); }

TEST_F(SceneTest, RandomOpaqueScenesPickTheItemThatWroteThePixelLast) {
    SetTile(kWoodBox, kTileFlagStackable);
    SetTile(kBlock, kTileFlagHiddenTile);
    UseCircleTrans = true;
    // Hues whose wood colours differ from each other, from every border colour and from what the view
    // shows without the items (the player).
    std::set<uint16_t> forbidden;
    for (uint16_t pixel : Frame())
        forbidden.insert(pixel);
    for (uint16_t hue = 2; hue < 3000; ++hue)
        forbidden.insert(Hued(hue, 0x0421));
    std::vector<uint16_t> hues;
    std::map<uint16_t, uint16_t> hueOfColour;
    for (uint16_t hue = 2; hue < 3000; ++hue) {
        const uint16_t colour = HuedWood(hue);
        if (colour == 0 || forbidden.count(colour) != 0 || hueOfColour.count(colour) != 0) continue;
        hueOfColour[colour] = hue;
        hues.push_back(hue);
    }
    ASSERT_GE(hues.size(), 20u);
    const uint32_t count = static_cast<uint32_t>(hues.size());

    std::mt19937 random(1234);
    for (int scene = 0; scene < 3; ++scene) {
        SCOPED_TRACE(scene);
        std::map<uint16_t, const CDrawItem*> writer;  // wood colour -> item
        std::vector<const CItem*> neverPicked;
        for (uint32_t n = 1; n <= count; ++n) {
            const int32_t x = kPx - 6 + static_cast<int32_t>(random() % 12);
            const int32_t y = kPy - 6 + static_cast<int32_t>(random() % 12);
            const int8_t z = static_cast<int8_t>(random() % 20);
            const uint16_t hue = hues[n - 1];
            const uint16_t amount = random() % 4 == 0 ? 3 : 1;  // some piles
            CItem* item = Item(n + 100 * scene, kWoodBox, x, y, hue, amount, 0, z);
            if (n % 10 == 0) {
                // Seen through the circle: drawn faded into what lies below, never picked.
                g_inCircle.push_back(item);
                neverPicked.push_back(item);
            } else {
                writer[HuedWood(hue)] = item;
            }
        }
        // Hidden by their tile data: never drawn, never picked.
        neverPicked.push_back(Item(1000 + scene, kBlock, kPx, kPy + 1, 0, 1, 0, 5));
        const std::vector<uint16_t> frame = Frame();

        int checked = 0;
        for (int i = 0; i < 6000; ++i) {  // around the scene
            const int32_t vx = 150 + static_cast<int32_t>(random() % 500);
            const int32_t vy = 100 + static_cast<int32_t>(random() % 400);
            CDrawItem* picked = PickDrawItemAtScreenPoint(vx, vy, true, false);
            for (const CItem* never : neverPicked)
                EXPECT_NE(picked, never);
            const auto found = writer.find(frame[static_cast<size_t>(vy) * kW + vx]);
            if (found == writer.end()) continue;  // background, a border, a pixel of the player
            ++checked;
            EXPECT_EQ(picked, found->second) << vx << ", " << vy;
        }
        EXPECT_GT(checked, 200);

        // Over bare land without map tiles: nothing; with them: the land.
        const int32_t bareX = 5;
        const int32_t bareY = kH - 5;
        EXPECT_EQ(PickDrawItemAtScreenPoint(bareX, bareY, true, false), nullptr);
        CDrawItem* land = PickDrawItemAtScreenPoint(bareX, bareY, false, false);
        if (land != nullptr) {
            EXPECT_TRUE(land->IsMapTile());
        }
        ClearWorld();
        g_inCircle.clear();
        g_player->Place();
    }
}

TEST_F(SceneTest, PickingSkipsBigMobPiecesSoTheOwnerAnswersFromItsOwnCell) {
    CMobile* owner = Mobile(0x100, 400, kPx + 2, kPy + 2, 3);
    const WorldRect figure = owner->screenRect;
    const int32_t middle = (figure.left + figure.right) / 2;
    // The whole figure again as a piece filed one diagonal step lower, as a tall figure's lower part is.
    auto* piece = new CBigMobComponent(kPx + 3, kPy + 3, figure.top, figure.bottom, owner);
    owner->pieceList.push_back(piece);
    piece->Place();
    // Between the owner's cell and the piece's, an item over the figure's left half; in front of the
    // piece's cell, one over its top rows.
    CItem* between = Item(1, kDiamond, kPx + 3, kPy + 2);
    between->screenRect = WorldRect{figure.left, figure.top, middle, figure.bottom};
    CItem* front = Item(2, kDiamond, kPx + 4, kPy + 4);
    front->screenRect = WorldRect{figure.left, figure.top, figure.right, figure.top + 5};
    struct Case {
        const char* name;
        int32_t wx, wy;
        const CDrawItem* picked;
    } const cases[] = {
        {"the figure alone: its owner", middle + 2, figure.top + 10, owner},
        {"an item between the owner's cell and the piece's", figure.left + 1, figure.top + 10, between},
        {"an item in front of the piece", middle + 2, figure.top + 2, front},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PickDrawItemAtScreenPoint(VX(c.wx), VY(c.wy), true, true), c.picked);
    }
}

TEST_F(SceneTest, AnItemCrossingTheClipIsDrawnOnlyInsideIt) {
    CItem* box = Item(1, kWoodBox, kPx + 3, kPy - 3);
    const int32_t left = VX(box->screenRect.left);
    const int32_t top = VY(box->screenRect.top);
    const int32_t right = VX(box->screenRect.right);
    const int32_t bottom = VY(box->screenRect.bottom);
    const int32_t midX = (left + right) / 2;
    const int32_t midY = (top + bottom) / 2;
    struct Case {
        const char* what;
        ClipRect clip;
    } const cases[] = {
        {"cut on the left", {midX, 0, kW, kH}},
        {"cut at the top", {0, midY, kW, kH}},
        {"cut on the right", {0, 0, midX, kH}},
        {"cut at the bottom", {0, 0, kW, midY}},
        {"inside, touching every edge", {left, top, right, bottom}},
    };
    uint16_t* const savedBits = GetDrawTargetBits();
    const int savedPitch = GetDrawTargetPitch();
    std::vector<uint16_t> target;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        target.assign(static_cast<size_t>(kW) * kH, 0);
        SetDrawTarget(target.data(), kW);
        box->Draw(c.clip);
        SetDrawTarget(savedBits, savedPitch);
        int inside = 0;
        int outside = 0;
        for (int32_t y = top; y < bottom; ++y) {
            for (int32_t x = left; x < right; ++x) {
                if (target[static_cast<size_t>(y) * kW + x] == 0) continue;
                const bool in = x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
                ++(in ? inside : outside);
            }
        }
        EXPECT_GT(inside, 0);
        EXPECT_EQ(outside, 0);
    }
}

TEST_F(SceneTest, WornItemsPickTheirWearerAndAPilesCopyItsItem) {
    CMobile* dressed = Mobile(0x100, 400, kPx + 2, kPy + 2, 3);
    Wear(dressed, 1, kCloak, 20);
    CItem* pile = Item(2, kBlock, kPx - 3, kPy + 3, 0, 5);
    Frame();
    // The cloak (30 wide) reaches past the body (26 wide) at its sides.
    const int32_t centreX = (kPx + 2 + FacetExtent - kPy - 2) * 22;
    const int32_t anchor = dressed->anchorLine;
    EXPECT_EQ(PickDrawItemAtScreenPoint(VX(centreX - 14), VY(anchor - 20), true, false), dressed);
    // The pile's copy lies 5 pixels right and down: its bottom-right corner is the copy's alone.
    EXPECT_EQ(PickDrawItemAtScreenPoint(VX(pile->screenRect.right - 2), VY(pile->screenRect.bottom - 2), true,
                                        false),
              pile);
    // Map tiles and the frontmost land tile under a point.
    EXPECT_EQ(PickDrawItemAtScreenPoint(VX(pile->screenRect.right + 60), VY(pile->screenRect.bottom + 60),
                                        true, false),
              nullptr);
}

}  // namespace

namespace {

// A human on the sample seat (4634, whose definition allows facings 0, 2 and 6) sits on it; bodies outside
// 400-1999, a mounted one, one in war mode and one beside the seat do not.
TEST_F(SceneTest, HumansOnASeatSitAndNoOthers) {
    DestroyAnimationManager();  // a fresh asset system on this install, for the seat's definition
    GetAnimationManager();
    CItem* seat = Item(90, 4634, kPx + 2, kPy);
    ASSERT_EQ(GetSeatDefinitionId(*seat), 4634u);
    EXPECT_EQ(GetSeatDefinitionId(*Item(91, kDiamond, kPx + 3, kPy)), 0u);

    CMobile* sitter = Mobile(0x120, 400, kPx + 2, kPy, 1);
    EXPECT_EQ(FindSeatUnder(*sitter), seat);
    EXPECT_EQ(LookupAnimFrame(1), 2) << "facing 1 turns to the nearest allowed facing, the later one first";
    EXPECT_EQ(LookupAnimFrame(4), 6);
    EXPECT_EQ(LookupAnimFrame(7), 0);

    for (const uint16_t body : {399, 2000}) {
        CMobile* other = Mobile(0x121, body, kPx + 2, kPy, 1);
        EXPECT_EQ(FindSeatUnder(*other), nullptr) << body;
    }
    sitter->warMode = 1;
    EXPECT_EQ(FindSeatUnder(*sitter), nullptr) << "war mode";
    sitter->warMode = 0;
    Wear(sitter, 92, kMountItem, CMobile::kMountLayer);
    EXPECT_EQ(FindSeatUnder(*sitter), nullptr) << "mounted";
    CMobile* beside = Mobile(0x122, 400, kPx + 3, kPy, 1);
    EXPECT_EQ(FindSeatUnder(*beside), nullptr) << "beside the seat";
    DestroyAnimationManager();
}

}  // namespace

namespace {

// A dressed figure, a mobile or the player, on each seat facing each way: it sits and is drawn, its own hue
// colours it, and every pixel it drew picks it.
TEST_F(SceneTest, ADressedFigureOnASeatIsDrawnTakesItsHueAndPicksAsItself) {
    DestroyAnimationManager();  // a fresh asset system on this install, for the seats' definitions
    GetAnimationManager();
    SitFiguresOnSeats();
    const struct {
        uint16_t seat;
        uint8_t facing;
        bool player;
    } cases[] = {
        {4634, 0, false},  {4634, 2, false},  {4634, 4, false},  {4634, 6, false},
        {11749, 0, false}, {11749, 2, false}, {11749, 4, false}, {11749, 6, false},
        {4634, 0, true},   {4634, 2, true},   {4634, 4, true},   {4634, 6, true},
        {11749, 0, true},  {11749, 2, true},  {11749, 4, true},  {11749, 6, true},
    };
    Wear(g_player, 300, kShirt, 5, 60);
    Wear(g_player, 301, kCloak, 20);
    uint32_t n = 400;
    int32_t cell = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "seat " << c.seat << ", facing " << int(c.facing)
                                        << (c.player ? ", the player" : ", a mobile"));
        // Each case on a cell of its own, two rows of eight cells 88 pixels apart around the player's tile.
        const int32_t k = 2 * (cell % 8) - 8;
        const int32_t row = 2 * (cell++ / 8);
        const int32_t x = kPx + k + row;
        const int32_t y = kPy - k + row;
        const auto centre = [&] { ViewCorner = WorldPoint{(FacetExtent + x - y) * 22 - kW / 2, (x + y) * 22 - kH / 2}; };
        CItem* seat = Item(n++, c.seat, x, y);
        centre();
        const std::vector<uint16_t> bare = Frame();

        CMobile* figure = nullptr;
        if (c.player) {
            PutPlayerAt(x, y);
            g_player->direction = c.facing;
            g_player->hue = g_player->drawHue = 33;
            g_player->Place();
            figure = g_player;
        } else {
            figure = Mobile(0x130 + n, 400, x, y, c.facing, 33);
            Wear(figure, n++, kShirt, 5, 60);
            Wear(figure, n++, kCloak, 20);
        }
        ASSERT_EQ(FindSeatUnder(*figure), seat);
        centre();
        const std::vector<uint16_t> seated = Frame();
        figure->hue = figure->drawHue = 90;
        const std::vector<uint16_t> rehued = Frame();

        int drawn = 0;
        int picked = 0;
        int rehuedPixels = 0;
        const WorldRect rect = figure->screenRect;
        for (int32_t wy = rect.top; wy < rect.bottom; ++wy) {
            for (int32_t wx = rect.left; wx < rect.right; ++wx) {
                const int32_t vx = VX(wx);
                const int32_t vy = VY(wy);
                if (vx < 0 || vy < 0 || vx >= kW || vy >= kH) continue;
                const size_t at = static_cast<size_t>(vy) * kW + static_cast<size_t>(vx);
                if (seated[at] == bare[at]) continue;
                ++drawn;
                if (rehued[at] != seated[at]) ++rehuedPixels;
                if (drawn % 7 == 0) picked += PickDrawItemAtScreenPoint(vx, vy, true, false) == figure ? 1 : 0;
            }
        }
        EXPECT_GT(drawn, 200) << "the figure is drawn";
        EXPECT_EQ(picked, drawn / 7) << "every pixel it drew (each seventh tried) picks it";
        EXPECT_GT(rehuedPixels, 100) << "its hue colours it";
        if (c.player) {
            g_player->hue = g_player->drawHue = 0;
            PutPlayerAt(kPx, kPy);
        }
    }
    DestroyAnimationManager();
}

}  // namespace

namespace {

// Facing 0 or 6 a sitter sits with its back to the viewer's side of the chair, so the chair's near half is
// drawn again over it: facing 0 the part left of the chair's middle and 3 pixels past it, facing 6 the part
// right of 3 pixels before the middle, whatever the seat's draw flag (the sample chair's is clear). The
// bench (whose draw flag is set) and every other facing leave the sitter whole over the seat.
TEST_F(SceneTest, TheChairsNearHalfIsDrawnOverItsSitterFacingZeroOrSix) {
    DestroyAnimationManager();  // a fresh asset system on this install, for the seats' definitions
    GetAnimationManager();
    SitFiguresOnSeats();
    enum class Over { None, LeftOfCut, RightOfCut };
    const struct {
        uint16_t seat;
        uint8_t facing;
        bool player;
        Over over;
        int32_t cut;  // from the seat's middle
    } cases[] = {
        {4634, 0, false, Over::LeftOfCut, 3}, {4634, 6, false, Over::RightOfCut, -3},
        {4634, 0, true, Over::LeftOfCut, 3},  {4634, 2, false, Over::None, 0},
        {11749, 0, false, Over::None, 0},     {11749, 6, false, Over::None, 0},
    };
    uint32_t n = 500;
    int32_t cell = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "seat " << c.seat << ", facing " << int(c.facing)
                                        << (c.player ? ", the player" : ", a mobile"));
        // Each case on a cell of its own, at least 88 pixels from the others and from the player's tile.
        constexpr int32_t kColumns[] = {-8, -4, 4, 8};
        const int32_t sum = kPx + kPy + 6 * (cell / 4);
        const int32_t x = (sum + kColumns[cell % 4]) / 2;
        const int32_t y = (sum - kColumns[cell % 4]) / 2;
        ++cell;
        ViewCorner = WorldPoint{(FacetExtent + x - y) * 22 - kW / 2, (x + y) * 22 - kH / 2};
        const std::vector<uint16_t> ground = Frame();
        CItem* seat = Item(n++, c.seat, x, y);
        const std::vector<uint16_t> bare = Frame();

        CMobile* figure = nullptr;
        if (c.player) {
            PutPlayerAt(x, y);
            g_player->direction = c.facing;
            g_player->Place();
            figure = g_player;
        } else {
            figure = Mobile(0x140 + n, 400, x, y, c.facing, 33);
        }
        Wear(figure, n++, kShirt, 5, 60);
        Wear(figure, n++, kCloak, 20);
        ViewCorner = WorldPoint{(FacetExtent + x - y) * 22 - kW / 2, (x + y) * 22 - kH / 2};
        ASSERT_EQ(FindSeatUnder(*figure), seat);
        const std::vector<uint16_t> seated = Frame();

        // The seat's pixels that the figure covers: the seat's where it is drawn again, the figure's elsewhere.
        const WorldRect& rect = seat->screenRect;
        const int32_t cut = VX(rect.left + ((rect.right - rect.left) >> 1)) + c.cut;
        int seatOver = 0;
        int figureOver = 0;
        int wrongSide = 0;
        ASSERT_EQ(FindSeatUnder(*figure), seat);  // the seat of the hit tests below
        for (int32_t vy = std::max(VY(rect.top), 0); vy < std::min(VY(rect.bottom), kH); ++vy) {
            for (int32_t vx = std::max(VX(rect.left), 0); vx < std::min(VX(rect.right), kW); ++vx) {
                const size_t at = static_cast<size_t>(vy) * kW + static_cast<size_t>(vx);
                if (bare[at] == ground[at]) continue;  // not the seat's
                if (SeatedFigureHitTest(*figure, vx + ViewCorner.x, vy + ViewCorner.y) == 0) continue;
                const bool showsSeat = seated[at] == bare[at];
                const bool redrawn = (c.over == Over::LeftOfCut && vx < cut) || (c.over == Over::RightOfCut && vx >= cut);
                (showsSeat ? seatOver : figureOver) += 1;
                if (showsSeat != redrawn) ++wrongSide;
            }
        }
        EXPECT_GT(figureOver, 40) << "the figure covers the seat";
        EXPECT_EQ(wrongSide, 0) << "seat pixels over the figure exactly on the seat's near side of the cut";
        if (c.over == Over::None)
            EXPECT_EQ(seatOver, 0);
        else
            EXPECT_GT(seatOver, 20) << "the near half is drawn over the figure";
    }
    DestroyAnimationManager();
}

}  // namespace
