// The design tools' clicks, the window's button requests and the refreshes after the server's design
// messages (see custom_house_state.h). Every change goes to the server and is applied locally at once.
#include "house/custom_house_state.h"
#include "house/design_grid.h"
#include "house/design_pointer_internal.h"
#include "house/design_requests.h"
#include "house/house_components_gump.h"
#include "gumps/mouse_input.h"
#include "net/target_cursor.h"
#include "render/cursor.h"
#include "render/game_view.h"
#include "server_windows/system_message.h"
#include "world/item.h"
#include "world/multi.h"
#include "world/picking.h"
#include "world/player.h"
#include "world/tile_data.h"

namespace {

constexpr const char* kNotCommitting = "House not legal, not committing!";

uint32_t Offset(int32_t value) { return static_cast<uint32_t>(value); }

}  // namespace

void DesignPointerCell(CCustomHouseState& state, int32_t& x, int32_t& y) {
    int mouseX = 0;
    int mouseY = 0;
    GetMousePosition(&mouseX, &mouseY);
    int tileX = -1;
    int tileY = -1;
    GetWorldPosAtScreenPoint(mouseX - GameViewPos.x, mouseY - GameViewPos.y + state.PlayerLevelDeltaPixels(), &tileX,
                             &tileY);
    x = tileX;
    y = tileY;
}

CDrawItem* DesignPointerItem() {
    int mouseX = 0;
    int mouseY = 0;
    GetMousePosition(&mouseX, &mouseY);
    return PickDrawItemAtScreenPoint(mouseX - GameViewPos.x, mouseY - GameViewPos.y, false, false);
}

// ---- The window's buttons ----

void CCustomHouseState::RequestBackup() { SendDesignRequest(kDesignBackup, {}); }
void CCustomHouseState::RequestRestore() { SendDesignRequest(kDesignRestore, {}); }
void CCustomHouseState::RequestSynch() { SendDesignRequest(kDesignSynch, {}); }
void CCustomHouseState::RequestClear() { SendDesignRequest(kDesignClear, {}); }
void CCustomHouseState::RequestRevert() { SendDesignRequest(kDesignRevert, {}); }

void CCustomHouseState::RequestCommit() {
    // Without a grid (a house without a definition) nothing says the design is legal: refused.
    if (grid != nullptr && grid->IsValid()) {
        SendDesignRequest(kDesignCommit, {});
        return;
    }
    ShowSystemMessage(HouseDesignGrid::kMessageHue, HouseDesignGrid::kMessageFont, kNotCommitting);
}

// ---- The tools ----

void DesignClickCallback(CObj* clicked) {
    CCustomHouseState& state = GetCustomHouseState();
    if (state.houseSerial == 0) return;
    CItem* house = state.House();
    if (house == nullptr) {
        state.houseSerial = 0;
        return;
    }
    switch (state.toolMode) {
        case kToolPlace:
        case kToolPlaceWall:
        case kToolPlaceStair:
            state.PlaceSelected(*house);
            break;
        case kToolErase:
            state.EraseAt(*house, clicked);
            break;
        case kToolPlaceStaircase:
            state.PlaceStaircase(*house);
            break;
        case kToolPick:
            state.PickComponent(clicked);
            break;
        default:
            break;
    }
}

bool DesignToolActsOnPress() {
    if (!IsTargetCursorActive() || GetTargetCursorAnswer() != DesignClickCallback) return false;
    const int32_t mode = GetCustomHouseState().toolMode;
    return mode == kToolPlace || mode == kToolPlaceWall || mode == kToolPlaceStair;
}

void CCustomHouseState::PlaceSelected(CItem& house) {
    int32_t x = 0;
    int32_t y = 0;
    DesignPointerCell(*this, x, y);
    PlaceSelectedAt(house, x, y);
}

void CCustomHouseState::PlaceSelectedAt(CItem& house, int32_t cellX, int32_t cellY) {
    // 1. A piece to place; the tool stays armed.
    if (selectedGraphic == -1) return;
    BeginComponentPreview();
    // 3. The rules may refuse the cell.
    if (!CanPlaceAt(cellX, cellY)) {
        UpdateHover(true);
        return;
    }
    // 4-5. Offsets from the house; a single stair piece goes on the ground level.
    const int32_t x = cellX - house.x;
    const int32_t y = cellY - house.y;
    const int32_t z = GetFloorLowZ(toolMode == kToolPlaceStair ? 0 : -1) - house.z;
    if (house.multiComponents == nullptr) return;
    // 6. The request; the same piece already standing there sends nothing.
    const auto graphic = static_cast<uint16_t>(selectedGraphic);
    if (!roofMode) {
        if (FindComponent(*house.multiComponents, static_cast<int16_t>(x), static_cast<int16_t>(y),
                          static_cast<int16_t>(z), graphic) != nullptr)
            return;
        SendDesignRequest(kDesignPlace, {graphic, Offset(x), Offset(y)});
    } else {
        const int32_t roofHeight = roofZ - (IsThreeUnitOffsetTile(graphic) ? 3 : 0);
        SendDesignRequest(kDesignPlaceRoof, {graphic, Offset(x), Offset(y), Offset(roofHeight)});
    }
    // 7. Applied locally at once.
    ReplaceComponentsAt(house, x, y, z, graphic, 0, 20);
    PlaceComponents(house, house.x, house.y, house.z);
}

