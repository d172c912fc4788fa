// CEntryBookGump: the entry books' surfaces, corners, minimising and mouse rules.
#include "server_windows/entry_book_gump.h"

#include <algorithm>
#include <cstdlib>

#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/icon_gump.h"
#include "gumps/mouse_input.h"
#include "render/game_view.h"
#include "render/spans.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"

namespace {

/// The open book is this much higher than its art: room for what hangs below the pages.
constexpr int32_t kExtraHeight = 20;

void PlayPageSound() { GetGumpBoundary().playSoundEffect(CBookGump::kSound); }

}  // namespace

// The test uses the art's full rectangle, transparent pixels included. The right and bottom edges
// are outside: art 20 wide at 50 covers 50 to 69.
bool PointOnArt(int32_t art, int32_t ax, int32_t ay, int px, int py) {
    const GumpArtSize size = GumpArtSizeOf(art);
    return px >= ax && py >= ay && px < ax + size.width && py < ay + size.height;
}

// Puts the icon into the state of a press at its centre, so the moves that follow drag it without
// a new click. The gump must really be a `CIconGump`, because the cast is unchecked.
void GiveIconTheDrag(CGump* gump) {
    if (gump == nullptr) return;
    auto* icon = static_cast<CIconGump*>(gump);
    icon->BringToFront(false);
    icon->pressX = icon->width / 2;
    icon->pressY = icon->height / 2;
    icon->pressed = 1;
    SetMouseCaptureGump(icon);
}

// Draws only the small picture; the open book stays blank until `FinishOpening` or another redraw.
// A `gx` of -1 asks for centring and makes the given `gy` ignored.
CEntryBookGump::CEntryBookGump(int32_t gx, int32_t gy, int32_t bookArtId, int32_t smallArtId, int32_t indexPages)
    : indexPageCount(indexPages), bookArt(bookArtId), smallArt(smallArtId) {
    // 2. Surface 0 the open book, surface 1 the small picture, drawn once.
    const GumpArtSize book = GumpArtSizeOf(bookArt);
    const GumpArtSize small = GumpArtSizeOf(smallArt);
    width = std::max(book.width, 1);
    height = std::max(book.height, 0) + kExtraHeight;
    stride = width;
    minimizedWidth = std::max(small.width, 1);
    minimizedHeight = std::max(small.height, 1);
    surfaceCount = 2;
    surfaces.resize(2);
    MakeSurface(0, width, height);
    MakeSurface(1, minimizedWidth, minimizedHeight);
    GumpSurface& picture = *surfaces[1].surface;
    DrawGumpArt(CopySpanTransparent, smallArt, 0, 0, picture.Pixels(), picture.width, picture.height);
    // 3. Placed, or centred on the game view; the small picture takes the same place.
    if (gx == -1) {
        gx = GetGameViewHalfWidth() - width / 2;
        gy = GetGameViewHalfHeight() - height / 2;
    }
    x = restoreX = minimizedX = gx;
    y = restoreY = minimizedY = gy;
    leftPage = 1;
}

CEntryBookGump::~CEntryBookGump() = default;

void CEntryBookGump::FinishOpening(bool attach) {
    if (attach) CGump::Attach(this, nullptr);
    Redraw();
    PlayPageSound();
}

// Starts a redraw by wiping the old spread and laying down the book with the corners that lead
// somewhere. The caller draws its entries on the returned surface and must allow for null.
GumpSurface* CEntryBookGump::BeginSpread() {
    if (surfaces.empty() || surfaces[0].surface == nullptr) return nullptr;
    GumpSurface& surface = *surfaces[0].surface;
    std::fill(surface.pixels.begin(), surface.pixels.end(), uint16_t{0});
    DrawGumpArt(CopySpanTransparent, bookArt, 0, 0, surface.Pixels(), surface.width, surface.height);
    if (leftPage > 1)
        DrawGumpArt(CopySpanTransparent, kBackCornerArt, kBackCornerX, kCornerY, surface.Pixels(), surface.width,
                    surface.height);
    // The right page is `leftPage` + 1. With 8 pages, left page 5 shows the forward corner (6 < 8)
    // and left page 7 does not.
    if (leftPage + 1 < pageCount)
        DrawGumpArt(CopySpanTransparent, kForwardCornerArt, kForwardCornerX, kCornerY, surface.Pixels(),
                    surface.width, surface.height);
    return &surface;
}

// ---- Minimising ----

void CEntryBookGump::MinimizeBook() {
    if (minimized != 0) return;
    Minimize();
    currentSurface = 1;
}

void CEntryBookGump::RestoreBook() {
    if (minimized == 0) return;
    Maximize();
    currentSurface = 0;
}

// ---- Turning ----

void CEntryBookGump::ShowLeftPage(int32_t page) {
    // Left pages are odd, so an even page opens the spread that holds it: 6 becomes 5, and 0
    // becomes -1, which is then raised to 1. There is no upper limit here; callers keep the page
    // within `pageCount`.
    if (page % 2 == 0) --page;
    leftPage = static_cast<uint16_t>(std::max(page, 1));
    Redraw();
}

void CEntryBookGump::TurnToLeftPage(int32_t page) {
    ShowLeftPage(page);
    PlayPageSound();
}

