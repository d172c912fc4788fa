// Tests of the drawing rules that need no pictures: land lights and triangles, drawing modes, animation
// groups, mount actions, layer orders, notoriety hues, roofs, the level cut, hidden tests and land picks.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <vector>

#include "assets/legacy/body_types.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "render/frame_drawing.h"
#include "render/spans.h"
#include "support/test_support.h"
#include "world/animation_groups.h"
#include "world/cell_grid.h"
#include "world/corpse.h"
#include "world/cut_away.h"
#include "world/graphic_classes.h"
#include "world/land_draw.h"
#include "world/land_tile.h"
#include "world/mobile.h"
#include "world/mobile_draw.h"
#include "world/object_draw.h"
#include "world/picking.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_object.h"
#include "world/world_objects.h"
#include "world/world_options.h"
#include "world/world_view.h"
#include "world_draw_harness.h"
#include "world_fixture.h"

namespace {

namespace fs = std::filesystem;
using WorldTest::WorldFixture;

// Item serials are this value with a small number or-ed in, while the mobiles of these tests use
// 1, 2 and 3, so the two kinds cannot collide.
constexpr uint32_t kItem = 0x40000000;

// Bodies of the table these tests load.
constexpr int32_t kMonster = 10;
constexpr int32_t kAnimal = 200;
// Bodies 200, 201 and 202 are all animals, but the table gives them different flags, which show in
// the mount actions: action 27 becomes 5 for body 200 and 2 for body 201, and action 23 becomes 0
// for 200 and 22 for 202.
constexpr int32_t kAnimal4000 = 201;
constexpr int32_t kAnimal10000 = 202;
constexpr int32_t kHuman = 400;
constexpr int32_t kHuman2 = 401;

}  // namespace

/// The body type table of this program, read once from a "mobtypes.txt" of its own.
void LoadDrawBodyTypes() {
    // The flag is set before the load, so a load that fails is reported once and is not tried
    // again by each later test.
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    TestSupport::TempDir dir;
    const fs::path saved = fs::current_path();
    // The table is looked for in the working directory, so the move into the temporary folder has
    // to come before FileManager::init.
    fs::current_path(dir.Path());
    dir.WriteFile("mobtypes.txt", Fuzz::kDrawBodyTypes);  // the table of the drawing fuzz harness
    SetCommandLineArgs({"client"});
    // A manager left running by an earlier test is closed first, so that init starts afresh in
    // this folder.
    FileManager::shutdown();
    FileManager::init();
    ASSERT_TRUE(GetMobileTypeTable().Load());
    // The manager closes before the folder goes away at the end of the function; the table itself
    // stays loaded for the tests.
    FileManager::shutdown();
    fs::current_path(saved);
}

namespace {

// ---- Land ----

/// The lights of the middle tile of a 3 x 3 block whose corner heights follow h(x, y) (tile (x, y) has
/// corners top (x, y), right (x + 1, y), bottom (x + 1, y + 1), left (x, y + 1)).
template <typename Height>
std::vector<int32_t> LightsOf(Height h) {
    // One row for each tile, indexed row * 3 + column, so the middle tile (1, 1) is entry 4 with
    // its eight neighbours around it.
    int8_t corners[9][4];
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const int x = column;
            const int y = row;
            int8_t* c = corners[row * 3 + column];
            // Neighbours must agree on the corners they share: the right corner of tile (0, 0) and
            // the top corner of tile (1, 0) are both h(1, 0). Coordinates run from 0 to 3, so a
            // slope of 2 a tile stays within -6 to 6 and fits int8_t.
            c[0] = static_cast<int8_t>(h(x, y));
            c[1] = static_cast<int8_t>(h(x + 1, y));
            c[2] = static_cast<int8_t>(h(x + 1, y + 1));
            c[3] = static_cast<int8_t>(h(x, y + 1));
        }
    int32_t lights[4] = {};
    ComputeCornerLights(corners, lights);
    return {lights[0], lights[1], lights[2], lights[3]};
}

