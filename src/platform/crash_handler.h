// The crash hook: fatal signals reach one filter that runs on an alternate stack.
#pragma once

#include <cstdint>

namespace Platform {

/// What the filter learns of the crash. Filled in the signal handler; no heap involved.
struct CrashInfo {
    int signalNumber = 0;
    uint32_t exceptionCode = 0;   // a Windows-style code: 0xC0000005 access violation, etc.
    uintptr_t faultAddress = 0;   // the faulting data address (SIGSEGV/SIGBUS), else 0
    bool faultAddressKnown = false;  // the system reported the data address (a real fault, not a sent signal)
    uintptr_t instructionAddress = 0;
    void* context = nullptr;      // the signal's ucontext_t
};

/// The filter runs inside a signal handler: it may use only preallocated memory and
/// async-signal-safe calls. It does not return control to the faulting code: when it returns,
/// the process ends with exit code 255 (-1).
using CrashFilter = void (*)(const CrashInfo& info);

/// The registers of a crash's context under their x86-64 names (zeros where the machine has no such
/// register), and whether a memory fault was a write.
struct CrashRegisters {
    uint64_t rax = 0, rbx = 0, rcx = 0, rdx = 0, rsi = 0, rdi = 0, rbp = 0, rsp = 0, rip = 0;
    uint64_t r8 = 0, r9 = 0, r10 = 0, r11 = 0, r12 = 0, r13 = 0, r14 = 0, r15 = 0;
    uint32_t flags = 0;
    uint16_t cs = 0, ss = 0, ds = 0, es = 0, fs = 0, gs = 0;
    bool writeAccess = false;
};
/// False without a context.
bool GetCrashRegisters(const CrashInfo& info, CrashRegisters& out);

/// Room for a thread's own context, taken outside any crash (a report of a live process).
struct SavedContext {
    alignas(16) unsigned char bytes[2048];
};
/// Serves tests: fills `info` from the calling point (no signal, the context kept in `storage`, the
/// program counter where this call returns), so that a report can be written without a crash.
void CaptureCurrentContext(SavedContext& storage, CrashInfo& info);

/// Installs the filter for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT on an alternate stack.
bool InstallCrashHandler(CrashFilter filter);

/// Serves tests: restores the default actions.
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