void CEntryBookGump::NextPage() {
    if (leftPage + 1 >= pageCount) return;
    TurnToLeftPage(leftPage + 2);
}

void CEntryBookGump::PrevPage() {
    if (leftPage < 2) return;
    TurnToLeftPage(leftPage - 2);
}

// Corners are tested before the page content, even on a spread where they are not drawn. A click
// there does nothing and never reaches `ClickAt`.
void CEntryBookGump::HandleClick(int px, int py) {
    if (minimized != 0) return;
    if (PointOnArt(kBackCornerArt, kBackCornerX, kCornerY, px, py)) {
        PrevPage();
    } else if (PointOnArt(kForwardCornerArt, kForwardCornerX, kCornerY, px, py)) {
        NextPage();
    } else {
        ClickAt(px, py);
    }
}

void CEntryBookGump::HandleDoubleClick(int px, int py) {
    // 1. A minimised book only comes back.
    if (minimized != 0) {
        RestoreBook();
        return;
    }
    // 2.-3. The corners go to the first or the last spread.
    if (PointOnArt(kBackCornerArt, kBackCornerX, kCornerY, px, py)) {
        if (leftPage > 1) TurnToLeftPage(1);
    } else if (PointOnArt(kForwardCornerArt, kForwardCornerX, kCornerY, px, py)) {
        // `ShowLeftPage` rounds the last page to its spread: 8 pages open at 7, 9 pages at 9.
        if (leftPage + 1 < pageCount) TurnToLeftPage(pageCount);
    } else {
        DoubleClickAt(px, py);
    }
}

// ---- The mouse ----

bool CEntryBookGump::HitTest(int px, int py) {
    // The surface shown: the small picture while minimised (whoever minimised it).
    const size_t slot = minimized != 0 ? 1 : 0;
    const GumpSurface* shown = slot < surfaces.size() ? surfaces[slot].surface.get() : nullptr;
    const bool hit = shown != nullptr && px >= 0 && py >= 0 && px < shown->width && py < shown->height &&
                     shown->At(px, py) != 0;
    // For a spellbook, a miss also forgets the pressed entry, so this test changes state.
    if (!hit && IsSpellBookGump()) pressedEntry = kNoEntry;
    return hit;
}

void CEntryBookGump::OnLeftDown(int px, int py) {
    CBookGump::OnLeftDown(px, py);
    // The entry is fixed at press time and decides what a later move drags: the book itself, or an
    // icon for that entry.
    pressedEntry = minimized != 0 ? kNoEntry : EntryAtPress(px, py);
}

void CEntryBookGump::OnMouseMove(int px, int py) {
    if (pressed == 0) return;
    if (pressedEntry == kNoEntry) {
        // Subtracting the press point keeps the grabbed spot of the book under the pointer.
        MoveClamped(this, px - pressX, py - pressY, true, nullptr, true);
        return;
    }
    // Either axis alone can start the icon drag, but a distance of exactly `kIconDragDistance`
    // does not.
    if (std::abs(px - pressX) > kIconDragDistance || std::abs(py - pressY) > kIconDragDistance) DragIconOut(px, py);
}

void CEntryBookGump::DragIconOut(int px, int py) {
    // Copied first, because the reset below clears the field before the icon is requested.
    const int32_t entry = pressedEntry;
    // The book lets go of the press: no click of it follows the drag.
    pressed = 0;
    dragged = 0;
    clickState = 0;
    pressedEntry = kNoEntry;
    int sx = px;
    int sy = py;
    LocalToScreen(this, sx, sy);
    GiveIconTheDrag(RaiseOrMakeIcon(entry, sx, sy));
}

void CEntryBookGump::OnLeftUp(int px, int py) {
    // Read before the base handler runs, as that may change the flag.
    const bool wasDragged = dragged != 0;
    // The base handler may destroy the book, so members are touched afterwards only if this handle
    // still finds it.
    const GumpHandle self(this);
    CBookGump::OnLeftUp(px, py);
    if (self.Get() != nullptr && wasDragged) pressedEntry = kNoEntry;
}

// ---- Drawing helpers ----

BookFontMetrics MeasureBookFont(int font) {
    BookFontMetrics metrics;
    int w = 0;
    int h = 0;
    int ascent = 0;
    // The sample has a capital and a descender, so the height covers both. If measuring fails, the
    // metrics keep their defaults.
    if (MeasureText(font, "Aq", &w, &h, &ascent) && h > 0) {
        metrics.baseline = ascent;
        metrics.lineHeight = h;
    }
    return metrics;
}

void DrawPageDivider(GumpSurface& surface, int32_t y, int32_t left, int32_t right, int32_t bottom) {
    constexpr int32_t kDividerArt = 2101;
    const int32_t step = GumpArtWidth(kDividerArt);
    // A step of zero would make the loop below endless.
    if (step <= 0) return;
    // `right` and `bottom` are the last pixels included, while the clip ends one past them: a
    // `right` of 99 gives 100. The clip also trims the last piece, which may start just before
    // `right` and run over.
    const GumpRect clip{left, 0, std::min<int32_t>(right + 1, surface.width), std::min<int32_t>(bottom + 1, surface.height)};
    for (int32_t x = left; x <= right; x += step)
        DrawGumpArtClipped(CopySpanTransparent, kDividerArt, clip, x, y, surface.Pixels(), surface.width,
                           surface.height);
}
