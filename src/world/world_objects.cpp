// The world's objects as the handlers and the world tick see them: creation or update, containers, the
// static pool, clearing, range releases and the per-tick pass.
#include "world/world_objects.h"

#include <vector>

#include "assets/legacy/anim_data.h"
#include "assets/legacy/data_files.h"
#include "base/log.h"
#include "base/log_limit.h"
#include "base/time_source.h"
#include "net/packet_codec.h"
#include "net/word_lists.h"
#include "render/back_buffer_clears.h"
#include "render/frame_drawing.h"
#include "render/land.h"
#include "render/light_level.h"
#include "world/cell_grid.h"
#include "world/container.h"
#include "world/corpse.h"
#include "world/cut_away.h"
#include "world/drag_record.h"
#include "world/facet_map.h"
#include "world/map_item.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/spellbook.h"
#include "world/tile_data.h"
#include "world/update_range.h"
#include "world/walking.h"
#include "world/world_boundary.h"
#include "world/world_options.h"
#include "world/world_view.h"

namespace {

constexpr uint32_t kItemSerialBit = 0x40000000;
constexpr uint8_t kPublicHousingRequestId = 0xFB;
constexpr int kEquipmentLayersClearedWithWorld = 26;  // layers 0-25

struct StaticPoolLink {
    static CObj* Get(const CObj& object) { return object.groundNext; }
    static void Set(CObj& object, CObj* next) { object.groundNext = next; }
};
using StaticPool = ObjectPool<CObj, 512, StaticPoolLink>;

// Program lifetime; never destroyed, so the blocks stay reachable.
StaticPool& Statics() {
    static auto* pool = new StaticPool();
    return *pool;
}

/// Creates the object of a serial by the class its serial and graphic ask for. `mayBeMobile` is false for
/// an update of kind 3, which makes an item whatever the serial says.
CItem* CreateObjectOfClass(uint32_t serial, uint16_t graphic, uint8_t increment, uint16_t amount,
                           bool mayBeMobile, uint8_t loopAnimation) {
    const auto inc = static_cast<int8_t>(increment);
    if ((serial & kItemSerialBit) == 0 && mayBeMobile) return new CMobile(serial, graphic, inc);
    if (graphic == CCorpse::kCorpseGraphic) return new CCorpse(serial, graphic, amount);
    const uint64_t flags = GetItemTileDataFlags(graphic);
    if ((flags & kTileFlagMap) != 0) return new CMapItem(serial, graphic, inc, true);
    if (IsSpellbookGraphic(graphic)) return new CSpellbook(serial, graphic, inc, true);
    if ((flags & kTileFlagContainer) != 0) return new CContainer(serial, graphic, inc, true);
    return AllocItem(serial, graphic, inc, loopAnimation);
}

/// The update range correction across the wrap seam: a position on the far side of the seam from a view
/// near it is taken to the view's side.
void CorrectForWrap(int32_t& x, int32_t& y) {
    const MapState& map = GetMapState();
    const int32_t cx = GetViewCentreX();
    const int32_t cy = GetViewCentreY();
    const int32_t r = GetEffectiveUpdateRange();
    if (cx >= map.wrapWidth) return;
    if (cx < r && x > map.wrapWidth - r)
        x -= map.wrapWidth;
    else if (cx >= map.wrapWidth - r && x <= r)
        x += map.wrapWidth;
    if (cy < r && y > map.wrapHeight - r)
        y -= map.wrapHeight;
    else if (cy >= map.wrapHeight - r && y <= r)
        y += map.wrapHeight;
}

void SendPublicHousingRequest() {
    PacketBuffer<8> packet;
    PacketBegin(packet, kPublicHousingRequestId);
    PacketWriteU8(packet, ShowAllPublicHousing ? 1 : 0);
    // Kept for the next tick when it could not be queued.
    if (SendPacket(packet) > 0) PublicHousingRequestFlag = false;
}

/// The object list as it stands, for walks that may release objects: they look each one up again before
/// touching it, so that nothing released on the way is followed.
std::vector<CItem*> SnapshotObjectList() {
    std::vector<CItem*> objects;
    objects.reserve(GetObjectListCount());
    for (CItem* item = ObjectListHead; item != nullptr; item = item->objectNext)
        objects.push_back(item);
    return objects;
}

}  // namespace

