// Pixel utilities of the gump framework: a TGA picture read into a gump surface (full-screen pictures of
// the front end), and the two colour operations of the radar: shading by the world's light and scaling
// brightness.
#pragma once

#include <cstdint>
#include <span>

struct GumpSurface;

/// What reading a TGA picture's bytes came to.
enum class TgaResult {
    Loaded,       // the surface holds the picture
    SizeDiffers,  // width or height differ from the surface's: no message
    Invalid,      // not an uncompressed or run-length true-colour picture of 24 or 16 bits
    Truncated,    // the bytes end inside the header or the pixels
};

/// Decodes a TGA picture of exactly the surface's size into it. Accepted: no colour map, image type 2
/// (uncompressed) or 10 (run-length), 24-bit (blue, green, red) or 16-bit pixels, rows stored bottom-up. A
/// run-length packet that would pass the end of its row ends there (the rest of its pixels are dropped).
/// 24-bit black becomes 0; other 24-bit pixels become 555 colours, 1 where that comes out 0; 16-bit pixels
/// are kept; then every 0 pixel becomes the colour (8, 8, 8), so the picture has no transparent pixels.
/// Any result but `Loaded` leaves the surface unchanged. Any width.
TgaResult DecodeTgaIntoSurface(std::span<const uint8_t> bytes, GumpSurface& surface);

// The client never calls it: no window shows a picture file.
/// `LoadTgaIntoGump`: reads the file (through the file manager) into the surface; true on success. A file
/// that does not open, a picture of another size, and a file that ends early give false (the last with an
/// "error: " log line); a picture of another kind also shows the error box "Invalid TGA file." titled
/// "Error".
bool LoadTgaIntoGump(const char* fileName, GumpSurface& surface);

/// `ShadeColor555`: the colour darkened by the world's light level less the personal light level (level 0
/// when negative or when the player is a ghost). On a 565 display the red and green parts come out at the
/// 565 positions.
uint16_t ShadeColor555(uint16_t color);

/// `AdjustColor555`: each 5-bit component times factor / 1000. A factor above 100 is first limited to
/// 31000 / the largest component, so that no component passes 31; a component never goes below 0.
uint16_t AdjustColor555(uint16_t color, int32_t factor);
