// A headless world view for frame tests.
#include "support/headless_world_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame/main_window.h"
#include "frame/boundary_wiring.h"
#include "platform/messages.h"
#include "render/back_buffer.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "render/render_boundary.h"
#include "world/cell_grid.h"

namespace WorldTest {

// Brings up a complete drawing environment on SDL's dummy video driver, lets tests read the
// presented frame back, and tears it all down again. Open and Close work largely through
// process-wide state such as g_mainWindow, the view corner and the main connection, so only one
// view can be open at a time. The driver variable has to be set before the window system starts.
bool HeadlessWorldView::Open(const char* title) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    if (!Platform::InitWindowSystem(&error)) return false;
    if (!window_.Create(title, kW, kH, false)) return false;
    g_mainWindow = &window_;
    SetScreenSize(kW, kH);
    GameViewPos = GameViewPoint{0, 0};
    SetGameViewSize(kW, kH);
    // The back buffer must hold exactly 800 x 600 = 480000 pixels; any other count makes Open
    // fail.
    if (GetBackBufferPixelCount() != static_cast<size_t>(kW) * kH) return false;
    InitWorldDrawGlobals();
    WireWorldPass();
    ViewCorner = WorldPoint{};
    connection_ = std::make_unique<C2DClientSock>();
    SetMainConnection(connection_.get());
    return true;
}

void HeadlessWorldView::Close() {
    // The global pointer goes first, so nothing can reach the connection through it once reset
    // destroys the object.
    SetMainConnection(nullptr);
    connection_.reset();
    ResetCellGrid();
    GetRenderBoundary().Reset();
    ViewCorner = WorldPoint{};
    SetGameViewSize(640, 480);
    FreeBackBufferDib();
    DrawWorldDirtyRects();
    g_mainWindow = nullptr;
    window_.Destroy();
    Platform::ClearMessageQueue();
    Platform::ShutdownWindowSystem();
}

bool HeadlessWorldView::ReadBack(std::vector<uint16_t>& pixels) const {
    // Gives the buffer room for the 480000 pixels that are read through the raw pointer below.
    pixels.assign(static_cast<size_t>(kW) * kH, 0xFFFF);
    return window_.ReadBack(pixels.data(), kW, kH);
}

double ContrastRatio(uint16_t a, uint16_t b) {
    const auto luminance = [](uint16_t colour) {
        // Undoes the sRGB curve: a level of 0 to 31 becomes 0 to 1, linear near black and a power
        // above that.
        const auto channel = [](int level) {
            const double v = level / 31.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(colour >> 10 & 31) + 0.7152 * channel(colour >> 5 & 31) +
               0.0722 * channel(colour & 31);
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void SaveFramePpm(const std::vector<uint16_t>& pixels, const char* environmentVariable) {
    const char* path = std::getenv(environmentVariable);
    if (path == nullptr || *path == '\0') return;
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return;
    std::fprintf(file, "P6\n%d %d\n255\n", kW, kH);
    for (uint16_t p : pixels) {
        // Shifting left by 3 widens 5 bits to 8, so the full level 31 becomes 248, not 255.
        const unsigned char rgb[3] = {static_cast<unsigned char>(((p >> 10) & 31) << 3),
                                      static_cast<unsigned char>(((p >> 5) & 31) << 3),
                                      static_cast<unsigned char>((p & 31) << 3)};
        std::fwrite(rgb, 1, 3, file);
    }
    std::fclose(file);
}

}  // namespace WorldTest