int32_t ObjectGraphicBySerial(uint32_t serial) {
    const CItem* object = FindObjBySerial(serial);
    return object != nullptr ? object->graphic : -1;
}

void ReplaceObjectsOfItemGraphic(uint16_t graphic) { ReplaceObjectsOfGraphic(graphic); }

void InitWorldModel() {
    ResetWorldLists();
    ClearDeathTable();
    ClearPendingOverheadTexts();
    AllocTileData();
    LoadTileData();
    ClearDragRecord();
    ResetLiveMobileCount();
    PublicHousingRequestFlag = true;
}

CObj* AllocStaticObj(uint16_t graphic) {
    CObj* object = Statics().Take();
    object->ResetObjFields();
    object->fromPool = 1;
    const StaticTileRecord& tile = GetStaticTileRecord(graphic);
    object->graphic = graphic;
    object->amount = static_cast<uint16_t>(tile.value1 & 0xFFFF);
    object->hue = tile.value3;
    object->artGraphic = RemapArtGraphic(graphic);
    object->drawHue = tile.value3 == 0 ? ComputeDrawHue(graphic, 0) : NormalizeHue(tile.value3);
    return object;
}

void ReturnStaticObj(CObj* object) { Statics().Give(object); }

CItem* UpdateWorldObject(uint32_t serial, uint16_t graphic, uint8_t increment, uint16_t amount, int32_t x,
                         int32_t y, int8_t z, uint8_t direction, uint16_t hue, uint8_t status,
                         uint16_t /*secondAmount*/, uint8_t kind, int16_t loopAnimation) {
    // 1. The position wraps round the facet's edges.
    CorrectForWrap(x, y);
    // 2. A multi's graphic is its multi number; the object itself shows graphic 1.
    const bool multi = kind == kWorldObjectKindMulti;
    const uint16_t multiNumber = graphic;
    if (multi) graphic = 1;
    // 3.-4. A known item (not a multi) leaves its place before it is updated.
    CItem* object = FindObjBySerial(serial);
    if (object != nullptr && !object->IsMobile() && object->multiComponents == nullptr)
        object->RemoveFromWorld();
    // 5. A new object is made with its first state.
    const bool isNew = object == nullptr;
    if (isNew) {
        object = CreateObjectOfClass(serial, graphic, increment, amount, kind != kWorldObjectKindItem,
                                     loopAnimation != 0 ? 1 : 0);
        const uint16_t normalised = NormalizeHue(hue);
        if (object->IsMobile()) {
            CMobile& mobile = *static_cast<CMobile*>(object);
            mobile.pixelOffsetX = mobile.pixelOffsetY = 0;
            mobile.running = (direction & 0x80) != 0 ? 1 : 0;
            mobile.direction = direction & 0x7F;
            mobile.hue = normalised;
            mobile.drawHue = ComputeDrawHue(graphic, normalised);
            mobile.serverZ = z;
            mobile.MoveTo(x, y, z);
            mobile.SetStatus(status);
        } else {
            object->direction = direction;
            object->hue = normalised;
            object->drawHue = ComputeDrawHue(graphic, normalised);
            object->amount = amount;
            object->SetStatus(status);
            object->createdAsItem = kind == kWorldObjectKindItem ? 1 : 0;
        }
    }
    if (!object->IsMobile()) {
        // 6. An item takes the record's state and moves; a multi is set up in its place and hue.
        object->createdAsItem = kind == kWorldObjectKindItem ? 1 : 0;
        object->increment = static_cast<int8_t>(increment);
        object->direction = direction;
        object->amount = amount;
        object->SetStatus(status);
        object->hue = NormalizeHue(hue);
        if (!multi) {
            if (graphic != object->graphic) {
                object->graphic = graphic;
                object->frameIndex = 0;
            }
            object->artGraphic = RemapArtGraphic(graphic);
            object->MoveTo(x, y, z);
        } else {
            const WorldBoundary& boundary = GetWorldBoundary();
            boundary.setMulti(*object, x, y, z, multiNumber);
            boundary.setMultiHue(*object, hue);
        }
        object->drawHue = ComputeDrawHue(object->graphic, object->hue);
    } else {
        // 7. A mobile takes the record as a server update.
        CMobile& mobile = *static_cast<CMobile*>(object);
        mobile.lastUpdate = g_timeSource != nullptr ? g_timeSource() : 0;
        mobile.UpdateFromServer(x, y, z, direction, hue, status, graphic);
    }
    // 8. A new object shows the overhead texts that were waiting for it.
    if (isNew) ShowPendingOverheadTexts(*object);
    // 9. Objects outside the update range are not kept.
    if (object->IsInUpdateRange() || object->HasObjFlag1()) {
        RefileTargetObject(*object);
        return object;
    }
    object->Release();
    return nullptr;
}

