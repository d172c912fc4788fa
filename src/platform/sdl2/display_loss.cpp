// The X display's failures seen by the program itself: a request refused for the window (another program
// destroyed it) or a broken connection (the server went away) ends the client in order instead of inside
// Xlib, whose own handlers print and call exit from within the failing call - with the frame's locks held.
#include "platform/sdl2/display_loss.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace Platform {

namespace {

// Xlib's entry points, looked up in the library SDL brought in (or loaded itself).
using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IOErrorHandler = int (*)(Display*);
using IOErrorExitHandler = void (*)(Display*, void*);
using SetErrorHandlerFn = ErrorHandler (*)(ErrorHandler);
using SetIOErrorHandlerFn = IOErrorHandler (*)(IOErrorHandler);
using SetIOErrorExitHandlerFn = void (*)(Display*, IOErrorExitHandler, void*);
using SyncFn = int (*)(Display*, int);

// A forked child (SDL runs its message boxes in one) that meets an X failure ends at once: the exit-time
// clean-ups belong to the process that registered them, and in a child they would wait for locks that
// threads of the parent held at the fork.
constexpr int kChildExitCode = 1;

pid_t g_ownerPid = 0;
bool g_installed = false;
std::atomic<uint32_t> g_loss{static_cast<uint32_t>(WindowLoss::Intact)};
std::atomic<bool> g_announced{false};
// The display whose broken connection returns from the failing call (main thread).
Display* g_watchedDisplay = nullptr;

// SDL links Xlib, or loads it when its video starts; either way this process uses the one library.
void* XlibSymbol(const char* name) {
    if (void* symbol = dlsym(RTLD_DEFAULT, name)) return symbol;
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL);
    return library != nullptr ? dlsym(library, name) : nullptr;
}

void EndChildAtOnce() {
    if (getpid() != g_ownerPid) _exit(kChildExitCode);
}

/// Records the first loss and says so on standard error, once. Runs inside Xlib: no locks, no SDL.
void Record(WindowLoss loss, const char* line) {
    uint32_t none = static_cast<uint32_t>(WindowLoss::Intact);
    if (!g_loss.compare_exchange_strong(none, static_cast<uint32_t>(loss))) {
        // A refused request may be followed by the display going: the stronger loss wins, said once.
        if (loss == WindowLoss::DisplayGone) g_loss.store(static_cast<uint32_t>(loss));
        return;
    }
    std::fputs(line, stderr);
    std::fflush(stderr);
}

int OnXError(Display*, XErrorEvent* event) {
    EndChildAtOnce();
    char line[160];
    std::snprintf(line, sizeof line,
                  "error: the display refused a request for the window (X error %u, request %u.%u); the client "
                  "ends\n",
                  static_cast<unsigned>(event->error_code), static_cast<unsigned>(event->request_code),
                  static_cast<unsigned>(event->minor_code));
    Record(WindowLoss::Refused, line);
    return 0;  // the request failed; the program goes on to its end in order
}

int OnXIOError(Display*) {
    EndChildAtOnce();
    Record(WindowLoss::DisplayGone, "error: the connection to the display was lost; the client ends\n");
    return 0;  // on the window's display the exit handler below returns too; elsewhere Xlib ends the process
}

// Registered for the window's display only: returning lets the failing call return.
void OnXIOErrorExit(Display*, void*) { EndChildAtOnce(); }

}  // namespace

namespace DisplayLoss {

void InstallHandlers() {
    if (g_installed) return;
    auto setError = reinterpret_cast<SetErrorHandlerFn>(XlibSymbol("XSetErrorHandler"));
    auto setIOError = reinterpret_cast<SetIOErrorHandlerFn>(XlibSymbol("XSetIOErrorHandler"));
    if (setError == nullptr || setIOError == nullptr) return;
    g_ownerPid = getpid();
    setError(OnXError);
    setIOError(OnXIOError);
    g_installed = true;
}

void WatchWindowDisplay(void* sdlWindow) {
    if (!g_installed || sdlWindow == nullptr) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) || info.subsystem != SDL_SYSWM_X11) return;
    // Older Xlib has no exit handler: a broken connection then ends the process there, as before.
    auto setExit = reinterpret_cast<SetIOErrorExitHandlerFn>(XlibSymbol("XSetIOErrorExitHandler"));
    if (setExit == nullptr) return;
    setExit(info.info.x11.display, OnXIOErrorExit, nullptr);
    g_watchedDisplay = info.info.x11.display;
}

void CheckConnection(void* sdlWindow) {
    if (g_watchedDisplay == nullptr || sdlWindow == nullptr || DisplayGone()) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) || info.subsystem != SDL_SYSWM_X11 ||
        info.info.x11.display != g_watchedDisplay) {
        return;
    }
    // Only on the watched display: elsewhere Xlib would end the process from inside the call.
    auto sync = reinterpret_cast<SyncFn>(XlibSymbol("XSync"));
    if (sync != nullptr) sync(g_watchedDisplay, 0);
}

bool DisplayGone() { return g_loss.load() == static_cast<uint32_t>(WindowLoss::DisplayGone); }

WindowLoss TakeUnannouncedLoss() {
    const auto loss = static_cast<WindowLoss>(g_loss.load());
    if (loss == WindowLoss::Intact || g_announced.exchange(true)) return WindowLoss::Intact;
    return loss;
}

}  // namespace DisplayLoss

}  // namespace Platform
