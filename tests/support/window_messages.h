// Window messages for tests that drive the client through its own event path.
#pragma once

#include <cstdint>

#include "platform/messages.h"

namespace TestSupport {

/// A mouse message as the platform layer posts it, in client coordinates (the wheel's delta in `lParam`),
/// handed to the main window's procedure: the client's own path from a window event to the gumps.
void PostMouseMessage(Platform::MessageKind kind, int x, int y, int64_t lParam = 0);

}  // namespace TestSupport
