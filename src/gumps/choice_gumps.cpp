// Choice gumps: rows, painting, the press and hover rules, scrolling and the choice.
#include "gumps/choice_gumps.h"

#include <algorithm>
#include <cstring>

#include "assets/legacy/localisation.h"
#include "base/wide_string.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/input_control.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "gumps/thumb_gump.h"
#include "gumps/unicode_input_control.h"
#include "platform/clock.h"
#include "render/colors.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"

namespace {

void SetDefaultPointer() {
    const GumpBoundary& boundary = GetGumpBoundary();
    boundary.setDefaultCursor(0);
}

// Null gives an empty string. `strnlen` stops at 79 bytes, so a longer text is cut there and
// nothing past that point is read.
std::string Cut(const char* text) {
    if (text == nullptr) return std::string();
    return std::string(text, strnlen(text, CChoiceGumpBase::kTextLimit));
}

// The scroll bar: arrows, track and thumb arts.
constexpr int32_t kUpArrow = 250;
constexpr int32_t kUpArrowPressed = 251;
constexpr int32_t kDownArrow = 252;
constexpr int32_t kDownArrowPressed = 253;
constexpr int32_t kThumbArt = 254;
constexpr int32_t kTrackBottom = 255;
constexpr int32_t kTrackMiddle = 256;
constexpr int32_t kTrackTop = 257;
// The three-column form's label and buttons.
constexpr int kLabelWidth = 160;
constexpr int kLabelHeight = 30;
constexpr int kLabelFont = 9;
constexpr int kLabelHue = 995;
constexpr int kButtonRowLift = 40;
constexpr int kButtonX[3] = {80, 188, 296};
// One line per button: the two arts its constructor takes, then its hover art.
constexpr int32_t kButtonArts[3][3] = {{2363, 2364, 2365}, {2366, 2367, 2368}, {2369, 2370, 2371}};
constexpr int32_t kButtonTooltips[3] = {100060, 100059, 100058};
// Row hues.
constexpr int kHighlightHue = 53;
// The panel list highlights in this hue too, and `PaintRows` compares against it to decide whether
// the second and third columns show. The value passed as highlight for three columns must
// therefore stay equal to it.
constexpr int kThreeColumnHighlightHue = 33;
constexpr int kTitleHue = 0;

// The cast is unchecked, so these two callbacks may be given just to buttons whose callback
// argument is a CScrollChoiceGump.
void ScrollUpAction(CGump* list) { static_cast<CScrollChoiceGump*>(list)->ScrollUp(); }
void ScrollDownAction(CGump* list) { static_cast<CScrollChoiceGump*>(list)->ScrollDown(); }

}  // namespace

// ---- Shared ----

CChoiceGumpBase::CChoiceGumpBase(CGump* ownerWindow, int32_t gx, int32_t gy, int32_t w, int32_t h, int32_t art,
                                 bool wide)
    : CGump(gx, gy, 0, nullptr, 1, w, h), owner(ownerWindow), useWideTexts(wide ? 1 : 0) {
    artId = art;
    // The surface is made here but not painted: `Paint` is pure virtual at this stage, so the
    // derived constructors paint once their own fields are set.
    MakeSurface(0, width, height);
}

CChoiceGumpBase::~CChoiceGumpBase() {
    // The modal pointer must not outlive the gump it names.
    if (ModalGump == this) ModalGump = nullptr;
    // The owner is reached through a handle because it may have closed first. It hears of the
    // closing just when a target is set; a list without one ends silently here.
    if (CGump* window = owner.Get(); window != nullptr && target.IsSet()) window->OnPopupClosed();
}

void ChooseIntoInputControl(CInputControl* field, int32_t id, const std::string& text) {
    if (field == nullptr || !IsValidObject(field)) return;
    field->value = id;
    field->SetText(text.c_str());
    field->Redraw();
}

bool CChoiceGumpBase::ChooseIntoTarget(int32_t row) {
    CInputControl* field = target.Get();
    if (field == nullptr || row < 0 || row >= count) return false;
    ChooseIntoInputControl(field, rows[row].id, rows[row].text);
    return true;
}

void CChoiceGumpBase::ClearItems() {
    count = 0;
    // All hundred rows are reset, not just the used ones. After a plain `Clear` the old strings
    // stay, and the add methods overwrite just the fields they take, so a wide text could outlast
    // a later `AddItem` in the same row.
    for (ChoiceRow& row : rows)
        row = ChoiceRow{};
}

