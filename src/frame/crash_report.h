// The crash report: the one packet (0xF4) that tells the shard the client went down, sent from the crash
// filter.
#pragma once

#include "net/window_requests.h"
#include "platform/crash_handler.h"

/// How many stack words the report carries.
inline constexpr int kCrashStackWords = 20;
/// How long the report may take to leave, its acknowledgement by the peer included.
inline constexpr uint32_t kCrashReportSendMs = 4000;
/// How long a filter on another thread waits for the main thread to finish the packet it is queueing.
inline constexpr uint32_t kCrashSendPathWaitMs = 1000;

/// Fills the report record: the client's version, the session record and the time since its login, the
/// account, the character (the character list's current entry, else the saved character name), the local
/// address kept at connect, the exception code and the faulting module's file name, the reason (empty:
/// the packet says "CRASH"), and the stack words: offsets from their modules' load addresses, the first
/// the faulting instruction's, with their hash and the count of frames beyond them. Uses no heap: it runs
/// inside the crash filter.
void FillCrashReport(CrashReport& report, const Platform::CrashInfo* info, const char* reason);
/// `SendCrashReport`: builds the report and sends it as the game link's last words: after what is queued,
/// through the link's cipher, with plain sends and waits, within 4000 ms; nothing without a connection.
/// A filter on another thread first waits (at most a second) for the main thread's send path to be idle.
void SendCrashReport(const Platform::CrashInfo* info, const char* reason);
