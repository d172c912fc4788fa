// The crash report: the one packet (0xF4) that tells the shard the client went down, sent from the crash
// filter.
#pragma once

#include "net/window_requests.h"
#include "platform/crash_handler.h"

/// Fills the report record from the client's version, the session record, the time since world entry and
/// what the filter learnt (its fault address and a description of the signal); the message is the caller's
/// reason or "CRASH". No stack words are kept. Uses no heap: it runs inside the crash filter.
void FillCrashReport(CrashReport& report, const Platform::CrashInfo* info, const char* reason);
/// `SendCrashReport`: builds the report, queues it on the main connection and flushes it; nothing without
/// a connection.
void SendCrashReport(const Platform::CrashInfo* info, const char* reason);