CItem* AddObjectToContainer(uint32_t serial, uint16_t graphic, uint8_t increment, uint16_t amount, int16_t x,
                            int16_t y, uint32_t containerSerial, uint16_t hue) {
    // 1. The container: the player or an object by serial.
    CItem* container = g_player != nullptr && containerSerial == g_player->serial
                           ? g_player
                           : FindObjBySerial(containerSerial);
    if (container == nullptr || !container->IsContainer()) return nullptr;
    // 2. The record replaces an object of its serial - but never the player, nor the container it goes
    // into or one that holds that container, which would release the container from under the record.
    CItem* existing = FindObjBySerial(serial);
    if (existing != nullptr &&
        (existing == g_player || existing == container || container->IsInside(existing))) {
        if (static LogLineLimit refused("contents refused by their container"); refused.Allow())
            LogWarning(
                "dropped a content %08x for container %08x: it is the player, the container or holds it",
                serial, containerSerial);
        return nullptr;
    }
    const WorldBoundary& boundary = GetWorldBoundary();
    boundary.closeStatusGump(serial);
    if (existing != nullptr) existing->Release();
    // 3. The new item.
    CItem* object = CreateObjectOfClass(serial, graphic, increment, amount, true, 1);
    object->hue = NormalizeHue(hue);
    object->drawHue = ComputeDrawHue(graphic, object->hue);
    object->amount = amount;
    // 4. Into the container, and into the target lists.
    AddToContainer(object, container, x, y, 0);
    RefileTargetObject(*object);
    return object;
}

CItem* CreateObjectOfGraphic(uint32_t serial, uint16_t graphic, uint8_t increment, uint16_t amount) {
    return CreateObjectOfClass(serial, graphic, increment, amount, false, 1);
}

CItem* CreateWornItem(uint32_t serial, uint16_t graphic, uint8_t increment) {
    const auto inc = static_cast<int8_t>(increment);
    if (IsSpellbookGraphic(graphic)) return new CSpellbook(serial, graphic, inc, true);
    if ((GetItemTileDataFlags(graphic) & kTileFlagContainer) != 0)
        return new CContainer(serial, graphic, inc, true);
    return AllocItem(serial, graphic, inc, 1);
}

void RestoreToWorld(CItem& object) {
    if (object.parent != nullptr) return;
    if (object.inGroundList == 0) {
        object.MoveTo(object.x, object.y, object.z);
    } else {
        object.detached = 0;
        object.Place();
    }
}

int32_t GetTopZAt(int32_t x, int32_t y) {
    int32_t top = 0;
    if (!IsFlatLandOn()) {
        const int8_t* corners = GetLandCorners(x, y);
        top = (corners[1] + corners[3]) / 2;
    }
    for (const CObj* object = GroundListHead; object != nullptr; object = object->groundNext) {
        if (object->x != x || object->y != y || object->IsHidden()) continue;
        const int32_t objectTop = object->z + GetStaticTileRecord(object->TileGraphic()).height;
        if (objectTop > top) top = objectTop;
    }
    return top == -127 ? 0 : top;
}

void ResetWorldState() {
    ResetWorldView();
    ResetLightLevels();
    SetCurrentFacet(0);
    if (g_player != nullptr) g_player->movementMode = 0;
    ClearWorld();
    ResetMapCaches();
    ResetWalkState();
    ResetUpdateRange();
}

