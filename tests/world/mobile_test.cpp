// Tests of mobiles and the player: the step queue and its ticks, pixel offsets, actions and idles, the
// bodies that animate in place, footsteps, equipment and mounts, notoriety, death, light and range.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "assets/asset_options.h"
#include "assets/definitions/animation_definition.h"
#include "assets/definitions/body_animation.h"
#include "assets/definitions/legacy_frame_set.h"
#include "assets/definitions/object_definition.h"
#include "assets/manager/asset_manager.h"
#include "assets/manager/resource_types.h"
#include "assets/legacy/body_types.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "base/time_source.h"
#include "render/circle_trans.h"
#include "render/display_tables.h"
#include "render/frame_drawing.h"
#include "render/light_level.h"
#include "render/render_options.h"
#include "support/definition_writer.h"
#include "support/test_support.h"
#include "world/cell_grid.h"
#include "world/corpse.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/path_search.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/update_range.h"
#include "world/walk_queue.h"
#include "world/walking.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"
#include "world_fixture.h"

namespace {

namespace fs = std::filesystem;
using WorldTest::kPlayerSerial;
using WorldTest::FacetFixture;

// Item serials in these tests are this bit combined with a small number, often the number of the
// mobile that wears the item. The bit keeps the two apart: mobile 0x700 and item 0x40000700 can be
// registered at the same time.
constexpr uint32_t kItem = 0x40000000;

// Bodies of the table the tests load, by what they are.
constexpr uint16_t kMonster = 30;
// A Flag name repeats the last column of the body's row in the table text below: 31 is "MONSTER
// 1", 34 is "ANIMAL 20", 37 is "MONSTER 8". If a row changes there, the name and the expected
// groups of the action and move tables have to change with it.
constexpr uint16_t kMonsterFlag1 = 31;
constexpr uint16_t kRepeatingMonster = 21;
constexpr uint16_t kSeaMonster = 32;
constexpr uint16_t kAnimal = 33;
constexpr uint16_t kAnimalFlag20 = 34;
constexpr uint16_t kAnimalFlag2 = 35;
constexpr uint16_t kMonsterFlag40 = 36;
constexpr uint16_t kMonsterFlag8 = 37;
constexpr uint16_t kEquipmentBody = 38;
// The table row alone does not give this body a sequence. In a plain MobileTest its sequence
// pointer is null and actions play nothing; DefinedBodyTest puts the definition and the sequence
// in the asset cache, and then the same body plays from them.
constexpr uint16_t kDefinedBody = 39;
constexpr uint16_t kDefinedBodyOnFoot = 40;  // its sequence has no mount collection
constexpr uint16_t kHuman = 400;

/// The body type table of these tests, read once from a "mobtypes.txt" of their own.
void LoadBodyTypes() {
    // The body type table belongs to the process and not to a fixture, so one read serves the
    // tests that follow. The flag is set before the work starts, so a failed read is reported once
    // and not tried again by later tests.
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    // Declared before the folder change, so the folder is deleted when the function returns, after
    // the current path has been put back at the end.
    TestSupport::TempDir dir;
    const fs::path saved = fs::current_path();
    fs::current_path(dir.Path());
    dir.WriteFile(
        "mobtypes.txt",
        "30 MONSTER 0\n31 MONSTER 1\n21 MONSTER 0\n32 SEA_MONSTER 0\n33 ANIMAL 0\n34 ANIMAL 20\n"
        "35 ANIMAL 2\n36 MONSTER 40\n37 MONSTER 8\n38 EQUIPMENT 0\n39 MONSTER 10000\n40 MONSTER 10000\n"
        "400 HUMAN 0\n"
        "401 HUMAN 0\n");
    SetCommandLineArgs({"client"});
    // The file manager is shut down first because it may still be up on another folder. The new
    // init then runs with the temporary folder as the current one, where the "mobtypes.txt" just
    // written lies.
    FileManager::shutdown();
    FileManager::init();
    ASSERT_TRUE(GetMobileTypeTable().Load());
    // The table has been read by now, so the manager can go. It must not stay up on a folder that
    // is about to be deleted.
    FileManager::shutdown();
    fs::current_path(saved);
}

// The clock stands still until a test moves it. Tests add 2001 or 15001 to get just past a limit
// of two or fifteen seconds, so a wait costs no real time.
uint32_t g_now = 100000;
uint32_t Clock() { return g_now; }
// Each draw returns this same number until a test changes it, which makes the choice of an idle
// predictable.
uint32_t g_random = 0;
uint32_t Random() { return g_random; }

// Base of the mobile tests. On top of the facet fixture it replaces the clock and the idle draw
// with values the tests set by hand, and clears the globals that would carry over from one test to
// the next: the step frame table, the flying animations option and the notoriety wording.
class MobileTest : public FacetFixture {
protected:
    void SetUp() override {
        // Runs before the base set-up because it changes the current folder and shuts the file
        // manager down. Called later, it would take the file manager away from under whatever the
        // base had prepared.
        LoadBodyTypes();
        FacetFixture::SetUp();
        savedClock_ = g_timeSource;
        g_timeSource = Clock;
        // A start well above zero lets a test write g_now - 15001 into an unsigned time without
        // wrapping around.
        g_now = 100000;
        SetIdleRandomSource(Random);
        // Cleared entries keep step lengths from leaking between tests. A test that depends on a
        // number of ticks fills in its body's entry itself, after this set-up has run.
        for (AnimInfo& info : AnimInfoTable)
            info = AnimInfo();
        FlyingAnimations = false;
        // A notoriety of 100 or more that an earlier test's mobile was given changed the wording for the run.
        g_criminalWording = true;
    }
    void TearDown() override {
        // The draw and the clock point at functions of this file, so both are taken out again
        // before the next test program part runs on them.
        SetIdleRandomSource(nullptr);
        g_timeSource = savedClock_;
        for (AnimInfo& info : AnimInfoTable)
            info = AnimInfo();
        FlyingAnimations = false;
        g_criminalWording = true;
        FacetFixture::TearDown();
    }

    /// A mobile made by a world-object update at a place near the player.
    static CMobile* Make(uint32_t serial, uint16_t body, int32_t x = 1002, int32_t y = 1000, int8_t z = 0) {
        // The update creates the object the way a server message would, and the body number makes
        // it a mobile and not an item. Using an unused serial matters: with a known one the same
        // call moves the existing mobile, as Move does.
        CItem* object = UpdateWorldObject(serial, body, 0, 0, x, y, z, 0, 0, 0, 0, 0, 0);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and do not
        // compile in a function that has a result. After a failure the caller goes on with the
        // pointer as it is.
        EXPECT_TRUE(object != nullptr && object->IsMobile());
        return static_cast<CMobile*>(object);
    }
    /// A further server position of a mobile.
    static void Move(CMobile& mobile, int32_t x, int32_t y, int32_t z, uint8_t direction) {
        // Graphic, hue and status are passed back as the mobile has them, so position and
        // direction are what the update changes. A status of 0 here, for example, would end a
        // flying or hidden state that a test had set.
        UpdateWorldObject(mobile.serial, mobile.graphic, 0, 0, x, y, static_cast<int8_t>(z), direction,
                          mobile.hue, mobile.statusFlags, 0, 0, 0);
    }

