// CInputGump: the typed line's rendering in 8-bit and UTF-16 form.
#include "game_windows/input_gump.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "game_windows/game_window_boundary.h"
#include "game_windows/label_pixels.h"
#include "gumps/mouse_input.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "render/game_view.h"
#include "render/hues/hues.h"
#include "render/render_options.h"
#include "render/text/bitmap_font.h"
#include "render/text/bitmap_text.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"

namespace {

// Program lifetime: the clock at the previous 8-bit rendering, which the frame rate is taken from.
uint32_t g_previousRendering = 0;
int32_t (*g_desktopHeight)() = nullptr;

constexpr int32_t kDesktopRoom = 25;
constexpr uint16_t kOutlineColour = 1;

int32_t DesktopHeight() { return g_desktopHeight != nullptr ? g_desktopHeight() : Platform::GetDesktopInfo().height; }

}  // namespace

void SetDesktopHeightSource(int32_t (*source)()) { g_desktopHeight = source; }
void ResetInputGumpFrameClock() { g_previousRendering = 0; }

CInputGump::CInputGump(const char* text, uint16_t hue, uint16_t font, bool unicode) {
    x = 0;
    surfaces.resize(1);
    surfaceCount = 1;
    surfaces[0].surface = std::make_unique<GumpSurface>();
    CGump::Attach(this, nullptr);
    if (unicode) {
        // An 8-bit text given for a UTF-16 line: each byte one unit.
        std::u16string wide;
        for (const char* c = text != nullptr ? text : ""; *c != 0; ++c) wide.push_back(static_cast<unsigned char>(*c));
        SetUnicodeText(wide.c_str(), hue, font);
    } else {
        SetText(text, hue, font);
    }
}

CInputGump::CInputGump(const char16_t* text, uint16_t hue, uint16_t font) {
    x = 0;
    surfaces.resize(1);
    surfaceCount = 1;
    surfaces[0].surface = std::make_unique<GumpSurface>();
    CGump::Attach(this, nullptr);
    SetUnicodeText(text, hue, font);
}

CInputGump::~CInputGump() = default;

void CInputGump::OnLeftDown(int, int) { SetMouseCaptureGump(nullptr); }
void CInputGump::OnLeftUp(int, int) { SetMouseCaptureGump(nullptr); }
void CInputGump::OnRightDown(int, int) { SetMouseCaptureGump(nullptr); }
void CInputGump::OnRightUp(int, int) { SetMouseCaptureGump(nullptr); }

void CInputGump::PrepareBuffer(int32_t w, int32_t h) {
    GumpSurface& surface = *surfaces[0].surface;
    const size_t pixelCount = static_cast<size_t>(w) * static_cast<size_t>(h);
    const size_t needed = pixelCount * 2 + 4;
    if (needed > capacityBytes_) {
        // Room for the pixels and the 4 header bytes; the buffer never shrinks.
        surface.pixels.reserve(pixelCount + 2);
        capacityBytes_ = needed;
    }
    surface.width = static_cast<uint16_t>(w);
    surface.height = static_cast<uint16_t>(h);
    surface.pixels.assign(pixelCount, 0);
}

void CInputGump::SetText(const char* text, uint16_t hue, uint16_t font) {
    // 1. Raised, the focus left where it is.
    BringToFront(true);
    // 2. The frame rate in front, while the counter is on.
    std::string line = text != nullptr ? text : "";
    if (FrameCounter) {
        const uint32_t now = Platform::TickMs();
        const uint32_t interval = now - g_previousRendering;
        g_previousRendering = now;
        const int rate = interval != 0 ? static_cast<int>(1000 / interval) : 0;
        std::string counted(line.size() + 32, '\0');
        const int written = std::snprintf(counted.data(), counted.size(), "%3d fps %s", rate, line.c_str());
        counted.resize(static_cast<size_t>(std::max(written, 0)));
        line = counted;
    }
    // 3. The size; a font that is not loaded keeps the previous one.
    if (IsFontLoaded(font)) {
        int w = 0;
        int h = 0;
        int ascent = 0;
        MeasureText(font, line.c_str(), &w, &h, &ascent);
        width = std::max(w, 2);
        height = std::max(h, 1);
        ascent_ = ascent;
    }
    stride = GumpStride(width);
    // 4. At the bottom left of the game area.
    x = 0;
    y = GetGameViewHeight() - height;
    // 5.-6. The buffer, cleared, and the text on its baseline.
    PrepareBuffer(width, height);
    GumpSurface& surface = *surfaces[0].surface;
    DrawText(0, ascent_, font, hue, line.c_str(), surface.Pixels(), surface.width, GumpRect{0, 0, width, height});
}

void CInputGump::SetUnicodeText(const char16_t* text, uint16_t hue, uint16_t) {
    if (text == nullptr) text = u"";
    // 1. Raised, the focus left where it is.
    BringToFront(true);
    // 2. The bark font for the call.
    const int saved = GetUnicodeFont();
    SetUnicodeFont(GetGameWindowBoundary().barkFontNumber());
    // 3. The size, with room for the outline.
    int w = 0;
    int h = 0;
    int top = 0;
    MeasureUnicodeText(text, &w, &h, &top);
    width = std::max(w + 2, 2);
    height = std::max(h + 2, 1);
    stride = GumpStride(width);
    // 4. At the bottom left, kept clear of the desktop's bottom edge.
    x = 0;
    y = GetGameViewHeight() - height;
    const int32_t desktop = DesktopHeight();
    if (y >= desktop - height) y = desktop - height - kDesktopRoom;
    // 5.-7. The buffer, the text in colour 30 of the hue, the outline.
    PrepareBuffer(width, height);
    GumpSurface& surface = *surfaces[0].surface;
    DrawUnicodeText(surface.Pixels(), surface.width, text, 1, 1, GetHueColor(hue - 1, 30), GumpRect{0, 0, width, height});
    OutlineTextPixels(surface.Pixels(), surface.width, surface.height, kOutlineColour);
    SetUnicodeFont(saved);
}
