// Pending: calls into the gump framework that are not built yet (empty bodies).
#pragma once

#include <cstdint>

#include "render/gump_rect.h"

class CObj;

// The HTML text view and layout (`HTMLBox`, `HtmlLayout`, gumps/html_box.h) are plain stand-ins: they keep
// the text, flags, colour and rectangle, drop the tags and centre the text in Unicode font 1. The full
// HTML engine replaces their bodies behind the same calls: `HtmlLayout::HtmlLayout` (tags to styled runs
// and links), `HtmlLayout::Measure` and `HtmlLayout::Draw` (styles, fonts, alignment, margins, links),
// `HTMLBox::SetText`, `HTMLBox::SetRect` and `HTMLBox::Refresh` (frame, scroll bar, selection), and
// `CreateHTMLBox` (the colour the caller gives).

/// Set when the buff bar should open on the next draw step.
extern bool BuffBarOpenRequested;
void OpenBuffIconsGump();
/// The object-use queue's pause flag (set at start).
extern bool ObjectUseQueuePaused;
void ObjectUseQueueTick();

// The main window's calls: closing, context help, desktop, openers.
/// The context menu: whether one is pending, whether a screen point lies on it, and closing it.
bool IsContextMenuPending();
/// `RequestContextMenu`: asks the server for an object's context menu.
void RequestContextMenu(uint32_t serial);
/// `SingleClickObject`: the single-click action on a world object. Stand-in: the look request (0x09); the
/// item property window's Single Click mode comes with that window.
void SingleClickObject(CObj* object);
bool ContextMenuHitTest(int x, int y);
void CloseContextMenu();
/// When the context help window exists: keeps it inside the screen, brings it to the front, true.
bool RaiseContextHelpWindow();
/// Creates the context help window (CContextHelpInterface) and gives its HTML box the text.
void OpenContextHelpWindow(const char* text);
void SaveDesktopLayout();
/// Opens or raises the standard gump of a background art id (5000 options, 5010 radar map).
void OpenGumpByArtId(int artId);

// The standard gumps and the desktop's reopen queue, missiles, name plates and the player-pick field, as
// the world packets call them.
class CGump;
class CItem;
class CMobile;
/// The standard gumps of `OpenGumpByArtId` (gumps/standard_gumps.h) other than the amount splitter: the
/// gump opened, or null.
CGump* OpenOtherStandardGump(CItem* object, int32_t artId, int32_t optionA, int32_t optionB, int32_t optionC);
/// True once the desktop's queue of containers to reopen is done.
bool IsContainerReopenQueueDone();
/// Gives a window opened for a serial the place the desktop remembered for it.
void TakeReopenPlacement(CGump* gump, uint32_t serial);
/// A missile effect from a mobile or a position to a mobile or a position (speed, two flags).
void CreateMissileMobileToMobile(CMobile* source, CMobile* target, uint16_t graphic, int32_t speed,
                                 int32_t flagA, int32_t flagB);
void CreateMissileMobileToPos(CMobile* source, int32_t x, int32_t y, int32_t z, uint16_t graphic,
                              int32_t speed, int32_t flagA, int32_t flagB);
void CreateMissilePosToMobile(int32_t x, int32_t y, int32_t z, CMobile* target, uint16_t graphic,
                              int32_t speed, int32_t flagA, int32_t flagB);
void CreateMissilePosToPos(int32_t sourceX, int32_t sourceY, int32_t sourceZ, int32_t targetX,
                           int32_t targetY, int32_t targetZ, uint16_t graphic, int32_t speed, int32_t flagA,
                           int32_t flagB);
/// The missile windows move by (dx, dy) screen pixels with the player's screen position.
void ShiftMissileGumps(int32_t dx, int32_t dy);
/// A player-pick field waiting for a name takes it, is redrawn and stops waiting; nothing when none waits.
void GiveNameToActivePickField(const char* name);

// The effect queue's sequencing (`CSequence`): while the server has asked for a sequence, effects are
// recorded instead of started.
/// The sequencing flag.
bool IsEffectSequencing();
/// `CSequence::Append` on the current sequence: a record of a kind with a copy of its bytes.
void AppendEffectSequenceRecord(int32_t kind, const uint8_t* bytes, uint32_t length);
/// Nothing is sequenced until the effect queue is built; tests set the flag to take the recording road.
namespace PendingGumpsTesting {
void SetEffectSequencing(bool on);
}

// ---- What the world asks of the framework and is not built yet: claimed into the world's boundary table
// at start-up (frame/boundary_wiring.cpp). ----

/// Closes every gump whose owner is the serial, status gumps aside (a mobile became hidden).
void CloseGumpsOwnedBy(uint32_t serial);

/// `OpenDesktopFile`: at world entry, loads the per-character files and the saved desktop.
void OpenDesktopFile();

// The object help window (`HelpGump`), which the object help text packet opens.
/// True while a help window is open.
bool IsHelpGumpOpen();
/// Deletes the open help window.
void CloseHelpGump();
/// A new `HelpGump` of width x height at (x, y) with the text; it becomes the help window. Its size, for
/// the caller that centres it.
void OpenHelpGump(int32_t x, int32_t y, int32_t width, int32_t height, const char16_t* text);
