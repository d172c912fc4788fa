// Pending: calls into the front-end and settings windows that are not built yet (empty bodies).
#pragma once

/// Set to 22 when an action starts; each world tick lowers it by one.
extern int ActionDelayCounter;
void MacroTick();
void ShowSplashScreen(int artId, int durationMs, void (*onDone)());
void OpenMainMenu();

// The main window's calls: the quit sequence and macro key bindings.
#include <cstdint>
/// The quit sequence that closing the window starts while connected (logs out first).
void QuitGame(void* context);
/// The position in the macro list of the first macro bound to the key and modifier states, or -1.
int FindMacroForKey(uint32_t virtualKey, bool ctrl, bool alt, bool shift);
/// Starts the macro at a position of the macro list.
void StartMacro(int position);

// Options set by the configuration file (kz.cfg).
#include <cstdint>
extern bool autoLogIn;
extern bool RememberAcctPW;  ///< the account login window's remember-password box
extern int32_t AltKeyModNum;
extern int32_t LastServerID;
extern int32_t QuestionFlags;
