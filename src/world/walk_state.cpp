// The storage of the walk queue and of the route being walked.
#include "world/path_search.h"
#include "world/walk_queue.h"

WalkQueue& GetWalkQueue() {
    static WalkQueue queue;
    return queue;
}

PathState& GetPathState() {
    static PathState state;
    return state;
}
