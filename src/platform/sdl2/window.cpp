// The top-level window over SDL2: a software renderer presenting a 555 streaming texture, only when the
// frame differs from the one shown, and then only the rectangles that differ where the display keeps the rest.
#include "platform/window.h"

#include "platform/messages.h"
#include "platform/quit_request.h"
#include "platform/sdl2/display_loss.h"
#include "platform/sdl2/window_owner.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Platform {

namespace {

bool g_windowSystemUp = false;

// The name under which an SDL window keeps a pointer to the Window that made it.
constexpr const char* kOwnerKey = "Platform::Window";

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

bool IsHeadlessDriver(const char* driver) {
    return driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

SDL_Window* AsWindow(void* handle) { return static_cast<SDL_Window*>(handle); }
SDL_Renderer* AsRenderer(void* renderer) { return static_cast<SDL_Renderer*>(renderer); }
SDL_Texture* AsTexture(void* texture) { return static_cast<SDL_Texture*>(texture); }

// A window event after which the window's image may be new (resized, shown again, uncovered): the next
// showing of that window is whole. Called as SDL queues each event.
int WatchWindowImage(void* window, SDL_Event* event) {
    if (event->type != SDL_WINDOWEVENT) return 1;
    auto* self = static_cast<Window*>(window);
    if (self->NativeHandle() == nullptr || event->window.windowID != SDL_GetWindowID(AsWindow(self->NativeHandle())))
        return 1;
    switch (event->window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            self->ShowWholeNext();
            break;
        default:
            break;
    }
    return 1;
}

void PostSimple(MessageKind kind, int32_t x = 0, int32_t y = 0) {
    Message message;
    message.kind = kind;
    message.x = x;
    message.y = y;
    PostMessage(message);
}

}  // namespace

bool InitWindowSystem(std::string* lastError) {
    if (g_windowSystemUp) return true;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!HasDisplay() && (driver == nullptr || driver[0] == '\0')) {
        // No display to open: run on SDL's dummy drivers rather than fail.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    // One close request per close: the window's own event, not a second quit event after it.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // SIGTERM and SIGINT are our own quit requests, which a message box up at the time also sees: SDL's
    // handlers would only queue an event that nothing reads while a box is up.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    InstallQuitSignals();
    // Before SDL's video: SDL keeps the handlers it finds and hands X errors on to them.
    if (HasDisplay()) DisplayLoss::InstallHandlers();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (lastError != nullptr) *lastError = SDL_GetError();
        return false;
    }
    // Frames are drawn in software: on X11 the window's picture goes straight to a shared-memory image
    // rather than through an OpenGL texture, which without a graphics card is a software GL stack's threads
    // copying the whole window at every showing. The environment variable of the same hint still decides.
    const char* videoDriver = SDL_GetCurrentVideoDriver();
    if (videoDriver != nullptr && std::strcmp(videoDriver, "x11") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    g_windowSystemUp = true;
    return true;
}

void ShutdownWindowSystem() {
    if (!g_windowSystemUp) return;
    // A broken connection takes nothing more: what SDL holds goes with the process.
    if (DisplayLoss::DisplayGone()) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    g_windowSystemUp = false;
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool IsHeadless() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return IsHeadlessDriver(SDL_GetCurrentVideoDriver());
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && driver[0] != '\0') return IsHeadlessDriver(driver);
    return !HasDisplay();
}

DesktopInfo GetDesktopInfo() {
    DesktopInfo info;
    if (!InitWindowSystem()) return info;
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        info.width = mode.w;
        info.height = mode.h;
        info.bitsPerPixel = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
    }
    if (IsHeadlessDriver(SDL_GetCurrentVideoDriver())) {
        const char* depth = std::getenv("KZ_DESKTOP_BPP");
        if (depth != nullptr && depth[0] != '\0') {
            char* end = nullptr;
            long value = std::strtol(depth, &end, 10);
            if (end != nullptr && *end == '\0' && value > 0 && value <= 64) info.bitsPerPixel = static_cast<int>(value);
        }
    }
    return info;
}

Window::~Window() {
    Destroy();
}

bool Window::Usable() const { return handle_ != nullptr && !DisplayLoss::DisplayGone(); }

