// CMapGump: the invisible input layer over the drawn world. It turns the mouse into looks, uses, attacks,
// targets, drags, walking and path searches, and keeps the hover record the world drawing reads.
#pragma once

#include <cstdint>

#include "gumps/button_gump.h"
#include "gumps/gump.h"
#include "gumps/gump_handle.h"

class CDrawItem;
class CMobile;
class CObj;
struct PathNode;

// One instance exists, made at start-up, attached and hidden (its hit test says no) until world entry;
// logout hides it again. It draws nothing. Its local coordinates are game view coordinates. Clicks wait
// for the double-click time (`kDoubleClickTimeMs`; a timeout is strictly more) on the platform's clock;
// the Alt, Ctrl and Shift states come from the frame's key state. Objects kept across frames (the two
// highlight pointers) are tested for liveness before every use and forgotten when gone. Main thread only.
class CMapGump : public CGump {
public:
    CMapGump();
    ~CMapGump() override;

    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightDown(int px, int py) override;
    void OnRightUp(int px, int py) override;
    /// Takes the mouse capture, nothing else.
    void OnWheel(int px, int py, int notches) override;
    /// Every frame while the pointer is over the view: the hover update.
    void OnMouseOver(int px, int py) override;
    void OnMouseLeave() override;
    void OnMouseMove(int px, int py) override;
    /// May run twice in one frame (over the view, and again as the capture).
    void OnHover() override;
    bool AcceptsObjects() const override { return true; }
    bool IsGameViewRelative() const override { return true; }
    bool IsMapGump() const override { return true; }
    bool UsesTransparency() const override { return true; }
    bool CloseWithAll() const override { return false; }

    // The gestures (gump-local points).
    void SingleClick(int px, int py);
    void DoubleClickAt(int px, int py);
    void BeginDrag(int px, int py);
    void DragObject(CObj* object);
    void PathfindToPoint(int px, int py);

    // ---- Fields, in their documented order ----
    int32_t dragging = 0;
    int32_t leftDown = 0;
    int32_t dragHandled = 0;
    uint32_t leftPressTime = 0;
    int32_t leftClickState = 0;  ///< 0 idle, 1 one press waiting, 2 a second press in time
    int32_t rightDown = 0;
    int32_t rightWalkPending = 0;
    int32_t rightReleased = 0;
    uint32_t rightPressTime = 0;
    int32_t rightClickState = 0;
    int32_t rightPressX = 0;
    int32_t rightPressY = 0;
    int32_t pointerX = 0;
    int32_t pointerY = 0;
    /// The mobile under the pointer in war mode or while targeting (never the player); not owned.
    CMobile* highlightedMobile = nullptr;
    /// The movable item under the pointer; not owned.
    CObj* hoveredObject = nullptr;

    /// The status bar being pulled off the view, and its object's serial.
    GumpHandle pulledStatus;
    uint32_t pulledStatusSerial = 0;

    static constexpr int kTargetCursor = 19;
    static constexpr int kDragThreshold = 4;
    static constexpr int32_t kOverheadFont = 3;
    static constexpr int32_t kPathExpansions = 500;

private:
    void UpdateHover(int px, int py);
    void RightHoverPart();
    void LeftTimeout();
    void SetHighlightedMobile(CMobile* mobile);
    void SetHoveredObject(CObj* object);
};

/// Where the world view's tests replace the pick, the route search and the target cursor: each slot
/// starts as the client's own call (every slot is set). The yes/no box and the resize setting lie beside
/// and above the world view: game_windows/game_window_boundary.h.
struct MapGumpSeams {
    CDrawItem* (*pickDrawItem)(int32_t x, int32_t y, bool noMapTiles, bool rectOnly);
    CObj* (*pickObject)(int32_t x, int32_t y, bool allowHidden);
    PathNode* (*findPath)(int32_t startX, int32_t startY, int32_t startZ, int32_t goalX, int32_t goalY,
                          int32_t goalZ, int32_t maxExpansions, int32_t goalRange);
    bool (*targetCursorUp)();
    int (*targetCursorType)();
    bool (*targetAsksLocation)();
    void (*answerTarget)(CDrawItem* target);
};
// Serves tests: the table in use, to stand recorders in, and every slot back to the client's own call.
MapGumpSeams& GetMapGumpSeams();
void ResetMapGumpSeams();

/// Makes the world view gump (start-up), attached at the head of the list and hidden. A second call does
/// nothing while the first gump lives.
void CreateWorldViewGump();
/// The world view gump, or null.
CMapGump* GetWorldViewGump();
/// The frame's move of the placement ghost: while the pointer is over the world view, the ghost is built
/// at the cell under it (for the house designer's placing tools, at the player's storey).
void MovePlacementPreviewToMouse();
/// The world view's hover record, as world drawing reads it: the object and the mobile under the mouse
/// (null without a world view).
const CDrawItem* GetWorldViewHoverObject();
const CMobile* GetWorldViewHoverMobile();
/// Drops the world view's highlighted mobile (war mode changed); the mobile is redrawn in its own hue.
void DropGameAreaHighlight();
/// Makes it hit-testable (world entry) or not (logout).
void ShowWorldViewGump();
void HideWorldViewGump();
/// The world view's last left press point, in game-area coordinates ((0, 0) without a world view).
void GetWorldViewLastPressPoint(int32_t* x, int32_t* y);

/// The double-click action on a world object (also of name plates, the target bar, the paperdoll, labels
/// and macros).
void DoubleClickWorldObject(CObj* object);
/// Answers the open target cursor with an object, asking first when that may be a criminal act.
void TargetWithNotorietyCheck(CObj* object);
/// `CMapGump::DragObject` on the world view gump.
void DragObjectFromWorldView(CObj* object);
/// The yes/no boxes: "This may flag you criminal!" before a target answer, and the attack warning.
void ShowCriminalTargetWarning(uint32_t serial);
void ShowAttackWarning(uint32_t serial);
/// True on a facet whose warning flag is set, with `NotorietyQuery` on, for a mobile in the innocent hue.
bool IsInnocentOnWarningFacet(const CMobile* mobile);
