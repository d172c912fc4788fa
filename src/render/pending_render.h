// Pending: calls into the renderer that are not built yet (empty bodies).
#pragma once

// Cursor table and software cursor.
void InitCursorTable();
void ShutdownCursors();
void InitCursors();
void KillCursorTimer();          // kills the 25 ms cursor timer under the first cursor lock
void EnableSoftwareCursor();
void UpdateMouseHover();

// Display tables, hues, fonts, lights.
void InitDisplayTables();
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
int GetGameViewWidth();
int GetGameViewHeight();
