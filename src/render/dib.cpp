// Stand-alone 16-bit images: making, copying and freeing them, and images made from art records.
#include "render/dib.h"

#include <algorithm>

#include "render/art.h"
#include "render/colors.h"
#include "render/display_tables.h"
#include "render/spans.h"

namespace {

// Large enough for any screen; keeps width x height far from overflowing.
constexpr int kMaxDibSide = 16384;
constexpr int kItemArtBase = 0x4000;
constexpr uint16_t kWhite555 = 0x7FFF;
constexpr uint16_t kWhite565 = 0xFFFF;

/// The rectangle of a copy after clipping it to the target and to the image; false when nothing is left.
bool ClipCopy(const PixelTarget& target, const Dib16& dib, int& x, int& y, int& width, int& height, int& sourceX,
              int& sourceY) {
    // A pitch below the width would make one row's writable columns run into the next, so such a
    // target takes no pixels.
    if (target.pixels == nullptr || target.pitch < target.width) return false;
    // Moves both origins forward by the larger overhang so that source and target stay aligned: x
    // = -3, sourceX = -5, width 20 gives a cut of 5, hence x = 2, sourceX = 0, width 15.
    auto clipStart = [&](int& dst, int& src, int& extent) {
        const int cut = std::max({0, -dst, -src});
        dst += cut;
        src += cut;
        extent -= cut;
    };
    clipStart(x, sourceX, width);
    clipStart(y, sourceY, height);
    // Runs after the starts are clipped, because the room left on the right and below depends on
    // the final origins. An origin past either edge gives a negative extent, which the return
    // value reports as empty.
    width = std::min({width, target.width - x, dib.width - sourceX});
    height = std::min({height, target.height - y, dib.height - sourceY});
    return width > 0 && height > 0;
}

// Shared loop of both copies; `combine` turns a source pixel into the stored one. The rectangle
// parameters are by value, so `ClipCopy` can rewrite them in place without touching the caller's.
template <typename Combine>
void Blit(const PixelTarget& target, int x, int y, int width, int height, const Dib16* dib, int sourceX, int sourceY,
          Combine combine) {
    if (dib == nullptr || !ClipCopy(target, *dib, x, y, width, height, sourceX, sourceY)) return;
    for (int row = 0; row < height; ++row) {
        uint16_t* dst = target.pixels + static_cast<size_t>(y + row) * target.pitch + x;
        const uint16_t* src = dib->pixels.data() + static_cast<size_t>(sourceY + row) * dib->width + sourceX;
        for (int column = 0; column < width; ++column) dst[column] = combine(src[column]);
    }
}

constexpr size_t kLandRecordBytes = 2048;

// 44 stays 44, 45 becomes 48.
int RoundUpTo4(int value) { return (value + 3) & ~3; }

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

/// Makes the image of the requested kind, cleared.
void AllocateArtImage(ArtDib& art, int width, int height, bool asDib) {
    art.width = width;
    art.height = height;
    if (asDib) {
        // `pixels` points into the heap buffer of `dib` or `block`, and moving an `ArtDib` keeps
        // that buffer, so the pointer survives the return to the caller. Resizing either vector
        // would break it. A refused size leaves it null.
        art.dib = CreateDib16(width, height, &art.pixels);
    } else {
        art.block.assign(static_cast<size_t>(width) * height, 0);
        art.pixels = art.block.data();
    }
}

void MakeLandImage(ArtDib& art, int landId, bool asDib) {
    // A land record holds 1024 pixels (2048 bytes); a shorter one counts as missing.
    const auto landRecord = [](int id) -> const uint8_t* {
        const uint8_t* record = GetArtImage(id);
        return record != nullptr && GetArtRecordLength(record) >= kLandRecordBytes ? record : nullptr;
    };
    // An id outside 0..0x3FFF skips the lookup, since item records start at 0x4000, and takes
    // record 0 like a missing tile.
    const uint8_t* record = (landId >= 0 && landId < kItemArtBase) ? landRecord(landId) : nullptr;
    if (record == nullptr) record = landRecord(0);
    AllocateArtImage(art, kLandArtSize, kLandArtSize, asDib);
    // `record` may still be null here; the unpacker then only clears the image.
    if (art.pixels != nullptr) UnpackLandArt(record, art.pixels, art.width);
}

}  // namespace

