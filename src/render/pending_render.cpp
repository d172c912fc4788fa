// Pending: empty bodies for the renderer.
#include "render/pending_render.h"

void InitCursorTable() {}
void ShutdownCursors() {}
void InitCursors() {}
void KillCursorTimer() {}
void EnableSoftwareCursor() {}
void UpdateMouseHover() {}
void InitDisplayTables() {}
void LoadHues() {}
void FreeHues() {}
void InitFonts() {}
void FreeFonts() {}
void FreeUnicodeFonts() {}
void LoadLights() {}
void UnloadLights() {}
void DrawFrame() {}
void UpdateAnimatedObjects() {}
int GetGameViewWidth() { return 640; }
int GetGameViewHeight() { return 480; }