    // The time source found at set-up, put back at tear-down.
    TimeSourceFn savedClock_ = nullptr;
};

// ---- Steps ----

TEST_F(MobileTest, FourUpdatesQueueAndTheFifthJumpsThere) {
    // Updates do not move a mobile at once. They are queued as steps and StepTick takes them one
    // by one, so after four updates without a tick the queue holds 4 and x is still 1002.
    CMobile* mobile = Make(0x100, kHuman);
    for (int i = 1; i <= 4; ++i)
        Move(*mobile, 1002 + i, 1000, 0, 2);
    EXPECT_EQ(mobile->queuedSteps, 4);
    EXPECT_EQ(mobile->x, 1002) << "nothing was walked yet";
    // The queue holds four steps. A fifth update gives up on walking: the waiting steps are
    // dropped and the mobile is put on the newest position, with its height and direction, and
    // stays filed in the grid.
    Move(*mobile, 1010, 1003, 5, 3);
    EXPECT_EQ(mobile->queuedSteps, 0);
    EXPECT_EQ(mobile->x, 1010);
    EXPECT_EQ(mobile->y, 1003);
    EXPECT_EQ(mobile->z, 5);
    EXPECT_EQ(mobile->direction, 3);
    EXPECT_EQ(mobile->stepFramesLeft, 1);
    EXPECT_EQ(mobile->standing, 0);
    EXPECT_NE(mobile->placed, 0);
}

// A queued step gets frames to slide over when it leads to a neighbouring tile. A turn covers no
// distance and a jump of two tiles is no walk, so for both the tick that takes the step also
// finishes it.
TEST_F(MobileTest, ATurnInPlaceAndAJumpOfTwoTilesTakeNoFrames) {
    CMobile* mobile = Make(0x101, kHuman);
    Move(*mobile, 1002, 1000, 0, 4);
    EXPECT_EQ(mobile->queuedSteps, 1);
    EXPECT_EQ(mobile->standing, 1) << "a turn keeps the mobile standing";
    mobile->StepTick();
    EXPECT_EQ(mobile->direction, 4);
    EXPECT_EQ(mobile->stepFramesLeft, 0);
    // From x 1002 to 1004 is two tiles. The update is still queued as a step and ends the standing
    // state, but the tick puts the mobile there directly, with no offset left to run down.
    Move(*mobile, 1004, 1000, 0, 4);
    EXPECT_EQ(mobile->standing, 0);
    mobile->StepTick();
    EXPECT_EQ(mobile->x, 1004);
    EXPECT_EQ(mobile->stepFramesLeft, 0);
    EXPECT_EQ(mobile->pixelOffsetX, 0);
    // The same position and direction again queues nothing.
    Move(*mobile, 1004, 1000, 0, 4);
    EXPECT_EQ(mobile->queuedSteps, 0);
}

TEST_F(MobileTest, AStepNorthWithEightFramesStartsAt19Minus19AndEndsAtZero) {
    // The first number is the ticks of a walking step, the second those of a running one. The
    // assertions below rely on both: 7 left after the first walking tick and 3 after the first
    // running tick.
    AnimInfoTable[kHuman] = {8, 4};
    CMobile* mobile = Make(0x102, kHuman);
    Move(*mobile, 1002, 999, 0, 0);
    // The tick that takes a step from the queue moves x and y to the new tile at once and already
    // uses one of the 8 frames. The distance still to slide lives in the pixel offset: 22 * 7 / 8
    // = 19.25, cut to 19.
    mobile->StepTick();
    EXPECT_EQ(mobile->y, 999);
    EXPECT_EQ(mobile->stepStartY, 1000);
    EXPECT_EQ(mobile->stepFramesLeft, 7);
    EXPECT_EQ(mobile->pixelOffsetX, 19);
    EXPECT_EQ(mobile->pixelOffsetY, -19);
    // Seven frames are left, so seven more ticks bring the count and both offsets to exactly zero.
    // A remainder here would leave the mobile drawn beside its tile.
    for (int tick = 0; tick < 7; ++tick)
        mobile->StepTick();
    EXPECT_EQ(mobile->stepFramesLeft, 0);
    EXPECT_EQ(mobile->pixelOffsetX, 0);
    EXPECT_EQ(mobile->pixelOffsetY, 0);
    // Running takes the run ticks.
    Move(*mobile, 1003, 999, 0, 0x82);
    mobile->StepTick();
    EXPECT_EQ(mobile->running, 1);
    EXPECT_EQ(mobile->stepFramesLeft, 3);
}

TEST_F(MobileTest, MidStepAMobileIsFiledWhereItIsDrawnAfterBothTilesOfItsStep) {
    AnimInfoTable[kHuman] = {8, 4};
    // Looks for the mobile in the list of one grid cell. The grid is addressed through the
    // mobile's own cell offset, added to x and taken from y, so the lambda has to use the same
    // shift to find the cell of a tile.
    const auto filedAt = [](const CMobile& mobile, int32_t x, int32_t y) {
        for (const CDrawItem* item = CellHead(x + mobile.cellOffset, y - mobile.cellOffset); item != nullptr;
             item = item->nextInCell)
            if (item == &mobile) return true;
        return false;
    };
    struct Case {
        const char* what;
        uint8_t direction;
        int32_t toX, toY;      // from (1002, 1000)
        int32_t cellX, cellY;  // where it is filed during the step
    };
    // The expected cell takes the greater x and the greater y of the two tiles. North-east goes
    // from (1002, 1000) to (1003, 999), giving (1003, 1000), which is neither of them; south-west
    // gives (1002, 1001) in the same way. Filed there, the figure comes after both tiles while it
    // is between them.
    const Case cases[] = {
        {"north: the tile it left", 0, 1002, 999, 1002, 1000},
        {"north-east: beside both", 1, 1003, 999, 1003, 1000},
        {"east: the tile ahead", 2, 1003, 1000, 1003, 1000},
        {"south-east: the tile ahead", 3, 1003, 1001, 1003, 1001},
        {"south: the tile ahead", 4, 1002, 1001, 1002, 1001},
        {"south-west: beside both", 5, 1001, 1001, 1002, 1001},
        {"west: the tile it left", 6, 1001, 1000, 1002, 1000},
        {"north-west: the tile it left", 7, 1001, 999, 1002, 1000},
    };
    uint32_t serial = 0x140;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new mobile per row, because the rows are written from (1002, 1000), the place Make
        // uses by default.
        CMobile* mobile = Make(++serial, kHuman);
        Move(*mobile, c.toX, c.toY, 0, c.direction);
        mobile->StepTick();
        // The check on the cell means something during a step alone. With no frames left the
        // mobile would be filed on its own tile and rows such as north would fail for another
        // reason.
        ASSERT_GT(mobile->stepFramesLeft, 0);
        ASSERT_EQ(mobile->x, c.toX);
        EXPECT_TRUE(filedAt(*mobile, c.cellX, c.cellY));
        while (mobile->stepFramesLeft > 0) mobile->StepTick();
        // When the last frame has run the mobile is filed again, now under the tile it stands on.
        // If it stayed in the cell of the step, it would be sorted as if it were still moving.
        EXPECT_TRUE(filedAt(*mobile, c.toX, c.toY)) << "at rest, its own tile";
        mobile->Release();
    }
}

TEST_F(MobileTest, StepOffsetsOfTheEightDirections) {
    // With 7 of 8 frames left a straight step has 22 * 7 / 8 = 19 pixels to go on both axes. A
    // diagonal one moves along a single screen axis by 44 pixels, so 44 * 7 / 8 = 38 there and 0
    // on the other.
    const struct {
        int32_t x, y;
    } expected[8] = {{19, -19}, {38, 0}, {19, 19}, {0, 38}, {-19, 19}, {-38, 0}, {-19, -19}, {0, -38}};
    for (int32_t d = 0; d < 8; ++d) {
        int32_t x = 0;
        int32_t y = 0;
        StepPixelOffset(d, 7, 8, x, y);
        EXPECT_EQ(x, expected[d].x) << d;
        EXPECT_EQ(y, expected[d].y) << d;
    }
    int32_t x = 0;
    int32_t y = 0;
    // A body without an entry in the table can give a frame count of 0. Counting it as 1 avoids a
    // division by zero: direction 1 with 3 left gives 44 * 3 / 1 = 132.
    StepPixelOffset(1, 3, 0, x, y);
    EXPECT_EQ(x, 132) << "no frames count as one";
}

TEST_F(MobileTest, StepFramesReplaceLargeBodiesAndLengthenDrops) {
    // The frames are filed under 50 and not under 2000, so the 6 expected below shows that the
    // replaced body is the one looked up.
    AnimInfoTable[50] = {6, 3};
    AnimInfoTable[kHuman] = {5, 2};
    CMobile* large = Make(0x103, 2000);
    EXPECT_EQ(large->StepFrames(), 6);
    EXPECT_EQ(large->graphic, 50) << "bodies of 2000 and more become 50";

    CMobile* mobile = Make(0x104, kHuman, 1002, 1000, 30);
    // The height goes from 30 to 8. The drop of 22 is remembered on the mobile and makes the step
    // longer: 5 walking ticks and 4 more are 9, of which the first tick uses one and leaves 8.
    Move(*mobile, 1003, 1000, 8, 2);  // 22 down
    mobile->StepTick();
    EXPECT_EQ(mobile->zDrop, 1);
    EXPECT_EQ(mobile->zDropAmount, 22);
    EXPECT_EQ(mobile->StepFrames(), 5 + 2 * 2);
    EXPECT_EQ(mobile->stepFramesLeft, 8);
    Move(*mobile, 1004, 1000, -13, 2);  // 21 down: an ordinary step
    // Eight ticks finish the long step and the ninth takes the next one from the queue. That one
    // goes from 8 to -13, which is 21 and just under the limit, so the drop is cleared and a step
    // has 5 frames again.
    for (int i = 0; i < 9; ++i)
        mobile->StepTick();
    EXPECT_EQ(mobile->x, 1004);
    EXPECT_EQ(mobile->zDrop, 0);
    EXPECT_EQ(mobile->StepFrames(), 5);
}

// Running out of steps does not make a mobile stand. Five ticks on an unmoved clock leave it in
// its walking state, which bridges the gap between two server updates; one tick after more than
// 2000 ms puts it to rest.
TEST_F(MobileTest, AWalkerComesToRestAfterTwoSecondsWithoutSteps) {
    CMobile* mobile = Make(0x105, kHuman);
    Move(*mobile, 1003, 1000, 0, 2);
    for (int i = 0; i < 5; ++i)
        mobile->StepTick();
    EXPECT_EQ(mobile->standing, 0);
    g_now += 2001;
    mobile->StepTick();
    EXPECT_EQ(mobile->standing, 1);
    EXPECT_EQ(mobile->animationFrame, 3u);
}

TEST_F(MobileTest, AFollowedMobileOutOfReachIsSearchedForAndAFailureIsShown) {
    std::vector<std::string> lines;
    static std::vector<std::string>* shown = nullptr;
    shown = &lines;
    GetWorldBoundary().showSystemMessage.StandIn(
        [](uint16_t, uint16_t, const char* text) { shown->push_back(text); });
    StandOnGrass();
    CMobile* mobile = Make(0x106, kHuman, 1002, 1000);
    // Following is switched on by writing the player's state directly: a flag and the serial of
    // the mobile to follow. From then on, position updates of that serial are what starts a
    // search.
    g_player->followState[CPlayer::kFollowFlag] = 1;
    g_player->followState[CPlayer::kFollowedSerial] = 0x106;
    Move(*mobile, 1003, 1000, 0, 2);  // within 3 of the view centre
    EXPECT_TRUE(lines.empty());
    // With a step test that refuses, no neighbour of the start can be entered. The search ends
    // after expanding one node, no route becomes active, and the failure reaches the player as a
    // line of text.
    SetPathStepTest([](int32_t, int32_t, int32_t, int32_t, int32_t*) { return false; });
    Move(*mobile, 1005, 1000, 0, 2);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Can't get there (follow)");
    EXPECT_EQ(GetPathExpansionCount(), 1) << "walled in: the start alone was expanded";
    EXPECT_EQ(GetPathState().active, 0);
    // On open ground the route starts where the player stands, facing as it does.
    SetPathStepTest(nullptr);
    // Set to a value other than the start's default, so that the direction checked in the path
    // state can be seen to come from the player.
    g_player->direction = 6;
    Move(*mobile, 1006, 1000, 0, 2);
    EXPECT_EQ(lines.size(), 1u);
    // A reference to the live state, so the check after FreePathLists sees the route switched off
    // without asking for the state again.
    const PathState& path = GetPathState();
    EXPECT_EQ(path.active, 1);
    ASSERT_NE(path.startNode, nullptr);
    EXPECT_EQ(path.currentNode, path.startNode);
    EXPECT_EQ(path.x, g_player->x);
    EXPECT_EQ(path.y, g_player->y);
    EXPECT_EQ(path.direction, 6);
    FreePathLists();
    EXPECT_EQ(path.active, 0);
    // Releasing the followed mobile also clears the follow state. Otherwise a later object with
    // the same serial would be followed without the player having asked for it.
    mobile->Release();
    EXPECT_FALSE(IsPlayerFollowing(0x106)) << "following ends with the mobile";
}

// ---- Actions ----

struct ActionCase {
    uint16_t body;
    bool mounted;
    // The three arguments of PlayAction, in its order. Some actions choose by the sub-action, as
    // for humans with action 0, and others by the variant, as for monsters with action 0.
    int32_t action, sub, variant;
    int32_t group;  // -1: nothing plays
    // Expected actionFrameCount. Rows with group -1 write 0 here and it is not compared, since
    // nothing plays.
    int32_t frames;
};

