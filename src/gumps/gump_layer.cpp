// The per-frame gump pass: the menu bar, the ring's pieces, the tooltip, the save and draw passes, and the
// end of the frame.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/threads/text_utils.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_manager_internal.h"
#include "gumps/gump_options.h"
#include "gumps/object_handles.h"
#include "platform/clock.h"
#include "render/back_buffer.h"
#include "render/cursor.h"

using GumpManagerInternal::g_pass;

namespace {

// The tooltip opens right of a pointer up to this column (and below one up to this row), else left of
// (above) it; a cursor wider than this pushes it no further right.
constexpr int kTooltipFlipX = 320;
constexpr int kTooltipFlipY = 240;
constexpr int kTooltipWideCursor = 250;
constexpr const char* kTutorialKind = "tutorial gump";

/// 1. The menu bar exists unless the option hides it, and is always the topmost gump.
void KeepMenuBar() {
    if (MenuBarGump != nullptr && DisableMenubar) {
        delete MenuBarGump;  // its destruction clears the pointer
        MenuBarGump = nullptr;
    } else if (MenuBarGump == nullptr && !DisableMenubar) {
        const GumpBoundary& boundary = GetGumpBoundary();
        MenuBarGump = boundary.createMenuBar();
        if (MenuBarGump != nullptr) CGump::Attach(MenuBarGump, nullptr);
    }
    if (MenuBarGump != nullptr) MenuBarGump->BringToFront(true);
}

/// Puts the tooltip beside the pointer (right of and below it in the upper left part of the screen, left
/// of and above it elsewhere) and pulls it into the screen; one that would start beyond the screen's right
/// or bottom edge is deleted at once.
void PlaceTooltip(CGump* tip, int px, int py) {
    int cursorWidth = 0;
    int cursorHeight = 0;
    GetCursorSize(&cursorWidth, &cursorHeight);
    int tx = px;
    if (px > kTooltipFlipX) {
        tx = px - tip->width;
    } else if (cursorWidth <= kTooltipWideCursor) {
        tx = px + cursorWidth;
    }
    const int ty = py > kTooltipFlipY ? py - tip->height : py;
    const int screenWidth = GetScreenWidth();
    const int screenHeight = GetScreenHeight();
    if (tx >= screenWidth || ty >= screenHeight) {
        delete tip;  // its destruction clears the frame's reference
        return;
    }
    tip->x = tx + tip->width > screenWidth ? screenWidth - tip->width : tx;
    tip->y = ty + tip->height > screenHeight ? screenHeight - tip->height : ty;
}

/// 5. The tooltip of the gump under the pointer, once the pointer has rested there long enough. The
/// tooltip window belongs to the world-view floor, which registers its maker; without one there is none.
void MakeTooltip() {
    if (!UseToolTips) return;
    int px = 0;
    int py = 0;
    GetMousePosition(&px, &py);
    CGump* const under = GumpAtPoint(px, py, nullptr, false);
    CWideString text;
    if (under != nullptr && std::strcmp(under->kindName, kTutorialKind) != 0) {
        int lx = px;
        int ly = py;
        CGump::ScreenToLocal(under, lx, ly);
        text = under->GetTooltipText(lx, ly);
    }
    // A change of the gump, or of the text beyond letter case, restarts the delay.
    const uint32_t now = Platform::TickMs();
    if (under != g_pass.lastTipGump || !WideEqualsNoCase(text.c_str(), g_pass.lastTipText.c_str())) {
        g_pass.lastTipGump = under;
        g_pass.lastTipText = text;
        g_pass.lastTipTime = now;
        return;
    }
    if (now - g_pass.lastTipTime <= static_cast<uint32_t>(ToolTipPreDelay) || text.IsEmpty()) return;
    CGump* const tip = GetGumpBoundary().createToolTip(0, 0, text);
    if (tip == nullptr) return;
    FrameToolTipGump = tip;
    PlaceTooltip(tip, px, py);
}

/// 6.-7. One walk from the oldest gump: each saves (or draws) over the rectangle, at most `limit` of them;
/// answers how many it stepped. A gump that fails the liveness test can only be gone already: it leaves the
/// list, untouched, and ends the walk.
template <typename Step>
size_t WalkFromTail(Step step, size_t limit = SIZE_MAX) {
    using GumpManagerInternal::g_listChanges;
    size_t stepped = 0;
    // The registry is asked about the first gump and about any reached after a step changed the lists; a
    // gump reached through links that no step changed since is alive (see `IsLinkedGumpLive`).
    bool linked = false;
    for (CGump *gump = TopGumpTail, *older = nullptr; gump != nullptr && stepped < limit;) {
        if (!(linked ? IsLinkedGumpLive(*gump) : IsValidObject(gump))) {
            UnlinkGoneTopLevelGump(gump, older);
            break;
        }
        // A gump may end itself in its step (a movie gump at its end): its links are read first, and the
        // walk stops there, since the gumps it would reach next may have moved with it.
        CGump* newer = gump->prev;
        const uint64_t changesBefore = g_listChanges;
        step(*gump);
        ++stepped;
        linked = g_listChanges == changesBefore;
        if (!(linked ? IsLinkedGumpLive(*gump) : IsValidObject(gump))) break;
        older = gump;
        gump = newer;
    }
    return stepped;
}

GumpRect Intersection(const GumpRect& a, const GumpRect& b) {
    return GumpRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
}

}  // namespace

