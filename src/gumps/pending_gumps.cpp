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
GameViewPoint GameViewPos;
bool HasFocusGump() { return false; }
bool FocusGumpIsKeyCaptureField() { return false; }
void RunKeyCaptureOnFocusGump() {}
bool FocusGumpIsSingleLineInput() { return false; }
void SendKeyToFocusGump(uint32_t) {}
void CloseClosableGumps() {}
bool RaiseContextHelpWindow() { return false; }
void OpenContextHelpWindow(const char*) {}
void ShowWaitingGump(const char*) {}
void SaveDesktopLayout() {}
void OpenGumpByArtId(int) {}

bool OffsetGumps = true;
bool AutoArrangeMinimized = true;
bool UseToolTips = true;
int32_t ToolTipPreDelay = 1000;
int32_t ToolTipTextColor = 0x7FFF;
bool NewbieDesktop = false;
bool ShiftForContext = false;
bool DisableMenubar = false;
bool ObjectHandles = false;
int32_t BackpackStyle = 0;
