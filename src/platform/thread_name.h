// Naming threads for debuggers and process listings.
#pragma once

#include <thread>

namespace Platform {

using NativeThread = std::thread::native_handle_type;

/// The calling thread's native identity (valid while the thread runs).
NativeThread CurrentNativeThread();

/// Names a running thread. The system keeps at most 15 bytes; a longer name is cut to fit.
/// False when the system refused the name.
bool SetThreadName(NativeThread thread, const char* name);

/// The longest name the system keeps, in bytes without the terminator.
inline constexpr int kMaxSystemThreadName = 15;

}  // namespace Platform