TEST_F(MobileTest, TheLegacyActionTableByBodyTypeActionSubActionAndVariant) {
    // A negative variant is not the same as nothing to play. The monster and sea monster rows with
    // -1 and the animal row with -2 expect group 0 to be playing, while -1 in the group column
    // means that no action starts.
    const ActionCase cases[] = {
        // Monsters.
        {kMonster, false, 0, 0, 1, 5, 4},
        {kMonster, false, 0, 0, 2, 6, 4},
        {kMonster, false, 0, 0, 3, 4, 4},
        {kMonsterFlag1, false, 0, 0, 7, 12, 15},
        {kMonster, false, 0, 0, 4, 4, 4},
        {kMonster, false, 0, 0, -1, 0, 4},
        {kMonster, false, 0, 11, 0, -1, 0},
        {kMonster, false, 1, 0, 0, 16, 5},
        {kMonster, false, 2, 0, 1, 15, 5},
        {kMonster, false, 3, 0, 0, 3, 5},
        {kMonster, false, 3, 0, 1, 2, 5},
        {kMonster, false, 4, 0, 0, 10, 5},
        {kMonster, false, 5, 0, 3, 18, 5},
        {kMonster, false, 6, 0, 0, 11, 5},
        {kMonster, false, 14, 0, 0, 11, 5},
        {kMonster, false, 7, 0, 0, -1, 0},
        {kMonster, false, 8, 0, 0, 11, 5},
        {kMonster, false, 9, 0, 0, -1, 0},
        {kMonster, false, 10, 0, 0, -1, 0},
        {kMonster, false, 11, 0, 0, 12, 5},
        {kMonster, false, 12, 0, 0, -1, 0},
        {kMonster, false, 16, 0, 0, -1, 0},
        // Sea monsters.
        {kSeaMonster, false, 0, 0, 0, 5, 15},
        {kSeaMonster, false, 0, 0, 1, 6, 20},
        {kSeaMonster, false, 0, 0, -1, 0, 4},
        {kSeaMonster, false, 1, 0, 0, -1, 0},
        {kSeaMonster, false, 3, 0, 0, 8, 5},
        {kSeaMonster, false, 4, 0, 0, 7, 5},
        {kSeaMonster, false, 5, 0, 0, 17, 5},
        {kSeaMonster, false, 6, 0, 0, 5, 5},
        {kSeaMonster, false, 8, 0, 0, 3, 5},
        {kSeaMonster, false, 11, 0, 0, 5, 5},
        // Animals.
        {kAnimal, false, 0, 0, 0, 5, 5},
        {kAnimal, false, 0, 0, 1, 6, 5},
        {kAnimal, false, 3, 0, 0, 12, 5},
        {kAnimal, false, 3, 0, 1, 8, 5},
        {kAnimal, false, 4, 0, 0, 7, 5},
        {kAnimal, false, 5, 0, 2, 3, 5},
        {kAnimal, false, 5, 0, 4, 10, 5},
        {kAnimal, false, 5, 0, -2, 0, 5},
        {kAnimal, false, 6, 0, 0, 3, 5},
        {kAnimal, false, 8, 0, 0, 9, 5},
        {kAnimal, false, 11, 0, 0, 5, 5},
        {kAnimal, false, 1, 0, 0, -1, 0},
        // Humans on foot and mounted, and an equipment body like a human.
        {kHuman, false, 0, 1, 0, 18, 5},
        {kHuman, false, 0, 2, 0, 19, 5},
        {kHuman, false, 0, 3, 0, 11, 7},
        {kHuman, false, 0, 8, 0, 14, 7},
        {kHuman, false, 0, 0, 0, 31, 7},
        {kHuman, false, 0, 9, 0, 31, 7},
        {kHuman, false, 1, 0, 0, 30, 5},
        {kHuman, false, 3, 0, 1, 21, 5},
        {kHuman, false, 4, 0, 0, 20, 5},
        {kHuman, false, 5, 0, 0, 5, 5},
        {kHuman, false, 6, 0, 0, 34, 5},
        {kHuman, false, 7, 0, 1, 33, 5},
        {kHuman, false, 8, 0, 0, 33, 5},
        {kHuman, false, 11, 1, 0, 17, 5},
        {kHuman, false, 11, 0, 0, 16, 5},
        {kHuman, false, 9, 0, 0, -1, 0},
        {kHuman, true, 0, 0, 0, 29, 5},
        {kHuman, true, 0, 1, 0, 27, 5},
        {kHuman, true, 0, 2, 0, 28, 5},
        {kHuman, true, 0, 5, 0, 26, 5},
        {kHuman, true, 1, 0, 0, -1, 0},
        {kHuman, true, 3, 0, 0, 22, 5},
        {kHuman, true, 4, 0, 0, -1, 0},
        {kHuman, true, 11, 0, 0, -1, 0},
        {kEquipmentBody, false, 1, 0, 0, 30, 5},
    };
    CItem* saddle = nullptr;
    uint32_t serial = 0x200;
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "body " << c.body << (c.mounted ? " mounted" : "") << " action "
                                        << c.action << " sub " << c.sub << " variant " << c.variant);
        // A fresh mobile per row, so a row that expects nothing to play cannot pass or fail
        // because of the action of the row before it.
        CMobile* mobile = Make(++serial, c.body);
        if (c.mounted) {
            // Wearing an item on the mount layer is what makes the human count as mounted. The
            // same action then takes another group: action 0 with sub-action 1 plays 18 on foot
            // and 27 mounted.
            saddle = AllocItem(kItem | serial, 16031, 0, 0);
            ASSERT_TRUE(CMobile::Equip(saddle, mobile, CMobile::kMountLayer));
        }
        mobile->PlayAction(c.action, c.sub, c.variant);
        // Group 0 is a valid group, so the test for "plays" is zero or more and not simply
        // non-zero.
        EXPECT_EQ(mobile->actionPlaying, c.group >= 0 ? 1 : 0);
        if (c.group >= 0) {
            EXPECT_EQ(mobile->animationGroup, c.group);
            EXPECT_EQ(mobile->actionFrameCount, c.frames);
            EXPECT_EQ(mobile->actionRepeat, 0);
        }
        // The release takes the worn saddle with it and keeps the number of live mobiles small
        // over the many rows.
        mobile->Release();
    }
}

TEST_F(MobileTest, ActionsThatDependOnTheOptionTheBodyOrItsDefinitions) {
    CMobile* mobile = Make(0x300, kMonster);
    // Action 10 depends on the option. With it on, a monster plays group 20; with it off, the
    // number is turned into 9 before the lookup, and for a monster 9 plays nothing in the table
    // above.
    FlyingAnimations = true;
    mobile->PlayAction(10, 0, 0);
    EXPECT_EQ(mobile->actionNumber, 10);
    EXPECT_EQ(mobile->animationGroup, 20);
    FlyingAnimations = false;
    mobile->PlayAction(10, 0, 0);
    EXPECT_EQ(mobile->actionNumber, 9) << "without flying animations 10 is 9";
    // The repeat comes from the body: this monster repeats action 2, while the rows of the table
    // above, action 2 of another monster among them, expect no repeat.
    CMobile* repeating = Make(0x301, kRepeatingMonster);
    repeating->PlayAction(2, 0, 0);
    EXPECT_EQ(repeating->actionRepeat, 1);
    // A body of the definitions whose sequence cannot be had plays nothing (not the legacy table).
    CMobile* defined = Make(0x302, kDefinedBody);
    ASSERT_EQ(defined->sequence, nullptr);
    // A legacy monster plays group 10 for action 4. That this body plays nothing shows that a
    // missing sequence does not fall back to the table.
    defined->PlayAction(4, 1, 2);
    EXPECT_EQ(defined->actionPlaying, 0);
    // War mode plays 12 and peace 13 when the status changes.
    CMobile* fighter = Make(0x303, kHuman);
    // 0x40 is the war bit of the status. The action is played by the change of the status, so
    // setting warMode directly, as later tests do, leaves the current action alone.
    fighter->SetStatus(0x40);
    EXPECT_EQ(fighter->warMode, 1);
    EXPECT_EQ(fighter->actionNumber, 12);
    fighter->SetStatus(0);
    EXPECT_EQ(fighter->actionNumber, 13);
    fighter->graphic = 402;  // a ghost is never at war
    fighter->SetStatus(0x40);
    EXPECT_EQ(fighter->warMode, 0);
}

TEST_F(MobileTest, TheMovementAnimationAdvancesItsCounter) {
    // A legacy body only counts on: its drawing takes the group and the frame from the counter.
    CMobile* legacy = Make(0x310, kHuman);
    legacy->animationGroup = 4;
    legacy->animationFrame = 7;
    legacy->UpdateAnimation();
    EXPECT_EQ(legacy->animationFrame, 8u);
    EXPECT_EQ(legacy->animationGroup, 4);
    // So does a body of the definitions without its sequence: it keeps its group.
    CMobile* defined = Make(0x311, kDefinedBody);
    defined->animationGroup = 6;
    defined->animationFrame = 2;
    defined->UpdateAnimation();
    EXPECT_EQ(defined->animationFrame, 3u);
    EXPECT_EQ(defined->animationGroup, 6);

    // The player's frames are its walk's.
    const int32_t walkFrame = GetPlayerWalkAnimFrame();
    const uint32_t counter = g_player->animationFrame;
    g_player->UpdateAnimation();
    EXPECT_EQ(GetPlayerWalkAnimFrame(), walkFrame + 1);
    EXPECT_EQ(g_player->animationFrame, counter);
    // A mobile stepping advances through it once a tick.
    CMobile* walker = Make(0x313, kHuman);
    Move(*walker, 1003, 1000, 0, 2);
    const uint32_t before = walker->animationFrame;
    // StepTick advances the animation itself. A caller that also called UpdateAnimation on the
    // same tick would make the figure run through its frames twice as fast.
    walker->StepTick();
    EXPECT_EQ(walker->animationFrame, before + 1);
}

