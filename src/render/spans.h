// Span functions: how one run of source pixels lands on the target, and the state they read.
#pragma once

#include <cstdint>

// A span function writes one run of a row: `count` pixels from `source` onto `target`. Every art,
// gump-art and glyph drawer moves pixels only through them, which is how hues, blends and tints apply.
// Pixels are 555; a source pixel of 0 is transparent for the spans that say "non-zero" below.
// Spans never fail and allocate nothing. Main thread only.
using SpanFunction = void (*)(uint16_t* target, const uint16_t* source, int count);

// Span state, set by the caller before a draw and kept until changed.

/// The hue the hued spans use: a 0-based hue table index (hue number - 1). An index outside the
/// table (3000 or more, or negative) draws with entry 0.
extern int g_spanHueIndex;
/// The checkerboard phase that `CopySpanCheckerboard` flips on every call; 0 at start. One phase serves
/// every checkerboard copy (the gump framework's stipple and the tooltip's background).
extern uint32_t g_checkerboardPhase;
// The current blend table is `g_currentBlendTable` (render/blend_tables.h).
/// The censored blood colour (555) that `BloodCensorSpan` shades: the `CensoredBloodColor` option, which
/// the configuration sets for the world's blood censoring; 992 by default.
extern int32_t CensoredBloodColor;

/// Sets `g_spanHueIndex`.
void SetSpanHueIndex(int hueIndex);

// In the notes below s is the source pixel, d the target pixel, H(l) the current hue's colour of
// level l (0-31), r(s) and g(s) the red and green channels. "Grey" is a colour whose three channels
// are equal. Blends work per channel through the masks 0x7BDE and 0x739C, then set bit 0 so that a
// blended pixel never becomes 0.

/// d = s.
void CopySpan(uint16_t* target, const uint16_t* source, int count);
/// Non-zero: d = s.
void CopySpanTransparent(uint16_t* target, const uint16_t* source, int count);
/// d = H(r(s)).
void HueSpan(uint16_t* target, const uint16_t* source, int count);
/// d = H(g(s)). The client never calls it: unrotated effect art is hued through the non-zero hue spans,
/// which keep its clear pixels clear and honour partial hues.
void HueSpanByGreen(uint16_t* target, const uint16_t* source, int count);
/// Grey s: d = H(r(s)); other s: d = s.
void PartialHueSpan(uint16_t* target, const uint16_t* source, int count);
/// Non-zero: d = 1 when s = 1, else H(r(s)).
void HueTransparentSpan(uint16_t* target, const uint16_t* source, int count);
/// Non-zero: grey s gives H(r(s)), other s is copied.
void PartialHueTransparentSpan(uint16_t* target, const uint16_t* source, int count);
/// d = s/2 + s/4 + d/4 per channel, then bit 0 set.
void Blend75Span(uint16_t* target, const uint16_t* source, int count);
/// d = d/2 + d/4 + s/4 per channel, then bit 0 set.
void Blend25Span(uint16_t* target, const uint16_t* source, int count);
/// Non-zero: as `Blend75Span`.
void Blend75TransparentSpan(uint16_t* target, const uint16_t* source, int count);
/// Non-zero: d = d/2 + s/2 per channel, then bit 0 set.
void Blend50TransparentSpan(uint16_t* target, const uint16_t* source, int count);
/// As `Blend75Span` with H(r(s)) in place of s. The client never calls it or the partial form below: hued
/// blends go through their non-zero forms.
void HueBlend75Span(uint16_t* target, const uint16_t* source, int count);
/// Grey s: as `HueBlend75Span`; other s: d = s.
void PartialHueBlend75Span(uint16_t* target, const uint16_t* source, int count);
/// Non-zero: as `HueBlend75Span`.
void HueBlend75TransparentSpan(uint16_t* target, const uint16_t* source, int count);
/// Non-zero: as `PartialHueBlend75Span`.
void PartialHueBlend75TransparentSpan(uint16_t* target, const uint16_t* source, int count);
/// d = B[d][s] per channel, B the current blend table.
void BlendSpan(uint16_t* target, const uint16_t* source, int count);
/// c = H(g(s)); d = B[d][c] per channel.
void HueBlendSpan(uint16_t* target, const uint16_t* source, int count);
/// Flips the dither phase; when it was all ones before, copies the non-zero pixels 0, 2, 4 ...,
/// otherwise the non-zero pixels 1, 3, 5 ... The phase alternates per call, not per row.
void CopySpanCheckerboard(uint16_t* target, const uint16_t* source, int count);
/// s with r(s) > g(s) + b(s): d = the censored blood colour shaded by level 31 - r(s); other s: d = s.
void BloodCensorSpan(uint16_t* target, const uint16_t* source, int count);
/// Draws nothing. The client never calls it: a draw that should show nothing is not made.
void NullSpan(uint16_t* target, const uint16_t* source, int count);

// Reversed spans: `source` stands just after the run and is read backwards (d[i] = s[-1 - i]).
// They serve only the mirrored and shadow drawers (render/art.h), which the client never calls.
/// d = s, source read backwards.
void CopySpanReversed(uint16_t* target, const uint16_t* source, int count);
/// d = H(r(s)), source read backwards.
void HueSpanReversed(uint16_t* target, const uint16_t* source, int count);
/// Grey s: d = H(r(s)); other s: d = s; source read backwards.
void PartialHueSpanReversed(uint16_t* target, const uint16_t* source, int count);
/// Non-zero: d = ((d >> 1) & 0x3DEF) | 1, every channel halved.
void ShadowHalveSpan(uint16_t* target, const uint16_t* source, int count);
/// `ShadowHalveSpan` with the source read backwards.
void ShadowHalveSpanReversed(uint16_t* target, const uint16_t* source, int count);
