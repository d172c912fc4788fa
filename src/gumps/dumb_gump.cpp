// The passive picture gump: its surface or item art, drawn plain or translucent.
#include "gumps/dumb_gump.h"

#include <algorithm>

#include "gumps/gump_manager.h"
#include "render/art.h"
#include "render/back_buffer.h"
#include "render/text/gump_art.h"

// Holds one picture in a surface that is filled once at construction and painted whenever Draw is
// called. Construction layers the content in order: the caller's pixels first, then the gump art
// over them. Draw turns the gump's place into screen coordinates and gives up early when nothing
// could show. After that it takes either the item-art path or the surface path, which share only
// the clip and the destination bits.
CDumbGump::CDumbGump(int32_t gx, int32_t gy, int32_t /*unused*/, int32_t w, int32_t h, int32_t itemArtNumber,
                     const uint16_t* initialPixels, int32_t gumpArt) {
    kindName = "dumb gump";
    x = gx;
    y = gy;
    width = w;
    height = h;
    group = 0;
    artId = 0;
    itemArt = itemArtNumber;
    // One surface of exactly width x height.
    surfaceCount = 1;
    surfaces.resize(1);
    MakeSurface(0, w, h);
    GumpSurface& surface = *surfaces[0].surface;
    // The count comes from the surface, so the caller's buffer must hold at least that many
    // pixels.
    if (initialPixels != nullptr) std::copy(initialPixels, initialPixels + surface.pixels.size(), surface.pixels.begin());
    if (gumpArt != -1) DrawGumpArt(CopySpanTransparent, gumpArt, 0, 0, surface.Pixels(), surface.width, surface.height);
}

CDumbGump::~CDumbGump() = default;

bool CDumbGump::HitTest(int, int) { return false; }

void CDumbGump::Draw(const GumpRect& clip) {
    if (visible == 0) return;
    int sx = 0;
    int sy = 0;
    LocalToScreen(this, sx, sy);
    if (!RectsIntersect(GumpRect{sx, sy, sx + width, sy + height}, clip)) return;
    uint16_t* const bits = GetGumpDrawBits();
    if (bits == nullptr) return;
    const int screenWidth = GetScreenWidth();
    const int screenHeight = GetScreenHeight();
    if (itemArtMode != 0) {
        // The item-art image at the gump's place, through the draw target the pass set.
        SetDrawTarget(bits, screenWidth);
        // The clip may reach past the screen, so it is cut to it: 700 to 900 on a screen 800 wide
        // becomes 700 to 800.
        const ::ClipRect cut{std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, screenWidth),
                             std::min(clip.bottom, screenHeight)};
        DrawArtImageClipped(CopySpanTransparent, ArtImage(GetArtImage(itemArt)), cut, sx, sy);
        return;
    }
    const GumpSurface* surface = CurrentSurface();
    if (surface == nullptr) return;
    BlitSurfaceClipped(translucent != 0 ? Blend50TransparentSpan : CopySpanTransparent, surface->Pixels(), clip,
                       surface->width, surface->height, sx, sy, bits, screenWidth, screenHeight);
}
