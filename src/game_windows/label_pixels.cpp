// Pixel routines and the body lift shared by overhead text, the typed line and damage numbers.
#include "game_windows/label_pixels.h"

#include <cstddef>

#include "assets/asset_options.h"
#include "render/colors.h"

namespace {

// Paired by index: entry 0 is the offset (-1, -1), entry 7 is (1, 1).
constexpr int32_t kNeighbourX[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int32_t kNeighbourY[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
// Clears bits 15, 10 and 4, where halving would otherwise leak a channel's lowest bit into the
// channel below.
constexpr uint16_t kHalf565Mask = 0x7BEF;

}  // namespace

int32_t GetBodyLabelLift(uint16_t body, bool flying) {
    if (body == 47) return 150;
    if (body == 666 || body == 667) return FlyingAnimations && flying ? 125 : 80;
    return 0;
}

void OutlineTextPixels(uint16_t* pixels, int32_t width, int32_t height, uint16_t outlineColour) {
    if (pixels == nullptr) return;
    // Skipping the border keeps all eight neighbours inside the buffer; an image under 3 pixels
    // wide or high stays unchanged.
    for (int32_t y = 1; y < height - 1; ++y) {
        for (int32_t x = 1; x < width - 1; ++x) {
            const uint16_t pixel = pixels[y * width + x];
            // Outline pixels written earlier in this same pass are met again here, so skipping
            // them keeps the outline one pixel thick.
            if (pixel == 0 || pixel == outlineColour) continue;
            for (int i = 0; i < 8; ++i) {
                uint16_t& neighbour = pixels[(y + kNeighbourY[i]) * width + x + kNeighbourX[i]];
                if (neighbour == 0) neighbour = outlineColour;
            }
        }
    }
}

void BlendRectHalf(int32_t rows, int32_t rowWidth, uint16_t* destination, const uint16_t* source,
                   int32_t destinationPitch, int32_t sourcePitch) {
    const uint16_t mask = g_blendMaskHalf;
    for (int32_t row = 0; row < rows; ++row) {
        // Pitches count 16-bit pixels, not bytes.
        uint16_t* target = destination + static_cast<ptrdiff_t>(row) * destinationPitch;
        const uint16_t* from = source + static_cast<ptrdiff_t>(row) * sourcePitch;
        for (int32_t i = 0; i < rowWidth; ++i) {
            const uint16_t s = from[i];
            if (s == 0) continue;
            const uint16_t d = target[i];
            uint16_t blended = 0;
            if (g_use565) {
                // White 0xFFFF over 0 gives 0x7BEF; halving before adding keeps the sum within 16
                // bits.
                blended = static_cast<uint16_t>(((d >> 1) & kHalf565Mask) + ((s >> 1) & kHalf565Mask));
            } else {
                blended = static_cast<uint16_t>(((d & mask) + (s & mask)) >> 1);
            }
            // Keeps a very dark blend, such as 1 over 0, from becoming 0, which counts as empty.
            target[i] = static_cast<uint16_t>(blended | 1);
        }
    }
}
