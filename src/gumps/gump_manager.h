// The gump manager: the top-level list and the focus, hover, popup and modal pointers; the per-frame pass
// that saves the world under the gumps, draws them, shows a tooltip, presents and restores; the tick;
// tooltips by id; the bulk closers and the finders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/gump_rect.h"

class CGump;
class CObj;
class CWideString;

// ---- State (program lifetime, main thread only) ----

/// The top-level list: its head (the topmost gump) and its tail (the oldest, where drawing starts).
extern CGump* TopGumpList;
extern CGump* TopGumpTail;
/// Deletion-safe cursors: a walk that may destroy gumps sets the cursor to the next gump before it handles
/// one, and a dying gump moves the cursor past itself. Walks save and restore them, so they nest. The
/// closer cursor serves the bulk closers and the destruction of children, the tick cursor the tick.
extern CGump* GumpCloserCursor;
extern CGump* GumpTickCursor;
/// The gump that receives keys.
extern CGump* FocusGump;
/// The gump under the pointer at the last hover pass.
extern CGump* HoverGump;
/// A transient gump that the pointer routing closes when the pointer leaves it; `PopupGumpHeld` keeps it.
extern CGump* PopupGump;
extern bool PopupGumpHeld;
/// While set, the only gump that can be hit.
extern CGump* ModalGump;
/// The menu bar, always topmost while it exists.
extern CGump* MenuBarGump;
/// The tooltip of the current frame (it lives for one frame).
extern CGump* FrameToolTipGump;
/// Set while a gump destroys its children; focus commits do nothing meanwhile.
extern bool GumpDestroyingFlag;

/// One piece of the back buffer saved under a gump: its screen rectangle and the linear index of its
/// first pixel, the same in the back buffer and the save buffer (`ScreenSaveBuffer`).
struct SaveUnderPiece {
    GumpRect piece;
    size_t index = 0;
};
/// The list reserves this many pieces, so that a usual frame allocates nothing; it grows beyond it.
inline constexpr size_t kSaveListReserve = 32768;
/// The pieces saved in the current frame (during the pass, the union of the gumps' pieces), emptied when
/// they are restored.
const std::vector<SaveUnderPiece>& GetSaveList();
/// Saves one piece (a rectangle inside the screen that does not cross the ring's wrap) into the save buffer
/// and records it. Used by `CGump::SaveUnder`. During the gump pass the piece is only recorded; the pass
/// saves the union of its pieces once the save walk is done.
void SaveUnderRect(const GumpRect& screenRect);
/// The back buffer as the gump pass addresses it: screen pixel (x, y) at bits[y * pitch + x]. During the
/// pass the pointer is moved by the ring offset of the piece being drawn; otherwise it is the back
/// buffer's first pixel (null without one).
uint16_t* GetGumpDrawBits();

// ---- Start-up, shut-down, the drawing context ----

/// Start-up: the save buffer (640 x 480 at least), the save list, the pointers and cursors cleared, the
/// window globals of other classes cleared, the skill groups loaded. (The renderer reaches the gump pass,
/// `DrawGumpLayer`, and `ResetGumpDC` through its boundary table, wired by the frame.)
void InitGumpSystem();
/// Destroys every top-level gump and the tooltip, frees the save buffer and the back buffer.
void ShutdownGumpSystem();
/// Rebuilds the back buffer for the screen size (and the save buffer), makes the drawing context ready,
/// and refits the game view position into the screen (invalidating the world view when it moved).
void ResetGumpDC();
/// True once the drawing context exists; `FinishGumpFrame` does nothing before.
bool IsGumpDCReady();

// ---- Focus ----

/// Gives the keys to a gump, committing the old focus first; the speech line is redrawn.
void SetFocusGump(CGump* gump);
/// Takes the focus away and runs the class-specific commit of the gump that had it (nothing while gumps
/// are being destroyed); the speech line is redrawn.
void CommitFocusGump();

// The main window's calls on the focused control.
bool HasFocusGump();
/// True when the focused control is its options window's key-capture field.
bool FocusGumpIsKeyCaptureField();
void RunKeyCaptureOnFocusGump();
/// True when the focused control is a single-line input control.
bool FocusGumpIsSingleLineInput();
/// The focused control's `OnKey`.
void SendKeyToFocusGump(uint32_t code);

// ---- Finding gumps under a point ----

/// The gump under a screen point: with a modal gump only it is searched; otherwise the topmost visible
/// top-level gump that is not `excluded`, takes the point and is not an overhead text (unless the hover
/// flag is clear or it is clickable); then its deepest child there.
CGump* GumpAtPoint(int x, int y, const CGump* excluded, bool forHover);
/// True for an item-property label, or an overhead text of a mobile or a corpse.
bool IsBarkGumpClickable(CGump* gump);

// ---- The frame ----

/// The per-frame pass over a screen rectangle (see gump_layer.cpp): menu bar, ring pieces, tooltip, save
/// and draw passes; with `lastPiece` the frame is finished, presented and the world put back.
void DrawGumpLayer(const GumpRect& rect, bool lastPiece);
/// Refreshes the status bars and presents the frame (nothing until the drawing context is ready).
void FinishGumpFrame(const GumpRect& rect);
/// Copies every saved piece back, last first, and empties the list: the back buffer holds the world again.
void RestoreSaveUnder();
/// Once per drawn frame: timed gumps expire, the radar, every top-level gump's `Tick`, damage numbers,
/// the item property timing, the object handles.
void GumpTick();
/// Destroys every overhead text and armed item property gump that outlived its lifetime.
void ExpireTimedGumps();

// ---- Tooltips ----

/// The text of a tooltip id from the nine tooltip tables, or the localised text of a number from 500000;
/// null when there is none.
const CWideString* GetGumpTooltipText(int32_t id);

// ---- Closers and finders ----

void CloseClosableGumps();
void CloseGumpsOnServerRequest();
void CloseGumpsForHouseDesign();
void CloseWorldSessionGumps();
void CloseNonWorldGumps();
/// Closes every top-level gump whose owner is the object with the serial, its status bars aside (the
/// mobile became hidden); nothing for serial 0.
void CloseGumpsOwnedBy(uint32_t serial);
/// Deletes the modal gump (the message box that holds the mouse) when there is one.
void DeleteModalMessageBox();
void CloseGenericGumps(uint32_t gumpId, int32_t unused);
CGump* FindGenericGumpById(uint32_t gumpId);
/// The oldest top-level gump whose kind string equals the name, ignoring letter case.
CGump* FindGumpByKindName(const char* name);
/// The window that shows a dragged item's parent: a mobile's paperdoll or a container's container gump.
CGump* FindPaperdollForDragged(const CObj* item);
/// Re-places every top-level gump that follows a world object after the view moved.
void RefreshTextGumps();
/// Sets or clears the pop-up help flag once per run from the language (English clears it), unless the
/// user chose the setting. Whoever reads the flag runs it first: the hover help, the object help text
/// packet and the options window's row.
void UpdatePopupHelpFlag();

// ---- Object actions ----

/// `SingleClickObject`: the single-click action on a server object: in the Single Click property mode an
/// object with a property list shows it (when property lists are on); any other sends the look request
/// (0x09). Nothing for an object without a serial.
void SingleClickObject(CObj* object);

/// Forgets the remembered tooltip gump and text and the run-once state (tests).
void ResetGumpManagerForTests();
