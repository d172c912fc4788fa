// Pointer input: the button and wheel handlers with the capture, popup and modal rules, the per-frame hover
// pass with its help requests, and what the last press found.
#pragma once

#include <cstdint>

class CDrawItem;
class CGump;

// The main window hands button and wheel events here in client coordinates; the frame runs the hover pass
// once per drawn frame. The gump under the pointer gets the events in its local coordinates; the gump that
// takes a press keeps the capture until the button's release (once no button is held) or the wheel turns,
// unless its release handler gives the capture again, to itself (an item carried on past the release) or
// to another gump. Gumps that fail the liveness test are dropped from the capture and hover slots instead
// of being called. Main thread only.

// What the handlers read of the world view (the pick, serials, the player's hover) goes through
// gumps/gump_seams.h, where tests stand their own in; the Shift key is the frame's (gumps/gump_boundary.h).

// ---- Events ----

void OnLeftMouseDown(int x, int y);
void OnLeftMouseUp(int x, int y);
void OnRightMouseDown(int x, int y);
void OnRightMouseUp(int x, int y);
/// The wheel's notches (the window's wheel delta divided by 120).
void OnMouseWheel(int notches);
/// The per-frame hover pass: help requests, the capture's move, leave and enter notifications.
void UpdateMouseHover();

/// The gump a right press or the wheel goes to: the modal gump when one is set (its hit test decides; a
/// miss brings it to the front and gives null); else the first top-level gump that is visible, takes the
/// point and is not an overhead text (item-property labels excepted), and in it the deepest child.
CGump* FindGumpAtPoint(int x, int y);

// ---- Capture and press ----

/// Sets the capture; a gump that fails the liveness test clears it at once. Called from a release handler,
/// it keeps the capture past that release.
void SetMouseCaptureGump(CGump* gump);
/// Clears the capture when the gump holds it.
void ReleaseCaptureIfGump(CGump* gump);
/// Forgets the gump as the one under the pointer at the last hover pass (its destruction).
void ForgetGumpUnderPointer(const CGump* gump);
CGump* GetMouseCaptureGump();
/// A second slot, cleared only when the gump it holds is destroyed.
void SetSecondCaptureGump(CGump* gump);
CGump* GetSecondCaptureGump();
/// Where the last left press happened (client coordinates).
void GetLastMouseDownPos(int* x, int* y);
/// The serial of the dynamic world object under the last left press; 0 none.
uint32_t GetMouseDownObject();
/// The tile of the topmost draw item at a view point; (-1, -1) when there is none.
void GetWorldPosAtScreenPoint(int x, int y, int* tileX, int* tileY);
bool IsLeftMouseDown();
bool IsRightMouseDown();
/// The Shift state at the last left release.
bool WasShiftDownAtLeftRelease();

// ---- Popup help ----

// The popup help switches and delay are options of the framework (gumps/gump_options.h).
// ---- The popup ----

/// True when the gump is the popup or lies inside it (the popup is one of its ancestors).
bool BelongsToPopup(const CGump* gump);
/// The popup's screen rectangle contains the point strictly (not on its edge).
bool IsStrictlyInsidePopup(int x, int y);
/// Destroys the popup gump.
void ClosePopupGump();

/// How long state 3 waits for the help window, in milliseconds.
inline constexpr uint32_t kPopupHelpWaitMs = 2000;
/// The value byte of the help requests the hover sends.
inline constexpr uint8_t kHoverHelpRequestValue = 1;
/// The hover help's state 0-4.
int GetHoverHelpState();

/// Puts the handlers' state back to the start (tests).
void ResetMouseInputState();
