// CNewItemPropGump: the item property window - an object's property list laid out in a small window that
// opens by the pointer, at its icon or stays up, as the item property mode says; CItemPropertiesIconGump,
// its draggable icon; and the calls that open, refresh, hide and time it.
#pragma once

#include <cstdint>

#include "base/wide_string.h"
#include "gumps/gump.h"
#include "gumps/gump_handle.h"
#include "gumps/icon_gump.h"

class HTMLBox;
class CButtonGump;
class CItemPropertiesIconGump;

/// The item property modes.
enum ItemPropsModeValue : int32_t {
    kItemPropsAtIcon = 0,
    kItemPropsAlwaysUp = 1,
    kItemPropsFollowMouse = 2,
    kItemPropsSingleClick = 3,
};

/// The press-and-drag rules the window and its icon share: a press within the double-click time of the
/// first is a double click; a press that moves more than 4 pixels is a drag and no click.
struct ItemPropClicks {
    int32_t dragging = 0;
    int32_t moved = 0;
    uint32_t lastClickTime = 0;
    int32_t clickState = 0;
    int32_t anchorX = 0;
    int32_t anchorY = 0;

    void Press(int px, int py);
    /// True when the gump should move by (px - anchor, py - anchor).
    bool Move(int px, int py);
    /// True when the release ends a double click (the mode advances).
    bool Release();
};

// At most one window exists; it is made at world entry (or by the first showing) and lives until the gump
// framework closes it. Between showings it stays collapsed: its small picture (surface slot 1) is the
// mark at which it opens in mode 0, and in modes 2 and 3 the separate icon stands in for it. Texts come
// from the property list cache. Main thread only.
class CNewItemPropGump : public CGump {
public:
    /// At (x, y), or at the saved position for (-1, -1); collapsed unless the mode is "Always Up".
    CNewItemPropGump(int32_t gx, int32_t gy);
    ~CNewItemPropGump() override;

    void Draw(const GumpRect& clip) override;
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnMinimize() override { Collapse(); }
    bool IsNewItemPropGump() const override { return true; }

    void Paint();
    /// Collapses the window to its small picture at the saved position; "Always Up" becomes "Follow Mouse".
    void Collapse();
    CWideString BuildTitleText(bool quiet) const;
    CWideString BuildBodyText(bool quiet);
    void MeasureTexts(int32_t& outWidth, int32_t& outHeight) const;
    /// Where the desktop layout saves the window: at its icon while the icon stands in for it.
    void GetAnchorPosition(int32_t& ax, int32_t& ay) const;
    /// The title colour: by a mobile's notoriety, else yellow.
    uint16_t TitleColour() const;
    bool IsCollapsed() const { return minimized != 0; }

    // ---- Fields, in their documented order ----
    BasicGumpHandle<CItemPropertiesIconGump> iconGump;
    ItemPropClicks clicks;
    int32_t hasBody = 1;
    CButtonGump* closeButton = nullptr;
    CWideString titleText;
    CWideString bodyText;
    HTMLBox* titleView = nullptr;
    HTMLBox* bodyView = nullptr;

    static constexpr int32_t kExpandedWidth = 270;
    static constexpr int32_t kExpandedHeight = 120;
    static constexpr uint32_t kViewFlags = 0x8086;
    static constexpr uint16_t kBodyColour = 0x7FFF;
    static constexpr uint16_t kDefaultTitleColour = 0x7FE0;
};

class CItemPropertiesIconGump : public CIconGump {
public:
    CItemPropertiesIconGump(int32_t gx, int32_t gy, CNewItemPropGump* ownerWindow);
    ~CItemPropertiesIconGump() override;

    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    /// Releases the capture only: the icon stays.
    void OnRightUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnHover() override {}
    /// A double click: the next mode.
    void Activate(int px, int py) override;

    BasicGumpHandle<CNewItemPropGump> ownerWindow;
    ItemPropClicks clicks;
};

// ---- The calls ----

/// Opens the window for an object: a hover waits 400 ms (modes 0 and 2), a click opens at once (mode 3).
void ShowItemProps(uint32_t serial, bool clicked, bool centreTitle);
/// Collapses the window unless it stays up; `cancelHover` (non-zero) also drops a waiting hover.
void HideItemPropGump(int32_t cancelHover);
/// Sets the mode (4 and above give 0); `store` makes its name the option's text (`ItemPropsMode`) and
/// writes it to the configuration.
void SetItemPropsMode(int32_t mode, bool store);
/// The shown object's list changed (or the window is to be laid out again).
void RefreshItemPropGump(bool refreshOnly);
/// The game frame's 33 ms step: the timed hide and the hover delay.
void UpdateItemPropGump();

/// The current mode.
int32_t GetItemPropsMode();

// Serves tests: a mode's name, the window (null when none), the object shown and the hover candidate.
const char* ItemPropsModeName(int32_t mode);
CNewItemPropGump* GetItemPropWindow();
uint32_t ItemPropCurrentSerial();
uint32_t ItemPropHoverSerial();
/// The saved window position (default 2000, 2000).
void GetItemPropSavedPosition(int32_t& sx, int32_t& sy);
void SetItemPropSavedPosition(int32_t sx, int32_t sy);
/// Back to the start: mode 2, no objects, no deadlines, the default position. Serves tests.
void ResetItemPropState();

/// The world view's calls: the objects shown and waited for (0 none); a hover; a list that arrived; the
/// game frame's step; the window at world entry (unless one exists).
void GetItemPropSerials(uint32_t* shown, uint32_t* preparing);
void ShowItemPropsOnHover(uint32_t serial);
void RefreshItemPropsFor(uint32_t serial);
void ItemPropTick();
void OpenItemPropWindowAtEntry();

/// Beside the pointer: left of and below it, flipped to its right near the left edge and above it near the
/// bottom edge, kept on the screen.
void PlaceItemPropWindowByPointer(CNewItemPropGump& window, int px, int py);

/// Hover delay, and the Single Click times.
inline constexpr uint32_t kItemPropHoverDelayMs = 400;
inline constexpr uint32_t kItemPropClickMsPerEntry = 500;
inline constexpr uint32_t kItemPropClickExtraEntries = 6;
