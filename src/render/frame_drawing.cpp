// Frame drawing: the dirty-rectangle list, the ring scroll, the per-rectangle world pass, screen effects.
#include "render/frame_drawing.h"

#include <algorithm>
#include <cstdlib>

#include "net/game_connection.h"
#include "net/packet_codec.h"
#include "render/back_buffer.h"
#include "render/colors.h"
#include "render/game_view.h"
#include "render/lighting.h"
#include "render/render_boundary.h"
#include "render/render_options.h"
#include "render/spans.h"
#include "render/text/gump_art.h"

WorldPoint ViewCorner;
int32_t FacetExtent = 0;

namespace {

constexpr int32_t kTileHalfWidth = 22;
constexpr int32_t kTileAnchorDrop = 20;

/// The list of rectangles waiting to be redrawn, in view coordinates.
struct DirtyRectList {
    ClipRect rects[kDirtyRectSlots];
    int count = 0;
    bool largeLimit = false;       // set only while a placement preview is being taken away
    bool viewInvalidated = false;  // the whole view is listed as one rectangle
};
DirtyRectList g_dirty;

/// The gump-art picture shown in place of the world (0: none). While one is set the world is not drawn.
int32_t g_backdrop = 0;

struct ScreenEffect {
    bool active = false;
    int32_t kind = 0;
    int32_t step = 0;
    bool replyFlag = false;
};
ScreenEffect g_effect;

/// The steps after which each kind of screen effect ends.
constexpr int32_t kScreenEffectLength[kScreenEffectKinds] = {32, 32, 4, 80};
/// Kind 3 brightens for this many steps, then darkens.
constexpr int32_t kBrightThenDarkTurn = 48;
/// The death fade shows its label at this step.
constexpr int32_t kDeathLabelStep = 16;
constexpr const char* kDeathLabelText = "You are dead.";
constexpr int32_t kDeathLabelHue = 0;
constexpr int32_t kDeathLabelFont = 3;
/// The death-menu choice that tells the server the death screen has ended.
constexpr uint8_t kDeathChoicePacket = 0x2C;
constexpr uint8_t kDeathScreenDone = 2;

/// The ring's geometry: W (pixels a row), N (pixels in all) and the bits; all 0 without a back buffer.
struct Ring {
    uint16_t* bits = nullptr;
    int64_t width = 0;
    int64_t count = 0;
};
Ring CurrentRing() {
    const Dib16* dib = GetBackBufferDib();
    uint16_t* bits = GetBackBufferBits();
    if (dib == nullptr || bits == nullptr || dib->width <= 0) return {};
    return {bits, dib->width, static_cast<int64_t>(GetBackBufferPixelCount())};
}

bool OutsideView(const ClipRect& r, int32_t viewWidth, int32_t viewHeight) {
    return r.left >= viewWidth || r.right <= 0 || r.top >= viewHeight || r.bottom <= 0;
}

bool IsEmpty(const ClipRect& r) { return r.right <= r.left || r.bottom <= r.top; }

bool Overlap(const ClipRect& a, const ClipRect& b) {
    return a.right > b.left && a.left < b.right && a.bottom > b.top && a.top < b.bottom;
}

/// Adds a rectangle that does not straddle the wrap, around the listed ones so that none overlap.
void AddDirtyRectPieces(const ClipRect& r) {
    const int32_t viewWidth = GetGameViewWidth();
    const int32_t viewHeight = GetGameViewHeight();
    if (g_dirty.viewInvalidated || OutsideView(r, viewWidth, viewHeight) || IsEmpty(r)) return;

    const int limit = g_dirty.largeLimit ? kDirtyRectSlots : kDirtyRectLimit;
    if (g_dirty.count >= limit) {
        InvalidateWorldView();
        return;
    }
    for (int i = 0; i < g_dirty.count; ++i) {
        const ClipRect listed = g_dirty.rects[i];
        if (!Overlap(r, listed)) continue;
        // The parts of r outside the listed rectangle: left, right, above, below.
        const int32_t bandTop = std::max(r.top, listed.top);
        const int32_t bandBottom = std::min(r.bottom, listed.bottom);
        if (listed.left > r.left) AddDirtyRectPieces({r.left, bandTop, listed.left, bandBottom});
        if (listed.right < r.right) AddDirtyRectPieces({listed.right, bandTop, r.right, bandBottom});
        if (listed.top > r.top) AddDirtyRectPieces({r.left, r.top, r.right, listed.top});
        if (listed.bottom < r.bottom) AddDirtyRectPieces({r.left, listed.bottom, r.right, r.bottom});
        return;
    }
    g_dirty.rects[g_dirty.count++] = r;
}

/// Clears the ring rectangle (x, y, width, height) given from the ring's own rows: row y past the last
/// ring row continues at row y - H, and a row's pixels past the ring's end continue at its start.
void ClearRingRect(const Ring& ring, int64_t x, int64_t y, int64_t width, int64_t height) {
    if (width <= 0 || height <= 0) return;
    const int64_t ringHeight = ring.count / ring.width;
    for (int64_t j = 0; j < height; ++j) {
        int64_t row = y + j;
        if (row >= ringHeight) row -= ringHeight;
        int64_t start = x + row * ring.width;
        if (start >= ring.count) start -= ring.count;
        const int64_t first = std::min(width, ring.count - start);
        std::fill_n(ring.bits + start, first, uint16_t{0});
        std::fill_n(ring.bits, width - first, uint16_t{0});
    }
}

/// Clears the pixels that leave the view, moves the ring start and moves the listed rectangles with the
/// content.
void ScrollWorldRing(int32_t dx, int32_t dy) {
    if (g_dirty.viewInvalidated) return;
    const Ring ring = CurrentRing();
    if (ring.bits == nullptr) return;
    const int32_t viewWidth = GetGameViewWidth();
    const int32_t viewHeight = GetGameViewHeight();
    const int64_t x0 = WorldViewStart % ring.width;
    const int64_t y0 = WorldViewStart / ring.width;

    // The rows that leave the view, then the columns that leave it over the remaining rows.
    int64_t columnTop = y0;
    int64_t columnRows = viewHeight;
    if (dy > 0) {
        ClearRingRect(ring, x0, y0 + viewHeight - dy, viewWidth, dy);
        columnRows = viewHeight - dy;
    } else if (dy < 0) {
        ClearRingRect(ring, x0, y0, viewWidth, -dy);
        columnTop = y0 - dy;
        columnRows = viewHeight + dy;
    }
    if (dx > 0) {
        ClearRingRect(ring, x0 + viewWidth - dx, columnTop, dx, columnRows);
    } else if (dx < 0) {
        ClearRingRect(ring, x0, columnTop, -dx, columnRows);
    }

    const int64_t start =
        (static_cast<int64_t>(WorldViewStart) - dx - static_cast<int64_t>(dy) * ring.width) % ring.count;
    WorldViewStart = static_cast<int32_t>(start < 0 ? start + ring.count : start);

    for (int i = 0; i < g_dirty.count; ++i) {
        ClipRect& r = g_dirty.rects[i];
        r.left = std::max(r.left + dx, 0);
        r.top = std::max(r.top + dy, 0);
        r.right = std::min(r.right + dx, viewWidth);
        r.bottom = std::min(r.bottom + dy, viewHeight);
    }
}

/// Applies a tint to every pixel of the view, row by row through the ring.
void TintView(void (*span)(uint16_t*, int)) {
    const Ring ring = CurrentRing();
    if (ring.bits == nullptr) return;
    const int64_t viewWidth = std::min<int64_t>(GetGameViewWidth(), ring.width);
    const int64_t viewHeight = std::min<int64_t>(GetGameViewHeight(), ring.count / ring.width);
    int64_t index = WorldViewStart;
    for (int64_t row = 0; row < viewHeight; ++row) {
        const int64_t first = std::min(viewWidth, ring.count - index);
        span(ring.bits + index, static_cast<int>(first));
        if (first < viewWidth) span(ring.bits, static_cast<int>(viewWidth - first));
        index += ring.width;
        if (index >= ring.count) index -= ring.count;
    }
}

/// One channel tint of the stored pixel format, applied to every pixel.
template <typename Channel>
void TintPixels(uint16_t* pixels, int count, Channel channel) {
    const int redShift = g_use565 ? 11 : 10;
    const int greenShift = g_use565 ? 6 : 5;
    for (int i = 0; i < count; ++i) {
        const uint16_t p = pixels[i];
        const int red = channel((p >> redShift) & 31);
        const int green = channel((p >> greenShift) & 31);
        const int blue = channel(p & 31);
        pixels[i] = static_cast<uint16_t>((red << redShift) | (green << greenShift) | blue);
    }
}

void SendDeathScreenDone() {
    PacketBuffer<2> packet;
    PacketBegin(packet, kDeathChoicePacket);
    PacketWriteU8(packet, kDeathScreenDone);
    SendPacket(packet);
}

}  // namespace

