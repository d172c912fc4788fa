// The main window: creation, the game area's size rules, the full-screen switch, the title and the
// window procedure that turns the platform's messages into game input.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/messages.h"
#include "platform/window.h"

/// The marker that stands for the main window's class while a client's window exists.
inline constexpr const char* kMainWindowClassName = "KzClientWindow";
inline constexpr const char* kMainWindowTitle = "Veloria Online";
/// The title holds at most this many characters.
inline constexpr size_t kMainWindowTitleLimit = 500;
/// The platform code: 1 for the Unicode platform family (always, here), 2 otherwise.
inline constexpr int kPlatformCodeUnicode = 1;
/// The exit code of a client whose window went away from outside it (destroyed by another program, or
/// its display gone).
inline constexpr int kWindowLostExitCode = 2;

// Program lifetime, set by CreateMainWindow. The main window itself, `g_mainWindow`, is declared with
// the back buffer that presents through it (render/back_buffer.h).
extern int g_platformCode;
/// The 25 ms cursor timer's id (0 when it is not running).
extern uint32_t g_cursorTimerId;

/// True when a main window of this class exists on the machine (any client).
bool FindMainWindowClass();

/// Creates and shows the main window with a client area of the smaller of the desktop and 640 x 480,
/// loads the menu, sets the title and, with the `FullScreen` option, switches to full screen.
bool CreateMainWindow(int showCommand);

/// The exit code of a client whose window was closed (the window manager's close, a quit signal, the
/// quit command when not connected).
inline constexpr int kWindowClosedExitCode = 0;
/// How long the window's teardown may wait on the display before the process ends without it.
inline constexpr uint32_t kWindowTeardownBoundMs = 5000;

/// Destroys the main window (which then posts its Destroy message) and releases its class marker. Only at
/// the program's end: a teardown that outlives kWindowTeardownBoundMs (its display went away during it) ends
/// the process at once with `exitCode`, the code the quit chose.
void DestroyMainWindow(int exitCode);

/// The window procedure: every message the main loop dispatches comes here. Main thread only.
void MainWindowProc(const Platform::Message& message);

/// The base title, or the base title, " - " and the text (8-bit, each byte its own character), at most
/// 500 characters. Null or empty gives the base title.
void SetMainWindowTitle(const char* text);
/// Moves the window and sizes it so that its client area is width x height.
void SetMainWindowClientSize(int left, int top, int width, int height);
/// In a window (not full screen), a client area smaller than the game view grows to it, so that a world of a
/// larger view (a character's "GamePlayWindowSize") is drawn whole rather than squeezed into the front end's
/// smaller window. It grows where it stands, moved left and up only as far as it takes to stay on the desktop.
void FitMainWindowToGameView();
/// The window's top-left corner on the screen (saved with the desktop layout).
void GetMainWindowPosition(int& left, int& top);

/// True while the renderer's full-screen display is active.
bool IsMainWindowFullScreen();
/// Enter and leave full screen under the cursor drawing lock, then save the `FullScreen` option.
void SwitchToFullScreen();
void SwitchToWindowed();
/// When full screen: switches to a window, resets the game view's position and redraws the world view;
/// true when it did. Web links and help call it before they open a page.
bool LeaveFullScreen();
/// The out-of-memory report's first step: `LeaveFullScreen` when the renderer's flag asks for it
/// (`LeavesFullScreenOnOutOfMemory`).
void LeaveFullScreenForOutOfMemory();
/// The same switch when the wanted mode differs from the current one.
void SetFullScreenMode(bool fullScreen);

/// Shows or hides the system pointer, calling the platform only when the state changes.
void SetSystemCursorShown(bool shown);

// ---- Size rules ----

struct ClientSize {
    int width = 0;
    int height = 0;
    bool operator==(const ClientSize&) const = default;
};

/// The game area for a client size: with resizing allowed, the client size raised to at least the game
/// view and each side raised to the next multiple of 4; otherwise the game view size.
ClientSize GameAreaForClientSize(ClientSize client, bool allowResize, ClientSize gameView);

/// The client size the window may take when asked for another: with resizing allowed, raised to at least
/// the game view, each side raised to the next multiple of 4 and limited to the desktop (a desktop side of
/// 0 sets no limit); otherwise fixed to the game view size.
ClientSize ConstrainClientSize(ClientSize wanted, bool allowResize, ClientSize gameView, ClientSize desktop);

/// The system pointer is hidden while the window has the keyboard focus and the display is full screen or
/// the point lies inside the game area.
bool ShouldHideSystemCursor(bool hasKeyboardFocus, bool fullScreen, int x, int y, ClientSize gameArea);

// Serves tests: lets a test read the game area kept for the way back to a window.
/// The game area saved when the window switched to full screen.
ClientSize GetWindowedSize();
