// Tests of the route search on small fixture maps, and of the server's path request.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/call_report.h"
#include "world/path_search.h"
#include "world/player.h"
#include "world/world_view.h"
#include "world_fixture.h"

namespace {

using namespace WorldTest;

constexpr int32_t kDelta[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

// The fixture map: '#' blocks, '.' is ground at 0, a digit d is a floor at d * 4 (climbable from a
// neighbour within 4). Outside the rows everything blocks.
std::vector<std::string> g_map;
// The tiles the search stepped from, in the order of the step tests (one run per expanded node).
std::vector<std::pair<int32_t, int32_t>> g_sources;

int32_t FloorAt(int32_t x, int32_t y) {
    if (y < 0 || y >= static_cast<int32_t>(g_map.size()) || x < 0 || x >= static_cast<int32_t>(g_map[y].size()))
        return -1;
    const char c = g_map[y][x];
    if (c == '#') return -1;
    return c == '.' ? 0 : (c - '0') * 4;
}

bool MapStep(int32_t x, int32_t y, int32_t z, int32_t direction, int32_t* newZ) {
    const std::pair<int32_t, int32_t> source{x - kDelta[direction][0], y - kDelta[direction][1]};
    if (g_sources.empty() || g_sources.back() != source) g_sources.push_back(source);
    const int32_t floor = FloorAt(x, y);
    if (floor < 0 || std::abs(floor - z) > 4) return false;
    *newZ = floor;
    return true;
}

class PathSearch : public testing::Test {
protected:
    void SetUp() override {
        g_sources.clear();
        SetPathStepTest(MapStep);
    }
    void TearDown() override {
        FreePathLists();
        SetPathStepTest(nullptr);
        g_map.clear();
    }

    /// The route from the start to the goal node, read back along the parents.
    static std::vector<const PathNode*> Route(const PathNode* goal) {
        std::vector<const PathNode*> route;
        for (const PathNode* node = goal; node != nullptr; node = node->parent)
            route.insert(route.begin(), node);
        return route;
    }

    /// Every step of the route is one tile, passes the map, cuts no corner, and `g` counts the steps.
    static void ExpectSoundRoute(const PathNode* goal) {
        const std::vector<const PathNode*> route = Route(goal);
        ASSERT_FALSE(route.empty());
        EXPECT_EQ(goal->g, static_cast<float>(route.size() - 1));
        for (size_t i = 1; i < route.size(); ++i) {
            const int32_t dx = route[i]->x - route[i - 1]->x;
            const int32_t dy = route[i]->y - route[i - 1]->y;
            ASSERT_TRUE(std::abs(dx) <= 1 && std::abs(dy) <= 1 && (dx != 0 || dy != 0));
            EXPECT_EQ(route[i]->g, static_cast<float>(i));
            EXPECT_EQ(route[i]->z, FloorAt(route[i]->x, route[i]->y));
            if (dx != 0 && dy != 0) {
                EXPECT_GE(FloorAt(route[i - 1]->x + dx, route[i - 1]->y), 0) << "corner cut at step " << i;
                EXPECT_GE(FloorAt(route[i - 1]->x, route[i - 1]->y + dy), 0) << "corner cut at step " << i;
            }
        }
    }
};

TEST_F(PathSearch, OpenGroundCountsStraightAndDiagonalStepsAlike) {
    g_map.assign(12, std::string(12, '.'));
    const struct {
        int32_t goalX, goalY;
        float steps;
    } cases[] = {{7, 1, 6}, {7, 7, 6}, {1, 9, 8}, {10, 4, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "goal " << c.goalX << ", " << c.goalY);
        const PathNode* goal = FindPath(1, 1, 0, c.goalX, c.goalY, 0, 500, 0);
        ASSERT_NE(goal, nullptr);
        EXPECT_EQ(goal->x, c.goalX);
        EXPECT_EQ(goal->y, c.goalY);
        EXPECT_EQ(goal->g, c.steps);
        ExpectSoundRoute(goal);
    }
}

TEST_F(PathSearch, AWallIsPassedThroughItsGap) {
    g_map = {
        ".....#.....",
        ".....#.....",
        ".....#.....",
        "...........",
        ".....#.....",
        ".....#.....",
    };
    const PathNode* goal = FindPath(1, 0, 0, 9, 0, 0, 500, 0);
    ASSERT_NE(goal, nullptr);
    ExpectSoundRoute(goal);
    bool throughGap = false;
    for (const PathNode* node : Route(goal))
        throughGap = throughGap || (node->x == 5 && node->y == 3);
    EXPECT_TRUE(throughGap);
    EXPECT_EQ(goal->g, 8.0f) << "down to the gap and up again, diagonals included";
}

TEST_F(PathSearch, AGoalOutOfReachFailsOnceTheReachableGroundIsSpent) {
    g_map = {
        "......",
        "...###",
        "...#..",
        "...#..",
    };
    EXPECT_EQ(FindPath(0, 0, 0, 5, 3, 0, 500, 0), nullptr);
    EXPECT_EQ(GetPathExpansionCount(), 15) << "every reachable tile once";
    // A floor more than 8 above the goal's altitude is not the goal, even on its tile.
    g_map = {"...."};
    EXPECT_EQ(FindPath(0, 0, 0, 3, 0, 9, 500, 0), nullptr);
    const PathNode* goal = FindPath(0, 0, 0, 3, 0, 8, 500, 0);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->x, 3);
}

TEST_F(PathSearch, ABlockedGoalIsReachedBesideItWithinTheGoalRange) {
    g_map = {
        ".....",
        "...#.",
        ".....",
    };
    EXPECT_EQ(FindPath(0, 1, 0, 3, 1, 0, 500, 0), nullptr);
    const PathNode* goal = FindPath(0, 1, 0, 3, 1, 0, 500, 1);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->x, 2);
    EXPECT_EQ(goal->g, 2.0f);
}

