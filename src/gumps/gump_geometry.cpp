// CGump's positions: screen and local coordinates, clamping to the screen and the parent, moving with the
// area that changed, and the rectangle helpers.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_manager_internal.h"
#include "render/back_buffer.h"
#include "render/game_view.h"
#include "render/text/gump_art.h"

namespace {

// How much of a moved gump stays on the screen when the move is clamped.
constexpr int kKeepOnScreen = 50;
// A group of linked status bars keeps its outermost bars this far inside the screen.
constexpr int kGroupRightMargin = 51;
constexpr int kGroupLeftKeep = 50;
// A gump clamped above the screen's top lands here, below the menu bar.
constexpr int kClampedTop = 20;

struct ClampSize {
    int width;
    int height;
};

/// The size `ClampToScreen` keeps on the screen for a gump of each kind.
ClampSize SizeForClamp(const CGump& gump) {
    if (gump.IsOptionsGump() || gump.IsPartyGump()) return {500, 400};
    if (gump.IsHueGump()) return {290, 170};
    if (gump.IsChatGump()) return {300, 200};
    if (gump.IsChannelSelectGump()) return {350, 400};
    if (gump.IsContextHelpInterface()) return {400, 300};
    if (gump.IsNewItemPropGump() || gump.IsBuffIconsGump() || gump.IsProfGump()) return {gump.width, gump.height};
    ClampSize size{0, 0};
    GetGumpArtSize(gump.artId, &size.width, &size.height);
    return size;
}

/// An overhead text and the window it is attached to.
struct AttachedText {
    CGump* text;
    const CGump* window;
};

// The open batch of moves (main thread): how deeply batches are open, whether its list of attached texts
// is gathered, and the count of list changes it was gathered at.
int g_batchDepth = 0;
bool g_batchGathered = false;
uint64_t g_batchGatheredAt = 0;
std::vector<AttachedText> g_batchTexts;

/// Calls `move` for every top-level overhead text attached to a window, newest first, with the window.
template <typename Move>
void ForEachAttachedText(Move move) {
    const GumpBoundary& boundary = GetGumpBoundary();
    for (CGump* text = TopGumpList; text != nullptr; text = text->next) {
        if (!IsValidObject(text)) break;
        if (!text->IsBarkGump()) continue;
        const CGump* window = boundary.overheadTextWindow(text);
        if (window != nullptr && window != text) move(text, window);
    }
}

void MoveText(CGump* text, int dx, int dy, GumpRect* area) {
    const GumpRect before = text->ScreenRect();
    CGump::UnionRect(area, &before);
    text->x += dx;
    text->y += dy;
    const GumpRect after = text->ScreenRect();
    CGump::UnionRect(area, &after);
}

/// Moves every top-level overhead text attached to the gump by (dx, dy); both rectangles join the area.
void MoveAttachedTexts(const CGump* gump, int dx, int dy, GumpRect* area) {
    if (g_batchDepth == 0) {
        ForEachAttachedText([&](CGump* text, const CGump* window) {
            if (window == gump) MoveText(text, dx, dy, area);
        });
        return;
    }
    // In a batch the texts are gathered by the first move, and again after the list changed: until then
    // every text gathered is still linked, so still alive.
    if (!g_batchGathered || GumpManagerInternal::g_listChanges != g_batchGatheredAt) {
        g_batchTexts.clear();
        ForEachAttachedText([](CGump* text, const CGump* window) { g_batchTexts.push_back({text, window}); });
        g_batchGathered = true;
        g_batchGatheredAt = GumpManagerInternal::g_listChanges;
    }
    for (const AttachedText& attached : g_batchTexts)
        if (attached.window == gump) MoveText(attached.text, dx, dy, area);
}

}  // namespace

AttachedTextBatch::AttachedTextBatch() { ++g_batchDepth; }

AttachedTextBatch::~AttachedTextBatch() {
    if (--g_batchDepth > 0) return;
    g_batchGathered = false;
    g_batchTexts.clear();
}

namespace {

template <int Sign>
void Step(int& value, int by) {
    if constexpr (Sign > 0) {
        value += by;
    } else {
        value -= by;
    }
}

/// Adds (Sign 1) or takes away (Sign -1) the positions of a live gump and its ancestors, and the game view
/// position once when any of them is placed from it.
template <int Sign>
void AddPositions(const CGump& gump, int& px, int& py) {
    bool relative = false;
    for (const CGump* g = &gump; g != nullptr; g = g->parent) {
        if (!IsLinkedGumpLive(*g)) break;
        Step<Sign>(px, g->x);
        Step<Sign>(py, g->y);
        if (g->IsGameViewRelative()) relative = true;
    }
    if (relative) {
        Step<Sign>(px, GameViewPos.x);
        Step<Sign>(py, GameViewPos.y);
    }
}

}  // namespace

void LiveGumpToScreen(const CGump& gump, int& px, int& py) { AddPositions<1>(gump, px, py); }

void CGump::LocalToScreen(const CGump* gump, int& px, int& py) {
    if (IsValidObject(gump)) AddPositions<1>(*gump, px, py);
}

void CGump::ScreenToLocal(const CGump* gump, int& px, int& py) {
    if (IsValidObject(gump)) AddPositions<-1>(*gump, px, py);
}

GumpRect CGump::ScreenRect() const {
    int left = 0;
    int top = 0;
    LiveGumpToScreen(*this, left, top);
    const int w = minimized != 0 ? minimizedWidth : width;
    const int h = minimized != 0 ? minimizedHeight : height;
    return GumpRect{left, top, left + w, top + h};
}