void CCustomHouseState::PlaceStaircase(CItem& house) {
    int32_t x = 0;
    int32_t y = 0;
    DesignPointerCell(*this, x, y);
    PlaceStaircaseAt(house, x, y);
}

void CCustomHouseState::PlaceStaircaseAt(CItem& house, int32_t cellX, int32_t cellY) {
    if (selectedGraphic == -1) return;
    BeginStairsPreview();
    if (!CanPlaceAt(cellX, cellY)) {
        UpdateHover(true);
        return;
    }
    const int32_t x = cellX - house.x;
    const int32_t y = cellY - house.y;
    const int32_t z = GetFloorLowZ(-1) - house.z;
    SendDesignRequest(kDesignPlaceStaircase, {Offset(selectedGraphic), Offset(x), Offset(y)});
    AddStaircaseLocally(house, selectedGraphic, x, y, z);
}

void CCustomHouseState::EraseAt(CItem& house, CObj* object) {
    // 1. Only a world object; the tool stays armed.
    if (object == nullptr) return;
    ArmEraseTool();
    // 2-3. A component of this house in the storey's range (storeys 0 and 1 together), never the blank floor.
    const int32_t floor = GetCurrentFloor();
    int32_t low = 0;
    int32_t high = 0;
    GetFloorZRange(floor, low, high);
    if (floor <= 1) {
        int32_t unused = 0;
        GetFloorZRange(0, low, unused);
        GetFloorZRange(1, unused, high);
    }
    if (!IsWithinZRange(*object, low, high) || !IsComponentOfHouse(house, *object)) return;
    if (object->graphic == kBlankFloorGraphic) return;
    // 4. The request. The object may go with the local removal below: what it says is taken first.
    const uint16_t graphic = object->graphic;
    const uint16_t hue = object->hue;
    const int32_t objectY = object->y;
    const auto x = static_cast<int16_t>(object->x - house.x);
    const auto y = static_cast<int16_t>(object->y - house.y);
    const auto z = static_cast<int16_t>(object->z - house.z);
    const uint64_t tileFlags = GetItemTileDataFlags(static_cast<uint32_t>(object->TileGraphic()));
    const bool roof = (tileFlags & kHouseRoofFlag) != 0;
    const bool flat = object->GetHeight() <= 1;
    SendDesignRequest(roof ? kDesignEraseRoof : kDesignErase, {graphic, Offset(x), Offset(y), Offset(z)});
    // 5. Applied locally: the piece, the rest of a stair run, and a blank floor where a first-storey floor was.
    //    Not where no floor can ever be legal (the grid's first column and row): a blank floor there could
    //    not be erased again and would hold every commit back. The cell is left as the blank floor would
    //    have left it, without the placeholder the removal made.
    if (house.multiComponents == nullptr) return;
    const uint32_t serial = house.serial;
    RemoveComponent(serial, {graphic, hue, x, y, z});
    DesignBounds b;
    GetDesignBounds(b);
    if (IsStairGraphic(graphic) && (floor >= 2 || objectY != b.maxY)) RemoveStairRun(house, {graphic, hue, x, y, z});
    if (floor == 1 && flat && !roof) {
        if (grid == nullptr || !grid->FloorNeverLegalAt(x, y, z)) {
            AddComponent(serial, {kBlankFloorGraphic, 0, x, y, z});
        } else {
            RemoveFloorObjectAt(house.x + x, house.y + y, house.z + z);
        }
    }
}

void CCustomHouseState::PickComponent(CObj* object) {
    HouseCategoryMatch match;
    if (object == nullptr || !FindCategoryOf(object->graphic, match)) return;
    SelectHouseComponentsPageFromPick(object->graphic, match);
}

void CCustomHouseState::ArmEraseTool() {
    if (toolMode == kToolErase) BeginTargetCursor(kDesignTargetKind, DesignClickCallback);
}

void CCustomHouseState::ArmPickTool() {
    if (toolMode == kToolPick) BeginTargetCursor(kDesignTargetKind, DesignClickCallback);
}

void CCustomHouseState::EndPreview() {
    EndTargetCursor();
    RemoveHighlights();
}

// ---- After the server's design messages ----

void CCustomHouseState::OnDesignRevision(uint32_t serial) {
    if (serial != houseSerial || !IsPlayerInsideDesign()) return;
    RefreshFloorView();
    RefreshMultiComponentsByHeight();
    RebuildHouseComponentsPage();
}

void CCustomHouseState::OnDesignData(uint32_t serial) {
    if (serial != houseSerial || !IsPlayerInsideDesign()) return;
    RefreshFloorView();
    RecountComponents();
    RebuildGrid();
    RebuildPlaceholderFloors();
}
