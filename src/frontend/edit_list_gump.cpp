// The edit list: rows, scrolling, selection, removal and the mouse rules of its background.
#include "frontend/edit_list_gump.h"

#include <algorithm>
#include <cstdlib>

#include "gumps/button_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/input_control.h"
#include "gumps/mouse_input.h"
#include "platform/clock.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"

namespace {

// Keeps a column of editable text rows in a scrolling frame. Each row exists twice: as a child
// field that holds the text, and as a node of a doubly linked list that gives the order. The
// `scroll` count and the `top` node together mark the first row in view, so they move as a pair,
// while each row's own y and `visible` carry the result to the screen. Edits come back from the
// fields through `OnChildKey`, which grows or shrinks the list and then tells the parent. Buttons
// and the wheel end in the same two scroll methods.
void ScrollUpAction(CGump* list) { static_cast<CEditListGump*>(list)->ScrollUp(); }
void ScrollDownAction(CGump* list) { static_cast<CEditListGump*>(list)->ScrollDown(); }

constexpr int32_t kStepArt = 5031;

}  // namespace

CEditListGump::CEditListGump(int32_t gx, int32_t gy, int32_t art, int32_t rowCapacity)
    : CGump(gx, gy, 0, nullptr, 1, GumpArtWidth(art), GumpArtHeight(art)), capacity(rowCapacity) {
    kindName = "edit list gump";
    artId = art;
    // The surface must exist before the first `RedrawBackground`, which returns at once without
    // one. With no rows yet, only the plain frame art is drawn.
    MakeSurface(0, width, height);
    RedrawBackground();
    upButton = new CButtonGump(width - 14, 8, this, CButtonGump::kPush, 0, ScrollUpAction, 2435, 2435, 0);
    upButton->hoverArt = 2436;
    upButton->visible = 0;
    CGump::Attach(upButton, this);
    downButton = new CButtonGump(width - 14, height - 20, this, CButtonGump::kPush, 0, ScrollDownAction, 2437, 2437, 0);
    downButton->hoverArt = 2438;
    downButton->visible = 0;
    CGump::Attach(downButton, this);
}

CEditListGump::~CEditListGump() {
    // The row fields are children and go with the base; the nodes are the list's own.
    for (EditListNode* node = first; node != nullptr;) {
        EditListNode* next = node->next;
        delete node;
        node = next;
    }
    first = last = top = selected = nullptr;
}

// Position n gives 17 * n + 3, with three exceptions: n = 2 gives 38 instead of 37, n = 3 gives 55
// instead of 54, and n = 4 gives 73 instead of 71. From n = 5 (88) the plain formula holds again.
int32_t CEditListGump::RowY(int32_t n) {
    int32_t y = kRowHeight * n + 3;
    if (y == 37) y = 38;
    if (y == 54) y = 55;
    if (y == 71) y = 73;
    return y;
}

int32_t CEditListGump::Step() { return GumpArtHeight(kStepArt) + 1; }

EditListNode* CEditListGump::NodeOf(const CGump* row) const {
    for (EditListNode* node = first; node != nullptr; node = node->next)
        if (node->row == row) return node;
    return nullptr;
}

void CEditListGump::RedrawBackground() {
    if (surfaces.empty() || !surfaces[0].surface) return;
    GumpSurface& surface = *surfaces[0].surface;
    std::fill(surface.pixels.begin(), surface.pixels.end(), uint16_t{0});
    DrawGumpArt(CopySpanTransparent, artId, 0, 0, surface.Pixels(), surface.width, surface.height);
    // The second art is laid over the frame only as far down as the rows from the top of the view
    // reach: 5 rows with `scroll` 2 leave 3, so 17 * 3 + 9 = 60 pixels, cut at the surface's
    // height.
    if (count > 0) {
        const GumpRect used{0, 0, surface.width, std::min<int>(kRowHeight * (count - scroll) + 9, surface.height)};
        if (!used.IsEmpty())
            DrawGumpArtClipped(CopySpanTransparent, artId + 1, used, 0, 0, surface.Pixels(), surface.width,
                               surface.height);
    }
}

