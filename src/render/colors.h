// Pixel formats and the colour functions the whole renderer shares: 555 and 565 words, shifts and masks.
#pragma once

#include <cstddef>
#include <cstdint>

// Art, hues, blend tables and all drawing arithmetic use 555 colour: red in bits 10-14, green 5-9,
// blue 0-4, bit 15 ignored. The back buffer holds 565 words instead (red 11-15, green 5-10, blue 0-4)
// while the 565 flag is on; drawing code then converts at its final store.

/// The channel shifts every conversion reads (red 10, green 5).
extern int g_redShift;
extern int g_greenShift;
/// Blend masks, set together with the shifts: each channel's lowest bit cleared (for halving), its two
/// lowest bits cleared (for quartering), and the first shifted right by one.
extern uint16_t g_blendMaskHalf;
extern uint16_t g_blendMaskQuarter;
extern uint16_t g_blendMaskHalfShifted;
/// The 565 flag: the back buffer stores 565 words.
extern bool g_use565;

/// Puts the shifts and blend masks back to the 15-bit set.
void ResetPixelFormatConstants();
/// What the configuration's `use565` key does: the 15-bit constants, then the flag from the key's value.
void SetUse565(bool on);

/// (r >> 3) at the red shift, (g >> 3) at the green shift and b >> 3, or-ed; channels 0-255.
uint16_t MakeColor(int r, int g, int b);
// The client never calls these two: it hands no colour to the system's own drawing.
/// A 555 colour as a 32-bit colour value: red x 8 in bits 0-7, green x 8 in 8-15, blue x 8 in 16-23.
uint32_t ColorToColorRef(uint16_t color);
/// The inverse: the top five bits of each 8-bit channel placed at the shifts (blue at bit 0).
uint16_t ColorRefToColor(uint32_t colorRef);

/// 555 to 565: ((v >> 5) << 6) | (v & 0x1F); the lowest green bit is always 0.
inline uint16_t ConvertColor555To565(uint16_t v) {
    return static_cast<uint16_t>(((v >> 5) << 6) | (v & 0x1F));
}
/// 565 to 555, the way a 555 display shows a 565 word: the lowest green bit is dropped.
inline uint16_t ConvertColor565To555(uint16_t v) {
    return static_cast<uint16_t>(((v >> 6) << 5) | (v & 0x1F));
}

/// Copies count pixels. When the target is not 4-byte aligned the first pixel goes alone so that the rest
/// moves in 32-bit words; a last odd pixel goes alone. Target and source must not overlap.
void CopyPixels(uint16_t* target, const uint16_t* source, size_t count);
/// Copies count pixels converting each from 555 to 565, two per 32-bit word, a last odd pixel alone. The
/// client never calls it: the drawers convert what they write themselves, and presentation goes the other
/// way.
void CopyPixels555To565(uint16_t* target, const uint16_t* source, size_t count);
/// Copies count pixels converting each from 565 to 555 (presenting a 565 buffer on a 555 display).
void CopyPixels565To555(uint16_t* target, const uint16_t* source, size_t count);
/// Copies count pixels as one block move.
void CopyPixelsBlock(uint16_t* target, const uint16_t* source, size_t count);

/// Converts the pixels of an item-art image (`ArtImage` layout, `size` bytes) in place from 555 to 565.
/// Rows that share a start offset are converted once. Runs and row starts that would reach past the
/// record stop the walk of their row. False when the header or the row table does not fit.
/// The client never calls it: art records stay 555, and the 565 conversion happens where pixels are stored.
bool ConvertArtImageTo565(uint8_t* image, size_t size);

/// A span with the hue given as an argument: zero source pixels leave the target alone, grey source pixels
/// (three equal channels) take the hue's colour at the pixel's red level, other pixels are copied. The
/// client never calls it: the drawers take the hue from the span hue index (`PartialHueTransparentSpan`).
void PartialHueCopySpan(uint16_t* target, const uint16_t* source, int count, int hueIndex);
