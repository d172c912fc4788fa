// The stand-in for the pointer arrow.
#include "gumps/effect_gumps.h"

#include <algorithm>
#include <set>

#include "gumps/effect_queue.h"
#include "gumps/gump_manager.h"
#include "render/art.h"
#include "render/back_buffer.h"
#include "render/game_view.h"
#include "world/object_lists.h"
#include "world/player.h"

namespace {
constexpr uint16_t kArrowColour = 0x7C00;
}  // namespace

// ---- Pointer arrow ----

CPointGumpStandIn::CPointGumpStandIn(int32_t gx, int32_t gy, int32_t pointKey)
    : CGump(gx, gy, 0, nullptr, 0, kSize, kSize), key(pointKey) {
    kindName = "point gump";
}

void CPointGumpStandIn::Draw(const GumpRect& clip) {
    if (visible == 0) return;
    uint16_t* const bits = GetGumpDrawBits();
    if (bits == nullptr) return;
    int sx = 0;
    int sy = 0;
    LocalToScreen(this, sx, sy);
    const int screenWidth = GetScreenWidth();
    const int screenHeight = GetScreenHeight();
    // A small filled triangle pointing down at the spot.
    for (int row = 0; row < kSize / 2; ++row) {
        // Each row loses one pixel on either side, which makes the shape narrow towards the spot.
        // With a kSize of 16, row 0 would cover columns 0 to 15 and row 7 only columns 7 and 8.
        for (int col = row; col < kSize - row; ++col) {
            const int px = sx + col;
            const int py = sy + row * 2;
            // The pixels are written straight into the screen bits, so every one is tested against
            // both the clip and the screen. Without the screen limits, an arrow near an edge would
            // write outside the buffer or wrap onto a neighbouring line.
            if (px < std::max(clip.left, 0) || px >= std::min(clip.right, screenWidth) ||
                py < std::max(clip.top, 0) || py >= std::min(clip.bottom, screenHeight))
                continue;
            bits[static_cast<size_t>(py) * static_cast<size_t>(screenWidth) + static_cast<size_t>(px)] =
                kArrowColour;
        }
    }
}
