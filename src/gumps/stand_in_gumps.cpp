// Stand-ins for the tooltip and the menu bar.
#include "gumps/stand_in_gumps.h"

#include "render/text/unicode_text.h"

#include "gumps/gump_options.h"

namespace {

// The box around the text: padding on each side and the border colour (the darkest visible black).
constexpr int kPadding = 4;
constexpr int kLineHeight = 18;
constexpr uint16_t kBorder = 1;
constexpr uint16_t kFill = 0x0842;  // a dark grey

}  // namespace

CToolTipGumpStandIn::CToolTipGumpStandIn(int32_t gx, int32_t gy, const CWideString& text)
    : CGump(gx, gy, 0, nullptr, 1, GetUnicodeTextWidth(text.c_str()) + 2 * kPadding,
            kLineHeight + 2 * kPadding) {
    kindName = "tooltip gump";
    MakeSurface(0, width, height);
    GumpSurface& surface = *surfaces[0].surface;
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            const bool edge = px == 0 || py == 0 || px == width - 1 || py == height - 1;
            surface.At(px, py) = edge ? kBorder : kFill;
        }
    DrawUnicodeText(surface.Pixels(), surface.width, text.c_str(), kPadding, kPadding,
                              static_cast<uint16_t>(ToolTipTextColor), GumpRect{1, 1, width - 1, height - 1});
    Attach(this, nullptr);
}

CGumpMenuBarStandIn::CGumpMenuBarStandIn() { kindName = "menu bar"; }
