// CUnicodeEditListGump: rows, scrolling, editing as the rows report it, and dragging the window by the list.
#include "gumps/unicode_edit_list.h"

#include <cstdlib>

#include "gumps/button_gump.h"
#include "gumps/double_click_time.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/unicode_input_control.h"
#include "platform/clock.h"
#include "render/art.h"
#include "render/back_buffer.h"
#include "render/spans.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"

namespace {

constexpr int32_t kRowFont = 1;
constexpr int32_t kRowHue = 902;
/// The longest 8-bit text `AddNarrowItem` widens.
constexpr int32_t kNarrowItemMax = 1023;
/// The key that puts a field's caret at the end of its text.
constexpr uint32_t kEndKey = 0xE023;
// Measured from the right edge: a list 200 wide has its arrows at x 186.
constexpr int32_t kArrowInset = 14;
constexpr int32_t kUpArrowY = 8;
constexpr int32_t kDownArrowFromBottom = 20;
/// The rows' part of the list: the first row's top less this.
constexpr int32_t kRowsArtTop = 13;

// The button hands over a plain `CGump`, so its kind is checked before the cast.
void ScrollUpCallback(CGump* parent) {
    if (parent != nullptr && parent->IsUnicodeEditListGump()) static_cast<CUnicodeEditListGump*>(parent)->ScrollUp();
}

void ScrollDownCallback(CGump* parent) {
    if (parent != nullptr && parent->IsUnicodeEditListGump())
        static_cast<CUnicodeEditListGump*>(parent)->ScrollDown();
}

// The arrow starts hidden because a new list has nothing to scroll to. Adding, removing and
// scrolling rows switch it later.
CButtonGump* MakeArrow(CUnicodeEditListGump* list, int32_t bx, int32_t by, int32_t art, int32_t hoverArt,
                       ButtonCallback callback) {
    auto* button = new CButtonGump(bx, by, list, CButtonGump::kRepeat, 0, callback, art, art, 0);
    button->hoverArt = hoverArt;
    button->visible = 0;
    CGump::Attach(button, list);
    return button;
}

}  // namespace

// The two unnamed arguments are ignored: the size comes from the art. The surface slot is made by
// hand before `MakeSurface` fills it, and the arrows come last because their places depend on the
// size.
CUnicodeEditListGump::CUnicodeEditListGump(int32_t lx, int32_t ly, int32_t, int32_t, int32_t art, int32_t maximumRows,
                                           int32_t maximumLength) {
    kindName = "unicode edit list gump";
    x = lx;
    y = ly;
    artId = art;
    maxRows = maximumRows;
    maxLength = maximumLength;
    int w = 0;
    int h = 0;
    GetGumpArtSize(art, &w, &h);
    width = w;
    height = h;
    stride = GumpStride(width);
    surfaces.resize(1);
    surfaceCount = 1;
    MakeSurface(0, width, height);
    if (GumpSurface* surface = CurrentSurface(); surface != nullptr && surface->width > 0)
        DrawGumpArt(CopySpanTransparent, art, 0, 0, surface->Pixels(), surface->width, surface->height);
    upButton = MakeArrow(this, width - kArrowInset, kUpArrowY, kUpArt, kUpHoverArt, ScrollUpCallback);
    downButton = MakeArrow(this, width - kArrowInset, height - kDownArrowFromBottom, kDownArt, kDownHoverArt,
                           ScrollDownCallback);
}

CUnicodeEditListGump::~CUnicodeEditListGump() {
    EditListRow* row = head;
    // The list is emptied before the first delete, so code that runs while a field is destroyed
    // finds no rows to walk.
    head = tail = firstShownRow = editRow = nullptr;
    while (row != nullptr) {
        // Read before the row is deleted, since the link goes with it.
        EditListRow* following = row->next;
        if (row->field != nullptr && IsValidObject(row->field)) delete row->field;
        delete row;
        row = following;
    }
}

// ---- Rows ----

int32_t CUnicodeEditListGump::IndexOf(const EditListRow* row) const {
    // A null or foreign row runs off the end and gives -1, which `RemoveItem` relies on to refuse
    // it.
    int32_t index = 0;
    for (const EditListRow* at = head; at != nullptr; at = at->next, ++index)
        if (at == row) return index;
    return -1;
}

// Gives null for a gump that is no row's field, such as an arrow; `OnChildKey` and `OnTab` use
// that to pass over it.
EditListRow* CUnicodeEditListGump::RowOf(const CGump* field) const {
    for (EditListRow* row = head; row != nullptr; row = row->next)
        if (row->field == field) return row;
    return nullptr;
}

