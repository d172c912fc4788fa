// A test's own hands on an X display: what another program does to the client's window from outside.
#pragma once

#include <string>

namespace XDisplayTest {

/// Destroys every top-level window on the display (with no window manager, the client's window is one),
/// as another program would; false when the display cannot be opened or holds no window.
bool DestroyTopLevelWindows(const std::string& display);

}  // namespace XDisplayTest
