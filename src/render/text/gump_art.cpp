// Gump art: decoding rows of run-length records inside their bounds, and the drawers built on it.
#include "render/text/gump_art.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "assets/legacy/animation_manager.h"
#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "render/colors.h"
#include "render/text/surface.h"
#include "render/text/surface_internal.h"

namespace {

constexpr size_t kHeaderBytes = 8;
constexpr size_t kWordBytes = 4;
// No window is near this size, and the windows made from an art size their surfaces by its claimed size:
// a short record claiming 65535 x 65535 would ask for gigabytes.
constexpr uint32_t kMaxDimension = kMaxGumpArtSide;
constexpr uint16_t kDrawnMark = 0x8000;

uint32_t ReadU32(const uint8_t* p) {
    uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;  // little-endian host
}

/// The decoding buffer: one per thread, grown to the widest piece of a row asked for.
uint16_t* RowBuffer(size_t count) {
    thread_local std::vector<uint16_t> buffer(1024);
    if (buffer.size() < count) buffer.resize(count);
    return buffer.data();
}

/// The image once its width and height are known: valid when both fit and the row table lies inside.
GumpArtImage MakeImage(const uint8_t* rows, size_t length, uint32_t width, uint32_t height) {
    if (rows == nullptr || width > kMaxDimension || height > kMaxDimension) return {};
    if (length / kWordBytes < height) return {};
    return GumpArtImage{rows, length, static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

// The decoded images of the numbered drawers: a gump's whole image decoded once and kept while its record
// stays what it was (same pointer, length and data-file generation), so that drawing a window is a copy.
// Images above a size are not kept, and the least recently used go when the budget is spent. The drawers
// pass the same pixels to the same spans either way.
constexpr size_t kKeptImagePixels = size_t{1} << 20;
constexpr size_t kKeptPixelBudget = size_t{8} << 20;

struct DecodedImage {
    const uint8_t* rows = nullptr;
    size_t length = 0;
    uint32_t generation = 0;
    uint64_t lastUse = 0;
    std::vector<uint16_t> pixels;
};
std::unordered_map<int32_t, DecodedImage> g_decoded;
size_t g_decodedPixels = 0;
uint64_t g_useClock = 0;

void EvictDecodedImages(int32_t keep) {
    while (g_decodedPixels > kKeptPixelBudget) {
        auto oldest = g_decoded.end();
        for (auto it = g_decoded.begin(); it != g_decoded.end(); ++it) {
            if (it->first != keep && (oldest == g_decoded.end() || it->second.lastUse < oldest->second.lastUse)) oldest = it;
        }
        if (oldest == g_decoded.end()) return;
        g_decodedPixels -= oldest->second.pixels.size();
        g_decoded.erase(oldest);
    }
}

/// The whole decoded image of a gump number, or null when it is not kept (too large).
const uint16_t* DecodedPixels(int32_t gumpNumber, const GumpArtImage& image) {
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    if (count == 0 || count > kKeptImagePixels) return nullptr;
    const uint32_t generation = GetDataRecordGeneration();
    DecodedImage& kept = g_decoded[gumpNumber];
    kept.lastUse = ++g_useClock;
    if (kept.rows == image.rows && kept.length == image.length && kept.generation == generation &&
        kept.pixels.size() == count) {
        return kept.pixels.data();
    }
    g_decodedPixels -= kept.pixels.size();
    kept.rows = image.rows;
    kept.length = image.length;
    kept.generation = generation;
    kept.pixels.assign(count, 0);
    for (int row = 0; row < image.height; ++row)
        DecodeGumpArtRow(image, row, 0, image.width, kept.pixels.data() + static_cast<size_t>(row) * image.width);
    g_decodedPixels += count;
    const uint16_t* pixels = kept.pixels.data();
    EvictDecodedImages(gumpNumber);
    return pixels;
}

/// 565 form of the destination pixels whose decoded source pixel is not 0.
void ConvertDrawnTo565(uint16_t* destination, const uint16_t* decoded, int count) {
    for (int i = 0; i < count; ++i) {
        if (decoded[i] != 0) {
            const uint16_t p = destination[i];
            destination[i] = static_cast<uint16_t>(((p & 0xFFE0) << 1) | (p & 0x1F));
        }
    }
}

}  // namespace

GumpArtImage GumpArtImageFromRecord(const uint8_t* record, size_t length) {
    if (record == nullptr || length < kHeaderBytes) return {};
    return MakeImage(record + kHeaderBytes, length - kHeaderBytes, ReadU32(record), ReadU32(record + 4));
}

GumpArtImage GetGumpArtImage(int32_t gumpNumber) {
    const ImageRecordView* view = GetAnimationManager().GetGumpArt(gumpNumber);
    if (view == nullptr || view->record == nullptr) return {};
    return MakeImage(view->record, view->length, view->width, view->height);
}

void DecodeGumpArtRow(const GumpArtImage& image, int row, int first, int end, uint16_t* out, bool markBit15) {
    if (first >= end) return;
    int64_t column = 0;
    if (image.IsValid() && row >= 0 && row < image.height) {
        // The row's runs start at its offset, counted in 4-byte words from the row table.
        const uint64_t start = uint64_t{ReadU32(image.rows + kWordBytes * static_cast<size_t>(row))} * kWordBytes;
        const uint8_t* const recordEnd = image.rows + image.length;
        const uint8_t* run = start < image.length ? image.rows + start : recordEnd;
        // Runs until the row reaches the end asked for (which lies inside the width), or the record ends.
        while (column < end && static_cast<size_t>(recordEnd - run) >= kWordBytes) {
            const uint32_t word = ReadU32(run);
            run += kWordBytes;
            const int32_t runLength = static_cast<int16_t>(word >> 16);
            if (runLength <= 0) continue;
            uint16_t colour = static_cast<uint16_t>(word & 0xFFFF);
            if (markBit15 && colour != 0) colour |= kDrawnMark;
            const int64_t from = std::max<int64_t>(column, first);
            const int64_t to = std::min<int64_t>(column + runLength, end);
            if (from < to) std::fill(out + (from - first), out + (to - first), colour);
            column += runLength;
        }
    }
    // What no run reaches is transparent.
    if (column < end) {
        const int64_t from = std::max<int64_t>(column, first);
        std::fill(out + (from - first), out + (end - first), uint16_t{0});
    }
}

void GetGumpArtSize(int32_t gumpNumber, int* width, int* height) {
    const GumpArtImage image = GetGumpArtImage(gumpNumber);
    if (width != nullptr) *width = image.width;
    if (height != nullptr) *height = image.height;
}

namespace {

/// The clipped drawer, from the decoded image when there is one, else row by row.
void DrawClipped(SpanFunction span, const GumpArtImage& image, const uint16_t* whole, const GumpRect& clip, int x,
                 int y, uint16_t* destination, int destinationWidth, int destinationHeight) {
    if (span == nullptr || destination == nullptr || !image.IsValid()) return;
    const BlitWindow window =
        ClipBlitWindow(x, y, image.width, image.height, clip, destinationWidth, destinationHeight);
    if (window.IsEmpty()) return;
    const int count = window.endColumn - window.firstColumn;
    uint16_t* buffer = whole == nullptr ? RowBuffer(static_cast<size_t>(count)) : nullptr;
    const bool convert = g_use565;
    for (int row = window.firstRow; row <= window.lastRow; ++row) {
        const uint16_t* decoded = buffer;
        if (whole != nullptr) {
            decoded = whole + static_cast<size_t>(row) * image.width + window.firstColumn;
        } else {
            DecodeGumpArtRow(image, row, window.firstColumn, window.endColumn, buffer);
        }
        uint16_t* target = destination + static_cast<ptrdiff_t>(y + row) * destinationWidth + x + window.firstColumn;
        span(target, decoded, count);
        if (convert) ConvertDrawnTo565(target, decoded, count);
    }
}

/// The rectangle copy, from the decoded image when there is one, else row by row.
void CopyRect(SpanFunction span, const GumpArtImage& image, const uint16_t* whole, const GumpRect& sourceRect,
              uint16_t* destination, int destinationPitch, int destinationRows) {
    if (span == nullptr || destination == nullptr || !image.IsValid()) return;
    const GumpRect& r = sourceRect;
    if (r.left < 0 || r.left >= r.right || r.right > image.width) return;
    if (r.top < 0 || r.top > r.bottom - 1 || r.bottom > image.height) return;
    // The rows fit the destination's rows, the pixels of each its pitch.
    const int count = std::min(r.right - r.left, destinationPitch);
    const int rows = std::min(r.bottom - r.top, destinationRows);
    if (count <= 0 || rows <= 0) return;
    uint16_t* buffer = whole == nullptr ? RowBuffer(static_cast<size_t>(count)) : nullptr;
    const bool convert = g_use565;
    for (int i = 0; i < rows; ++i) {
        const uint16_t* decoded = buffer;
        if (whole != nullptr) {
            decoded = whole + static_cast<size_t>(r.top + i) * image.width + r.left;
        } else {
            DecodeGumpArtRow(image, r.top + i, r.left, r.left + count, buffer);
        }
        uint16_t* target = destination + static_cast<ptrdiff_t>(i) * destinationPitch;
        span(target, decoded, count);
        if (convert) ConvertDrawnTo565(target, decoded, count);
    }
}

}  // namespace

void DrawGumpArtImageClipped(SpanFunction span, const GumpArtImage& image, const GumpRect& clip, int x, int y,
                             uint16_t* destination, int destinationWidth, int destinationHeight) {
    DrawClipped(span, image, nullptr, clip, x, y, destination, destinationWidth, destinationHeight);
}

void DrawGumpArt(SpanFunction span, int32_t gumpNumber, int x, int y, uint16_t* destination, int destinationWidth,
                 int destinationHeight) {
    DrawGumpArtClipped(span, gumpNumber, GumpRect{0, 0, destinationWidth, destinationHeight}, x, y, destination,
                       destinationWidth, destinationHeight);
}

void DrawGumpArtClipped(SpanFunction span, int32_t gumpNumber, const GumpRect& clip, int x, int y,
                        uint16_t* destination, int destinationWidth, int destinationHeight) {
    if (span == nullptr || destination == nullptr) return;
    const GumpArtImage image = GetGumpArtImage(gumpNumber);
    if (!image.IsValid()) return;
    DrawClipped(span, image, DecodedPixels(gumpNumber, image), clip, x, y, destination, destinationWidth,
                destinationHeight);
}

void CopyGumpArtImageRect(SpanFunction span, const GumpArtImage& image, const GumpRect& sourceRect,
                          uint16_t* destination, int destinationPitch, int destinationRows) {
    CopyRect(span, image, nullptr, sourceRect, destination, destinationPitch, destinationRows);
}

void CopyGumpArtRect(SpanFunction span, int32_t gumpNumber, const GumpRect& sourceRect, uint16_t* destination,
                     int destinationPitch, int destinationRows) {
    if (span == nullptr || destination == nullptr) return;
    const GumpArtImage image = GetGumpArtImage(gumpNumber);
    if (!image.IsValid()) return;
    CopyRect(span, image, DecodedPixels(gumpNumber, image), sourceRect, destination, destinationPitch,
             destinationRows);
}

uint16_t GetGumpArtImagePixel(const GumpArtImage& image, int x, int y) {
    if (!image.IsValid() || x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
    uint16_t colour = 0;
    DecodeGumpArtRow(image, y, x, x + 1, &colour);
    return colour;
}

uint16_t GetGumpArtPixel(int32_t gumpNumber, int x, int y) {
    const uint16_t colour = GetGumpArtImagePixel(GetGumpArtImage(gumpNumber), x, y);
    if (!g_use565) return colour;
    return static_cast<uint16_t>(((colour & 0x7FE0) << 1) | (colour & 0x1F));
}

void DrawGumpArtImageOriented(SpanFunction span, const GumpArtImage& image, const GumpRect& clip, int x, int y,
                              uint16_t* destination, int destinationWidth, int destinationHeight, int orientation) {
    if (span == nullptr || destination == nullptr || !image.IsValid()) return;
    if (orientation < 0 || orientation >= kOrientationCount) return;
    const bool swapped = orientation == 1 || orientation == 3;
    const int drawnWidth = swapped ? image.height : image.width;
    const int drawnHeight = swapped ? image.width : image.height;
    const BlitWindow window = ClipBlitWindow(x, y, drawnWidth, drawnHeight, clip, destinationWidth, destinationHeight);
    if (window.IsEmpty()) return;
    if (orientation == 0) {
        const int count = window.endColumn - window.firstColumn;
        uint16_t* decoded = RowBuffer(static_cast<size_t>(count));
        for (int row = window.firstRow; row <= window.lastRow; ++row) {
            DecodeGumpArtRow(image, row, window.firstColumn, window.endColumn, decoded, true);
            span(destination + static_cast<ptrdiff_t>(y + row) * destinationWidth + x + window.firstColumn, decoded,
                 count);
        }
        return;
    }
    const SurfaceInternal::SourceRange range =
        SurfaceInternal::TurnedSourceRange(orientation, image.width, image.height, window);
    uint16_t* decoded = RowBuffer(static_cast<size_t>(range.lastColumn - range.firstColumn + 1));
    SurfaceInternal::ForEachTurnedPixel(
        orientation, image.width, image.height, window,
        [&](int row, int firstColumn, int endColumn) {
            DecodeGumpArtRow(image, row, firstColumn, endColumn, decoded, true);
            return static_cast<const uint16_t*>(decoded);
        },
        [&](int drawnRow, int drawnColumn, const uint16_t* pixel) {
            span(destination + static_cast<ptrdiff_t>(y + drawnRow) * destinationWidth + x + drawnColumn, pixel, 1);
        });
}

void DrawGumpArtOriented(SpanFunction span, int32_t gumpNumber, const GumpRect& clip, int x, int y,
                         uint16_t* destination, int destinationWidth, int destinationHeight, int orientation) {
    if (gumpNumber == 0) return;
    int32_t length = 0;
    const uint8_t* record = ReadDataRecord(kGumpArtRow, gumpNumber, &length);
    if (record == nullptr || length <= 0) return;
    DrawGumpArtImageOriented(span, GumpArtImageFromRecord(record, static_cast<size_t>(length)), clip, x, y,
                             destination, destinationWidth, destinationHeight, orientation);
}
