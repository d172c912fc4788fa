// What processor identification needs of the operating system: a guarded trial of an instruction,
// pinning the calling thread to one processor, the processor masks, a thread's scheduling priority and
// the kernel's release text.
#pragma once

#include <cstdint>
#include <string>

namespace Platform {

/// Runs the probe under a handler of its own for illegal instructions: false when the probe raised one
/// (the probe is then abandoned where it stood), true when it returned. Not reentrant; main thread, and
/// only while no other thread changes the process's signal actions.
bool RunsWithoutIllegalInstruction(void (*probe)());

/// The processors the calling thread may run on, one bit per processor number (the first 64).
uint64_t GetThreadAffinityMask();
/// Restricts the calling thread to the processors of the mask; false when the system refused it.
bool SetThreadAffinityMask(uint64_t mask);
/// The processors the system has online, one bit each (the first 64).
uint64_t GetActiveProcessorMask();
/// Gives the rest of the time slice away (a sleep of 0 ms).
void YieldProcessor();

/// Raises the calling thread's scheduling priority to the time-critical step (one try); false when it
/// could not even be read. `RestoreThreadPriority` puts the value read back.
bool RaiseThreadPriority(int& saved);
void RestoreThreadPriority(int saved);

// Thread priorities in the steps that stored values give them: 0 normal, 1 above normal, 2 highest,
// 15 time-critical; -1, -2 and -15 the same steps down (-15 idle).
inline constexpr int kThreadPriorityHighest = 2;
inline constexpr int kThreadPriorityTimeCritical = 15;
inline constexpr int kThreadPriorityIdle = -15;

/// The niceness a priority step gives a thread of a process at `processNice`: five per step from -2 to 2
/// (higher priority, lower niceness), the ends of the range for time-critical and idle, kept within -20..19.
int NicenessForPriorityStep(int processNice, int step);
/// Gives the calling thread the priority step, one try, as a niceness relative to the process's (its main
/// thread's). False when the system refused it: an ordinary process may lower its threads but raising
/// one above the process needs a privilege it seldom has. The thread then keeps the priority it had.
bool SetThreadPriorityStep(int step);

/// The kernel's release text ("6.1.0-18-amd64"); empty when the system does not tell it.
std::string KernelRelease();

}  // namespace Platform
