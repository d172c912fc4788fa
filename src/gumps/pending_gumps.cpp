// Pending: empty bodies for the gump framework.
#include "gumps/pending_gumps.h"

bool BuffBarOpenRequested = false;
bool ObjectUseQueuePaused = true;

void InitGumpSystem() {}
void ShutdownGumpSystem() {}
void CreateWorldViewGump() {}
void ResetGumpDC() {}
void DrawGumpLayer(const GumpRect&, bool) {}
void OpenBuffIconsGump() {}
void ObjectHandleTick() {}
void ObjectUseQueueTick() {}
