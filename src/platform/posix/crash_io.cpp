// The crash path's system calls: each one is async-signal-safe (the stack walk once primed).
#include "platform/crash_io.h"

#include <errno.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

namespace Platform {

// Thin wrappers give the crash path files, memory probes, thread ids, timing and stack walks
// without heap use of their own. Interrupted opens, reads, writes and sleeps are resumed, so a
// stray signal does not cut a report short. PrimeBacktrace has to run before the first
// CaptureBacktrace made inside a signal handler.
int OpenFileForReading(const char* path) {
    int fd;
    do {
        fd = open(path, O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int OpenFileForAppending(const char* path) {
    int fd;
    do {
        fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

long ReadFromFile(int fd, void* buffer, size_t size) {
    ssize_t n;
    do {
        n = read(fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    // May be fewer bytes than asked for; 0 is the end of the file and -1 an error.
    return static_cast<long>(n);
}

bool WriteToFile(int fd, const void* bytes, size_t size) {
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t n = write(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        // A zero-byte write counts as failure, since retrying it could loop forever. Bytes written
        // before a failure stay in the file.
        if (n <= 0) return false;
        at += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool CloseFile(int fd) { return close(fd) == 0; }

bool ReadOwnMemory(uintptr_t address, void* out, size_t size) {
    if (size == 0) return true;
    // The kernel copies through the page tables: an unmapped or unreadable address is an error result, not
    // a fault in this process.
    iovec local{out, size};
    iovec remote{reinterpret_cast<void*>(address), size};
    const ssize_t n = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
    // A range that runs into an unmapped page can give a short count. That is a failure too,
    // though part of the output may already be filled.
    return n == static_cast<ssize_t>(size);
}

uint32_t CurrentThreadId() { return static_cast<uint32_t>(syscall(SYS_gettid)); }

// On Linux the first thread's id equals the process id.
bool IsMainThread() { return static_cast<pid_t>(syscall(SYS_gettid)) == getpid(); }

void ArmAlarm(unsigned seconds) {
    // The default action of SIGALRM ends the process.
    signal(SIGALRM, SIG_DFL);
    // Replaces an alarm still pending; 0 seconds cancels it.
    alarm(seconds);
}

uint32_t RealTickMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

void SleepMilliseconds(uint32_t milliseconds) {
    // 2500 ms becomes 2 s and 500000000 ns, which keeps the nanosecond field below one second as
    // nanosleep requires.
    timespec wait{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    // The time left is written back into the same variable, so an interrupted sleep resumes with
    // the remainder.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

int CaptureBacktrace(void** addresses, int capacity) { return capacity > 0 ? backtrace(addresses, capacity) : 0; }

void PrimeBacktrace() {
    void* addresses[4];
    backtrace(addresses, 4);
}

}  // namespace Platform
