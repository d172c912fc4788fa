// The hardware survey: at start-up, when `CollectMetrics` is on, the client writes down the machine it runs
// on (system, processor, memory, desktop, video card, installed editions, a few install facts), keeps it
// in "metrics.txt" and reports it to the login server (0xD9) at most once an hour, when a shard list comes.
// The survey records a stage number in the settings store before each step that probes the system, so a
// survey that dies leaves its stage behind and every later start reports that stage instead of surveying.
// The start-up step also stores the time zone for the shard list. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "net/packet_codec.h"
#include "platform/window.h"

/// The survey record, cleared before each survey. Sizes are those the report carries.
struct HardwareMetrics {
    uint32_t instanceId = 0;  ///< the install's id; after a failed survey, the stage it died in
    uint32_t osMajor = 0;
    uint32_t osMinor = 0;
    uint32_t osBuild = 0;
    uint8_t cpuVendor = 0;
    uint32_t cpuFamily = 0;  ///< base family + extended family x 16
    uint32_t cpuModel = 0;   ///< base model + extended model x 16
    uint32_t cpuClockMHz = 0;
    uint8_t cpuCount = 0;
    uint32_t physicalMemoryMB = 0;  ///< rounded up to a multiple of 4
    uint32_t desktopWidth = 0;
    uint32_t desktopHeight = 0;
    uint32_t colourDepth = 0;
    uint16_t directXMajor = 0;
    uint16_t directXMinor = 0;
    char16_t videoDescription[64] = {};  ///< a name, or "Error code %04x" with the failure bits
    uint32_t videoVendorId = 0;
    uint32_t videoDeviceId = 0;
    uint32_t videoMemoryMB = 0;
    uint8_t distribution = 0;
    uint8_t clientRunning = 0;     ///< 2: this client
    uint8_t clientsInstalled = 0;  ///< 0x2 this edition, 0x4 the other
    uint8_t installFlags = 0;      ///< see the kInstall* masks
    char16_t language[4] = {};     ///< the language code in lower case
};

// Installation flags.
inline constexpr uint32_t kInstallPartial = 0x01;
inline constexpr uint32_t kInstallLauncherDiffers = 0x02;
inline constexpr uint32_t kInstallPatcherDiffers = 0x04;
inline constexpr uint32_t kInstallPatchLibraryDiffers = 0x08;
inline constexpr uint32_t kInstallDvdDrive = 0x10;

/// The settings-store key and values of the survey.
inline constexpr const char* kSurveySettingsKey = "SOFTWARE\\Vantrel Worlds Online";
inline constexpr const char* kSurveyStageValue = "HarvestStageNew";
inline constexpr const char* kInstanceIdValue = "UniqueInstanceId";
inline constexpr const char* kLastReportValue = "LastHarvestTime";

/// Where the survey looks. The real system's by default; tests point the folders at fixtures of their own
/// and replace the queries.
struct SurveySources {
    std::string procRoot = "/proc";  ///< meminfo, sys/dev/cdrom/info
    std::string sysRoot = "/sys";    ///< class/drm/card<n>/device/uevent
    std::string (*kernelRelease)() = nullptr;
    Platform::DesktopInfo (*desktop)() = nullptr;
    /// The clock in MHz; `mayMeasure` allows a measurement when the system does not tell it.
    uint32_t (*clockMHz)(bool mayMeasure) = nullptr;
    uint32_t (*processorCount)() = nullptr;
};

/// The start-up step: stores the time-zone bias, then with `CollectMetrics` surveys and writes "metrics.txt".
void HardwareSurvey();
/// The staged survey into the record.
void CollectHardwareMetrics(HardwareMetrics& record);
/// Writes "metrics.txt" through the file manager (lines end CR LF); nothing when it cannot be opened. A file
/// that cannot be written in the root folder and goes to a later search folder is named in the log with
/// the place it went to.
void WriteMetricsFile();
/// The shard-list step: with `CollectMetrics` on and an hour past the last report (or none), sends 0xD9 on
/// the current connection and stores the time.
void SendMetricsIfDue();
/// 0xD9, 268 bytes: numbers big-endian, characters UTF-16 low byte first, 64 reserved zero bytes at the end.
void BuildMetricsPacket(OutPacket& packet);

/// True when any bit of the mask is set in the installation flags (world entry asks for 0x01).
bool IsInstallFlagSet(uint32_t mask);
// The client never calls it: no step of the client changes the installation flags.
/// Sets or clears the mask's bits in the installation flags.
void SetInstallFlag(uint32_t mask, bool on);
// The client never calls it: a file-size service kept with the survey, which no caller needs.
/// The size of the file the client path names (through the path layer); -1 for a null or empty path, a
/// file that cannot be opened for reading (missing, a folder, no right to read it) or one whose size does
/// not fit the result.
int32_t GetFileSizeByPath(const char* path);

// Serves tests: lets a test read the survey's record.
/// The survey's record (program lifetime).
HardwareMetrics& GetHardwareMetrics();

/// Total bytes to megabytes, rounded up to a multiple of 4.
uint32_t PhysicalMemoryMB(uint64_t bytes);
/// Video bytes to megabytes: below 16 MiB rounded up to a multiple of 2, else of 8.
uint32_t VideoMemoryMB(uint64_t bytes);
/// The survey's processor facts: vendor code, family and model from the identification instruction
/// (vendor 0 when there is none).
void GetCpuVendorInfo(uint8_t& vendor, uint32_t& family, uint32_t& model);

namespace SurveyTesting {
// Serves tests: lets a test give the survey its own system facts.
/// Replaces the sources; null restores the system's.
void SetSources(const SurveySources* sources);
}  // namespace SurveyTesting
