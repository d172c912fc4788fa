// Pending: calls into the renderer that are not built yet (empty bodies).
#pragma once

#include <cstdint>
#include <mutex>

#include "render/art.h"

// Cursor table and software cursor.
void InitCursorTable();
void ShutdownCursors();
void InitCursors();
void KillCursorTimer();          // kills the 25 ms cursor timer under the first cursor lock
void EnableSoftwareCursor();
void UpdateMouseHover();

// Fonts and lights.
void InitFonts();
void FreeFonts();
void FreeUnicodeFonts();
void LoadLights();
void UnloadLights();

// Frame drawing and effects.
void UpdateAnimatedObjects();

// Software cursor: the drawing lock that presentation holds, and the cursor's steps inside it.
std::recursive_mutex& GetCursorDrawingLock();
void DrawCursorIntoBackBuffer();
void RestoreUnderCursor();

// Lighting of one dirty rectangle of the world view, in the draw target as the world pass set it.
void ApplyPlainLighting(const ClipRect& rect);
void ApplyColoredLighting(const ClipRect& rect);

// Mouse input and the pointer, as the main window calls them (client coordinates).
void OnLeftMouseDown(int x, int y);
void OnLeftMouseUp(int x, int y);
void OnRightMouseDown(int x, int y);
void OnRightMouseUp(int x, int y);
void OnMouseWheel(int notches);
/// Forces a cursor type; returns it.
int SetCursorType(int type);
/// Starts the 25 ms cursor timer; its id, 0 when it did not start.
uint32_t StartCursorTimer();

/// The cursor types as the static phase leaves them, before `InitCursorTable` fills them.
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
extern CursorTypeEntry CursorTypeTable[kCursorTypeCount];

// The renderer calls that applying the configuration's options makes.
/// The circle of transparency's one instance: radius held to 2-256, centre held inside the game view.
namespace CCircleTrans {
void SetRadius(int32_t radius);
void SetCentre(int32_t x, int32_t y);
}  // namespace CCircleTrans
/// Sends a UTF-16 line as speech in the given mode.
void SendSpeechLineW(const char16_t* text, int32_t length, int32_t mode);
