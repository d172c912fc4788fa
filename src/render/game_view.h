// The sizes of the game view and of the full-screen display mode, and the sizes each accepts; where the
// game view lies on the screen.
#pragma once

#include <cstdint>

/// The game view: 640 x 480 at start.
int GetGameViewWidth();
int GetGameViewHeight();
/// The game view size divided by two, remainder dropped.
int GetGameViewHalfWidth();
int GetGameViewHalfHeight();

/// Accepts exactly 800 x 600, 1024 x 768, 1152 x 864 and 1280 x 720; any other pair sets 640 x 480.
/// Then has the gump framework rebuild its drawing context and the back buffer (`ResetGumpDC`) and, while
/// connected to a game server, has the world set the update range for the new size (both through
/// render/render_boundary.h).
void SetGameViewSize(int width, int height);

/// The full-screen size: 640 x 480 at start.
int GetFullScreenWidth();
int GetFullScreenHeight();
/// Half of each, the remainder dropped. The client never calls these: it centres on the game view's halves.
int GetFullScreenHalfWidth();
int GetFullScreenHalfHeight();

/// Keeps 640 x 480 and 800 x 600; every other pair becomes 1024 x 768.
void SelectFullScreenSize(int width, int height);

/// Where the game view's top-left corner lies on the screen; the gump framework keeps it inside the screen.
struct GameViewPoint {
    int32_t x = 0;
    int32_t y = 0;
};
extern GameViewPoint GameViewPos;
