// The placement preview: the definition of the ghost objects shown while the player places a multi or a
// group of objects at the target cursor, and the ghosts built from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One definition exists at a time (program lifetime, main thread only). The ghosts themselves are
// `CPreviewObj` objects in the preview list (world/preview_object.h).

/// One ghost of a definition: offsets from the placement point, graphic and hue.
struct PreviewComponent {
    int16_t dx = 0;
    int16_t dy = 0;
    int16_t dz = 0;
    uint16_t graphic = 0;
    uint16_t hue = 0;
};

/// `PreviewDefinition`: tagged "multi" or "objlist".
struct PreviewDefinition {
    std::string tag;
    std::vector<PreviewComponent> components;
};

/// One record of the object-list placement packet: graphic, hue, x, y, z.
struct PreviewInputRecord {
    uint16_t graphic = 0;
    uint16_t hue = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t z = 0;
};

/// A multi's component as its definition gives it, for the preview.
struct MultiPreviewPiece {
    int16_t dx = 0;
    int16_t dy = 0;
    int16_t dz = 0;
    uint16_t graphic = 0;
    bool startsHidden = false;
};

/// The preview's state: the last placement point (x -1: none), its base z, the z offset, the current z and
/// the mark set when a definition is begun.
struct PreviewState {
    int32_t lastX = -1;
    int32_t lastY = -1;
    int32_t baseZ = 0;
    int32_t zOffset = 0;
    int32_t currentZ = 0;
    bool active = false;
};

/// A multi's components as the preview shows them, from its definition (none without one); a component
/// whose second flag is set starts hidden.
std::vector<MultiPreviewPiece> GetMultiPreviewPieces(uint16_t multiId);
/// `BeginMultiPlacementPreview`: a "multi" definition from the multi's components (offsets less the given
/// ones; the hue for pieces that do not start hidden, else 0). False, nothing changed, without components.
bool BeginMultiPlacementPreview(uint16_t multiId, int16_t dx, int16_t dy, int16_t dz, uint16_t hue);
/// `BeginObjectListPlacementPreview`: an "objlist" definition of the records less the base point.
void BeginObjectListPlacementPreview(const std::vector<PreviewInputRecord>& records, int32_t baseX, int32_t baseY,
                                     int32_t baseZ);
/// `BuildPreviewGhosts`: one ghost per component around (x, y) at the base z (the house design floor or
/// the top altitude there) plus the z offset; the point and base z are stored.
void BuildPreviewGhosts(int32_t x, int32_t y);
/// `SetPreviewHue`: every component's hue.
void SetPreviewHue(uint16_t hue);
/// `EndPlacementPreview`: the definition freed, the z offset and current z 0.
void EndPlacementPreview();
/// `ClearPlacementPreview`: deletes the preview's ghost objects, each listing its area as dirty.
void ClearPlacementPreview();
/// True while a definition exists: the frame then moves the ghost to the pointer and takes it away again.
bool IsPlacementPreviewActive();
/// `RefreshPlacementPreview`: a definition begun since the last check is ended (false); one that was
/// already checked stays (true); without a definition, false.
bool RefreshPlacementPreview();
/// Whether the preview takes a left press on the world view (`RefreshPlacementPreview`): a definition
/// begun since the last press is ended and lets the press through.
bool PlacementPreviewTakesPress();
/// True while a definition exists; the current z of the ghost being made.
bool HasPlacementPreviewDefinition();
int32_t GetPlacementPreviewZ();

/// Start-up: the preview with no definition and a cleared state (no last point, no offsets).
void CreatePlacementPreview();
/// Shut-down: the definition freed.
void ShutdownPlacementPreview();

/// Serves tests: the preview's definition and state.
const PreviewDefinition* GetPreviewDefinition();
const PreviewState& GetPreviewState();
