// CContainerGump: the window that shows a container's contents as item pictures on the container's art.
#pragma once

#include <cstdint>

#include "gumps/gump.h"
#include "gumps/gump_handle.h"

class CItem;

// A container window is opened when the server opens a container (`OpenGumpByArtId` with the container's
// gump art) and, as an embedded view, by the secure-trade window. The contained items lie freely on the
// background art at their stored positions; the first item of the container's contents is drawn on top
// and is the one hit first. The player hovers items (their properties), clicks them (a look request once
// the double-click time has passed), double-clicks them (use), drags them out and drops dragged items in.
//
// The container and the hovered item are kept by serial and looked up when used: the server may release
// either at any packet. Main thread only.
class CContainerGump : public CGump {
public:
    /// (x, y, parent window (not stored), container, surface count, width, height, background art, hit
    /// everywhere). Backgrounds 60, 30558, 30560 and 30562 get a second surface (the minimised picture) and
    /// a minimise button. The container's open window becomes this one; a container on the player's layer
    /// 29 makes it the bank-box window; the background's opening sound plays.
    CContainerGump(int32_t x, int32_t y, CGump* parent, CItem* container, int32_t surfaceCount, int32_t width,
                   int32_t height, int32_t backgroundArt, bool hitEverywhere);
    /// Attached overhead texts go; a container that is not a corpse forgets its contents; the bank box
    /// itself is forgotten; the background's closing sound plays.
    ~CContainerGump() override;

    bool IsContainerGump() const override { return true; }
    bool AcceptsObjects() const override { return true; }
    bool UsesTransparency() const override { return true; }

    void Draw(const GumpRect& clip) override;
    /// Inside the current surface (the minimised picture when minimised) and either hit everywhere or on
    /// a pixel that is not 0.
    bool HitTest(int px, int py) override;
    CGump* ChildAt(int px, int py, const CGump* excluded) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    /// The hover: cursor, hovered item, its highlight and properties.
    void OnMouseOver(int px, int py) override;
    void OnMouseLeave() override;
    void OnMouseMove(int px, int py) override;
    /// The click timer: a first click older than the double-click time becomes a look or a drag.
    void OnHover() override;
    void OnDropAt(int px, int py) override;
    /// Background art 9's flickering light.
    void Tick() override;

    /// The container it shows (kept by serial).
    uint32_t ContainerSerial() const { return containerSerial_; }
    /// The container looked up by serial; null once released.
    CItem* Container() const;
    /// The secure-trade window of a trade view, else null.
    void SetOwningWindow(CGump* window) { owningWindow_ = window; }
    CGump* OwningWindow() const;
    /// Marks a trade view as the other party's: it takes no drops and gives no pick-ups.
    void SetPartnerView(bool partner) { partnerView_ = partner; }
    bool IsPartnerView() const { return partnerView_; }

    /// Sends the drop request for the item being dragged at a local point; true when it was sent.
    bool DropDragged(int32_t x, int32_t y);
    /// The item hit at a local point (its picture's pixel, or a pile's second copy), or null.
    CItem* ItemAt(int32_t x, int32_t y);
    /// After an item of the container changed: moves it inside the item area when needed and redraws,
    /// unless a content list is being applied (the list's handler redraws once at its end).
    void RedrawItem(CItem* item);
    /// Draws the background and the contents into the surface (skipped while gumps are being destroyed).
    void Redraw();
    /// The hovered item looked up by serial (null when it left the container).
    CItem* HoveredItem() const;

    int32_t BackgroundArt() const { return artId; }
    /// 20 for background art 2330, else 0.
    int32_t backgroundOffset = 0;
    uint8_t hitEverywhere = 0;
    int32_t dragging = 0;
    int32_t mouseDown = 0;
    /// 1 while a press that began on the body (no item under it) moves the window.
    int32_t movingWindow = 0;
    int32_t suppressClick = 0;
    uint32_t pressTime = 0;
    /// 0 idle, 1 first click pending, 2 second click seen.
    int32_t clickState = 0;
    int32_t animationCounter = 0;
    int32_t animationFrame = 0;
    /// Full redraws done so far (a content list gives one).
    int32_t redrawCount = 0;

    // Serves tests: the random source of art 9's flicker (`rand` by default; null puts it back), and the
    // shared flicker threshold (20 at start, then 5 + random % 20 each time a window reaches it) to read
    // and to set back to its start.
    static void SetAnimationRandom(int (*random)());
    static int32_t AnimationThreshold();
    static void ResetAnimationThreshold();

private:
    void SetHovered(CItem* item);
    void PlaceInArea(CItem& item) const;
    void SingleClickAction();
    void DoubleClickAction();
    void PickUp();
    void ResolvePendingClick();
    CGump* FrontWindow();
    /// The object of the last press (a world object pressed) or the hovered item.
    CItem* ClickedObject() const;
    bool SpecialLayout() const;
    void DrawAnimationFrame();

    uint32_t containerSerial_ = 0;
    uint32_t hoveredSerial_ = 0;
    GumpHandle owningWindow_;
    bool partnerView_ = false;
    bool bankBox_ = false;

    /// Set when the container itself is being released: the window must not release it again.
    bool containerGoing_ = false;

public:
    /// The container is being released (its window closes with it and must not release it again).
    void MarkContainerReleased() { containerGoing_ = true; }
};

/// Background arts with the special layout: their items are drawn as gump art (display graphic - 11369).
inline constexpr int32_t kContainerGumpArtItemsOffset = 11369;
/// The player's bank-box window, or null. Serves tests: the client only closes it, through the call below.
CContainerGump* GetBankBoxWindow();
/// Closes the player's bank-box window, if open (the player update does, and a walk request).
void DestroyPlayerPackWindow();
/// A step's check: the bank-box window first when asked, then every top-level container window whose
/// container the player can no longer see (the world's `closeUnseenContainers`).
void CloseUnseenContainerWindows(bool bankBoxToo);
/// The opening and closing sounds of a background art (0: none).
int32_t ContainerOpenSound(int32_t backgroundArt);
int32_t ContainerCloseSound(int32_t backgroundArt);

/// Opens a container window for an object at its art (`OpenGumpByArtId`'s container branch): cascaded
/// or at the screen's top right, one surface, the art's size; not attached.
CGump* CreateContainerGump(CItem* container, int32_t art);
/// The framework's opener of a container window for an object at a gump art (null for an object that is
/// no live item), placed, not attached.
CGump* OpenContainerWindowFor(CObj* object, int32_t art);
/// The world's notices, as the container windows hear them: an item went into a container (its windows
/// redraw it), an item left the world (its former container's windows redraw, unless contents are being
/// filled), an item is released (its own windows close with it).
void ContainerWindowsItemAdded(CItem& container, CItem& item);
void ContainerWindowsItemLeftWorld(CItem& item, CItem* formerParent, bool wasWorn);
void ContainerWindowsItemReleased(CItem& item);
/// After a content list: a window that asks for a full refresh (a spellbook) gets it, a container window
/// is redrawn over its whole area.
void RedrawContainerAfterContents(CGump* window);
