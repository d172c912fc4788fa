// What the movable text windows (the text window, the tips window, the fighting-style window and the
// escalation window) do alike when the pointer drags them, releases them or resizes them.
#pragma once

#include <cstdint>

#include "gumps/button_gump.h"

class CGump;
class CThumbGump;

/// A left press on a window: it comes to the front and keeps the press point; a press while the first click of
/// a double click is pending makes the second (click state 2), any other starts one now (click state 1).
void PressWindow(CGump& window, int px, int py, int32_t& pressed, int32_t& clickState, uint32_t& firstClickTime);

/// The pointer moved while a window is pressed: past `dragDistance` pixels from the press point on either
/// axis the press becomes a drag (no click or double click follows it), and a drag moves the window by the
/// pointer's distance from the press point, kept on the screen.
void DragPressedWindow(CGump& window, int px, int py, int32_t dragDistance, int32_t& dragging, int32_t& clickState);

/// The left button released over a pressed window: a drag ends; the second release of a double click restores
/// the window when it is minimised. The mouse capture is released either way.
void ReleasePressedWindow(CGump& window, int32_t& pressed, int32_t& dragging, int32_t& clickState);

/// A hover tick of a text window: while pressed, true on every second tick from the first (the caller runs
/// its scroll track click then); a first click older than the double-click time ends, and a press still held
/// becomes a drag.
bool HoverPressedWindow(int32_t pressed, int32_t& repeatCounter, int32_t& clickState, uint32_t firstClickTime,
                        int32_t& dragging);

/// The background's pixels of a restored window, and those of its visible children (controls may hang
/// outside the background).
bool HitBackgroundOrChildren(CGump& window, int px, int py);

/// A window about to take a new size moves its children with its edges: the scroll thumb keeps to the right
/// edge and its track grows with the height; `pinned` (when given) keeps to the bottom right corner; every
/// other child lying past half the old width or height moves with the right or bottom edge.
void MoveChildrenWithEdges(CGump& window, CThumbGump* thumb, CGump* pinned, int32_t newWidth, int32_t newHeight);

/// A resize grip: a push button that acts at the press, so that the resize frame it opens takes the pointer
/// until the release.
class CResizeGripButton : public CButtonGump {
public:
    using CButtonGump::CButtonGump;
    void OnLeftDown(int px, int py) override;
};