void TileToViewPoint(int32_t tx, int32_t ty, int32_t* x, int32_t* y) {
    if (x != nullptr) *x = (FacetExtent + tx - ty) * kTileHalfWidth - ViewCorner.x;
    if (y != nullptr) *y = (tx + ty) * kTileHalfWidth - ViewCorner.y + kTileAnchorDrop;
}

bool IsSteepByteDelta(int8_t x0, int8_t y0, int8_t x1, int8_t y1) {
    return std::abs(static_cast<int>(y0) - static_cast<int>(y1)) >=
           std::abs(static_cast<int>(x0) - static_cast<int>(x1));
}

void AddDirtyRect(const ClipRect& rect) {
    const int32_t viewWidth = GetGameViewWidth();
    const int32_t viewHeight = GetGameViewHeight();
    if (g_dirty.viewInvalidated || g_effect.active || OutsideView(rect, viewWidth, viewHeight)) return;
    const ClipRect r{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, viewWidth),
                     std::min(rect.bottom, viewHeight)};

    const Ring ring = CurrentRing();
    if (ring.bits == nullptr || IsEmpty(r)) {
        AddDirtyRectPieces(r);
        return;
    }
    // L: the offset from the view's first pixel at which the ring wraps, at row m and column c.
    const int64_t wrap = ring.count - WorldViewStart;
    const int64_t m64 = wrap / ring.width;
    const int32_t m = static_cast<int32_t>(std::min<int64_t>(m64, viewHeight));
    const int32_t c = static_cast<int32_t>(wrap % ring.width);
    const int64_t first = r.left + static_cast<int64_t>(r.top) * ring.width;
    const int64_t last = r.right - 1 + static_cast<int64_t>(r.bottom - 1) * ring.width;
    if ((first < wrap) == (last < wrap)) {
        AddDirtyRectPieces(r);
    } else if (c <= r.left) {
        AddDirtyRectPieces({r.left, r.top, r.right, m});
        AddDirtyRectPieces({r.left, m, r.right, r.bottom});
    } else if (c >= r.right) {
        AddDirtyRectPieces({r.left, r.top, r.right, m + 1});
        AddDirtyRectPieces({r.left, m + 1, r.right, r.bottom});
    } else {
        AddDirtyRectPieces({r.left, r.top, c, m + 1});
        AddDirtyRectPieces({c, r.top, r.right, m});
        AddDirtyRectPieces({c, m, r.right, r.bottom});
        AddDirtyRectPieces({r.left, m + 1, c, r.bottom});
    }
}

