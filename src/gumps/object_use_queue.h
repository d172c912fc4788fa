// The object-use queue: objects waiting to be used one at a time, at most one every three seconds, by the
// world tick while the queue is not paused.
#pragma once

#include <cstdint>
#include <deque>

// The queue holds serials, not objects: an object may leave the world while it waits, and is then dropped
// when its turn comes. No part of the client fills the queue; its step runs in the world tick all the same.
// Main thread only, program lifetime.

/// Seconds of the frame's seconds clock between two turns of the queue.
inline constexpr uint32_t kObjectUseGapSeconds = 3;

struct ObjectUseQueue {
    /// Oldest first.
    std::deque<uint32_t> serials;
    /// The seconds clock at the last turn (0 at start, so the first turn comes at once).
    uint32_t lastTurnSeconds = 0;
};
ObjectUseQueue& GetObjectUseQueue();

/// Set at start: while set the world tick leaves the queue alone.
extern bool ObjectUseQueuePaused;

/// One turn, at most every `kObjectUseGapSeconds` of the seconds clock `nowSeconds`: the oldest serial leaves
/// the queue and its object is used (`UseObject`) when it still exists within the player's update range;
/// otherwise it is dropped. An empty queue takes no turn.
void ObjectUseQueueTick(uint32_t nowSeconds);
