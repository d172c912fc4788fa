// Item-art images and animation frames: their record layouts, the draw target and every drawer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/spans.h"

// Item art (`ArtImage` record, little-endian): u32 header (unused here), u16 width, u16 height,
// u16 row starts[height] counted in 16-bit words from the end of that table, then per row runs of
// {u16 skip, u16 count, count pixels}; a run with count 0 ends the row. Pixels outside runs are
// transparent. Art ids below 0x4000 are land tiles, item graphic g has art id g + 0x4000.
//
// Animation frames (`RleFrame`): runs of a u32 header (bits 0-11 pixel count n, bits 12-21 signed y
// offset, bits 22-31 signed x offset, both from the frame's anchor) followed by n palette bytes, ended
// by 0x7FFF7FFF. Runs come in ascending y.
//
// Records come from data files and from server art patches, so every drawer reads only inside the
// record's length: a row start, run or frame run that would reach past the end ends its row (art) or
// the frame, and a frame without its end marker simply stops at the record's end.
// Drawers never fail: null or empty records and empty clip rectangles draw nothing. Main thread only.

inline constexpr int kItemArtIdBase = 0x4000;
inline constexpr uint32_t kRleFrameEnd = 0x7FFF7FFF;

/// A rectangle of the draw target: left and top inclusive, right and bottom exclusive.
struct ClipRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

/// An item-art record and its byte length. Built from a pointer alone (as `GetArtImage` returns it) it
/// takes the length that `GetArtImage` recorded for that record, and the art id it was kept for, which lets
/// the clipped drawer walk the record's runs decoded once instead of from its bytes (only while it is still
/// that id's record in the current record generation); an unknown pointer gives an empty image.
struct ArtImage {
    const uint8_t* data = nullptr;
    size_t size = 0;
    int artId = -1;  ///< -1: not known as a kept record

    ArtImage() = default;
    ArtImage(const uint8_t* bytes, size_t length) : data(bytes), size(length) {}
    ArtImage(const uint8_t* record);  // NOLINT: implicit on purpose, see above

    /// True when the record holds at least its 8-byte header.
    bool IsValid() const { return data != nullptr && size >= 8; }
    int Width() const;   ///< 0 for an invalid record
    int Height() const;  ///< 0 for an invalid record
};

