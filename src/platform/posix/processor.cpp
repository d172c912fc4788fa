// Processor probes over POSIX signals, sched_setaffinity, setpriority and uname.
#include "platform/processor.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace Platform {

namespace {

// The one probe running: where its illegal instruction jumps back to.
sigjmp_buf g_probeReturn;

void OnIllegalInstruction(int) { siglongjmp(g_probeReturn, 1); }

pid_t OwnThreadId() { return static_cast<pid_t>(syscall(SYS_gettid)); }

}  // namespace

bool RunsWithoutIllegalInstruction(void (*probe)()) {
    struct sigaction probeAction = {};
    probeAction.sa_handler = OnIllegalInstruction;
    sigemptyset(&probeAction.sa_mask);
    struct sigaction saved = {};
    if (sigaction(SIGILL, &probeAction, &saved) != 0) return false;
    bool ran = false;
    // The handler jumps back here with the signal mask restored (sigsetjmp saves it).
    if (sigsetjmp(g_probeReturn, 1) == 0) {
        probe();
        ran = true;
    }
    sigaction(SIGILL, &saved, nullptr);
    return ran;
}

uint64_t GetThreadAffinityMask() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
    uint64_t mask = 0;
    for (int cpu = 0; cpu < 64; ++cpu)
        if (CPU_ISSET(cpu, &set)) mask |= uint64_t{1} << cpu;
    return mask;
}

bool SetThreadAffinityMask(uint64_t mask) {
    if (mask == 0) return false;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu = 0; cpu < 64; ++cpu)
        if ((mask >> cpu) & 1) CPU_SET(cpu, &set);
    return sched_setaffinity(0, sizeof set, &set) == 0;
}

uint64_t GetActiveProcessorMask() {
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    if (count <= 0) return 1;
    if (count >= 64) return ~uint64_t{0};
    return (uint64_t{1} << count) - 1;
}

void YieldProcessor() { sched_yield(); }

bool RaiseThreadPriority(int& saved) {
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(OwnThreadId()));
    if (nice == -1 && errno != 0) return false;
    saved = nice;
    // An ordinary process may not lower its niceness; the attempt simply fails then.
    SetThreadPriorityStep(kThreadPriorityTimeCritical);
    return true;
}

void RestoreThreadPriority(int saved) { setpriority(PRIO_PROCESS, static_cast<id_t>(OwnThreadId()), saved); }

int NicenessForPriorityStep(int processNice, int step) {
    constexpr int kHighestNice = -20;
    constexpr int kLowestNice = 19;
    constexpr int kNicePerStep = 5;
    if (step >= kThreadPriorityTimeCritical) return kHighestNice;
    if (step <= kThreadPriorityIdle) return kLowestNice;
    const int clampedStep = std::clamp(step, -2, 2);
    return std::clamp(processNice - clampedStep * kNicePerStep, kHighestNice, kLowestNice);
}

bool SetThreadPriorityStep(int step) {
    // The process's niceness is its main thread's (on this system each thread has its own).
    errno = 0;
    const int processNice = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    if (processNice == -1 && errno != 0) return false;
    const int nice = NicenessForPriorityStep(processNice, step);
    return setpriority(PRIO_PROCESS, static_cast<id_t>(OwnThreadId()), nice) == 0;
}

std::string KernelRelease() {
    utsname names = {};
    if (uname(&names) != 0) return {};
    names.release[sizeof names.release - 1] = '\0';
    return names.release;
}

}  // namespace Platform
