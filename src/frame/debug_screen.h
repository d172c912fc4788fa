// The debug text screen: 80 x 25 cells of character and attribute bytes kept in memory, never shown.
#pragma once

#include <cstdint>

inline constexpr int kDebugScreenColumns = 80;
inline constexpr int kDebugScreenRows = 25;
inline constexpr uint8_t kDebugScreenAttribute = 7;

/// Allocates and clears the cells once per process; later calls do nothing.
void InitDebugScreen();
/// Frees the cells when they exist (exit-time clean-up).
void FreeDebugScreen();
/// Start-up's call: sets the screen up (once) and puts it in scrolling mode.
void SetDebugScreenScrolling();

/// 0 keeps the scrolling setting, 1 turns scrolling off, 2 turns it on.
void SetDebugScreenMode(int mode);
// The client never calls the getter: it only ever sets the mode.
int GetDebugScreenMode();

/// Every cell becomes a blank with attribute 7; the cursor goes home.
void DebugScreenClear();
/// A newline (10) moves to column 0 of the next row; any other byte is stored at the cursor.
void DebugScreenPutChar(uint8_t byte);
/// Rows 1-24 move up one row; row 24 becomes zero bytes; the cursor goes to column 0, row 24.
void DebugScreenScroll();
// The client never calls these two: it writes no text to the screen.
void DebugScreenPutText(const char* text);
void DebugScreenNewLine();
void DebugScreenHome();

// Serves tests: lets a test read the cells and the cursor.
/// The cells (2 bytes each, character then attribute, row by row), or null before set-up.
const uint8_t* GetDebugScreenCells();
void GetDebugScreenCursor(int& column, int& row);
/// Back to the state before any set-up: no cells, cursor home, mode 0, scrolling off.
void ResetDebugScreenForTests();
