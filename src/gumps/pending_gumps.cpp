// Pending: empty bodies for the gump framework.
#include "gumps/pending_gumps.h"

bool BuffBarOpenRequested = false;
bool ObjectUseQueuePaused = true;

void CreateWorldViewGump() {}
void OpenBuffIconsGump() {}
void ObjectHandleTick() {}
void ObjectUseQueueTick() {}
void UpdateObjectHandles(bool, bool) {}
void ClearObjectHandleRegistry() {}
bool GetContainerItemArea(int32_t, GumpRect* area) {
    if (area != nullptr) *area = GumpRect{};
    return false;
}
bool IsContextMenuPending() { return false; }
bool ContextMenuHitTest(int, int) { return false; }
void CloseContextMenu() {}
bool RaiseContextHelpWindow() { return false; }
void OpenContextHelpWindow(const char*) {}
void SaveDesktopLayout() {}
void OpenGumpByArtId(int) {}
