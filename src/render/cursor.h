// The software mouse pointer: cursor types, the pointer's state under its locks, drawing it into frames and
// onto the screen, and the 25 ms timer that moves it between frames.
#pragma once

#include <cstdint>
#include <mutex>

namespace Platform {
class Window;
}

// Threads. Everything here runs on the main thread except the timer's path (`SampleCursorTimer`,
// `UpdateCursorType`, `MoveCursorTo`, `DrawSoftwareCursor`), which runs on the timer's thread. The timer
// never reads the game's objects: the main thread publishes what it needs (`RefreshCursorGameState`), and
// the timer reads the published copy. Four locks guard the state and are always taken in the order
// drawing, position, type, size; the override type and the changed flag are atomic.
//
// The screen. The timer draws on `Platform::Window`'s copy of the last presented frame (the "screen"),
// which the main thread shows on its next pass; frames carry the pointer in the back buffer from just
// before presentation until just after it.

/// Cursor types 0-45: 0-7 the direction arrows far from the view centre, 8-15 near it, 17 outside the view
/// or before the game, 20 waiting; types 23-45 are the same set (type + 23) used out of war mode.
struct CursorTypeEntry {
    int32_t firstArtId = -1;
    int32_t lastArtId = -1;
    uint8_t hotSpotX = 0;
    uint8_t hotSpotY = 0;
    uint8_t frameDelay = 0;
    int32_t largestWidth = 0;
    int32_t largestHeight = 0;
    int32_t loaded = 0;
};
inline constexpr int kCursorTypeCount = 46;
inline constexpr int kCursorSetOffset = 23;
inline constexpr int kCursorTypeOutside = 17;
inline constexpr int kCursorTypeWait = 20;
inline constexpr int kNearCursorOffset = 8;
/// The timer's period.
inline constexpr uint32_t kCursorTimerIntervalMs = 25;
extern CursorTypeEntry CursorTypeTable[kCursorTypeCount];

// Options (render/render_options.h): `MouseThread`, the 25 ms timer (on) or pointer updates in frames only
// (off); `CombatHueColor`, the war set's tint (a 555 colour, 0 none).

/// What the pointer needs of the game, published by the main thread for the timer.
struct CursorGameState {
    bool connected = false;
    bool hasPlayer = false;
    bool warMode = false;
    int32_t facet = 0;
    bool moviePlaying = false;
    bool gumpsDestroying = false;
    /// The game view on the screen.
    int32_t viewX = 0;
    int32_t viewY = 0;
    int32_t viewWidth = 640;
    int32_t viewHeight = 480;
};
// The state is gathered on the main thread by the program's spine (`RenderBoundary::cursorGameState`);
// unclaimed, it is the defaults with the connection and the game view size as the renderer knows them.
/// Main thread: gathers and publishes the state, and makes the peace set when it is first needed.
void RefreshCursorGameState();
/// The published state; any thread.
CursorGameState GetPublishedCursorGameState();

/// The screen the timer draws on (the main window), or null. Set on the main thread under the drawing lock.
void SetCursorScreen(Platform::Window* screen);
/// Where the real pointer is, in client coordinates; any thread. The default is the platform's position
/// of the last mouse event (`Platform::GetLastMousePosition`). Setting another serves tests: they move the
/// real pointer without a window.
using MousePositionSource = void (*)(int32_t& x, int32_t& y);
void SetCursorMouseSource(MousePositionSource source);

// ---- Start-up and shut-down ----

/// Clears the state and fills the type table's art ranges.
void InitCursorTable();
/// Finds hot spots and sizes, builds the pictures (the war set tinted with `CombatHueColor`) and the
/// save-under buffers. Needs the data files.
void InitCursors();
/// Frees the pictures and buffers.
void ShutdownCursors();
/// Turns the software pointer on (start-up).
void EnableSoftwareCursor();

// ---- State ----

/// Stores the position minus the current type's hot spot (which counts only for a valid, loaded type).
void SetMousePosition(int x, int y);
/// The stored position plus that hot spot: where the mouse points.
void GetMousePosition(int* x, int* y);
/// The stored position (the picture's top-left), read under the position lock. The client never calls
/// it: every reader wants the point the mouse points at (`GetMousePosition`).
void GetMousePositionLocked(int* x, int* y);
/// The current picture's width and height.
void GetCursorSize(int* width, int* height);
/// The current type (-1 none), and its art id, which serves tests (the drawers take it with the type).
int GetCurrentCursorType();
int GetCurrentCursorArtId();

/// Forces a type: 17 while not connected; 20 while the wait counter is above 0 (asking for 20 with the
/// counter at 0 raises it first). Stores it as the override when it differs. Returns the effective type.
int SetCursorType(int type);
void BeginWaitCursor();
/// Counts the wait counter down, not below 0.
void EndWaitCursor();
/// Serves tests: the pointer reads the counter itself.
int GetWaitCounter();
/// The override type (0 none), and its setter (stores and marks changed when it differs).
int GetCursorOverride();
void SetCursorOverride(int type);
/// The client never calls it: the changed flag is raised by a new type and cleared by the drawers.
void SetCursorChanged(bool changed);
/// Serves tests: the drawers read the flag themselves.
bool IsCursorChanged();

/// Chooses the type from the mouse position: the override, else 17 outside the view, the direction + 8
/// near the view centre, the direction otherwise, + 23 without a player or out of war mode.
void UpdateCursorType();
/// `SetMousePosition` then `UpdateCursorType`; when the type changed, the position is stored again with the
/// new type's hot spot, so that the picture's hot spot stays on the point.
void MoveCursorTo(int x, int y);
/// 0-7 from the view centre toward the mouse; -1 outside the game view unless allowed.
int GetMouseDirection(bool allowOutside);
/// 9 dx^2 + 16 dy^2 <= 409600 around the view centre.
bool IsMouseNearViewCentre();
/// The direction and near rules for a point against a view (the pieces of the two calls above).
int DirectionFromViewCentre(int x, int y, const CursorGameState& view);
bool IsNearViewCentre(int x, int y, const CursorGameState& view);
/// Steps the current type's art through its range when its frame delay is not 0 (no type animates):
/// -1 without a current type, else the current art id. The client never calls it: every type's delay is 0.
int StepCursorAnimation();

// ---- Drawing ----

/// The lock that presentation holds for its whole run and the timer for each screen draw.
std::recursive_mutex& GetCursorDrawingLock();
/// Under the drawing lock, before presentation: follows the real pointer, saves the back-buffer pixels
/// under the picture (in the ring's layout) and draws the picture's non-zero pixels there.
void DrawCursorIntoBackBuffer();
/// After presentation: puts the saved pixels back and remembers them as the screen under the pointer.
void RestoreUnderCursor();
/// Draws the pointer on the screen (with the timer option): the old place gets its saved pixels back, the
/// new place is saved and the picture composed over it. Nothing while gumps are being destroyed, a movie
/// plays, without a current type or with the software pointer off.
void DrawSoftwareCursor(bool takeLock);
/// Forgets the screen pixels saved under the pointer. The client never calls it: the saved pixels are
/// always put back where they were taken.
void ClearCursorSavedFlag();

// ---- The timer ----

/// The timer's call: follows the real pointer, updates the type and redraws the pointer on the screen when
/// it moved or changed. Calls never overlap.
void SampleCursorTimer(uint32_t timerId, void* user);
/// Starts the 25 ms timer; its id, 0 when it did not start (or already runs).
uint32_t StartCursorTimer();
/// Stops the timer under the drawing lock: no screen draw of the timer follows.
void KillCursorTimer();
