// Drawing helpers the item and server-driven windows share: keeping the renderer's shared draw state round a
// window's own drawing, and the size of a bitmap text.
#pragma once

#include <cstdint>

#include "render/art.h"
#include "render/colors.h"
#include "render/spans.h"
#include "render/text/bitmap_text.h"

namespace ServerWindowDrawing {

/// Keeps the shared draw target, hue row and 565 switch as they were while a window draws into its surface.
class DrawStateScope {
public:
    DrawStateScope()
        : bits_(GetDrawTargetBits()), pitch_(GetDrawTargetPitch()), hue_(g_spanHueIndex), use565_(g_use565) {}
    ~DrawStateScope() {
        SetDrawTarget(bits_, pitch_);
        g_spanHueIndex = hue_;
        g_use565 = use565_;
    }
    DrawStateScope(const DrawStateScope&) = delete;
    DrawStateScope& operator=(const DrawStateScope&) = delete;

private:
    uint16_t* bits_;
    int pitch_;
    int hue_;
    bool use565_;
};

/// A bitmap text's width, height and ascent (all 0 when its font is missing).
struct TextSize {
    int width = 0;
    int height = 0;
    int ascent = 0;
};

inline TextSize Measure(int32_t font, const char* text) {
    TextSize size;
    MeasureText(font, text, &size.width, &size.height, &size.ascent);
    return size;
}

}  // namespace ServerWindowDrawing
