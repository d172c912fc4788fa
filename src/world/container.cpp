// CContainer: contents, their order by container kind, and the container's destruction.
#include "world/container.h"

#include "world/corpse.h"
#include "world/object_lists.h"
#include "world/world_boundary.h"

namespace {

constexpr uint16_t kVendorStockGraphic = 11000;
constexpr uint16_t kNewestLastGraphic = 4006;
/// A bound on content walks, far above any real container.
constexpr int kMaxContentWalk = 1 << 20;

/// Links `object` into the contents chain before `before` (at the end when null).
void LinkBefore(CContainer& container, CItem* object, CObj* before) {
    CObj* after = nullptr;
    if (before == nullptr) {
        for (CObj* c = container.firstContent; c != nullptr; c = c->groundNext)
            after = c;
    } else {
        after = before->groundPrev;
    }
    object->groundPrev = after;
    object->groundNext = before;
    if (before != nullptr) before->groundPrev = object;
    if (after != nullptr)
        after->groundNext = object;
    else
        container.firstContent = object;
}

/// The first content for which `stopsAt` says yes, or null.
template <typename Fn>
CObj* FirstContentWhere(const CContainer& container, Fn stopsAt) {
    int walked = 0;
    for (CObj* c = container.firstContent; c != nullptr && walked < kMaxContentWalk;
         c = c->groundNext, ++walked)
        if (stopsAt(*c)) return c;
    return nullptr;
}

}  // namespace

CContainer::CContainer(uint32_t containerSerial, uint16_t containerGraphic, int8_t containerIncrement,
                       bool stayInObjectList)
    : CItem(containerSerial, containerGraphic, containerIncrement) {
    if (!stayInObjectList) UnlinkObjectList(this);
}

CContainer::~CContainer() { DestroyContainerState(); }

void CContainer::DestroyContainerState() {
    if (detached == 0) CItem::RemoveFromWorld();
    for (CDrawItem* piece : pieceList)
        if (piece != nullptr) piece->Release();
    pieceList.clear();
    // The window is closed by the windows' answer to the release notice (`itemReleased`); the contents go
    // with their container.
    openWindow = nullptr;
    DeleteContents();
}

void CContainer::Release() {
    DestroyContainerState();
    PrepareRelease();
    delete this;
}

void CContainer::DeleteContents() {
    while (firstContent != nullptr) {
        CObj* first = firstContent;
        first->Release();
        if (firstContent == first) {
            // A content that did not leave the chain on release: take it out, so the loop ends.
            firstContent = first->groundNext;
            if (firstContent != nullptr) firstContent->groundPrev = nullptr;
        }
    }
}

bool CContainer::Contains(const CObj* object) const {
    if (object == this) return true;
    int walked = 0;
    for (const CObj* c = firstContent; c != nullptr && walked < kMaxContentWalk;
         c = c->groundNext, ++walked) {
        if (c == object) return true;
        if (c->IsContainer() && static_cast<const CContainer*>(c)->Contains(object)) return true;
    }
    return false;
}

int32_t CContainer::CountContents() const {
    int32_t count = 0;
    for (const CObj* c = firstContent; c != nullptr && count < kMaxContentWalk; c = c->groundNext)
        ++count;
    return count;
}

void AddToContainer(CItem* object, CItem* container, int32_t x, int32_t y, int32_t z) {
    if (object == nullptr || container == nullptr || !container->IsContainer()) return;
    // No object goes into itself or into something it holds.
    if (object == container || container->IsInside(object)) return;
    if (object->detached == 0) object->RemoveFromWorld();
    CContainer& holder = *static_cast<CContainer*>(container);

    CObj* before = holder.firstContent;  // the head, for most containers
    if (container->graphic == kVendorStockGraphic) {
        before = FirstContentWhere(holder, [&](const CObj& c) { return c.x >= x; });
    } else if (container->graphic == kNewestLastGraphic) {
        before = FirstContentWhere(holder, [&](const CObj& c) { return c.y <= y; });
    } else if (container->IsSpellbook()) {
        before = FirstContentWhere(holder, [&](const CObj& c) { return c.amount >= object->amount; });
    }
    LinkBefore(holder, object, before);
    object->parent = container;
    object->x = static_cast<int16_t>(x);
    object->y = static_cast<int16_t>(y);
    object->z = static_cast<int16_t>(z);
    object->detached = 0;

    const WorldBoundary& boundary = GetWorldBoundary();
    boundary.itemAddedToContainer(*container, *object);
    // A corpse on the ground files itself again, so that its draw order takes the new content in.
    if (container->IsCorpse() && container->placed != 0 && container->parent == nullptr) {
        container->Unplace();
        container->Place();
    }
}
