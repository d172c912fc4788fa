// The amount check and the three-piece bar of the shop windows.
#include "gumps/shop_amount.h"

#include <charconv>

#include "render/spans.h"
#include "render/text/gump_art.h"

bool IsDecimalText(std::string_view text) {
    // The number is read and written back: only the text it prints as, unchanged, is a plain amount. A
    // number that does not fit 32 bits is refused rather than read as something else.
    int32_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value == 0) return false;
    char printed[16];
    const auto written = std::to_chars(printed, printed + sizeof printed, value);
    return std::string_view(printed, static_cast<size_t>(written.ptr - printed)) == text;
}

void DrawHorizontalBar3(int x, int y, int32_t art, uint16_t* pixels, int surfaceWidth, int surfaceHeight,
                        const GumpRect& clip) {
    const int leftWidth = GumpArtWidth(art);
    const int middleWidth = GumpArtWidth(art + 1);
    const int rightWidth = GumpArtWidth(art + 2);
    if (leftWidth == 0 || middleWidth == 0 || rightWidth == 0) return;
    const int span = clip.right - clip.left + 1;
    const auto draw = [&](int32_t piece, int px) {
        DrawGumpArtClipped(CopySpanTransparent, piece, clip, px, y, pixels, surfaceWidth, surfaceHeight);
    };
    draw(art, x);
    for (int offset = leftWidth; offset < span; offset += middleWidth) draw(art + 1, x + offset);
    draw(art + 2, x + span - rightWidth);
}
