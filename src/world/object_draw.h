// Drawing of statics and items: the drawing mode from tile flags, hue and state, and the span it draws with.
#pragma once

#include <cstdint>

#include "render/spans.h"
#include "world/fwd.h"

// A static or item is drawn from its item art through one span function, chosen by a mode built from its
// tile flags (0x8 translucent, 0x20000 foliage, 0x40000 partial hue), its hue, the greyed and design states,
// the blood options and its draw flags. Main thread only.

/// The art id of the neutral item gore graphics show under `CensorFlesh`.
inline constexpr int32_t kCensoredFleshGraphic = 0x2127;
inline constexpr uint16_t kOutOfRangeHue = 995;

/// What decides an object's drawing mode.
struct ObjDrawState {
    uint64_t tileFlags = 0;  ///< of art graphic + increment
    uint16_t hue = 0;        ///< after the translucent-foliage, range and greyed rules
    bool grey = false;
    bool designPiece = false;
    bool highlighted = false;
    int32_t tileGraphic = 0;  ///< graphic + increment, for the blood lists
    uint64_t drawFlags = 0;
};
/// The mode: tile flags & 0x60008 (0 when grey or a design piece), 0x2 when hued or highlighted, the
/// blood rules for an unhued blood graphic (0x10 censored, 0x20 left out), then the draw flags.
/// Serves tests: a draw takes the blood lists' answers kept on its object, this looks them up for the
/// graphic.
uint64_t ComputeObjDrawMode(const ObjDrawState& state);
/// The span of a mode; null draws nothing (0x20, blood left out). Modes not listed copy plainly.
SpanFunction SpanForDrawMode(uint64_t mode);
/// The faint mode (1/4 source over 3/4 target): never drawn through the circle of transparency.
bool IsFaintDrawMode(uint64_t mode);

/// True when the update-range colouring is on and the item lies outside the update range.
bool IsOutOfUpdateRange(const CDrawItem& item);
