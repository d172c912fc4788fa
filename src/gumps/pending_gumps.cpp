// Pending: empty bodies for the gump framework.
#include "gumps/pending_gumps.h"

#include "render/back_buffer.h"

bool BuffBarOpenRequested = false;
bool ObjectUseQueuePaused = true;

void InitGumpSystem() {}
void ShutdownGumpSystem() {}
void CreateWorldViewGump() {}
// Until the gump framework exists this is only its back-buffer part: free the old one, build the new one.
void ResetGumpDC() {
    FreeBackBufferDib();
    CreateBackBuffer();
}
void DrawGumpLayer(const GumpRect&, bool) {}
void OpenBuffIconsGump() {}
void ObjectHandleTick() {}
void ObjectUseQueueTick() {}
bool HasFocusGump() { return false; }
bool FocusGumpIsKeyCaptureField() { return false; }
void RunKeyCaptureOnFocusGump() {}
bool FocusGumpIsSingleLineInput() { return false; }
void SendKeyToFocusGump(uint32_t) {}
void CloseClosableGumps() {}
bool IsContextMenuPending() { return false; }
bool ContextMenuHitTest(int, int) { return false; }
void CloseContextMenu() {}
bool RaiseContextHelpWindow() { return false; }
void OpenContextHelpWindow(const char*) {}
void ShowWaitingGump(const char*) {}
void SaveDesktopLayout() {}
void CloseWorldSessionGumps() {}
void OpenGumpByArtId(int) {}
