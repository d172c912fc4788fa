// CGump: the base of every window and control - its links, surfaces, construction and destruction, its 152
// virtual operations in slot order, and the non-virtual operations on positions, attaching and frames.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "assets/legacy/allocation.h"
#include "base/wide_string.h"
#include "render/gump_rect.h"
#include "render/spans.h"
#include "render/text/surface.h"

class CObj;

/// One slot of a gump's surface table: a word of the class's own and the surface (or none).
struct GumpSurfaceSlot {
    uint32_t tag = 0;
    std::unique_ptr<GumpSurface> surface;
};

// A gump sits in exactly one list: the manager's top-level list (gumps/gump_manager.h) or its parent's
// child list. `next` runs from the newest (topmost) to the oldest; a parent's `firstChild` is its topmost
// child. x and y are relative to the parent, or to the screen for a top-level gump (to the game view
// position for one that answers `IsGameViewRelative`).
//
// Liveness: the documented `marker` is the live base's `validMarker`. Both constructors clear it first and
// set it last, so a set marker means a whole gump; destruction clears it last. Every walker of the lists
// tests a gump before using it: with `IsValidObject`, or, for one reached through the links of a gump known
// to be alive, by its marker alone (destruction unlinks a gump, so a linked gump is registered). Gumps are
// made with new and end only through slot 0 (`delete`); destroying a gump destroys its children first.
//
// Surfaces: each is a `GumpSurface` whose row pitch is its own width: classes that size surfaces from
// `stride` make them `stride` wide, single-surface classes exactly `width` wide. The base drawing and hit
// test read a surface with that pitch and never past its size. Main thread only.
class CGump : public LiveObject {
public:
    /// Every field 0 except the limits (-1), `artId` -1, `visible` 1, `tooltipId` -123 and the kind
    /// "normal gump"; no surface table.
    CGump();
    /// Position x, y (also the restore and minimised positions), size, `stride` = width raised to a
    /// multiple of 8, the owner, and a table of `surfaceCount` empty slots; `artId` is 0 for a player owner.
    /// The third argument is not used.
    CGump(int32_t gx, int32_t gy, int32_t unused, CObj* ownerObject, int32_t surfaceSlots, int32_t w, int32_t h);
    CGump(const CGump&) = delete;
    CGump& operator=(const CGump&) = delete;

    // ---- Virtual operations, in slot order ----