// The result is at least 1 even when measuring fails, because `RowAt` and `ChooseAt` divide by it.
int CChoiceGumpBase::LineHeight() const {
    int w = 0;
    int h = 0;
    int ascent = 0;
    if (!MeasureText(font, "Aq", &w, &h, &ascent) || h <= 0) return 1;
    return h;
}

// The right and bottom edges are exclusive. With the area's top at 10, rows 18 high and `firstRow`
// 3, a point at y 50 gives (50 - 10) / 18 = 2, plus 3 is row 5; with five rows in the list that is
// past the end and gives -1.
int32_t CChoiceGumpBase::RowAt(int px, int py) const {
    if (px < textRect.left || px >= RowsRight() || py < textRect.top || py >= textRect.bottom) return -1;
    const int32_t row = (py - textRect.top) / LineHeight() + firstRow;
    return row < count ? row : -1;
}

void CChoiceGumpBase::Repaint() {
    // A list without a surface skips painting; its state is kept and shows at the next repaint
    // that finds one.
    if (surfaces.empty() || !surfaces[0].surface) return;
    Paint(*surfaces[0].surface);
}

void CChoiceGumpBase::PaintTitle(GumpSurface& surface) {
    if (title.empty()) return;
    DrawTextWrapped(28, height - 88, 6, kTitleHue, title.c_str(), width - 40, surface.Pixels(), surface.width,
                    GumpRect{0, 0, surface.width, surface.height}, 0, 0, false);
}

void CChoiceGumpBase::PaintRows(GumpSurface& surface, bool threeColumns, bool allMarkers, int highlightHue,
                                bool allHighlighted, const GumpRect& columnRect2, const GumpRect& columnRect3) {
    const int lineHeight = LineHeight();
    int w = 0;
    int h = 0;
    int ascent = 0;
    // `LineHeight` keeps just the height, so the text is measured again for the ascent, which
    // turns a row's top into its baseline.
    MeasureText(font, "Aq", &w, &h, &ascent);
    const GumpRect whole{0, 0, surface.width, surface.height};
    // Row areas are cut to the surface, since text is drawn straight into its pixels and a text
    // rectangle may reach beyond them.
    const auto cut = [&whole](const GumpRect& r) {
        return GumpRect{std::max(r.left, whole.left), std::max(r.top, whole.top), std::min(r.right, whole.right),
                        std::min(r.bottom, whole.bottom)};
    };
    for (int32_t row = firstRow; row >= 0 && row < count; ++row) {
        const int top = textRect.top + (row - firstRow) * lineHeight;
        // A row is drawn just when it fits whole. With the area from 10 to 170 and rows 20 high,
        // the eighth spans 150 to 170 and is drawn; the ninth would end at 190 and stops the loop.
        if (top + lineHeight > textRect.bottom) break;
        const ChoiceRow& item = rows[row];
        if (threeColumns || allMarkers) {
            for (int m = 0; m < 3; ++m) {
                // -1 stands for an unused marker, so a row whose id is -1 gets none. The three
                // markers have their own x, so one row can carry several.
                if (markedIds[m] != -1 && markedIds[m] == item.id)
                    DrawGumpArtClipped(CopySpanTransparent, kMarkerArts[m], whole, kMarkerX[m], top + kMarkerDrop,
                                       surface.Pixels(), surface.width, surface.height);
            }
        }
        // Highlighting wins over the row's own colour, and colour 0 falls back to the default: an
        // ordinary row with colour 0 is drawn in 902, and in 33 while highlighted in the
        // three-column form.
        int hue = item.colour != 0 ? item.colour : kDefaultHue;
        if (allHighlighted || row == highlighted) hue = highlightHue;
        const int baseline = top + ascent;
        const GumpRect first = cut(GumpRect{textRect.left, top, textRect.right, top + lineHeight});
        // When the first column has no visible part, the other two are skipped with it.
        if (first.IsEmpty()) continue;
        if (useWideTexts != 0) {
            DrawTextEllipsisW(textRect.left, baseline, font, hue, item.wideText.c_str(), surface.Pixels(),
                              surface.width, first);
        } else {
            DrawTextEllipsis(textRect.left, baseline, font, hue, item.text.c_str(), surface.Pixels(), surface.width,
                             first);
        }
        // A row with a colour of its own shows just its first column: colour 50, for example,
        // hides the other two until the row is highlighted and its hue becomes 33.
        if (!threeColumns || (hue != kThreeColumnHighlightHue && hue != kDefaultHue)) continue;
        const GumpRect second = cut(GumpRect{columnRect2.left, top, columnRect2.right, top + lineHeight});
        const GumpRect third = cut(GumpRect{columnRect3.left, top, columnRect3.right, top + lineHeight});
        if (!second.IsEmpty())
            DrawTextEllipsis(columnRect2.left, baseline, font, hue, item.column2.c_str(), surface.Pixels(),
                             surface.width, second);
        if (!third.IsEmpty())
            DrawTextEllipsis(columnRect3.left, baseline, font, hue, item.column3.c_str(), surface.Pixels(),
                             surface.width, third);
    }
}

