// The house designer's hover preview: arming a placing tool with its ghost, and the highlights under the
// pointer that show what the selected piece would replace or what the erase tool would take away (see
// custom_house_state.h).
#include <algorithm>

#include "house/custom_house_state.h"
#include "house/design_pointer_internal.h"
#include "house/magic_floor.h"
#include "net/target_cursor.h"
#include "world/item.h"
#include "world/multi.h"
#include "world/placement_preview.h"
#include "world/tile_data.h"

namespace {

/// The highlight hues: a component the piece would replace (or the placeholder under the pointer), and one
/// it would erase or that stands in a staircase's way. The ghost takes 38 where the piece may not go.
constexpr uint16_t kReplacedHue = kHighlightedFloorHue;
constexpr uint16_t kErasedHue = 38;
constexpr uint16_t kGhostPlaceableHue = 0;
constexpr uint16_t kGhostRefusedHue = 38;

bool IsPlacingTool(int32_t mode) {
    return mode == kToolPlace || mode == kToolPlaceWall || mode == kToolPlaceStaircase || mode == kToolPlaceStair;
}

}  // namespace

// ---- Arming ----

void CCustomHouseState::BeginComponentPreview() {
    if (selectedGraphic < 0) return;
    const auto graphic = static_cast<uint16_t>(selectedGraphic);
    EndTargetCursor();
    RemoveHighlights();
    BeginTargetCursor(kDesignTargetKind, DesignClickCallback);
    // A roof tile's ghost stands at the roof height, three units lower for the nine cut six units higher.
    int32_t z = 0;
    if (roofMode) z = roofZ - (IsThreeUnitOffsetTile(graphic) ? 3 : 0);
    BeginObjectListPlacementPreview({{graphic, 0, 0, 0, static_cast<uint16_t>(z)}}, 0, 0, 0);
}

void CCustomHouseState::BeginStairsPreview() {
    if (selectedGraphic < 0) return;
    EndTargetCursor();
    RemoveHighlights();
    BeginTargetCursor(kDesignTargetKind, DesignClickCallback);
    BeginMultiPlacementPreview(static_cast<uint16_t>(selectedGraphic), 0, 0, 0, 0);
}

// ---- Highlights ----

namespace {

/// Gives a component a highlight record: a new one in `newHue`, an existing one turned to `existingHue`
/// (so a tall piece in a staircase's way shows 52 at first and 38 from the next hover on); true when its
/// record changed.
bool SetHighlight(std::vector<PreviewStateRecord>& records, const CObj& object, uint16_t newHue,
                  uint16_t existingHue) {
    for (PreviewStateRecord& record : records) {
        if (record.graphic != object.graphic || record.x != object.x || record.y != object.y || record.z != object.z)
            continue;
        if (record.stateHue == existingHue) return false;
        record.stateHue = existingHue;
        return true;
    }
    records.push_back({object.graphic, newHue, object.x, object.y, object.z});
    return true;
}

/// Takes a component's record away, except the illegal hue's; true when one went.
bool DropHighlight(std::vector<PreviewStateRecord>& records, const CObj& object) {
    const auto it = std::find_if(records.begin(), records.end(), [&](const PreviewStateRecord& record) {
        return record.graphic == object.graphic && record.x == object.x && record.y == object.y &&
               record.z == object.z;
    });
    if (it == records.end() || it->stateHue == kIllegalComponentHue) return false;
    records.erase(it);
    return true;
}

}  // namespace

void CCustomHouseState::HighlightFloorObject(int32_t x, int32_t y) {
    // The link is cleared whenever its placeholder is deleted, so it is live here.
    if (highlightedFloorObject != nullptr) {
        highlightedFloorObject->drawHue = savedHue;
        highlightedFloorObject->Invalidate();
        highlightedFloorObject = nullptr;
    }
    const int32_t z = GetFloorLowZ(-1);
    for (CMultiMagicFloorObj* floor : floorObjects) {
        if (floor->homeX != x || floor->homeY != y || floor->homeZ != z) continue;
        highlightedFloorObject = floor;
        savedHue = floor->drawHue;
        floor->drawHue = kHighlightedFloorHue;
        floor->Invalidate();
        return;
    }
}

