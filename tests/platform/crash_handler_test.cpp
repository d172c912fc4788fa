// Tests of the crash hook: each fatal signal reaches the filter, which ends the process with 255.
#include "platform/crash_handler.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace {

// Formats with no library calls, as a filter must.
void AppendHex(char*& out, uintptr_t value) {
    *out++ = '0';
    *out++ = 'x';
    // Two hex digits per byte are enough for the widest value, 16 on a 64-bit build.
    char digits[2 * sizeof(uintptr_t)];
    int count = 0;
    // The body runs at least once, so zero prints as 0x0. Digits come out lowest first, 0x40
    // giving '0' then '4', and the loop below writes them back in reverse.
    do {
        digits[count++] = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    while (count > 0) *out++ = digits[--count];
}

// Builds the one line that the death tests match on the child's stderr. It ends in '!' instead of
// a newline when the context is null, so the patterns that end in a newline also check that a
// context was passed.
void ReportingFilter(const Platform::CrashInfo& info) {
    // On a 64-bit build the longest line takes 82 bytes: 26 of labels, three numbers of up to 18,
    // the end mark and the terminator.
    char line[128];
    char* out = line;
    for (const char* p = "crash signal="; *p; ++p) *out++ = *p;
    AppendHex(out, static_cast<uintptr_t>(info.signalNumber));
    for (const char* p = " code="; *p; ++p) *out++ = *p;
    AppendHex(out, info.exceptionCode);
    for (const char* p = " fault="; *p; ++p) *out++ = *p;
    AppendHex(out, info.faultAddress);
    *out++ = info.context != nullptr ? '\n' : '!';
    *out = '\0';
    Platform::WriteStderrRaw(line);
}

struct SignalCase {
    int signalNumber;
    const char* expected;
};

TEST(CrashHandlerDeathTest, EachFatalSignalReachesTheFilterAndExitsWith255) {
    const SignalCase cases[] = {
        {SIGSEGV, "crash signal=0xB code=0xC0000005 fault=0x0\n"},
        {SIGBUS, "crash signal=0x7 code=0xC0000005 fault=0x0\n"},
        {SIGILL, "crash signal=0x4 code=0xC000001D fault=0x0\n"},
        // Raised by hand, SIGFPE carries no integer-divide reason, so it reads as a float fault.
        {SIGFPE, "crash signal=0x8 code=0xC000008E fault=0x0\n"},
        {SIGABRT, "crash signal=0x6 code=0x40000015 fault=0x0\n"},
    };
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(c.signalNumber);
        // The statement runs in a child process, so the installed handler and the crash leave the
        // test process untouched.
        EXPECT_EXIT(
            {
                Platform::InstallCrashHandler(ReportingFilter);
                std::raise(c.signalNumber);
            },
            testing::ExitedWithCode(255), c.expected);
    }
}

TEST(CrashHandlerDeathTest, RealFaultsReportTheirAddress) {
    EXPECT_EXIT(
        {
            Platform::InstallCrashHandler(ReportingFilter);
            volatile uintptr_t address = 0x40;
            *reinterpret_cast<volatile int*>(address) = 1;
        },
        testing::ExitedWithCode(255), "crash signal=0xB code=0xC0000005 fault=0x40\n");
    // The pattern stops before the fault field, so whatever address an abort reports is accepted.
    EXPECT_EXIT(
        {
            Platform::InstallCrashHandler(ReportingFilter);
            std::abort();
        },
        testing::ExitedWithCode(255), "crash signal=0x6 code=0x40000015");
}

volatile int g_depth = 0;

// The addition after the call keeps this from being a tail call, so each level holds on to its 1
// KB frame until the stack runs out.
int Recurse(int level) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(level);
    g_depth = level;
    if (g_depth < 0) return 0;
    return Recurse(level + 1) + frame[0];
}

// The ordinary stack is used up here, so the filter can print only if the handler runs elsewhere.
// The fault address depends on where the stack ended and is left out of the pattern.
TEST(CrashHandlerDeathTest, StackOverflowRunsTheFilterOnTheAlternateStack) {
    EXPECT_EXIT(
        {
            Platform::InstallCrashHandler(ReportingFilter);
            Recurse(0);
        },
        testing::ExitedWithCode(255), "crash signal=0xB code=0xC0000005");
}

TEST(CrashHandlerDeathTest, FilterlessHandlerStillExitsAndUninstallRestoresTheDefault) {
    EXPECT_EXIT(
        {
            Platform::InstallCrashHandler(nullptr);
            std::raise(SIGSEGV);
        },
        testing::ExitedWithCode(255), "");
    EXPECT_EXIT(
        {
            Platform::InstallCrashHandler(ReportingFilter);
            Platform::UninstallCrashHandler();
            std::raise(SIGABRT);
        },
        testing::KilledBySignal(SIGABRT), "");
    EXPECT_EXIT(Platform::ExitProcessNow(7), testing::ExitedWithCode(7), "");
}

}  // namespace
