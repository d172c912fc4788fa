// The crash hook over sigaction: fatal signals run the filter on a preallocated alternate stack.
#include "platform/crash_handler.h"

#include "platform/crash_io.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <errno.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

namespace Platform {

namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kCrashSignalCount = sizeof(kCrashSignals) / sizeof(kCrashSignals[0]);

// The handler's stack: a stack overflow leaves no room on the faulting stack itself.
constexpr size_t kAltStackSize = 256 * 1024;
alignas(16) char g_altStack[kAltStackSize];

std::atomic<CrashFilter> g_crashFilter{nullptr};
struct sigaction g_previousActions[kCrashSignalCount];
bool g_installed = false;

// Windows-style exception codes, so that crash reports read the same on every platform.
constexpr uint32_t kAccessViolation = 0xC0000005u;
constexpr uint32_t kIllegalInstruction = 0xC000001Du;
constexpr uint32_t kFatalAppExit = 0x40000015u;
constexpr uint32_t kFloatDenormalOperand = 0xC000008Du;
constexpr uint32_t kFloatDivideByZero = 0xC000008Eu;
constexpr uint32_t kFloatInexactResult = 0xC000008Fu;
constexpr uint32_t kFloatInvalidOperation = 0xC0000090u;
constexpr uint32_t kFloatOverflow = 0xC0000091u;
constexpr uint32_t kFloatUnderflow = 0xC0000093u;
constexpr uint32_t kIntegerDivideByZero = 0xC0000094u;
constexpr uint32_t kIntegerOverflow = 0xC0000095u;

uint32_t ExceptionCodeFor(int signalNumber, int signalCode) {
    switch (signalNumber) {
    case SIGSEGV:
    case SIGBUS:
        return kAccessViolation;
    case SIGILL:
        return kIllegalInstruction;
    case SIGABRT:
        return kFatalAppExit;
    case SIGFPE:
        switch (signalCode) {
        case FPE_INTDIV: return kIntegerDivideByZero;
        case FPE_INTOVF: return kIntegerOverflow;
        case FPE_FLTDIV: return kFloatDivideByZero;
        case FPE_FLTOVF: return kFloatOverflow;
        case FPE_FLTUND: return kFloatUnderflow;
        case FPE_FLTRES: return kFloatInexactResult;
        case FPE_FLTINV: return kFloatInvalidOperation;
        case FPE_FLTSUB: return kFloatDenormalOperand;
        default: return kFloatDivideByZero;
        }
    default:
        return 0;
    }
}

// A signal sent by a process (kill, raise) has no fault address: its si_addr bytes hold the sender.
bool FromKernel(const siginfo_t* info) {
    return info != nullptr && info->si_code > 0;
}

uintptr_t InstructionAddressOf(const siginfo_t* info, void* context) {
    if (context != nullptr) {
        const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
        return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
        return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
        return static_cast<uintptr_t>(uc->uc_mcontext.pc);
#else
        (void)uc;
#endif
    }
    // For SIGILL and SIGFPE the kernel reports the faulting instruction as the address.
    if (FromKernel(info) && (info->si_signo == SIGILL || info->si_signo == SIGFPE))
        return reinterpret_cast<uintptr_t>(info->si_addr);
    return 0;
}

void CrashSignalHandler(int signalNumber, siginfo_t* info, void* context) {
    CrashInfo crash;
    crash.signalNumber = signalNumber;
    crash.exceptionCode = ExceptionCodeFor(signalNumber, info != nullptr ? info->si_code : 0);
    if (FromKernel(info) && (signalNumber == SIGSEGV || signalNumber == SIGBUS)) {
        crash.faultAddress = reinterpret_cast<uintptr_t>(info->si_addr);
        crash.faultAddressKnown = true;
    }
    crash.instructionAddress = InstructionAddressOf(info, context);
    crash.context = context;

    CrashFilter filter = g_crashFilter.load(std::memory_order_acquire);
    if (filter != nullptr) filter(crash);
    ExitProcessNow(255);
}

bool InstallAlternateStack() {
    stack_t stack{};
    stack.ss_sp = g_altStack;
    stack.ss_size = kAltStackSize;
    stack.ss_flags = 0;
    return sigaltstack(&stack, nullptr) == 0;
}

}  // namespace

