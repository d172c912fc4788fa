// Following a found route: linking it from the start, and one walk request per world tick.
#include "world/path_search.h"
#include "world/walk_queue.h"
#include "world/walking.h"

namespace {

// World directions 0 north ... 7 north-west as one-tile steps.
constexpr int32_t kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

/// At most this many walk requests wait before the follower asks for another.
constexpr int32_t kMaxQueuedRequests = 3;

int32_t DirectionOfStep(int32_t dx, int32_t dy) {
    for (int32_t d = 0; d < 8; ++d)
        if (kStepX[d] == dx && kStepY[d] == dy) return d;
    return -1;
}

}  // namespace

void LinkPathForward() {
    PathNode* node = GetPathState().currentNode;
    if (node == nullptr) return;
    node->pathNext = nullptr;
    while (node->parent != nullptr) {
        node->parent->pathNext = node;
        node = node->parent;
    }
}

void IssuePathStep() {
    PathState& path = GetPathState();
    if (path.active == 0 || GetWalkQueue().count >= kMaxQueuedRequests) return;
    PathNode* current = path.currentNode;
    if (current == nullptr) {
        path.active = 0;
        return;
    }
    path.x = current->x;
    path.y = current->y;
    path.z = current->z;
    path.direction = current->direction;
    PathNode* next = current->pathNext;
    if (next == nullptr) {
        // The goal is reached.
        path.active = 0;
        FreePathLists();
        return;
    }
    // A step in a new direction first turns the walker; the next tick moves him.
    const int32_t direction = DirectionOfStep(next->x - current->x, next->y - current->y);
    if (direction == current->direction) {
        path.currentNode = next;
        current = next;
    }
    current->direction = direction;
    if (direction != -1) RequestWalk((direction + 1) % 8, -1, 1);
}