void CEditListGump::AddItem(const char* text, int32_t tag) {
    if (count >= capacity) return;
    // Taken before `count` grows, so the new row lands just below the present last one: with 4
    // rows and `scroll` 1 it gets position 3, y 55.
    const int32_t y = RowY(count - scroll);
    ++count;
    if (scroll + 1 < count && downButton != nullptr) downButton->visible = 1;
    auto* row = new CInputControl(CInputControl::NoArt::Field, rowX, y, this, kRowWidth, kRowHeight,
                                  CInputControl::kText, maxLength, 1, kRowHue, 0, 0, 0);
    row->pickPlayer = 1;
    // The row's field carries the tag too: a player pick changes the field's value, never the node.
    row->value = tag;
    // A row outside the frame is still created and linked, only hidden; scrolling shows it later.
    if (y < 3 || y + kRowHeight > height) row->visible = 0;
    CGump::Attach(row, this);
    row->SetText(text);
    auto* node = new EditListNode;
    node->row = row;
    node->tag = tag;
    node->prev = last;
    if (last != nullptr) last->next = node;
    last = node;
    if (first == nullptr) {
        first = node;
        top = node;
    }
    row->Redraw();
    RedrawBackground();
}

void CEditListGump::RemoveItem(EditListNode* node) {
    if (node == nullptr) return;
    if (selected == node) selected = nullptr;
    // The view's top passes to the next row here, or to the previous one further down when the
    // removed row was the last. Removing the only row leaves it null.
    if (top == node && node->next != nullptr) top = node->next;
    const int32_t step = Step();
    // Kept because the node is deleted before the rows below it are moved up.
    EditListNode* following = node->next;
    if (node->row != nullptr && IsValidObject(node->row)) delete node->row;
    if (node->prev != nullptr) node->prev->next = node->next;
    if (node->next != nullptr) node->next->prev = node->prev;
    if (first == node) first = node->next;
    if (last == node) last = node->prev;
    if (top == node) top = node->prev;
    delete node;
    for (EditListNode* n = following; n != nullptr; n = n->next) {
        n->row->y -= step;
        if (n->row->y + step < height && n->row->y >= 3) n->row->visible = 1;
    }
    --count;
    if (scroll + 1 >= count && downButton != nullptr) downButton->visible = 0;
    RedrawBackground();
    // Comes last, when links, `count` and background already agree, so the parent sees the
    // finished list.
    if (parent != nullptr && IsValidObject(parent)) parent->OnChildKey(this);
}

void CEditListGump::ScrollUp() {
    if (scroll == 0 || top == nullptr) return;
    const int32_t step = Step();
    --scroll;
    if (top->prev != nullptr) top = top->prev;
    for (EditListNode* n = first; n != nullptr; n = n->next) {
        n->row->y += step;
        n->row->visible = n->row->y >= 3 && n->row->y + step <= height ? 1 : 0;
    }
    if (scroll == 0) upButton->visible = 0;
    downButton->visible = 1;
    RedrawBackground();
}

void CEditListGump::ScrollDown() {
    // Scrolling ends with the last row at the top of the view: 3 rows allow `scroll` 0 to 2, and
    // reaching 2 hides the down button.
    if (scroll + 1 >= count || top == nullptr) return;
    const int32_t step = Step();
    ++scroll;
    if (top->next != nullptr) top = top->next;
    for (EditListNode* n = first; n != nullptr; n = n->next) {
        n->row->y -= step;
        n->row->visible = n->row->y >= 3 && n->row->y + step <= height ? 1 : 0;
    }
    if (scroll >= count - 1) downButton->visible = 0;
    upButton->visible = 1;
    RedrawBackground();
}

void CEditListGump::SelectItem(CGump* row) {
    // The old row gets its hue back before `savedHue` is read again. Selecting the same row twice
    // therefore saves its real hue, not the selection's 88.
    if (selected != nullptr) {
        selected->row->hue = savedHue;
        selected->row->Redraw();
    }
    EditListNode* found = nullptr;
    for (EditListNode* n = top; n != nullptr; n = n->next)
        if (n->row == row) found = n;
    if (found == nullptr) return;
    selected = found;
    savedHue = found->row->hue;
    found->row->hue = kSelectedHue;
    found->row->Redraw();
    // With the focus on the list itself, the Delete key reaches `OnKey` here instead of a row's
    // field.
    SetFocusGump(this);
}

