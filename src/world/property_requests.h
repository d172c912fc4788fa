// The property-list request queue: which serials' lists to ask the server for, and the periodic pass that
// asks for them with at most 15 requests outstanding.
#pragma once

#include <cstdint>
#include <map>

/// The queue's state, module state of this file; main thread only. `requests` maps a serial to the time
/// its request was sent (0: queued, not sent yet).
struct PropertyRequestQueue {
    std::map<uint32_t, uint32_t> requests;
    /// Set by the revision notice 0xDC (one 0xD6 with many serials); cleared when the notice comes as
    /// 0xBF sub-command 0x10 (one 0xBF per serial).
    bool batch = false;
    /// Set at start and by the world entry: the next use clears the map and trims the cache.
    bool reset = true;
};
/// Serves tests: the queue, to read and to set.
PropertyRequestQueue& GetPropertyRequestQueue();

/// A request sent this long ago or longer without an answer is forgotten.
inline constexpr uint32_t kPropertyRequestExpiryMs = 1500;
/// The pass stops sending once more than this many requests are outstanding.
inline constexpr uint32_t kMostOutstandingBeforeStop = 14;
/// The item-properties mode in which a revision notice of an object lying in the world only marks its list.
inline constexpr int32_t kItemPropsModeSingleClick = 3;
/// The item-properties mode in effect (0 "At Icon" .. 3 "Single Click"; 2 "Follow Mouse" until the
/// configuration or the window sets it).
extern int32_t g_itemPropsMode;

/// `ResetPropertyListQueue`: the login confirmation's reset (applied at the next use of the queue).
void ResetPropertyListQueue();
/// Applies a pending reset: empties the map and trims the property cache by up to its limit (the lists of
/// the last session go, gone objects first; the player's stays).
void ApplyPropertyQueueReset();
/// Adds the serial with time 0 unless it is already in the map.
void QueuePropertyListRequest(uint32_t serial);
/// Queues the serial when no object has it or it lies in a container; otherwise marks its cached list
/// pending (the property window asks for pending lists later).
void RequestOrMarkPropertyList(uint32_t serial);
/// Queues every serial whose cached list is pending.
void RequeuePendingPropertyLists();
/// Gives every serial of the map an empty pending list and empties the map.
void CancelPropertyRequests();
/// The world tick's pass: forgets expired requests and requests of serials no longer in use, then sends
/// queued ones while at most 14 are outstanding (one 0xD6 with the batch flag, else one 0xBF 0x10 each).
void BuildPropertyListRequests();
/// A list arrived: the serial leaves the map (after a pending reset).
void ErasePropertyRequest(uint32_t serial);
/// A revision notice (0xDC, or 0xBF 0x10 with `batch` false): sets the batch flag as told, and asks again
/// when the cached list is missing or older.
void OnPropertyListRevision(uint32_t serial, int32_t revision, bool batch);