    /// Slot 0: destruction in ten steps (see gump.cpp).
    ~CGump() override;
    /// Slot 1: raises the gump to the head of its list, with its overhead texts above it. Unless keepFocus,
    /// a focus held outside this gump and its children is committed first. 1 when the gump went to the head.
    virtual int BringToFront(bool keepFocus);
    /// Slot 2: the deepest visible descendant under a local point (not `excluded`), or this gump, or null
    /// when the gump's own hit test rejects the point.
    virtual CGump* ChildAt(int px, int py, const CGump* excluded);
    /// `ChildAt`'s walk of the children alone: the topmost child that takes a local point, passing hidden
    /// children, buttons of the other page, other groups' and `excluded`, with the point in the child's own
    /// coordinates (childX, childY). Null when none takes it; `broken` when the walk met a destroyed child.
    CGump* ChildTaking(int px, int py, const CGump* excluded, int& childX, int& childY, bool& broken);
    /// Slot 3: the pixels of surface slot 0; null without one.
    virtual uint16_t* GetPixels();
    /// Slot 4: records the back-buffer pixels the gump will cover in the manager's save list.
    virtual void SaveUnder(const GumpRect& clip);
    /// Slot 5: copies the current surface into the back buffer, then draws the children.
    virtual void Draw(const GumpRect& clip);
    /// A `Draw` for windows with a minimised picture in surface slot 1: restored, surface 0 and the
    /// children as `CGump::Draw`; minimised, the small picture alone (transparent zero pixels, no children).
    void DrawRestoredOrMinimized(const GumpRect& clip);
    /// Slot 6: the opaque-pixel test at a local point.
    virtual bool HitTest(int px, int py);
    virtual void OnLeftDown(int px, int py);                  // 7
    virtual void OnLeftUp(int px, int py);                    // 8
    virtual void OnRightDown(int px, int py);                 // 9
    virtual void OnRightUp(int px, int py);                   // 10
    virtual void UnnamedSlot11(int a, int b);                 // 11: no class gives it behaviour
    virtual void OnDoubleClick(int px, int py);               // 12
    /// Slot 13: notches are signed, one per 120 units of wheel movement.
    virtual void OnWheel(int px, int py, int notches);
    /// Slot 14: every frame while the pointer is over the gump; the base sets the default pointer.
    virtual void OnMouseOver(int px, int py);
    /// Slot 15: the base sets cursor type 0 and hides the item property gump.
    virtual void OnMouseLeave();
    /// Slot 16: delivered to the gump that holds the capture.
    virtual void OnMouseMove(int px, int py);
    /// Slot 17: each frame after `OnMouseOver`, and on the capture gump.
    virtual void OnHover();
    virtual void OnThumbMoved(int position, int range, CGump* thumb);     // 18
    virtual void OnThumbReleased(int position, int range, CGump* thumb);  // 19
    virtual void Resize(int w, int h, int unused);                        // 20
    virtual void OnDropAt(int px, int py);                                // 21
    /// Slot 22: a key for the focused gump (printable characters as UTF-16, 0xE000 + virtual key).
    virtual void OnKey(uint32_t code);
    virtual void UnnamedSlot23(int a);           // 23: no class gives it behaviour
    virtual void OnChildKey(CGump* child);       // 24
    virtual void OnTab();                        // 25
    virtual void OnEnter();                      // 26
    virtual void OnEscape();                     // 27
    virtual void OnInputClicked(CGump* input);   // 28
    virtual void OnInputDoubleClicked(CGump* input);  // 29
    /// Slot 30: once per drawn frame for every top-level gump.
    virtual void Tick();
    virtual void OnPopupClosed();  // 31
    /// Slot 32: whether a dialog that reports its result may close; the base says yes.
    virtual bool OnDialogResult(int id, int value, int extra);
    virtual void OnDropDownClicked(CGump* input);  // 33
    /// Slot 34: the text of `tooltipId` (or `artId` while it is -123), empty when there is none.
    virtual CWideString GetTooltipText(int px, int py);
    virtual void OnCommand(int commandIdentifier);  // 35
    virtual bool AcceptsObjects() const;            // 36
    /// Slot 37: positioned from the game view position.
    virtual bool IsGameViewRelative() const;
    // Slots 38-66: the house design commands; only the house design window gives them behaviour.
    virtual void NextPage();  // 38
    virtual void PrevPage();  // 39
    virtual void SelectStorey1();  // 40
    virtual void SelectStorey2();  // 41
    virtual void SelectStorey3();  // 42
    virtual void SelectStorey4();  // 43
    virtual void ShowWallsOverview();  // 44
    virtual void ShowFloors();  // 45
    virtual void ShowDoors();  // 46
    virtual void ShowStairs();  // 47
    virtual void ShowMiscOverview();  // 48
    virtual void ShowTeleporters();  // 49
    virtual void ShowRoofOverview();  // 50
    virtual void PickTool();  // 51
    virtual void ShowMenu();  // 52
    virtual void BackToOverview();  // 53
    virtual void CycleView4();  // 54
    virtual void CycleView3();  // 55
    virtual void CycleView2();  // 56
    virtual void CycleView1();  // 57
    virtual void ShowHelp();  // 58
    virtual void Backup();  // 59
    virtual void Commit();  // 60
    virtual void Restore();  // 61
    virtual void Synch();  // 62
    virtual void Clear();  // 63
    virtual void Revert();  // 64
    virtual void RoofUp();  // 65
    virtual void RoofDown();  // 66
    virtual void OnMinimize();  // 67