void CEditListGump::ClearSelection() {
    if (selected == nullptr) return;
    selected->row->hue = savedHue;
    selected->row->Redraw();
    selected = nullptr;
}

void CommitEditList(CGump* gump) {
    if (gump != nullptr && gump->IsEditListGump()) static_cast<CEditListGump*>(gump)->ClearSelection();
}

void CEditListGump::FocusNextItem() {
    EditListNode* node = NodeOf(FocusGump);
    if (node == nullptr || node->next == nullptr) return;
    CInputControl* next = node->next->row;
    CommitFocusGump();
    SetFocusGump(next);
    next->Redraw();
    if (next->y + Step() > height) ScrollDown();
}

void CEditListGump::OnChildKey(CGump* child) {
    EditListNode* node = NodeOf(child);
    if (node == nullptr) return;
    const bool empty = node->row->text.empty();
    if (node == last) {
        // Text in the trailing row makes it an ordinary one, so a fresh "(new)" row follows it,
        // unless `capacity` is reached.
        if (!empty) AddItem(kNewRowText, 0);
    } else if (empty) {
        EditListNode* other = node->prev != nullptr ? node->prev : node->next;
        if (other != nullptr) {
            // The focus moves to a neighbour, the previous row if there is one, before the emptied
            // row is destroyed.
            CommitFocusGump();
            SetFocusGump(other->row);
            other->row->OnKey(kEndKey);
            other->row->Redraw();
            if (other->row->y < 8) ScrollUp();
        }
        RemoveItem(node);  // tells the parent
        // The node is gone, so nothing below may touch it.
        return;
    }
    if (node->row->hue != kRowHue) {
        node->row->hue = kRowHue;
        node->row->Redraw();
    }
    if (parent != nullptr && IsValidObject(parent)) parent->OnChildKey(this);
}

void CEditListGump::OnKey(uint32_t code) {
    // The trailing row can't be deleted by key.
    if (code != kDeleteKey || selected == nullptr || selected == last) return;
    RemoveItem(selected);
}

void CEditListGump::Draw(const GumpRect& clip) {
    if (visible == 0) return;
    CGump::Draw(clip);
}

bool CEditListGump::HitTest(int px, int py) { return px >= 0 && py >= 0 && px < width && py < height; }

void CEditListGump::OnLeftDown(int px, int py) {
    pressX = px;
    pressY = py;
    pressed = 1;
    BringToFront(false);
    const uint32_t now = Platform::TickMs();
    // A first press sets state 1 and its time; a second press while that state lasts makes it 2.
    // `OnHover` drops state 1 after 500 ms, and a drag clears either state.
    if (clickState == 1) {
        clickState = 2;
    } else {
        clickState = 1;
        clickTime = now;
    }
}

void CEditListGump::OnMouseMove(int px, int py) {
    if (pressed == 0) return;
    // Movement up to 4 pixels on each axis still counts as a click; 5 on either makes it a drag.
    if (clickState != 0 && (std::abs(px - pressX) > 4 || std::abs(py - pressY) > 4)) {
        dragged = 1;
        clickState = 0;
    }
    if (parent != nullptr && IsValidObject(parent)) {
        GumpRect area;
        MoveClamped(parent, px - pressX, py - pressY, true, &area, true);
    }
}

void CEditListGump::OnHover() {
    if (clickState != 1 || Platform::TickMs() - clickTime <= kDoubleClickMs) return;
    clickState = 0;
    if (pressed != 0) dragged = 1;
}

void CEditListGump::OnLeftUp(int, int) {
    pressed = 0;
    dragged = 0;
    // State 1 outlives the release, since the second press of a double click needs to find it.
    if (clickState == 2) clickState = 0;
    SetMouseCaptureGump(nullptr);
}

void CEditListGump::OnRightUp(int, int) {
    if (parent != nullptr && IsValidObject(parent)) parent->OnRightUp(0, 0);
}

void CEditListGump::OnWheel(int, int, int notches) {
    if (notches > 0) {
        ScrollUp();
    } else {
        ScrollDown();
    }
}

void CEditListGump::OnMouseOver(int, int) {
    const GumpBoundary& boundary = GetGumpBoundary();
    boundary.setDefaultCursor(0);
}
