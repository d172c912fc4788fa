// Stand-alone 16-bit images: making, copying and freeing them, and images made from art records.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

/// A 16-bit image of top-down rows of exactly `width` pixels; `is565` tells the masks it was made with
/// (red 0xF800, green 0x07E0, blue 0x001F when set, else 0x7C00, 0x03E0, 0x001F).
struct Dib16 {
    int width = 0;
    int height = 0;
    bool is565 = false;
    std::vector<uint16_t> pixels;
};
using DibHandle = std::unique_ptr<Dib16>;

/// Where a rectangle copy lands: rows of `pitch` pixels, `width` x `height` of them writable.
struct PixelTarget {
    uint16_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

/// A cleared width x height image with the current 565 flag's masks, and its first pixel in `bits`.
/// Null (and `bits` null) for a size that is not positive or too large.
DibHandle CreateDib16(int width, int height, uint16_t** bits);
/// Frees the image; the handle becomes null.
void DeleteDib(DibHandle& dib);

// The client never calls these two: the pointer, the one drawer that copies such images onto the screen,
// reads and writes the screen through the window's own rectangle calls.
/// Copies the image rectangle at (sourceX, sourceY) to (x, y) of the target, width x height pixels,
/// clipped to both; a null image or target copies nothing.
void BlitDibToDC(const PixelTarget& target, int x, int y, int width, int height, const Dib16* dib, int sourceX,
                 int sourceY);
/// The same rectangle made as a fill with white followed by an exclusive-or with the source, so that the
/// target shows the source's inverse.
void BlitDibToDCInverted(const PixelTarget& target, int x, int y, int width, int height, const Dib16* dib,
                         int sourceX, int sourceY);

/// The size of a land tile's image and of its record: 44 rows of a diamond, 1012 pixels in all.
inline constexpr int kLandArtSize = 44;
inline constexpr int kLandRecordPixels = 1012;

/// Clears a 44 x 44 image (rows of `pitch` pixels) and copies the land record's rows into it: row k from
/// column 21 - k with 2k + 2 pixels for k = 0..21, from column 0 with 44 pixels for k = 22, and from column
/// k - 22 with 88 - 2k pixels for k = 23..43. The record is little-endian 555 words; null clears only.
void UnpackLandArt(const uint8_t* record, uint16_t* image, int pitch);

/// A stand-alone image of one art record: a DIB when one was asked for, else a plain block of pixels.
struct ArtDib {
    DibHandle dib;                ///< set when a DIB was asked for
    std::vector<uint16_t> block;  ///< the pixels when no DIB was asked for
    uint16_t* pixels = nullptr;   ///< the image's first pixel, in whichever of the two holds it
    int width = 0;
    int height = 0;
};

/// Item art of graphic `artId` (land flag off; its width raised to a multiple of 4 for a DIB), or land
/// tile `artId` (land flag on); a missing item record is treated as land tile 0, a missing land record as
/// land record 0, and when that is missing too the image is a cleared 44 x 44. With the grey flag every
/// pixel goes through `GreyTable`; then, with the 565 flag on, every pixel is converted to 565.
/// The client never calls it: no window shows an art record as a stand-alone image.
ArtDib CreateDibFromArt(int artId, bool grey, bool land, bool asDib);
