// Pending: calls into the gump framework that are not built yet (empty bodies).
#pragma once

#include <cstdint>

#include "render/gump_rect.h"

// The context menu is built (gumps/context_menu.h), included here for the callers that still look for it in
// this file.
#include "gumps/context_menu.h"

class CObj;

/// Set when the buff bar should open on the next draw step.
extern bool BuffBarOpenRequested;
/// The object-use queue's pause flag (set at start).
extern bool ObjectUseQueuePaused;
void ObjectUseQueueTick();

// The main window's calls: closing, context help, desktop, openers.
/// `SingleClickObject`: the single-click action on a world object. Stand-in: the look request (0x09); the
/// item property window's Single Click mode comes with that window.
void SingleClickObject(CObj* object);
/// When the context help window exists: keeps it inside the screen, brings it to the front, true.
bool RaiseContextHelpWindow();
/// Creates the context help window (CContextHelpInterface) and gives its HTML box the text.
void OpenContextHelpWindow(const char* text);

// The standard gumps and the desktop's reopen queue, missiles, name plates and the player-pick field, as
// the world packets call them.
class CGump;
class CItem;
class CMobile;

// The effect queue, its missile creators and sequences are built (gumps/effect_queue.h).
#include "gumps/effect_queue.h"

// The desktop layout, the reopen queue and the standard windows by art id are built (gumps/desktop_layout.h,
// gumps/standard_gumps.h), included here for the callers that still look for them in this file.
#include "gumps/desktop_layout.h"
#include "gumps/standard_gumps.h"

// The object help window (`HelpGump`), which the object help text packet opens.
/// True while a help window is open.
bool IsHelpGumpOpen();
/// Deletes the open help window.
void CloseHelpGump();
/// A new `HelpGump` of width x height at (x, y) with the text; it becomes the help window. Its size, for
/// the caller that centres it.
void OpenHelpGump(int32_t x, int32_t y, int32_t width, int32_t height, const char16_t* text);
/// `ShowHelpTopic` (topic, open flag): the help window on a topic; the help pages are not built yet.
void ShowHelpTopic(int32_t topic, int32_t openFlag);
/// `HandleHelpLink` of the open context help window: follows a "?" link that is not a topic link
/// ("?RelatedTopics5", "?Index", "?7"); nothing without the window.
void HandleHelpLink(const char16_t* href);

// The GM tools' pop-up menu on the GM page box.
class HTMLBox;
/// `GmPagePopupMenu`: the right-button handler of an HTML box whose GM-page flag is set; (px, py) is the
/// press in the box's coordinates.
void GmPagePopupMenu(HTMLBox* box, int32_t px, int32_t py);
