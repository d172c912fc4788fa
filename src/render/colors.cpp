// Pixel formats and the colour functions the whole renderer shares.
#include "render/colors.h"

#include <cstring>
#include <vector>

#include "render/hues/hues.h"

namespace {

// Builds, converts and copies 16-bit pixels. The shifts and masks describe 555 colour and stay
// that way while g_use565 is on; the flag is only stored here, and drawing code decides by it when
// to convert. The pair copies handle two pixels in one 32-bit word and leave a last odd pixel to
// the single-pixel converters. ConvertArtImageTo565 instead rewrites an art image in place,
// walking the runs of each row.
constexpr int kRedShift15 = 10;
constexpr int kGreenShift15 = 5;
constexpr uint16_t kMaskHalf15 = 0x7BDE;
constexpr uint16_t kMaskQuarter15 = 0x739C;
constexpr uint16_t kMaskHalfShifted15 = 0x3DEF;

// Two 555 pixels in one 32-bit word: green and red move up one bit, blue stays.
constexpr uint32_t kPairRedGreen555 = 0x7FE07FE0u;
constexpr uint32_t kPairBlue = 0x001F001Fu;
constexpr uint32_t kPairRedGreen565 = 0xFFC0FFC0u;

// The memcpy allows an address that is not 4-byte aligned: CopyPixels aligns only its target, so
// the source may still lie between words.
uint32_t LoadWord(const uint16_t* pixels) {
    uint32_t word;
    std::memcpy(&word, pixels, sizeof(word));
    return word;
}

void StoreWord(uint16_t* pixels, uint32_t word) { std::memcpy(pixels, &word, sizeof(word)); }

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void WriteU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

int g_redShift = kRedShift15;
int g_greenShift = kGreenShift15;
uint16_t g_blendMaskHalf = kMaskHalf15;
uint16_t g_blendMaskQuarter = kMaskQuarter15;
uint16_t g_blendMaskHalfShifted = kMaskHalfShifted15;
bool g_use565 = false;

void ResetPixelFormatConstants() {
    g_redShift = kRedShift15;
    g_greenShift = kGreenShift15;
    g_blendMaskHalf = kMaskHalf15;
    g_blendMaskQuarter = kMaskQuarter15;
    g_blendMaskHalfShifted = kMaskHalfShifted15;
}

void SetUse565(bool on) {
    ResetPixelFormatConstants();
    g_use565 = on;
}

uint16_t MakeColor(int r, int g, int b) {
    return static_cast<uint16_t>(((r >> 3) << g_redShift) | ((g >> 3) << g_greenShift) | (b >> 3));
}

uint32_t ColorToColorRef(uint16_t color) {
    const uint32_t red = (static_cast<uint32_t>(color) >> g_redShift) & 0x1F;
    const uint32_t green = (static_cast<uint32_t>(color) >> g_greenShift) & 0x1F;
    const uint32_t blue = color & 0x1Fu;
    return (red * 8) | ((green * 8) << 8) | ((blue * 8) << 16);
}

uint16_t ColorRefToColor(uint32_t colorRef) {
    const uint32_t red = (colorRef >> 3) & 0x1F;
    const uint32_t green = (colorRef >> 11) & 0x1F;
    const uint32_t blue = (colorRef >> 19) & 0x1F;
    return static_cast<uint16_t>((red << g_redShift) | (green << g_greenShift) | blue);
}

void CopyPixels(uint16_t* target, const uint16_t* source, size_t count) {
    if (count == 0) return;
    if ((reinterpret_cast<uintptr_t>(target) & 3) != 0) {
        *target++ = *source++;
        --count;
    }
    for (; count >= 2; count -= 2, target += 2, source += 2) StoreWord(target, LoadWord(source));
    if (count != 0) *target = *source;
}

void CopyPixels555To565(uint16_t* target, const uint16_t* source, size_t count) {
    for (; count >= 2; count -= 2, target += 2, source += 2) {
        const uint32_t word = LoadWord(source);
        // Bit 15 of each pixel is masked off first, so the shift cannot carry from the lower pixel
        // into the upper one: 0x7FFF becomes 0xFFC0 | 0x1F = 0xFFDF.
        StoreWord(target, ((word & kPairRedGreen555) << 1) | (word & kPairBlue));
    }
    if (count != 0) *target = ConvertColor555To565(*source);
}

void CopyPixels565To555(uint16_t* target, const uint16_t* source, size_t count) {
    for (; count >= 2; count -= 2, target += 2, source += 2) {
        const uint32_t word = LoadWord(source);
        // The mask drops each pixel's lowest green bit, which the shift would otherwise move into
        // blue's top bit.
        StoreWord(target, ((word & kPairRedGreen565) >> 1) | (word & kPairBlue));
    }
    if (count != 0) *target = ConvertColor565To555(*source);
}

void CopyPixelsBlock(uint16_t* target, const uint16_t* source, size_t count) {
    if (count != 0) std::memmove(target, source, count * sizeof(uint16_t));
}

bool ConvertArtImageTo565(uint8_t* image, size_t size) {
    constexpr size_t kRowTable = 8;
    if (image == nullptr || size < kRowTable) return false;
    const size_t height = ReadU16(image + 6);
    const size_t runBase = kRowTable + 2 * height;
    if (runBase > size) return false;

    std::vector<uint16_t> seenStarts;
    seenStarts.reserve(height);
    for (size_t row = 0; row < height; ++row) {
        // Starts count 16-bit words from the end of the row table: with a height of 44 the table
        // ends at byte 96, and a start of 10 means byte 116.
        const uint16_t start = ReadU16(image + kRowTable + 2 * row);
        bool seen = false;
        // A second pass over shared pixels would shift them again: 0x7FFF gives 0xFFDF, and that
        // gives 0xFF9F.
        for (uint16_t earlier : seenStarts) seen = seen || earlier == start;
        if (seen) continue;
        seenStarts.push_back(start);

        // Walk the row run by run: skip word, pixel count, pixels; a count of 0 ends it.
        size_t pos = runBase + 2 * static_cast<size_t>(start);
        while (pos <= size && 4 <= size - pos) {
            const size_t pixelCount = ReadU16(image + pos + 2);
            pos += 4;
            if (pixelCount == 0) break;
            // pos is at most size here, so the subtraction cannot wrap. A run that is too long
            // ends this row only, and the method still returns true.
            if (2 * pixelCount > size - pos) break;
            for (size_t i = 0; i < pixelCount; ++i, pos += 2) WriteU16(image + pos, ConvertColor555To565(ReadU16(image + pos)));
        }
    }
    return true;
}

void PartialHueCopySpan(uint16_t* target, const uint16_t* source, int count, int hueIndex) {
    for (int i = 0; i < count; ++i) {
        const uint16_t s = source[i];
        if (s == 0) continue;
        const int red = (s >> 10) & 0x1F;
        const int green = (s >> 5) & 0x1F;
        const int blue = s & 0x1F;
        // The channels are taken at fixed 555 positions, and their level picks the hue entry:
        // 0x4210 has 16 in all three and takes entry 16.
        target[i] = (red == green && green == blue) ? GetHueColor(hueIndex, red) : s;
    }
}