// An idle starts when several conditions hold together: more than 15 seconds without an update, no
// mount, at most 20 mobiles, and a draw whose remainder is 0 or 1. The number of mobiles is also
// part of the modulus, so adding a mobile to this test changes which draws hit.
TEST_F(MobileTest, AnIdleNeedsStillnessFewMobilesAndTheRightRandomNumber) {
    CMobile* human = Make(0x400, kHuman);
    CMobile* monster = Make(0x401, kMonster);
    CMobile* sea = Make(0x402, kSeaMonster);
    CMobile* animal = Make(0x403, kAnimal);
    CMobile* calm = Make(0x404, kAnimalFlag2);
    // Six mobiles with the player: e = r mod (4 x 6 + 120) = r mod 144.
    g_random = 0;
    EXPECT_FALSE(RandomIdle(*human)) << "too soon";
    g_now += 15001;
    // The draws are chosen around the modulus of 144: 144 leaves 0 and 145 leaves 1, so they pick
    // the same idles as 0 and 1. The human with 1 is the one row whose idle repeats.
    const struct {
        CMobile* mobile;
        uint32_t random;
        int32_t group, frames, repeat;
    } cases[] = {
        {human, 1, 5, 5, 1},    {human, 144, 6, 5, 0}, {monster, 145, 17, 5, 0},
        {monster, 0, 18, 5, 0}, {sea, 1, 3, 15, 0},    {sea, 0, 4, 20, 0},
        {animal, 0, 10, 3, 0},  {animal, 1, 9, 5, 0},  {calm, 0, 9, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "body " << c.mobile->graphic << " random " << c.random);
        // The human has two rows, so the action and the time of the one before are cleared first.
        // With a recent update or a playing action the second idle would be refused whatever the
        // draw.
        c.mobile->actionPlaying = 0;
        c.mobile->lastUpdate = g_now - 15001;
        g_random = c.random;
        ASSERT_TRUE(RandomIdle(*c.mobile));
        EXPECT_EQ(c.mobile->animationGroup, c.group);
        EXPECT_EQ(c.mobile->actionFrameCount, c.frames);
        EXPECT_EQ(c.mobile->actionRepeat, c.repeat);
    }
    human->lastUpdate = g_now - 15001;
    // A remainder of 2 picks no idle, although the wait is long enough and nothing is playing.
    g_random = 2;
    EXPECT_FALSE(RandomIdle(*human));
    g_random = 0;
    // The draw is back to 0, which would give an idle, so the mount alone is the reason for the
    // refusal.
    human->mounted = 1;
    EXPECT_FALSE(RandomIdle(*human));
    human->mounted = 0;
    // Sixteen more humans and the six already there make 22. The draw stays 0, which leaves 0
    // whatever the modulus has become, so the refusal comes from the number of mobiles.
    for (uint32_t s = 0x500; s < 0x510; ++s)
        Make(s, kHuman, 1001, 999);
    EXPECT_FALSE(RandomIdle(*human)) << "more than 20 mobiles";
}

// ---- Bodies drawn from their definitions ----

constexpr uint32_t kFixtureSequence = 7101;
// Same actions as the first sequence but without a mount collection, which shows what a rider is
// drawn from when the body has none.
constexpr uint32_t kOnFootSequence = 7102;
// In DefinedBodyTest the sword has a definition without the staff flag. It is enough to give
// weapon groups in war, but it does not change the way the body walks.
constexpr uint16_t kSword = 0x0F51;
constexpr uint16_t kStaff = 0x0E89;  // its definition carries the staff flag
constexpr uint16_t kBlade = 0x13B9;  // a weapon without an object definition
constexpr uint16_t kHorse = 16016;   // a mount item

/// The playable actions of the definition bodies' sequences, with their frame counts.
constexpr std::pair<uint32_t, uint32_t> kDefinedActions[] = {
    {0, 4},  {1, 10},  {2, 6},   {3, 8},   {4, 5},  {5, 3},  {6, 7},  {7, 9},  {8, 2},  {9, 4},
    {12, 6}, {16, 12}, {17, 11}, {18, 13}, {21, 3}, {22, 5}, {23, 2}, {24, 6}, {25, 3}, {26, 7}};

/// The definition body's sequence. Peace: a stand, walks and runs with and without a staff, two attacks, a
/// death, two fidgets, the weapon groups 9 and 12 (13 a redirect to 9) and a spell of its own facing south.
/// Combat and flight stand (21, 25) and walk (22, 26) their own way and take the rest from peace; the mount
/// (which `withMount` leaves out) stands (23) and moves (24) on its own. Each action's rate is 10 + its id
/// frames a second.
SharedPtr<CAnimationDefinition> DefinedBodySequence(uint32_t id = kFixtureSequence, bool withMount = true) {
    auto sequence = std::make_shared<CAnimationDefinition>(id, "");
    const DirectionArray none{};
    // The frame count and the rate of an action come from the one table above, so a test can work
    // both out from the group number: group 3 has 8 frames at 13 a second.
    for (const auto& [action, frames] : kDefinedActions)
        sequence->AddPlayableAction(action, frames, 10.0F + static_cast<float>(action), none, none, none,
                                    none);
    // 13 has no frames of its own and is missing from the table of actions. Asked for its frame
    // count it answers with the 4 frames of action 9, while the group number stays 13.
    sequence->AddRedirect(13, 9);
    CFrameSetCollection& peace = sequence->GetOrCreateCollection(kPeaceCollection, 0, nullptr);
    // The two numbers are the group without a staff and the group with one. For a stand they are
    // the same, a walk is 1 or 3 and a run 2 or 4.
    peace.SetMovementPair(kMovementStand, 0, 0);
    peace.SetMovementPair(kMovementWalk, 1, 3);
    peace.SetMovementPair(kMovementRun, 2, 4);
    peace.SetEventList({0, kAnyDirection}, {5, 6});   // attack
    peace.SetEventList({3, kAnyDirection}, {7});      // die
    peace.SetEventList({4, kAnyDirection}, {20});     // impact: a group the sequence lacks
    peace.SetEventList({5, kAnyDirection}, {8, 16});  // fidget
    // Two lists for the same event, told apart by the direction. A caster facing 4 gets 17; other
    // directions find no list of their own and take 18.
    peace.SetEventList({11, 4}, {17});                // spell, facing south
    peace.SetEventList({11, kAnyDirection}, {18});
    // The last argument is the collection to ask when this one has no answer. Combat sets a stand
    // and a walk, so a run in war comes from peace as group 2, and so do the attacks.
    CFrameSetCollection& combat = sequence->GetOrCreateCollection(kCombatCollection, 0, &peace);
    combat.SetMovementPair(kMovementStand, 21, 21);
    combat.SetMovementPair(kMovementWalk, 22, 22);
    CFrameSetCollection& flight = sequence->GetOrCreateCollection(kFlightCollection, 0, &peace);
    flight.SetMovementPair(kMovementStand, 25, 25);
    flight.SetMovementPair(kMovementWalk, 26, 26);
    if (withMount) {
        // No collection stands behind this one, so it needs a run of its own. Walk and run both
        // name 24 and look the same for a rider.
        CFrameSetCollection& mount = sequence->GetOrCreateCollection(kMountCollection, 23, nullptr);
        mount.SetMovementPair(kMovementStand, 23, 23);
        mount.SetMovementPair(kMovementWalk, 24, 24);
        mount.SetMovementPair(kMovementRun, 24, 24);
    }
    return sequence;
}

/// The height of every frame of an action in the fixture's frame sets, so that a drawn figure tells its
/// action: its rectangle holds those rows and the anchor row under them.
int32_t FrameHeightOf(uint32_t action) { return 10 + static_cast<int32_t>(action); }
// Takes the signed group number that the mobile keeps. For group 22 the frames are 10 + 22 = 32
// rows high and the drawn rectangle, with the anchor row, is 33. Two groups cannot share a height,
// so the rectangle tells which frames were used.
int32_t FigureHeightOf(int32_t action) { return FrameHeightOf(static_cast<uint32_t>(action)) + 1; }

/// The frame set of an action of appearance 39: every frame of its five stored directions.
SharedPtr<LegacyFrameSet> DefinedFrameSet(uint32_t action, uint32_t frameCount) {
    std::vector<TestSupport::FrameSetFrame> frames;
    const auto height = static_cast<uint16_t>(FrameHeightOf(action));
    // Frame numbers start at 1 and run through the five directions without a break, so an action
    // of 10 frames is stored as 50 records. A count that differed from the sequence's would leave
    // directions without their frames.
    for (uint32_t n = 1; n <= 5 * frameCount; ++n)
        frames.push_back({static_cast<uint16_t>(action), static_cast<uint16_t>(n), 4, 0, 8, height});
    // The frame set is built from bytes in the stored format and goes through the ordinary reader,
    // so no file is needed.
    return std::make_shared<LegacyFrameSet>(
        TestSupport::BlobFromBytes(TestSupport::LegacyFrameSetBytes(frames)));
}

/// The mobile tests with an asset system that holds body 39's definition and sequence and the definitions of
/// a sword and a staff.
class DefinedBodyTest : public MobileTest {
protected:
    // Builds the assets by hand in a new asset manager's cache. The keys are those the mobile code
    // asks for, so bodies 39 and 40 find their sequence, their figure and their frames without an
    // install.
    void SetUp() override {
        MobileTest::SetUp();
        // The settings are shared by the whole program, so the current ones are kept for the
        // tear-down before the test's own are set.
        savedSettings_ = GetAnimationSettings();
        SetAnimationSettings(true, 2, false);
        AssetCache& cache = CreateAssetManager().GetCache();
        const uint32_t definitions = MakeResourceKey(kObjectDefinitionType);
        // Bodies 39 and 40 (the one without a mount collection) show appearance 39.
        for (const auto& [graphic, sequenceId] :
             {std::pair{kDefinedBody, kFixtureSequence}, std::pair{kDefinedBodyOnFoot, kOnFootSequence}}) {
            // Two entries per body. The one under the body base names the sequence; the one under
            // the plain graphic names the appearance. Body 40 thus has its own sequence but is
            // drawn with the frames stored for 39.
            const SharedPtr<CObjectDefinition> body = ObjectDefinitionLoader::CreateEmpty();
            body->SetAnimationSequenceId(sequenceId);
            cache.Insert(kBodyDefinitionBase + graphic, definitions, body);
            const SharedPtr<CObjectDefinition> figure = ObjectDefinitionLoader::CreateEmpty();
            figure->SetBaseValue(kDefinedBody);
            cache.Insert(graphic, definitions, figure);
        }
        cache.Insert(kFixtureSequence, MakeResourceKey(kAnimationSequenceType), DefinedBodySequence());
        cache.Insert(kOnFootSequence, MakeResourceKey(kAnimationSequenceType),
                     DefinedBodySequence(kOnFootSequence, false));
        // The key holds the appearance above the low 8 bits and the action in them: for appearance
        // 39 and action 22 it is 39 * 256 + 22 = 10006. Actions therefore have to stay below 256.
        for (const auto& [action, frameCount] : kDefinedActions)
            cache.Insert((uint32_t{kDefinedBody} << 8) + action, MakeResourceKey(kLegacyFrameSetType),
                         DefinedFrameSet(action, frameCount));
        cache.Insert(kSword, definitions, ObjectDefinitionLoader::CreateEmpty());
        const SharedPtr<CObjectDefinition> staff = ObjectDefinitionLoader::CreateEmpty();
        staff->SetStaffFlag(1);
        cache.Insert(kStaff, definitions, staff);
        // The blade is a weapon by its tile flag like the other two but gets no definition above.
        // That difference is what the blade rows of the weapon tests are about.
        for (uint16_t weapon : {kSword, kStaff, kBlade}) SetTile(weapon, kTileFlagWeapon);
    }
    void TearDown() override {
        // The base takes the world down first. The animation caches are then cleared while the
        // asset manager still exists, because they are filled from what it holds.
        MobileTest::TearDown();
        ClearBodyAnimationCaches();
        DestroyAssetManager();
        SetAnimationSettings(savedSettings_.fullFrames, savedSettings_.detailLevel, savedSettings_.flyingAnimations);
    }

