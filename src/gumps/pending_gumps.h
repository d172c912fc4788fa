// Pending: calls into the gump framework that are not built yet (empty bodies).
#pragma once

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

/// Where the game view's top-left corner lies on the screen; the gump framework keeps it inside the screen.
struct GameViewPoint {
    int32_t x = 0;
    int32_t y = 0;
};
extern GameViewPoint GameViewPos;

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
/// When the context help window exists: keeps it inside the screen, brings it to the front, true.
bool RaiseContextHelpWindow();
/// Creates the context help window (CContextHelpInterface) and gives its HTML box the text.
void OpenContextHelpWindow(const char* text);
/// The modal message window (CWaitingGump) with a message.
void ShowWaitingGump(const char* message);
void SaveDesktopLayout();
/// Opens or raises the standard gump of a background art id (5000 options, 5010 radar map).
void OpenGumpByArtId(int artId);

// Options set by the configuration file (kz.cfg).
#include <cstdint>
extern bool OffsetGumps;
extern bool AutoArrangeMinimized;
extern bool UseToolTips;
extern int32_t ToolTipPreDelay;  ///< milliseconds, at least 100
extern int32_t ToolTipTextColor;
extern bool NewbieDesktop;
extern bool ShiftForContext;
extern bool DisableMenubar;
extern bool ObjectHandles;
/// The player's backpack art: 0 plain, 1 suede, 2 polar bear, 3 ghoul skin (from `CustomizeBackpack`).
extern int32_t BackpackStyle;
