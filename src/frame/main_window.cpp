// The main window and its window procedure.
#include "frame/main_window.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/music_control.h"
#include "base/log.h"
#include "frame/client_config.h"
#include "frame/entry.h"
#include "frame/key_routing.h"
#include "frame/window_commands.h"
#include "frame/window_seams.h"
#include "net/client_state.h"
#include "net/game_connection.h"
#include "net/net_options.h"
#include "platform/named_object.h"
#include "platform/teardown_guard.h"
#include "render/back_buffer.h"
#include "render/cursor.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "render/render_options.h"

int g_platformCode = kPlatformCodeUnicode;
uint32_t g_cursorTimerId = 0;

namespace {

constexpr int kDefaultClientWidth = 640;
constexpr int kDefaultClientHeight = 480;
constexpr int kWheelDelta = 120;
constexpr int kTargetActivationCursor = 17;
constexpr uint16_t kSwitchMessageHue = 33;
constexpr uint16_t kSwitchMessageFont = 3;

// Program lifetime: the window object, its class marker, the saved windowed size, the pointer state. The
// window is destroyed by DestroyMainWindow only, never by the runtime's exit: a process that ends from
// inside a frame (a library's exit) must not wait there for the lock that the frame's presentation holds.
Platform::Window* g_windowObject = nullptr;
Platform::NamedObject g_windowClassMarker;
ClientSize g_windowedSize;
bool g_systemCursorShown = true;

int RoundUpToFour(int value) { return (value + 3) & ~3; }

ClientSize DesktopSize() {
    const Platform::DesktopInfo desktop = Platform::GetDesktopInfo();
    return {desktop.width, desktop.height};
}

ClientSize GameViewSize() { return {GetGameViewWidth(), GetGameViewHeight()}; }

// Latin-1 to UTF-8: the title's bytes are widened one by one, as the platform's titles are UTF-8.
std::string Utf8FromBytes(const std::string& bytes) {
    std::string out;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += static_cast<char>(byte);
        } else {
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

void PresentClearedFrame() {
    const int width = GetScreenWidth();
    const int height = GetScreenHeight();
    std::vector<uint16_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    g_mainWindow->Present(pixels.data(), width, height, width);
}

void SendCommand(int commandId) {
    Platform::Message message;
    message.kind = Platform::MessageKind::Command;
    message.wParam = static_cast<uint32_t>(commandId);
    MainWindowProc(message);
}

void UpdateSystemCursorVisibility() {
    if (g_mainWindow == nullptr) return;
    int x = 0, y = 0;
    g_mainWindow->GetMousePosition(x, y);
    const bool hide = ShouldHideSystemCursor(g_mainWindow->HasKeyboardFocus(), IsMainWindowFullScreen(), x, y,
                                             {GetScreenWidth(), GetScreenHeight()});
    SetSystemCursorShown(!hide);
}

// A resizable window is never smaller than the game area, nor larger than the desktop.
void ApplyClientSizeLimits() {
    if (g_mainWindow == nullptr || !AllowWindowResize) return;
    const ClientSize gameView = GameViewSize();
    const ClientSize desktop = DesktopSize();
    g_mainWindow->SetClientSizeLimits(gameView.width, gameView.height, desktop.width, desktop.height);
}

// The window's new client size. The platform cannot refuse a size before it happens, so a size the rules
// do not allow is corrected at once; the game area then follows the allowed size.
void OnSize(int width, int height) {
    if (width == 0 || height == 0) return;  // minimised
    // In full screen the display mode is the game area, whatever size the desktop window has.
    if (IsMainWindowFullScreen()) return;
    const ClientSize gameView = GameViewSize();
    ClientSize client{width, height};
    const ClientSize allowed = ConstrainClientSize(client, AllowWindowResize, gameView, DesktopSize());
    if (allowed != client && g_mainWindow != nullptr) {
        g_mainWindow->SetClientSize(allowed.width, allowed.height);
        client = allowed;
    }
    const ClientSize area = GameAreaForClientSize(client, AllowWindowResize, gameView);
    SetScreenSize(area.width, area.height);
    if (AllowWindowResize) {
        GameViewPos.x = std::max(GameViewPos.x, 0);
        GameViewPos.y = std::max(GameViewPos.y, 0);
    } else {
        GameViewPos = GameViewPoint{};
    }
    GetWindowSeams().resetGumpDC();
}

void ShowSwitchMessage(const char* format) {
    if (!RuntimeDebugMsg) return;
    char text[96];
    std::snprintf(text, sizeof text, format, GetScreenWidth(), GetScreenHeight());
    GetWindowSeams().showSystemMessage(kSwitchMessageHue, kSwitchMessageFont, text);
}

void SwitchAndRedraw() {
    SendCommand(MenuCommand::kFullScreenSwitch);
    GameViewPos = GameViewPoint{};
    InvalidateWorldView();
}

void OnMouseButton(const Platform::Message& message) {
    WindowSeams& seams = GetWindowSeams();
    // Client coordinates arrive as signed 16-bit values, as a window message packs them.
    const int x = static_cast<int16_t>(message.x);
    const int y = static_cast<int16_t>(message.y);
    const bool press = message.kind == Platform::MessageKind::LButtonDown ||
                       message.kind == Platform::MessageKind::RButtonDown ||
                       message.kind == Platform::MessageKind::MButtonDown;
    if (g_mainWindow != nullptr) g_mainWindow->CaptureMouse(press);
    switch (message.kind) {
        case Platform::MessageKind::LButtonDown: seams.leftMouseDown(x, y); break;
        case Platform::MessageKind::LButtonUp: seams.leftMouseUp(x, y); break;
        case Platform::MessageKind::RButtonDown: seams.rightMouseDown(x, y); break;
        case Platform::MessageKind::RButtonUp: seams.rightMouseUp(x, y); break;
        default: break;  // the middle button only captures and releases
    }
}

}  // namespace

bool FindMainWindowClass() { return Platform::NamedObjectExists(kMainWindowClassName); }

bool CreateMainWindow(int /*showCommand*/) {
    std::string error;
    if (!Platform::InitWindowSystem(&error)) {
        LogFatal("Could not start the window system: %s", error.c_str());
    }
    // 1. The client size: the desktop's, but at most 640 x 480. The menu is loaded.
    const ClientSize desktop = DesktopSize();
    const int width = desktop.width > 0 ? std::min(desktop.width, kDefaultClientWidth) : kDefaultClientWidth;
    const int height = desktop.height > 0 ? std::min(desktop.height, kDefaultClientHeight) : kDefaultClientHeight;
    LoadMainMenu();
    // 2.-4. One window kind serves every text here: titles are Unicode on every platform.
    g_platformCode = kPlatformCodeUnicode;
    auto window = std::make_unique<Platform::Window>();
    if (!window->Create(kMainWindowTitle, width, height, AllowWindowResize)) {
        LogFatal("Could not create the main window.");
    }
    bool alreadyExisted = false;
    g_windowClassMarker.Create(kMainWindowClassName, alreadyExisted);
    g_windowObject = window.release();
    g_mainWindow = g_windowObject;
    SetCursorScreen(g_mainWindow);
    ApplyClientSizeLimits();
    // 5. The title names the account when both its names are known.
    const std::string& account = g_loginSettings.acctId;
    const std::string& lastName = g_loginSettings.acctLastName;
    if (!account.empty() && !lastName.empty()) {
        SetMainWindowTitle((account + " " + lastName).c_str());
    } else {
        SetMainWindowTitle(nullptr);
    }
    // 6. Shown: the game area follows the client size at once, and the window shows a cleared frame.
    int clientWidth = 0, clientHeight = 0;
    g_mainWindow->GetClientSize(clientWidth, clientHeight);
    OnSize(clientWidth, clientHeight);
    PresentClearedFrame();
    // 7. Full screen when the option says so.
    if (FullScreen) SendCommand(MenuCommand::kFullScreenSwitch);
    return true;
}

void DestroyMainWindow(int exitCode) {
    if (g_windowObject == nullptr) return;
    SetCursorScreen(nullptr);
    {
        const Platform::TeardownGuard bound("the main window's teardown", exitCode,
                                            std::chrono::milliseconds(kWindowTeardownBoundMs));
        g_windowObject->Destroy();
    }
    delete g_windowObject;
    g_windowObject = nullptr;
    g_mainWindow = nullptr;
    g_windowClassMarker.Close();
}

void MainWindowProc(const Platform::Message& message) {
    UpdateSystemCursorVisibility();
    TrackKeyMessage(message);
    // A macro's Alt press makes a system character that is not typing.
    if (TakeSwallowNextCharacter() && message.kind == Platform::MessageKind::Char) return;

    WindowSeams& seams = GetWindowSeams();
    switch (message.kind) {
        case Platform::MessageKind::Create:
            if (MouseThread && g_cursorTimerId == 0) g_cursorTimerId = seams.startCursorTimer();
            break;
        case Platform::MessageKind::Destroy:
            // A window lost during a mode switch does not end the program.
            if (!g_modeSwitching) {
                seams.saveDesktopLayout();
                QuittingFlag = true;
                Platform::PostQuitMessage(kWindowClosedExitCode);
            }
            break;
        case Platform::MessageKind::Size:
            OnSize(message.x, message.y);
            break;
        case Platform::MessageKind::Activate:
            if (message.wParam != 0) {
                if (seams.isTargetCursorUp()) seams.setCursorType(kTargetActivationCursor);
            } else {
                ReleaseAllKeys();  // keys released elsewhere never reach this window
            }
            break;
        case Platform::MessageKind::Paint:
            if (g_mainWindow != nullptr) g_mainWindow->RepresentLast();
            break;
        case Platform::MessageKind::MidiNotify:
            OnMciNotify();
            break;
        case Platform::MessageKind::WindowLost:
            // Another program destroyed the window, or the display went away (the platform said which on
            // standard error): the client ends as after a quit, with the window's own exit code.
            seams.saveDesktopLayout();
            QuittingFlag = true;
            Platform::PostQuitMessage(kWindowLostExitCode);
            break;
        case Platform::MessageKind::Close:
            // While connected the quit sequence logs out first and closes the window later.
            if (seams.isGameConnectionUp()) {
                seams.quitGame();
            } else {
                DestroyMainWindow(kWindowClosedExitCode);
            }
            break;
        case Platform::MessageKind::KeyDown:
        case Platform::MessageKind::SysKeyDown:
            RouteKeyDown(message.wParam, static_cast<uint32_t>(message.lParam));
            break;
        case Platform::MessageKind::KeyUp:
            RouteKeyUp(message.wParam);
            break;
        case Platform::MessageKind::Char:
            RouteCharacter(message.wParam);
            break;
        case Platform::MessageKind::Command:
            ExecuteMenuCommand(static_cast<int>(message.wParam & 0xFFFF));
            break;
        case Platform::MessageKind::LButtonDown:
        case Platform::MessageKind::LButtonUp:
        case Platform::MessageKind::RButtonDown:
        case Platform::MessageKind::RButtonUp:
        case Platform::MessageKind::MButtonDown:
        case Platform::MessageKind::MButtonUp:
            OnMouseButton(message);
            break;
        case Platform::MessageKind::MouseWheel:
            // The remainder of a partial notch is dropped.
            seams.mouseWheel(static_cast<int>(message.lParam / kWheelDelta));
            break;
        default:
            // Mouse movement is polled by the frame and the cursor timer, not handled here.
            break;
    }
}

void SetMainWindowTitle(const char* text) {
    std::string title = kMainWindowTitle;
    if (text != nullptr && text[0] != '\0') {
        title += " - ";
        title += text;
    }
    if (title.size() > kMainWindowTitleLimit) title.resize(kMainWindowTitleLimit);
    if (g_mainWindow != nullptr) g_mainWindow->SetTitle(Utf8FromBytes(title));
}

void SetMainWindowClientSize(int left, int top, int width, int height) {
    if (g_mainWindow == nullptr) return;
    // The smallest size follows the game area as it is now: the front end's 640 x 480 after a world of
    // 800 x 600 would otherwise be held at the world's size.
    ApplyClientSizeLimits();
    g_mainWindow->SetPosition(left, top);
    g_mainWindow->SetClientSize(width, height);
    // The game area follows the new size at once, not only when the window system reports it.
    int clientWidth = 0;
    int clientHeight = 0;
    g_mainWindow->GetClientSize(clientWidth, clientHeight);
    OnSize(clientWidth, clientHeight);
}

void FitMainWindowToGameView() {
    if (g_mainWindow == nullptr || IsMainWindowFullScreen()) return;
    int width = 0;
    int height = 0;
    g_mainWindow->GetClientSize(width, height);
    const ClientSize gameView = GameViewSize();
    if (width >= gameView.width && height >= gameView.height) return;
    int left = 0;
    int top = 0;
    g_mainWindow->GetPosition(left, top);
    width = std::max(width, gameView.width);
    height = std::max(height, gameView.height);
    // The front end's window stands centred on the desktop; grown where it stands, it would reach past the
    // desktop's right and bottom edges. It moves back just enough to lie on the desktop where that holds it.
    const ClientSize desktop = DesktopSize();
    if (desktop.width > 0) left = std::max(std::min(left, desktop.width - width), 0);
    if (desktop.height > 0) top = std::max(std::min(top, desktop.height - height), 0);
    SetMainWindowClientSize(left, top, width, height);
}

void GetMainWindowPosition(int& left, int& top) {
    left = 0;
    top = 0;
    if (g_mainWindow != nullptr) g_mainWindow->GetPosition(left, top);
}

bool IsMainWindowFullScreen() { return IsFullScreenActive(); }

void SwitchToFullScreen() {
    {
        // The cursor timer must not draw while the display changes under it.
        std::lock_guard<std::recursive_mutex> lock(GetCursorDrawingLock());
        g_windowedSize = {GetScreenWidth(), GetScreenHeight()};
        CreateFullScreenSurface();
    }
    FullScreen = true;
    GetWindowSeams().saveOptions();
    ShowSwitchMessage("Switching to Full Screen Mode %dx%d");
}

void SwitchToWindowed() {
    {
        std::lock_guard<std::recursive_mutex> lock(GetCursorDrawingLock());
        ReleaseFullScreenSurface();
        ClientSize size = g_windowedSize;
        if (size.width <= 0 || size.height <= 0) size = GameViewSize();
        if (g_mainWindow != nullptr) g_mainWindow->SetClientSize(size.width, size.height);
        // The window's size message follows later; the game area takes the size now, as it would have.
        OnSize(size.width, size.height);
        if (g_mainWindow != nullptr) g_mainWindow->RepresentLast();
    }
    FullScreen = false;
    GetWindowSeams().saveOptions();
    ShowSwitchMessage("Switching to Windowed Mode %dx%d");
}

bool LeaveFullScreen() {
    if (!IsMainWindowFullScreen()) return false;
    SwitchAndRedraw();
    return true;
}

void LeaveFullScreenForOutOfMemory() {
    if (LeavesFullScreenOnOutOfMemory()) LeaveFullScreen();
}

void SetFullScreenMode(bool fullScreen) {
    if (fullScreen != IsMainWindowFullScreen()) SwitchAndRedraw();
}

void SetSystemCursorShown(bool shown) {
    if (shown == g_systemCursorShown) return;
    Platform::ShowSystemCursor(shown);
    g_systemCursorShown = shown;
}

ClientSize GameAreaForClientSize(ClientSize client, bool allowResize, ClientSize gameView) {
    if (!allowResize) return gameView;
    return {RoundUpToFour(std::max(client.width, gameView.width)),
            RoundUpToFour(std::max(client.height, gameView.height))};
}

ClientSize ConstrainClientSize(ClientSize wanted, bool allowResize, ClientSize gameView, ClientSize desktop) {
    if (!allowResize) return gameView;
    ClientSize size{RoundUpToFour(std::max(wanted.width, gameView.width)),
                    RoundUpToFour(std::max(wanted.height, gameView.height))};
    if (desktop.width > 0) size.width = std::min(size.width, desktop.width);
    if (desktop.height > 0) size.height = std::min(size.height, desktop.height);
    return size;
}

bool ShouldHideSystemCursor(bool hasKeyboardFocus, bool fullScreen, int x, int y, ClientSize gameArea) {
    if (!hasKeyboardFocus) return false;
    return fullScreen || (x >= 0 && x < gameArea.width && y >= 0 && y < gameArea.height);
}

ClientSize GetWindowedSize() { return g_windowedSize; }
