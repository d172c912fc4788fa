// The route search over the tiles the client holds (A* with the walkability test as its step), and the
// state of the route being walked. One search runs at a time; its node lists are global and live until
// `FreePathLists`.
#pragma once

#include <cstdint>

/// One node of the search.
struct PathNode {
    float f = 0;  ///< g + h
    float h = 0;  ///< estimate to the goal
    float g = 0;  ///< steps from the start
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    int32_t direction = 0;  ///< written by the path step
    PathNode* parent = nullptr;
    PathNode* pathNext = nullptr;  ///< the next node towards the goal, once the route is accepted
    PathNode* neighbours[8] = {};
    PathNode* listNext = nullptr;  ///< the open or closed list's link
};

/// The route being walked by the path step.
struct PathState {
    int32_t active = 0;
    PathNode* currentNode = nullptr;
    PathNode* startNode = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    int32_t direction = 0;
    int32_t pathThrottle = 0;
};

PathState& GetPathState();

/// The step test of the search: whether a walker at altitude `z` may step in `direction` onto tile (x, y),
/// and the altitude it has there (`newZ`). The walkability test in play; tests put fixture maps here.
using PathStepTest = bool (*)(int32_t x, int32_t y, int32_t z, int32_t direction, int32_t* newZ);
/// Serves tests: replaces the step test with a fixture map's (null: the default one).
void SetPathStepTest(PathStepTest test);

/// At start-up: no route, no lists. At exit: the lists and the search's own storage are freed.
void InitPathSearch();
void FreePathSearch();

/// Searches a route from the start with at most `maxExpansions` expansions for a node within `goalRange`
/// tiles of the goal (and 8 z); answers that goal node, or null. The route is read back along `parent`.
PathNode* FindPath(int32_t startX, int32_t startY, int32_t startZ, int32_t goalX, int32_t goalY, int32_t goalZ,
                   int32_t maxExpansions, int32_t goalRange);
/// Frees every node of the open and closed lists and leaves both empty; a route walked from them ends
/// (inactive, no current or start node). A new search calls it first.
void FreePathLists();
/// Serves tests: the nodes the last search expanded.
int32_t GetPathExpansionCount();
/// Makes the route ending at `goal` (a node of the last search) the active one: its nodes are linked
/// forward, and walking starts at its first node facing `direction`.
void StartPathFromGoal(PathNode* goal, int32_t direction);
/// The server's path request (0x38): of a run of requests every nineteenth searches (500 expansions, goal
/// range 1) from the view centre, and shows what it does over the player.
void PathfindTo(int32_t x, int32_t y, int32_t z);

// The world view's path step.
/// From the path state's current node (the goal a search returned), sets each node's `pathNext` from its
/// parent so that the route can be walked from the start.
void LinkPathForward();
/// Once per world tick: turns the active route into walk requests, at most 3 queued.
void IssuePathStep();
