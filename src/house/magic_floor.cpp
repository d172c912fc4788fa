// Placeholder floors of the house being designed: the object itself and the design state's rebuilding,
// adding, removing and height refresh of them (see magic_floor.h).
#include "house/magic_floor.h"

#include <algorithm>

#include "house/custom_house_state.h"
#include "world/item.h"
#include "world/multi.h"
#include "world/player.h"
#include "world/tile_data.h"

namespace {
/// The grid takes designs of at most 32 cells a side; a bigger (damaged) definition gets no placeholders,
/// which would otherwise number billions.
constexpr int32_t kMostPlaceholderSide = 32;
}  // namespace

CMultiMagicFloorObj::CMultiMagicFloorObj(int32_t tileX, int32_t tileY, int32_t tileZ, uint16_t floorHue)
    : homeX(tileX), homeY(tileY), homeZ(tileZ) {
    graphic = kMagicFloorGraphic;
    increment = 0;
    artGraphic = RemapArtGraphic(kMagicFloorGraphic);
    hue = floorHue;
    drawHue = floorHue;
    MoveTo(tileX, tileY, tileZ);
}

CMultiMagicFloorObj::~CMultiMagicFloorObj() {
    if (detached == 0) RemoveFromWorld();
}

void CMultiMagicFloorObj::Draw(const ClipRect& clip) {
    const uint32_t tiled = static_cast<uint32_t>(TileGraphic());
    const uint64_t flags = GetItemTileDataFlags(tiled);
    SetItemTileDataFlags(tiled, flags | kTileFlagTranslucent);
    CObj::Draw(clip);
    SetItemTileDataFlags(tiled, flags);
}

uint16_t MagicFloorHueOfStorey(int32_t storey) {
    return storey >= 2 && storey <= 4 ? kMagicFloorHues[storey - 2] : 0;
}

void CCustomHouseState::AddFloorObject(int32_t x, int32_t y, int32_t z) {
    auto* floor = new CMultiMagicFloorObj(x, y, z, MagicFloorHueOfStorey(FloorOfZ(z)));
    floorObjects.push_back(floor);
    if (g_player != nullptr && z > g_player->z) {
        if (floor->detached == 0) floor->RemoveFromWorld();
    } else {
        floor->Invalidate();
    }
}

void CCustomHouseState::RemoveFloorObjectAt(int32_t x, int32_t y, int32_t z) {
    const auto elsewhere = [&](const CMultiMagicFloorObj* floor) {
        return floor->homeX != x || floor->homeY != y || floor->homeZ != z;
    };
    const auto gone = std::stable_partition(floorObjects.begin(), floorObjects.end(), elsewhere);
    for (auto it = gone; it != floorObjects.end(); ++it) {
        if (highlightedFloorObject == *it) highlightedFloorObject = nullptr;
        delete *it;
    }
    floorObjects.erase(gone, floorObjects.end());
}

void CCustomHouseState::DeleteFloorObjects() {
    highlightedFloorObject = nullptr;
    for (CMultiMagicFloorObj* floor : floorObjects) delete floor;
    floorObjects.clear();
}

void CCustomHouseState::RebuildPlaceholderFloors() {
    CItem* house = House();
    if (house == nullptr || house->multiComponents == nullptr) return;
    // 1-2. Afresh, over the design's bounds and storeys.
    DeleteFloorObjects();
    DesignBounds b;
    if (!GetDesignBounds(b)) return;
    const int64_t width = static_cast<int64_t>(b.maxX) - b.minX + 1;
    const int64_t height = static_cast<int64_t>(b.maxY) - b.minY + 1;
    if (width < 1 || width > kMostPlaceholderSide || height < 1 || height > kMostPlaceholderSide) return;
    const int32_t floors = FloorCountFor(b);
    // 3. Every interior cell of storeys 2 and up; the first column and row and the front-steps row stay bare.
    for (int32_t z = GetFloorLowZ(2); z <= GetFloorLowZ(floors); z += 20) {
        for (int32_t y = b.minY + 1; y <= b.maxY - 1; ++y) {
            for (int32_t x = b.minX + 1; x <= b.maxX; ++x) AddFloorObject(x, y, z);
        }
    }
    // 4. None under a floor tile.
    for (MultiComponentNode* node = house->multiComponents->first; node != nullptr; node = node->next) {
        if (node->object == nullptr || node->object->GetHeight() > 1) continue;
        RemoveFloorObjectAt(house->x + node->dx, house->y + node->dy, house->z + node->dz);
    }
}

void CCustomHouseState::RefreshFloorObjectsByHeight() {
    if (g_player == nullptr) return;
    for (CMultiMagicFloorObj* floor : floorObjects) {
        if (floor->homeZ > g_player->z) {
            if (floor->detached == 0) floor->RemoveFromWorld();
        } else if (floor->detached != 0) {
            floor->MoveTo(floor->homeX, floor->homeY, floor->homeZ);
        }
    }
}

void RefreshMultiComponentsByHeight() { GetCustomHouseState().RefreshFloorObjectsByHeight(); }