void CUnicodeEditListGump::ShowIfInside(CGump* field) const {
    // A row shows only when it fits whole; one cut by the top or bottom edge is hidden.
    field->visible = field->y >= kRowTop && field->y + kRowHeight <= height ? 1 : 0;
}

void CUnicodeEditListGump::MoveRows(int32_t dy) {
    // Hidden rows move as well, so they keep their distance from the shown ones and land in the
    // right place when scrolled in.
    for (EditListRow* row = head; row != nullptr; row = row->next) {
        row->field->y += dy;
        ShowIfInside(row->field);
    }
}

int32_t CUnicodeEditListGump::AddItem(const std::u16string& text, int32_t value) {
    // 1. A full list takes nothing.
    if (count >= maxRows) return 0;
    // 2. The new row's index, and the down arrow once a row lies below the first shown.
    const int32_t index = count;
    // Raised before the arrow test. With `firstShown` 0 the first row gives 1 < 1 and no arrow,
    // the second 1 < 2 and the arrow. It therefore appears even when all rows fit, as the list can
    // scroll until its last row is on top.
    ++count;
    if (firstShown + 1 < count) downButton->visible = 1;
    // 3. Its field.
    auto* field = new CUnicodeInputControl(CUnicodeInputControl::NoArt::Field, rowX,
                                           kRowTop + kRowHeight * (index - firstShown), this, kRowWidth, kRowHeight,
                                           CUnicodeInputControl::kText, maxLength, kRowFont, kRowHue, 1, 0, 0);
    ShowIfInside(field);
    CGump::Attach(field, this);
    field->SetText(text);
    field->value = value;
    field->Redraw();
    // 4. Linked at the end.
    auto* row = new EditListRow{field, nullptr, tail};
    // The new row already points back at the old tail, so only the forward link is missing. On an
    // empty list there is no tail, and the row becomes head and first shown row as well.
    if (tail != nullptr) tail->next = row;
    tail = row;
    if (head == nullptr) head = row;
    if (firstShownRow == nullptr) firstShownRow = row;
    // 5.
    RedrawBackground();
    return 1;
}

// Each byte is widened through `unsigned char`, so 0xE9 becomes U+00E9 and not a sign-extended
// 0xFFE9. Null counts as an empty text, and anything past the limit is cut off. The result is that
// of `AddItem`: 0 when the list is full.
int32_t CUnicodeEditListGump::AddNarrowItem(const char* text, int32_t value) {
    std::u16string wide;
    for (const char* c = text != nullptr ? text : ""; *c != 0 && static_cast<int32_t>(wide.size()) < kNarrowItemMax;
         ++c)
        wide.push_back(static_cast<unsigned char>(*c));
    return AddItem(wide, value);
}

// Deletes both the row and its field, so a caller must not use either afterwards. The index is
// looked up before the row is dereferenced, which makes a null or foreign row a no-op.
void CUnicodeEditListGump::RemoveItem(EditListRow* row) {
    const int32_t index = IndexOf(row);
    if (row == nullptr || index < 0) return;
    // 1.
    if (index <= firstShown && firstShown > 0) --firstShown;
    // 2.
    if (editRow == row) editRow = nullptr;
    // Done while the row's links are still intact: the next row takes over, or the previous one
    // when the last row goes.
    if (firstShownRow == row) firstShownRow = row->next != nullptr ? row->next : row->prev;
    // 3. The field and the row go.
    if (row->field != nullptr && IsValidObject(row->field)) delete row->field;
    // Kept for the loop below, because the row is deleted before the rows after it are moved.
    EditListRow* const following = row->next;
    if (row->prev != nullptr) row->prev->next = row->next;
    if (row->next != nullptr) row->next->prev = row->prev;
    if (head == row) head = row->next;
    if (tail == row) tail = row->prev;
    delete row;
    if (head == nullptr) firstShownRow = nullptr;
    // 4. The rows below move up; none is hidden here.
    const int32_t fitHeight = GumpArtHeight(kRowFitArt);
    for (EditListRow* later = following; later != nullptr; later = later->next) {
        later->field->y -= kRowHeight;
        if (later->field->y + fitHeight + 1 < height) later->field->visible = 1;
    }
    // 5.
    --count;
    // Keeps the index between 0 and count - 1: with `firstShown` 2 and three rows reduced to two
    // it becomes 1, and with no rows it is 0.
    if (firstShown >= count) firstShown = count - 1 > 0 ? count - 1 : 0;
    // The first shown row is now the last one, so nothing lies below it to scroll to.
    if (firstShown + 1 >= count) downButton->visible = 0;
    // 6.
    RedrawBackground();
    if (parent != nullptr && IsValidObject(parent)) parent->OnChildKey(this);
}

