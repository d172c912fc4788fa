// The log: five levels that format a line; the fatal level shows it and ends the process, warnings and
// errors go to standard error, where a run of equal lines is written once and then counted.
#include "base/log.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "base/base_boundary.h"
#include "base/exit_list.h"
#include "base/log_limit.h"
#include "platform/message_box.h"
#include "platform/named_object.h"

namespace {

// Level flags: 0x20 with 0x08 shows a box; after such a line the process ends unless 0x01 is set
// and 0x20 clear.
constexpr unsigned char kFlagsFatal = 0x3F;
constexpr unsigned char kFlagsError = 0x1F;
constexpr unsigned char kFlagsWarning = 0x15;
constexpr unsigned char kFlagsNotice = 0x1D;
constexpr unsigned char kFlagsMessage = 0x15;
constexpr unsigned char kFlagsPrint = 0x15;

constexpr size_t kLineBufferSize = 2048;

unsigned char g_logFlags = 0;
char g_logLine[kLineBufferSize];
const char* g_logPrefix = "";
bool g_logOpened = false;
bool g_logClosed = false;
bool g_logUsedAfterClose = false;
int g_instanceIndex = 0;
Platform::NamedObject* g_reportMarker = nullptr;
// Set by the warning and error levels for their own line: such lines go to standard error, the place a
// debugger's output has on this system, so that a failed write or a damaged file is seen.
bool g_logToStandardError = false;
// The line last written to standard error (prefix, text and line end) and how often it came again since:
// a flood of one message is one line and a count, not thousands of copies.
std::string g_lastWritten;
unsigned long g_repeats = 0;
// Lines may come from any thread: one line at a time, so that the count and the last line stay whole.
// Recursive, as opening the log tells the program above, which may log.
std::recursive_mutex g_logLock;

/// Says how often the last written line came again, when it did, and forgets it.
void WriteRepeatCount() {
    if (g_repeats > 0) {
        std::fprintf(stderr, "(the last line was repeated %lu more %s)\n", g_repeats,
                     g_repeats == 1 ? "time" : "times");
    }
    g_repeats = 0;
    g_lastWritten.clear();
}

bool ShowsBox(unsigned char flags) { return (flags & 0x20) != 0 && (flags & 0x08) != 0; }

void OutputLine(const char* prefix) {
    if (!g_logOpened || g_logClosed) OpenLog();
    if (ShowsBox(g_logFlags)) {
        // A fatal line is never held back: the count before it first, then the line itself.
        WriteRepeatCount();
        Platform::MessageBox(prefix != nullptr ? prefix : "", g_logLine, Platform::MessageBoxButtons::Ok);
    } else if (g_logToStandardError) {
        // One whole line per entry: the format's own line end, or one added.
        const size_t length = std::strlen(g_logLine);
        const bool ended = length > 0 && g_logLine[length - 1] == '\n';
        std::string whole = prefix != nullptr ? prefix : "";
        whole += g_logLine;
        if (!ended) whole += '\n';
        if (whole == g_lastWritten) {
            ++g_repeats;
            return;
        }
        WriteRepeatCount();
        std::fputs(whole.c_str(), stderr);
        g_lastWritten = std::move(whole);
    }
}

void WriteLevel(unsigned char flags, bool toStandardError, const char* prefix, const char* format,
                va_list args) {
    const std::lock_guard<std::recursive_mutex> hold(g_logLock);
    g_logFlags = flags;
    g_logToStandardError = toStandardError;
    LogWriteV(prefix, format, args);
    g_logToStandardError = false;
}

}  // namespace

void OpenLog() {
    const std::lock_guard<std::recursive_mutex> hold(g_logLock);
    if (g_logClosed) {
        g_logUsedAfterClose = true;
        return;
    }
    if (g_logOpened) return;
    g_logOpened = true;

    // The marker "report" stays held for the life of the process; finding it held by another
    // client makes this one instance 1.
    static Platform::NamedObject reportMarker;
    bool alreadyExisted = false;
    if (reportMarker.Create("report", alreadyExisted)) {
        g_instanceIndex = alreadyExisted ? g_instanceIndex + 1 : 0;
    }
    g_reportMarker = &reportMarker;
    GetBaseBoundary().logOpened();
}

void CloseLog() {
    // The lines that bounded kinds held back are counted before the log ends.
    FlushLogLineLimits();
    const std::lock_guard<std::recursive_mutex> hold(g_logLock);
    WriteRepeatCount();
    g_logClosed = true;
}

void LogWriteV(const char* prefix, const char* format, va_list args) {
    if (prefix == nullptr && format == nullptr) return;
    const std::lock_guard<std::recursive_mutex> hold(g_logLock);
    g_logLine[0] = '\0';
    if (format != nullptr) {
        // vsnprintf cuts the line to 2047 characters and always terminates it.
        std::vsnprintf(g_logLine, sizeof g_logLine, format, args);
    }
    g_logLine[kLineBufferSize - 1] = '\0';
    g_logPrefix = prefix != nullptr ? prefix : "";
    OutputLine(g_logPrefix);
}

void LogFatal(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteLevel(kFlagsFatal, false, "fatal: ", format, args);
    va_end(args);
    // A fatal entry is a failure: the exit code says so (the clean-ups still run).
    ExitRuntime(kFatalExitCode);
}

#define KZ_LOG_LEVEL(name, flags, toStandardError, prefix)       \
    void name(const char* format, ...) {                          \
        va_list args;                                             \
        va_start(args, format);                                   \
        WriteLevel(flags, toStandardError, prefix, format, args); \
        va_end(args);                                             \
    }

KZ_LOG_LEVEL(LogError, kFlagsError, true, "error: ")
KZ_LOG_LEVEL(LogWarning, kFlagsWarning, true, "warning: ")
KZ_LOG_LEVEL(LogNotice, kFlagsNotice, false, "notice: ")
KZ_LOG_LEVEL(LogMessage, kFlagsMessage, false, "message: ")
KZ_LOG_LEVEL(LogPrint, kFlagsPrint, false, "")

#undef KZ_LOG_LEVEL

int GetInstanceIndex() { return g_instanceIndex; }

namespace LogInternal {
const char* LastLine() { return g_logLine; }
const char* LastPrefix() { return g_logPrefix; }
bool IsOpen() { return g_logOpened && !g_logClosed; }
bool UsedAfterClose() { return g_logUsedAfterClose; }
void EndRepeatRun() {
    const std::lock_guard<std::recursive_mutex> hold(g_logLock);
    WriteRepeatCount();
}
void ResetForTests() {
    const std::lock_guard<std::recursive_mutex> hold(g_logLock);
    g_lastWritten.clear();
    g_repeats = 0;
    g_logOpened = false;
    g_logClosed = false;
    g_logUsedAfterClose = false;
    g_logFlags = 0;
    g_logLine[0] = '\0';
    g_logPrefix = "";
    if (g_reportMarker != nullptr) g_reportMarker->Close();
    g_instanceIndex = 0;
}
}  // namespace LogInternal
