// Pending: calls into the gump framework that are not built yet (empty bodies).
#pragma once

#include <cstdint>

#include "render/gump_rect.h"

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

// The main window's calls: the focused control, closing, context help, waiting window, desktop, openers.
bool HasFocusGump();
/// True when the focused control's parent is a CClientCfgGump or an OptionsGump and the control is that
/// window's key-capture field.
bool FocusGumpIsKeyCaptureField();
/// That window's key-capture operation, called with the focused control.
void RunKeyCaptureOnFocusGump();
/// True when the focused control is a CInputControl, CNameInputControl, TextButton or CUnicodeInputControl.
bool FocusGumpIsSingleLineInput();
/// CGump::OnKey of the focused control.
void SendKeyToFocusGump(uint32_t code);
void CloseClosableGumps();
/// The context menu: whether one is pending, whether a screen point lies on it, and closing it.
bool IsContextMenuPending();
bool ContextMenuHitTest(int x, int y);
void CloseContextMenu();
/// When the context help window exists: keeps it inside the screen, brings it to the front, true.
bool RaiseContextHelpWindow();
/// Creates the context help window (CContextHelpInterface) and gives its HTML box the text.
void OpenContextHelpWindow(const char* text);
/// The modal message window (CWaitingGump) with a message.
void ShowWaitingGump(const char* message);
void SaveDesktopLayout();
/// `CloseWorldSessionGumps`: closes the windows of the world session (quit and logout).
void CloseWorldSessionGumps();
/// Opens or raises the standard gump of a background art id (5000 options, 5010 radar map).
void OpenGumpByArtId(int artId);
