// The back buffer: one W x H ring of 16-bit pixels that every drawer writes, its presentation, full screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "render/dib.h"

namespace Platform {
class Window;
}

// The ring. The back buffer holds N = W x H pixels in rows of exactly W. `WorldViewStart` V is the linear
// index of the game view's top-left pixel; view pixel (x, y) lies at (V + y W + x) mod N. The screen image
// starts at S = V - W GameViewPos.y - GameViewPos.x (plus N when negative); screen pixel (x, y) lies at
// (S + y W + x) mod N. World and gumps alike draw by this layout; presentation unrolls it.
// Everything here runs on the main thread, except that presentation shares the cursor drawing lock with
// the cursor timer.

/// The screen size W x H: the back buffer's size and the window's client area. Set by the window layer and
/// the front-end screens; `CreateBackBuffer` raises it to the game view and, in full screen, limits it.
void SetScreenSize(int width, int height);
int GetScreenWidth();
int GetScreenHeight();

/// The main window, which presentation and full screen go through: set by the frame's `CreateMainWindow`;
/// null before it and after the window is destroyed.
extern Platform::Window* g_mainWindow;

/// The ring start V of the game view (0 <= V < N).
extern int32_t WorldViewStart;

/// A heap block of at least N pixels into which gumps save back-buffer areas at the same pixel index;
/// reallocated only when the back buffer outgrows it. Its capacity in bytes is twice its size.
extern std::vector<uint16_t> ScreenSaveBuffer;

/// The back buffer's first pixel and its end (first + N); null without a back buffer.
uint16_t* GetBackBufferBits();
uint16_t* GetBackBufferEnd();
/// The back buffer's image (the gump framework selects it into its drawing context); null without one.
const Dib16* GetBackBufferDib();
/// N, or 0 without a back buffer.
size_t GetBackBufferPixelCount();

/// S for the current ring start and game-view position; 0 without a back buffer.
int32_t GetScreenStart();

/// One rectangle copy from the ring, read as a W x H image, to the screen.
struct RasterCopy {
    int x, y, width, height;  // destination
    int sourceX, sourceY;
};
/// The raster copies that show every ring pixel once in screen order for screen start S (0 <= S < W H):
/// one copy for S = 0, else up to four. Returns the count written to `copies`.
int GetRingRasterCopies(int32_t screenStart, int width, int height, RasterCopy copies[4]);

/// Builds the back buffer: W and H raised to the game view size (and, in full screen, limited to the
/// full-screen size), a cleared image, `ScreenSaveBuffer` grown when it is too small; then the whole world
/// view is invalidated, which puts the ring start back to 0. Called by the drawing context's reset only
/// (`ResetGumpDC`, a slot of render/render_boundary.h).
void CreateBackBuffer();
/// Frees the back buffer's image and forgets its pixels.
void FreeBackBufferDib();

/// Copies the finished back buffer to the screen in screen order under the cursor drawing lock, with the
/// software cursor drawn into it for the time of the copy. Nothing is shown without a back buffer.
void PresentFrame();

/// Compares the back buffer with a 24-bit bitmap file: the heights must be equal and the widths equal
/// (or the file's W raised to a multiple of 4); black file pixels match anything. The ring start is not
/// applied: back-buffer pixel (x, y) is linear index y W + x. False for a file that is short or malformed.
/// The client never calls it: nothing compares a frame with a picture while the client runs.
bool CompareBackBufferWithBitmap(const char* path);

// Full screen. SDL's desktop full-screen window stands for the exclusive display mode: the ring is
// presented, scaled, over the whole display, so there is no surface that can be lost and no primary
// surface that can fail on its own.

/// Presentation options from the configuration: page flipping (`PageFlip`), copies through the window
/// path instead of the locked-surface path (`GDIFullScreen`), and the wanted display mode as text
/// (`FullScreenRes`, "<width>x<height>", "640x480" at start). Both paths, and flipping or not, show the
/// same frame here.
extern bool g_pageFlipOption;
extern bool g_gdiFullScreenOption;
extern std::string g_fullScreenRes;

/// Enters full screen. While connected to a game server the mode is `g_fullScreenRes` when the display
/// can hold it, else 640 x 480; outside the game it is 640 x 480. The screen size becomes the mode, the
/// game view moves to (0, 0) and the back buffer is rebuilt. Nothing changes when the switch fails.
void CreateFullScreenSurface();
/// Leaves full screen; always clears the full-screen-active flag.
void ReleaseFullScreenSurface();
// The client never calls these two: both flags keep their start values (full screen off, leaving it
// before the out-of-memory report), and the windowed switch releases full screen itself.
/// Clears the full-screen-active flag and sets the flag that lets the out-of-memory report leave full
/// screen first.
void InitFullScreenFlags();
/// `ReleaseFullScreenSurface` when full screen is active.
void ReleaseFullScreenIfActive();

bool IsFullScreenActive();
/// True when the display surface takes 565 words (never here: the display texture is 555).
bool IsDisplay565();
/// Whether the out-of-memory report first returns to a window when full screen is active (on from the
/// start; `ReportOutOfMemory` asks it through the frame).
bool LeavesFullScreenOnOutOfMemory();
