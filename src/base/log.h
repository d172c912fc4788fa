// The program's report channel: five levels; the fatal one shows its line and ends the process, warnings
// and errors are written to standard error, the others are dropped. A line equal to the one written just
// before it is not written again but counted; the count is written as a line of its own when a different
// line comes or the log closes. Any thread may log.
#pragma once

#include <cstdarg>

/// Opens the log once per process and takes this client's instance number from the machine-wide
/// marker "report": 0 for the first client on the machine, 1 for any client started while another runs.
void OpenLog();
/// Exit-time clean-up: writes the count of a repeated last line, if any, and marks the log closed.
void CloseLog();

// When the log opens it tells the program above (`BaseBoundary::logOpened`, base/base_boundary.h).

/// Formats one line (at most 2047 characters, cut if longer) and hands it to the output step.
/// Does nothing when both prefix and format are null.
void LogWriteV(const char* prefix, const char* format, va_list args);

/// Shows the line in a message box captioned "fatal: ", then ends the process through the
/// runtime's exit (the exit-time clean-ups run) with a non-zero exit code.
[[noreturn]] void LogFatal(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Write "error: " or "warning: " and the line to standard error (a line end is added when the line has
/// none), then return.
void LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Format the line and drop it.
void LogNotice(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// This client's instance number (0 or 1), valid after OpenLog.
int GetInstanceIndex();

/// The exit code of a fatal log entry.
inline constexpr int kFatalExitCode = 1;

// Serves tests: the log's state as a test reads it, and its resets between tests.
namespace LogInternal {
/// The last formatted line and its prefix, kept for every level.
const char* LastLine();
const char* LastPrefix();
bool IsOpen();
bool UsedAfterClose();
/// Writes the count of a repeated last line, if any, and forgets that line, so that the next line is
/// written whatever it is (at a test's start, and before it reads what was written).
void EndRepeatRun();
/// Returns the log to its never-opened state.
void ResetForTests();
}  // namespace LogInternal