    /// A mobile of body 39 (or another) facing a direction, with an item (0: none) in a hand.
    CMobile* MakeDefined(uint8_t direction, uint16_t held = 0, int32_t layer = 2,
                         uint16_t body = kDefinedBody) {
        CMobile* mobile = Make(++serial_, body);
        // Without a sequence the body plays nothing, and rows that expect nothing would pass for
        // the wrong reason. This check tells a broken fixture from a wrong choice of group.
        EXPECT_NE(mobile->sequence, nullptr);
        // Written directly, since a server update with a new direction would queue a step that
        // still had to be ticked.
        mobile->direction = direction;
        if (held != 0) {
            EXPECT_TRUE(CMobile::Equip(AllocItem(kItem | serial_, held, 0, 0), mobile, layer));
        }
        return mobile;
    }

    AnimationSettings savedSettings_;
    uint32_t serial_ = 0x900;
};

TEST_F(DefinedBodyTest, TheDefinitionChoosesTheGroupOfAnActionWithTheWeaponInHand) {
    // The variant picks from the event's list by remainder: for the attacks {5, 6}, variant 2
    // gives 2 mod 2 = 0 and so group 5. The weapon groups need several things at once: war, a
    // weapon that has a definition, and a sub-action other than 0. Take one away and the rows
    // expect the definition's own attack.
    const struct {
        const char* name;
        int32_t action, sub, variant;
        uint8_t direction;
        uint16_t held;
        int32_t war;
        int32_t group, frames;  // group -1: nothing plays
    } cases[] = {
        {"attack, the first variant", 0, 0, 0, 2, 0, 0, 5, 3},
        {"attack, the second variant", 0, 0, 1, 2, 0, 0, 6, 7},
        {"attack, a variant past the list wraps", 0, 0, 2, 2, 0, 0, 5, 3},
        {"attack in war: combat takes peace's attacks", 0, 0, 1, 2, 0, 1, 6, 7},
        {"die", 3, 0, 0, 2, 0, 0, 7, 9},
        {"spell facing south: the direction's own list", 11, 0, 0, 4, 0, 0, 17, 11},
        {"spell facing east: the list of any direction", 11, 0, 0, 2, 0, 0, 18, 13},
        {"parry has no list: the collection's default", 1, 0, 0, 2, 0, 0, 0, 4},
        {"impact names a group the sequence lacks: nothing", 4, 0, 0, 2, 0, 0, -1, 0},
        {"attack with a sword in war, sub-action 4: its group 9", 0, 4, 0, 2, kSword, 1, 9, 4},
        {"attack with a sword in war, sub-action 6: its group 12", 0, 6, 0, 2, kSword, 1, 12, 6},
        {"attack with a sword in war, sub-action 7: 13, the redirect's frames", 0, 7, 0, 2, kSword, 1, 13, 4},
        {"attack with a sword in war, sub-action 3: 11 is missing, the first weapon group", 0, 3, 1, 2,
         kSword, 1, 9, 4},
        {"attack with a sword in war, sub-action 0: the definition's attack", 0, 0, 1, 2, kSword, 1, 6, 7},
        {"attack with a sword in peace: the definition's attack", 0, 4, 0, 2, kSword, 0, 5, 3},
        {"attack with a blade that has no definition: the definition's attack", 0, 4, 0, 2, kBlade, 1, 5, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMobile* mobile = MakeDefined(c.direction, c.held, 1);
        // Set as a field because SetStatus would start the war action by itself, and the row could
        // then be measuring that one.
        mobile->warMode = c.war;
        mobile->PlayAction(c.action, c.sub, c.variant);
        EXPECT_EQ(mobile->actionNumber, c.action);
        // ASSERT, because group and frame count are those of an earlier action, or none, when
        // nothing plays.
        ASSERT_EQ(mobile->actionPlaying, c.group >= 0 ? 1 : 0);
        if (c.group < 0) continue;
        EXPECT_EQ(mobile->animationGroup, c.group);
        EXPECT_EQ(mobile->actionFrameCount, c.frames);
    }
}

// The set is filled when the weapon is put in the hand, before an attack is asked for. It holds
// the weapon groups for which the body's sequence has frames; a redirect counts, so 13 is in it.
// An empty set is why the blade falls back to the definition's attack.
TEST_F(DefinedBodyTest, AWeaponKeepsTheWeaponGroupsTheBodyHasFramesFor) {
    const struct {
        const char* name;
        uint16_t body, weapon;
        std::set<int32_t> groups;
    } cases[] = {
        {"a sword: 9, 12 and the redirect 13", kDefinedBody, kSword, {9, 12, 13}},
        {"a staff", kDefinedBody, kStaff, {9, 12, 13}},
        {"a blade without a definition has no frames on the body", kDefinedBody, kBlade, {}},
        {"a body without a sequence has none", kHuman, kSword, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMobile* mobile = Make(++serial_, c.body);
        mobile->direction = 3;
        ASSERT_TRUE(CMobile::Equip(AllocItem(kItem | serial_, c.weapon, 0, 0), mobile, 1));
        EXPECT_EQ(mobile->weaponActions, c.groups);
    }
}

TEST_F(DefinedBodyTest, StandingWalkingRunningAndIdlesPlayTheDefinitionsGroups) {
    const struct {
        const char* name;
        int32_t standing, running;
        uint16_t held;
        int32_t group, frames;
    } moves[] = {
        {"standing", 1, 0, 0, 0, 4},
        {"walking", 0, 0, 0, 1, 10},
        {"running", 0, 1, 0, 2, 6},
        {"walking with a staff", 0, 0, kStaff, 3, 8},
        {"running with a staff", 0, 1, kStaff, 4, 5},
        {"running with a sword, which is no staff", 0, 1, kSword, 2, 6},
    };
    for (const auto& c : moves) {
        SCOPED_TRACE(c.name);
        CMobile* mobile = MakeDefined(2, c.held);
        mobile->standing = c.standing;
        mobile->running = c.running;
        mobile->animationGroup = -1;  // from no group, so that the state's group is selected with its rate
        // Starting two frames before the end makes two updates enough to see the wrap. A walk of
        // 10 frames goes from 8 to 9, its last frame, and then to 0.
        mobile->animationFrame = static_cast<uint32_t>(c.frames - 2);
        mobile->UpdateAnimation();
        EXPECT_EQ(mobile->animationGroup, c.group);
        // The rate is kept as milliseconds per frame, not as frames per second: a walk, group 1,
        // runs at 11 a second and so holds about 90.9.
        EXPECT_FLOAT_EQ(mobile->frameRate, 1000.0F / (10.0F + static_cast<float>(c.group)));
        EXPECT_EQ(mobile->animationFrame, static_cast<uint32_t>(c.frames - 1));
        mobile->UpdateAnimation();
        EXPECT_EQ(mobile->animationFrame, 0u) << "the counter wraps at the group's frame count";
    }

    // Idles: the fidget list, picked by the random draw (0 or 1).
    g_now += 15001;
    // The fidget list is {8, 16}. Draw 0 takes the first and draw 1 the second, the same two draws
    // that start an idle for a legacy body.
    for (const auto& [random, group, frames] : {std::tuple{0U, 8, 2}, std::tuple{1U, 16, 12}}) {
        SCOPED_TRACE(random);
        CMobile* mobile = MakeDefined(2);
        mobile->lastUpdate = g_now - 15001;
        g_random = random;
        ASSERT_TRUE(RandomIdle(*mobile));
        EXPECT_EQ(mobile->animationGroup, group);
        EXPECT_EQ(mobile->actionFrameCount, frames);
        mobile->Release();
    }
}

// The rows fix an order of precedence. A mount comes before war, if the body has a mount
// collection, and flight comes before war, if flying animations are on. When the condition fails,
// the choice falls to combat in war and to peace otherwise.
TEST_F(DefinedBodyTest, ARiderAFighterAndAFlierAreDrawnFromTheirSituationsCollection) {
    const struct {
        const char* name;
        uint16_t body;
        int32_t war, flying;
        bool flyingAnimations, riding;
        int32_t steps;  // 0: stands; 1: walks; 2: runs
        int32_t group;
    } cases[] = {
        {"peace, standing", kDefinedBody, 0, 0, false, false, 0, 0},
        {"peace, walking", kDefinedBody, 0, 0, false, false, 1, 1},
        {"war, standing", kDefinedBody, 1, 0, false, false, 0, 21},
        {"war, walking", kDefinedBody, 1, 0, false, false, 1, 22},
        {"war, running: combat has no run of its own, peace's", kDefinedBody, 1, 0, false, false, 2, 2},
        {"riding, standing", kDefinedBody, 0, 0, false, true, 0, 23},
        {"riding, walking", kDefinedBody, 0, 0, false, true, 1, 24},
        {"riding in war: the mount's", kDefinedBody, 1, 0, false, true, 1, 24},
        {"riding a body without a mount collection: peace's", kDefinedBodyOnFoot, 0, 0, false, true, 1, 1},
        {"riding it in war: combat's", kDefinedBodyOnFoot, 1, 0, false, true, 0, 21},
        {"flying with flying animations: flight's", kDefinedBody, 0, 1, true, false, 1, 26},
        {"flying with flying animations, standing", kDefinedBody, 0, 1, true, false, 0, 25},
        {"flying in war with flying animations: flight's", kDefinedBody, 1, 1, true, false, 1, 26},
        {"flying without flying animations: peace's", kDefinedBody, 0, 1, false, false, 1, 1},
        {"flying in war without flying animations: combat's", kDefinedBody, 1, 1, false, false, 1, 22},
    };
    // With 8 and 4 ticks a step is still under way after the single tick below, so the figure is
    // planned as walking or running and not as standing.
    AnimInfoTable[kDefinedBody] = AnimInfoTable[kDefinedBodyOnFoot] = {8, 4};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlyingAnimations = c.flyingAnimations;
        CMobile* mobile = MakeDefined(3, 0, 2, c.body);
        // The war state is set without SetStatus, whose war action would be drawn in place of the
        // stand or walk that the row expects.
        mobile->warMode = c.war;
        if (c.flying != 0) mobile->statusFlags |= CItem::kStatusFlying;
        if (c.riding) {
            ASSERT_TRUE(CMobile::Equip(AllocItem(kItem | mobile->serial, kHorse, 0, 0), mobile, 25));
        }
        // Both steps go to the same tile in direction 3. The bit 0x80 in 0x83 is the whole
        // difference between a run and a walk.
        if (c.steps != 0)
            Move(*mobile, mobile->x, mobile->y + 1, 0, static_cast<uint8_t>(c.steps == 2 ? 0x83 : 0x03));
        // The world's tick steps it, then its figure is planned as it is drawn.
        ObjectTick();
        // Planning the rectangle also settles the group, so this comes before the checks. The
        // group field alone would not show which frame was fetched; the height does, for example
        // 10 + 24 + 1 = 35 rows for a rider on the move.
        mobile->ComputeScreenRect();
        EXPECT_EQ(mobile->animationGroup, c.group);
        EXPECT_EQ(mobile->screenRect.bottom - mobile->screenRect.top, FigureHeightOf(c.group))
            << "the frame drawn is the group's";
        mobile->Release();
    }
}

TEST_F(MobileTest, BodiesThatAnimateInPlace) {
    SetTile(0x0A15, kTileFlagLightSource);
    for (uint16_t body : {13, 15, 16, 574, 692, 1406, 1427, 1431, 1432}) {
        CMobile* mobile = Make(0x600 + body, body);
        EXPECT_TRUE(NeedsConstantAnimation(*mobile)) << body;
        // The release has to stay inside the loop. Body 16 gets serial 0x600 + 16 = 0x610, which
        // the mobile after the loop uses again; if the old one were still there, that call would
        // update it.
        mobile->Release();
    }
    // For this body the answer depends on its state: it animates in place while it stands and not
    // while it walks.
    CMobile* mobile = Make(0x610, 1433);
    mobile->standing = 1;
    EXPECT_TRUE(NeedsConstantAnimation(*mobile));
    mobile->standing = 0;
    EXPECT_FALSE(NeedsConstantAnimation(*mobile));
    // The body is still in the state that just answered no, so the light in its hand is what makes
    // the answer yes.
    CItem* torch = AllocItem(kItem | 0x611, 0x0A15, 0, 0);
    ASSERT_TRUE(CMobile::Equip(torch, mobile, 2));
    EXPECT_TRUE(NeedsConstantAnimation(*mobile)) << "a light held in hand";
    CMobile* small = Make(0x612, 399);
    EXPECT_FALSE(NeedsConstantAnimation(*small));
    // Flying by status is not enough for this body. The option has to be on as well, so the answer
    // changes at the last line without a change to the mobile.
    small->statusFlags = CItem::kStatusFlying;
    EXPECT_FALSE(NeedsConstantAnimation(*small));
    FlyingAnimations = true;
    EXPECT_TRUE(NeedsConstantAnimation(*small));
}

// ---- Footsteps ----

TEST(Footsteps, SoundsByGroupAndFrame) {
    // The foot groups and the mounted walk put their footfalls on frames 1 and 6, with a different
    // sound for each foot. Frames between them return 0, which stands for no sound.
    for (int32_t group : {0, 3, 7, 23}) {
        EXPECT_EQ(FootstepSoundFor(group, 1), 299) << group;
        EXPECT_EQ(FootstepSoundFor(group, 6), 300) << group;
        EXPECT_EQ(FootstepSoundFor(group, 2), 0) << group;
    }
    // Group 24, the mounted run, has its own pair of sounds and its second footfall earlier, on
    // frame 3. Frame 6 is therefore silent here.
    EXPECT_EQ(FootstepSoundFor(24, 1), 297);
    EXPECT_EQ(FootstepSoundFor(24, 3), 298);
    EXPECT_EQ(FootstepSoundFor(24, 6), 0);
    // Groups that are not a movement have no footfalls, even on frame 1.
    EXPECT_EQ(FootstepSoundFor(8, 1), 0);
    EXPECT_EQ(FootstepSoundFor(19, 1), 0);
}

TEST_F(MobileTest, TheLegacyMoveGroupsByBodyType) {
    const struct {
        uint16_t body;
        bool running, mounted, standing, light;
        int32_t counter;
        int32_t group, frame;
    } cases[] = {
        {kAnimal, true, false, false, false, 6, 1, 2},
        {kAnimal, false, false, false, false, 6, 0, 2},
        {kAnimalFlag20, true, false, false, false, 12, 0, 3},
        {kMonsterFlag40, true, false, false, false, 6, 1, 2},
        {kMonsterFlag8, true, false, false, false, 12, 0, 3},
        {kMonster, false, false, false, false, 12, 0, 3},
        {kHuman, false, false, true, false, 12, 7, 0},
        {kHuman, true, true, false, false, 6, 24, 2},
        {kHuman, false, true, true, false, 6, 23, 2},
        {kHuman, true, false, false, true, 10, 6, 1},
        {kHuman, true, false, false, false, 10, 4, 1},
        {kHuman, false, false, false, true, 10, 2, 1},
        {kHuman, false, false, false, false, 10, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "body " << c.body << " counter " << c.counter);
        // The -1 is the frame of a playing action and means that there is none, so group and frame
        // come from the movement. For a human on foot the counter runs in cycles of 9: 10 shows
        // frame 1. Standing shows frame 0 whatever the counter says.
        const LegacyMoveGroup move =
            SelectLegacyMoveGroup(c.body, c.counter, -1, 0, c.running, c.mounted, c.standing, c.light);
        EXPECT_EQ(move.group, c.group);
        EXPECT_EQ(move.frame, c.frame);
    }
    FlyingAnimations = true;
    // The same body running without flying animations is in group 0 in the table above. With the
    // option on it flies, group 19.
    EXPECT_EQ(SelectLegacyMoveGroup(kMonsterFlag8, 0, -1, 0, true, false, false, false).group, 19);
    // Here the frame of the action is 2 and its group 17. Both are returned as they are, and the
    // movement counter of 3 is ignored.
    const LegacyMoveGroup action = SelectLegacyMoveGroup(kHuman, 3, 2, 17, false, false, false, false);
    EXPECT_EQ(action.group, 17) << "a playing action gives its own group and frame";
    EXPECT_EQ(action.frame, 2);
}

struct SoundCall {
    int32_t sound;
    // Where the sound is played. Null stands for a sound without a position, which is how the
    // player's own steps are reported.
    const CMobile* at;
};
std::vector<SoundCall> g_sounds;
bool g_footsteps = true;

TEST_F(MobileTest, AWalkingHumanPlaysFootstepsOnlyWhenNothingSilencesIt) {
    GetWorldBoundary().footstepsEnabled.StandIn([] { return g_footsteps; });
    GetWorldBoundary().playSound.StandIn([](int32_t sound, const CMobile* at) {
        g_sounds.push_back({sound, at});
    });
    g_sounds.clear();
    g_footsteps = true;
    CMobile* walker = Make(0x700, kHuman);
    walker->standing = 0;
    // Frame 1 of the walk is a footfall, so this state does play a sound. The checks below start
    // from it and change one thing at a time.
    walker->animationFrame = 1;
    walker->PlayFootstep();
    ASSERT_EQ(g_sounds.size(), 1u);
    EXPECT_EQ(g_sounds[0].sound, 299);
    EXPECT_EQ(g_sounds[0].at, walker);

    // Applies one change, expects silence and takes the change back. Because the state in between
    // is the one that sounded above, each silence is due to its own reason. A new case has to undo
    // what it changes, or the cases after it prove nothing.
    const auto silent = [&](const char* why, auto change, auto undo) {
        SCOPED_TRACE(why);
        g_sounds.clear();
        change();
        walker->PlayFootstep();
        EXPECT_TRUE(g_sounds.empty());
        undo();
    };
    silent(
        "standing", [&] { walker->standing = 1; }, [&] { walker->standing = 0; });
    silent(
        "flying", [&] { walker->statusFlags = 0x04; }, [&] { walker->statusFlags = 0; });
    silent(
        "hidden", [&] { walker->statusFlags = 0x80; }, [&] { walker->statusFlags = 0; });
    silent(
        "silent mount", [&] { walker->silentMount = 1; }, [&] { walker->silentMount = 0; });
    silent(
        "ghost", [&] { walker->graphic = 402; }, [&] { walker->graphic = kHuman; });
    silent(
        "a monster", [&] { walker->graphic = kMonster; }, [&] { walker->graphic = kHuman; });
    silent(
        "option off", [&] { g_footsteps = false; }, [&] { g_footsteps = true; });
    // The option, the body and the status would let the sound through here; the frame is simply
    // not a footfall.
    silent(
        "frame 2", [&] { walker->animationFrame = 2; }, [&] { walker->animationFrame = 1; });
}

/// The mobile tests with the "Footsteps" switch and the sounds played recorded, and a human's steps
/// timed 8 ticks walking and 4 running.
class FootstepTest : public MobileTest {
protected:
    void SetUp() override {
        MobileTest::SetUp();
        g_footsteps = true;
        g_sounds.clear();
        GetWorldBoundary().footstepsEnabled.StandIn([] { return g_footsteps; });
        GetWorldBoundary().playSound.StandIn([](int32_t sound, const CMobile* at) {
            g_sounds.push_back({sound, at});
        });
        // Set after the base set-up, which clears the table. The footfall tests count on 8 ticks
        // for a step.
        AnimInfoTable[kHuman] = {8, 4};
        // The player's walk is kept in program-wide state, so steps left in the queue would sound
        // in the next test. It is reset at both ends of a test.
        ResetWalkState();
    }
    void TearDown() override {
        ResetWalkState();
        g_footsteps = true;
        MobileTest::TearDown();
    }

    using Plays = std::vector<std::pair<int32_t, const CMobile*>>;
    /// The sounds played, in order, and where (null: without a position).
    static Plays Played() {
        Plays played;
        for (const SoundCall& call : g_sounds)
            played.emplace_back(call.sound, call.at);
        return played;
    }
};

TEST_F(FootstepTest, AHumanStepsThroughTheWorldTickWithAFootfallOnFrames1And6) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "footsteps on" : "footsteps off");
        g_footsteps = on;
        g_sounds.clear();
        CMobile* walker = Make(on ? 0x720 : 0x721, kHuman);
        // Two steps of 8 ticks: the walk frames 1-16, counted in cycles of 9.
        Move(*walker, 1003, 1000, 0, 2);
        Move(*walker, 1004, 1000, 0, 2);
        // Frame 10 is 1 again and frame 15 is 6 again in cycles of 9, so the 16 ticks of the two
        // steps give four footfalls. The four ticks beyond them check that a mobile without steps
        // makes no further sound.
        for (int tick = 0; tick < 20; ++tick)
            ObjectTick();
        const Plays expected =
            on ? Plays{{299, walker}, {300, walker}, {299, walker}, {300, walker}} : Plays{};
        EXPECT_EQ(Played(), expected);
        // Released so that the second pass has its own walker alone in the tick. The pass with
        // footsteps off comes last and leaves the list of sounds empty, which the check on the
        // turning mobile below relies on.
        walker->Release();
    }
    // A turn in place leaves the mobile standing: no footfall.
    CMobile* turner = Make(0x722, kHuman);
    Move(*turner, 1002, 1000, 0, 4);
    ObjectTick();
    EXPECT_TRUE(g_sounds.empty());
}

