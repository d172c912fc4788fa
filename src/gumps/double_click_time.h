// The double-click time every window measures its clicks against: two presses at most this far apart are a
// double click, and a single click waits until strictly more than this has passed since its press.
#pragma once

#include <cstdint>

inline constexpr uint32_t kDoubleClickTimeMs = 500;
