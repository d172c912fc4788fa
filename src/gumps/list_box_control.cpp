// The drop-down lists: items, painting, scrolling and the choice.
#include "gumps/list_box_control.h"

#include <algorithm>
#include <cstring>

#include "gumps/choice_gumps.h"
#include "gumps/gump_boundary.h"
#include "gumps/input_control.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "render/cursor.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"

namespace {

constexpr int32_t kUpArrow = 2435;
constexpr int32_t kDownArrow = 2437;
constexpr int32_t kBarArt = 5109;
// Text hue of the item under the pointer in the plain list, which marks it by colour where the
// strip list draws a bar behind the row.
constexpr int kPlainHighlightHue = 33;

}  // namespace

// Starts with only the top art (`artBase`) and bottom art (`artBase` + 4) as height; `AddItem`
// then adds the rows between them. The list begins hidden, so it can be filled before its owner
// shows it.
CListBoxControl::CListBoxControl(int32_t gx, int32_t gy, int32_t artBase, CGump*, int32_t, int32_t fontNumber,
                                 int32_t hueNumber, int32_t rows)
    : CGump(gx, gy, 0, nullptr, 1, GumpArtSizeOf(artBase).width,
            GumpArtSizeOf(artBase).height + GumpArtSizeOf(artBase + 4).height) {
    kindName = "ListBoxControl gump";
    artId = artBase;
    font = static_cast<uint16_t>(fontNumber);
    hue = static_cast<uint16_t>(hueNumber);
    // Only the low byte counts as the number of rows, while `scrollable` tests the whole argument.
    visibleRows = rows & 0xFF;
    scrollable = rows != 0 ? 1 : 0;
    visible = 0;
}

// Here `h` is a starting height too: `AddItem` adds 14 for each item that gets a row of its own.
CListBoxControl::CListBoxControl(int32_t gx, int32_t gy, int32_t w, int32_t h, int32_t art, int32_t fontNumber,
                                 int32_t hueNumber, int32_t rows)
    : CGump(gx, gy, 0, nullptr, 1, w, h) {
    kindName = "ListBoxControl gump";
    artId = art;
    font = static_cast<uint16_t>(fontNumber);
    hue = static_cast<uint16_t>(hueNumber);
    visibleRows = rows & 0xFF;
    scrollable = rows != 0 ? 1 : 0;
    visible = 0;
}

CListBoxControl::~CListBoxControl() = default;

void CListBoxControl::AddItem(int32_t id, const char* text) {
    if (count >= kMaxItems) return;
    itemIds[count] = id;
    // `strnlen` stops at 40 characters, so longer text is cut and the source needs no terminator
    // within that limit. A null text becomes an empty item.
    itemTexts[count] = text != nullptr ? std::string(text, strnlen(text, kTextLimit)) : std::string();
    ++count;
    // `count` already includes the new item. With 5 visible rows, items 1 to 5 add 14 pixels each
    // and item 6 adds none, being reachable by scrolling only.
    if (scrollable == 0 || count <= visibleRows) height += kRowHeight;
    if (y < 0) y = 0;
    int textWidth = 0;
    int textHeight = 0;
    int ascent = 0;
    MeasureText(font, itemTexts[count - 1].c_str(), &textWidth, &textHeight, &ascent);
    // Twelve pixels are kept for the side margins, 6 on each side. At width 100, a text of 95
    // exceeds 88, so the width becomes 107 and `x` moves left by 7 / 2 = 3.
    if (textWidth > width - 12) {
        const int grown = textWidth + 12 - width;
        width = textWidth + 12;
        x -= grown / 2;
    }
    stride = GumpStride(width);
    // Dropping the surface makes the next `Draw` repaint everything. This is needed even when the
    // size stays the same, because a new item past the visible rows can bring up the down arrow.
    if (!surfaces.empty()) surfaces[0].surface.reset();
}

bool CListBoxControl::EnsureSurface() {
    if (surfaces.empty()) return false;
    GumpSurface* surface = surfaces[0].surface.get();
    if (surface == nullptr || surface->width != width || surface->height != height) MakeSurface(0, width, height);
    return surfaces[0].surface != nullptr;
}

// The rows lie between the top and bottom arts. When the list has grown wider than its middle art,
// half of the difference is added to the left edge: art 100 in a list of 120 gives 6 + 10 = 16.
GumpRect CListBoxControl::RowsRect() const {
    const GumpArtSize middle = GumpArtSizeOf(artId + 1);
    int left = 6;
    if (middle.width < width) left += (width - middle.width) / 2;
    return GumpRect{left, GumpArtSizeOf(artId).height, width - 6, height - GumpArtSizeOf(artId + 4).height};
}

