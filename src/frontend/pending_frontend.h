// Pending: calls into the front-end and settings windows that are not built yet (empty bodies).
#pragma once

/// Set to 22 when an action starts; each world tick lowers it by one.
extern int ActionDelayCounter;
void MacroTick();
void ShowSplashScreen(int artId, int durationMs, void (*onDone)());
void OpenMainMenu();
