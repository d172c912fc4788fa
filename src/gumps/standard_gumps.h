// The standard gumps that windows and packets open by number (`OpenGumpByArtId`).
#pragma once

#include <cstdint>

class CGump;
class CItem;

/// The standard gump numbers built here.
inline constexpr int32_t kStackSplitterGumpArt = 49;
inline constexpr int32_t kJournalGumpArt = 7;
/// The splitter opens this far left of and above the pointer.
inline constexpr int32_t kStackSplitterPointerOffsetX = 50;
inline constexpr int32_t kStackSplitterPointerOffsetY = 37;

/// Opens or raises the standard gump of an art id for an object (none: null) with three options; the
/// gump opened, or null. Number 49 is the amount splitter of the object: an open one is raised, else a
/// new one opens at the pointer less (50, 37), pressed at its centre and holding the mouse capture. Number
/// 7 raises and restores the open journal window or opens one at (0, 0) on top. Any other number with an
/// object and the container flag (the fourth argument) is a container window: the object's open one is
/// raised, restored and kept on the screen, else a new one opens on top; art 60 of the player's backpack
/// becomes the backpack style's art. 8 status bar, 10 paperdoll, 48 shop, 1596 shard chat, 5000 client
/// configuration, 5010/5011 radar (an open radar swaps to the other size in place), 11010/11049 the books;
/// the object's open window, or an open single window, comes up instead of a new one. The fifth argument is
/// the status flag of the search for the object's window.
CGump* OpenGumpByArtId(CItem* object, int32_t artId, int32_t optionA, int32_t optionB, int32_t optionC);
/// The same without an object (the main window's commands: 5000 options, 5010 radar).
void OpenGumpByArtId(int artId);
/// `OpenBuffIconsGump`: raises the buff bar or opens it at its remembered place; `ToggleBuffIconsGump`.
void OpenBuffIconsGump();
void ToggleBuffIconsGump();
/// The open buff bar (the first top-level gump that answers `IsBuffIconsGump`), or null.
CGump* FindBuffIconsGump();
/// The game frame's step after a rotation: the turned bar goes and a new one opens in its place.
void ReopenBuffIconsGump();
/// Set when the buff bar turned: the game frame's next draw step clears it and reopens the bar. Main thread
/// only.
extern bool BuffBarOpenRequested;
