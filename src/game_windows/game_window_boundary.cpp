// The game windows' boundary table.
#include "game_windows/game_window_boundary.h"

GameWindowBoundary& GetGameWindowBoundary() {
    // Program lifetime, never destroyed: a clean-up at exit may still call up.
    static auto* table = new GameWindowBoundary();
    return *table;
}
