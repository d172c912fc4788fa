// The drop-down lists of a text input field: CListBoxControl (a strip of five arts, optionally scrolling)
// and CPlainListBoxControl (a framed panel of any size).
#pragma once

#include <cstdint>
#include <string>

#include "gumps/gump.h"
#include "gumps/gump_handle.h"

class CInputControl;

// A drop-down is made hidden under its field's window, shown by its owner, holds the mouse capture while
// open and destroys itself after a choice, which goes into `target` (its value and text) and then to the
// field's window as `OnChildKey`(target). Main thread only.
class CListBoxControl : public CGump {
public:
    static constexpr int32_t kMaxItems = 250;
    static constexpr size_t kTextLimit = 40;
    static constexpr int kRowHeight = 14;

    /// The list at (x, y): as wide as the base art, as high as its top and bottom arts; scrolling when
    /// `rows` is not 0 (showing that many rows at once).
    CListBoxControl(int32_t gx, int32_t gy, int32_t artBase, CGump* parentGump, int32_t unused, int32_t fontNumber,
                    int32_t hueNumber, int32_t rows);
    ~CListBoxControl() override;

    /// Appends an item (ignored past 250): the list grows a row unless it scrolls and already shows them
    /// all, and widens, centred, for a text wider than it.
    void AddItem(int32_t id, const char* text);
    /// Repaints one row, or everything for -1.
    virtual void Redraw(int32_t row);
    /// The rows area.
    GumpRect RowsRect() const;

    void Draw(const GumpRect& clip) override;
    bool HitTest(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnDoubleClick(int px, int py) override { OnLeftUp(px, py); }
    void OnWheel(int px, int py, int notches) override;
    void OnMouseOver(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnHover() override;
    bool IsListBoxControl() const override { return true; }

    BasicGumpHandle<CInputControl> target;
    int32_t scrollable = 0;
    int32_t count = 0;
    int32_t highlighted = -1;
    int32_t visibleRows = 0;
    int32_t firstRow = 0;
    int32_t itemIds[kMaxItems] = {};
    std::string itemTexts[kMaxItems];
    uint16_t font = 0;
    uint16_t hue = 0;

protected:
    /// The plain list's constructor: an explicit size.
    CListBoxControl(int32_t gx, int32_t gy, int32_t w, int32_t h, int32_t art, int32_t fontNumber, int32_t hueNumber,
                    int32_t rows);
    /// Writes the item into the target and tells the target's window; the plain list skips a target that
    /// already holds the item.
    void Choose(int32_t item, bool skipWhenSame);
    bool EnsureSurface();
};

class CPlainListBoxControl : public CListBoxControl {
public:
    CPlainListBoxControl(int32_t gx, int32_t gy, int32_t art, int32_t w, int32_t h, CGump* parentGump,
                         int32_t fontNumber, int32_t hueNumber, int32_t rows);

    void Redraw(int32_t row) override;
    /// Chooses the row under the press point (the pointer may have moved since the last frame lit a row),
    /// or nothing outside the rows, and closes the list.
    void OnLeftDown(int px, int py) override;
    /// Keeps the capture: the release of the click that opened the list must not end it, or the list
    /// would stop following the pointer and a press elsewhere would pass it by.
    void OnLeftUp(int px, int py) override;
    void OnWheel(int px, int py, int notches) override;
    void OnMouseMove(int px, int py) override;
};
