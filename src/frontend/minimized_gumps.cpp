// The minimised-window grid and `CGump::Minimize` / `CGump::Maximize`.
#include "frontend/minimized_gumps.h"

#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_options.h"
#include "render/back_buffer.h"

namespace {

constexpr int32_t kGridStart = 16;
constexpr int32_t kColumnStep = 96;
constexpr int32_t kRowStep = 64;
constexpr int32_t kRightMargin = 112;
constexpr int32_t kBottomMargin = 80;
constexpr int32_t kNarrowestScreen = 128;
constexpr int32_t kCapacityStep = 8;

// Program lifetime.
MinimizedSlotTable g_slots;

bool IsTaken(int32_t x, int32_t y) {
    for (int32_t i = 0; i < g_slots.count; ++i)
        if (g_slots.x[i] == x && g_slots.y[i] == y) return true;
    return false;
}

void Record(int32_t x, int32_t y) {
    if (g_slots.count == g_slots.capacity) {
        g_slots.capacity += kCapacityStep;
        g_slots.x.resize(static_cast<size_t>(g_slots.capacity));
        g_slots.y.resize(static_cast<size_t>(g_slots.capacity));
    }
    g_slots.x[g_slots.count] = x;
    g_slots.y[g_slots.count] = y;
    ++g_slots.count;
}

/// The common steps of minimising: a cell when the window has none, then the move.
void MinimizeSteps(CGump& gump) {
    // 1. A first minimise under the arranging option takes a cell, which becomes the minimised position.
    if (gump.minimizedCellX == 0 && gump.minimizedCellY == 0 && AutoArrangeMinimized) {
        if (AllocMinimizedSlot(&gump.minimizedCellX, &gump.minimizedCellY)) gump.minimizedCellHeld = 1;
        gump.minimizedX = gump.minimizedCellX;
        gump.minimizedY = gump.minimizedCellY;
    }
    // 2. Where it was is kept for the restore.
    gump.restoreX = gump.x;
    gump.restoreY = gump.y;
    gump.minimized = 1;
    CGump::MoveTo(&gump, gump.minimizedX, gump.minimizedY, true, nullptr, false);
}

}  // namespace

const MinimizedSlotTable& GetMinimizedSlotTable() { return g_slots; }

void ClearMinimizedSlots() { g_slots = MinimizedSlotTable{}; }

bool AllocMinimizedSlot(int32_t* x, int32_t* y) {
    const int32_t width = GetScreenWidth();
    const int32_t height = GetScreenHeight();
    if (width <= kNarrowestScreen) return false;
    for (int32_t cx = kGridStart; cx < width - kRightMargin; cx += kColumnStep) {
        for (int32_t cy = kGridStart; cy < height - kBottomMargin; cy += kRowStep) {
            if (IsTaken(cx, cy)) continue;
            Record(cx, cy);
            if (x != nullptr) *x = cx;
            if (y != nullptr) *y = cy;
            return true;
        }
    }
    return false;
}

void FreeMinimizedSlot(int32_t x, int32_t y) {
    for (int32_t i = 0; i < g_slots.count; ++i) {
        if (g_slots.x[i] != x || g_slots.y[i] != y) continue;
        for (int32_t j = i + 1; j < g_slots.count; ++j) {
            g_slots.x[j - 1] = g_slots.x[j];
            g_slots.y[j - 1] = g_slots.y[j];
        }
        --g_slots.count;
        return;
    }
}

void CGump::Minimize() { MinimizeSteps(*this); }

void CGump::MinimizeWithChild(CGump* companion, uint8_t& companionWasMinimized) {
    MinimizeSteps(*this);
    if (companion == nullptr) return;
    companionWasMinimized = companion->minimized != 0 ? 1 : 0;
    companion->minimized = 1;
}

void CGump::Maximize() {
    // 1. The spot it had while minimised is kept for the next time.
    minimizedX = x;
    minimizedY = y;
    // 2. Back where it was.
    CGump::MoveTo(this, restoreX, restoreY, true, nullptr, false);
    minimized = 0;
    // 3. The cell goes back to the grid; its coordinates stay, so the next minimise takes no new one.
    if (minimizedCellX != 0 && minimizedCellHeld != 0) {
        FreeMinimizedSlot(minimizedCellX, minimizedCellY);
        minimizedCellHeld = 0;
    }
}
