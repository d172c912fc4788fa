// Land tiles: the flat 44 x 44 diamond copied from its art record and the textured triangles of stretched
// land.
#pragma once

#include <array>
#include <cstdint>

#include "render/art.h"
#include "render/dib.h"

// A land record (art ids below 0x4000) holds 1012 pixels of 555 colour in 44 rows: record row k holds
// 2k + 2 pixels for k = 0..21 and 88 - 2k for k = 22..43. Drawn, row k covers `LandTileRows`[k]: row 22
// loses its outer pixels and row 43 is never drawn, so that neighbouring tiles meet without overlap.
// Stretched land (corners at different heights) is drawn as two triangles, each filled from a texture of
// 64 x 64 (size class 0) or 128 x 128 (class 1) texels with a light level per corner. Everything is drawn
// into the draw target in view coordinates, cut to a clip rectangle. Main thread only.

inline constexpr int kLandTileSize = 44;

/// The flat-land switch: land drawn and measured flat at altitude 0. No key, option or message of the
/// client sets it, so it stays off and land keeps its heights; the height queries still ask it.
inline bool IsFlatLandOn() { return false; }

struct LandTileRow {
    int32_t start = 0;   ///< first column
    int32_t width = 0;   ///< pixels drawn
    int32_t end = 0;     ///< start + width
    int32_t offset = 0;  ///< the row's first pixel in the record
};
/// The 44 rows of the flat drawers, fixed at compile time.
extern const std::array<LandTileRow, kLandTileSize> LandTileRows;

/// The land record of an id, or land 0's when the id has none (or one too short to hold the diamond);
/// null when neither exists.
const uint8_t* GetLandArtImage(int32_t landId);

/// The diamond of a land id with its 44 x 44 box's top-left corner at (x, y), cut to the clip.
void DrawLandTile(int32_t landId, int32_t x, int32_t y, const ClipRect& clip);
/// The same, every pixel through `GreyTable`.
void DrawLandTileRemapped(int32_t landId, int32_t x, int32_t y, const ClipRect& clip);
/// The diamond of a land record the caller holds (at least 1012 pixels), plain or greyed.
void DrawLandRecord(const uint8_t* record, int32_t x, int32_t y, const ClipRect& clip, bool greyed);

/// One corner of a triangle of stretched land: its view position, the tile corner it stands for (1 top,
/// 2 right, 3 bottom, 4 left: it picks the texture coordinates) and its light, a shade-table row (0
/// brightest, 31 darkest).
struct TriangleVertex {
    int32_t x = 0;
    int32_t y = 0;
    int32_t corner = 0;
    int32_t light = 0;
};

/// Texture size classes: 64 << class texels square.
inline constexpr int kTextureClassSmall = 0;
inline constexpr int kTextureClassLarge = 1;
/// The size class of a texture record by its byte length; -1 for any length but the two sizes.
int TextureSizeClass(int32_t byteLength);

/// Fills a triangle from a texture of the size class, texture coordinates and light interpolated from
/// the corners in 12-bit fixed point. Rows run from the top vertex's row to the bottom vertex's, both
/// included; each row runs from its left edge's pixel up to, not including, its right edge's pixel, so
/// triangles that share an edge in a mesh leave no gap between them and do not overlap on it.
void DrawTexturedTriangle(const uint16_t* texture, int sizeClass, const TriangleVertex vertices[3],
                          const ClipRect& clip);
/// The same with each texel taken through `GreyTable` first; each row includes its right end pixel.
void DrawTexturedTriangleGrey(const uint16_t* texture, int sizeClass, const TriangleVertex vertices[3],
                              const ClipRect& clip);

// The client never calls these two: the world draws its slopes with the colour and grey fillers above.
/// The colour filler with each row's right end pixel included.
void DrawTexturedTriangleInclusive(const uint16_t* texture, int sizeClass, const TriangleVertex vertices[3],
                                   const ClipRect& clip);
/// Fills the triangle with light alone: the texture is not read (it may be null), each pixel is the grey
/// whose channels are all 31 through the shade row of its light; rows leave out their right end pixel.
void DrawLitTriangleGrey(const uint16_t* texture, int sizeClass, const TriangleVertex vertices[3],
                         const ClipRect& clip);

/// The row kernels the triangle fillers choose from, widest first: u and v stepped together in one word and
/// eight pixels shaded at a time (AVX-512 and BMI2), eight 32-bit lanes (AVX2), one pixel at a time. The
/// fillers use the widest the processor runs; every kernel draws the same pixels.
enum class TriangleKernel { Packed, Eights, Pixels };
bool ProcessorRunsTriangleKernel(TriangleKernel kernel);
/// Makes the fillers use a kernel the processor runs; false, and no change, for another. Serves tests: they
/// compare the kernels; the client keeps the widest.
bool SetTriangleKernel(TriangleKernel kernel);
/// The world's call: a texture record as read from the texture file (its length decides the size class;
/// any other length draws nothing), greyed or lit. While a draw batch is open it is held (see
/// `BeginDrawBatch`): the record must stay where it is until the batch ends.
void DrawTexturedTriangle(const uint8_t* texture, int32_t textureLength, const TriangleVertex vertices[3],
                          const ClipRect& clip, bool greyed);
/// A trace of the world's triangle calls (null normally). Serves tests: they see the vertices the world
/// hands in.
using TexturedTriangleTrace = void (*)(const TriangleVertex vertices[3], int32_t textureLength, bool greyed);
void SetTexturedTriangleTrace(TexturedTriangleTrace trace);