// `row` counts from the first visible row, not from the first item; `drawRow` adds `firstRow` to
// find the item.
void CListBoxControl::Redraw(int32_t row) {
    if (!EnsureSurface()) return;
    GumpSurface& surface = *surfaces[0].surface;
    const GumpRect rows = RowsRect();
    int w = 0;
    int h = 0;
    int ascent = 0;
    // One sample with a capital and a descender supplies the ascent for every row, so baselines
    // don't depend on each item's letters.
    MeasureText(font, "Aq", &w, &h, &ascent);
    const GumpRect whole{0, 0, surface.width, surface.height};
    const int shown = scrollable != 0 ? std::min(visibleRows, count - firstRow) : count;
    const auto drawRow = [&](int i) {
        const int top = rows.top + kRowHeight * i;
        if (i == highlighted) DrawHighlightBar(rows.left, top, rows.right - rows.left, kBarArt, surface);
        const int item = (scrollable != 0 ? firstRow : 0) + i;
        if (item < 0 || item >= count) return;
        DrawTextEllipsis(rows.left, top + ascent + 1, font, hue, itemTexts[item].c_str(), surface.Pixels(),
                         surface.width, GumpRect{rows.left, std::max(top, 0), std::max(rows.left, rows.right),
                                                 std::min<int>(top + kRowHeight, surface.height)});
    };
    if (row < 0) {
        std::fill(surface.pixels.begin(), surface.pixels.end(), uint16_t{0});
        DrawVerticalTiledArt(artId, 3, surface, 0, 0);
        for (int i = 0; i < shown; ++i) drawRow(i);
    } else {
        // The middle strips behind the row, then the row.
        const int top = rows.top + kRowHeight * row;
        int stripY = rows.top;
        // The three middle arts repeat downwards from the top of the rows, so the walk starts
        // there to stay in phase with the full painting. With pieces 20 high, row 2 covers 28 to
        // 42: the first piece ends at 20 and is skipped, the next two are drawn clipped to the
        // row.
        for (int piece = 0; stripY < top + kRowHeight && stripY < surface.height; piece = (piece + 1) % 3) {
            const GumpArtSize size = GumpArtSizeOf(artId + 1 + piece);
            // A piece without height would never advance `stripY`.
            if (size.height <= 0) break;
            if (stripY + size.height > top)
                DrawGumpArtClipped(CopySpanTransparent, artId + 1 + piece,
                                   GumpRect{0, std::max(top, 0), surface.width,
                                            std::min<int>(top + kRowHeight, surface.height)},
                                   (width - size.width) / 2, stripY, surface.Pixels(), surface.width, surface.height);
            stripY += size.height;
        }
        if (row < shown) drawRow(row);
    }
    // The arrows come last because they overlap the rows. With 12 items and 5 visible, the down
    // arrow shows while `firstRow` is 0 to 6 and goes at 7, where 7 + 5 = 12.
    if (scrollable != 0) {
        const GumpArtSize up = GumpArtSizeOf(kUpArrow);
        const GumpArtSize down = GumpArtSizeOf(kDownArrow);
        if (firstRow > 0)
            DrawGumpArtClipped(CopySpanTransparent, kUpArrow, whole, rows.right - up.width - 6, rows.top,
                               surface.Pixels(), surface.width, surface.height);
        if (firstRow + visibleRows < count)
            DrawGumpArtClipped(CopySpanTransparent, kDownArrow, whole, rows.right - down.width - 6,
                               rows.bottom - down.height, surface.Pixels(), surface.width, surface.height);
    }
}

void CListBoxControl::Draw(const GumpRect& clip) {
    if (visible == 0) return;
    if (surfaces.empty() || !surfaces[0].surface) Redraw(-1);
    CGump::Draw(clip);
}

bool CListBoxControl::HitTest(int px, int py) { return px >= 0 && py >= 0 && px < width && py < height; }

void CListBoxControl::Choose(int32_t item, bool skipWhenSame) {
    CInputControl* field = target.Get();
    if (field == nullptr || item < 0 || item >= count) return;
    // Returning here also spares the window its `OnChildKey`, so nothing reacts to an unchanged
    // value.
    if (skipWhenSame && field->value == itemIds[item]) return;
    ChooseIntoInputControl(field, itemIds[item], itemTexts[item]);
    // The field was written and redrawn only: it and its window are the same ones.
    if (target.Get() != nullptr && field->parent != nullptr && IsValidObject(field->parent))
        field->parent->OnChildKey(field);
}

void CListBoxControl::OnLeftUp(int, int) {
    SetMouseCaptureGump(nullptr);
    // `highlighted` is a visible row here, so `firstRow` turns it into an item; -1 must stay -1,
    // or a scrolled list would choose an item for a release outside the rows.
    const int32_t item = highlighted >= 0 ? highlighted + firstRow : -1;
    // The choice may close the list, and another window may take its address meanwhile.
    const GumpHandle self(this);
    if (item >= 0 && item < count) Choose(item, false);
    // The list closes whether or not an item was chosen.
    if (self.Get() != nullptr) delete this;
}

