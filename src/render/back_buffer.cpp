// The back buffer ring, its presentation through the main window, and the full-screen state.
#include "render/back_buffer.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "base/files/mapped_file.h"
#include "net/game_connection.h"
#include "platform/window.h"
#include "render/colors.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "render/cursor.h"
#include "render/draw_batch_internal.h"
#include "render/render_boundary.h"

Platform::Window* g_mainWindow = nullptr;
int32_t WorldViewStart = 0;
std::vector<uint16_t> ScreenSaveBuffer;

bool g_pageFlipOption = false;
bool g_gdiFullScreenOption = false;
// The mode a full screen takes while no configuration names one.
std::string g_fullScreenRes = "640x480";

namespace {

constexpr int kDefaultScreenWidth = 640;
constexpr int kDefaultScreenHeight = 480;
constexpr int kFallbackModeWidth = 640;
constexpr int kFallbackModeHeight = 480;

int g_screenWidth = kDefaultScreenWidth;
int g_screenHeight = kDefaultScreenHeight;

DibHandle g_backBuffer;
uint16_t* g_backBufferBits = nullptr;
uint16_t* g_backBufferEnd = nullptr;
// Screen-order copy of the ring for presentation; sized with the back buffer, so no frame allocates.
std::vector<uint16_t> g_presentPixels;

struct FullScreenState {
    bool session = false;      // the display is ours (SDL full-screen window entered)
    bool pageFlipping = false;
    bool display565 = false;
    bool active = false;
};
FullScreenState g_fullScreen;
bool g_leaveFullScreenOnOutOfMemory = true;

size_t PixelCount(const Dib16& dib) { return static_cast<size_t>(dib.width) * static_cast<size_t>(dib.height); }

/// Copies ring positions S .. N-1 to target 0 .. N-S-1 and 0 .. S-1 to N-S .. N-1.
void UnrollRingLinear(uint16_t* target, const uint16_t* ring, size_t count, size_t start) {
    CopyPixelsBlock(target, ring + start, count - start);
    CopyPixelsBlock(target + (count - start), ring, start);
}

void UnrollRingByRasterCopies(uint16_t* target, const uint16_t* ring, int width, int height, int32_t start) {
    RasterCopy copies[4];
    const int count = GetRingRasterCopies(start, width, height, copies);
    for (int i = 0; i < count; ++i) {
        const RasterCopy& copy = copies[i];
        for (int row = 0; row < copy.height; ++row) {
            CopyPixelsBlock(target + static_cast<size_t>(copy.y + row) * width + copy.x,
                            ring + static_cast<size_t>(copy.sourceY + row) * width + copy.sourceX,
                            static_cast<size_t>(copy.width));
        }
    }
}

/// Is a display mode of this size available? The full-screen window covers the desktop, which shows any
/// mode up to its own size.
bool IsModeAvailable(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    const Platform::DesktopInfo desktop = Platform::GetDesktopInfo();
    return width <= desktop.width && height <= desktop.height;
}

bool ChooseFullScreenMode(int& width, int& height) {
    if (IsGameConnectionUp()) {
        int wanted[2] = {0, 0};
        std::sscanf(g_fullScreenRes.c_str(), "%dx%d", &wanted[0], &wanted[1]);
        if (IsModeAvailable(wanted[0], wanted[1])) {
            width = wanted[0];
            height = wanted[1];
            return true;
        }
    }
    width = kFallbackModeWidth;
    height = kFallbackModeHeight;
    return IsModeAvailable(width, height);
}

uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

void SetScreenSize(int width, int height) {
    g_screenWidth = width;
    g_screenHeight = height;
}
int GetScreenWidth() { return g_screenWidth; }
int GetScreenHeight() { return g_screenHeight; }

uint16_t* GetBackBufferBits() {
    // Whoever asks for the buffer may read or write it: held world draws come first.
    RenderInternal::DrawHeldDraws();
    return g_backBufferBits;
}
uint16_t* GetBackBufferEnd() { return g_backBufferEnd; }
const Dib16* GetBackBufferDib() { return g_backBuffer.get(); }
size_t GetBackBufferPixelCount() { return g_backBuffer ? PixelCount(*g_backBuffer) : 0; }

int32_t GetScreenStart() {
    if (!g_backBuffer) return 0;
    const int64_t count = static_cast<int64_t>(PixelCount(*g_backBuffer));
    const int64_t start =
        static_cast<int64_t>(WorldViewStart) - static_cast<int64_t>(g_backBuffer->width) * GameViewPos.y - GameViewPos.x;
    // The gump framework keeps the view inside the screen, so one addition of N is all the layout needs;
    // the full remainder also keeps a stray value inside the ring.
    return static_cast<int32_t>(((start % count) + count) % count);
}

int GetRingRasterCopies(int32_t screenStart, int width, int height, RasterCopy copies[4]) {
    if (width <= 0 || height <= 0) return 0;
    if (screenStart == 0) {
        copies[0] = {0, 0, width, height, 0, 0};
        return 1;
    }
    const int ya = screenStart / width;
    const int xa = screenStart % width;
    int count = 0;
    auto add = [&](RasterCopy copy) {
        if (copy.width > 0 && copy.height > 0) copies[count++] = copy;
    };
    add({0, 0, width - xa, height - ya, xa, ya});
    if (xa > 0) add({width - xa, 0, xa, height - ya - 1, 0, ya + 1});
    if (ya > 0) add({0, height - ya, width - xa, ya, xa, 0});
    if (xa > 0) add({width - xa, height - ya - 1, xa, ya + 1, 0, 0});
    return count;
}

void CreateBackBuffer() {
    // 1-2. The buffer covers at least the game view and, in full screen, no more than the display mode.
    int width = std::max(g_screenWidth, GetGameViewWidth());
    int height = std::max(g_screenHeight, GetGameViewHeight());
    if (g_fullScreen.session) {
        width = std::min(width, GetFullScreenWidth());
        height = std::min(height, GetFullScreenHeight());
    }
    g_screenWidth = width;
    g_screenHeight = height;

    // 3. A cleared image; its pixels and end.
    FreeBackBufferDib();
    g_backBuffer = CreateDib16(width, height, &g_backBufferBits);
    if (!g_backBuffer) return;
    const size_t count = PixelCount(*g_backBuffer);
    g_backBufferEnd = g_backBufferBits + count;
    g_presentPixels.assign(count, 0);

    // 4. The save buffer keeps its block while that is large enough.
    if (ScreenSaveBuffer.size() < count) {
        ScreenSaveBuffer.clear();
        ScreenSaveBuffer.shrink_to_fit();
        ScreenSaveBuffer.resize(count, 0);
    }

    // 5. The whole world view is dirty and the ring starts at 0.
    ClearViewInvalidatedFlag();
    InvalidateWorldView();
}

void FreeBackBufferDib() {
    DeleteDib(g_backBuffer);
    g_backBufferBits = nullptr;
    g_backBufferEnd = nullptr;
}

void PresentFrame() {
    std::lock_guard<std::recursive_mutex> lock(GetCursorDrawingLock());
    DrawCursorIntoBackBuffer();
    if (!g_backBuffer) return;

    const int width = g_backBuffer->width;
    const int height = g_backBuffer->height;
    const size_t count = PixelCount(*g_backBuffer);
    const int32_t start = GetScreenStart();
    // The display takes 555 words: a 565 ring is converted on the way, as a 565 image would be shown.
    const bool convert = g_use565 && !IsDisplay565();

    const uint16_t* frame = g_backBufferBits;
    if (start != 0 || convert) {
        if (g_fullScreen.active && !g_gdiFullScreenOption) {
            UnrollRingLinear(g_presentPixels.data(), g_backBufferBits, count, static_cast<size_t>(start));
        } else {
            UnrollRingByRasterCopies(g_presentPixels.data(), g_backBufferBits, width, height, start);
        }
        if (convert) CopyPixels565To555(g_presentPixels.data(), g_presentPixels.data(), count);
        frame = g_presentPixels.data();
    }
    if (g_mainWindow != nullptr) g_mainWindow->Present(frame, width, height, width);

    RestoreUnderCursor();
}

bool CompareBackBufferWithBitmap(const char* path) {
    if (path == nullptr || !g_backBuffer) return false;
    CMappedFile file(path);
    const uint8_t* data = file.Open(true);
    if (data == nullptr) return false;
    const size_t size = static_cast<size_t>(file.GetSize());

    constexpr size_t kHeaderEnd = 26;
    if (size < kHeaderEnd) return false;
    const uint32_t pixelOffset = ReadU32(data + 10);
    const int32_t fileWidth = static_cast<int32_t>(ReadU32(data + 18));
    const int32_t fileHeight = static_cast<int32_t>(ReadU32(data + 22));

    const int width = g_backBuffer->width;
    const int height = g_backBuffer->height;
    const int paddedWidth = (width + 3) & ~3;
    if (fileHeight != height) return false;
    if (fileWidth != width && !(width % 4 != 0 && fileWidth == paddedWidth)) return false;

    // Every row the file's width long, 3 bytes a pixel, bottom-up; all of it must lie inside the file.
    const size_t rowBytes = static_cast<size_t>(fileWidth) * 3;
    if (pixelOffset > size || rowBytes * static_cast<size_t>(height) > size - pixelOffset) return false;

    for (int y = 0; y < height; ++y) {
        const uint8_t* row = data + pixelOffset + static_cast<size_t>(height - 1 - y) * rowBytes;
        const uint16_t* pixels = g_backBufferBits + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const uint8_t* filePixel = row + static_cast<size_t>(x) * 3;
            if (filePixel[0] == 0 && filePixel[1] == 0 && filePixel[2] == 0) continue;
            const uint16_t pixel = pixels[x];
            const uint8_t red = static_cast<uint8_t>(((pixel >> 10) & 0x1F) * 8);
            const uint8_t green = static_cast<uint8_t>(((pixel >> 5) & 0x1F) * 8);
            const uint8_t blue = static_cast<uint8_t>((pixel & 0x1F) * 8);
            if (filePixel[0] != blue || filePixel[1] != green || filePixel[2] != red) return false;
        }
    }
    return true;
}