void ScrollWorldView(int32_t dx, int32_t dy) {
    const int32_t viewWidth = GetGameViewWidth();
    const int32_t viewHeight = GetGameViewHeight();
    // A scroll by a whole view or more leaves nothing to keep: the strip arithmetic below would reach
    // outside the view, so the whole view is redrawn instead.
    if (std::abs(static_cast<int64_t>(dx)) >= viewWidth || std::abs(static_cast<int64_t>(dy)) >= viewHeight) {
        InvalidateWorldView();
        return;
    }
    ScrollWorldRing(dx, dy);
    if (g_dirty.viewInvalidated) return;

    if (dx < 0) {
        AddDirtyRect({viewWidth + dx, 0, viewWidth, viewHeight});
    } else if (dx > 0) {
        AddDirtyRect({0, 0, dx, viewHeight});
    }
    const int32_t stripLeft = dx > 0 ? dx : 0;
    const int32_t stripRight = dx < 0 ? viewWidth + dx : viewWidth;
    if (dy > 0) {
        AddDirtyRect({stripLeft, 0, stripRight, dy});
    } else if (dy < 0) {
        AddDirtyRect({stripLeft, viewHeight + dy, stripRight, viewHeight});
    }
}

void InvalidateWorldView() {
    if (g_dirty.viewInvalidated || g_effect.active || GetBackBufferBits() == nullptr) return;
    WorldViewStart = 0;
    g_dirty.count = 0;
    AddDirtyRect({0, 0, GetGameViewWidth(), GetGameViewHeight()});
    g_dirty.viewInvalidated = true;
    std::fill(GetBackBufferBits(), GetBackBufferEnd(), uint16_t{0});
    // A backdrop fills the view once here; the dirty rectangles leave it alone.
    if (g_backdrop != 0 && GumpArtWidth(g_backdrop) != 0) {
        const Dib16* dib = GetBackBufferDib();
        DrawGumpArtClipped(CopySpan, g_backdrop, GumpRect{0, 0, GetGameViewWidth(), GetGameViewHeight()}, 0, 0,
                           GetBackBufferBits(), dib->width, dib->height);
    }
}