// Every case is a plane, so the four corners of the middle tile must get the same light. Tilting
// along x moves the flat light of 5 by 3 either way, to 2 or 8. Rising along y gives 11, and
// falling along y gives a small negative value that integer division cuts to 0, not down to -1.
TEST(LandLight, SlopesLightTheirCornersByTheFixedLightDirection) {
    const struct {
        const char* name;
        int (*h)(int, int);
        int32_t light;
    } cases[] = {
        {"flat", [](int, int) { return 0; }, 5},
        {"rising toward +x", [](int x, int) { return 2 * x; }, 2},
        {"falling toward +x", [](int x, int) { return -2 * x; }, 8},
        {"rising toward +y", [](int, int y) { return 2 * y; }, 11},
        {"falling toward +y (-169 / 1000 truncates)", [](int, int y) { return -2 * y; }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LightsOf(c.h), (std::vector<int32_t>{c.light, c.light, c.light, c.light}));
    }
}

// Corners count top 0, right 1, bottom 2, left 3. In the first case both diagonals differ by 2,
// and the tie goes to top-bottom. In the second, top-bottom differs by 6 and left-right by 0, so
// left-right splits. The highest corner is given as a corner number, not as a place in the
// triangle: {1, 2, 3} with heights 0, 6, 0 answers 2. Among equal heights the first listed wins,
// as in {0, 1, 3}, all at 0, which answers 0.
TEST(LandLight, TheFlatterDiagonalSplitsTheTileAndEachTriangleKnowsItsHighestCorner) {
    const struct {
        int8_t corners[4];
        std::vector<int32_t> a;
        std::vector<int32_t> b;
        int32_t highA;
        int32_t highB;
    } cases[] = {
        {{0, 2, 2, 0}, {0, 1, 2}, {2, 3, 0}, 1, 2},  // top-bottom
        {{0, 0, 6, 0}, {0, 1, 3}, {1, 2, 3}, 0, 2},  // left-right
    };
    for (const auto& c : cases) {
        int32_t a[3] = {};
        int32_t b[3] = {};
        // No corner is numbered -1, so a result that was not written fails the comparison.
        int32_t highA = -1;
        int32_t highB = -1;
        ComputeTriangleSplit(c.corners, a, b, &highA, &highB);
        EXPECT_EQ(std::vector<int32_t>(a, a + 3), c.a);
        EXPECT_EQ(std::vector<int32_t>(b, b + 3), c.b);
        EXPECT_EQ(highA, c.highA);
        EXPECT_EQ(highB, c.highB);
    }
}

TEST(LandPick, TheDiamondOfA44By44BoxHoldsExactlyALandRecordsPixels) {
    const struct {
        int dx;
        int dy;
        bool hit;
    } points[] = {{21, 0, true}, {0, 21, true},  {43, 22, true},
                  {0, 0, false}, {20, 0, false}, {23, 0, false}};
    for (const auto& p : points)
        EXPECT_EQ(IsInLandDiamond(p.dx, p.dy), p.hit) << p.dx << ", " << p.dy;
    // Row 0 holds the two pixels 21 and 22, and the rows widen by 2 up to 44 and narrow again: 2 *
    // (2 + 4 + ... + 44) = 2 * 506 = 1012.
    int count = 0;
    for (int dy = 0; dy < 44; ++dy)
        for (int dx = 0; dx < 44; ++dx)
            count += IsInLandDiamond(dx, dy) ? 1 : 0;
    EXPECT_EQ(count, 1012);
    // Positions outside the box must miss too, as one column to the left or one row below.
    EXPECT_FALSE(IsInLandDiamond(-1, 21));
    EXPECT_FALSE(IsInLandDiamond(21, 44));
}

// ---- Modes ----

