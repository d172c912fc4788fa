// What the crash path asks of the system: plain file reads and writes, reads of the process's own memory
// that cannot fault, the calling thread, a last-resort alarm and the return addresses of the stack. Every
// call here is safe inside a signal handler and uses no heap, except where a comment says otherwise.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform {

/// A file opened for reading; -1 when it cannot be opened.
int OpenFileForReading(const char* path);
/// A file opened for appending, created with mode 0600 (a crash report holds registers and stack
/// contents) when it does not exist; -1 when it cannot be opened or created.
int OpenFileForAppending(const char* path);
/// Up to size bytes; 0 at the end, -1 on an error. Interrupted reads are retried.
long ReadFromFile(int fd, void* buffer, size_t size);
/// Writes all the bytes; false on an error.
bool WriteToFile(int fd, const void* bytes, size_t size);
/// False when the close reports an error (the bytes may not have reached the file).
bool CloseFile(int fd);

/// Copies size bytes of this process's memory at address; false (nothing faults) when any of them cannot
/// be read.
bool ReadOwnMemory(uintptr_t address, void* out, size_t size);

/// The system's number of the calling thread.
uint32_t CurrentThreadId();
/// True on the process's first thread, the one that runs the main loop.
bool IsMainThread();
/// Ends the process with SIGALRM after the given seconds, whatever it is doing then (0 cancels).
void ArmAlarm(unsigned seconds);
/// The monotonic clock in milliseconds, never replaced by a test's clock (a crash path's deadlines must
/// pass).
uint32_t RealTickMs();
/// Sleeps on the calling thread.
void SleepMilliseconds(uint32_t milliseconds);

/// The return addresses of the calling thread's stack, innermost first; at most capacity of them. A crash
/// filter may call it once `PrimeBacktrace` has run: the first walk loads the unwinder, which takes the heap.
int CaptureBacktrace(void** addresses, int capacity);
/// Walks the stack once outside any crash, so that the unwinder is loaded before it is needed.
void PrimeBacktrace();

}  // namespace Platform