void CChoiceGumpBase::Press(int px, int py) {
    // The point is kept because the hover call carries no position: a held press goes on choosing
    // at the place where it began, even if the pointer has moved.
    pressX = px;
    pressY = py;
    pressed = 1;
    // 1 makes the very next hover choose; see `HoverPress`.
    repeatCounter = 1;
    BringToFront(false);
    const uint32_t now = Platform::TickMs();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32 ms. A second press in time moves the state to 2 and leaves `clickTime` at the first
    // press.
    if (clickState == 1 && now - clickTime <= kDoubleClickMs) {
        clickState = 2;
    } else {
        clickState = 1;
        clickTime = now;
    }
}

bool CChoiceGumpBase::HoverPress() {
    // A first click that has outlived the double-click time no longer counts as one; if the button
    // is still down, it becomes a long press.
    if (clickState == 1 && Platform::TickMs() - clickTime > kDoubleClickMs) {
        clickState = 0;
        if (pressed != 0) longPress = 1;
    }
    if (pressed == 0) return true;
    // The counter starts at 1, so the first hover chooses and sets it to 0. The second finds 0 and
    // raises it to 1, the third chooses again, and so on while the press lasts.
    if (repeatCounter++ != 1) return true;
    repeatCounter = 0;
    // `ChooseAt` may delete this list. The handle lives on the stack and can still be asked
    // afterwards, while members must not be read before it has answered.
    const GumpHandle self(this);
    ChooseAt(pressX, pressY);
    return self.Get() != nullptr;
}

void CChoiceGumpBase::Release() {
    pressed = 0;
    // A long press or double click ends the click sequence. After a short single click the state
    // stays 1, so that the next press can complete a double click.
    if (longPress != 0 || clickState == 2) {
        longPress = 0;
        clickState = 0;
    }
    SetMouseCaptureGump(nullptr);
}

// ---- Scroll choice ----

CScrollChoiceGump::CScrollChoiceGump(CGump* ownerWindow, int32_t art, int32_t gx, int32_t gy, int32_t w, int32_t h,
                                     CInputControl* targetField, bool threeColumnForm, bool wide,
                                     const ChoiceButtonActions& actions)
    : CChoiceGumpBase(ownerWindow, gx, gy, w, h, art, wide) {
    target = targetField;
    kindName = "scrollchoice gump";
    font = kListFont;
    threeColumns = threeColumnForm ? 1 : 0;
    scrollX = width - 19;
    scrollTop = 1;
    // The three-column form keeps the lowest part free for the label and buttons: at height 300
    // the down arrow is at y 232 and the buttons are at 260.
    scrollBottom = threeColumns != 0 ? height - 68 : height - 20;
    if (threeColumns != 0) {
        // The first column starts at 74 to leave room for the markers, the last of which is at x
        // 54. At width 400 the columns run 74 to 250, 260 to 310 and 320 to 370.
        textRect = GumpRect{74, 10, width - 150, height - 67};
        column2Rect = GumpRect{width - 140, 10, width - 90, height - 67};
        column3Rect = GumpRect{width - 80, 10, width - 30, height - 67};
    } else {
        textRect = GumpRect{20, 10, width - 20, height - 30};
    }
    // The thumb starts below the up arrow and reports back through `OnThumbMoved`. Thumb, buttons
    // and label are attached as children, so the base destroys them and the pointers kept here do
    // not own them.
    thumb = new CThumbGump(scrollX - 1, scrollTop + 21, true, scrollBottom, this, kThumbArt);
    CGump::Attach(thumb, this);
    upButton = new CButtonGump(scrollX - 1, scrollTop, this, CButtonGump::kRepeat, 0, ScrollUpAction, kUpArrow,
                               kUpArrowPressed, 0);
    upButton->hoverArt = kUpArrow;
    CGump::Attach(upButton, this);
    downButton = new CButtonGump(scrollX - 1, scrollBottom, this, CButtonGump::kRepeat, 0, ScrollDownAction,
                                 kDownArrow, kDownArrowPressed, 0);
    downButton->hoverArt = kDownArrow;
    CGump::Attach(downButton, this);
    if (threeColumns != 0) {
        label = new CUnicodeInputControl(CUnicodeInputControl::NoArt::Field, 0, height - kButtonRowLift, this,
                                         kLabelWidth, kLabelHeight, CUnicodeInputControl::kText, 80, kLabelFont,
                                         kLabelHue, 0, 0, 0);
        // White in either 16-bit pixel format: all sixteen bits in 565, the low fifteen in 555.
        label->colour = g_use565 ? 0xFFFF : 0x7FFF;
        CWideString labelText;
        CliLocLookup(labelText, kLabelCliloc);
        // A null pointer must not reach the string constructor, so a lookup that leaves no text
        // gives an empty label.
        label->SetText(labelText.c_str() != nullptr ? std::u16string(labelText.c_str()) : std::u16string());
        label->Redraw();
        CGump::Attach(label, this);
        const ButtonCallback callbacks[3] = {actions.first, actions.second, actions.third};
        for (int i = 0; i < 3; ++i) {
            auto* button = new CButtonGump(kButtonX[i], height - kButtonRowLift, this, CButtonGump::kRepeat, 0,
                                           callbacks[i], kButtonArts[i][0], kButtonArts[i][1], 0);
            button->hoverArt = kButtonArts[i][2];
            button->tooltipId = kButtonTooltips[i];
            CGump::Attach(button, this);
            sortButtons[i] = button;
        }
    }
    // The first painting comes last because it needs the font, the rectangles and the scroll
    // positions. There are no rows yet, and adding them does not repaint, so `LayoutItems` has to
    // be called after filling the list.
    LayoutItems();
}

