// Blanking the back buffer and the game view's band of its ring.
#include "render/back_buffer_clears.h"

#include <algorithm>
#include <cstring>

#include "render/back_buffer.h"
#include "render/game_view.h"

void ClearBackBuffer() {
    uint16_t* const bits = GetBackBufferBits();
    if (bits == nullptr) return;
    std::fill(bits, bits + GetBackBufferPixelCount(), uint16_t{0});
}

void ClearRingRows(uint16_t* ring, int width, int height, int64_t start, int rows, int count) {
    if (ring == nullptr || width <= 0 || height <= 0) return;
    const int64_t total = static_cast<int64_t>(width) * height;
    // A band never clears more than the ring holds, so every piece stays inside it.
    const int64_t perRow = std::clamp<int64_t>(count, 0, total);
    int64_t at = ((start % total) + total) % total;
    for (int row = 0; row < rows; ++row) {
        // Up to the ring's end, then the rest from its start.
        const int64_t first = std::min(perRow, total - at);
        std::fill(ring + at, ring + at + first, uint16_t{0});
        std::fill(ring, ring + (perRow - first), uint16_t{0});
        at += width;
        if (at >= total) at -= total;
    }
}

void ClearBackBufferRing() {
    uint16_t* const bits = GetBackBufferBits();
    const int width = GetScreenWidth();
    if (bits == nullptr || width <= 0) return;
    // The ring's rows as the buffer holds them, whatever the screen size says meanwhile.
    const int height = static_cast<int>(GetBackBufferPixelCount() / static_cast<size_t>(width));
    ClearRingRows(bits, width, height, WorldViewStart, std::min(GetGameViewHeight(), height), GetGameViewWidth());
}
