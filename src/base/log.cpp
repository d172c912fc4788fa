// The log: five levels that format a line; the fatal level shows it and ends the process, warnings and
// errors go to standard error.
#include "base/log.h"

#include <cstdio>
#include <cstring>

#include "base/base_boundary.h"
#include "base/exit_list.h"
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

bool ShowsBox(unsigned char flags) { return (flags & 0x20) != 0 && (flags & 0x08) != 0; }

void OutputLine(const char* prefix) {
    if (!g_logOpened || g_logClosed) OpenLog();
    if (ShowsBox(g_logFlags)) {
        Platform::MessageBox(prefix != nullptr ? prefix : "", g_logLine, Platform::MessageBoxButtons::Ok);
    } else if (g_logToStandardError) {
        // One whole line per entry: the format's own line end, or one added.
        const size_t length = std::strlen(g_logLine);
        const bool ended = length > 0 && g_logLine[length - 1] == '\n';
        std::fprintf(stderr, "%s%s%s", prefix != nullptr ? prefix : "", g_logLine, ended ? "" : "\n");
    }
}

void WriteLevel(unsigned char flags, bool toStandardError, const char* prefix, const char* format,
                va_list args) {
    g_logFlags = flags;
    g_logToStandardError = toStandardError;
    LogWriteV(prefix, format, args);
    g_logToStandardError = false;
}

}  // namespace

void OpenLog() {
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

void CloseLog() { g_logClosed = true; }

void LogWriteV(const char* prefix, const char* format, va_list args) {
    if (prefix == nullptr && format == nullptr) return;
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
void ResetForTests() {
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
