// What processor identification needs of the operating system: a guarded trial of an instruction,
// pinning the calling thread to one processor, the processor masks, the kernel's release text and the
// installed memory.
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

/// Raises the calling thread's scheduling priority as far as the system lets an ordinary process;
/// false when it could not even be read. `RestoreThreadPriority` puts the value read back.
bool RaiseThreadPriority(int& saved);
void RestoreThreadPriority(int saved);

/// The kernel's release text ("6.1.0-18-amd64"); empty when the system does not tell it.
std::string KernelRelease();

}  // namespace Platform