void ClearViewInvalidatedFlag() { g_dirty.viewInvalidated = false; }

void ResetWorldView() {
    g_backdrop = 0;
    g_dirty.viewInvalidated = false;
    InvalidateWorldView();
}

void SetViewBackdrop(int32_t gumpNumber) {
    g_backdrop = gumpNumber;
    g_dirty.viewInvalidated = false;
    InvalidateWorldView();
}

bool IsWorldViewInvalidated() { return g_dirty.viewInvalidated; }
int GetDirtyRectCount() { return g_dirty.count; }
ClipRect GetDirtyRect(int index) {
    return index >= 0 && index < g_dirty.count ? g_dirty.rects[index] : ClipRect{};
}

CDrawItem* PickWorldItemAtViewPoint(int32_t viewX, int32_t viewY, bool noMapTiles, bool rectOnly) {
    return GetRenderBoundary().pickAtViewPoint(viewX, viewY, noMapTiles, rectOnly);
}

void DrawFrame() {
    if (GetMainConnection() == nullptr) return;
    if (g_effect.active) {
        ScreenEffectStep();
    } else {
        DrawWorldDirtyRects();
    }
    // The gump pass over the whole screen draws every gump and presents the frame.
    GetRenderBoundary().drawGumpLayer(GumpRect{0, 0, GetScreenWidth(), GetScreenHeight()}, true);
    if (FrameCounter) GetRenderBoundary().refreshSpeechInputText();
}

