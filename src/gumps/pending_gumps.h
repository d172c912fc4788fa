// Pending: calls into the gump framework that are not built yet (empty bodies).
#pragma once

#include <cstdint>

#include "render/gump_rect.h"

void CreateWorldViewGump();   // CMapGump, remembered as the world view gump

/// Set when the buff bar should open on the next draw step.
extern bool BuffBarOpenRequested;
void OpenBuffIconsGump();
void ObjectHandleTick();
/// The object-use queue's pause flag (set at start).
extern bool ObjectUseQueuePaused;
void ObjectUseQueueTick();

// The object handles (name plates): the pass that shows or removes them, and their registry.
/// `UpdateObjectHandles`: with `show`, creates or refreshes the handle gumps of the objects in view
/// (mobiles only with the flag); without it, removes them.
void UpdateObjectHandles(bool show, bool mobilesOnly);
/// Empties the object-handle registry.
void ClearObjectHandleRegistry();

// Container gump art tables.
/// `GetContainerItemArea`: the rectangle of a container or sign art in which items (or a sign's text) are
/// laid out; false, and an empty rectangle, while the tables are not built.
bool GetContainerItemArea(int32_t art, GumpRect* area);

// The main window's calls: closing, context help, desktop, openers.
/// The context menu: whether one is pending, whether a screen point lies on it, and closing it.
bool IsContextMenuPending();
bool ContextMenuHitTest(int x, int y);
void CloseContextMenu();
/// When the context help window exists: keeps it inside the screen, brings it to the front, true.
bool RaiseContextHelpWindow();
/// Creates the context help window (CContextHelpInterface) and gives its HTML box the text.
void OpenContextHelpWindow(const char* text);
void SaveDesktopLayout();
/// Opens or raises the standard gump of a background art id (5000 options, 5010 radar map).
void OpenGumpByArtId(int artId);