bool GetCrashRegisters(const CrashInfo& info, CrashRegisters& out) {
    out = CrashRegisters();
    if (info.context == nullptr) return false;
#if defined(__x86_64__)
    const auto* uc = static_cast<const ucontext_t*>(info.context);
    const greg_t* g = uc->uc_mcontext.gregs;
    auto reg = [g](int index) { return static_cast<uint64_t>(g[index]); };
    out.rax = reg(REG_RAX);
    out.rbx = reg(REG_RBX);
    out.rcx = reg(REG_RCX);
    out.rdx = reg(REG_RDX);
    out.rsi = reg(REG_RSI);
    out.rdi = reg(REG_RDI);
    out.rbp = reg(REG_RBP);
    out.rsp = reg(REG_RSP);
    out.rip = reg(REG_RIP);
    out.r8 = reg(REG_R8);
    out.r9 = reg(REG_R9);
    out.r10 = reg(REG_R10);
    out.r11 = reg(REG_R11);
    out.r12 = reg(REG_R12);
    out.r13 = reg(REG_R13);
    out.r14 = reg(REG_R14);
    out.r15 = reg(REG_R15);
    out.flags = static_cast<uint32_t>(reg(REG_EFL));
    // cs, gs, fs and ss share one word, 16 bits each.
    const uint64_t segments = reg(REG_CSGSFS);
    out.cs = static_cast<uint16_t>(segments);
    out.gs = static_cast<uint16_t>(segments >> 16);
    out.fs = static_cast<uint16_t>(segments >> 32);
    out.ss = static_cast<uint16_t>(segments >> 48);
    // The page fault's error code: bit 1 is set for a write.
    out.writeAccess = info.faultAddressKnown && (reg(REG_ERR) & 2) != 0;
#else
    out.rip = info.instructionAddress;
#endif
    return true;
}

void CaptureCurrentContext(SavedContext& storage, CrashInfo& info) {
    static_assert(sizeof(ucontext_t) <= sizeof(SavedContext::bytes), "a context must fit its storage");
    auto* uc = reinterpret_cast<ucontext_t*>(storage.bytes);
    info = CrashInfo();
    getcontext(uc);
    info.context = uc;
    info.instructionAddress = InstructionAddressOf(nullptr, uc);
}

bool InstallCrashHandler(CrashFilter filter) {
    g_crashFilter.store(filter, std::memory_order_release);
    // The filter walks the stack; the first walk loads the unwinder, which must not happen in the filter.
    PrimeBacktrace();
    if (!InstallAlternateStack()) return false;

    struct sigaction action{};
    action.sa_sigaction = CrashSignalHandler;
    // SA_NODEFER: a fault inside the filter comes back to it (which then ends the process) instead of
    // killing the process without a word.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kCrashSignalCount; ++i) {
        struct sigaction previous{};
        if (sigaction(kCrashSignals[i], &action, &previous) != 0) return false;
        // A second installation keeps the actions that were there before the first.
        if (!g_installed) g_previousActions[i] = previous;
    }
    g_installed = true;
    return true;
}

void UninstallCrashHandler() {
    if (!g_installed) return;
    for (int i = 0; i < kCrashSignalCount; ++i) sigaction(kCrashSignals[i], &g_previousActions[i], nullptr);
    g_installed = false;
    g_crashFilter.store(nullptr, std::memory_order_release);
}

void ExitProcessNow(int exitCode) {
    _exit(exitCode);
}

namespace {
pid_t g_cleanUpOwner = 0;
void EndForkedChildAtExit() {
    if (getpid() != g_cleanUpOwner) _exit(1);
}
}  // namespace

void KeepExitCleanUpsInThisProcess() {
    if (g_cleanUpOwner != 0) return;
    g_cleanUpOwner = getpid();
    std::atexit(EndForkedChildAtExit);
}

void WriteStderrRaw(const char* text) {
    if (text == nullptr) return;
    size_t length = 0;
    while (text[length] != '\0') ++length;
    while (length > 0) {
        ssize_t written = write(STDERR_FILENO, text, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        text += written;
        length -= static_cast<size_t>(written);
    }
}

}  // namespace Platform