bool Window::Create(const std::string& title, int width, int height, bool resizable) {
    Destroy();
    if (width <= 0 || height <= 0 || !InitWindowSystem()) return false;
    Uint32 flags = SDL_WINDOW_SHOWN | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          width, height, flags);
    if (window == nullptr) return false;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) {
        SDL_DestroyWindow(window);
        return false;
    }
    handle_ = window;
    renderer_ = renderer;
    SDL_SetWindowData(window, kOwnerKey, this);
    fullScreen_ = false;
    SDL_RendererInfo info{};
    softwareShowing_ = SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr &&
                       std::strcmp(info.name, "software") == 0;
    showWhole_ = true;
    SDL_AddEventWatch(WatchWindowImage, this);
    DisplayLoss::WatchWindowDisplay(window);
    // A new window announces itself and its size, as the window procedure expects.
    PostSimple(MessageKind::Create);
    int clientWidth = 0, clientHeight = 0;
    GetClientSize(clientWidth, clientHeight);
    PostSimple(MessageKind::Size, clientWidth, clientHeight);
    return true;
}

void Window::Destroy() {
    if (handle_ == nullptr) return;
    SDL_DelEventWatch(WatchWindowImage, this);
    // After a broken connection the SDL objects are left to the process's end: the teardown waits on the
    // display for events that never come. A display that went since the program last read from it (a
    // desktop session ending as the quit begins) is found by one round trip first; one that goes during the
    // teardown is left to the caller's bound.
    DisplayLoss::CheckConnection(handle_);
    if (!DisplayLoss::DisplayGone()) {
        SDL_SetWindowData(AsWindow(handle_), kOwnerKey, nullptr);
        if (texture_ != nullptr) SDL_DestroyTexture(AsTexture(texture_));
        SDL_DestroyRenderer(AsRenderer(renderer_));
        SDL_DestroyWindow(AsWindow(handle_));
    }
    texture_ = nullptr;
    renderer_ = nullptr;
    handle_ = nullptr;
    shownWidth_ = 0;
    shownHeight_ = 0;
    textureWidth_ = 0;
    textureHeight_ = 0;
    fullScreen_ = false;
    softwareShowing_ = false;
    newParts_.clear();
    {
        std::lock_guard<std::mutex> guard(screenLock_);
        lastFrame_.clear();
        frameWidth_ = 0;
        frameHeight_ = 0;
        changed_ = Rect{0, 0, 0, 0};
    }
    PostSimple(MessageKind::Destroy);
}

void Window::SetTitle(const std::string& title) {
    if (Usable()) SDL_SetWindowTitle(AsWindow(handle_), title.c_str());
}

void Window::SetClientSize(int width, int height) {
    if (Usable() && width > 0 && height > 0) SDL_SetWindowSize(AsWindow(handle_), width, height);
}

void Window::GetClientSize(int& width, int& height) const {
    width = 0;
    height = 0;
    if (handle_ != nullptr) SDL_GetWindowSize(AsWindow(handle_), &width, &height);
}

void Window::SetResizable(bool resizable) {
    if (Usable()) SDL_SetWindowResizable(AsWindow(handle_), resizable ? SDL_TRUE : SDL_FALSE);
}

