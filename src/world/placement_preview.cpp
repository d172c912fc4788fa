// The placement preview.
#include "world/placement_preview.h"

#include <memory>

#include "assets/definitions/multi_collection.h"
#include "world/multi.h"
#include "world/object_lists.h"
#include "world/preview_object.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"

namespace {

// Program lifetime: the one definition and the state.
std::unique_ptr<PreviewDefinition> g_definition;
// Outlives the definition: `EndPlacementPreview` zeroes only the z offset and current z, so the
// last point and base z stay until they are overwritten or `CreatePlacementPreview` resets the
// whole state.
PreviewState g_state;

// Both begin functions end here. The move assignment frees the previous definition, so a pointer
// taken earlier from `GetPreviewDefinition` dangles afterwards. The z offset is not touched and
// carries over to the new definition.
void Replace(std::unique_ptr<PreviewDefinition> definition) {
    g_definition = std::move(definition);
    g_state.lastX = -1;
    g_state.active = true;
}

}  // namespace

std::vector<MultiPreviewPiece> GetMultiPreviewPieces(uint16_t multiId) {
    std::vector<MultiPreviewPiece> pieces;
    const auto definition = GetMultiDefinition(multiId);
    if (definition == nullptr) return pieces;
    for (const MultiComponent& component : definition->GetComponents())
        pieces.push_back({component.x, component.y, component.z, component.graphic, component.flag2});
    return pieces;
}

bool BeginMultiPlacementPreview(uint16_t multiId, int16_t dx, int16_t dy, int16_t dz, uint16_t hue) {
    const std::vector<MultiPreviewPiece> pieces = GetMultiPreviewPieces(multiId);
    // Tested before `Replace`, so a multi without components leaves a running preview as it was.
    if (pieces.empty()) return false;
    auto definition = std::make_unique<PreviewDefinition>();
    definition->tag = "multi";
    for (const MultiPreviewPiece& piece : pieces) {
        PreviewComponent component;
        component.dx = static_cast<int16_t>(piece.dx - dx);
        component.dy = static_cast<int16_t>(piece.dy - dy);
        component.dz = static_cast<int16_t>(piece.dz - dz);
        component.graphic = piece.graphic;
        component.hue = piece.startsHidden ? 0 : hue;
        definition->components.push_back(component);
    }
    Replace(std::move(definition));
    return true;
}

void BeginObjectListPlacementPreview(const std::vector<PreviewInputRecord>& records, int32_t baseX, int32_t baseY,
                                     int32_t baseZ) {
    // An empty record list still replaces the definition: one then exists, but
    // `BuildPreviewGhosts` makes no ghosts from it.
    auto definition = std::make_unique<PreviewDefinition>();
    definition->tag = "objlist";
    for (const PreviewInputRecord& record : records) {
        PreviewComponent component;
        component.graphic = record.graphic;
        component.hue = record.hue;
        component.dx = static_cast<int16_t>(record.x - baseX);
        component.dy = static_cast<int16_t>(record.y - baseY);
        // Record z is unsigned, and the narrowing brings back the sign: z -5 arrives as 65531,
        // less base 10 gives 65521, which becomes -15 as an int16.
        component.dz = static_cast<int16_t>(record.z - baseZ);
        definition->components.push_back(component);
    }
    Replace(std::move(definition));
}

// Adds ghosts without removing earlier ones; a second call without `ClearPlacementPreview` between
// them leaves both sets in the list.
void BuildPreviewGhosts(int32_t x, int32_t y) {
    if (g_definition == nullptr) return;
    // The base: the house design's floor in its placing modes, else the top of what lies at the point.
    int32_t baseZ = 0;
    uint8_t ghost = 1;
    const int32_t mode = GetDesignToolMode();
    if (mode == 0 || mode == 2 || mode == 3 || mode == 4) {
        // `DesignPlacementCheck` is asked in mode 4 alone; when it holds, floor 0 is the base
        // instead of the current floor.
        const int32_t floor = mode == 4 && DesignPlacementCheck(x, y) ? 0 : GetDesignCurrentFloor();
        baseZ = GetDesignFloorLowZ(floor);
        ghost = 0;
    } else {
        baseZ = GetTopZAt(x, y);
    }
    baseZ += g_state.zOffset;
    for (const PreviewComponent& component : g_definition->components) {
        // A ghost made while a definition exists takes the state's current z.
        g_state.currentZ = baseZ + component.dz;
        // The constructor takes no z but reads `currentZ`, which must therefore be set first: base
        // 20 and dz 3 give 23. The pointer is not kept, because the ghost links itself into the
        // preview list, where `ClearPlacementPreview` finds it.
        auto* piece = new CPreviewObj(component.graphic, x + component.dx, y + component.dy, component.hue, ghost);
        piece->Invalidate();
    }
    g_state.lastX = x;
    g_state.lastY = y;
    // Stored with the z offset already added.
    g_state.baseZ = baseZ;
}

// Also overwrites the 0 given to pieces that start hidden. Ghosts already built keep their hue,
// since they copied it when constructed.
void SetPreviewHue(uint16_t hue) {
    if (g_definition == nullptr) return;
    for (PreviewComponent& component : g_definition->components) component.hue = hue;
}

// Ghosts already in the preview list stay there; removing them is the job of
// `ClearPlacementPreview`.
void EndPlacementPreview() {
    g_definition.reset();
    g_state.zOffset = 0;
    g_state.currentZ = 0;
}

void ClearPlacementPreview() {
    // The loop ends because `Release` deletes the ghost and its destructor moves the list head on.
    // `Invalidate` has to come first, while the object still exists.
    while (CPreviewObj* piece = PreviewListHead) {
        piece->Invalidate();
        piece->Release();
    }
}

bool RefreshPlacementPreview() {
    if (g_definition == nullptr) return false;
    if (!g_state.active) return true;
    EndPlacementPreview();
    g_state.active = false;
    return false;
}

bool HasPlacementPreviewDefinition() { return g_definition != nullptr; }
bool IsPlacementPreviewActive() { return g_definition != nullptr; }
bool PlacementPreviewTakesPress() { return RefreshPlacementPreview(); }
int32_t GetPlacementPreviewZ() { return g_state.currentZ; }

void CreatePlacementPreview() {
    g_definition.reset();
    g_state = PreviewState{};
}

void ShutdownPlacementPreview() { EndPlacementPreview(); }

const PreviewDefinition* GetPreviewDefinition() { return g_definition.get(); }
const PreviewState& GetPreviewState() { return g_state; }