    // Slots 68-151: type tests. Each answers true in the classes named and false elsewhere; the base
    // answers false except `UsesTransparency` and `CloseWithAll`. Slots 79, 83, 87, 89, 116, 122 and 124
    // are true for no class.
    virtual bool IsGenericGump() const;            // 68 GenericGump, CEULAGump
    virtual bool IsMapGump() const;                // 69
    virtual bool IsGameAreaEdgeGump() const;       // 70
    virtual bool IsInputGump() const;              // 71 the speech line's window
    virtual bool IsPaperdollGump() const;          // 72
    virtual bool IsPartyGump() const;              // 73
    virtual bool IsContextHelpInterface() const;   // 74
    /// Slot 75: hit tests and the base drawing look at pixels (0 is transparent).
    virtual bool UsesTransparency() const;
    /// Slot 76: closed by the bulk closers.
    virtual bool CloseWithAll() const;
    virtual bool IsBarkGump() const;               // 77 overhead texts and CItemPropGump
    virtual bool IsDamageNumbersGump() const;      // 78
    virtual bool IsUnusedTypeTest79() const;       // 79
    virtual bool IsDragGump() const;               // 80
    virtual bool IsChatGump() const;               // 81
    virtual bool IsChannelSelectGump() const;      // 82
    virtual bool IsUnusedTypeTest83() const;       // 83
    virtual bool IsGMChatGump() const;             // 84
    virtual bool IsGMChatControl() const;          // 85
    virtual bool IsHTMLBaseGump() const;           // 86
    virtual bool IsUnusedTypeTest87() const;       // 87
    virtual bool IsHTMLMailList() const;           // 88 HTMLMailList, HTMLAddressList
    virtual bool IsUnusedTypeTest89() const;       // 89
    virtual bool IsChatControl() const;            // 90
    virtual bool IsContainerGump() const;          // 91
    virtual bool IsTextGump() const;               // 92
    virtual bool IsShardChatGump() const;          // 93
    virtual bool IsShardChatContactsGump() const;  // 94
    virtual bool IsThumb() const;                  // 95
    virtual bool IsStackGump() const;              // 96
    virtual bool IsShopGump() const;               // 97
    virtual bool IsBillGump() const;               // 98
    virtual bool IsButton() const;                 // 99 CButtonGump and its derived classes only (ChildAt reads the page)
    virtual bool IsStatusGump() const;             // 100
    virtual bool IsTargetGump() const;             // 101
    virtual bool IsSkillGump() const;              // 102
    virtual bool IsCourseGump() const;             // 103
    virtual bool IsCharCreationGump() const;       // 104
    virtual bool IsRaceChangeGump() const;         // 105
    virtual bool IsCharStatGump() const;           // 106
    virtual bool IsClientCfgGump() const;          // 107
    virtual bool IsOptionsGump() const;            // 108
    virtual bool IsToggleControl() const;          // 109
    virtual bool IsInputControl() const;           // 110
    virtual bool IsUnicodeInputControl() const;    // 111
    virtual bool IsBookGump() const;               // 112
    virtual bool IsSpellBookGump() const;          // 113
    virtual bool IsAbilityBookGump() const;        // 114
    virtual bool IsRacialBookGump() const;         // 115
    virtual bool IsUnusedTypeTest116() const;      // 116
    virtual bool IsMacroCmdGump() const;           // 117
    virtual bool IsBBGump() const;                 // 118
    virtual bool IsBBLineGump() const;             // 119
    virtual bool IsBBMsgGump() const;              // 120
    virtual bool IsFightingGump() const;           // 121
    virtual bool IsUnusedTypeTest122() const;      // 122
    virtual bool IsMissileGump() const;            // 123
    virtual bool IsUnusedTypeTest124() const;      // 124
    virtual bool IsSignGump() const;               // 125
    virtual bool IsHueGump() const;                // 126 CHueGump, CHueControl
    virtual bool IsEditListGump() const;           // 127
    virtual bool IsUnicodeEditListGump() const;    // 128
    virtual bool IsSpellIconGump() const;          // 129
    virtual bool IsSkillIconGump() const;          // 130
    virtual bool IsAbilityIconGump() const;        // 131
    virtual bool IsRacialAbilityIconGump() const;  // 132
    virtual bool IsWaitingGump() const;            // 133
    virtual bool IsRadarGump() const;              // 134
    virtual bool IsTradeGump() const;              // 135
    virtual bool IsToolTipGump() const;            // 136
    virtual bool IsProfGump() const;               // 137
    virtual bool IsEscalateGump() const;           // 138
    virtual bool IsPointGump() const;              // 139
    virtual bool IsSkillStateButton() const;       // 140
    virtual bool IsItemPropGump() const;           // 141
    virtual bool IsHouseComponentsGump() const;    // 142
    virtual bool IsNewItemPropGump() const;        // 143
    virtual bool IsListBoxControl() const;         // 144
    virtual bool IsMahjongBoardGump() const;       // 145
    virtual bool IsMahjongTextGump() const;        // 146
    virtual bool IsObjectHandleGump() const;       // 147
    virtual bool IsBuffIconsGump() const;          // 148
    virtual bool IsReticleGump() const;            // 149
    virtual bool IsTargetStatusGump() const;       // 150
    virtual bool IsAcctLoginGump() const;          // 151