bool ReloadWorld() {
    if (g_player == nullptr || g_player->detached != 0) return false;
    ResetLightLevels();
    // The loaded statics go with the view state and come again, once, in the season now current.
    ResetViewState();
    ClearAllCells();
    ResetWalkState();
    if (g_player->placed != 0) g_player->Unplace();
    g_player->Place();
    SetViewCentre(g_player->x, g_player->y, g_player->z);
    ClearBackBuffer();
    UpdateRoofHeight();
    InvalidateWorldView();
    return true;
}

void ClearWorld() {
    if (g_player != nullptr) {
        if (g_player->detached == 0) g_player->RemoveFromWorld();
        for (int layer = 0; layer < kEquipmentLayersClearedWithWorld; ++layer) {
            CItem* worn = g_player->equipment[layer];
            g_player->equipment[layer] = nullptr;
            if (worn != nullptr && IsValidObject(worn)) worn->Release();
        }
    }
    // A multi's components lie on the ground list too: this walk releases them, not their list.
    const WorldBoundary& boundary = GetWorldBoundary();
    for (CObj* object = GroundListHead; object != nullptr; object = object->groundNext) {
        if (!object->IsDynamic()) continue;
        CItem* item = static_cast<CItem*>(object);
        if (item->multiComponents != nullptr) boundary.borrowMultiComponents(*item);
    }
    while (GroundListHead != nullptr) {
        CObj* first = GroundListHead;
        if (first == g_player) {
            UnlinkGroundList(first);  // the player is not released with the world
            continue;
        }
        first->Release();
        if (GroundListHead == first) UnlinkGroundList(first);  // a release that left it there must not loop
    }
    // The released statics took the loaded blocks with them.
    ResetMapCaches();
}

void ClearWorldButPlayer() {
    const bool inWorld = g_player != nullptr && g_player->IsInWorld();
    ClearWorld();
    ResetWalkState();
    // The player stays where it stands until the next shard moves it; the view's update then finds it in
    // the world and loads the cells around its new place.
    if (inWorld) g_player->MoveTo(g_player->x, g_player->y, g_player->z);
}

void ReleaseOutOfRange() {
    RefreshComponentPlacement();
    bool skippingContents = false;
    for (CItem* item : SnapshotObjectList()) {
        if (!IsInObjectList(item)) continue;  // released on the way
        if (skippingContents && item->parent != nullptr) continue;
        skippingContents = false;
        if (item->parent != nullptr || item->IsInUpdateRange()) continue;
        item->Release();
        skippingContents = true;
    }
}

void RefreshComponentPlacement() {
    CObj* object = ComponentListHead;
    while (object != nullptr) {
        CObj* const next = object->componentNext;
        const bool inRange = object->IsInUpdateRange();
        if (inRange && object->detached != 0)
            object->MoveTo(object->x, object->y, object->z);
        else if (!inRange && object->detached == 0)
            object->RemoveFromWorld();
        object = next;
    }
}

CObj* FindGroundObjectCovering(int32_t x, int32_t y, int32_t z) {
    for (CObj* object = GroundListTail; object != nullptr; object = object->groundPrev) {
        if (object->x != x || object->y != y) continue;
        if (object->z <= z && object->z + object->GetHeight() > z) return object;
    }
    return nullptr;
}

void ObjectTick() {
    RefreshComponentPlacement();
    if (PublicHousingRequestFlag) SendPublicHousingRequest();

    // The walk never follows a link of a released object: it goes over the list as it stood and skips
    // what left it on the way.
    bool skippingContents = false;
    for (CItem* item : SnapshotObjectList()) {
        if (!IsInObjectList(item)) continue;
        if (item->validMarker != kLiveObjectMarker) {
            // A member that was marked unusable ends the walk; the rest waits for the next tick.
            item->Release();
            break;
        }
        if (skippingContents && item->parent != nullptr) continue;
        skippingContents = false;
        // 1. A worn or contained object, or one in range, ticks (the player and mobiles step) and stays.
        if (item->parent != nullptr || item->IsInUpdateRange()) {
            if (item->IsPlayer()) {
                if (item->detached == 0) static_cast<CPlayer*>(item)->PlayerTick();
            } else if (item->IsMobile()) {
                static_cast<CMobile*>(item)->StepTick();
            }
            continue;
        }
        // 2. Its contents go with it.
        item->Release();
        skippingContents = true;
    }
    AdvanceAnimData();
}

void WorldObjectsTick() { ObjectTick(); }
