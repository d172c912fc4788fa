// CItem: the item pool, the item's removal from the world and its release.
#include "world/item.h"

#include "render/frame_drawing.h"
#include "render/mount_tables.h"
#include "world/container.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"

namespace {

constexpr uint8_t kMaxMovableWeight = 90;

struct ItemPoolLink {
    static CItem* Get(const CItem& item) { return item.objectNext; }
    static void Set(CItem& item, CItem* next) { item.objectNext = next; }
};
using ItemPool = ObjectPool<CItem, 64, ItemPoolLink>;

// Program lifetime; never destroyed, so the blocks stay reachable.
ItemPool& Pool() {
    static auto* pool = new ItemPool();
    return *pool;
}

}  // namespace

CItem* AllocItem(uint32_t serial, uint16_t graphic, int8_t increment, uint8_t loopAnimation) {
    CItem* item = Pool().Take();
    item->ResetItemFields();
    item->fromPool = 1;
    item->serial = serial;
    LinkObjectList(item);
    item->graphic = graphic;
    item->artGraphic = RemapArtGraphic(graphic);
    item->increment = increment;
    item->holdFlag = loopAnimation;
    return item;
}

const ObjectPoolStats& GetItemPoolStats() { return Pool().Stats(); }

CItem::CItem() = default;

CItem::CItem(uint32_t itemSerial, uint16_t itemGraphic, int8_t itemIncrement) {
    serial = itemSerial;
    LinkObjectList(this);
    graphic = itemGraphic;
    artGraphic = RemapArtGraphic(itemGraphic);
    increment = itemIncrement;
}

CItem::~CItem() {
    // The most derived class ran `PrepareRelease` already when the item went through its release; a
    // plain delete still leaves every list.
    if (detached == 0) CItem::RemoveFromWorld();
    UnlinkObjectList(this);
}

void CItem::ResetItemFields() {
    ResetObjFields();
    serial = 0;
    parent = nullptr;
    objectNext = objectPrev = nullptr;
    attachedGump1 = attachedGump2 = namePlate = attachedGump3 = nullptr;
    multiComponents = nullptr;
    statusFlags = 0;
    layer = 0;
    personalLight = 0;
    shopDescription.clear();
    shopPrice = 0;
    stateSet.clear();
    objectStates.clear();
    inObjectList = 0;
}

bool CItem::IsEquipped() const {
    if (parent == nullptr || !parent->IsMobile()) return false;
    const CMobile* wearer = static_cast<const CMobile*>(parent);
    for (const CItem* worn : wearer->equipment)
        if (worn == this) return true;
    return false;
}

bool CItem::IsMovable() const {
    return (statusFlags & kStatusMovable) != 0 ||
           GetStaticTileRecord(TileGraphic()).weight <= kMaxMovableWeight;
}

void CItem::GetScreenAnchor(int32_t& ax, int32_t& ay) const {
    ax = screenRect.left + ((screenRect.right - screenRect.left) >> 1);
    ay = screenRect.top + ((screenRect.bottom - screenRect.top) >> 1);
}

bool CItem::IsInside(const CItem* container) const {
    int depth = 0;
    for (const CItem* up = parent; up != nullptr && depth < 1024; up = up->parent, ++depth)
        if (up == container) return true;
    return false;
}

const CItem* CItem::Outermost() const {
    const CItem* outer = this;
    for (int depth = 0; outer->parent != nullptr && depth < 1024; ++depth)
        outer = outer->parent;
    return outer;
}

void CItem::GetRangePosition(int32_t& px, int32_t& py) const {
    const CItem* outer = Outermost();
    if (outer != this) {
        outer->GetRangePosition(px, py);
        return;
    }
    CObj::GetRangePosition(px, py);
}

int32_t CItem::GetRangeRadius() const {
    const WorldBoundary& boundary = GetWorldBoundary();
    return boundary.multiRangeRadius(*this);
}

void CItem::RemoveFromWorld() {
    CItem* formerParent = parent;
    bool wasWorn = false;
    // 1. A worn or contained item redraws its holder; an item on the ground leaves its place.
    if (formerParent != nullptr) {
        if (formerParent->IsMobile()) formerParent->Invalidate();
    } else if (placed != 0) {
        Unplace();
    }
    // 2. Off the animation, light and foliage lists.
    UnlinkAnimatedItem(this);
    UnlinkLightList(this);
    UnlinkFoliageList(this);
    if (formerParent != nullptr) {
        // 3. Off the wearer's slot, or out of the container's contents.
        if (formerParent->IsCorpse()) formerParent->Invalidate();
        if (IsEquipped()) {
            wasWorn = true;
            CMobile* wearer = static_cast<CMobile*>(formerParent);
            if (layer < CMobile::kLayerCount && wearer->equipment[layer] == this)
                wearer->equipment[layer] = nullptr;
            for (CItem*& slot : wearer->equipment)
                if (slot == this) slot = nullptr;
            if (layer == CMobile::kMountLayer && wearer->IsPlayer()) {
                wearer->mounted = 0;
                wearer->silentMount = 0;
                if (IsSpecialMountLayerItem(graphic)) g_playerSilentMount = false;
            }
        }
        if (formerParent->IsContainer()) {
            CContainer* holder = static_cast<CContainer*>(formerParent);
            if (holder->firstContent == this) holder->firstContent = groundNext;
        }
        parent = nullptr;
    } else if (personalLight != 0) {
        // 4. An item on the ground takes its personal light away; the radar and the view are redrawn.
        ChangePersonalLightLevel(-personalLight);
        RebuildRadar();
        InvalidateWorldView();
    }
    // 5. Out of the ground list or the contents chain.
    if (inGroundList != 0) {
        UnlinkGroundList(this);
    } else {
        if (groundNext != nullptr) groundNext->groundPrev = groundPrev;
        if (groundPrev != nullptr) groundPrev->groundNext = groundNext;
        groundNext = groundPrev = nullptr;
    }
    detached = 1;
    // 6.-8. Windows that show the item.
    const WorldBoundary& boundary = GetWorldBoundary();
    boundary.itemLeftWorld(*this, formerParent, wasWorn);
}

void CItem::PrepareRelease() {
    const WorldBoundary& boundary = GetWorldBoundary();
    if (multiComponents != nullptr) {
        boundary.releaseMultiComponents(*this);
        multiComponents = nullptr;
    }
    boundary.itemReleased(*this);
    if (detached == 0) RemoveFromWorld();
    // Whatever state the item was in, it leaves every list before it goes.
    LeaveDrawLists();
    UnlinkGroundList(this);
    UnlinkComponentList(this);
    UnlinkObjectList(this);
    boundary.destroyOverheadTexts(*this);
    overheadTexts = nullptr;
}

void CItem::Release() {
    if (fromPool == 0) {
        PrepareRelease();
        delete this;
        return;
    }
    shopDescription.clear();
    stateSet.clear();
    objectStates.clear();
    PrepareRelease();
    Pool().Give(this);
}