void CreateFullScreenSurface() {
    // 1. The display must be reachable through the main window.
    if (g_mainWindow == nullptr || !g_mainWindow->IsOpen()) return;
    // 2. Choose the mode and take the display.
    int modeWidth = 0;
    int modeHeight = 0;
    if (!ChooseFullScreenMode(modeWidth, modeHeight)) return;
    if (!g_mainWindow->SetFullScreen(true)) return;
    g_fullScreen.session = true;

    // 3. The screen is the mode; the view sits at its corner; the back buffer is rebuilt.
    SetScreenSize(modeWidth, modeHeight);
    GameViewPos = GameViewPoint{0, 0};
    GetRenderBoundary().resetGumpDC();

    // 4-6. Flipping is only remembered: the window presents through its own double buffer either way.
    g_fullScreen.pageFlipping = g_pageFlipOption;
    g_fullScreen.display565 = false;
    g_fullScreen.active = true;
}

void ReleaseFullScreenSurface() {
    if (g_fullScreen.session) {
        if (g_mainWindow != nullptr) g_mainWindow->SetFullScreen(false);
        g_fullScreen.session = false;
        g_fullScreen.pageFlipping = false;
    }
    g_fullScreen.active = false;
}

void InitFullScreenFlags() {
    g_fullScreen.active = false;
    g_leaveFullScreenOnOutOfMemory = true;
}

void ReleaseFullScreenIfActive() {
    if (g_fullScreen.active) ReleaseFullScreenSurface();
}

bool IsFullScreenActive() { return g_fullScreen.active; }
bool IsDisplay565() { return g_fullScreen.display565; }
bool LeavesFullScreenOnOutOfMemory() { return g_leaveFullScreenOnOutOfMemory; }