// Goes up one row. The index and the row pointer step together and must stay in step, as the index
// sizes the painted background and the pointer is where the search for a clicked row begins.
void CUnicodeEditListGump::ScrollUp() {
    if (firstShown == 0 || firstShownRow == nullptr || firstShownRow->prev == nullptr) return;
    --firstShown;
    firstShownRow = firstShownRow->prev;
    MoveRows(kRowHeight);
    if (firstShown == 0) upButton->visible = 0;
    // The row that was first now lies below the new first one, so scrolling back is possible.
    downButton->visible = 1;
    RedrawBackground();
}

void CUnicodeEditListGump::ScrollDown() {
    // Scrolling ends with the last row on top: with three rows `firstShown` stops at 2.
    if (firstShown + 1 >= count || firstShownRow == nullptr || firstShownRow->next == nullptr) return;
    ++firstShown;
    firstShownRow = firstShownRow->next;
    MoveRows(-kRowHeight);
    if (firstShown >= count - 1) downButton->visible = 0;
    upButton->visible = 1;
    RedrawBackground();
}

// Needed after each change of `count` or `firstShown`, since both set how far down the rows' art
// reaches.
void CUnicodeEditListGump::RedrawBackground() {
    GumpSurface* surface = CurrentSurface();
    if (surface == nullptr || surface->width == 0) return;
    surface->pixels.assign(surface->pixels.size(), 0);
    DrawGumpArt(CopySpanTransparent, artId, 0, 0, surface->Pixels(), surface->width, surface->height);
    if (count > 0) {
        // With five rows and `firstShown` 2 the art is cut off at 13 plus three row heights. That
        // art is the number just below the list's own.
        const GumpRect rows{0, 0, width, kRowsArtTop + kRowHeight * (count - firstShown)};
        DrawGumpArtClipped(CopySpanTransparent, artId - 1, rows, 0, 0, surface->Pixels(), surface->width,
                           surface->height);
    }
}

// The text already lives in the field, so ending the edit only repaints it and forgets the row;
// nothing is copied.
void CUnicodeEditListGump::Commit() {
    if (editRow != nullptr && editRow->field != nullptr) editRow->field->Redraw();
    editRow = nullptr;
}

// For callers that hold only a `CGump`: null and other kinds of gump are ignored.
void CommitUnicodeEditList(CGump* gump) {
    if (gump != nullptr && gump->IsUnicodeEditListGump()) static_cast<CUnicodeEditListGump*>(gump)->Commit();
}

// ---- Editing ----

void CUnicodeEditListGump::OnInputClicked(CGump* input) {
    if (editRow != nullptr && editRow->field != nullptr) editRow->field->Redraw();
    editRow = nullptr;
    // Rows above the first shown one are hidden and cannot be clicked, so the search starts here.
    // When no row matches, none is being edited.
    for (EditListRow* row = firstShownRow; row != nullptr; row = row->next) {
        if (row->field != input) continue;
        editRow = row;
        row->field->Redraw();
        SetFocusGump(this);
        break;
    }
}

void CUnicodeEditListGump::OnChildKey(CGump* child) {
    // A child that is no row's field changes nothing here, but the parent is still told at the
    // end.
    EditListRow* const row = RowOf(child);
    if (row != nullptr) {
        CUnicodeInputControl* const field = row->field;
        if (row == tail) {
            // Typing into the empty last row opens a new one below it (nothing while the list is full).
            if (!field->text.empty()) AddNarrowItem("", 0);
            field->Redraw();
        } else if (!field->text.empty()) {
            field->Redraw();
        } else {
            // An emptied row goes; the previous row (or the next) takes the focus with its caret at the end.
            EditListRow* const heir = row->prev != nullptr ? row->prev : row->next;
            // `heir` cannot be null: this row is not the tail, so it has at least a next row. The
            // focus has to leave the emptied field before `RemoveItem` deletes it.
            CommitFocusGump();
            SetFocusGump(heir->field);
            heir->field->OnKey(kEndKey);
            heir->field->Redraw();
            // Runs before the removal, while indexes and positions still match. The test also
            // holds for an heir exactly at the top, so the list then scrolls one row further
            // unless it is already at its start.
            if (heir->field->y < kRowTop + 1) ScrollUp();
            // The row and its field are gone after this. `RemoveItem` tells the parent itself, so
            // for an emptied row the parent hears `OnChildKey` twice.
            RemoveItem(row);
        }
    }
    if (parent != nullptr && IsValidObject(parent)) parent->OnChildKey(this);
}