/// An animation frame's run data (`RleFrame`) and its byte length.
struct RleFrame {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// Records.

/// The land record for ids below 0x4000, the item-art record otherwise; null when absent. The answer is
/// kept per id and stays valid while the data files' record generation stays (`GetDataRecordGeneration`);
/// a record stored at an odd address comes as an aligned copy. Its length is remembered for `ArtImage`.
const uint8_t* GetArtImage(int artId);
/// The length of a record that `GetArtImage` returned; 0 for any other pointer.
size_t GetArtRecordLength(const uint8_t* record);
/// `GetArtImage` (graphic + 0x4000), the graphic taken as 16 bits.
const uint8_t* GetItemArtImage(int graphic);
/// Width and height of an item-art record (ids 0x4000 and above); 44 x 44 for every other id and for a
/// missing record.
void GetArtSize(int artId, int* width, int* height);
/// The record of the animation index/data pair; null when absent. The client never calls it: the frame
/// readers take their animation records from the data files themselves.
const uint8_t* ReadAnimationRecord(int recordIndex);

/// The pixel at (x, y); 0 for an invalid image, a point outside it, or a point between runs.
uint16_t GetArtImagePixel(const ArtImage& image, int x, int y);

// The draw target: one 16-bit target shared by every drawer here. The world pass points it at the
// ring-adjusted back buffer (pitch W); gumps point it at their surfaces.

void SetDrawTarget(uint16_t* bits, int pitch);
uint16_t* GetDrawTargetBits();
int GetDrawTargetPitch();

// Held drawing. Between `BeginDrawBatch` and `EndDrawBatch` the clipped item-art drawer (for records kept by
// `GetArtImage`, through the copy, hue and blend spans), `DrawLandTile`, `DrawLandTileRemapped` and the
// textured triangle of a texture record hold their draws on the target the batch was begun on, and draw
// them in order at the end, leaving out bands of four target rows that later held draws cover entirely,
// which changes no pixel. Anything else that draws, `SetDrawTarget`, `GetDrawTargetBits` and
// `GetBackBufferBits` draw what is held first. The world pass holds its draws per dirty rectangle.

void BeginDrawBatch();
void EndDrawBatch();
/// Counts since start on the calling thread: draws held, bands of held draws left out as covered, and their
/// rows. Serves tests and the benchmarks: the batch keeps the counts for them alone.
struct DrawBatchStats {
    int64_t held = 0;
    int64_t bandsSkipped = 0;
    int64_t rowsSkipped = 0;
};
DrawBatchStats GetDrawBatchStats();

// Item-art drawers. (x, y) is where the image's top-left corner lands on the target.

/// Every run of every row at (x + run x, y + row) through `span`.
void DrawArtImage(SpanFunction span, const ArtImage& image, int x, int y);
/// The same, cut to the clip per row and per run. The image's last row is drawn as well.
void DrawArtImageClipped(SpanFunction span, const ArtImage& image, const ClipRect& clip, int x, int y);

// The client never calls these four: no item art is drawn mirrored or with a shadow.
/// `DrawArtImage` mirrored left to right: `span` receives the source pointer just after the run and
/// should be one of the reversed spans.
void DrawArtImageMirrored(SpanFunction span, const ArtImage& image, int x, int y);
/// `DrawArtImageClipped` mirrored left to right.
void DrawArtImageClippedMirrored(SpanFunction span, const ArtImage& image, const ClipRect& clip, int x,
                                 int y);
/// A flattened shadow leaning right, halving the target under the image's non-zero pixels; returns the
/// count of shadow rows reached.
int DrawArtShadow(const ArtImage& image, const ClipRect& clip, int x, int y);
/// The same shadow mirrored left to right.
void DrawArtShadowMirrored(const ArtImage& image, const ClipRect& clip, int x, int y);

// Animation frames, drawn into the draw target (during the world pass the ring-adjusted back buffer).
// (x, y) is the frame's anchor in world pixels; the view corner (`ViewCorner`) is taken off, so the anchor
// lands at (x - X0, y - Y0) of the view. The clip, in view coordinates, is mandatory: frames clip per
// pixel and stop at the first run at or below the clip's bottom.

/// Draws a frame through its palette (256 colours, 555). The hue word: number h = hue & 0x3FFF
/// (0 none; h - 1 is the hue index, an index of 3000 or more uses entry 0); 0x8000 alone hues only grey
/// colours; 0x4000 alone shades the target (`ShadeDestPixel`); both shade under grey colours only and
/// write the others.
void DrawRleArt(bool mirror, uint16_t hue, int x, int y, const ClipRect& clip, const uint16_t* palette,
                const RleFrame& frame);
/// Halves the target under a flattened, sheared shadow of the frame (runs of even y offset only).
void DrawRleShadow(bool mirror, int x, int y, const ClipRect& clip, const RleFrame& frame);
/// True when (px, py) lies on a run of the frame anchored at (ax, ay) (both in the same coordinates),
/// whatever the pixel's colour.
bool RleArtHitTest(int px, int py, bool mirror, int ax, int ay, const RleFrame& frame);
/// Darkens the target pixel through shade row max(23 - r(colour), 0), channel by channel.
void ShadeDestPixel(uint16_t* target, uint16_t colour);
/// True for bodies 21, 52, 95, 150, 151 and 221.
bool BodyCastsShadow(int body);

// Small helpers of the art code.

inline uint32_t LowNibble(uint32_t value) { return value & 0xF; }
/// Stores a fine-grained tick count (the processor's counter where it exists). The client never calls it:
/// its timing reads the millisecond clock.
void ReadTimeStampCounter(uint64_t* out);
