// Pending: empty bodies for the front-end and settings windows.
#include "frontend/pending_frontend.h"

int ActionDelayCounter = 0;
void MacroTick() {}
void ShowSplashScreen(int, int, void (*)()) {}
void OpenMainMenu() {}
void QuitGame(void*) {}
int FindMacroForKey(uint32_t, bool, bool, bool) { return -1; }
void StartMacro(int) {}

bool autoLogIn = false;
bool RememberAcctPW = false;
int32_t AltKeyModNum = -1;
int32_t LastServerID = 0;
int32_t QuestionFlags = 0;
