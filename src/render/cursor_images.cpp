// Hot-spot scan and picture building of the cursor art, reading only inside each record.
#include "render/cursor_images.h"

#include <algorithm>
#include <cstring>

#include "render/hues/hues.h"
#include "render/spans.h"

namespace {

constexpr size_t kArtHeaderBytes = 8;

/// The art record's words, read only inside the record.
class ArtWords {
public:
    explicit ArtWords(const ArtImage& art) : art_(art) {}

    /// The u16 at a byte offset; false past the record.
    bool Read(size_t offset, uint16_t& value) const {
        if (offset > art_.size || art_.size - offset < 2) return false;
        value = static_cast<uint16_t>(art_.data[offset] | art_.data[offset + 1] << 8);
        return true;
    }
    /// The byte offset of row y's first run; false when its row start lies outside the record.
    bool FirstRun(int y, size_t& offset) const {
        uint16_t start = 0;
        if (!Read(kArtHeaderBytes + 2 * static_cast<size_t>(y), start)) return false;
        offset = kArtHeaderBytes + 2 * static_cast<size_t>(art_.Height()) + 2 * static_cast<size_t>(start);
        return true;
    }

private:
    const ArtImage& art_;
};

}  // namespace

CursorHotSpot FindCursorHotSpot(const ArtImage& art) {
    CursorHotSpot spot;
    if (!art.IsValid()) return spot;
    const ArtWords words(art);
    const int height = art.Height();
    // x: along the first run of the top row.
    size_t run = 0;
    uint16_t count = 0;
    if (height > 0 && words.FirstRun(0, run) && words.Read(run + 2, count)) {
        for (int j = 0; j < count; ++j) {
            uint16_t pixel = 0;
            if (!words.Read(run + 4 + 2 * static_cast<size_t>(j), pixel)) break;
            if (pixel == kHotSpotMarker) {
                spot.x = j;
                break;
            }
        }
    }
    // y: the first row whose first run starts with the marker.
    for (int j = 0; j < height; ++j) {
        uint16_t pixel = 0;
        if (!words.FirstRun(j, run) || !words.Read(run + 2, count) || count == 0) continue;
        if (words.Read(run + 4, pixel) && pixel == kHotSpotMarker) {
            spot.y = j;
            break;
        }
    }
    return spot;
}

CursorImage BuildCursorImage(const ArtImage& art) {
    CursorImage image;
    if (!art.IsValid()) return image;
    image.width = std::min(art.Width() & ~1, kCursorPictureLimit);
    image.height = std::min(art.Height(), kCursorPictureLimit);
    if (image.width <= 0 || image.height <= 0) return CursorImage{};
    image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
    uint16_t* const savedBits = GetDrawTargetBits();
    const int savedPitch = GetDrawTargetPitch();
    SetDrawTarget(image.pixels.data(), image.width);
    DrawArtImageClipped(CopySpan, art, ClipRect{1, 1, image.width - 1, image.height}, 0, 0);
    SetDrawTarget(savedBits, savedPitch);
    return image;
}

void TintCursorImage(CursorImage& image, uint16_t colour) {
    const int red = (colour >> 10) & 31;
    const int green = (colour >> 5) & 31;
    const int blue = colour & 31;
    for (uint16_t& p : image.pixels) {
        if (p == 0) continue;
        const int level = (p >> 10) & 31;
        p = static_cast<uint16_t>(((level * red) >> 5) << 10 | ((level * green) >> 5) << 5 | ((level * blue) >> 5));
    }
}

void HueCursorImage(CursorImage& image, int hueIndex) {
    for (uint16_t& p : image.pixels) {
        if (p == 0) continue;
        const int level = std::max(1, (p >> 10) & 31);
        p = GetHueColor(hueIndex, level);
    }
}
