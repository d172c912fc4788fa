// Pending: the windows that the shop and dye packets open. Until those windows are built, each opener is a
// double that records what it is given (a pending call with the numbers in order and the texts joined by
// newlines) and keeps the little state the packets read back.
#pragma once

#include <cstdint>

// Main thread only. "Open" below means the double keeps a record for the serial until it is closed or the
// records are reset (tests); nothing is drawn.

/// The shop windows of a vendor: clear the selection and redraw (with the bill), or close without sending.
void RefreshShopGumpsOfVendor(uint32_t vendor);

namespace NoticeWindowsInternal {
/// Forgets every window the doubles keep (tests); the doubles left keep none.
void ResetForTests();
}  // namespace NoticeWindowsInternal
