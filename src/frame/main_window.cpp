// The main window and its window procedure.
#include "frame/main_window.h"

#include <memory>
#include <vector>

#include "frame/log.h"
#include "net/pending_net.h"
#include "platform/named_object.h"
#include "render/pending_render.h"

Platform::Window* g_mainWindow = nullptr;

namespace {
std::unique_ptr<Platform::Window> g_windowObject;
Platform::NamedObject g_windowClassMarker;

void PresentClearedFrame() {
    const int width = GetGameViewWidth();
    const int height = GetGameViewHeight();
    std::vector<uint16_t> pixels(static_cast<size_t>(width) * height, 0);
    g_mainWindow->Present(pixels.data(), width, height, width);
}
}  // namespace

bool FindMainWindowClass() { return Platform::NamedObjectExists(kMainWindowClassName); }

bool CreateMainWindow(int /*showCommand*/) {
    std::string error;
    if (!Platform::InitWindowSystem(&error)) {
        LogFatal("Could not start the window system: %s", error.c_str());
    }
    auto window = std::make_unique<Platform::Window>();
    if (!window->Create(kMainWindowTitle, GetGameViewWidth(), GetGameViewHeight(), false)) {
        LogFatal("Could not create the main window.");
    }
    bool alreadyExisted = false;
    g_windowClassMarker.Create(kMainWindowClassName, alreadyExisted);
    g_windowObject = std::move(window);
    g_mainWindow = g_windowObject.get();
    PresentClearedFrame();
    return true;
}

void DestroyMainWindow() {
    if (g_windowObject == nullptr) return;
    g_windowObject->Destroy();
    g_windowObject.reset();
    g_mainWindow = nullptr;
    g_windowClassMarker.Close();
}

void MainWindowProc(const Platform::Message& message) {
    switch (message.kind) {
        case Platform::MessageKind::Close:
            DestroyMainWindow();
            QuittingFlag = true;
            Platform::PostQuitMessage(0);
            break;
        case Platform::MessageKind::Paint:
            if (g_mainWindow != nullptr) g_mainWindow->RepresentLast();
            break;
        default:
            break;
    }
}
