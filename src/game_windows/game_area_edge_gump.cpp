// GameAreaEdgeGump: layout, tiling and dragging of the game view's borders.
#include "game_windows/game_area_edge_gump.h"

#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "net/game_connection.h"
#include "render/back_buffer.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "render/text/gump_art.h"

// Frames the game view with four strips of tiled art and lets a drag on a strip move the view.
// Creation fills this array and each constructor runs Layout, which records the sizes it used;
// Tick compares those with the current ones and calls Layout again on a difference. The mouse
// handlers change GameViewPos and leave a strip's own x and y alone, because those are offsets
// from the view.
GameAreaEdgeGump* GameAreaEdges[4] = {};

namespace {

struct ArtSizes {
    int edgeWidth = 0;  // w0 x h0: art 2700
    int edgeHeight = 0;
    int sideWidth = 0;  // w1 x h1: art 2701
    int sideHeight = 0;
};

ArtSizes ReadArtSizes() {
    ArtSizes sizes;
    GetGumpArtSize(GameAreaEdgeGump::kEdgeArt, &sizes.edgeWidth, &sizes.edgeHeight);
    GetGumpArtSize(GameAreaEdgeGump::kSideArt, &sizes.sideWidth, &sizes.sideHeight);
    return sizes;
}

/// One axis of a drag: the step that follows the pointer, kept so that the area stays inside [0, limit).
int DragStep(int local, int area, int grab, int viewSize, int limit) {
    // local - grab is the position the area would take, so the step is its distance from the
    // present one.
    int step = local - area - grab;
    if (local - grab < 0) step = -area;  // the area stops at the window's left (top) edge
    // With limit 800, viewSize 640 and area 100, a step of 90 would end at 830; it becomes 60 and
    // the area stops at 160.
    if (area + step + viewSize > limit) step = limit - viewSize - area;
    return step;
}

}  // namespace

GameAreaEdgeGump::GameAreaEdgeGump(int32_t edgeSide) : CGump(0, 0, 0, nullptr, 1, 0, 0), side(edgeSide) {
    kindName = "GameAreaEdgeGump";
    visible = g_worldEntered ? 1 : 0;
    Layout();
}

GameAreaEdgeGump::~GameAreaEdgeGump() {
    // The slot is cleared only while it still holds this border, so destroying one that was never
    // filed there leaves another's pointer intact.
    if (side >= 0 && side < 4 && GameAreaEdges[side] == this) GameAreaEdges[side] = nullptr;
}

void GameAreaEdgeGump::Layout() {
    const ArtSizes art = ReadArtSizes();
    const int viewW = GetGameViewWidth();
    const int viewH = GetGameViewHeight();
    const int32_t now[6] = {viewW, viewH, art.edgeWidth, art.edgeHeight, art.sideWidth, art.sideHeight};
    // Same order as the array in Tick, which compares index by index; a mismatch would cause a new
    // layout every frame.
    for (int i = 0; i < 6; ++i) laidOut_[i] = now[i];
    int32_t tile = kEdgeArt;
    switch (side) {
        case kTop:
        case kBottom:
            // The top and bottom strips also cover the corners: a view 800 wide with side art 10
            // wide gives 820, from -10 to 810.
            width = viewW + 2 * art.sideWidth;
            height = art.edgeHeight;
            x = -art.sideWidth;
            y = side == kTop ? -art.edgeHeight : viewH;
            break;
        case kLeft:
        case kRight:
        default:
            width = art.sideWidth;
            height = viewH;
            x = side == kLeft ? -art.sideWidth : viewW;
            y = 0;
            tile = kSideArt;
            break;
    }
    stride = GumpStride(width);
    restoreX = minimizedX = x;
    restoreY = minimizedY = y;
    // A new surface of the new size, tiled from 0; the last tile is cut at the surface's edge.
    MakeSurface(0, width, height);
    if (GumpSurface* surface = CurrentSurface(); surface != nullptr && width > 0 && height > 0)
        TileArtOverSurface(tile, *surface);
}

void GameAreaEdgeGump::Tick() {
    // The borders belong to the world: the front end (640 x 480 from the window's corner) shows none.
    const int32_t shown = g_worldEntered ? 1 : 0;
    if (visible != shown) {
        visible = shown;
        // A drag must not outlive a change of visibility.
        dragging = 0;
    }
    const ArtSizes art = ReadArtSizes();
    const int32_t now[6] = {GetGameViewWidth(), GetGameViewHeight(), art.edgeWidth, art.edgeHeight,
                            art.sideWidth,      art.sideHeight};
    for (int i = 0; i < 6; ++i) {
        if (now[i] != laidOut_[i]) {
            Layout();
            return;
        }
    }
}

void GameAreaEdgeGump::OnLeftDown(int px, int py) {
    grabX = px - GameViewPos.x;
    grabY = py - GameViewPos.y;
    dragging = 1;
}

void GameAreaEdgeGump::OnRightDown(int px, int py) {
    // A right press ends a left drag, since dragging drops to 0 below.
    grabX = px - GameViewPos.x;
    grabY = py - GameViewPos.y;
    dragging = 0;
}

void GameAreaEdgeGump::OnLeftUp(int, int) {
    dragging = 0;
    ReleaseCaptureIfGump(this);
}

void GameAreaEdgeGump::OnRightUp(int, int) { ReleaseCaptureIfGump(this); }

void GameAreaEdgeGump::OnMouseMove(int px, int py) {
    if (dragging == 0) return;
    const int dx = DragStep(px, GameViewPos.x, grabX, GetGameViewWidth(), GetScreenWidth());
    const int dy = DragStep(py, GameViewPos.y, grabY, GetGameViewHeight(), GetScreenHeight());
    if (dx == 0 && dy == 0) return;
    // The arithmetic takes px as relative to the strip, which shifts with the view. With the view
    // at 100 and a press at 5, grabX is -95; px 15 gives a step of 10. Then the view is at 110,
    // grabX is -105 and the resting pointer reads 5, so the next step is 0.
    grabX -= dx;
    grabY -= dy;
    GameViewPos.x += dx;
    GameViewPos.y += dy;
    InvalidateWorldView();
}

void CreateGameAreaEdgeGumps() {
    for (int32_t side = 0; side < 4; ++side) {
        // Repeated calls refill only the slots whose border was destroyed.
        if (GameAreaEdges[side] != nullptr) continue;
        GameAreaEdges[side] = new GameAreaEdgeGump(side);
        CGump::Attach(GameAreaEdges[side], nullptr);
    }
}

void LayoutGameAreaEdges() {
    for (GameAreaEdgeGump* edge : GameAreaEdges)
        if (edge != nullptr) edge->Layout();
}
