// Putting an item on a mobile's layer.
#include "base/log.h"
#include "base/log_limit.h"
#include "render/mount_tables.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"

namespace {

constexpr int32_t kFirstHandLayer = 1;
constexpr int32_t kSecondHandLayer = 2;
constexpr int32_t kFirstWeaponGroup = 9;
constexpr int32_t kLastWeaponGroup = 14;

}  // namespace

bool CMobile::MayWear(const CItem* item, const CMobile* mobile, int32_t layer) {
    if (item == nullptr || mobile == nullptr) return false;
    // The server names the layer: one outside the table would write past it.
    if (layer < 0 || layer >= kLayerCount) {
        LogWarning("dropped an item %08x for layer %d of mobile %08x: there is no such layer", item->serial,
                   layer, mobile->serial);
        return false;
    }
    // Worn by itself, by something it holds, or the player worn by anyone: the wearer would be freed or
    // the parents would form a ring. A server may repeat such a record: a few lines a second.
    if (item == mobile || item == g_player || mobile->IsInside(item)) {
        static LogLineLimit refused("items refused by their wearer");
        if (refused.Allow())
            LogWarning("dropped an item %08x for mobile %08x: it is the wearer, holds it, or is the player",
                       item->serial, mobile->serial);
        return false;
    }
    return true;
}

bool CMobile::Equip(CItem* item, CMobile* mobile, int32_t layer) {
    if (!MayWear(item, mobile, layer)) return false;
    if (item->detached == 0 || item->parent != nullptr) item->RemoveFromWorld();
    // An item that held the layer is taken off: it would keep a parent that no longer lists it.
    if (CItem* previous = mobile->equipment[layer]; previous != nullptr && previous != item)
        previous->RemoveFromWorld();
    // 1. The item takes the layer.
    item->layer = static_cast<uint8_t>(layer);
    mobile->equipment[layer] = item;
    // 2. A weapon in hand decides which weapon actions the body's animation has.
    if ((item->GetTileFlags() & kTileFlagWeapon) != 0 &&
        (layer == kFirstHandLayer || layer == kSecondHandLayer)) {
        mobile->weaponActions.clear();
        for (int32_t group = kFirstWeaponGroup; group <= kLastWeaponGroup; ++group)
            if (mobile->HasWeaponFrames(group, item->graphic, mobile->direction))
                mobile->weaponActions.insert(group);
    }
    // 3. Worn items hang from the mobile; they are not in the grid.
    item->parent = mobile;
    item->groundNext = nullptr;
    item->groundPrev = nullptr;
    item->detached = 0;
    // 4. Hands, mount and the other layers each have their follow-ups; layer 0 has none.
    const WorldBoundary& boundary = GetWorldBoundary();
    if (layer == kFirstHandLayer || layer == kSecondHandLayer) {
        mobile->handsChanged = 1;
    } else if (layer == 0) {
        return true;
    } else if (layer == kMountLayer) {
        // The one special graphic marks the state of its own; the mount graphics mount the mobile.
        mobile->silentMount = IsSpecialMountLayerItem(item->graphic) ? 1 : 0;
        mobile->mounted = mobile->silentMount == 0 && IsMountItemGraphic(item->graphic) ? 1 : 0;
        if (mobile->IsPlayer()) {
            g_playerSilentMount = mobile->silentMount != 0;
            boundary.updateSplatIfTarget(mobile->serial);
        }
        if (item->IsMobile()) static_cast<CMobile*>(item)->EndServerAction();
    }
    // 5.-6. A light source joins the light list; the mobile's paperdolls are redrawn.
    if (item->IsLightSource()) LinkLightList(item);
    boundary.invalidatePaperdolls(*mobile);
    return true;
}
