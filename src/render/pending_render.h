// Pending: calls into the renderer that are not built yet (empty bodies).
#pragma once

#include <cstdint>
#include <mutex>

// Cursor table and software cursor.
void InitCursorTable();
void ShutdownCursors();
void InitCursors();
void KillCursorTimer();          // kills the 25 ms cursor timer under the first cursor lock
void EnableSoftwareCursor();
void UpdateMouseHover();

// Display tables, hues, fonts, lights.
void LoadHues();
void FreeHues();
void InitFonts();
void FreeFonts();
void FreeUnicodeFonts();
void LoadLights();
void UnloadLights();

// Frame drawing and effects.
void DrawFrame();
void UpdateAnimatedObjects();

// Software cursor: the drawing lock that presentation holds, and the cursor's steps inside it.
std::recursive_mutex& GetCursorDrawingLock();
void DrawCursorIntoBackBuffer();
void RestoreUnderCursor();

// World view invalidation of frame drawing: until it exists, the whole-view invalidation only puts the
// ring start back to 0 and clears the back buffer.
void ClearViewInvalidatedFlag();
void InvalidateWorldView();

// Hues: colour `level` (0-31) of the hue with table index `hueIndex` (0 until hues are loaded).
uint16_t GetHueColor(int hueIndex, int level);

// Art images and span functions (null records and no drawing until art exists).
using SpanFunction = void (*)(uint16_t* target, const uint16_t* source, int count);
/// The land record (44 x 44 diamond rows) for ids below 0x4000, the item-art record otherwise; or null.
const uint8_t* GetArtImage(int artId);
void SetDrawTarget(uint16_t* bits, int pitch);
void DrawArtImage(SpanFunction span, const uint8_t* image, int x, int y);
void CopySpan(uint16_t* target, const uint16_t* source, int count);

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

// Options set by the configuration file (kz.cfg) and the renderer calls that applying them makes.
extern bool UseCircleTrans;
extern int32_t CircleTransRadius;
extern bool ColoredLighting;
extern bool ShadedFonts;
extern bool DarkNights;
/// The 25 ms cursor timer (on) or cursor updates in the frame only (off).
extern bool MouseThread;
/// The circle of transparency's one instance: radius held to 2-256, centre held inside the game view.
namespace CCircleTrans {
void SetRadius(int32_t radius);
void SetCentre(int32_t x, int32_t y);
}  // namespace CCircleTrans
/// A colour option's text to a 555 colour: "#" and six hexadecimal digits RRGGBB, or a decimal number
/// whose bytes are RR, GG, BB; a text starting with "-" gives its decimal value unchanged.
int32_t ParseColorValue(const char* text);
/// Sends a UTF-16 line as speech in the given mode.
void SendSpeechLineW(const char16_t* text, int32_t length, int32_t mode);
