// The minimised-window grid: the table of cells that minimised windows hold, and the gump framework's
// minimise and restore.
#pragma once

#include <cstdint>
#include <vector>

// When "AutoArrangeMinimized" is on, a window that is minimised for the first time takes the first free
// cell of a grid over the screen, so that minimised windows do not cover one another. Cells lie at x = 16,
// 112, ... (step 96) while x < screen width - 112 and y = 16, 80, ... (step 64) while y < screen height - 80,
// handed out column by column. Program lifetime, main thread only.

/// `MinimizedSlotTable`: the occupied cells in the order they were taken; the capacity grows by 8.
struct MinimizedSlotTable {
    std::vector<int32_t> x;
    std::vector<int32_t> y;
    int32_t count = 0;
    int32_t capacity = 0;
};
// Serves tests: the table to read, and emptied; in the client it starts empty and each window frees its
// own cell.
const MinimizedSlotTable& GetMinimizedSlotTable();
void ClearMinimizedSlots();

/// `AllocMinimizedSlot`: the first free cell in grid order, recorded; true when one was given. With a
/// screen 128 pixels wide or less, or every cell taken, nothing is recorded and the outputs stay.
bool AllocMinimizedSlot(int32_t* x, int32_t* y);
/// `FreeMinimizedSlot`: removes the first entry equal to (x, y), the later ones moving down; nothing when
/// there is none.
void FreeMinimizedSlot(int32_t x, int32_t y);