void CGump::ClampToScreen(CGump* gump) {
    if (gump == nullptr) return;
    const ClampSize size = SizeForClamp(*gump);
    if (gump->x < 0) {
        gump->x = 0;
    } else if (gump->x + size.width > GetScreenWidth()) {
        gump->x = GetScreenWidth() - size.width;
    }
    if (gump->y < 0) {
        gump->y = kClampedTop;
    } else if (gump->y + size.height > GetScreenHeight()) {
        gump->y = GetScreenHeight() - size.height;
    }
}

void CGump::ClampToParent(CGump* gump) {
    if (gump == nullptr || gump->parent == nullptr) return;
    gump->x = std::min(gump->x, gump->parent->width - gump->width);
    gump->y = std::min(gump->y, gump->parent->height - gump->height);
    gump->x = std::max(gump->x, 0);
    gump->y = std::max(gump->y, 0);
}

void CGump::MoveClamped(CGump* gump, int dx, int dy, bool isTop, GumpRect* area, bool clamp) {
    if (gump == nullptr) return;
    // 1. The size and the old screen rectangle.
    const int w = gump->minimized != 0 ? gump->minimizedWidth : gump->width;
    const int h = gump->minimized != 0 ? gump->minimizedHeight : gump->height;
    const GumpRect before = gump->ScreenRect();
    int movedX = 0;
    int movedY = 0;
    if (isTop) {
        // 2. The top call moves the gump; with the clamp part of it stays on the screen.
        const int oldX = gump->x;
        const int oldY = gump->y;
        if (area != nullptr) *area = before;
        int32_t left = 0, right = 0, top = 0, bottom = 0;
        const GumpBoundary& boundary = GetGumpBoundary();
        if (clamp && gump->IsStatusGump() && boundary.statusGroupEdges(gump, &left, &right, &top, &bottom)) {
            // A group of linked bars: its outermost bars stay on the screen.
            dx = std::min(dx, GetScreenWidth() - kGroupRightMargin - right);
            dx = std::max(dx, kGroupLeftKeep - w - left);
            dy = std::min(dy, GetScreenHeight() - kGroupRightMargin - bottom);
            dy = std::max(dy, kGroupLeftKeep - h - top);
            gump->x += dx;
            gump->y += dy;
        } else {
            gump->x += dx;
            gump->y += dy;
            if (clamp) {
                const int keepW = std::min(w, kKeepOnScreen);
                const int keepH = std::min(h, kKeepOnScreen);
                gump->x = std::clamp(gump->x, keepW - w, std::max(keepW - w, GetScreenWidth() - keepW));
                gump->y = std::clamp(gump->y, keepH - h, std::max(keepH - h, GetScreenHeight() - keepH));
            }
        }
        movedX = gump->x - oldX;
        movedY = gump->y - oldY;
    } else {
        // 3. Below the top call the gump stays; its rectangle joins the area.
        UnionRect(area, &before);
    }
    // 4. The children join the area.
    for (CGump* child = gump->firstChild; child != nullptr; child = child->next) {
        if (!IsLinkedGumpLive(*child)) break;
        MoveClamped(child, dx, dy, false, area, clamp);
    }
    // 5. Overhead texts follow the window.
    if (isTop) MoveAttachedTexts(gump, movedX, movedY, area);
    // 6. The new rectangle, and the area cut to the screen.
    const GumpRect after = gump->ScreenRect();
    UnionRect(area, &after);
    if (area != nullptr && isTop) {
        area->left = std::max(area->left, 0);
        area->top = std::max(area->top, 0);
        area->right = std::min(area->right, GetScreenWidth());
        area->bottom = std::min(area->bottom, GetScreenHeight());
    }
}

void CGump::MoveTo(CGump* gump, int nx, int ny, bool isTop, GumpRect* area, bool clamp) {
    if (gump == nullptr) return;
    // A window placed far out (a saved desktop's position) can be further from the target than an int
    // reaches: the step is held to what an int holds.
    const auto step = [](int to, int from) {
        const int64_t delta = static_cast<int64_t>(to) - from;
        return static_cast<int>(std::clamp<int64_t>(delta, INT32_MIN, INT32_MAX));
    };
    MoveClamped(gump, step(nx, gump->x), step(ny, gump->y), isTop, area, clamp);
}

bool CGump::RectsIntersect(const GumpRect& a, const GumpRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void CGump::ClipRect(const GumpRect& a, const GumpRect& b, GumpRect& out) {
    out.left = a.left >= b.left && a.left < b.right ? a.left : b.left;
    out.right = a.right > b.left && a.right <= b.right ? a.right : b.right;
    out.top = a.top >= b.top && a.top < b.bottom ? a.top : b.top;
    out.bottom = a.bottom > b.top && a.bottom <= b.bottom ? a.bottom : b.bottom;
}

void CGump::UnionRect(GumpRect* a, const GumpRect* b) {
    if (a == nullptr || b == nullptr) return;
    if (a->left == 0 && a->top == 0 && a->right == 0 && a->bottom == 0) {
        *a = *b;
        return;
    }
    a->left = std::min(a->left, b->left);
    a->top = std::min(a->top, b->top);
    a->right = std::max(a->right, b->right);
    a->bottom = std::max(a->bottom, b->bottom);
}