    // ---- Non-virtual operations ----

    /// Adds x, y of the gump and each ancestor (stopping at one that fails the liveness test), and the
    /// game view position once when any of them answers `IsGameViewRelative`. A null gump does nothing.
    static void LocalToScreen(const CGump* gump, int& px, int& py);
    static void ScreenToLocal(const CGump* gump, int& px, int& py);
    /// Links the gump as the first child of the parent, or at the head of the top-level list without one
    /// (it leaves any list it was in first).
    static void Attach(CGump* gump, CGump* newParent);
    /// Links the gump into the top-level list behind every other window: just in front of the world view's
    /// gump (the first that answers `IsMapGump`), which draws under them all, or at the tail without one.
    static void AttachBehindWindows(CGump* gump);
    /// Keeps a top-level gump on the screen, sized by kind: x below 0 becomes 0, y below 0 becomes 20,
    /// otherwise each is lowered until the gump fits.
    static void ClampToScreen(CGump* gump);
    /// Keeps a child inside its parent.
    static void ClampToParent(CGump* gump);
    /// Moves a gump by (dx, dy) and grows `area` by the screen area that changed (see gump_geometry.cpp).
    static void MoveClamped(CGump* gump, int dx, int dy, bool isTop, GumpRect* area, bool clamp);
    static void MoveTo(CGump* gump, int nx, int ny, bool isTop, GumpRect* area, bool clamp);
    static int GetX(const CGump* gump) { return gump->x; }
    static int GetY(const CGump* gump) { return gump->y; }
    /// A nine-piece frame into surface 0 inside (fx, fy, fx + w, fy + h); art ids in the order top-left,
    /// top, top-right, left, centre, right, bottom-left, bottom, bottom-right; 0 is not drawn.
    static void DrawArtToSurface(CGump* gump, int fx, int fy, int w, int h, const int32_t arts[9], bool transparent,
                                 int32_t hue, uint16_t blendColour);

    /// True when the rectangles overlap (exclusive edges).
    static bool RectsIntersect(const GumpRect& a, const GumpRect& b);
    /// `out` = `a` cut to `b`, edge by edge (for rectangles that overlap).
    static void ClipRect(const GumpRect& a, const GumpRect& b, GumpRect& out);
    /// Grows `a` to cover `b`; an all-zero `a` becomes `b`; nothing when either is null.
    static void UnionRect(GumpRect* a, const GumpRect* b);
    /// Copies rows with `CopySpanTransparent`: 0 pixels are skipped.
    static void BlitRows16(int rows, int pixelsPerRow, uint16_t* destination, const uint16_t* source,
                           int destinationPitch, int sourcePitch);