DibHandle CreateDib16(int width, int height, uint16_t** bits) {
    if (bits != nullptr) *bits = nullptr;
    if (width <= 0 || height <= 0 || width > kMaxDibSide || height > kMaxDibSide) return nullptr;
    auto dib = std::make_unique<Dib16>();
    dib->width = width;
    dib->height = height;
    // Kept per image, so a later inversion uses the masks the image was made with even if the
    // global flag has changed.
    dib->is565 = g_use565;
    dib->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    if (bits != nullptr) *bits = dib->pixels.data();
    return dib;
}

void DeleteDib(DibHandle& dib) { dib.reset(); }

void BlitDibToDC(const PixelTarget& target, int x, int y, int width, int height, const Dib16* dib, int sourceX,
                 int sourceY) {
    Blit(target, x, y, width, height, dib, sourceX, sourceY, [](uint16_t s) { return s; });
}

void BlitDibToDCInverted(const PixelTarget& target, int x, int y, int width, int height, const Dib16* dib,
                         int sourceX, int sourceY) {
    // Needed before `Blit` makes its own null check, because the white value is read from the
    // image.
    if (dib == nullptr) return;
    const uint16_t white = dib->is565 ? kWhite565 : kWhite555;
    Blit(target, x, y, width, height, dib, sourceX, sourceY,
         [white](uint16_t s) { return static_cast<uint16_t>(white ^ s); });
}

// Reads 1012 words (2024 bytes) without knowing the record's length, so the caller must make sure
// they are there.
void UnpackLandArt(const uint8_t* record, uint16_t* image, int pitch) {
    if (image == nullptr || pitch < kLandArtSize) return;
    for (int row = 0; row < kLandArtSize; ++row) std::fill_n(image + static_cast<size_t>(row) * pitch, kLandArtSize, 0);
    if (record == nullptr) return;
    // Runs on across rows, as the record holds no padding: 506 pixels for rows 0-21, 44 for row 22
    // and 462 for rows 23-43.
    size_t next = 0;  // pixel index into the record
    for (int k = 0; k < kLandArtSize; ++k) {
        int column = 0;
        int count = 0;
        // Row 0 starts at column 21 with 2 pixels, rows 21 and 22 are both full, and row 43 is
        // back at column 21 with 2.
        if (k <= 21) {
            column = 21 - k;
            count = 2 * k + 2;
        } else if (k == 22) {
            column = 0;
            count = kLandArtSize;
        } else {
            column = k - 22;
            count = 88 - 2 * k;
        }
        uint16_t* dst = image + static_cast<size_t>(k) * pitch + column;
        for (int i = 0; i < count; ++i, ++next) dst[i] = ReadU16(record + 2 * next);
    }
}

ArtDib CreateDibFromArt(int artId, bool grey, bool land, bool asDib) {
    ArtDib art;
    const uint8_t* item = land ? nullptr : GetArtImage(artId + kItemArtBase);
    if (item != nullptr) {
        const int imageWidth = ReadU16(item + 4);
        // The added columns on the right lie outside the art and keep the 0 of the cleared image.
        const int width = asDib ? RoundUpTo4(imageWidth) : imageWidth;
        AllocateArtImage(art, width, ReadU16(item + 6), asDib);
        if (art.pixels == nullptr) return ArtDib{};
        SetDrawTarget(art.pixels, art.width);
        DrawArtImage(CopySpan, item, 0, 0);
    } else {
        MakeLandImage(art, land ? artId : 0, asDib);
        if (art.pixels == nullptr) return ArtDib{};
    }

    const size_t count = static_cast<size_t>(art.width) * art.height;
    // Must come before the 565 conversion: the table is indexed by 555 colours, and the mask drops
    // bit 15 to stay inside its 32768 entries.
    if (grey)
        for (size_t i = 0; i < count; ++i) art.pixels[i] = GreyTable[art.pixels[i] & 0x7FFF];
    if (g_use565)
        for (size_t i = 0; i < count; ++i) art.pixels[i] = ConvertColor555To565(art.pixels[i]);
    return art;
}
