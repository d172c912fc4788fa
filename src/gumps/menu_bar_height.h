// The height of the menu bar that lies across the top of the screen in the world.
#pragma once

#include <cstdint>

/// The menu bar is always the topmost gump and lies over the top of the screen, so a window whose first
/// place is ours to choose opens below it, with its title and top controls in reach.
inline constexpr int32_t kMenuBarHeight = 27;