TEST_F(FootstepTest, ThePlayersStepsSoundWithoutAPlace) {
    StandOnGrass();
    // Walk requests send packets to the server. The catcher takes them for as long as it lives, so
    // the test needs no connection.
    WorldTest::PacketCatcher packets;
    g_player->SetBody(kHuman);
    g_player->direction = 0;
    g_player->stamina = g_player->maxStamina = 50;
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "footsteps on" : "footsteps off");
        g_footsteps = on;
        g_sounds.clear();
        // The second pass has to start from the same queue and the same walk frame as the first,
        // or its footfalls would come on other ticks.
        ResetWalkState();
        // Two steps north, shown over 16 ticks of the player's walk.
        RequestWalk(1, 0, 1);
        RequestWalk(1, 0, 1);
        // Both requests must have been accepted. With one step in the queue there would be two
        // footfalls, and the list of sounds would be blamed for a refused walk.
        ASSERT_EQ(GetWalkQueue().count, 2);
        for (int tick = 0; tick < 20; ++tick)
            PlayerWalkTick(0);
        const Plays expected =
            on ? Plays{{299, nullptr}, {300, nullptr}, {299, nullptr}, {300, nullptr}} : Plays{};
        EXPECT_EQ(Played(), expected);
    }
}

// ---- Equipment and mounts ----

