// Pending: empty bodies for the renderer.
#include "render/pending_render.h"

#include <algorithm>

#include "render/back_buffer.h"

void InitCursorTable() {}
void ShutdownCursors() {}
void InitCursors() {}
void KillCursorTimer() {}
void EnableSoftwareCursor() {}
void UpdateMouseHover() {}
void InitFonts() {}
void FreeFonts() {}
void FreeUnicodeFonts() {}
void LoadLights() {}
void UnloadLights() {}
void UpdateAnimatedObjects() {}

std::recursive_mutex& GetCursorDrawingLock() {
    static std::recursive_mutex lock;
    return lock;
}
void DrawCursorIntoBackBuffer() {}
void RestoreUnderCursor() {}
void ApplyPlainLighting(const ClipRect&) {}
void ApplyColoredLighting(const ClipRect&) {}

void OnLeftMouseDown(int, int) {}
void OnLeftMouseUp(int, int) {}
void OnRightMouseDown(int, int) {}
void OnRightMouseUp(int, int) {}
void OnMouseWheel(int) {}
int SetCursorType(int type) { return type; }
uint32_t StartCursorTimer() { return 0; }
CursorTypeEntry CursorTypeTable[kCursorTypeCount];

namespace CCircleTrans {
void SetRadius(int32_t) {}
void SetCentre(int32_t, int32_t) {}
}  // namespace CCircleTrans
void SendSpeechLineW(const char16_t*, int32_t, int32_t) {}