TEST_F(PathSearch, ExpansionsStopAtTheCallersLimitAndAtFiveThousand) {
    g_map.assign(120, std::string(120, '.'));
    g_map[60][100] = '#';  // the goal itself blocks, so the search runs to its limit
    const struct {
        int32_t limit;
        int32_t counted;
    } cases[] = {{1, 2}, {500, 501}, {5000, 5001}, {20000, 5001}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        EXPECT_EQ(FindPath(0, 0, 0, 100, 60, 0, c.limit, 0), nullptr);
        EXPECT_EQ(GetPathExpansionCount(), c.counted);
    }
}

TEST_F(PathSearch, ADiagonalNeverPassesABlockedCorner) {
    // From (0, 1) the goal (1, 0) lies one diagonal step away, past the blocked corner (0, 0).
    g_map = {
        "#.",
        "..",
    };
    const PathNode* goal = FindPath(0, 1, 0, 1, 0, 0, 500, 0);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->g, 2.0f);
    ExpectSoundRoute(goal);
    // Both corners blocked: no route at all.
    g_map = {
        "#.",
        ".#",
    };
    EXPECT_EQ(FindPath(0, 1, 0, 1, 0, 0, 500, 0), nullptr);
}

TEST_F(PathSearch, AmongEqualCostsTheNewestIsExpandedFirst) {
    // Below the start a wall: east (added before) and west (added after) are equally good ways south.
    g_map = {
        "...........",
        ".....#.....",
        "...........",
        "...........",
        "...........",
    };
    ASSERT_NE(FindPath(5, 0, 0, 5, 4, 0, 500, 0), nullptr);
    ASSERT_GE(g_sources.size(), 2u);
    EXPECT_EQ(g_sources[0], std::make_pair(5, 0));
    EXPECT_EQ(g_sources[1], std::make_pair(4, 0)) << "the west neighbour, the newer of the tie";
}

TEST_F(PathSearch, RoutesStayConsistentWhenCostsFallOnBusyMaps) {
    // Unit diagonals under a straight-line estimate: closed nodes often get cheaper and their savings are
    // carried on through nodes that may be re-costed more than once.
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        g_map.assign(24, std::string(24, '.'));
        for (std::string& row : g_map)
            for (char& c : row)
                c = random() % 4 == 0 ? '#' : (random() % 5 == 0 ? '1' : '.');
        g_map[0][0] = '.';
        g_map[23][23] = '.';
        const PathNode* goal = FindPath(0, 0, 0, 23, 23, 0, 5000, 0);
        if (goal != nullptr) ExpectSoundRoute(goal);
    }
}

// ---- The server's path request ----

class PathRequest : public WorldTest::FacetFixture {
protected:
    void SetUp() override {
        FacetFixture::SetUp();
        StandOnGrass();
        g_calls.clear();
        SetCallReportObserver([](const CallReport& call) {
            if (call.name == "ShowObjectOverheadText") g_calls.push_back(call);
        });
        GetPathState().pathThrottle = 0;
    }
    void TearDown() override {
        FreePathLists();
        SetPathStepTest(nullptr);
        SetCallReportObserver(nullptr);
        GetPathState().pathThrottle = 0;
        FacetFixture::TearDown();
    }
    static std::vector<CallReport> g_calls;
};
std::vector<CallReport> PathRequest::g_calls;

TEST_F(PathRequest, ShowsTheRequestThenTheRouteAndWalksFromTheViewCentre) {
    g_player->direction = 2;
    PathfindTo(1003, 1001, 0);
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0].text, "1003 1001 0");
    EXPECT_EQ(g_calls[1].text, "Pathfinding to 1003, 1001, 0.");
    for (const CallReport& call : g_calls)
        EXPECT_EQ(call.args, (std::vector<int64_t>{kPlayerSerial, 0, 0}));
    const PathState& path = GetPathState();
    EXPECT_EQ(path.active, 1);
    ASSERT_NE(path.startNode, nullptr);
    EXPECT_EQ(path.currentNode, path.startNode);
    EXPECT_EQ(path.x, GetViewCentreX());
    EXPECT_EQ(path.y, GetViewCentreY());
    EXPECT_EQ(path.direction, 2);
    EXPECT_EQ(path.startNode->direction, 2);
}

TEST_F(PathRequest, NoRouteShowsOnlyTheRequestAndEndsTheRouteWalkedSoFar) {
    PathfindTo(1003, 1001, 0);  // a route on open ground
    ASSERT_EQ(GetPathState().active, 1);
    GetPathState().pathThrottle = 0;
    g_calls.clear();
    SetPathStepTest([](int32_t, int32_t, int32_t, int32_t, int32_t*) { return false; });
    PathfindTo(1010, 1000, 0);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].text, "1010 1000 0");
    EXPECT_EQ(GetPathState().active, 0);
    EXPECT_EQ(GetPathState().startNode, nullptr) << "the old route's nodes are gone";
}

TEST_F(PathRequest, AfterASearchEighteenRequestsAreDroppedAndTheNineteenthSearches) {
    PathfindTo(1002, 1000, 0);
    ASSERT_EQ(g_calls.size(), 2u);
    for (int i = 0; i < 18; ++i)
        PathfindTo(1002, 1000, 0);
    EXPECT_EQ(g_calls.size(), 2u);
    PathfindTo(1002, 1000, 0);
    EXPECT_EQ(g_calls.size(), 4u);
}

}  // namespace
