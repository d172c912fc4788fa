// A plain-text crash report: header, exception, registers, stack walk, memory dump and loaded files, written
// to a file named from the current time. The client does not call it; it is complete on its own given a
// crash's information and a file-name pattern. Not reentrant: one report at a time.
#pragma once

#include <cstdint>

#include "platform/crash_handler.h"

// The client never calls it: the crash filter reports to the server, not to a file.
/// The version numbers the header prints (0 until set).
void SetCrashReportVersion(int32_t major, int32_t minor, int32_t revision, int32_t build);

// The client never calls it: the writer stands complete on its own for a crash's information.
/// Writes one report: the file's name is the current local time formatted with `pattern` (strftime's
/// rules), ".dmp" and what follows it becoming ".txt". A report with the name of an earlier one is appended
/// to it. The file is created with mode 0600: it holds registers and stack contents. 0 when the file cannot
/// be created, else non-zero (0 too when closing it fails).
int WriteCrashTextReport(const Platform::CrashInfo& info, const char* pattern);

/// The report's body into an open file.
void WriteCrashReportBody(int fd, const Platform::CrashInfo& info);

/// The name of a Windows-style exception code (22 names), else the description of the signal that raised
/// it, else "Unknown exception".
const char* GetExceptionName(uint32_t code, int signalNumber = 0);
