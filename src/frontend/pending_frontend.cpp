// Pending: empty bodies for the front-end and settings windows.
#include "frontend/pending_frontend.h"

int ActionDelayCounter = 0;
void MacroTick() {}
void ShowSplashScreen(int, int, void (*)()) {}
void OpenMainMenu() {}
