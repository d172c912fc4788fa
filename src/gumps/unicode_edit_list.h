// CUnicodeEditListGump: a scrolling list of editable UTF-16 lines, one Unicode text field per row.
#pragma once

#include <cstdint>
#include <string>

#include "gumps/gump.h"

class CButtonGump;
class CUnicodeInputControl;

/// `EditListRow`: one row, owned by the list; its field is a child of the list.
struct EditListRow {
    CUnicodeInputControl* field = nullptr;
    EditListRow* next = nullptr;
    EditListRow* prev = nullptr;
};

// The user edits the rows in place: typing into the empty last row appends a new empty row, emptying any
// other row removes it, Tab moves to the next row, and the wheel and two arrows scroll by one row. The
// owner fills the list with `AddItem` and one empty last row, and reads the rows' texts back. Pressing on
// the list's background and moving drags the owner's window. Made with new and attached by the caller;
// destroyed with its window. Main thread only.
class CUnicodeEditListGump : public CGump {
public:
    static constexpr int32_t kRowX = 10;
    static constexpr int32_t kRowTop = 7;
    static constexpr int32_t kRowWidth = 136;
    static constexpr int32_t kRowHeight = 29;
    static constexpr int32_t kUpArt = 2435;
    static constexpr int32_t kUpHoverArt = 2436;
    static constexpr int32_t kDownArt = 2437;
    static constexpr int32_t kDownHoverArt = 2438;
    /// The art whose height decides whether a moved row still fits.
    static constexpr int32_t kRowFitArt = 5031;
    /// Moving further than this from the press point makes the press a drag.
    static constexpr int32_t kDragSlop = 4;

    /// The list's size is the art's; the two ignored numbers are kept for the callers' shape.
    CUnicodeEditListGump(int32_t lx, int32_t ly, int32_t unusedA, int32_t unusedB, int32_t art, int32_t maximumRows,
                         int32_t maximumLength);
    ~CUnicodeEditListGump() override;

    /// `AddItem`: appends a row with the text and value; 0 when the list already holds `maxRows` rows.
    int32_t AddItem(const std::u16string& text, int32_t value);
    /// `AddNarrowItem`: widens an 8-bit text unit by unit (at most 1023 units) and adds it.
    int32_t AddNarrowItem(const char* text, int32_t value);
    /// `RemoveItem`: removes one row and its field.
    void RemoveItem(EditListRow* row);
    /// `ScrollUp`, `ScrollDown`: move the rows by one row.
    void ScrollUp();
    void ScrollDown();
    /// `RedrawBackground`: the art, and while there are rows the art below it over the rows' part.
    void RedrawBackground();
    /// The list's commit when it loses the focus: repaints the field of `editRow` and forgets it.
    void Commit() override;

    void Draw(const GumpRect& clip) override;
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnWheel(int px, int py, int notches) override;
    void OnMouseOver(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnHover() override;
    /// Every key is ignored: a row's keys reach its field, which holds the focus.
    void OnKey(uint32_t code) override;
    void OnChildKey(CGump* child) override;
    void OnTab() override;
    void OnInputClicked(CGump* input) override;
    bool IsUnicodeEditListGump() const override { return true; }

    /// The row of a field, or null.
    EditListRow* RowOf(const CGump* field) const;

    CButtonGump* upButton = nullptr;
    CButtonGump* downButton = nullptr;
    int32_t dragged = 0;
    int32_t pressed = 0;
    uint32_t clickTime = 0;
    int32_t clickState = 0;
    EditListRow* head = nullptr;
    EditListRow* tail = nullptr;
    EditListRow* firstShownRow = nullptr;
    EditListRow* editRow = nullptr;
    uint16_t rowX = kRowX;
    int32_t count = 0;
    int32_t maxRows = 0;
    int32_t firstShown = 0;
    int32_t maxLength = 0;
    int32_t listPressX = 0;
    int32_t listPressY = 0;

private:
    /// The index of a row from the head, or -1.
    int32_t IndexOf(const EditListRow* row) const;
    /// A field's visibility by the rows' rule: its y at least 7 and its bottom inside the list.
    void ShowIfInside(CGump* field) const;
    /// Moves every row's field by dy and applies the visibility rule.
    void MoveRows(int32_t dy);
};

/// The focus commit of the Unicode edit list (claimed for the framework's commit by kind).
void CommitUnicodeEditList(CGump* gump);