std::vector<uint32_t> g_lit;
void RecordLight(CObj& object) { g_lit.push_back(static_cast<CItem&>(object).serial); }

TEST_F(MobileTest, APlacedMobilesWornLightsAndThePlayersCircleAreListedDirtyBeforeItMoves) {
    SetTile(0x0A15, kTileFlagLightSource);
    GetWorldBoundary().addLightDirtyRect.StandIn(RecordLight);
    g_lit.clear();
    CMobile* mobile = Make(0x620, kHuman);
    CItem* torch = AllocItem(kItem | 0x621, 0x0A15, 0, 0);
    ASSERT_TRUE(CMobile::Equip(torch, mobile, 2));
    // Its graphic has no light flag, so the expected list with the torch alone also shows that
    // worn items are filtered by the flag.
    CItem* sword = AllocItem(kItem | 0x622, 0x0F5E, 0, 0);
    ASSERT_TRUE(CMobile::Equip(sword, mobile, 1));
    ASSERT_NE(mobile->placed, 0);
    InvalidateCarriedLights(*mobile);
    EXPECT_EQ(g_lit, (std::vector<uint32_t>{kItem | 0x621})) << "the torch, not the sword";

    // Out of the grid there is nothing on the screen to redraw.
    mobile->Unplace();
    g_lit.clear();
    InvalidateCarriedLights(*mobile);
    EXPECT_TRUE(g_lit.empty());

    // The player's circle of transparency goes with it while the option is on, and only then.
    ASSERT_NE(g_player->placed, 0);
    const bool savedCircle = UseCircleTrans;
    for (const bool circleOn : {false, true}) {
        SCOPED_TRACE(circleOn ? "circle on" : "circle off");
        UseCircleTrans = circleOn;
        // Drawing empties the list of dirty rectangles. Without it a rectangle from before could
        // match the circle and the pass with the circle off would fail.
        DrawWorldDirtyRects();
        InvalidateCarriedLights(*g_player);
        const CCircleTrans& circle = GetCircleTrans();
        bool listed = false;
        for (int i = 0; i < GetDirtyRectCount(); ++i) {
            const ClipRect rect = GetDirtyRect(i);
            // The circle counts as listed when one rectangle has exactly its four edges; others in
            // the list do not matter.
            listed = listed || (rect.left == circle.left && rect.top == circle.top && rect.right == circle.right &&
                                rect.bottom == circle.bottom);
        }
        EXPECT_EQ(listed, circleOn);
    }
    UseCircleTrans = savedCircle;
    // Empties the list again, so the rectangles of this test are not left for the next one.
    DrawWorldDirtyRects();
    GetWorldBoundary().addLightDirtyRect.StandIn(nullptr);
}

TEST_F(MobileTest, EquipFillsTheLayerAndTheStateThatGoesWithIt) {
    static int paperdolls = 0;
    // A static is initialised once in a program run, so it is set to zero here for the case that
    // the test is repeated.
    paperdolls = 0;
    GetWorldBoundary().invalidatePaperdolls.StandIn([](CMobile&) { ++paperdolls; });
    SetTile(0x0F51, kTileFlagWeapon);
    SetTile(0x0A15, kTileFlagLightSource);
    CMobile* mobile = Make(0x800, kHuman);
    CItem* sword = AllocItem(kItem | 1, 0x0F51, 0, 0);
    // Putting an item on sets both sides: the mobile's layer points to the item and the item names
    // its layer and its parent. The item also leaves the grid, since it is drawn with its wearer
    // from now on.
    ASSERT_TRUE(CMobile::Equip(sword, mobile, 1));
    EXPECT_EQ(mobile->GetEquipment(1), sword);
    EXPECT_EQ(sword->layer, 1);
    EXPECT_EQ(sword->parent, mobile);
    EXPECT_EQ(sword->detached, 0);
    EXPECT_EQ(sword->placed, 0);
    EXPECT_EQ(mobile->handsChanged, 1);
    EXPECT_TRUE(sword->IsEquipped());
    EXPECT_EQ(paperdolls, 1);
    CItem* torch = AllocItem(kItem | 2, 0x0A15, 0, 0);
    ASSERT_TRUE(CMobile::Equip(torch, mobile, 2));
    // A worn item that gives light is entered in the light list; this is where the flag set on its
    // tile comes in.
    EXPECT_NE(torch->inLightList, 0);
    // Layer 0 stops before the light list and the paperdolls.
    CItem* lamp = AllocItem(kItem | 3, 0x0A15, 0, 0);
    // The call succeeds and the lamp gets its parent, but the paperdoll count stays at 2, from the
    // sword and the torch, and the lamp is not in the light list.
    ASSERT_TRUE(CMobile::Equip(lamp, mobile, 0));
    EXPECT_EQ(lamp->inLightList, 0);
    EXPECT_EQ(paperdolls, 2);
    // A second item on a layer takes the first off.
    CItem* axe = AllocItem(kItem | 4, 0x0F51, 0, 0);
    // The layer holds one item. The sword loses its parent and is no longer equipped, but it still
    // exists as an object, as the checks on it show.
    ASSERT_TRUE(CMobile::Equip(axe, mobile, 1));
    EXPECT_EQ(sword->parent, nullptr);
    EXPECT_FALSE(sword->IsEquipped());
    // The silent mount on the player.
    CItem* steed = AllocItem(kItem | 5, 16022, 0, 0);  // the special mount-layer graphic
    // This graphic sets the silent mount in place of the ordinary mounted state, which stays 0. On
    // the player the state is kept twice, on the mobile and in a global, and the removal below has
    // to clear both.
    ASSERT_TRUE(CMobile::Equip(steed, g_player, CMobile::kMountLayer));
    EXPECT_EQ(g_player->silentMount, 1);
    EXPECT_EQ(g_player->mounted, 0);
    EXPECT_TRUE(g_playerSilentMount);
    steed->RemoveFromWorld();
    EXPECT_FALSE(g_playerSilentMount);
    EXPECT_EQ(g_player->silentMount, 0);
}

TEST_F(MobileTest, EquipRefusesBadLayersAndRingsOfParents) {
    SetTile(0x0E75, kTileFlagContainer);
    CMobile* mobile = Make(0x900, kHuman);
    CItem* ring = AllocItem(kItem | 1, 0x108A, 0, 0);
    // 30 and -1 are the two sides of the permitted range. The layer is an index, so it has to be
    // refused before it is used.
    EXPECT_FALSE(CMobile::Equip(ring, mobile, 30));
    EXPECT_FALSE(CMobile::Equip(ring, mobile, -1));
    // A mobile is refused as the thing to be worn, both by itself, which would make it its own
    // parent, and by another.
    EXPECT_FALSE(CMobile::Equip(mobile, mobile, 3));
    EXPECT_FALSE(CMobile::Equip(g_player, mobile, 3));
    CItem* bag = UpdateWorldObject(kItem | 2, 0x0E75, 0, 1, 1001, 1001, 0, 0, 0, 0, 0, 0, 0);
    // Puts a human body into the bag, so the bag becomes the parent of a mobile. This is the
    // situation needed for a ring.
    CItem* inside = AddObjectToContainer(0x901, kHuman, 0, 0, 1, 1, kItem | 2, 0);
    ASSERT_NE(inside, nullptr);
    // If this were allowed, the bag's parent would be the mobile and the mobile's parent the bag,
    // and a walk up the parents would never end. The refusal comes before anything is changed, as
    // the null parent below shows.
    EXPECT_FALSE(CMobile::Equip(bag, static_cast<CMobile*>(inside), 3)) << "the bag holds the wearer";
    EXPECT_EQ(bag->parent, nullptr);
    EXPECT_EQ(ring->parent, nullptr);
}