CScrollChoiceGump::~CScrollChoiceGump() {
    // The end of a flow's list runs once the list is out of the manager's pointers; the children go with the
    // base afterwards.
    if (surfaces.size() > 0) surfaces[0].surface.reset();
    const EndAction end = onEnd;
    // `dismissed` starts at 1 and a choice sets it to 0, so a list destroyed without a choice
    // reports false.
    const bool chosen = dismissed == 0;
    // Cleared before the call so that the action cannot be started a second time through this
    // list.
    onEnd = nullptr;
    if (end != nullptr) end(chosen);
}

void CScrollChoiceGump::AddItem(int32_t id, const char* text, uint16_t colour, const char* second,
                                const char* third) {
    // Rows beyond the hundredth are dropped without a report.
    if (count >= kMaxRows) return;
    ChoiceRow& row = rows[count++];
    row.id = id;
    row.colour = colour;
    row.text = Cut(text);
    row.column2 = Cut(second);
    row.column3 = Cut(third);
}

void CScrollChoiceGump::AddItemWide(int32_t id, const char16_t* text, uint16_t colour) {
    if (count >= kMaxRows) return;
    ChoiceRow& row = rows[count++];
    row.id = id;
    row.colour = colour;
    // The text is read up to its terminator before it is cut to 79 units, so it must be
    // terminated. It is drawn just when the list was made wide.
    row.wideText = text != nullptr ? std::u16string(text).substr(0, kTextLimit) : std::u16string();
}

void CScrollChoiceGump::LayoutItems() { Repaint(); }

void CScrollChoiceGump::Paint(GumpSurface& surface) {
    // The whole surface is emptied first, or rows from the previous scroll position would remain
    // under the new ones.
    std::fill(surface.pixels.begin(), surface.pixels.end(), uint16_t{0});
    // The frame leaves 20 pixels at the right for the scroll bar and, with three columns, 45 at
    // the bottom for the label and buttons.
    DrawResizePic(0, 0, width - 20, threeColumns != 0 ? height - 45 : height, artId, surface, false);
    // The scroll track between the arrows.
    const int trackX = scrollX - 1;
    const int trackTop = GumpArtHeight(kUpArrow);
    const int bottomPiece = scrollBottom - GumpArtHeight(kTrackBottom);
    DrawGumpArt(CopySpanTransparent, kTrackTop, trackX, trackTop, surface.Pixels(), surface.width, surface.height);
    const int middleHeight = GumpArtHeight(kTrackMiddle);
    // A missing middle art has no height, and the loop below would then never advance.
    if (middleHeight > 0) {
        // The clip ends where the bottom piece starts, so the last tile is cut there: tiles of 30
        // from y 40 towards a bottom piece at 172 start at 40, 70, 100, 130 and 160, and the last
        // shows 12 pixels.
        const GumpRect middle{0, 0, surface.width, std::max(0, std::min<int>(bottomPiece, surface.height))};
        for (int y = trackTop + GumpArtHeight(kTrackTop); y < bottomPiece; y += middleHeight)
            DrawGumpArtClipped(CopySpanTransparent, kTrackMiddle, middle, trackX, y, surface.Pixels(), surface.width,
                               surface.height);
    }
    DrawGumpArt(CopySpanTransparent, kTrackBottom, trackX, bottomPiece, surface.Pixels(), surface.width,
                surface.height);
    PaintTitle(surface);
    PaintRows(surface, threeColumns != 0, false, threeColumns != 0 ? kThreeColumnHighlightHue : kHighlightHue, false,
              column2Rect, column3Rect);
}

