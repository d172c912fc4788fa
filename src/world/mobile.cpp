// CMobile: the mobile shell: construction, its lists, its place in the grid and its release.
#include "world/mobile.h"

#include "base/time_source.h"
#include "world/cell_grid.h"
#include "world/object_lists.h"
#include "world/player.h"

namespace {

// World session: the mobiles alive.
int32_t g_liveMobiles = 0;

}  // namespace

int32_t RaceOfBody(uint16_t body) {
    if (body >= 400 && body <= 403) return 1;
    if (body >= 605 && body <= 608) return 2;
    if (body == 666 || body == 667 || body == 694 || body == 695) return 3;
    return 0;
}

int32_t GetLiveMobileCount() { return g_liveMobiles; }
void ResetLiveMobileCount() { g_liveMobiles = 0; }

CMobile::CMobile(uint32_t mobileSerial, uint16_t body, int8_t mobileIncrement)
    : CContainer(mobileSerial, body, mobileIncrement, true), CKZAssetAnimation(body) {
    LinkMobileList(this);
    ++g_liveMobiles;
    lastUpdate = g_timeSource != nullptr ? g_timeSource() : 0;
    if (const int32_t bodyRace = RaceOfBody(body); bodyRace != 0) race = bodyRace;
}

CMobile::~CMobile() { DestroyMobileState(); }

void CMobile::DestroyMobileState() {
    if (placed != 0) CMobile::Unplace();
    if (detached == 0) CItem::RemoveFromWorld();
    // Worn items that are not in the contents chain go here; the contents go with the container.
    for (CItem*& worn : equipment) {
        CItem* item = worn;
        worn = nullptr;
        if (item == nullptr || !IsValidObject(item) || item->parent != this) continue;
        item->Release();
    }
    if (inMobileList != 0) {
        UnlinkMobileList(this);
        --g_liveMobiles;
    }
    weaponActions.clear();
    queuedSteps = 0;
}

void CMobile::Release() {
    DestroyMobileState();
    DestroyContainerState();
    PrepareRelease();
    delete this;
}

void CMobile::SetBody(uint16_t body) {
    graphic = body;
    artGraphic = RemapArtGraphic(body);
    if (animationBody != body) SetAnimationBody(body);
    if (const int32_t bodyRace = RaceOfBody(body); bodyRace != 0) race = bodyRace;
}

CItem* CMobile::GetEquipment(int32_t layer) const {
    return layer >= 0 && layer < kLayerCount ? equipment[layer] : nullptr;
}

bool CMobile::IsGhost() const {
    switch (graphic) {
        case 402:
        case 403:
        case 607:
        case 608:
        case 694:
        case 695:
            return true;
        default:
            return ghostOverride != 0;
    }
}

bool CMobile::IsNotHostile() const {
    const int32_t value = notoriety % 100;
    return value != 4 && value != 5 && value != 6;
}

void CMobile::SetNotoriety(int32_t value) {
    notoriety = value;
    Invalidate();
}

const uint8_t* CMobile::GetArt() const { return nullptr; }

void CMobile::SetStatus(uint8_t status) {
    statusFlags = status;
    warMode = (status & kStatusWarMode) != 0 && !IsGhost() ? 1 : 0;
}

void CMobile::ShiftedCell(int32_t& cellX, int32_t& cellY) const {
    cellX = x + cellOffset;
    cellY = y - cellOffset;
}

void CMobile::Place() {
    if (placed != 0) Unplace();
    if (!IsInWorld()) return;
    SetSortKeys(MobileSortZ(z, GetHeight()));
    int32_t cellX = x;
    int32_t cellY = y;
    InsertIntoCellShifted(this, cellX, cellY);
}

void CMobile::Unplace() {
    if (placed == 0) return;
    if (!IsHidden()) Invalidate();
    int32_t cellX = 0;
    int32_t cellY = 0;
    ShiftedCell(cellX, cellY);
    RemoveFromCell(this, cellX, cellY);
}

void CMobile::GetRangePosition(int32_t& px, int32_t& py) const {
    if (queuedSteps > 0 && queuedSteps <= kStepQueueSize) {
        px = stepQueue[queuedSteps - 1].x;
        py = stepQueue[queuedSteps - 1].y;
        return;
    }
    CItem::GetRangePosition(px, py);
}
