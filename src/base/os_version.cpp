// The operating system's version from the kernel's release text.
#include "base/os_version.h"

#include <charconv>
#include <string>

#include "platform/processor.h"

namespace {

// Program lifetime: the version as the system told it on first asking.
const OsVersion& KeptOsVersion() {
    static const OsVersion kept = ParseKernelRelease(Platform::KernelRelease());
    return kept;
}

}  // namespace

OsVersion ParseKernelRelease(std::string_view release) {
    uint32_t parts[3] = {};
    const char* at = release.data();
    const char* end = release.data() + release.size();
    for (uint32_t& part : parts) {
        // Digits only (no sign, no blanks); a number past 32 bits reads as nothing.
        if (at == end || *at < '0' || *at > '9') break;
        uint32_t value = 0;
        const std::from_chars_result read = std::from_chars(at, end, value);
        if (read.ec != std::errc()) break;
        part = value;
        at = read.ptr;
        if (at == end || *at != '.') break;
        ++at;
    }
    OsVersion version{parts[0], parts[1], parts[2]};
    if (version.major == 4 && (version.minor == 0 || version.minor == 10 || version.minor == 90))
        version.build &= 0xFFFF;
    return version;
}

uint32_t GetOsMajorVersion() { return KeptOsVersion().major; }
uint32_t GetOsMinorVersion() { return KeptOsVersion().minor; }
