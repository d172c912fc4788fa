// Drawing of statics, items and placement ghosts: hue, mode, span and the art drawers.
#include "world/object_draw.h"

#include "render/art.h"
#include "render/circle_trans.h"
#include "render/frame_drawing.h"
#include "render/land.h"
#include "render/render_options.h"
#include "world/cut_away.h"
#include "world/graphic_classes.h"
#include "world/item.h"
#include "world/picking.h"
#include "world/player.h"
#include "world/preview_object.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_object.h"
#include "world/world_options.h"

namespace {

constexpr uint64_t kModeHued = 0x2;
constexpr uint64_t kModeTranslucent = 0x8;
constexpr uint64_t kModeBloodCensored = 0x10;
constexpr uint64_t kModeBloodOmitted = 0x20;
constexpr uint64_t kModeFoliage = 0x20000;
constexpr uint64_t kModePartialHue = 0x40000;
constexpr uint64_t kModeNotDrawn = 0x4;
constexpr uint64_t kModeTileBits = kModeTranslucent | kModeFoliage | kModePartialHue;
/// Tile flag bit 33: the graphic is never drawn.
constexpr uint64_t kTileFlagBit33 = uint64_t{1} << 33;
constexpr uint16_t kLastDrawnHue = 60000;
constexpr int kHighlightHueIndex = 53;
constexpr uint16_t kHueNumberMask = 0x3FFF;
constexpr int32_t kPileOffset = 5;
constexpr uint8_t kStatusGreyed = 0x80;

bool IsPlayerGhost() { return g_player != nullptr && g_player->IsGhost(); }

/// The drawing mode, with the blood lists' answers for the state's tile graphic given.
uint64_t DrawModeOf(const ObjDrawState& state, bool listed, bool shortListed) {
    uint64_t mode = state.tileFlags & kModeTileBits;
    if (state.grey || state.designPiece) mode = 0;
    if (state.hue > 0 || state.highlighted) mode |= kModeHued;
    if (state.hue == 0 && listed) {
        if (CensorBlood) mode = kModeBloodCensored;
        if (OmitBlood) mode = shortListed ? kModeBloodCensored : kModeBloodOmitted;
    }
    return mode | state.drawFlags;
}

}  // namespace

uint64_t ComputeObjDrawMode(const ObjDrawState& state) {
    const bool listed = state.hue == 0 && IsListedGraphicNumber(state.tileGraphic);
    return DrawModeOf(state, listed, listed && IsShortListedGraphic(state.tileGraphic));
}

SpanFunction SpanForDrawMode(uint64_t mode) {
    switch (mode) {
        case kModeHued:
        case kModeFoliage | kModeHued:
            return HueTransparentSpan;
        case kModeTranslucent:
        case kModePartialHue | kModeTranslucent:
            return Blend75TransparentSpan;
        case kModeTranslucent | kModeHued:
            return HueBlend75TransparentSpan;
        case kModeBloodCensored:
            return BloodCensorSpan;
        case kModeBloodOmitted:
            return nullptr;
        case kModeFoliage | kModeTranslucent:
        case kModeFoliage | kModePartialHue | kModeTranslucent:
            return Blend25Span;
        case kModePartialHue | kModeHued:
        case kModeFoliage | kModePartialHue | kModeHued:
            return PartialHueTransparentSpan;
        case kModePartialHue | kModeTranslucent | kModeHued:
            return PartialHueBlend75TransparentSpan;
        default:
            return CopySpanTransparent;
    }
}

bool IsFaintDrawMode(uint64_t mode) {
    return mode == (kModeFoliage | kModeTranslucent) ||
           mode == (kModeFoliage | kModePartialHue | kModeTranslucent);
}

bool IsOutOfUpdateRange(const CDrawItem& item) { return ColorOutOfRange && !item.IsInUpdateRange(); }

