// The object-use queue and its turn in the world tick.
#include "gumps/object_use_queue.h"

#include "world/item.h"
#include "world/object_actions.h"
#include "world/object_lists.h"
#include "world/player.h"

bool ObjectUseQueuePaused = true;

ObjectUseQueue& GetObjectUseQueue() {
    static ObjectUseQueue queue;
    return queue;
}

namespace {

/// Whether an object is near enough to be used: within the player's update range of the player, measured
/// from where it lies in the world (a contained item from its outermost container).
bool NearPlayer(const CItem& object) {
    return g_player != nullptr && object.IsInRange(GetPlayerUpdateRange(), g_player->x, g_player->y);
}

}  // namespace

void ObjectUseQueueTick(uint32_t nowSeconds) {
    ObjectUseQueue& queue = GetObjectUseQueue();
    if (queue.serials.empty() || nowSeconds - queue.lastTurnSeconds < kObjectUseGapSeconds) return;
    queue.lastTurnSeconds = nowSeconds;
    const uint32_t serial = queue.serials.front();
    queue.serials.pop_front();
    CItem* object = FindObjBySerial(serial);
    if (object != nullptr && NearPlayer(*object)) UseObject(object);
}
