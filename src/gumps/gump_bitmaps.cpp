// The TGA reader and the radar's colour operations.
#include "gumps/gump_bitmaps.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/files/file_manager.h"
#include "base/log.h"
#include "gumps/gump_boundary.h"
#include "render/colors.h"
#include "render/light_level.h"
#include "render/shade_table.h"
#include "render/text/surface.h"
#include "world/player.h"

namespace {

constexpr size_t kTgaHeaderBytes = 18;
constexpr uint8_t kTrueColor = 2;
constexpr uint8_t kRunLengthTrueColor = 10;
constexpr const char* kInvalidTgaText = "Invalid TGA file.";
constexpr const char* kInvalidTgaCaption = "Error";

/// A bounded reader of the picture's bytes: every read goes through `Has`, in the subtraction form.
struct TgaReader {
    std::span<const uint8_t> bytes;
    size_t position = 0;

    bool Has(size_t n) const { return n <= bytes.size() - position; }
    uint8_t Byte() { return bytes[position++]; }
    uint16_t U16() {
        const uint16_t low = Byte();
        return static_cast<uint16_t>(low | Byte() << 8);
    }
};

/// One stored pixel as the surface holds it.
uint16_t ReadPixel(TgaReader& reader, int bytesPerPixel) {
    if (bytesPerPixel == 2) return reader.U16();
    const uint8_t blue = reader.Byte();
    const uint8_t green = reader.Byte();
    const uint8_t red = reader.Byte();
    if (red == 0 && green == 0 && blue == 0) return 0;
    const uint16_t color = static_cast<uint16_t>((red >> 3) << g_redShift | (green >> 3) << g_greenShift | blue >> 3);
    // Only black stays 0: the last pass makes 0 the dark grey, and a colour this dark should not move there.
    return color != 0 ? color : 1;
}

/// One row of a run-length picture: packets until the row is full; a packet is cut at the row's end.
bool ReadRunLengthRow(TgaReader& reader, int bytesPerPixel, uint16_t* row, size_t width) {
    for (size_t x = 0; x < width;) {
        if (!reader.Has(1)) return false;
        const uint8_t header = reader.Byte();
        const size_t count = (header & 0x7F) + 1u;
        const size_t kept = std::min(count, width - x);
        if ((header & 0x80) != 0) {
            if (!reader.Has(static_cast<size_t>(bytesPerPixel))) return false;
            const uint16_t pixel = ReadPixel(reader, bytesPerPixel);
            std::fill_n(row + x, kept, pixel);
        } else {
            if (!reader.Has(count * static_cast<size_t>(bytesPerPixel))) return false;
            for (size_t i = 0; i < count; ++i) {
                const uint16_t pixel = ReadPixel(reader, bytesPerPixel);
                if (i < kept) row[x + i] = pixel;
            }
        }
        x += kept;
    }
    return true;
}

bool ReadPlainRow(TgaReader& reader, int bytesPerPixel, uint16_t* row, size_t width) {
    if (!reader.Has(width * static_cast<size_t>(bytesPerPixel))) return false;
    for (size_t x = 0; x < width; ++x) row[x] = ReadPixel(reader, bytesPerPixel);
    return true;
}

/// The most bytes a picture of the surface's size can take: the header, the longest identification and,
/// at worst, a run header and four bytes for every pixel. What lies beyond is never read.
size_t LargestPictureBytes(const GumpSurface& surface) {
    constexpr size_t kLongestId = 255;
    constexpr size_t kWorstBytesPerPixel = 5;
    return kTgaHeaderBytes + kLongestId +
           static_cast<size_t>(surface.width) * static_cast<size_t>(surface.height) * kWorstBytesPerPixel;
}

std::vector<uint8_t> ReadFileStart(std::FILE* file, size_t limit) {
    std::vector<uint8_t> bytes;
    uint8_t chunk[16384];
    while (bytes.size() < limit) {
        const size_t want = std::min(sizeof chunk, limit - bytes.size());
        const size_t got = FileManager::read(chunk, 1, want, file);
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < want) break;
    }
    return bytes;
}

}  // namespace

