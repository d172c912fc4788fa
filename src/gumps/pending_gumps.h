// Pending: calls into the gump framework that are not built yet (empty bodies).
#pragma once

#include "gumps/gump_rect.h"

void InitGumpSystem();
void ShutdownGumpSystem();
void CreateWorldViewGump();   // CMapGump, remembered as the world view gump
void ResetGumpDC();
void DrawGumpLayer(const GumpRect& rect, bool present);

/// Set when the buff bar should open on the next draw step.
extern bool BuffBarOpenRequested;
void OpenBuffIconsGump();
void ObjectHandleTick();
/// The object-use queue's pause flag (set at start).
extern bool ObjectUseQueuePaused;
void ObjectUseQueueTick();
