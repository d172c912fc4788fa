// The program's one top-level window and the facts about the desktop it runs on.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

struct DesktopInfo {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
};

/// The desktop's size and colour depth. Under SDL's dummy driver the variable KZ_DESKTOP_BPP,
/// when set, replaces the reported depth so that headless runs can exercise the colour-mode check.
DesktopInfo GetDesktopInfo();

/// The frame pixel drawn under a point of a client area of clientWidth x clientHeight that shows a frame of
/// frameWidth x frameHeight stretched over the whole area, as Present shows it: x scales by frameWidth /
/// clientWidth, y by frameHeight / clientHeight, rounded down. A point outside the area lands outside the
/// frame by the same scale (a drag held past the window's edge keeps its way). A size of 0 or less on
/// either side leaves the point as it is.
void ClientPointToFrame(int& x, int& y, int clientWidth, int clientHeight, int frameWidth, int frameHeight);

/// True when the program runs without a display (SDL's dummy video driver).
bool IsHeadless();

/// Starts the window system (video and events). Idempotent; false with a reason in lastError.
bool InitWindowSystem(std::string* lastError = nullptr);

/// Stops the window system; windows must be destroyed first.
void ShutdownWindowSystem();

/// How the window went away from outside the program, if it did: the display refused a request for it
/// (another program destroyed it), or the connection to the display broke. Either is said once on standard
/// error and announced once by a WindowLost message; after a broken connection the window's calls do
/// nothing.
enum class WindowLoss : uint32_t { Intact = 0, Refused = 1, DisplayGone = 2 };

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    /// Creates and shows the window with a client area of width x height pixels. Posts Create, then Size
    /// with the client size, as a new window announces itself; Destroy posts Destroy.
    bool Create(const std::string& title, int width, int height, bool resizable);
    void Destroy();
    bool IsOpen() const { return handle_ != nullptr; }

    void SetTitle(const std::string& title);  // UTF-8
    void SetClientSize(int width, int height);
    void GetClientSize(int& width, int& height) const;
    void SetResizable(bool resizable);
    /// Switches between a full-screen window and a normal one; true when the switch took.
    bool SetFullScreen(bool fullScreen);
    bool IsFullScreen() const { return fullScreen_; }

    /// Presents a 16-bit 555 frame (pixels in rows of pitch pixels) scaled to the client area.
    /// Only the given rectangles are copied to the display texture; null rects means all of it. A frame
    /// equal to the one shown last is not shown again.
    struct Rect { int left, top, right, bottom; };
    void Present(const uint16_t* pixels, int width, int height, int pitch,
                 const Rect* rects = nullptr, int rectCount = 0);
    /// Shows the last presented frame again (after an expose).
    void RepresentLast();
    /// Makes the next showing draw the whole picture: the window system gave the window a new image, so
    /// what it showed before is gone. Any thread.
    void ShowWholeNext() { showWhole_ = true; }
    /// How many times the window's picture was drawn to the display (each RepresentLast).
    uint64_t Showings() const { return showings_; }

    /// Serves tests: reads the presented frame back as 555 pixels (false when nothing was presented).
    bool ReadBack(uint16_t* pixels, int width, int height) const;

    // The screen. The window keeps a copy of the last presented frame, which stands for what the display
    // shows. Another thread (the cursor timer) may read it and change small rectangles of it between
    // presentations; a change reaches the display when the main thread next calls ShowScreenUpdates.
    // Rectangles are in frame pixels; `pixels` holds width x height pixels in rows of `width`, and only
    // the part inside the frame is read or written. False when nothing of the rectangle lies inside.

    /// The size of the screen copy; 0 x 0 before the first presentation. Any thread.
    void GetScreenSize(int& width, int& height) const;
    /// Copies a rectangle of the screen out. Any thread.
    bool ReadScreenRect(int x, int y, int width, int height, uint16_t* pixels) const;
    /// Changes a rectangle of the screen; shown by the next ShowScreenUpdates. Any thread.
    bool WriteScreenRect(int x, int y, int width, int height, const uint16_t* pixels);
    /// Shows the changed rectangles of the screen. Main thread.
    void ShowScreenUpdates();

    void* NativeHandle() const { return handle_; }

    /// Serves tests: the title as the window system shows it.
    std::string GetTitle() const;
    /// The window's top-left corner in screen coordinates.
    void GetPosition(int& x, int& y) const;
    void SetPosition(int x, int y);
    /// The client sizes the user can drag the window to (0 leaves that limit open).
    void SetClientSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight);
    bool HasKeyboardFocus() const;
    /// The mouse position in the frame's pixels (ClientToFrame); it may lie outside the frame.
    void GetMousePosition(int& x, int& y) const;
    /// Turns a client-area point, as the window system gives the pointer, into the pixel of the presented
    /// frame shown under it (ClientPointToFrame with the window's size now). A window whose client area is
    /// not the frame's size (the desktop is smaller than the frame, or full screen) shows the frame scaled,
    /// and the pointer must take the same scale to land on what is drawn. Before the first presentation the
    /// point stays as it is. Main thread.
    void ClientToFrame(int& x, int& y) const;
    /// Keeps mouse events coming to the window while a button is held outside it.
    void CaptureMouse(bool capture);

private:
    /// The window exists and its display still answers.
    bool Usable() const;
    /// Copies a rectangle of the screen copy into the texture (main thread, screenLock_ held).
    void UpdateTextureRect(int left, int top, int right, int bottom);
    /// Shows the rectangles copied since the last showing, or the whole picture where only that is sound.
    void ShowParts();

    void* handle_ = nullptr;    // SDL_Window*
    void* renderer_ = nullptr;  // SDL_Renderer*
    void* texture_ = nullptr;   // SDL_Texture*
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    bool fullScreen_ = false;
    // The renderer's output size at the last showing: a resized window shows even an unchanged frame again.
    int shownWidth_ = 0;
    int shownHeight_ = 0;
    uint64_t showings_ = 0;
    // The renderer draws into the window's own image, which keeps the picture between showings: a showing
    // then copies only the changed rectangles (newParts_, main thread). showWhole_ is set when the window
    // system may have replaced that image.
    bool softwareShowing_ = false;
    std::atomic<bool> showWhole_{false};
    std::vector<Rect> newParts_;
    // The screen copy: what the texture holds (for ReadBack at any window size and for the screen calls),
    // its size, and the part that other threads changed since the last ShowScreenUpdates. Guarded by
    // screenLock_; the texture itself is touched on the main thread only.
    mutable std::mutex screenLock_;
    std::vector<uint16_t> lastFrame_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    Rect changed_{0, 0, 0, 0};
};

/// Shows or hides the system's mouse pointer over the program's windows.
void ShowSystemCursor(bool shown);
/// Sets the system's wait pointer, remembering the pointer it replaces; false puts that one back.
void SetWaitCursor(bool waiting);

/// The text on the desktop's clipboard as UTF-8 (the bytes as the desktop gives them); nothing when
/// the clipboard holds no text. Needs the window system.
std::optional<std::string> GetClipboardText();
/// Serves tests: puts a text on the clipboard for a paste to take.
bool SetClipboardText(const std::string& utf8);

}  // namespace Platform