void CCustomHouseState::UpdateHover(bool forced) {
    if (IsPlacingTool(toolMode)) {
        int32_t x = -1;
        int32_t y = -1;
        DesignPointerCell(*this, x, y);
        UpdateHoverAtCell(x, y, forced);
    } else if (toolMode == kToolErase) {
        UpdateEraseHover(DesignPointerItem());
    }
}

void CCustomHouseState::UpdateHoverAtCell(int32_t x, int32_t y, bool forced) {
    if (!IsPlacingTool(toolMode)) return;
    if (x == lastHoverX && y == lastHoverY && !forced) return;
    lastHoverX = x;
    lastHoverY = y;
    CItem* house = House();
    if (house == nullptr || house->multiComponents == nullptr) return;
    // The z range: the storey's, with a staircase's headroom; a stair piece from storey 1 goes on the ground.
    int32_t low = 0;
    int32_t high = 0;
    const int32_t floor = GetCurrentFloor();
    GetFloorZRange(toolMode == kToolPlaceStair && floor == 1 ? 0 : -1, low, high);
    const bool staircase = toolMode == kToolPlaceStaircase;
    if (staircase) high += 20;
    DesignBounds footprint;
    const bool hasFootprint = staircase && ComputeMultiBounds(selectedGraphic, false, footprint);
    // A flat piece replaces nothing that the player needs to see.
    const bool affectsAny = selectedGraphic >= 0 && (staircase || GetStaticTileRecord(selectedGraphic).height > 1);
    bool anyAffected = false;
    for (MultiComponentNode* node = house->multiComponents->first; node != nullptr; node = node->next) {
        CObj* object = node->object;
        if (object == nullptr) continue;
        // 1. Affected: in the cell (or the staircase's footprint) and the range, and not the piece itself.
        bool affected = false;
        if (affectsAny && !staircase) {
            affected = object->x == x && object->y == y && IsWithinZRange(*object, low, high) &&
                       object->graphic != selectedGraphic;
        } else if (hasFootprint) {
            affected = object->x >= x + footprint.minX && object->x <= x + footprint.maxX &&
                       object->y >= y + footprint.minY && object->y <= y + footprint.maxY && object->z >= low &&
                       object->z <= high;
        }
        // 2. Its record follows.
        bool changed = false;
        if (affected) {
            anyAffected = true;
            changed = SetHighlight(previewStates, *object, kReplacedHue,
                                   staircase && object->GetHeight() > 1 ? kErasedHue : kReplacedHue);
        } else {
            changed = DropHighlight(previewStates, *object);
        }
        if (changed) object->Invalidate();
    }
    // 3. With nothing to replace, the placeholder under the pointer shows where the piece goes.
    if (!anyAffected) {
        HighlightFloorObject(x, y);
    } else if (highlightedFloorObject != nullptr) {
        highlightedFloorObject->drawHue = savedHue;
        highlightedFloorObject->Invalidate();
        highlightedFloorObject = nullptr;
    }
    // 4. The ghost says whether the piece may go.
    SetPreviewHue(CanPlaceAt(x, y) ? kGhostPlaceableHue : kGhostRefusedHue);
}

void CCustomHouseState::UpdateEraseHover(const CDrawItem* item) {
    if (toolMode != kToolErase) return;
    HoveredItem hovered;
    const CObj* hoveredObject = item != nullptr && item->IsObj() ? static_cast<const CObj*>(item) : nullptr;
    if (item != nullptr) {
        hovered = {item, hoveredObject != nullptr ? hoveredObject->graphic : 0, item->x, item->y, item->z};
    }
    if (hovered == lastHoverItem) return;
    lastHoverItem = hovered;
    CItem* house = House();
    if (house == nullptr || house->multiComponents == nullptr) return;
    // Storeys 0 and 1 are erased from together.
    int32_t low = 0;
    int32_t high = 0;
    const int32_t floor = GetCurrentFloor();
    GetFloorZRange(floor, low, high);
    if (floor <= 1) {
        int32_t unused = 0;
        GetFloorZRange(0, low, unused);
        GetFloorZRange(1, unused, high);
    }
    for (MultiComponentNode* node = house->multiComponents->first; node != nullptr; node = node->next) {
        CObj* object = node->object;
        if (object == nullptr) continue;
        const bool changed = object == hoveredObject && IsWithinZRange(*object, low, high)
                                 ? SetHighlight(previewStates, *object, kErasedHue, kErasedHue)
                                 : DropHighlight(previewStates, *object);
        if (changed) object->Invalidate();
    }
}
