// Pending: calls into parts of the application frame that are not built yet (empty bodies).
// Each later piece replaces its declarations here with its real header.
#pragma once

#include <cstdint>

#include "platform/crash_handler.h"

// Patch hand-over: true when a pending patch list was found and applied.
bool PatchListExists();
bool ApplyPatchList();

// Crash diagnostics: the crash report packet is built (frame/crash_report.h); the stack walk is pending.
#include "frame/crash_report.h"

