// Finds our window behind an SDL window's id (internal to the SDL backend).
#pragma once

#include "platform/window.h"

#include <cstdint>

namespace Platform {

/// The Window that made the SDL window with this id, or null (no such window, or one not ours). Main thread.
const Window* WindowOwnerOf(uint32_t sdlWindowId);

/// Turns a point in the client area of the SDL window with this id into its frame's pixel, as the picture
/// is drawn there; a point of no window of ours stays as it is. Main thread.
void WindowPointToFrame(uint32_t sdlWindowId, int& x, int& y);

}  // namespace Platform
