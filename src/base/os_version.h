// The operating system's version: read from the kernel's release text, and the major and minor number
// kept for the process.
#pragma once

#include <cstdint>
#include <string_view>

/// The operating system's version as three numbers.
struct OsVersion {
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t build = 0;
};

/// "6.1.0-18-amd64" gives 6, 1, 0: the leading numbers separated by dots, as many as there are; a number
/// too large for 32 bits stops the reading. Kernels 4.0, 4.10 and 4.90 keep only the build's low 16 bits.
OsVersion ParseKernelRelease(std::string_view release);

// The client never calls these: the hardware survey reads the whole version with its build itself.
/// The system's major and minor version, read once for the process; both 0 when the system does not tell.
uint32_t GetOsMajorVersion();
uint32_t GetOsMinorVersion();
