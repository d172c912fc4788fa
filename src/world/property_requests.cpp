// The property-list request queue and its periodic pass.
#include "world/property_requests.h"

#include <vector>

#include "base/time_source.h"
#include "net/login_flow.h"
#include "net/property_packets.h"
#include "world/item.h"
#include "world/object_lists.h"
#include "world/property_cache.h"
#include "world/world_boundary.h"

// Keeps a map from serial to send time and turns it into property-list request packets. A serial
// enters with time 0 and gets a stamp when BuildPropertyListRequests sends for it. It leaves when
// its list arrives, when the request expires, when nothing uses the serial any more, or when the
// whole map is emptied. Code that adds, erases or scans entries first applies a pending reset, so
// ResetPropertyListQueue only raises a flag and the clearing happens at the next use.
int32_t g_itemPropsMode = 2;

namespace {

PropertyRequestQueue g_queue;

bool CanSend() {
    if (GetWorldBoundary().isRightMouseDown()) return false;
    // The main connection registers itself as the packets' target while it is open.
    return GetLoginFlow().inWorld && GetMainPacketTarget() != nullptr;
}

void SendOneRequest(uint32_t serial) {
    PacketBuffer<16> packet;
    BuildPropertyRequestPacket(packet, serial);
    SendPacket(packet);
}

}  // namespace

PropertyRequestQueue& GetPropertyRequestQueue() { return g_queue; }

void ResetPropertyListQueue() { g_queue.reset = true; }

void ApplyPropertyQueueReset() {
    if (!g_queue.reset) return;
    g_queue.requests.clear();
    GetPropertyCache().TrimPropertyCache(static_cast<int32_t>(ObjectPropertyCache::kLimit));
    g_queue.reset = false;
}

void QueuePropertyListRequest(uint32_t serial) {
    ApplyPropertyQueueReset();
    // emplace leaves an existing entry alone, so queuing a serial that is already sent neither
    // loses its stamp nor sends a second request.
    g_queue.requests.emplace(serial, 0);
}

void RequestOrMarkPropertyList(uint32_t serial) {
    const CItem* object = FindObjBySerial(serial);
    if (object == nullptr || object->parent != nullptr) {
        QueuePropertyListRequest(serial);
    } else {
        GetPropertyCache().MarkPropertyListRequested(serial);
    }
}

void RequeuePendingPropertyLists() {
    // PendingSerials returns its own vector, so the cache trim that a pending reset may run inside
    // the first call cannot disturb this loop.
    for (uint32_t serial : GetPropertyCache().PendingSerials()) QueuePropertyListRequest(serial);
}

void CancelPropertyRequests() {
    ApplyPropertyQueueReset();
    // The state 4 placeholder lets RequeuePendingPropertyLists find these serials again later.
    for (const auto& [serial, sent] : g_queue.requests) GetPropertyCache().MarkPropertyListRequested(serial);
    g_queue.requests.clear();
}

void BuildPropertyListRequests() {
    ApplyPropertyQueueReset();
    if (!CanSend()) return;
    const uint32_t now = g_timeSource();

    // Forget what expired or is gone; count what is still awaited.
    uint32_t outstanding = 0;
    for (auto it = g_queue.requests.begin(); it != g_queue.requests.end();) {
        const uint32_t sent = it->second;
        // Only sent entries expire, however long a queued one has waited. The unused-serial test
        // applies to both.
        if ((sent != 0 && ElapsedTicks(now, sent) > kPropertyRequestExpiryMs) || !IsSerialInUse(it->first)) {
            it = g_queue.requests.erase(it);
            continue;
        }
        if (sent != 0) ++outstanding;
        ++it;
    }
    if (outstanding > kMostOutstandingBeforeStop) return;

    // Send the queued ones until more than 14 are out. A clock that reads 0 stamps 1, so that the request
    // counts as sent.
    const uint32_t stamp = now != 0 ? now : 1;
    std::vector<uint32_t> batch;
    for (auto& [serial, sent] : g_queue.requests) {
        // With 14 outstanding one more still goes out, which makes 15; the next turn of the loop
        // stops.
        if (outstanding > kMostOutstandingBeforeStop) break;
        if (sent != 0) continue;
        if (g_queue.batch) {
            batch.push_back(serial);
        } else {
            SendOneRequest(serial);
        }
        sent = stamp;
        ++outstanding;
    }
    if (!batch.empty()) {
        PacketBuffer<3 + 4 * kMostPropertyRequestSerials> packet;
        BuildPropertyListRequestPacket(packet, batch);
        SendPacket(packet);
    }
}

void ErasePropertyRequest(uint32_t serial) {
    ApplyPropertyQueueReset();
    g_queue.requests.erase(serial);
}

void OnPropertyListRevision(uint32_t serial, int32_t revision, bool batch) {
    g_queue.batch = batch;
    if (!GetPropertyCache().IsPropertyListOutdated(serial, revision)) return;
    if (g_itemPropsMode == kItemPropsModeSingleClick) {
        RequestOrMarkPropertyList(serial);
    } else {
        QueuePropertyListRequest(serial);
    }
}
