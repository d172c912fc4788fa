// The base of every window and control, as far as pointer input needs it: links, position, hit tests and
// the mouse operations, with the top-level list and the modal and popup pointers.
#pragma once

#include <cstdint>

#include "assets/legacy/allocation.h"

// Gumps form a tree: the top-level list (`TopGumpList`, its head the topmost gump) and each gump's child
// list (its first child the topmost). x and y are relative to the parent, or screen positions for a
// top-level gump. Others keep pointers to gumps and test them with `IsValidObject` before use: the live
// base carries the marker from construction to destruction. Main thread only.
class CGump : public LiveObject {
public:
    /// Visible, kind "normal gump", every other field 0.
    CGump();
    /// Clears the global pointers that hold the gump, destroys its children (with `GumpDestroyingFlag` set)
    /// and unlinks it.
    ~CGump() override;
    CGump(const CGump&) = delete;
    CGump& operator=(const CGump&) = delete;

    /// Links the gump as the first child of a parent, or at the head of the top-level list without one.
    void Attach(CGump* newParent);
    /// Takes the gump out of its parent's child list or the top-level list.
    void Unlink();
    /// Adds (or subtracts) the positions of the gump and its ancestors.
    void LocalToScreen(int& px, int& py) const;
    void ScreenToLocal(int& px, int& py) const;
    /// Inside the gump's rectangle and on an opaque pixel (local coordinates).
    bool ContainsLocalPoint(int px, int py);

    /// The deepest visible child under a local point (not `excluded`), or the gump itself.
    virtual CGump* ChildAt(int px, int py, const CGump* excluded);
    /// True on an opaque pixel; in the base, every point of the rectangle.
    virtual bool HitTest(int px, int py);
    virtual void OnLeftDown(int px, int py);
    /// Local coordinates, or screen coordinates for a gump of the popup.
    virtual void OnLeftUp(int px, int py);
    virtual void OnRightDown(int px, int py);
    virtual void OnRightUp(int px, int py);
    virtual void OnWheel(int px, int py, int notches);
    /// Every hover update for the gump under the pointer, also when the pointer has not moved.
    virtual void OnMouseEnter(int px, int py);
    virtual void OnMouseLeave();
    /// The pointer's position, for the gump that holds the capture.
    virtual void OnMouseMove(int px, int py);
    /// The per-frame notification of the hover gump and of the capture gump.
    virtual void OnHover();
    /// A press missed the modal gump (it is the only target while it is set).
    virtual void OnModalMiss();

    /// Whether the gump is told when the pointer leaves it.
    virtual bool WantsLeaveNotify() const { return false; }
    /// Whether pointer input passes through the gump, unless it wants input now.
    virtual bool IgnoresInput() const { return false; }
    virtual bool WantsInputNow() const { return false; }
    /// Type test of the world view gump.
    virtual bool IsMapGump() const { return false; }

    CGump* next = nullptr;
    CGump* prev = nullptr;
    CGump* firstChild = nullptr;
    CGump* lastChild = nullptr;
    CGump* parent = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    /// 0 hides the gump from drawing and hit tests.
    int32_t visible = 1;
    const char* kind = "normal gump";
};

/// The top-level list's head (the topmost gump); null when empty.
extern CGump* TopGumpList;
/// The only hit target while set.
extern CGump* ModalGump;
/// The popup (menus and popup help); `PopupGumpHeld` keeps it from closing.
extern CGump* PopupGump;
extern bool PopupGumpHeld;
/// The gump the pointer was over at the last hover update.
extern CGump* HoverGump;
/// Set while gumps are destroyed; the software pointer is not drawn meanwhile.
extern bool GumpDestroyingFlag;

/// The deepest gump under a screen point: only the modal gump when one is set; otherwise the first
/// top-level gump from the topmost that is visible, not `excluded` and contains the point, and in it the
/// deepest child. Null when none. The press flag is passed on for the framework's own use.
CGump* GumpAtPoint(int x, int y, const CGump* excluded, bool press);
/// The deepest gump under a screen point inside one gump (itself or a child), or null when the point
/// misses it or it is hidden.
CGump* DeepestGumpUnder(CGump* gump, int x, int y, const CGump* excluded);
/// True when the gump is the popup or lies inside it (the popup is one of its ancestors).
bool BelongsToPopup(const CGump* gump);
/// The popup's screen rectangle contains the point strictly (not on its edge).
bool IsStrictlyInsidePopup(int x, int y);
/// Destroys the popup gump.
void ClosePopupGump();
