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

// The help windows are built (gumps/help_gump.h, gumps/context_help_gump.h: `ShowHelpTopic`,
// `HandleHelpLink`), included here for the callers that still look for them in this file.
#include "gumps/context_help_gump.h"
#include "gumps/help_gump.h"

// The GM tools' pop-up menu on the GM page box is built (`GmPagePopupMenu`, gumps/gump_boundary.h), included
// here for the callers that still look for it in this file.
#include "gumps/gump_boundary.h"