void CScrollChoiceGump::ScrollUp() {
    if (firstRow <= 0) return;
    --firstRow;
    LayoutItems();
    if (thumb != nullptr) thumb->SetPosition(firstRow, count);
}

void CScrollChoiceGump::ScrollDown() {
    // Scrolling goes on until the last row is at the top: ten rows allow `firstRow` up to 9. An
    // empty list compares 0 with -1 and stays put.
    if (firstRow >= count - 1) return;
    ++firstRow;
    LayoutItems();
    if (thumb != nullptr) thumb->SetPosition(firstRow, count);
}

bool CScrollChoiceGump::HitTest(int px, int py) { return px >= 0 && py >= 0 && px < width && py < height; }

void CScrollChoiceGump::OnLeftDown(int px, int py) { Press(px, py); }

void CScrollChoiceGump::OnLeftUp(int, int) { Release(); }

void CScrollChoiceGump::OnRightUp(int, int) {
    if (closeOnRightClick == 0) return;
    // Capture is released while the gump still exists. `dismissed` goes back to 1 even after an
    // earlier choice, so the end action hears that nothing was chosen.
    SetMouseCaptureGump(nullptr);
    dismissed = 1;
    delete this;
}

void CScrollChoiceGump::OnWheel(int, int, int notches) {
    if (notches > 0) {
        ScrollUp();
    } else if (notches < 0) {
        ScrollDown();
    }
}

void CScrollChoiceGump::OnMouseOver(int px, int py) {
    SetDefaultPointer();
    const int32_t row = RowAt(px, py);
    // A repaint redraws the whole list, so it is done just when the pointer reaches another row or
    // leaves the rows.
    if (row == highlighted) return;
    highlighted = row;
    LayoutItems();
}

void CScrollChoiceGump::OnMouseLeave() {
    highlighted = -1;
    // A press after the pointer has left and returned starts a new click instead of completing a
    // double click.
    clickState = 0;
    LayoutItems();
}

void CScrollChoiceGump::OnMouseMove(int, int) { SetDefaultPointer(); }

void CScrollChoiceGump::OnHover() { HoverPress(); }

void CScrollChoiceGump::OnThumbMoved(int position, int range, CGump*) {
    if (range <= 0) return;
    // The product is taken in 64 bits so that it cannot overflow. With 20 rows, thumb position 50
    // of 100 gives row 10, and 100 gives 20, held to 19; an empty list gives 0.
    firstRow = std::min<int32_t>(static_cast<int32_t>(int64_t{position} * count / range), std::max(count - 1, 0));
    LayoutItems();
}

void CScrollChoiceGump::ChooseAt(int px, int py) {
    // The test uses the first column's right edge, whereas `RowAt` reaches to the third column's.
    // In the three-column form a row is thus highlighted across its full width but chosen in its
    // first column.
    if (px < textRect.left || px >= textRect.right || py < textRect.top || py >= textRect.bottom) return;
    const int32_t row = (py - textRect.top) / LineHeight() + firstRow;
    if (row < 0 || row >= count) return;
    if (target.IsSet()) {
        // Into the target, the owner told, the list closed.
        CInputControl* field = target.Get();
        // When the target no longer exists nothing is written, the owner is not told and the list
        // stays open.
        if (!ChooseIntoTarget(row)) return;
        dismissed = 0;
        // The owner's handler may destroy this list, so the handle decides whether there is still
        // something to delete. On deletion the owner gets `OnPopupClosed` after `OnChildKey`.
        const GumpHandle self(this);
        if (CGump* window = owner.Get()) window->OnChildKey(field);
        if (self.Get() != nullptr) delete this;
        return;
    }
    // Set before the action, since the action may destroy the list and the destructor reads it. A
    // list that survives the action stays open.
    dismissed = 0;
    // The action may destroy the list: it works on copies.
    const int32_t id = rows[row].id;
    const std::string text = rows[row].text;
    if (onChoose != nullptr) onChoose(id, text.c_str());
}

