// Using, picking up and seeing world objects, and the object under a point of the world view.
#include "world/object_actions.h"

#include "net/world_requests.h"
#include "world/drag_record.h"
#include "world/facet_map.h"
#include "world/item.h"
#include "world/map_item.h"
#include "world/mobile.h"
#include "world/picking.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"

namespace {

LastUsedObjects g_lastUsed;

/// The scroll graphics and the kind of target their text command waits for.
struct ScrollTarget {
    uint16_t graphic;
    int32_t kind;
};
constexpr ScrollTarget kScrollTargets[] = {
    {899, 2}, {3831, 2}, {3832, 2}, {3827, 1}, {3828, 1}, {3829, 0}, {3830, 0}, {3833, 0},
};

/// How far from the view centre an object may be seen, and how high the player's eyes are.
constexpr int32_t kSeeRange = 2;
constexpr int32_t kEyeHeight = 12;

}  // namespace

const LastUsedObjects& GetLastUsedObjects() { return g_lastUsed; }
void ClearLastUsedObjects() { g_lastUsed = LastUsedObjects(); }

void UseObject(CObj* object) {
    // 1. Only server objects are used.
    if (object == nullptr) return;
    const uint32_t serial = GetDrawItemSerial(*object);
    if (serial == 0) return;
    // 2. The object is remembered as the last used (and the last bandage).
    g_lastUsed.serial = serial;
    g_lastUsed.graphic = object->graphic;
    if (object->graphic == kBandageGraphic) g_lastUsed.bandageSerial = serial;
    // 3. A map item opens itself.
    if (object->IsMapItem()) {
        static_cast<CMapItem*>(object)->Use();
        return;
    }
    // 4. A scroll waits for its target instead.
    for (const ScrollTarget& scroll : kScrollTargets) {
        if (object->graphic != scroll.graphic) continue;
        GetWorldBoundary().startScrollTarget(scroll.kind, serial);
        return;
    }
    // 5. Anything else asks the server.
    SendDoubleClickRequest(serial);
}

void PickUpObject(CObj* object, int32_t amount) {
    if (object == nullptr || GetDrawItemSerial(*object) == 0) return;
    auto* item = static_cast<CItem*>(object);
    // 1. The item leaves the target lists.
    const WorldBoundary& boundary = GetWorldBoundary();
    boundary.removeFromTargetLists(*item);
    // 2. A stack asks how much first, unless Shift takes it whole.
    const uint64_t tileFlags = item->GetTileFlags();
    const bool shift = boundary.isShiftDown();
    if (amount == 0 && item->amount >= 2 && (tileFlags & kTileFlagStackable) != 0 && !shift) {
        boundary.openAmountWindow(*item);
        return;
    }
    // 3. The amount taken: the one asked for, or the whole stack.
    const uint16_t taken = amount != 0 ? static_cast<uint16_t>(amount) : item->amount;
    // 4. What puts the item back if the server refuses.
    DragRecord record;
    if (CItem* holder = item->parent; holder != nullptr && holder->IsMobile()) {
        if (item->layer == kMountLayer) return;
        record.worn = true;
        record.wearerSerial = holder->serial;
        record.layer = item->layer;
    } else if (holder != nullptr && holder->IsContainer()) {
        record.inContainer = true;
        record.containerSerial = holder->serial;
    }
    record.active = true;
    record.serial = item->serial;
    record.graphic = item->graphic;
    record.increment = static_cast<uint8_t>(item->increment);
    record.amount = taken;
    record.hue = item->hue;
    record.drawHue = item->drawHue;
    record.statusFlags = item->statusFlags;
    record.x = item->x;
    record.y = item->y;
    record.z = item->z;
    record.tileFlags = tileFlags;
    g_dragRecord = record;
    // 5. The item leaves the world now; the server's answer brings it back where it lands.
    item->Release();
    g_dragInProgress = true;
    g_dragPending = true;
    SendPickUpRequest(record.serial, taken);
    boundary.createDragPicture();
}

bool IsHoldingObject() { return g_dragInProgress; }

bool CanPlayerSeeObject(const CObj* object) {
    if (object == nullptr || g_player == nullptr) return false;
    const CObj* place = object;
    if (GetDrawItemSerial(*object) != 0) place = static_cast<const CItem*>(object)->Outermost();
    if (place->IsPlayer()) return true;
    if (!place->IsInRangeOfView(kSeeRange)) return false;
    return IsLineClear({place->x, place->y}, place->z, {g_player->x, g_player->y}, g_player->z + kEyeHeight,
                       kTileFlagImpassable);
}

CObj* PickObjAtScreenPoint(int32_t x, int32_t y, bool) {
    CDrawItem* item = PickDrawItemAtScreenPoint(x, y, false, false);
    return item != nullptr && item->IsObj() ? static_cast<CObj*>(item) : nullptr;
}