TgaResult DecodeTgaIntoSurface(std::span<const uint8_t> bytes, GumpSurface& surface) {
    TgaReader reader{bytes};
    if (!reader.Has(kTgaHeaderBytes)) return TgaResult::Truncated;
    const uint8_t idLength = reader.Byte();
    const uint8_t colorMapType = reader.Byte();
    const uint8_t imageType = reader.Byte();
    reader.position = 12;
    const uint16_t width = reader.U16();
    const uint16_t height = reader.U16();
    const uint8_t depth = reader.Byte();
    reader.position = kTgaHeaderBytes;

    if (width != surface.width || height != surface.height) return TgaResult::SizeDiffers;
    if (colorMapType != 0 || (imageType != kTrueColor && imageType != kRunLengthTrueColor) ||
        (depth != 24 && depth != 16)) {
        return TgaResult::Invalid;
    }
    if (!reader.Has(idLength)) return TgaResult::Truncated;
    reader.position += idLength;

    // Decoded aside, so that a picture that ends early leaves the surface as it was.
    const int bytesPerPixel = depth / 8;
    std::vector<uint16_t> pixels(static_cast<size_t>(width) * height);
    for (size_t stored = 0; stored < height; ++stored) {
        uint16_t* row = pixels.data() + (height - 1 - stored) * static_cast<size_t>(width);
        const bool ok = imageType == kTrueColor ? ReadPlainRow(reader, bytesPerPixel, row, width)
                                                : ReadRunLengthRow(reader, bytesPerPixel, row, width);
        if (!ok) return TgaResult::Truncated;
    }
    const uint16_t darkGrey = MakeColor(8, 8, 8);
    std::replace(pixels.begin(), pixels.end(), uint16_t{0}, darkGrey);
    surface.pixels = std::move(pixels);
    return TgaResult::Loaded;
}

bool LoadTgaIntoGump(const char* fileName, GumpSurface& surface) {
    std::FILE* file = fileName != nullptr ? FileManager::open(fileName, "rb") : nullptr;
    if (file == nullptr) return false;
    const std::vector<uint8_t> bytes = ReadFileStart(file, LargestPictureBytes(surface));
    FileManager::close(file);
    switch (DecodeTgaIntoSurface(bytes, surface)) {
    case TgaResult::Loaded:
        return true;
    case TgaResult::SizeDiffers:
        return false;
    case TgaResult::Invalid:
        GetGumpBoundary().showErrorBox(kInvalidTgaText, kInvalidTgaCaption);
        return false;
    case TgaResult::Truncated:
        LogError("the picture '%s' ends early (%zu bytes)", fileName, bytes.size());
        return false;
    }
    return false;
}

uint16_t ShadeColor555(uint16_t color) {
    int32_t level = GetGlobalLightLevel() - GetPersonalLightLevel();
    if (level < 0 || (g_player != nullptr && g_player->IsGhost())) level = 0;
    const auto& row = kShadeTable[static_cast<size_t>(std::min(level, kDarkestLightLevel))];
    const uint16_t red = row[(color >> 10) & 31];
    const uint16_t green = row[(color >> 5) & 31];
    const uint16_t blue = row[color & 31];
    // A 565 display takes the red and green parts one place further up.
    const int up = g_use565 ? 1 : 0;
    return static_cast<uint16_t>(red << (10 + up) | green << (5 + up) | blue);
}

uint16_t AdjustColor555(uint16_t color, int32_t factor) {
    const int32_t red = (color >> 10) & 31;
    const int32_t green = (color >> 5) & 31;
    const int32_t blue = color & 31;
    const int32_t largest = std::max({red, green, blue});
    if (factor > 100 && largest != 0) factor = std::min(factor, 31000 / largest);
    auto scale = [factor](int32_t component) { return std::clamp(component * factor / 1000, 0, 31); };
    return static_cast<uint16_t>(scale(red) << 10 | scale(green) << 5 | scale(blue));
}
