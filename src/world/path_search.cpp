// The route search: A* over the tiles the client holds, with the walkability test as its step. The open
// list is kept sorted by cost, the closed list newest first; an index by position answers "is this
// (x, y, z) known already" without walking either list.
#include "world/path_search.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "world/overhead_text.h"
#include "world/player.h"
#include "world/walkability.h"
#include "world/world_view.h"

namespace {

/// The search never expands more nodes than this, whatever the caller allows.
constexpr int32_t kMostExpansions = 5000;
/// A node within this many z units of the goal's altitude is at the goal.
constexpr int32_t kGoalZReach = 8;
/// The server's path request: its expansion limit and goal range.
constexpr int32_t kRequestExpansions = 500;
constexpr int32_t kRequestGoalRange = 1;
/// After a search the next requests are dropped until the counter comes down again.
constexpr int32_t kThrottleAfterSearch = 20;

/// Tile deltas of the world directions 0 (north) to 7 (north-west).
constexpr int32_t kDelta[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

struct PositionKey {
    int32_t x;
    int32_t y;
    int32_t z;
    bool operator==(const PositionKey&) const = default;
};

struct PositionHash {
    size_t operator()(const PositionKey& key) const {
        uint64_t v = static_cast<uint32_t>(key.x);
        v = v * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(key.y);
        v = v * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(key.z);
        return static_cast<size_t>(v ^ (v >> 29));
    }
};

/// Where a known position's node is: each position is in exactly one of the two lists.
struct IndexEntry {
    PathNode* node = nullptr;
    bool closed = false;
};

// Search lifetime: from one `FindPath` to the next `FreePathLists`.
PathNode* g_openHead = nullptr;
PathNode* g_closedHead = nullptr;
std::unordered_map<PositionKey, IndexEntry, PositionHash> g_index;
int32_t g_expansions = 0;
// Program lifetime: the re-costing stack. It holds pointers of its own rather than a link in the node,
// so a node whose cost falls twice may sit on it twice without breaking it.
std::vector<PathNode*> g_recostStack;

PathStepTest g_stepTest = nullptr;

bool StepPasses(int32_t x, int32_t y, int32_t z, int32_t direction, int32_t* newZ) {
    const PathStepTest test = g_stepTest != nullptr ? g_stepTest : WalkabilityPathStep;
    return test(x, y, z, direction, newZ);
}

float Distance(int32_t x, int32_t y, int32_t z, int32_t goalX, int32_t goalY, int32_t goalZ) {
    const double dx = static_cast<double>(x) - goalX;
    const double dy = static_cast<double>(y) - goalY;
    const double dz = static_cast<double>(z) - goalZ;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

void FreeList(PathNode*& head) {
    PathNode* node = head;
    while (node != nullptr) {
        PathNode* next = node->listNext;
        delete node;
        node = next;
    }
    head = nullptr;
}

/// Joins the open list before the first node of equal or greater cost: among equal costs the newest
/// comes first.
void InsertOpen(PathNode* node) {
    PathNode* before = g_openHead;
    while (before->listNext != nullptr && before->listNext->f < node->f)
        before = before->listNext;
    node->listNext = before->listNext;
    before->listNext = node;
}

void LinkNeighbour(PathNode& from, PathNode* to) {
    for (PathNode*& slot : from.neighbours) {
        if (slot == nullptr) {
            slot = to;
            return;
        }
    }
}

/// Lowers the cost of every neighbour of `from` that is cheaper to reach through it; those are pushed on
/// the re-costing stack.
void RelaxNeighbours(PathNode& from) {
    for (PathNode* next : from.neighbours) {
        if (next == nullptr) break;
        if (from.g + 1 < next->g) {
            next->parent = &from;
            next->g = from.g + 1;
            next->f = next->g + next->h;
            g_recostStack.push_back(next);
        }
    }
}

/// A closed node got cheaper: carries the saving on to every node reached from it, and on from those.
/// Nodes keep their places in the open list.
void PropagateCost(PathNode& node) {
    RelaxNeighbours(node);
    while (!g_recostStack.empty()) {
        PathNode* next = g_recostStack.back();
        g_recostStack.pop_back();
        RelaxNeighbours(*next);
    }
}

void AddPathNeighbour(PathNode& from, int32_t x, int32_t y, int32_t z, int32_t goalX, int32_t goalY,
                      int32_t goalZ) {
    const float g = static_cast<float>(static_cast<int32_t>(from.g) + 1);
    auto [it, added] = g_index.try_emplace(PositionKey{x, y, z});
    if (!added) {
        PathNode* known = it->second.node;
        LinkNeighbour(from, known);
        if (g < known->g) {
            known->g = g;
            known->f = g + known->h;
            known->parent = &from;
            if (it->second.closed) PropagateCost(*known);
        }
        return;
    }
    auto* node = new PathNode{};
    node->x = x;
    node->y = y;
    node->z = z;
    node->parent = &from;
    node->g = g;
    node->h = Distance(x, y, z, goalX, goalY, goalZ);
    node->f = g + node->h;
    it->second.node = node;
    InsertOpen(node);
    LinkNeighbour(from, node);
}

void ExpandNode(PathNode& node, int32_t goalX, int32_t goalY, int32_t goalZ) {
    for (int32_t direction = 0; direction < 8; ++direction) {
        const int32_t x = node.x + kDelta[direction][0];
        const int32_t y = node.y + kDelta[direction][1];
        int32_t z = 0;
        if (!StepPasses(x, y, node.z, direction, &z)) continue;
        if ((direction & 1) != 0) {
            // A diagonal step never cuts a corner: both tiles beside it must be passable too.
            const int32_t left = (direction + 7) & 7;
            const int32_t right = (direction + 1) & 7;
            int32_t sideZ = 0;
            if (!StepPasses(node.x + kDelta[left][0], node.y + kDelta[left][1], node.z, left, &sideZ)) continue;
            if (!StepPasses(node.x + kDelta[right][0], node.y + kDelta[right][1], node.z, right, &sideZ))
                continue;
        }
        AddPathNeighbour(node, x, y, z, goalX, goalY, goalZ);
    }
}

void ShowOverPlayer(const char* text) {
    if (g_player != nullptr) ShowObjectOverheadText(g_player->serial, text, 0, 0);
}

}  // namespace

void SetPathStepTest(PathStepTest test) { g_stepTest = test; }

PathNode* FindPath(int32_t startX, int32_t startY, int32_t startZ, int32_t goalX, int32_t goalY, int32_t goalZ,
                   int32_t maxExpansions, int32_t goalRange) {
    // 1. The previous search's nodes go, and with them any route still walked from them.
    FreePathLists();
    g_expansions = 0;
    g_openHead = new PathNode{};
    g_closedHead = new PathNode{};
    auto* start = new PathNode{};
    start->x = startX;
    start->y = startY;
    start->z = startZ;
    start->h = Distance(startX, startY, startZ, goalX, goalY, goalZ);
    start->f = start->h;
    g_openHead->listNext = start;
    g_index[PositionKey{startX, startY, startZ}].node = start;
    const int32_t limit = std::min(maxExpansions, kMostExpansions);
    for (;;) {
        // 2. The cheapest open node moves to the front of the closed list.
        PathNode* node = g_openHead->listNext;
        if (node == nullptr) return nullptr;
        g_openHead->listNext = node->listNext;
        node->listNext = g_closedHead->listNext;
        g_closedHead->listNext = node;
        g_index[PositionKey{node->x, node->y, node->z}].closed = true;
        if (++g_expansions > limit) return nullptr;
        // 3. At the goal: within the range on x and y, and within reach on z.
        if (std::abs(node->x - goalX) <= goalRange && std::abs(node->y - goalY) <= goalRange &&
            std::abs(node->z - goalZ) <= kGoalZReach)
            return node;
        // 4. Its neighbours join the search.
        ExpandNode(*node, goalX, goalY, goalZ);
    }
}

void FreePathLists() {
    // A route walked from these nodes ends with them, so that nothing is left pointing at freed nodes.
    PathState& state = GetPathState();
    state.active = 0;
    state.currentNode = nullptr;
    state.startNode = nullptr;
    FreeList(g_openHead);
    FreeList(g_closedHead);
    g_index.clear();
    g_recostStack.clear();
}

int32_t GetPathExpansionCount() { return g_expansions; }

void StartPathFromGoal(PathNode* goal, int32_t direction) {
    PathState& state = GetPathState();
    state.active = 1;
    state.currentNode = goal;
    LinkPathForward();
    PathNode* start = goal;
    while (start->parent != nullptr)
        start = start->parent;
    state.currentNode = start;
    state.startNode = start;
    state.x = start->x;
    state.y = start->y;
    state.z = start->z;
    state.direction = direction;
    start->direction = direction;
}

void PathfindTo(int32_t x, int32_t y, int32_t z) {
    // 1. Of a run of requests only every nineteenth searches.
    PathState& state = GetPathState();
    state.pathThrottle -= 1;
    if (state.pathThrottle > 1) return;
    state.pathThrottle = kThrottleAfterSearch;
    if (g_player == nullptr) return;
    char text[64];
    std::snprintf(text, sizeof(text), "%d %d %d", x, y, z);
    ShowOverPlayer(text);
    // 2. From the confirmed position, which the view is centred on.
    PathNode* goal = FindPath(GetViewCentreX(), GetViewCentreY(), GetViewCentreZ(), x, y, z, kRequestExpansions,
                              kRequestGoalRange);
    if (goal == nullptr) {
        state.active = 0;
        return;
    }
    StartPathFromGoal(goal, g_player->direction);
    std::snprintf(text, sizeof(text), "Pathfinding to %d, %d, %d.", x, y, z);
    ShowOverPlayer(text);
}

void InitPathSearch() {
    FreePathLists();
    g_recostStack.reserve(256);
}

void FreePathSearch() {
    FreePathLists();
    std::vector<PathNode*>().swap(g_recostStack);
}