TEST(ObjDrawMode, TileFlagsHueStateAndBloodGiveTheModeAndItsSpan) {
    // Both blood options are globals of the program, so they are saved here and put back at the
    // end for the tests that follow.
    const bool savedCensor = CensorBlood;
    const bool savedOmit = OmitBlood;
    struct Case {
        const char* name;
        ObjDrawState state;
        bool omitBlood;
        uint64_t mode;
        SpanFunction span;
    };
    // Fields that are not set here, such as drawFlags, keep their defaults, so each case differs
    // just in what its row names.
    const auto st = [](uint64_t flags, uint16_t hue, bool grey, bool highlighted, int32_t graphic) {
        ObjDrawState s;
        s.tileFlags = flags;
        s.hue = hue;
        s.grey = grey;
        s.highlighted = highlighted;
        s.tileGraphic = graphic;
        return s;
    };
    // The rows show which rule wins. A hue adds 0x2 to the tile's own bits, so 0x40000 with hue 33
    // gives 0x40002. Grey first clears the tile bits, so 0x40000 gives a bare 0x2. Under
    // OmitBlood, unhued blood of the short list gets 0x10 and other blood 0x20, which has no span
    // and so is not drawn; a hue takes precedence over that.
    const Case cases[] = {
        {"translucent foliage: faint", st(0x20008, 0, false, false, 1), false, 0x20008, Blend25Span},
        {"partial hue", st(0x40000, 33, false, false, 1), false, 0x40002, PartialHueTransparentSpan},
        {"partial hue, translucent", st(0x40008, 33, false, false, 1), false, 0x4000A,
         PartialHueBlend75TransparentSpan},
        {"greyed: tile bits dropped, then hued", st(0x40000, 995, true, false, 1), false, 0x2,
         HueTransparentSpan},
        {"out of range only: mode kept", st(0x40000, 995, false, false, 1), false, 0x40002,
         PartialHueTransparentSpan},
        {"highlighted at hue 0", st(0, 0, false, true, 1), false, 0x2, HueTransparentSpan},
        {"translucent", st(0x8, 0, false, false, 1), false, 0x8, Blend75TransparentSpan},
        {"plain", st(0, 0, false, false, 1), false, 0, CopySpanTransparent},
        {"short-list blood under OmitBlood", st(0, 0, false, false, 3616), true, 0x10, BloodCensorSpan},
        {"other blood under OmitBlood: left out", st(0, 0, false, false, 4650), true, 0x20, nullptr},
        {"hued blood keeps its hue", st(0, 5, false, false, 4650), true, 0x2, HueTransparentSpan},
    };
    // With CensorBlood off, the blood rows depend on OmitBlood alone, which each case sets for
    // itself.
    CensorBlood = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OmitBlood = c.omitBlood;
        const uint64_t mode = ComputeObjDrawMode(c.state);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(SpanForDrawMode(mode), c.span);
    }
    // Translucency alone is not faint; here it takes the foliage bit 0x20000 together with 0x8.
    EXPECT_TRUE(IsFaintDrawMode(0x20008));
    EXPECT_FALSE(IsFaintDrawMode(0x8));
    // A draw flag adds its bits: 0x4 is never drawn.
    ObjDrawState notDrawn = st(0, 0, false, false, 1);
    notDrawn.drawFlags = 0x4;
    EXPECT_EQ(ComputeObjDrawMode(notDrawn), 0x4u);
    CensorBlood = savedCensor;
    OmitBlood = savedOmit;
}

TEST(GraphicClasses, GoreAndBloodListsByTheirRanges) {
    // The numbers sit at the edges of the ranges: 6942 is in and 6943 is out, 7408 is in and 7409
    // is out.
    for (int32_t g : {6941, 6942, 7389, 7408, 7583, 7588, 7597, 7602})
        EXPECT_TRUE(IsGoreGraphicNumber(g)) << g;
    for (int32_t g : {6940, 6943, 7409, 7589, 7603})
        EXPECT_FALSE(IsGoreGraphicNumber(g)) << g;
    // The listed numbers and the gore numbers meet without overlapping here: 7582 is listed but
    // 7583 is not, and 7583 is gore.
    for (int32_t g : {3616, 3618, 3619, 4650, 5701, 6270, 7442, 7582})
        EXPECT_TRUE(IsListedGraphicNumber(g)) << g;
    for (int32_t g : {3617, 4386, 7443, 7583})
        EXPECT_FALSE(IsListedGraphicNumber(g)) << g;
    // The short list is narrower than the other one: 4650 is listed yet not short-listed, which is
    // why the mode test expects 0x20 for it and 0x10 for 3616.
    EXPECT_TRUE(IsShortListedGraphic(7575));
    EXPECT_FALSE(IsShortListedGraphic(7574));
    EXPECT_FALSE(IsShortListedGraphic(4650));
}

// ---- Tables of figures ----

