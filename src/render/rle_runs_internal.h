// The runs of an animation frame (`RleFrame`), walked in order, shared by the frame drawers of the renderer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/art.h"

namespace RenderInternal {

/// One decoded frame run.
struct RleRun {
    int count;
    int yOffset;
    int xOffset;
    const uint8_t* pixels;
};

inline int SignExtend10(uint32_t value) {
    return static_cast<int>(value & 0x3FF) - ((value & 0x200) != 0 ? 0x400 : 0);
}

/// Walks a frame's runs in order until the end marker, the record's end, or a run whose pixels would reach
/// past it; stops early when visit returns false.
template <typename Visit>
void ForEachRleRun(const RleFrame& frame, Visit&& visit) {
    if (frame.data == nullptr) return;
    size_t pos = 0;
    while (pos <= frame.size && 4 <= frame.size - pos) {
        const uint8_t* h = frame.data + pos;
        const uint32_t header = static_cast<uint32_t>(h[0]) | static_cast<uint32_t>(h[1]) << 8 |
                                static_cast<uint32_t>(h[2]) << 16 | static_cast<uint32_t>(h[3]) << 24;
        if (header == kRleFrameEnd) return;
        pos += 4;
        const RleRun run{static_cast<int>(header & 0xFFF), SignExtend10(header >> 12),
                         SignExtend10(header >> 22), frame.data + pos};
        if (static_cast<size_t>(run.count) > frame.size - pos) return;
        pos += static_cast<size_t>(run.count);
        if (!visit(run)) return;
    }
}

inline bool IsGrey(uint16_t c) {
    const int red = (c >> 10) & 31;
    return red == ((c >> 5) & 31) && red == (c & 31);
}

}  // namespace RenderInternal
