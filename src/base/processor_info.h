// Processor identification: vendor, signature, features the system lets run, brand text, the topology
// (packages, cores, logical processors, found by pinning the calling thread to each processor in turn)
// and the clock measured against the millisecond clock. The job system takes its thread counts from
// `GetProcessorCoreCount`. Beside it: the check for a compatibility layer (never present here) with its
// full-screen calls, the installed memory, and a second, smaller family of clock measurements that
// nothing calls. The texts of brand indices and cache descriptors are in base/processor_texts.h, the
// system's version in base/os_version.h.
//
// Identification pins the calling thread and catches illegal instructions with a handler of its own:
// call it from the main thread. `GetProcessorCoreCount` identifies once (half a second's clock
// measurement) and answers from then on.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/processor_type.h"

enum class ProcessorVendor : uint32_t { Other = 0, Intel = 1, Amd = 2 };

/// The record `IdentifyProcessor` fills.
struct ProcessorRecord {
    bool identified = false;
    bool hasCpuid = false;
    bool oldOrOtherVendor = false;  ///< no instruction, or a vendor other than "GenuineIntel"
    // Support flags: reported and able to run.
    bool mmx = false, sse = false, sse2 = false, sse3 = false;
    bool hyperThreadingReported = false, hyperThreadingUsable = false, hyperThreadingEnabled = false;
    bool extendedMmx = false, amd3DNow = false, amd3DNowExtended = false;
    bool denormalsAreZero = false, hasTimestampCounter = false, familyAbove5 = false;
    uint32_t forcedFeatureBits = 0;  ///< SSE2 0x4000000, SSE3 1: ran although leaf 1 denied them
    int64_t clockKHz = 0;            ///< -1 without a time-stamp counter
    ProcessorVendor vendor = ProcessorVendor::Other;
    // Signature fields of leaf 1's first register.
    uint32_t type = 0, family = 0, model = 0, extendedFamily = 0, extendedModel = 0, stepping = 0;
    uint32_t featureEcx = 0, featureEdx = 0, extendedFeatureEdx = 0;
    uint32_t brandIndex = 0, cacheLineField = 0, leaf1Ebx = 0;
    uint32_t extended80000001[2] = {};  ///< ecx, edx
    uint32_t extended80000008[2] = {};  ///< eax, ecx
    /// 1 not capable, 2 capable with one logical processor, 3 capable but not enabled, 4 enabled, 5 the
    /// affinity mask cannot be used.
    uint32_t hyperThreadingStatus = 0;
    // Topology.
    uint32_t packages = 0;
    uint32_t logicalEnumerated = 0;
    uint32_t packagesTimesCores = 0;
    uint32_t distinctCores = 0;
    uint32_t logicalPerPackage = 0;
    uint32_t coresPerPackage = 0;
    uint32_t logicalPerCore = 0;
    std::vector<uint64_t> packageMasks;  ///< the processors of each package
    std::vector<uint64_t> coreMasks;     ///< the processors of each core
    std::vector<uint32_t> coreApicIds;   ///< the first initial APIC id seen on each core
    std::vector<uint8_t> cacheDescriptors;  ///< leaf 2's descriptor bytes, as they came
    std::array<char, 49> brand = {};     ///< terminated
};

/// Fills the record; false only for a null record.
bool IdentifyProcessor(ProcessorRecord* record);
/// `IdentifyProcessor`, then, with a time-stamp counter and a time above 0, the clock measured for that long.
void DetectProcessor(uint32_t measureMs, ProcessorRecord& record);
/// The once-only identification behind `GetProcessorCoreCount`; true when the compatibility layer is usable
/// (never, here).
bool DetectPlatform();
/// Packages times cores per package; identifies on first use.
uint32_t GetProcessorCoreCount();
/// The compatibility layer that runs the client on another desktop system: never present on this platform.
bool IsMacCompatibilityLayer();

// The layer's full-screen calls. With no layer to hand them to, the flag is only kept and read back
// (process-wide, main thread). The client never calls them: the layer is never present, so the window
// changes its display mode itself.
void PlatformStartFullScreen(bool fullScreen);
void PlatformSetFullScreen(bool fullScreen);
bool PlatformIsFullScreen();

// The client never calls it: the hardware survey measures the memory in its own rounding.
/// Total physical memory in MiB (whole ones, rounded down); 0 when the system does not tell.
uint32_t GetTotalPhysicalMemoryMB();

/// Measures the time-stamp counter against the millisecond clock for `ms` milliseconds (spinning) and
/// rounds the kilohertz with `RoundClockKHz`.
uint32_t MeasureClockKHz(uint32_t ms);
/// The nearest multiple of 50,000 or of 66,666.66 kHz (a processor's clock is one or the other), truncated.
/// The multiple of 50,000 at or above is tried first and counts as being as far off as the value itself,
/// so a later candidate must be strictly nearer: a value above 0 never rounds down to 0.
uint32_t RoundClockKHz(uint32_t measuredKHz);

// ---- The second clock family, which the client never runs, and the clock as the system tells it ----

struct ClockMeasurement {
    uint32_t cycles = 0;        ///< counted or given processor cycles
    uint32_t microseconds = 0;  ///< elapsed time
    uint32_t mhzTruncated = 0;
    uint32_t mhzRounded = 0;
};
/// Times a loop of 4000 bit scans ten times and keeps the shortest; `cycles` is what the loop costs.
ClockMeasurement CalibrateWithLoop(uint32_t cycles);
/// Counts time-stamp cycles over 1000 counter steps per round until three rounds agree (at most 20).
ClockMeasurement CalibrateWithTimestamp();
/// The rounded megahertz of a time-stamp calibration: one more when the first decimal (raised by one when
/// the second is 6 or more) is 6 or more.
uint32_t RoundTimestampMHz(uint64_t cycles, uint64_t microseconds);

// The client never calls these: the job system takes its counts from `GetProcessorCoreCount`, and the
// hardware survey its clock from `GetCpuClockMHz`.
/// The dispatcher: empty for a vendor other than "GenuineIntel"; a count of 1-150 the loop with count x 4000
/// cycles; 0 the time-stamp method, else the loop with the processor type's table; other counts need the
/// machine's real-time clock ports, which a process here has not, and give an empty record.
ClockMeasurement MeasureProcessorClock(int count);
/// The number of processors the calling thread may run on.
uint32_t CountAffinityProcessors();

/// The system's own idea of the clock (the highest frequency the kernel reports for processor 0), 0 when
/// it has none.
uint32_t ReadRegistryMHz();
/// The clock in MHz as the system tells it (`ReadRegistryMHz`), else, when allowed, the time-stamp counter
/// counted over a 100 ms sleep; 0 when neither gives one. The hardware survey reads the clock with it.
uint32_t GetCpuClockMHz(bool mayMeasure);

// Serves tests: the thread pinning of a machine the test describes, and the identification forgotten.
namespace ProcessorTesting {
/// Replaces the thread pinning (the processor source of processor_type.h replaces the instruction).
struct AffinitySource {
    uint64_t (*affinity)() = nullptr;
    bool (*pin)(uint64_t mask) = nullptr;
    uint64_t (*active)() = nullptr;
};
void SetAffinitySource(const AffinitySource* source);
/// Forgets the once-only identification of `GetProcessorCoreCount`.
void ResetDetectedPlatform();
}  // namespace ProcessorTesting