void CUnicodeEditListGump::OnTab() {
    // Works from the field that has the focus. On the last row, or with the focus elsewhere,
    // nothing happens and the focus stays.
    EditListRow* const row = RowOf(FocusGump);
    if (row == nullptr || row->next == nullptr) return;
    CUnicodeInputControl* const field = row->next->field;
    CommitFocusGump();
    SetFocusGump(field);
    field->Redraw();
    // One step is enough when the row left was in view, because the next one is at most one row
    // further down.
    if (height < field->y + GumpArtHeight(kRowFitArt) + 1) ScrollDown();
}

// Keys sent to the list itself are dropped; edits reach it from the row fields through
// `OnChildKey`.
void CUnicodeEditListGump::OnKey(uint32_t) {}

// ---- Mouse ----

void CUnicodeEditListGump::Draw(const GumpRect& clip) {
    int sx = 0;
    int sy = 0;
    LocalToScreen(this, sx, sy);
    const GumpRect rect{sx, sy, sx + width, sy + height};
    if (!RectsIntersect(rect, clip)) return;
    uint16_t* const bits = GetGumpDrawBits();
    GumpSurface* surface = CurrentSurface();
    if (bits != nullptr && surface != nullptr) {
        SetDrawTarget(bits, GetScreenWidth());
        BlitSurfaceClipped(CopySpanTransparent, surface->Pixels(), clip, surface->width, surface->height, sx, sy, bits,
                           GetScreenWidth(), GetScreenHeight());
    }
    // Children go over the list's own picture, from the last to the first. An invalid child ends
    // the walk, because its `prev` link cannot be relied on either.
    for (CGump* child = lastChild; child != nullptr; child = child->prev) {
        if (!IsValidObject(child)) break;
        child->Draw(clip);
    }
}

bool CUnicodeEditListGump::HitTest(int px, int py) {
    GumpSurface* surface = CurrentSurface();
    if (surface == nullptr) return false;
    return px >= 0 && py >= 0 && px < surface->width && py < surface->height;
}

void CUnicodeEditListGump::OnLeftDown(int px, int py) {
    pressX = px;
    pressY = py;
    pressed = 1;
    BringToFront(false);
    // `clickState` is 0 for no click, 1 after a first press and 2 for a second press made while
    // the first is still pending. Only a first press starts the clock that `OnHover` checks.
    if (clickState == 1) {
        clickState = 2;
    } else {
        clickState = 1;
        clickTime = Platform::TickMs();
    }
}

void CUnicodeEditListGump::OnMouseMove(int px, int py) {
    if (pressed == 0) return;
    // Moving past the slop on either axis turns the click into a drag, so the next press counts as
    // a first one again.
    if (clickState != 0 && (std::abs(px - pressX) > kDragSlop || std::abs(py - pressY) > kDragSlop)) {
        dragged = 1;
        clickState = 0;
    }
    // The window follows from the first pixel, even within the slop. The list moves along with its
    // parent, so the distance from the press point is just the step still to be made, not a
    // running total.
    if (parent != nullptr && IsValidObject(parent)) MoveClamped(parent, px - pressX, py - pressY, true, nullptr, true);
}

void CUnicodeEditListGump::OnHover() {
    // A first click that has waited longer than the double-click time is dropped; if the button is
    // still held, the press counts as a drag.
    if (clickState != 1 || Platform::TickMs() - clickTime <= kDoubleClickTimeMs) return;
    clickState = 0;
    if (pressed != 0) dragged = 1;
}

void CUnicodeEditListGump::OnLeftUp(int, int) {
    pressed = 0;
    // After a plain single click neither branch runs: `clickState` stays 1, so that a quick second
    // press can become a double click.
    if (dragged != 0) {
        dragged = 0;
        clickState = 0;
    } else if (clickState == 2) {
        clickState = 0;  // a double click on the list does nothing
    }
    SetMouseCaptureGump(nullptr);
}

void CUnicodeEditListGump::OnRightUp(int, int) {
    if (parent != nullptr && IsValidObject(parent)) parent->OnRightUp(0, 0);
}

// One row per call, however many notches are reported; zero counts as down.
void CUnicodeEditListGump::OnWheel(int, int, int notches) {
    if (notches > 0) {
        ScrollUp();
    } else {
        ScrollDown();
    }
}

void CUnicodeEditListGump::OnMouseOver(int, int) { GetGumpBoundary().setDefaultCursor(0); }
