// CMobile: construction, its lists, its place in the grid, its status and notoriety, and its destruction.
#include "world/mobile.h"

#include "base/time_source.h"
#include "render/art.h"
#include "world/bandages_figurines.h"
#include "world/cell_grid.h"
#include "world/object_lists.h"
#include "world/multi_move.h"
#include "world/player.h"
#include "world/world_boundary.h"

// World session: set until a notoriety of 100 or more is read.
bool g_criminalWording = true;

namespace {

// World session: the mobiles alive.
int32_t g_liveMobiles = 0;

constexpr int32_t kWarModeOnAction = 12;
constexpr int32_t kWarModeOffAction = 13;

/// Reading a stored notoriety of 100 or more changes the wording of the criminal warning for good.
int32_t ReadNotoriety(int32_t stored) {
    if (stored >= 100) g_criminalWording = false;
    return stored % 100;
}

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
    if (mobileStateDestroyed != 0) return;
    mobileStateDestroyed = 1;
    // 1. Its death records go; a corpse of it turns to the recorded direction.
    RemoveDeathRecords(0, serial, true);
    // 2.-4. Out of the grid and off the animated list; its draw pieces go.
    if (placed != 0) CMobile::Unplace();
    if (actionPlaying != 0 || animatedListMarker != -1) {
        actionPlaying = 0;
        UnregisterAnimatedObject(this);
    }
    for (CDrawItem* piece : pieceList)
        if (piece != nullptr) piece->Release();
    pieceList.clear();
    // 5. The windows and texts that show it, the moving multis that carry it, the player's following.
    const WorldBoundary& boundary = GetWorldBoundary();
    boundary.destroyOverheadTexts(*this);
    overheadTexts = nullptr;
    boundary.closeMobileWindows(*this);
    RemoveFromMovingMultis(serial);
    StopFollowing(serial);
    // 6. Out of the world; what it wears goes with it (the contents go with the container).
    if (detached == 0) CItem::RemoveFromWorld();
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

int32_t CMobile::GetNotoriety() const { return ReadNotoriety(notoriety); }

bool CMobile::IsNotInnocent() const { return ReadNotoriety(notoriety) != 1; }

bool CMobile::IsNotHostile() const {
    const int32_t value = ReadNotoriety(notoriety);
    return value != 4 && value != 5 && value != 6;
}

void CMobile::SetNotoriety(int32_t value) {
    notoriety = value;
    Invalidate();
}

const uint8_t* CMobile::GetArt() const {
    const uint16_t figurine = GetBodyFigurine(graphic);
    return figurine != 0 ? GetItemArtImage(figurine) : nullptr;
}

void CMobile::SetStatus(uint8_t status) {
    // A mobile that hides takes the windows it owns with it (its health bar stays).
    if (!IsPlayer() && (status & kStatusHidden) != 0 && (statusFlags & kStatusHidden) == 0) {
        const WorldBoundary& boundary = GetWorldBoundary();
        boundary.closeGumpsOwnedBy(serial);
    }
    const int32_t wasAtWar = warMode;
    warMode = (status & kStatusWarMode) != 0 && !IsGhost() ? 1 : 0;
    if (warMode != wasAtWar) PlayAction(warMode != 0 ? kWarModeOnAction : kWarModeOffAction, 0, 0);
    statusFlags = status;
}

void CMobile::ShiftedCell(int32_t& cellX, int32_t& cellY) const {
    MovementCell(cellX, cellY);
    cellX += cellOffset;
    cellY -= cellOffset;
}

void CMobile::GetRangePosition(int32_t& px, int32_t& py) const {
    if (queuedSteps > 0 && queuedSteps <= kStepQueueSize) {
        px = stepQueue[queuedSteps - 1].x;
        py = stepQueue[queuedSteps - 1].y;
        return;
    }
    CItem::GetRangePosition(px, py);
}
