// The item the player drags: what it was and where it came from, kept until the server answers.
#pragma once

#include <cstdint>

// Picking an item up takes it out of the world and fills the record; a refused pick-up makes the item anew
// from it. The container and the wearer are kept by serial and looked up when the answer comes: either may
// leave the world while the item is dragged. Main thread only; world session.
struct DragRecord {
    bool active = false;
    uint32_t serial = 0;
    uint16_t graphic = 0;
    uint8_t increment = 0;
    uint16_t amount = 0;
    uint16_t hue = 0;
    uint16_t drawHue = 0;
    uint8_t statusFlags = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
    bool inContainer = false;
    uint32_t containerSerial = 0;
    bool worn = false;
    uint32_t wearerSerial = 0;
    uint8_t layer = 0;
    /// The tile-data flags of graphic + increment (stacking and wearing tests while carried).
    uint64_t tileFlags = 0;
};

/// The serial of the drag record when nothing real is carried.
inline constexpr uint32_t kNoDraggedSerial = 0xFFFFFFFF;

extern DragRecord g_dragRecord;
/// Set while a pick-up or drop waits for the server.
extern bool g_dragPending;
/// Set while the picture of a carried item exists (from the pick-up until the picture goes).
extern bool g_dragInProgress;
/// Set while a container's content list is being applied.
extern bool g_containerContentMode;

/// Forgets the dragged item and clears the flags (start-up).
void ClearDragRecord();
/// `DropWithoutItem`: a release over the world view at the ground tile (x, y) while nothing real is
/// carried. There is no item to name to the server, so nothing is sent; the drag is over, and the record
/// stops waiting for an answer.
void DropWithoutItem(int32_t x, int32_t y);