TEST(LayerOrders, DirectionThreeDrawsTheCloakFirstAndEveryTableReadsTheLowThreeBits) {
    const uint32_t* three = GetLayerOrder(LayerOrder::Normal, 3);
    EXPECT_EQ(three[0], 25u);  // the mount, drawn apart
    EXPECT_EQ(three[1], 20u);
    // The pointers are compared, not the contents: 0x83 & 7 is 3, so both calls must land on the
    // same row of the table.
    EXPECT_EQ(GetLayerOrder(LayerOrder::Normal, 0x83), three);  // the running bit
    EXPECT_EQ(GetLayerOrder(LayerOrder::R5, 0xFF), GetLayerOrder(LayerOrder::R5, 7));
    // In the R20 order layer 20 moves from position 1 to position 15 for direction 3.
    EXPECT_EQ(GetLayerOrder(LayerOrder::R20, 3)[15], 20u);
    const uint32_t* cloakFour = GetLayerOrder(LayerOrder::R20, 4);
    // For direction 4 the R20 table has a row with the same content as the normal one, so the
    // elements are compared.
    EXPECT_TRUE(std::equal(cloakFour, cloakFour + kLayerOrderPositions, GetLayerOrder(LayerOrder::Normal, 4)));
    EXPECT_EQ(DirectionColumn(0x83), DirectionColumn(3));
    EXPECT_TRUE(IsMirroredDirection(0x82));
    EXPECT_FALSE(IsMirroredDirection(0x83));

    const struct {
        int32_t l5, l13, l20;
        bool r5, r13;
        LayerOrder order;
    } choices[] = {
        {1413, 921, 1523, true, true, LayerOrder::R20}, {1413, 921, 0, true, true, LayerOrder::R5},
        {1413, 921, 0, false, true, LayerOrder::R13},   {1413, 925, 0, false, false, LayerOrder::Normal},
        {0, 926, 0, true, true, LayerOrder::Normal},    {0, 0, 1522, true, true, LayerOrder::Normal},
    };
    // The checks run in the order l20, l5, l13. 1523 in l20 wins over both others; without it 1413
    // in l5 counts if r5 is set, and then 921 in l13 if r13 is set. Numbers such as 926 or 1522
    // choose nothing even with the flags set, which leaves the normal order.
    for (const auto& c : choices)
        EXPECT_EQ(ChooseLayerOrder(c.l5, c.l13, c.l20, c.r5, c.r13), c.order)
            << c.l5 << " " << c.l13 << " " << c.l20;
}

// Fixture for the rules that need a world. The tests count on the player standing at (1000, 1000)
// at height 0, and they place objects around that point before they ask for the roof height, the
// level cut or whether something is hidden.
class DrawRulesTest : public WorldFixture {
protected:
    void SetUp() override {
        // The table is loaded before the base fixture sets up, because the load shuts the
        // FileManager down and changes the working directory for a while.
        LoadDrawBodyTypes();
        WorldFixture::SetUp();
        // The cut-away state outlives a test, so it is cleared before each one as well as after
        // it; a leftover roof or level cut would hide objects of the next test.
        ResetCutAwayState();
    }
    void TearDown() override {
        // Puts the default random source back in case a test had set its own.
        SetAnimationRandomSource(nullptr);
        ResetCutAwayState();
        WorldFixture::TearDown();
    }
    // UpdateWorldObject hands back a CItem pointer, and the cast holds only if the object really
    // is a mobile, so the serial has to be one of the mobile range and not one with kItem in it.
    static CMobile* MakeMobile(uint32_t serial, uint16_t body, int32_t x = 1002, int32_t y = 1000,
                               int8_t z = 0) {
        CItem* object = UpdateWorldObject(serial, body, 0, 0, x, y, z, 0, 0, 0, 0, 0, 0);
        EXPECT_TRUE(object != nullptr && object->IsMobile());
        return static_cast<CMobile*>(object);
    }
    static CItem* MakeItem(uint32_t serial, uint16_t graphic, int32_t x, int32_t y, int8_t z) {
        CItem* item = UpdateWorldObject(serial, graphic, 0, 1, x, y, z, 0, 0, 0, 0, 0, 0);
        EXPECT_NE(item, nullptr);
        return item;
    }
};

