// The item the player drags.
#include "world/drag_record.h"

// Holds the one dragged item and its flags. Start-up clears everything; a drop without an item
// ends only drag and wait.
DragRecord g_dragRecord;
bool g_dragPending = false;
bool g_dragInProgress = false;
bool g_containerContentMode = false;

void ClearDragRecord() {
    g_dragRecord = DragRecord();
    g_dragPending = false;
    g_dragInProgress = false;
    g_containerContentMode = false;
}

void DropWithoutItem(int32_t, int32_t) {
    g_dragRecord.active = false;
    g_dragPending = false;
}