// ---- Notoriety, death, light and range ----

TEST_F(MobileTest, NotorietyIsReadModulo100AndHostileValuesAre4To6) {
    CMobile* mobile = Make(0xA00, kHuman);
    // The raw value is stored and interpreted on reading. 101 is read as 101 mod 100 = 1, and the
    // wording is still the old one until GetNotoriety has been called.
    mobile->SetNotoriety(101);
    EXPECT_TRUE(g_criminalWording);
    EXPECT_EQ(mobile->GetNotoriety(), 1);
    EXPECT_FALSE(g_criminalWording) << "a value of 100 or more changes the wording";
    EXPECT_FALSE(mobile->IsNotInnocent());
    for (int32_t value = 0; value < 10; ++value) {
        mobile->SetNotoriety(value);
        EXPECT_EQ(mobile->IsNotHostile(), value < 4 || value > 6) << value;
    }
    // 5 lies in the hostile range for another mobile. The player is an exception and is reported
    // as not hostile, though still as not innocent.
    g_player->SetNotoriety(5);
    EXPECT_TRUE(g_player->IsNotHostile());
    EXPECT_TRUE(g_player->IsNotInnocent());
}

TEST_F(MobileTest, DeathKeepsARecordAndItsRemovalTurnsTheCorpseAndReleasesTheDead) {
    CMobile* mobile = Make(0xB00, kHuman);
    mobile->direction = 3;
    // The fourth argument, where the other updates here pass 0 or 1, carries the body of the dead
    // for a corpse.
    CItem* corpse =
        UpdateWorldObject(kItem | 0xB01, CCorpse::kCorpseGraphic, 0, kHuman, 1002, 1001, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(corpse, nullptr);
    // The dead mobile is filed under its serial with the top bit set: 0xB00 becomes 0x80000B00.
    // The old serial is free again at once, while the mobile lives on to play its death action and
    // is tied to its corpse by the record.
    mobile->ShowDeath(kItem | 0xB01, 0);
    EXPECT_EQ(mobile->serial, 0x80000B00u);
    EXPECT_EQ(FindObjBySerial(0xB00), nullptr);
    EXPECT_EQ(FindObjBySerial(0x80000B00u), mobile);
    EXPECT_EQ(mobile->dead, 1);
    EXPECT_EQ(mobile->animationGroup, 22) << "the death action";
    EXPECT_TRUE(IsInDeathTable(kItem | 0xB01, 0));
    EXPECT_EQ(FindCorpseOfDead(0x80000B00u), corpse);
    // Removing the record finishes the death. The corpse takes over the direction of the dead, 3
    // with 0x80 added, and the mobile is released. The pointer in this test must not be used after
    // this call.
    RemoveDeathRecords(kItem | 0xB01, 0, false);
    EXPECT_FALSE(IsInDeathTable(kItem | 0xB01, 0x80000B00u));
    EXPECT_EQ(corpse->direction, 3 | 0x80);
    EXPECT_EQ(FindObjBySerial(0x80000B00u), nullptr) << "the dead mobile went";

    // The player is never released with its death records.
    g_player->ShowDeath(kItem | 0xB01, 1);
    // Here the record is looked up by the dead and not by the corpse; 0 stands for the side that
    // is not given.
    RemoveDeathRecords(0, g_player->serial, false);
    EXPECT_NE(g_player, nullptr);
    EXPECT_TRUE(IsValidObject(g_player));
    // Dying changes the serial the player is filed under, so the fixture's own serial is put back
    // for the tear-down and later code.
    SetPlayerSerial(g_player, kPlayerSerial);
}

TEST_F(MobileTest, ReleasingAMobileTakesItsWornItemsAndItsRecordsWithIt) {
    static int closed = 0;
    closed = 0;
    GetWorldBoundary().closeMobileWindows.StandIn([](CMobile&) { ++closed; });
    CMobile* mobile = Make(0xC00, kHuman);
    CItem* cloak = AllocItem(kItem | 0xC01, 0x1515, 0, 0);
    ASSERT_TRUE(CMobile::Equip(cloak, mobile, 20));
    // The record names the mobile as the dead one. After the release it would point to an object
    // that no longer exists, so it has to go with it.
    AddDeathRecord({kItem | 0xC02, 0xC00, 2, 1});
    // Read after the mobile was made, so the release must lower it by exactly one. The cloak goes
    // too but is no mobile and does not count.
    const int32_t live = GetLiveMobileCount();
    mobile->Release();
    EXPECT_EQ(FindObjBySerial(kItem | 0xC01), nullptr);
    EXPECT_FALSE(IsInDeathTable(0, 0xC00));
    EXPECT_EQ(GetLiveMobileCount(), live - 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(MobileTest, HidingClosesTheMobilesGumpsButNotThePlayers) {
    static std::vector<uint32_t> owners;
    owners.clear();
    GetWorldBoundary().closeGumpsOwnedBy.StandIn([](uint32_t serial) { owners.push_back(serial); });
    CMobile* mobile = Make(0xD00, kHuman);
    mobile->SetStatus(0x80);
    // The same status a second time is no change, so the gumps are not closed again. The expected
    // list has one entry for three calls: one for this mobile, none for the repeat and none for
    // the player.
    mobile->SetStatus(0x80);
    g_player->SetStatus(0x80);
    EXPECT_EQ(owners, (std::vector<uint32_t>{0xD00}));
}

TEST_F(MobileTest, ThePlayersPersonalLightAndUpdateRange) {
    ResetLightLevels();
    SetGlobalLightLevel(20);
    g_player->SetPersonalLight(5);
    EXPECT_EQ(GetPersonalLightLevel(), 5);
    // The argument is not simply the level: 5 gives 5, but -30 gives 0 and 0 gives 30. The global
    // level is left at 20 throughout.
    g_player->SetPersonalLight(-30);
    EXPECT_EQ(GetPersonalLightLevel(), 0);
    g_player->SetPersonalLight(0);
    EXPECT_EQ(GetPersonalLightLevel(), 30);
    EXPECT_EQ(GetGlobalLightLevel(), 20);
    ResetLightLevels();

    s_updateRange = 18;
    // The flag decides whether the view range limits the value. Without it 24 is cut to 18, with
    // it 24 is kept; 10 lies below the limit and passes either way.
    g_player->SetUpdateRange(24, false);
    EXPECT_EQ(g_player->GetUpdateRange(), 18) << "held to the view range";
    g_player->SetUpdateRange(24, true);
    EXPECT_EQ(g_player->GetUpdateRange(), 24);
    g_player->SetUpdateRange(10, false);
    EXPECT_EQ(g_player->GetUpdateRange(), 10);
    // Goes back to 24 locally and also leaves the value pending, to be proposed to the server.
    g_player->ResetUpdateRange();
    EXPECT_EQ(g_player->GetUpdateRange(), 24);
    EXPECT_EQ(GetUpdateRangeState().rangePending, 1) << "24 is proposed to the server";
    EXPECT_EQ(GetUpdateRangeState().pendingRange, 24);
}

TEST(FacingTheOpponent, TheDirectionTowardASignedDelta) {
    // The deltas are signs, with y growing to the south, and the directions run clockwise from 0
    // in the north. No delta at all still needs an answer and gives 7, the same as north-west.
    const struct {
        int32_t sx, sy, direction;
    } cases[] = {{0, -1, 0}, {1, -1, 1}, {1, 0, 2},   {1, 1, 3}, {0, 1, 4},
                 {-1, 1, 5}, {-1, 0, 6}, {-1, -1, 7}, {0, 0, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(DirectionTowardSigns(c.sx, c.sy), c.direction) << c.sx << "," << c.sy;
}

}  // namespace

namespace {

std::vector<int32_t> g_advancedSequences;

TEST_F(MobileTest, TheRenderersListStepsAnActionAndHandsARecordedSequenceOn) {
    CMobile* mobile = Make(0x400, kHuman);
    // Three frames, no delay, played once forward: frames 1 and 2, then the action ends.
    mobile->PlayGroup(5, 3, 0, 1, 0, 0);
    EXPECT_EQ(mobile->GetServerActionFrame(), 0);
    // A marker other than -1 is the mobile's place in the list that UpdateAnimatedObjects walks
    // through; it returns to -1 when the action is over, which ends the loop below.
    EXPECT_NE(mobile->animatedListMarker, -1);
    std::vector<int32_t> frames;
    // The limit of 20 updates keeps the test from hanging if the action never leaves the list.
    for (int update = 0; update < 20 && mobile->animatedListMarker != -1; ++update) {
        g_now += 100;
        UpdateAnimatedObjects();
        frames.push_back(mobile->GetServerActionFrame());
    }
    // Updates without a step leave the frame; the frames shown, in order:
    const std::vector<int32_t> shown = [&] {
        // Keeps a frame when it differs from the one before, so the check is on the order of
        // frames and not on how many updates each one lasted. The last entry, -1, is the answer
        // once no action is playing.
        std::vector<int32_t> v;
        for (int32_t f : frames)
            if (v.empty() || v.back() != f) v.push_back(f);
        return v;
    }();
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 1, 2, -1}));
    EXPECT_EQ(mobile->animatedListMarker, -1);
    EXPECT_EQ(mobile->actionPlaying, 0);

    // An action of a recorded sequence hands the sequence on when it ends.
    GetWorldBoundary().advanceSequence.StandIn(
        [](int32_t sequence) { g_advancedSequences.push_back(sequence); });
    g_advancedSequences.clear();
    mobile->PlayGroup(5, 3, 0, 1, 0, 0);
    // Set after PlayGroup, on an action already in the list. Taking the mobile off the list then
    // passes 7 to the boundary and resets the field to -1, so the same sequence is not handed on
    // twice.
    mobile->animationSequence = 7;
    EXPECT_FALSE(UnregisterAnimatedObject(mobile));
    EXPECT_EQ(g_advancedSequences, std::vector<int32_t>{7});
    EXPECT_EQ(mobile->animationSequence, -1);
    GetWorldBoundary().advanceSequence.StandIn(nullptr);
    mobile->Release();
}

}  // namespace