// The expected groups add up as the start of the body, plus 5 for each action, plus the column of
// the direction. Body 401 starts at 35000 + 175 = 35175; standing in peace is action 4 and
// direction 2 is column 1, so 35175 + 20 + 1 = 35196. Animal 200 starts at 22000; action 1 and
// direction 0, column 3, give 22008. Monster 10 starts at 10 * 110 = 1100, and direction 7, column
// 4, gives 1104.
TEST_F(DrawRulesTest, AnimationGroupsByTypeStateAndFlags) {
    CMobile* standing401 = MakeMobile(1, kHuman2);
    // These two fields decide the action when no frame is given: standing and not at war makes a
    // human take action 4.
    standing401->standing = 1;
    standing401->warMode = 0;
    CMobile* walking = MakeMobile(2, kAnimal);
    walking->standing = 0;

    struct Case {
        const char* name;
        int32_t body;
        int32_t direction;
        int32_t frame;
        int32_t action;
        bool moving;
        const CMobile* mobile;
        int64_t group;
        int32_t action2;
        int32_t frameIndex;
    };
    // A frame of -1 leaves the action to be chosen from the mobile's state. A -1 in either of the
    // last two columns means that the value is not checked.
    const Case cases[] = {
        {"HUMAN 400, direction 3, action 0", kHuman, 3, 0, 0, false, nullptr, 35000, 0, 0},
        {"HUMAN 401 standing in peace", kHuman2, 2, -1, 0, false, standing401, 35196, 4, 0},
        {"ANIMAL not standing, running", kAnimal, 0, -1, 0, true, walking, 22008, 1, -1},
        {"MONSTER, explicit 0", kMonster, 7, 0, 0, false, nullptr, 1104, 0, 0},
        {"explicit 40 on HUMAN: action 0, frame 0", kHuman, 3, 4, 40, false, nullptr, 35000, -1, 0},
        {"direction with the running bit", kHuman, 0x83, 0, 0, false, nullptr, 35000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SelectAnimationGroup takes the action by reference and writes back the one it used, so
        // it gets a copy and the case stays unchanged.
        int32_t action = c.action;
        const AnimationChoice choice =
            SelectAnimationGroup(c.body, c.direction, 0, c.frame, action, 0, c.moving, c.mobile);
        EXPECT_EQ(choice.group, c.group);
        if (c.action2 >= 0) {
            EXPECT_EQ(action, c.action2);
        }
        if (c.frameIndex >= 0) {
            EXPECT_EQ(choice.frameIndex, c.frameIndex);
        }
    }
    // The walking animal cycles through 5 frames.
    int32_t action = 0;
    // The third argument counts the animation steps: step 7 of a 5-frame cycle is frame 7 % 5 = 2.
    EXPECT_EQ(SelectAnimationGroup(kAnimal, 0, 7, -1, action, 0, true, walking).frameIndex, 2);
    // A walking human: action 2 with empty hands, 3 with a weapon in the second hand.
    CMobile* walker = MakeMobile(3, kHuman);
    walker->standing = 0;
    // The call before this one wrote its own action into the variable, so it starts from 0 again.
    action = 0;
    SelectAnimationGroup(kHuman, 3, 0, -1, action, 0, true, walker);
    EXPECT_EQ(action, 2) << "unarmed";
    CItem* weapon = CreateWornItem(0x40000010, 0x0F5E, 0);
    ASSERT_NE(weapon, nullptr);
    // The walking action depends on what the mobile wears, so the weapon must be on layer 2 before
    // the next selection.
    ASSERT_TRUE(CMobile::Equip(weapon, walker, 2));
    action = 0;
    SelectAnimationGroup(kHuman, 3, 0, -1, action, 0, true, walker);
    EXPECT_EQ(action, 3) << "armed";
}

// The groups follow the same sum. A human's first death action is 21, so direction 4, column 1,
// gives 35000 + 105 + 1 = 35106; the running bit picks action 22 and gives 35111. The monster's is
// action 2 with column 3: 1100 + 10 + 3 = 1113.
TEST_F(DrawRulesTest, CorpsesShowTheLastFrameOfTheirDeathAction) {
    const struct {
        int32_t body;
        int32_t direction;
        int64_t group;
        int32_t frame;
    } cases[] = {
        {kHuman, 4, 35106, 5},
        {kHuman, 0x84, 35111, 5},  // running: the second death action
        {kMonster, 0, 1113, 3},
    };
    for (const auto& c : cases) {
        const AnimationChoice choice = SelectCorpseAnimationGroup(c.body, c.direction);
        EXPECT_EQ(choice.group, c.group) << c.body << " " << c.direction;
        EXPECT_EQ(choice.frameIndex, c.frame) << c.body << " " << c.direction;
    }
}

TEST_F(DrawRulesTest, BadBodyNumbersGiveGroupsOutsideTheIndexNotOverflow) {
    int32_t action = 0;
    // A HUMAN-layout body below 200 (an aliased or converted number) computes a negative group.
    const AnimationChoice low = SelectAnimationGroup(-5, 3, 0, 0, action, 0, false, nullptr);
    // Only the upper bound is fixed: a bad body must not reach the groups where the human bodies
    // begin.
    EXPECT_LT(low.group, 35000);
    action = 0;
    // Body 0 is counted from the start of the index, and with action 0 and direction 3, column 0,
    // the sum is 0.
    EXPECT_EQ(SelectAnimationGroup(0, 3, 0, 0, action, 0, false, nullptr).group, 0);
}

// The rider's action is turned into one that the mount's layout has. Riding actions 23, 24 and 25
// become 0, 1 and 2 for a plain animal, while a monster answers 23 with 13. Actions without a
// counterpart pass through, such as 12 for the animal and 3 for the monster.
TEST_F(DrawRulesTest, MountActionsFollowTheMountsType) {
    const struct {
        int32_t body;
        int32_t action;
        int32_t mount;
    } cases[] = {
        {kAnimal, 23, 0},       {kAnimal, 24, 1},      {kAnimal, 25, 2},   {kAnimal, 27, 5},
        {kAnimal4000, 27, 2},   {kAnimal, 14, 13},     {kAnimal, 12, 12},  {kAnimal10000, 23, 22},
        {kAnimal10000, 24, 24}, {kAnimal10000, 2, 25}, {kMonster, 23, 13}, {kMonster, 3, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemapMountAction(c.body, c.action), c.mount) << c.body << " " << c.action;
}

TEST_F(DrawRulesTest, NotorietyHuesKeepToTheTableAndAnyOtherValueTakesTheFirst) {
    CMobile* mobile = MakeMobile(1, kHuman);
    // Indexed by notoriety 0 to 7; 3 and 4 share hue 946.
    const int32_t hues[] = {0, 89, 63, 946, 946, 144, 34, 53};
    for (int32_t n = 0; n < 8; ++n) {
        mobile->notoriety = n;
        EXPECT_EQ(GetNotorietyHue(mobile), hues[n]) << n;
    }
    // Values on both sides of the table fall back to hue 0, except 107, which gives 53, the same
    // hue as 7.
    for (int32_t n : {-1, -99, 8, 99, 107}) {
        mobile->notoriety = n;
        EXPECT_EQ(GetNotorietyHue(mobile), n == 107 ? 53 : 0) << n;
    }
    // A missing mobile gets the first hue as well.
    EXPECT_EQ(GetNotorietyHue(nullptr), 0);
}

// ---- Roofs and the level cut ----

constexpr uint16_t kFloor = 0x500;
// The numbers mean nothing by themselves: each test gives them flags through SetTile, and the
// level cut test gives kFloor none.
constexpr uint16_t kRoof = 0x501;
constexpr uint16_t kRoofWall = 0x502;
constexpr uint16_t kTree = 0x503;

TEST_F(DrawRulesTest, AFloorOverTheHeadSetsTheRoofOnlyWhenMoreThan14Above) {
    SetTile(kFloor, kTileFlagSurface);
    CItem* floor = MakeItem(kItem | 1, kFloor, 1000, 1000, 14);
    UpdateRoofHeight();
    // 127 is the highest int8_t height and stands for no limit.
    EXPECT_EQ(GetCutAway().maxDrawZ, 127);
    // Place follows the change of height so that the cell's list is put in order for the new value
    // before the roof is looked up.
    floor->z = 15;
    floor->Place();
    UpdateRoofHeight();
    EXPECT_EQ(GetCutAway().roofZ, 15);
    // The limit is not simply one above the roof: a floor at 60 gives 60 and a roof at 24 gives
    // 24. A floor at 15 gives 16, which is 16 above the player.
    EXPECT_EQ(GetCutAway().maxDrawZ, 16);
}

TEST_F(DrawRulesTest, ARoofInFrontFloodsToItsLowestConnectedPiece) {
    SetTile(kRoof, kTileFlagRoof);
    // No piece is over the player's own tile. The search starts at the tile diagonally in front
    // and follows the roof along x, 30 to 27 to 24, since each step is within 6. The step from 24
    // to 40 is 16 and ends it.
    MakeItem(kItem | 1, kRoof, 1001, 1001, 30);
    MakeItem(kItem | 2, kRoof, 1000, 1001, 27);
    MakeItem(kItem | 3, kRoof, 999, 1001, 24);
    MakeItem(kItem | 4, kRoof, 998, 1001, 40);  // more than 6 above its neighbour: another roof
    UpdateRoofHeight();
    EXPECT_EQ(GetCutAway().roofZ, 24);
    EXPECT_EQ(GetCutAway().maxDrawZ, 24);
}

TEST_F(DrawRulesTest, RoofsHideByTheRoofRule) {
    SetTile(kFloor, kTileFlagSurface);
    SetTile(kRoof, kTileFlagRoof);
    SetTile(kRoofWall, kTileFlagRoof | kTileFlagWall);
    CItem* roof = MakeItem(kItem | 2, kRoof, 1003, 1003, 5);
    CItem* roofWall = MakeItem(kItem | 3, kRoofWall, 1003, 1004, 5);
    CItem* multiRoof = MakeItem(kItem | 4, kRoof, 1004, 1003, 40);
    // A roof with this flag is judged by its height, while one without it hides at any height once
    // there is a roof overhead.
    multiRoof->SetObjFlag1();
    EXPECT_FALSE(roof->IsHidden());  // nothing overhead
    MakeItem(kItem | 1, kFloor, 1000, 1000, 60);
    UpdateRoofHeight();
    // The heights 57 and 56 below are reckoned from this limit, so the test stops if it differs.
    ASSERT_EQ(GetCutAway().maxDrawZ, 60);
    EXPECT_TRUE(roof->IsHidden());
    // The wall flag exempts a roof piece that lies below the limit, although its neighbour at the
    // same height hides.
    EXPECT_FALSE(roofWall->IsHidden());
    // IsHidden reads the current height, so the item need not be placed again for these checks.
    multiRoof->z = 57;  // maxDrawZ - 3
    EXPECT_TRUE(multiRoof->IsHidden());
    multiRoof->z = 56;  // maxDrawZ - 4
    EXPECT_FALSE(multiRoof->IsHidden());
    multiRoof->z = 60;
    EXPECT_TRUE(multiRoof->IsHidden());  // at maxDrawZ everything is
    // The player is never cut away.
    g_player->z = 70;
    EXPECT_FALSE(g_player->IsHidden());
}

TEST_F(DrawRulesTest, TheLevelCutComesWithLandAboveTheViewCentre) {
    // The view centre's cell holds land 17 above the player at 0.
    CDrawItem* land = nullptr;
    // Walks the list of the cell for the land the fixture put there, which is taken out so that
    // the new tile is the cell's only land.
    for (CDrawItem* item = CellHead(1000, 1000); item != nullptr; item = item->nextInCell)
        if (item->IsMapTile()) land = item;
    CLandTileObj* centre = AllocLandTile(3, 1000, 1000, 17);
    if (land != nullptr) land->Unplace();
    centre->Place();
    CLandTileObj* at16 = AllocLandTile(3, 1001, 999, 16);
    CLandTileObj* at17 = AllocLandTile(3, 999, 1001, 17);
    SetTile(kFloor, 0);
    CItem* object16 = MakeItem(kItem | 1, kFloor, 1002, 1002, 16);
    CItem* object15 = MakeItem(kItem | 2, kFloor, 1002, 1003, 15);
    UpdateLevelCut();
    ASSERT_TRUE(GetCutAway().levelCut);
    // The cut lies 16 above the player at 0, and land at 17 is over it. The two kinds of object
    // treat the level differently: land hides only above 16, while an item hides from 16 on.
    EXPECT_EQ(GetCutAway().cutLevel, 16);
    at16->placed = at17->placed = 1;  // placed in the test's eyes; not filed in the grid
    EXPECT_FALSE(at16->IsHidden());
    EXPECT_TRUE(at17->IsHidden());
    EXPECT_TRUE(object16->IsHidden());
    EXPECT_FALSE(object15->IsHidden());
    // The mark is taken back before the release, because these tiles are in no cell from which
    // they could be removed.
    at16->placed = at17->placed = 0;
    at16->Release();
    at17->Release();

    // The tile leaves its cell before its height changes and is filed again afterwards, so the
    // cell's order stays right.
    centre->Unplace();
    centre->z = 16;
    centre->Place();
    UpdateLevelCut();
    // Land at exactly 16 is not high enough to bring the cut, so the item at 16 shows again.
    EXPECT_FALSE(GetCutAway().levelCut);
    EXPECT_FALSE(object16->IsHidden());

    // The start-up's world view state begins without a cut.
    centre->Unplace();
    centre->z = 17;
    centre->Place();
    UpdateLevelCut();
    ASSERT_TRUE(GetCutAway().levelCut);
    // InitWorldViewState resets these two along with the cut, so they are kept and put back for
    // the fixture.
    const WorldPoint corner = ViewCorner;
    const int32_t extent = FacetExtent;
    InitWorldViewState();
    EXPECT_FALSE(GetCutAway().levelCut);
    ViewCorner = corner;
    FacetExtent = extent;
}

TEST_F(DrawRulesTest, TreesInFrontOfThePlayerHideAsOneGroupAndOthersStay) {
    SetTile(3397, kTileFlagFoliage);
    SetTile(3398, kTileFlagFoliage);
    SetTile(kTree, kTileFlagFoliage);
    // Foliage graphics belong to numbered groups; 0 means that the graphic is in none and hides by
    // itself.
    EXPECT_EQ(FoliageGroupOf(3397), 1);
    EXPECT_EQ(FoliageGroupOf(4807), 9);
    EXPECT_EQ(FoliageGroupOf(3412), 0);
    // A lone foliage piece in front of the player and over its picture hides; one behind it stays.
    CItem* front = MakeItem(kItem | 1, kTree, 1001, 1001, 0);
    CItem* behind = MakeItem(kItem | 2, kTree, 999, 999, 0);
    const WorldRect everything{-100000, -100000, 100000, 100000};
    // The same huge rectangle for all three makes every picture overlap, so just the position
    // decides which one hides.
    front->screenRect = behind->screenRect = g_player->screenRect = everything;
    UpdateRoofHeight();
    EXPECT_TRUE(front->IsHidden());
    EXPECT_FALSE(behind->IsHidden());
    // The answer is cached: drawing does not recompute it.
    g_player->screenRect = WorldRect{0, 0, 1, 1};
    // The rectangles no longer meet, since the player's ends at 1 and this one starts at 10, but
    // the answer changes only with the next UpdateRoofHeight.
    front->screenRect = WorldRect{10, 10, 20, 20};
    EXPECT_TRUE(front->IsHidden());
    UpdateRoofHeight();
    EXPECT_FALSE(front->IsHidden());

    // Pieces of one tree: a piece beside the one over the player, as far from it as their graphics
    // differ, on the same row, hides with it; a piece of another group does not.
    CItem* trunk = MakeItem(kItem | 3, 3397, 1001, 1001, 0);
    CItem* crown = MakeItem(kItem | 4, 3398, 1002, 1000, 0);
    CItem* stranger = MakeItem(kItem | 5, 3398, 1003, 999, 0);  // two tiles away, graphics differ by 1
    // Only the trunk overlaps the player's picture, so the crown can hide only through the trunk.
    // The crown is one tile along the row with a graphic one higher, which fits; the stranger is
    // two tiles along with the same difference of one, which does not.
    trunk->screenRect = WorldRect{0, 0, 5, 5};
    crown->screenRect = WorldRect{100, 100, 110, 110};
    stranger->screenRect = WorldRect{100, 100, 110, 110};
    UpdateRoofHeight();
    EXPECT_TRUE(trunk->IsHidden());
    EXPECT_TRUE(crown->IsHidden());
    EXPECT_FALSE(stranger->IsHidden());
}

}  // namespace
