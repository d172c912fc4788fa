// The crash hook: fatal signals reach one filter that runs on an alternate stack.
#pragma once

#include <cstdint>

namespace Platform {

/// What the filter learns of the crash. Filled in the signal handler; no heap involved.
struct CrashInfo {
    int signalNumber = 0;
    uint32_t exceptionCode = 0;   // a Windows-style code: 0xC0000005 access violation, etc.
    uintptr_t faultAddress = 0;   // the faulting data address (SIGSEGV/SIGBUS), else 0
    uintptr_t instructionAddress = 0;
    void* context = nullptr;      // the signal's ucontext_t
};

/// The filter runs inside a signal handler: it may use only preallocated memory and
/// async-signal-safe calls. It does not return control to the faulting code: when it returns,
/// the process ends with exit code 255 (-1).
using CrashFilter = void (*)(const CrashInfo& info);

/// Installs the filter for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT on an alternate stack.
bool InstallCrashHandler(CrashFilter filter);

/// Restores the default actions (tests).
void UninstallCrashHandler();

/// Ends the process at once with the code, running no clean-ups (the equivalent of ExitProcess).
/// Async-signal-safe.
[[noreturn]] void ExitProcessNow(int exitCode);

/// Clean-ups run only in the process that registered them: from this call on, a forked child of this
/// process that goes through the runtime's exit (a library's error path in the child SDL shows a message
/// box in, say) ends at once with code 1, before the static objects' clean-ups, which would wait there
/// for locks that threads of the parent held at the fork. Call once, after start-up.
void KeepExitCleanUpsInThisProcess();

/// Writes text to stderr with write(2); async-signal-safe.
void WriteStderrRaw(const char* text);

}  // namespace Platform
