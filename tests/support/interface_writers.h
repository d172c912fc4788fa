// Test fixture writers of the interface's data: gump-art records, item-art records from pixels, "fonts.mul".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace TestSupport {

/// One run of a gump-art row as stored: a 555 colour and a signed 16-bit length (0 and negative allowed).
struct GumpRun {
    uint16_t colour = 0;
    int16_t length = 0;
};

/// A gump-art record: u32 width, u32 height, u32 row offsets (4-byte units from the start of the offset
/// table), then each row's runs as u32 {colour | length << 16}, in row order.
std::string BuildGumpArtRuns(uint32_t width, const std::vector<std::vector<GumpRun>>& rows);
/// A gump-art record from a pixel function, each row cut into runs of equal colour.
std::string BuildGumpArt(int width, int height, const std::function<uint16_t(int x, int y)>& pixelAt);

/// An item-art record from a pixel function: -1 is a gap between runs, any other value (0 included) a pixel
/// of a run. Header u32 (the run bytes), u16 width, u16 height, u16 row starts, runs {skip, count, pixels},
/// each row ended by {0, 0}.
std::string BuildItemArt(int width, int height, const std::function<int(int x, int y)>& pixelAt);

/// A glyph of "fonts.mul": width, height, descent and width x height 555 pixels (0 transparent).
struct GlyphSpec {
    uint8_t width = 0;
    uint8_t height = 0;
    uint8_t descent = 0;
    std::vector<uint16_t> pixels;
};
/// A font block: absent (one 0 byte), or present with 224 glyphs for characters 32-255 (missing entries
/// are written as empty glyphs).
struct FontSpec {
    bool present = false;
    std::vector<GlyphSpec> glyphs;  ///< index = character - 32
};
inline constexpr int kFontFileFonts = 25;
/// The blocks in order (a complete file has 25).
std::string BuildFontsFile(const std::vector<FontSpec>& fonts);
/// A present font whose characters 33-255 are white boxes of a size; the blank is as high and 3 wide, empty.
FontSpec BoxGlyphFont(uint8_t width, uint8_t height);

}  // namespace TestSupport