void DrawGumpLayer(const GumpRect& rect, bool lastPiece) {
    // 1. The menu bar.
    KeepMenuBar();
    // 2. Nothing more for an empty rectangle.
    const int width = GetScreenWidth();
    const int height = GetScreenHeight();
    uint16_t* const bits = GetBackBufferBits();
    const GumpRect area = Intersection(rect, GumpRect{0, 0, width, height});
    if (rect.IsEmpty() || bits == nullptr) return;
    // 3. The ring: screen pixel (x, y) lies at (S + y W + x) mod N. Each raster piece of the ring is one
    // contiguous run of rows through one pointer; a rectangle over more than one is drawn piece by piece.
    RasterCopy copies[4];
    const int copyCount = GetRingRasterCopies(GetScreenStart(), width, height, copies);
    GumpRect pieces[4];
    ptrdiff_t offsets[4] = {};
    int pieceCount = 0;
    for (int i = 0; i < copyCount; ++i) {
        const RasterCopy& c = copies[i];
        const GumpRect piece = Intersection(area, GumpRect{c.x, c.y, c.x + c.width, c.y + c.height});
        if (piece.IsEmpty()) continue;
        offsets[pieceCount] = (static_cast<ptrdiff_t>(c.sourceY) * width + c.sourceX) -
                              (static_cast<ptrdiff_t>(c.y) * width + c.x);
        pieces[pieceCount++] = piece;
    }
    if (pieceCount > 1) {
        for (int i = 0; i < pieceCount; ++i) DrawGumpLayer(pieces[i], i == pieceCount - 1 && lastPiece);
        return;
    }
    // 4. The pass addresses the back buffer (and the save buffer) through the piece's ring offset.
    g_pass.active = true;
    g_pass.offset = pieceCount == 1 ? offsets[0] : 0;
    g_pass.bits = bits + g_pass.offset;
    // 5. The tooltip.
    MakeTooltip();
    // 6. The world under every gump is saved, oldest first.
    const size_t saved = WalkFromTail([&](CGump& gump) { gump.SaveUnder(area); });
    SaveRecordedPieces();
    // 7. Every gump is drawn, oldest first, so the head ends on top; when the save walk ended early, only
    // the gumps whose world it saved, so that the world can be put back whole.
    WalkFromTail([&](CGump& gump) { gump.Draw(area); }, saved);
    // 8. The tooltip lives for this frame only; name plates that ended themselves while drawn go now.
    if (FrameToolTipGump != nullptr) delete FrameToolTipGump;
    DestroyPendingObjectHandles();
    g_pass.active = false;
    g_pass.bits = nullptr;
    g_pass.offset = 0;
    // 9. The last piece finishes the frame and puts the world back.
    if (lastPiece) {
        FinishGumpFrame(rect);
        RestoreSaveUnder();
    }
}
