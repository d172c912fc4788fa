// Readers of the system texts the hardware survey takes its facts from: the kernel's release (read by
// base/os_version.h), the memory and optical-drive tables under /proc, a graphics card's device event file
// and the install's "verinfo".
// Pure functions over a text of known length: each reads only inside it, so a fuzz target and the tests
// call them directly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/os_version.h"

/// The "MemTotal:" line of /proc/meminfo in bytes (its figure is in kB); empty without one.
std::optional<uint64_t> ParseMemTotalBytes(std::string_view meminfo);

/// True when the "Can read DVD:" line of /proc/sys/dev/cdrom/info gives 1 for any drive.
bool CdromInfoHasDvd(std::string_view info);

/// What a card's "device/uevent" says: its driver ("DRIVER=") and PCI ids ("PCI_ID=8086:3E92").
struct DeviceEvent {
    bool hasDriver = false;
    std::string driver;  ///< at most 63 characters
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
};
DeviceEvent ParseDeviceEvent(std::string_view uevent);

/// The edition code of the first "verinfo" line (at most 255 characters read of each) that begins with one
/// of the editions' names, which are tried in a fixed order; 0 when none does.
uint8_t DistributionFromVerinfo(std::string_view verinfo);

/// The vendor code of the processor's 12 vendor characters: 2 Intel ... 9 Transmeta, 1 for any other.
uint8_t CpuVendorCode(std::string_view vendor);
