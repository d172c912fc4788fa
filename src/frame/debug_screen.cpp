// The debug text screen: a character/attribute cell block with a cursor, scrolling or wrapping at the bottom.
#include "frame/debug_screen.h"

#include <cstring>
#include <memory>

namespace {

// The grid holds 80 * 25 = 2000 cells, so the block of two bytes per cell is 4000 bytes and one
// row is 160.
constexpr int kCellCount = kDebugScreenColumns * kDebugScreenRows;
constexpr int kRowBytes = kDebugScreenColumns * 2;

// Program lifetime: set up by the log's opening and by start-up; start-up's exit-time clean-up frees the
// block.
std::unique_ptr<uint8_t[]> g_debugCells;
bool g_debugScreenSetUp = false;
int g_debugColumn = 0;
int g_debugRow = 0;
int g_debugMode = 0;
bool g_debugScrolling = false;

// Column 3 of row 2 starts at byte 2 * 160 + 3 * 2 = 326. There is no null or range check here:
// callers test the block first and pass positions inside the grid.
uint8_t* Cell(int column, int row) { return &g_debugCells[static_cast<size_t>(row * kRowBytes + column * 2)]; }

}  // namespace

void InitDebugScreen() {
    if (g_debugScreenSetUp) return;
    g_debugScreenSetUp = true;
    g_debugCells = std::make_unique<uint8_t[]>(kCellCount * 2);
    DebugScreenClear();
}

// The set-up flag stays true, so a later InitDebugScreen does not allocate again. From then on the
// text functions only move the cursor.
void FreeDebugScreen() { g_debugCells.reset(); }

void ResetDebugScreenForTests() {
    g_debugCells.reset();
    g_debugScreenSetUp = false;
    g_debugColumn = 0;
    g_debugRow = 0;
    g_debugMode = 0;
    g_debugScrolling = false;
}

void SetDebugScreenScrolling() {
    InitDebugScreen();
    SetDebugScreenMode(2);
}

void SetDebugScreenMode(int mode) {
    g_debugMode = mode;
    if (mode == 1) g_debugScrolling = false;
    if (mode == 2) g_debugScrolling = true;
}

int GetDebugScreenMode() { return g_debugMode; }

void DebugScreenClear() {
    if (g_debugCells != nullptr) {
        for (int i = 0; i < kCellCount; ++i) {
            g_debugCells[static_cast<size_t>(i) * 2] = ' ';
            g_debugCells[static_cast<size_t>(i) * 2 + 1] = kDebugScreenAttribute;
        }
    }
    DebugScreenHome();
}

void DebugScreenScroll() {
    if (g_debugCells != nullptr) {
        // The two ranges overlap, which is why this is memmove: 24 rows (3840 bytes) shift up by
        // 160.
        std::memmove(Cell(0, 0), Cell(0, 1), static_cast<size_t>(kRowBytes) * (kDebugScreenRows - 1));
        std::memset(Cell(0, kDebugScreenRows - 1), 0, kRowBytes);
    }
    g_debugColumn = 0;
    g_debugRow = kDebugScreenRows - 1;
}

void DebugScreenPutChar(uint8_t byte) {
    if (byte == '\n') {
        g_debugColumn = 0;
        ++g_debugRow;
    } else {
        if (g_debugCells != nullptr) {
            uint8_t* cell = Cell(g_debugColumn, g_debugRow);
            cell[0] = byte;
            cell[1] = kDebugScreenAttribute;
        }
        // The wrap comes as soon as column 79 is written, so the cursor never rests past the row's
        // end. A newline straight after a full row therefore leaves an empty row.
        if (++g_debugColumn >= kDebugScreenColumns) {
            g_debugColumn = 0;
            ++g_debugRow;
        }
    }
    // One test serves both the newline and the wrap, and brings row 25 back into the grid before
    // the next write. Without scrolling the cursor goes home and the old text stays until it is
    // overwritten.
    if (g_debugRow >= kDebugScreenRows) {
        if (g_debugScrolling) {
            DebugScreenScroll();
        } else {
            DebugScreenHome();
        }
    }
}

void DebugScreenPutText(const char* text) {
    if (text == nullptr) return;
    for (; *text != '\0'; ++text) DebugScreenPutChar(static_cast<uint8_t>(*text));
}

void DebugScreenNewLine() { DebugScreenPutChar('\n'); }

void DebugScreenHome() {
    g_debugColumn = 0;
    g_debugRow = 0;
}

const uint8_t* GetDebugScreenCells() { return g_debugCells.get(); }

void GetDebugScreenCursor(int& column, int& row) {
    column = g_debugColumn;
    row = g_debugRow;
}