// ---- Panel choice ----

CPanelChoiceGump::CPanelChoiceGump(int32_t gx, int32_t gy, int32_t w, int32_t h, CGump* ownerWindow,
                                   CInputControl* targetField, int32_t art, bool wide)
    : CChoiceGumpBase(ownerWindow, gx, gy, w, h, art, wide) {
    target = targetField;
    kindName = "CPanelChoiceGump";
    font = kPanelFont;
    textRect = GumpRect{0, 0, gx + w, gy + h};
    Layout();
}

CPanelChoiceGump::~CPanelChoiceGump() = default;

void CPanelChoiceGump::AddItem(int32_t id, const char* text, uint16_t colour) {
    // The same limit as in the scrolling list: a row past the hundredth is dropped.
    if (count >= kMaxRows) return;
    ChoiceRow& row = rows[count++];
    row.id = id;
    row.colour = colour;
    row.text = Cut(text);
}

void CPanelChoiceGump::Layout() { Repaint(); }

void CPanelChoiceGump::Paint(GumpSurface& surface) {
    std::fill(surface.pixels.begin(), surface.pixels.end(), uint16_t{0});
    PaintTitle(surface);
    // While the pointer is over the panel all rows take the highlight hue, not just the one under
    // it. The column rectangles are empty because one column is drawn.
    PaintRows(surface, false, true, kThreeColumnHighlightHue, pointerOver != 0, GumpRect{}, GumpRect{});
}

bool CPanelChoiceGump::HitTest(int px, int py) { return px >= 0 && py >= 0 && px < width && py < height; }

void CPanelChoiceGump::OnLeftDown(int px, int py) {
    Press(px, py);
    // The owner hears of the press itself, before a hover makes the choice. The call comes last
    // because the handler may destroy the list.
    if (CGump* window = owner.Get()) window->OnChildKey(this);
}

void CPanelChoiceGump::OnLeftUp(int, int) { Release(); }

// Unlike the scrolling list, the panel does not destroy itself on a right click; it just records
// the dismissal.
void CPanelChoiceGump::OnRightUp(int, int) {
    SetMouseCaptureGump(nullptr);
    dismissed = 1;
}

void CPanelChoiceGump::OnMouseOver(int px, int py) {
    SetDefaultPointer();
    // Entering repaints even when the pointer is over no row, because `pointerOver` alone changes
    // the hue of all rows.
    if (pointerOver == 0) {
        pointerOver = 1;
        Layout();
    }
    const int32_t row = RowAt(px, py);
    if (row == highlighted) return;
    highlighted = row;
    Layout();
}

void CPanelChoiceGump::OnMouseLeave() {
    highlighted = -1;
    clickState = 0;
    pointerOver = 0;
    Layout();
}

void CPanelChoiceGump::OnMouseMove(int, int) { SetDefaultPointer(); }

void CPanelChoiceGump::OnHover() { HoverPress(); }

void CPanelChoiceGump::OnThumbMoved(int position, int range, CGump*) {
    if (range <= 0) return;
    // The same mapping as in the scrolling list: position 30 of 60 with 8 rows puts row 4 at the
    // top.
    firstRow = std::min<int32_t>(static_cast<int32_t>(int64_t{position} * count / range), std::max(count - 1, 0));
    Layout();
}

void CPanelChoiceGump::ChooseAt(int px, int py) {
    if (px < textRect.left || px >= textRect.right || py < textRect.top || py >= textRect.bottom) return;
    const int32_t row = (py - textRect.top) / LineHeight() + firstRow;
    if (row < 0 || row >= count) return;
    // A copy of the owner handle, because the list and its member may be gone after the first call
    // below.
    const GumpHandle window = owner;
    const GumpHandle self(this);
    // With a target, the owner first hears of the field, already filled. The second call, naming
    // the list, follows with or without a target, provided that list and owner both survived the
    // first. The panel does not delete itself here.
    if (target.IsSet() && ChooseIntoTarget(row) && window.Get() != nullptr) window.Get()->OnChildKey(target.Get());
    if (self.Get() != nullptr && window.Get() != nullptr) window.Get()->OnChildKey(this);
}