    /// The depth-first search for the gump that shows an object (see gump_finders.cpp).
    static CGump* FindForObject(const CObj* object, bool paperdoll, bool shop, CGump* listHead, bool status);

    // ---- Minimising (with the minimised-window grid of the front end: frontend/minimized_gumps.cpp) ----

    /// `CGump::Minimize`: a cell of the grid when the window has none and "AutoArrangeMinimized" is on;
    /// the window remembers where it was and moves to its minimised position.
    void Minimize();
    /// `CGump::Maximize`: the window remembers its minimised position, moves back to where it was and
    /// gives its cell back to the grid (it keeps the cell's coordinates for the next minimise).
    void Maximize();
    /// `CGump::MinimizeWithChild`: `Minimize`, remembering in `companionWasMinimized` whether the companion
    /// window was minimised already, then marking the companion minimised.
    void MinimizeWithChild(CGump* companion, uint8_t& companionWasMinimized);

    /// The current surface, or null.
    GumpSurface* CurrentSurface();
    /// The gump's screen rectangle (its size while not minimised, else the minimised size).
    GumpRect ScreenRect() const;

    // ---- Fields, in their documented order ----

    const char* kindName = "normal gump";
    /// Id of the last button pressed among the children.
    int32_t commandId = 0;
    /// A second command word that derived windows use; buttons clear it on a press and a release.
    int32_t commandWord2 = 0;
    int32_t currentSurface = 0;
    int32_t surfaceCount = 0;
    int32_t stride = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t minimizedWidth = 0;
    int32_t minimizedHeight = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t minWidth = -1;
    int32_t minHeight = -1;
    int32_t maxWidth = -1;
    int32_t maxHeight = -1;
    CObj* owner = nullptr;
    uint32_t ownerSerial = 0;
    std::vector<GumpSurfaceSlot> surfaces;
    CGump* next = nullptr;
    CGump* prev = nullptr;
    CGump* firstChild = nullptr;
    CGump* parent = nullptr;
    CGump* lastChild = nullptr;
    int32_t artId = -1;
    uint8_t group = 0;
    int32_t minimized = 0;
    int32_t visible = 1;
    int32_t restoreX = 0;
    int32_t restoreY = 0;
    int32_t minimizedX = 0;
    int32_t minimizedY = 0;
    int32_t minimizedCellX = 0;
    int32_t minimizedCellY = 0;
    int32_t tooltipId = kTooltipNotSet;
    /// Where the last left press went down, in the gump's coordinates: windows drag from it, and a label of
    /// an item clicked in a container window or on a paperdoll stands there.
    int32_t pressX = 0;
    int32_t pressY = 0;
    uint8_t hitTestDisabled = 0;
    /// Set while the grid's table records this window's cell: a restored window keeps its cell's
    /// coordinates but not the entry, which another window may take meanwhile.
    uint8_t minimizedCellHeld = 0;

    /// This window's own number, from a counter at creation and never reused (0 is no window). A window's
    /// address may be handed to the next window once it is destroyed; the id tells them apart (see
    /// gumps/gump_handle.h).
    const uint64_t gumpId = TakeGumpId();

    static constexpr int32_t kTooltipNotSet = -123;

protected:
    /// The next number of the window counter.
    static uint64_t TakeGumpId();
    /// Makes slot `slot` a cleared surface of w x h; false when the table has no such slot.
    bool MakeSurface(int slot, int w, int h);

private:
    /// Takes the gump out of its list (parent's child list or the top-level list).
    void Unlink();
};

/// `stride`: the width raised to the next multiple of 8.
inline int32_t GumpStride(int32_t w) { return (w + 7) & ~7; }