void CListBoxControl::OnWheel(int, int, int notches) {
    firstRow -= notches;
    // The upper limit comes first and zero last, so a list shorter than its view ends at 0: 3
    // items with 5 rows give -2, then 0.
    firstRow = std::min(firstRow, count - visibleRows);
    firstRow = std::max(firstRow, 0);
    Redraw(-1);
    SetMouseCaptureGump(this);
}

void CListBoxControl::OnMouseOver(int, int) {
    const GumpBoundary& boundary = GetGumpBoundary();
    boundary.setDefaultCursor(0);
}

void CListBoxControl::OnMouseMove(int px, int py) {
    const GumpRect rows = RowsRect();
    highlighted = (px >= 0 && px <= width && py >= rows.top && py <= rows.bottom) ? (py - rows.top) / kRowHeight : -1;
    // Everything is repainted, which also removes the bar from the row the pointer left.
    Redraw(-1);
}

void CListBoxControl::OnHover() {
    if (scrollable == 0) return;
    // The pointer above or below the open list scrolls it one row per frame.
    int px = 0;
    int py = 0;
    // The handler receives no coordinates, so the pointer is read and converted to the list's own
    // space.
    GetMousePosition(&px, &py);
    ScreenToLocal(this, px, py);
    if (py < 0 && firstRow > 0) {
        --firstRow;
        Redraw(-1);
    } else if (py > height && firstRow + visibleRows < count) {
        ++firstRow;
        Redraw(-1);
    }
}

// ---- The plain list ----

CPlainListBoxControl::CPlainListBoxControl(int32_t gx, int32_t gy, int32_t art, int32_t w, int32_t h, CGump*,
                                           int32_t fontNumber, int32_t hueNumber, int32_t rows)
    : CListBoxControl(gx, gy, w, h, art, fontNumber, hueNumber, rows) {}

// Unlike in the base list, `row` and `highlighted` are item indices here, and rows start at the
// surface's top edge rather than at `RowsRect`.
void CPlainListBoxControl::Redraw(int32_t row) {
    if (!EnsureSurface()) return;
    GumpSurface& surface = *surfaces[0].surface;
    int w = 0;
    int h = 0;
    int ascent = 0;
    MeasureText(font, "Aq", &w, &h, &ascent);
    const auto drawRow = [&](int item) {
        const int top = (item - firstRow) * kRowHeight;
        if (top < 0 || top >= surface.height) return;
        DrawTextEllipsis(0, top + ascent + 1, font, item == highlighted ? kPlainHighlightHue : hue,
                         itemTexts[item].c_str(), surface.Pixels(), surface.width,
                         GumpRect{0, top, surface.width, std::min<int>(top + kRowHeight, surface.height)});
    };
    if (row < 0) {
        std::fill(surface.pixels.begin(), surface.pixels.end(), uint16_t{0});
        DrawFramedPanel(artId, surface, true);
        for (int item = firstRow; item < count; ++item) drawRow(item);
        return;
    }
    if (row >= 0 && row < count) {
        // The panel covers the whole surface, so even a one-row repaint must draw all the items
        // again.
        DrawFramedPanel(artId, surface, true);
        for (int item = firstRow; item < count; ++item) drawRow(item);
    }
}

void CPlainListBoxControl::OnLeftDown(int px, int py) {
    OnMouseMove(px, py);
    SetMouseCaptureGump(nullptr);
    const GumpHandle self(this);
    // `highlighted` is already an item index, so no `firstRow` is added. Pressing the item the
    // field already holds just closes the list.
    if (highlighted >= 0) Choose(highlighted, true);
    if (self.Get() != nullptr) delete this;
}

void CPlainListBoxControl::OnLeftUp(int, int) { SetMouseCaptureGump(this); }

void CPlainListBoxControl::OnWheel(int, int, int) { SetMouseCaptureGump(this); }

void CPlainListBoxControl::OnMouseMove(int px, int py) {
    const int32_t old = highlighted;
    if (px >= 0 && py >= 0 && px < width && py < height) {
        // Space below the last item counts as that item: with 3 items, `py` 50 gives row 3,
        // limited to 2. An empty list gives -1, meaning no item.
        highlighted = std::min(firstRow + py / kRowHeight, count - 1);
    } else {
        highlighted = -1;
    }
    // Movement within the same item costs no repaint.
    if (old != highlighted) {
        if (old >= 0) Redraw(old);
        if (highlighted >= 0) Redraw(highlighted);
    }
}
