// CEditListGump: a framed list of short text rows, each a text field with a tag, with scroll buttons, a
// selection, removal by the Delete key and a trailing "(new)" row that always stays last.
#pragma once

#include <cstdint>
#include <string>

#include "gumps/gump.h"

class CButtonGump;
class CInputControl;

/// One row of the list: its field, its tag and its neighbours. The list owns the nodes; the fields are its
/// children.
struct EditListNode {
    CInputControl* row = nullptr;
    int32_t tag = 0;
    EditListNode* next = nullptr;
    EditListNode* prev = nullptr;
};

// A child control of an options page. Rows are 136 x 17 fields 17 pixels apart (with three rows placed a
// pixel or two lower); a row shows only while it lies inside the list. The parent hears `OnChildKey`(list)
// after every removal and every row edit. Main thread only.
class CEditListGump : public CGump {
public:
    /// The list in its background art's size, the art drawn; the two scroll buttons made hidden.
    CEditListGump(int32_t gx, int32_t gy, int32_t art, int32_t rowCapacity);
    ~CEditListGump() override;

    /// Appends a row; nothing once `capacity` rows exist ("(new)" counts).
    void AddItem(const char* text, int32_t tag);
    /// Destroys the row and closes the gap.
    void RemoveItem(EditListNode* node);
    void ScrollUp();
    void ScrollDown();
    /// Marks a row selected (hue 88) and takes the keys for the list.
    void SelectItem(CGump* row);
    /// Gives the selected row its hue back and forgets it (the focus left the list).
    void ClearSelection();
    /// Moves the focus from the focused row to the next, scrolling it into view.
    void FocusNextItem();
    /// The node of a row field, or null.
    EditListNode* NodeOf(const CGump* row) const;
    /// The y a row at position n from the top of the view gets.
    static int32_t RowY(int32_t n);

    void Draw(const GumpRect& clip) override;
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnWheel(int px, int py, int notches) override;
    void OnMouseOver(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnHover() override;
    void OnKey(uint32_t code) override;
    void OnChildKey(CGump* child) override;
    void OnTab() override { FocusNextItem(); }
    void OnInputClicked(CGump* input) override { SelectItem(input); }
    bool IsEditListGump() const override { return true; }

    CButtonGump* upButton = nullptr;
    CButtonGump* downButton = nullptr;
    int32_t dragged = 0;
    int32_t pressed = 0;
    uint32_t clickTime = 0;
    int32_t clickState = 0;
    EditListNode* first = nullptr;
    EditListNode* last = nullptr;
    EditListNode* top = nullptr;
    EditListNode* selected = nullptr;
    uint16_t savedHue = 0;
    uint16_t rowX = 10;
    int32_t count = 0;
    int32_t capacity = 0;
    int32_t scroll = 0;
    int32_t maxLength = 29;

    static constexpr int kRowWidth = 136;
    static constexpr int kRowHeight = 17;
    static constexpr uint16_t kRowHue = 902;
    static constexpr uint16_t kSelectedHue = 88;
    static constexpr const char* kNewRowText = "(new)";
    static constexpr uint32_t kDeleteKey = 0xE02E;
    static constexpr uint32_t kEndKey = 0xE023;
    static constexpr uint32_t kDoubleClickMs = 500;

private:
    void RedrawBackground();
    /// The step rows move by when the view scrolls: the height of art 5031 and one.
    static int32_t Step();
};

/// The focus commit of an edit list (claimed for the framework's commit by kind): the list lost the keys,
/// so its selection is cleared.
void CommitEditList(CGump* gump);
