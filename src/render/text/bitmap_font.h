// The bitmap fonts of "fonts.mul": the font table, loading, and the glyph drawer with its shading and hues.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/gump_rect.h"

// "fonts.mul" holds 25 font blocks, fonts 0-24: a present byte (0: the font is absent and its block ends),
// then 224 glyph entries for characters 32-255: u8 width (0: no glyph), u8 height, u8 descent (rows of the
// glyph below the baseline row), then width x height 555 pixels (0 transparent). The table has 26 slots:
// slot 25 is never filled and every number outside 0-24 counts as a missing font.
//
// A file that ends inside a font loses that font and the ones after it (no glyph holds bytes that were not
// read); the fonts before it stay. The table is written only by `InitFonts` and `FreeFonts`; everything
// here runs on the main thread.

inline constexpr int kFontSlots = 26;
inline constexpr int kFontsInFile = 25;
inline constexpr int kGlyphCount = 224;
inline constexpr int kFirstGlyphCharacter = 32;

// `ShadedFonts` (render/render_options.h) shades glyphs row by row, darker toward the bottom.

/// One glyph image: width x height pixels, row after row.
struct GlyphImage {
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<uint16_t> pixels;
};

class CBitmapFont {
public:
    /// Hues change only the glyph pixels whose three channels are equal (grey), not every pixel.
    uint32_t greyOnlyHue = 0;
    std::array<std::unique_ptr<GlyphImage>, kGlyphCount> glyphs;
    std::array<int32_t, kGlyphCount> descents{};

    /// Draws one glyph with its baseline row at y: its bottom row lands on y + descent. The glyph is drawn
    /// whole or not at all horizontally (x < clip.left or x + width - 1 >= clip.right draws nothing) and is
    /// cut to the clip's rows. Hue 0 copies the non-zero pixels; hue h >= 1 colours them with hue h (all of
    /// them, or only the grey ones with the grey-only flag). With `ShadedFonts` the drawer shades itself.
    /// Returns the glyph width, or 0 when nothing was drawn (no glyph, a character below 32, refused by the clip).
    int DrawGlyph(int x, int y, int hue, uint8_t character, uint16_t* destination, int pitch,
                  const GumpRect& clip) const;
    /// Width and height of a character's glyph; 0 without one or outside 32-255.
    int GlyphWidth(int character) const;
    int GlyphHeight(int character) const;
    /// Zeroes the flag, the glyphs and the descents.
    void Clear();
    /// Makes glyph `slot` (character - 32) a width x height copy of the source rectangle at (x, y): 0 becomes
    /// 0x0421 (visible near-black), white 0x7FFF and magenta 0x5415 become transparent 0. The descent stays.
    /// The client never calls it: its glyphs are the ones "fonts.mul" holds.
    void ReplaceGlyph(int slot, int x, int y, int width, int height, const uint16_t* source, int sourcePitch);
    /// The glyph of a character, or null.
    const GlyphImage* Glyph(int character) const;
};

/// Clears the slots, loads "fonts.mul" and sets the grey-only flags of fonts 0-8 to 1, 1, 1, 1, 0, 0, 0, 1, 0.
/// A missing file is a fatal error ("Cannot open 'fonts.mul'."), which ends the program.
void InitFonts();
/// Reads "fonts.mul" through the file manager into the table; false when the file ends inside a font.
bool LoadFonts();
/// Fills the table from the bytes of a fonts file; false when they end before the 25th block.
bool LoadFontsFromBytes(const uint8_t* data, size_t size);
/// Frees every font and clears the slots (exit-time clean-up).
void FreeFonts();

/// The font in a slot; null for an empty slot and for every number outside 0-25.
CBitmapFont* GetBitmapFont(int font);
bool IsFontLoaded(int font);
/// True when the font exists and the character's glyph has a non-zero width.
bool HasGlyph(int font, int character);
/// 0 for a missing font or a character without glyph.
int GetGlyphWidth(int font, int character);
/// 0 for a missing font or a character outside 32-255. The client never calls it: text is measured by
/// line (`MeasureText`), never by the height of one glyph.
int GetGlyphHeight(int font, int character);

/// The drawing calls' report of a missing font: the "Missing Font!" box (caption "Error") the first time a
/// font number is found missing, nothing after that. Numbers outside 0-25 share one report.
void ReportMissingFont(int font);
