// Window messages for tests that drive the client through its own event path.
#pragma once

#include <cstdint>

#include "platform/messages.h"

namespace TestSupport {

/// A mouse message as the platform layer posts it, in client coordinates (the wheel's delta in `lParam`),
/// handed to the main window's procedure: the client's own path from a window event to the gumps.
void PostMouseMessage(Platform::MessageKind kind, int x, int y, int64_t lParam = 0);

/// The same message put into the platform's queue as the platform layer queues a window event (the pointer's
/// last position first), for the main loop's next pass to drain and dispatch.
void QueueMouseMessage(Platform::MessageKind kind, int x, int y, int64_t lParam = 0);

/// The pointer moved to (x, y) with no button change: the platform's move message and last position, and
/// the pointer position that the cursor's poll takes from it (at once, rather than on the poll's thread).
void MovePointer(int x, int y);

}  // namespace TestSupport
