// Gump art: the run-length coded images of windows and controls, their size, drawers and pixel test.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/gump_rect.h"
#include "render/spans.h"

// A gump-art record (row 7 of the data-file table, record = gump number; little-endian): u32 width, u32
// height, u32 row offsets[height] counted in 4-byte units from the start of that table, then each row's runs
// of u32 {bits 0-15 colour (555), bits 16-31 length as a signed 16-bit number}. A row's runs are read until
// their lengths add up to the width; a run of length 0 or less adds nothing; colour 0 is transparent for the
// spans that skip it.
//
// Records come from data files, so every read stays inside the record: runs are cut at the width, a row
// whose runs end with the record is transparent for the rest, and a record too short for its row-offset
// table, or claiming a width or height above `kMaxGumpArtSide`, is missing. Rows are decoded only as far as the drawing needs them, into a buffer that grows with
// the widest destination row, so art of any width draws whole.
//
// With the 565 output setting on, the plain drawers convert every destination pixel whose decoded source
// pixel is not 0 after the span call: ((p & 0xFFE0) << 1) | (p & 0x1F). Main thread only.

/// The widest and tallest gump art: larger records are missing.
inline constexpr uint32_t kMaxGumpArtSide = 4096;

/// A gump-art image inside its record: the row-offset table and the bytes from there to the record's end.
struct GumpArtImage {
    const uint8_t* rows = nullptr;
    size_t length = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool IsValid() const { return rows != nullptr; }
};

/// The image of a whole record (header included). Invalid when the record is null or too short for its
/// header and row-offset table, or when its width or height is above `kMaxGumpArtSide`.
GumpArtImage GumpArtImageFromRecord(const uint8_t* record, size_t length);
/// The image of gump number `gumpNumber` through the animation manager; invalid when the record is missing.
GumpArtImage GetGumpArtImage(int32_t gumpNumber);

/// Decodes columns [first, end) of row `row` (0 <= first < end <= width) into out[0 .. end - first):
/// columns no run reaches are 0. With `markBit15`, every non-zero colour gets bit 15.
void DecodeGumpArtRow(const GumpArtImage& image, int row, int first, int end, uint16_t* out,
                      bool markBit15 = false);

// Drawing by gump number. The span function is called as (destination, pointer into the decoded row, count).

/// Width and height of the image; both 0 when the record is missing.
void GetGumpArtSize(int32_t gumpNumber, int* width, int* height);

/// A gump image's width and height as one value; both 0 when the record is missing.
struct GumpArtSize {
    int width = 0;
    int height = 0;
    bool Exists() const { return width > 0 && height > 0; }
};
inline GumpArtSize GumpArtSizeOf(int32_t gumpNumber) {
    GumpArtSize size;
    GetGumpArtSize(gumpNumber, &size.width, &size.height);
    return size;
}
inline int GumpArtWidth(int32_t gumpNumber) { return GumpArtSizeOf(gumpNumber).width; }
inline int GumpArtHeight(int32_t gumpNumber) { return GumpArtSizeOf(gumpNumber).height; }
/// Draws the image with its top-left at (x, y), cut to the destination.
void DrawGumpArt(SpanFunction span, int32_t gumpNumber, int x, int y, uint16_t* destination, int destinationWidth,
                 int destinationHeight);
/// Draws the image cut to the clip rectangle and to the destination.
void DrawGumpArtClipped(SpanFunction span, int32_t gumpNumber, const GumpRect& clip, int x, int y,
                        uint16_t* destination, int destinationWidth, int destinationHeight);
/// Copies the source rectangle of the image (image coordinates) so that its top-left lands on `destination`:
/// nothing unless 0 <= left < right <= width and 0 <= top < bottom <= height. At most `destinationRows` rows
/// are copied and at most `destinationPitch` pixels of each.
void CopyGumpArtRect(SpanFunction span, int32_t gumpNumber, const GumpRect& sourceRect, uint16_t* destination,
                     int destinationPitch, int destinationRows);
/// The colour of pixel (x, y); 0 when the record is missing or the point lies outside the image; in 565
/// form ((c & 0x7FE0) << 1) | (c & 0x1F) with the 565 output setting on.
uint16_t GetGumpArtPixel(int32_t gumpNumber, int x, int y);
/// Draws the image turned (orientation 0-3 as for `BlitSurfaceOriented`), cut like `DrawGumpArtClipped`.
/// Gump number 0 draws nothing; the record is read directly; every non-zero colour is drawn with bit 15 set;
/// no 565 conversion. Orientation 0 passes row pieces, the others single pixels.
void DrawGumpArtOriented(SpanFunction span, int32_t gumpNumber, const GumpRect& clip, int x, int y,
                         uint16_t* destination, int destinationWidth, int destinationHeight, int orientation);

// The same drawers on an image already at hand. The pixel and the turned drawer are what the calls by
// number run; the clipped drawer and the rectangle copy are not, as the client draws and copies gump art by
// number: that pair serves tests and the fuzzer.
void DrawGumpArtImageClipped(SpanFunction span, const GumpArtImage& image, const GumpRect& clip, int x, int y,
                             uint16_t* destination, int destinationWidth, int destinationHeight);
void CopyGumpArtImageRect(SpanFunction span, const GumpArtImage& image, const GumpRect& sourceRect,
                          uint16_t* destination, int destinationPitch, int destinationRows);
/// The colour at (x, y) as stored (no 565 conversion); 0 outside the image or where no run reaches.
uint16_t GetGumpArtImagePixel(const GumpArtImage& image, int x, int y);
void DrawGumpArtImageOriented(SpanFunction span, const GumpArtImage& image, const GumpRect& clip, int x, int y,
                              uint16_t* destination, int destinationWidth, int destinationHeight, int orientation);