bool Window::SetFullScreen(bool fullScreen) {
    if (!Usable()) return false;
    if (SDL_SetWindowFullscreen(AsWindow(handle_), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
    fullScreen_ = fullScreen;
    return true;
}

void Window::Present(const uint16_t* pixels, int width, int height, int pitch, const Rect* rects, int rectCount) {
    if (!Usable() || pixels == nullptr || width <= 0 || height <= 0 || pitch < width) return;
    bool whole = rects == nullptr || rectCount <= 0;
    bool shown = false;  // the display needs this presentation
    std::lock_guard<std::mutex> guard(screenLock_);
    if (texture_ == nullptr || textureWidth_ != width || textureHeight_ != height) {
        if (texture_ != nullptr) SDL_DestroyTexture(AsTexture(texture_));
        texture_ = SDL_CreateTexture(AsRenderer(renderer_), SDL_PIXELFORMAT_RGB555, SDL_TEXTUREACCESS_STREAMING,
                                     width, height);
        if (texture_ == nullptr) {
            textureWidth_ = textureHeight_ = 0;
            frameWidth_ = frameHeight_ = 0;
            lastFrame_.clear();
            changed_ = Rect{0, 0, 0, 0};
            return;
        }
        textureWidth_ = width;
        textureHeight_ = height;
        frameWidth_ = width;
        frameHeight_ = height;
        lastFrame_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        changed_ = Rect{0, 0, 0, 0};
        whole = true;  // a new texture holds nothing yet
        shown = true;
    }

    // Only rows that differ from the screen copy go to the texture, and a frame equal to what the display
    // shows is not shown again: an idle game presents the same picture many times a second, and each
    // showing costs a scaled copy of the whole window. An uncovered window repaints itself (RepresentLast).
    const bool fresh = shown;
    const Rect all{0, 0, width, height};
    newParts_.clear();
    int count = whole ? 1 : rectCount;
    for (int i = 0; i < count; ++i) {
        const Rect& wanted = whole ? all : rects[i];
        int left = std::clamp(wanted.left, 0, width);
        int top = std::clamp(wanted.top, 0, height);
        int right = std::clamp(wanted.right, 0, width);
        int bottom = std::clamp(wanted.bottom, 0, height);
        if (left >= right || top >= bottom) continue;
        const size_t rowBytes = static_cast<size_t>(right - left) * sizeof(uint16_t);
        int firstChanged = bottom;
        int lastChanged = top - 1;
        for (int row = top; row < bottom; ++row) {
            const uint16_t* source = pixels + static_cast<size_t>(row) * static_cast<size_t>(pitch) + left;
            uint16_t* kept = &lastFrame_[static_cast<size_t>(row) * static_cast<size_t>(width) + left];
            if (!fresh && std::memcmp(kept, source, rowBytes) == 0) continue;
            std::memcpy(kept, source, rowBytes);
            firstChanged = std::min(firstChanged, row);
            lastChanged = row;
        }
        if (firstChanged > lastChanged) continue;
        UpdateTextureRect(left, firstChanged, right, lastChanged + 1);
        shown = true;
    }
    // Screen changes not shown yet are under the new frame now, or shown with it.
    if (changed_.right > changed_.left) {
        UpdateTextureRect(changed_.left, changed_.top, changed_.right, changed_.bottom);
        shown = true;
    }
    changed_ = Rect{0, 0, 0, 0};
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(AsRenderer(renderer_), &outputWidth, &outputHeight);
    if (outputWidth != shownWidth_ || outputHeight != shownHeight_) {
        RepresentLast();
    } else if (shown) {
        if (fresh) {
            RepresentLast();
        } else {
            ShowParts();
        }
    }
}

void Window::ShowParts() {
    SDL_Renderer* renderer = AsRenderer(renderer_);
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    // Only an unscaled picture on the software renderer keeps what it showed last: there the display's
    // surface is the window's own image, and the parts outside the changed rectangles are still on it. A
    // window event may have given the window a new image, and then the whole picture goes again.
    const bool keepsPicture = softwareShowing_ && outputWidth == textureWidth_ && outputHeight == textureHeight_ &&
                              outputWidth == shownWidth_ && outputHeight == shownHeight_ &&
                              !showWhole_.exchange(false);
    if (!keepsPicture || newParts_.empty()) {
        RepresentLast();
        return;
    }
    ++showings_;
    for (const Rect& part : newParts_) {
        const SDL_Rect area{part.left, part.top, part.right - part.left, part.bottom - part.top};
        SDL_RenderCopy(renderer, AsTexture(texture_), &area, &area);
    }
    SDL_RenderPresent(renderer);
}

void Window::UpdateTextureRect(int left, int top, int right, int bottom) {
    newParts_.push_back(Rect{left, top, right, bottom});
    SDL_Rect area{left, top, right - left, bottom - top};
    SDL_UpdateTexture(AsTexture(texture_), &area,
                      &lastFrame_[static_cast<size_t>(top) * static_cast<size_t>(frameWidth_) + left],
                      frameWidth_ * static_cast<int>(sizeof(uint16_t)));
}

void Window::GetScreenSize(int& width, int& height) const {
    std::lock_guard<std::mutex> guard(screenLock_);
    width = frameWidth_;
    height = frameHeight_;
}

namespace {

/// The part of a rectangle inside a frame; false when none of it is.
bool ClipToFrame(int x, int y, int width, int height, int frameWidth, int frameHeight, Window::Rect& out) {
    if (width <= 0 || height <= 0) return false;
    out.left = std::max(x, 0);
    out.top = std::max(y, 0);
    out.right = static_cast<int>(std::min<int64_t>(int64_t{x} + width, frameWidth));
    out.bottom = static_cast<int>(std::min<int64_t>(int64_t{y} + height, frameHeight));
    return out.left < out.right && out.top < out.bottom;
}

}  // namespace

bool Window::ReadScreenRect(int x, int y, int width, int height, uint16_t* pixels) const {
    if (pixels == nullptr) return false;
    std::lock_guard<std::mutex> guard(screenLock_);
    Rect part{};
    if (!ClipToFrame(x, y, width, height, frameWidth_, frameHeight_, part)) return false;
    for (int row = part.top; row < part.bottom; ++row) {
        std::memcpy(pixels + static_cast<size_t>(row - y) * static_cast<size_t>(width) + (part.left - x),
                    &lastFrame_[static_cast<size_t>(row) * static_cast<size_t>(frameWidth_) + part.left],
                    static_cast<size_t>(part.right - part.left) * sizeof(uint16_t));
    }
    return true;
}

bool Window::WriteScreenRect(int x, int y, int width, int height, const uint16_t* pixels) {
    if (pixels == nullptr) return false;
    std::lock_guard<std::mutex> guard(screenLock_);
    Rect part{};
    if (!ClipToFrame(x, y, width, height, frameWidth_, frameHeight_, part)) return false;
    for (int row = part.top; row < part.bottom; ++row) {
        std::memcpy(&lastFrame_[static_cast<size_t>(row) * static_cast<size_t>(frameWidth_) + part.left],
                    pixels + static_cast<size_t>(row - y) * static_cast<size_t>(width) + (part.left - x),
                    static_cast<size_t>(part.right - part.left) * sizeof(uint16_t));
    }
    if (changed_.right <= changed_.left) {
        changed_ = part;
    } else {
        changed_.left = std::min(changed_.left, part.left);
        changed_.top = std::min(changed_.top, part.top);
        changed_.right = std::max(changed_.right, part.right);
        changed_.bottom = std::max(changed_.bottom, part.bottom);
    }
    return true;
}

void Window::ShowScreenUpdates() {
    {
        std::lock_guard<std::mutex> guard(screenLock_);
        if (changed_.right <= changed_.left || texture_ == nullptr) return;
        newParts_.clear();
        UpdateTextureRect(changed_.left, changed_.top, changed_.right, changed_.bottom);
        changed_ = Rect{0, 0, 0, 0};
    }
    if (Usable()) ShowParts();
}

void Window::RepresentLast() {
    if (!Usable() || texture_ == nullptr) return;
    showWhole_ = false;
    SDL_Renderer* renderer = AsRenderer(renderer_);
    SDL_GetRendererOutputSize(renderer, &shownWidth_, &shownHeight_);
    ++showings_;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    // The frame covers the whole window, scaled when their sizes differ; ClientToFrame undoes that scale
    // for the pointer.
    SDL_RenderCopy(renderer, AsTexture(texture_), nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

bool Window::ReadBack(uint16_t* pixels, int width, int height) const {
    if (handle_ == nullptr || texture_ == nullptr || pixels == nullptr || width != textureWidth_ ||
        height != textureHeight_)
        return false;
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(AsRenderer(renderer_), &outputWidth, &outputHeight);
    if (outputWidth == width && outputHeight == height) {
        // Unscaled: read what reached the display itself.
        return SDL_RenderReadPixels(AsRenderer(renderer_), nullptr, SDL_PIXELFORMAT_RGB555, pixels,
                                    width * static_cast<int>(sizeof(uint16_t))) == 0;
    }
    std::lock_guard<std::mutex> guard(screenLock_);
    std::memcpy(pixels, lastFrame_.data(), lastFrame_.size() * sizeof(uint16_t));
    return true;
}

std::string Window::GetTitle() const {
    if (handle_ == nullptr) return {};
    return SDL_GetWindowTitle(AsWindow(handle_));
}

void Window::GetPosition(int& x, int& y) const {
    x = 0;
    y = 0;
    if (handle_ != nullptr) SDL_GetWindowPosition(AsWindow(handle_), &x, &y);
}

void Window::SetPosition(int x, int y) {
    if (Usable()) SDL_SetWindowPosition(AsWindow(handle_), x, y);
}

void Window::SetClientSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight) {
    if (!Usable()) return;
    if (minWidth > 0 && minHeight > 0) SDL_SetWindowMinimumSize(AsWindow(handle_), minWidth, minHeight);
    if (maxWidth > 0 && maxHeight > 0) SDL_SetWindowMaximumSize(AsWindow(handle_), maxWidth, maxHeight);
}

bool Window::HasKeyboardFocus() const {
    return Usable() && SDL_GetKeyboardFocus() == AsWindow(handle_);
}

void Window::GetMousePosition(int& x, int& y) const {
    x = 0;
    y = 0;
    if (!Usable()) return;
    if (SDL_GetMouseFocus() == AsWindow(handle_)) {
        SDL_GetMouseState(&x, &y);
    } else {
        int globalX = 0, globalY = 0, windowX = 0, windowY = 0;
        SDL_GetGlobalMouseState(&globalX, &globalY);
        SDL_GetWindowPosition(AsWindow(handle_), &windowX, &windowY);
        x = globalX - windowX;
        y = globalY - windowY;
    }
    ClientToFrame(x, y);
}

void Window::ClientToFrame(int& x, int& y) const {
    if (handle_ == nullptr) return;
    // The window's size in the units of pointer positions: the picture covers all of it (RepresentLast).
    int clientWidth = 0, clientHeight = 0;
    SDL_GetWindowSize(AsWindow(handle_), &clientWidth, &clientHeight);
    int frameWidth = 0, frameHeight = 0;
    GetScreenSize(frameWidth, frameHeight);
    ClientPointToFrame(x, y, clientWidth, clientHeight, frameWidth, frameHeight);
}

namespace {

/// value * numerator / denominator rounded towards minus infinity (denominator > 0).
int ScaleDown(int value, int numerator, int denominator) {
    const int64_t product = int64_t{value} * numerator;
    int64_t quotient = product / denominator;
    if (product % denominator != 0 && product < 0) --quotient;
    return static_cast<int>(quotient);
}

}  // namespace

void ClientPointToFrame(int& x, int& y, int clientWidth, int clientHeight, int frameWidth, int frameHeight) {
    if (clientWidth <= 0 || clientHeight <= 0 || frameWidth <= 0 || frameHeight <= 0) return;
    x = ScaleDown(x, frameWidth, clientWidth);
    y = ScaleDown(y, frameHeight, clientHeight);
}

const Window* WindowOwnerOf(uint32_t sdlWindowId) {
    if (sdlWindowId == 0 || SDL_WasInit(SDL_INIT_VIDEO) == 0 || DisplayLoss::DisplayGone()) return nullptr;
    SDL_Window* window = SDL_GetWindowFromID(sdlWindowId);
    if (window == nullptr) return nullptr;
    return static_cast<const Window*>(SDL_GetWindowData(window, kOwnerKey));
}

void WindowPointToFrame(uint32_t sdlWindowId, int& x, int& y) {
    if (const Window* owner = WindowOwnerOf(sdlWindowId); owner != nullptr) owner->ClientToFrame(x, y);
}

void Window::CaptureMouse(bool capture) {
    if (Usable()) SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

void ShowSystemCursor(bool shown) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && !DisplayLoss::DisplayGone()) SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void SetWaitCursor(bool waiting) {
    static SDL_Cursor* waitCursor = nullptr;
    static SDL_Cursor* previousCursor = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (waiting) {
        if (waitCursor != nullptr) return;
        waitCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
        if (waitCursor == nullptr) return;
        previousCursor = SDL_GetCursor();
        SDL_SetCursor(waitCursor);
    } else if (waitCursor != nullptr) {
        if (previousCursor != nullptr) SDL_SetCursor(previousCursor);
        SDL_FreeCursor(waitCursor);
        waitCursor = nullptr;
        previousCursor = nullptr;
    }
}

std::optional<std::string> GetClipboardText() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_HasClipboardText() != SDL_TRUE) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (text == nullptr) return std::nullopt;
    std::string result = text;
    SDL_free(text);
    return result;
}

bool SetClipboardText(const std::string& utf8) {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(utf8.c_str()) == 0;
}

}  // namespace Platform