void CObj::Draw(const ClipRect& clip) {
    // The graphic's own answers come kept (see `GraphicAnswers`); the rules below go cheapest first, and
    // each early return draws nothing, so their order changes no pixel.
    const GraphicAnswers& answers = KeptDrawAnswers();
    // Some graphics are never drawn, and hidden tiles are not drawn.
    if (IsNoDrawUnder(answers.noDraw)) return;
    const uint64_t flags = answers.artFlags;
    if ((flags & (kTileFlagHiddenTile | kTileFlagBit33)) != 0) return;
    const ArtImage art = answers.Art();
    const bool pile = answers.pile;
    const bool listed = answers.listed;
    const bool shortListed = answers.shortListed;
    const bool dynamic = answers.dynamic;
    // The hue; a piece of a house design takes its component state instead.
    uint16_t hue = NormalizeHue(drawHue);
    bool designPiece = false;
    if (const int32_t state = GetDesignComponentState(*this); state != -1) {
        hue = static_cast<uint16_t>(state);
        designPiece = true;
    }
    // Greyed: a dynamic object with the greyed status, or everything while the player is a ghost.
    const bool grey =
        (dynamic && (static_cast<const CItem*>(this)->statusFlags & kStatusGreyed) != 0) || IsPlayerGhost();
    // Translucent foliage loses its hue. The screen position.
    if ((flags & kTileFlagTranslucent) != 0 && (flags & kTileFlagFoliage) != 0) hue = 0;
    const int32_t left = screenRect.left - ViewCorner.x;
    const int32_t top = screenRect.top - ViewCorner.y;
    // Without art the first land tile stands in.
    if (!art.IsValid()) {
        if (grey)
            DrawLandTileRemapped(0, left, top, clip);
        else
            DrawLandTile(0, left, top, clip);
        return;
    }
    // Hues past the last drawn one are not drawn.
    if (hue > kLastDrawnHue) return;
    // Clipping is needed when the picture crosses the clip or shows as a pile.
    const bool clipped = IsRectOutsideClip(*this, clip) || pile;
    // Out of range or greyed: the out-of-range hue.
    if (IsOutOfUpdateRange(*this) || grey) hue = kOutOfRangeHue;
    // The hovered object and the current target are highlighted.
    const bool highlighted =
        GetHoverObject() == this || (dynamic && GetCurrentTargetSerial() != 0 &&
                                     static_cast<const CItem*>(this)->serial == GetCurrentTargetSerial());
    SetSpanHueIndex(highlighted ? kHighlightHueIndex : (hue & kHueNumberMask) - 1);
    // The drawing mode from the tile flags, hue and state.
    ObjDrawState state;
    state.tileFlags = flags;
    state.hue = hue;
    state.grey = grey;
    state.designPiece = designPiece;
    state.highlighted = highlighted;
    state.tileGraphic = TileGraphic();
    state.drawFlags = drawFlags;
    const uint64_t mode = DrawModeOf(state, listed, shortListed);
    if ((mode & kModeNotDrawn) != 0) return;
    // The span function of that mode.
    const SpanFunction span = SpanForDrawMode(mode);
    if (span == nullptr) return;
    // Through the circle of transparency, clipped, or whole; a pile twice, the copy offset.
    const WorldBoundary& boundary = GetWorldBoundary();
    const bool insideDesign = boundary.isPlayerInsideDesign();
    if (!insideDesign && UseCircleTrans && !IsFaintDrawMode(mode) && IsInTransparencyCircle(*this)) {
        DrawArtThroughTransparencyCircle(span, art, clip, left, top);
        if (pile) DrawArtThroughTransparencyCircle(span, art, clip, left + kPileOffset, top + kPileOffset);
    } else if (clipped) {
        DrawArtImageClipped(span, art, clip, left, top);
        if (pile) DrawArtImageClipped(span, art, clip, left + kPileOffset, top + kPileOffset);
    } else {
        DrawArtImage(span, art, left, top);
    }
}

void CPreviewObj::Draw(const ClipRect& clip) {
    // The ghost's tile data says translucent (or nothing at all) for the length of the draw.
    const uint32_t drawn = static_cast<uint32_t>(artGraphic + increment);
    const uint32_t tiled = static_cast<uint32_t>(TileGraphic());
    const uint64_t drawnFlags = GetItemTileDataFlags(drawn);
    const uint64_t tiledFlags = GetItemTileDataFlags(tiled);
    const auto replaced = [&](uint64_t flags) { return ghostByte != 0 ? flags | kTileFlagTranslucent : 0; };
    SetItemTileDataFlags(tiled, replaced(tiledFlags));
    SetItemTileDataFlags(drawn, replaced(drawnFlags));
    CObj::Draw(clip);
    SetItemTileDataFlags(drawn, drawnFlags);
    SetItemTileDataFlags(tiled, tiledFlags);
}