void DrawWorldDirtyRects() {
    const RenderBoundary& world = GetRenderBoundary();
    const bool preview = world.isPlacementPreviewActive();
    if (preview) world.movePlacementPreviewToMouse();

    const int32_t viewWidth = GetGameViewWidth();
    const int32_t viewHeight = GetGameViewHeight();
    for (int i = 0; i < g_dirty.count; ++i) {
        ClipRect r = g_dirty.rects[i];
        r.left = std::max(r.left, 0);
        r.top = std::max(r.top, 0);
        r.right = std::min(r.right, viewWidth);
        r.bottom = std::min(r.bottom, viewHeight);
        if (!IsEmpty(r)) RedrawDirtyRect(r);
    }
    g_dirty.count = 0;
    g_dirty.viewInvalidated = false;

    // Taking the preview away lists every ghost's area, so the next frame redraws where it was.
    if (preview) {
        g_dirty.largeLimit = true;
        world.clearPlacementPreview();
        g_dirty.largeLimit = false;
    }
}

void RedrawDirtyRect(const ClipRect& rect) {
    const Ring ring = CurrentRing();
    if (ring.bits == nullptr || g_backdrop != 0) return;
    // The target addresses view coordinates directly: view (0, 0) is ring index V, taken one ring length
    // back when the rectangle lies after the wrap.
    const int64_t first = ring.width * rect.top + rect.left;
    const int64_t offset = first < ring.count - WorldViewStart ? WorldViewStart : WorldViewStart - ring.count;
    uint16_t* const savedBits = GetDrawTargetBits();
    const int savedPitch = GetDrawTargetPitch();
    SetDrawTarget(ring.bits + offset, static_cast<int>(ring.width));

    // The rectangle's draws are held and drawn together, leaving out what later draws cover.
    BeginDrawBatch();
    GetRenderBoundary().drawObjectsInRect(rect);
    EndDrawBatch();
    if (ColoredLighting) {
        ApplyColoredLighting(rect);
    } else {
        ApplyPlainLighting(rect);
    }
    SetDrawTarget(savedBits, savedPitch);
}

void StartScreenEffect(int32_t kind, bool replyFlag) {
    g_effect.active = true;
    g_effect.kind = kind;
    g_effect.step = 0;
    g_effect.replyFlag = replyFlag;
}

void StartDeathScreenEffect() { StartScreenEffect(0, true); }

bool IsScreenEffectActive() { return g_effect.active; }

void ScreenEffectStep() {
    if (!g_effect.active) return;
    const int32_t kind = g_effect.kind;
    if (kind < 0 || kind >= kScreenEffectKinds) {
        g_effect.active = false;
        g_effect.step = 0;
        InvalidateWorldView();
        return;
    }
    switch (kind) {
        case 0:
            TintView(DarkenSpan);
            break;
        case 1:
            TintView(BrightenSpan);
            break;
        case 2:
            TintView(FlashSpan);
            break;
        default:
            TintView(g_effect.step < kBrightThenDarkTurn ? BrightenSpan : DarkenSpan);
            break;
    }
    ++g_effect.step;
    if (kind == 0 && g_effect.step == kDeathLabelStep && g_effect.replyFlag) {
        GetRenderBoundary().showBarkLabelCentredAt(kDeathLabelText, kDeathLabelHue, kDeathLabelFont,
                                                   GetGameViewWidth() / 2, GetGameViewHeight() / 2);
    }
    if (g_effect.step >= kScreenEffectLength[kind]) {
        g_effect.active = false;
        g_effect.step = 0;
        InvalidateWorldView();
        if (kind == 0 && g_effect.replyFlag) {
            g_effect.replyFlag = false;
            if (IsGameConnectionUp()) SendDeathScreenDone();
        }
    }
}

void DarkenSpan(uint16_t* pixels, int count) {
    TintPixels(pixels, count, [](int c) { return c > 0 ? c - 1 : 0; });
}

void BrightenSpan(uint16_t* pixels, int count) {
    TintPixels(pixels, count, [](int c) { return c < 31 ? c + 1 : c; });
}

void FlashSpan(uint16_t* pixels, int count) {
    TintPixels(pixels, count, [](int c) { return c < 31 ? std::min(c + 8, 31) : c; });
}
