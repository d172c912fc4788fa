// Processor identification and clock measurement over the identification instruction.
#include "base/processor_info.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/clock.h"
#include "platform/processor.h"
#include "platform/report_facts.h"

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
// Defined as 1 or 0 rather than left undefined, because Runs uses it inside an ordinary expression
// as well as in #if.
#define KZ_HAS_X86 1
#else
#define KZ_HAS_X86 0
#endif

namespace {

// Null means the platform's own calls. The source is borrowed, not copied, so it has to outlive
// its use here.
const ProcessorTesting::AffinitySource* g_affinitySource = nullptr;

// Program lifetime: the identification behind GetProcessorCoreCount, done once.
bool g_platformDetected = false;
// Holds defaults until DetectPlatform has filled it, so readers go through that call first.
ProcessorRecord g_processor;
// Program lifetime: the full-screen flag the compatibility layer's calls keep.
bool g_platformFullScreen = false;

// The SSE2 bit belongs to leaf 1's edx and the SSE3 bit to its ecx. Both end up in the one word
// forcedFeatureBits, where they do not collide (bit 26 and bit 0).
constexpr uint32_t kSse2Bit = 0x4000000;
constexpr uint32_t kSse3Bit = 0x1;
constexpr char kUnsupportedBrand[] = "<Processor string not supported>";

// This and the next two helpers switch together on g_affinitySource, so ReadTopology sees the
// allowed set, the pinning and the active set from one origin and never a mixture.
uint64_t ThreadAffinity() {
    return g_affinitySource != nullptr ? g_affinitySource->affinity() : Platform::GetThreadAffinityMask();
}
bool PinThread(uint64_t mask) {
    return g_affinitySource != nullptr ? g_affinitySource->pin(mask) : Platform::SetThreadAffinityMask(mask);
}
uint64_t ActiveProcessors() {
    return g_affinitySource != nullptr ? g_affinitySource->active() : Platform::GetActiveProcessorMask();
}

uint64_t ReadTimestamp() {
#if KZ_HAS_X86
    return __rdtsc();
#else
    // Without the counter, differences of two readings are 0, and the measurements built on them
    // come out as 0.
    return 0;
#endif
}

// The instruction probes: each runs one instruction of its extension and nothing else that could fault.
void ProbeSse() {
#if KZ_HAS_X86
    // Volatile keeps the instruction although its result is unused, and the clobber tells the
    // compiler that xmm0 is lost.
    asm volatile("xorps %%xmm0, %%xmm0" ::: "xmm0");
#endif
}
void ProbeSse2() {
#if KZ_HAS_X86
    asm volatile("xorpd %%xmm0, %%xmm0" ::: "xmm0");
#endif
}
void ProbeSse3() {
#if KZ_HAS_X86
    asm volatile("haddps %%xmm0, %%xmm0" ::: "xmm0");
#endif
}
bool Runs(void (*probe)()) {
    // The constant comes first: on other processors the probes are empty and would run without a
    // fault, which would otherwise count as support.
    return KZ_HAS_X86 && Platform::RunsWithoutIllegalInstruction(probe);
}

// The mask word of the saved floating-point state (byte 28 of the 512-byte area; 0 means 0xFFBF).
bool DenormalsAreZeroSupported() {
#if KZ_HAS_X86
    // FXSAVE demands a 16-byte aligned area of 512 bytes. It is zeroed first so that a mask word
    // the processor does not write reads as 0 and takes the default, whose bit 6 is clear: the
    // answer is then false.
    alignas(16) uint8_t area[512] = {};
    asm volatile("fxsave %0" : "=m"(area));
    uint32_t mask = 0;
    std::memcpy(&mask, area + 28, sizeof mask);
    if (mask == 0) mask = 0xFFBF;
    return (mask & 0x40) != 0;
#else
    return false;
#endif
}

// The width of an id field that can number count items: the smallest power of two that is not
// below count. 1 gives 0 bits, 2 gives 1, 6 gives 3; the width stops at 8, and a count of 0 gives
// 0.
uint32_t BitsFor(uint32_t count) {
    uint32_t bits = 0;
    while ((uint32_t{1} << bits) < count && bits < 8) ++bits;
    return bits;
}

void ReadFeatures(ProcessorRecord& r, const CpuidResult& leaf1) {
    const uint32_t edx = leaf1.edx;
    r.hasTimestampCounter = (edx & 0x10) != 0;
    // -1 marks a processor without the counter. DetectProcessor then skips its measurement, so the
    // mark survives.
    if (!r.hasTimestampCounter) r.clockKHz = -1;
    r.mmx = (edx & 0x800000) != 0;
    // SSE is probed only when leaf 1 announces it, unlike SSE2 and SSE3 below, which are tried
    // regardless.
    if ((edx & 0x2000000) != 0) r.sse = Runs(ProbeSse);
    // SSE2 that runs counts even when leaf 1 denies it; the forced bit says so.
    if (Runs(ProbeSse2)) {
        r.sse2 = true;
        if ((edx & kSse2Bit) == 0) r.forcedFeatureBits |= kSse2Bit;
    }
    if (Runs(ProbeSse3)) {
        r.sse3 = true;
        if ((leaf1.ecx & kSse3Bit) == 0) r.forcedFeatureBits |= kSse3Bit;
    }
}

// Needs vendor and family already set in the record: the vendor decides whether the AMD feature
// bits are read, the family whether a brand text is asked for.
void ReadExtendedLeaves(ProcessorRecord& r) {
    // The highest extended leaf the processor answers; the reads of higher leaves below are
    // guarded by it.
    const uint32_t maxExtended = RunCpuid(0x80000000).eax;
    if (maxExtended >= 0x80000001) {
        const CpuidResult leaf = RunCpuid(0x80000001);
        r.extended80000001[0] = leaf.ecx;
        r.extended80000001[1] = leaf.edx;
        r.extendedFeatureEdx = leaf.edx;
        if (r.vendor == ProcessorVendor::Amd) {
            r.amd3DNow = (leaf.edx & 0x80000000u) != 0;
            r.amd3DNowExtended = (leaf.edx & 0x40000000u) != 0;
            r.extendedMmx = (leaf.edx & 0x400000u) != 0;
        }
    }
    if (maxExtended >= 0x80000008) {
        const CpuidResult leaf = RunCpuid(0x80000008);
        r.extended80000008[0] = leaf.eax;
        r.extended80000008[1] = leaf.ecx;
    }
    // The brand text: 48 characters from three leaves, for processors new enough to have them.
    if (r.family < 6) {
        std::snprintf(r.brand.data(), r.brand.size(), "%s", kUnsupportedBrand);
    } else if (maxExtended >= 0x80000004) {
        for (uint32_t i = 0; i < 3; ++i) {
            // Leaf i fills bytes i * 16 to i * 16 + 15 in the order eax, ebx, ecx, edx, so the
            // terminator belongs at index 48.
            const CpuidResult part = RunCpuid(0x80000002 + i);
            const uint32_t words[4] = {part.eax, part.ebx, part.ecx, part.edx};
            std::memcpy(r.brand.data() + i * 16, words, 16);
        }
        r.brand[48] = '\0';
    }
}

// Leaf 2's descriptor bytes: a register whose top bit is set holds none; the first byte of eax is the
// repeat count, not a descriptor.
void ReadCacheDescriptors(ProcessorRecord& r, uint32_t maxLeaf) {
    if (maxLeaf < 2) return;
    const CpuidResult leaf = RunCpuid(2);
    // Clearing the low byte of eax drops the repeat count and leaves bit 31 intact for the
    // validity test. With eax 0x665B5001 the loop skips the cleared byte and stores 0x50, 0x5B and
    // 0x66, lowest byte first.
    const uint32_t registers[4] = {leaf.eax & 0xFFFFFF00u, leaf.ebx, leaf.ecx, leaf.edx};
    for (uint32_t value : registers) {
        if ((value & 0x80000000u) != 0) continue;
        for (int shift = 0; shift < 32; shift += 8) {
            const uint8_t descriptor = static_cast<uint8_t>(value >> shift);
            if (descriptor != 0) r.cacheDescriptors.push_back(descriptor);
        }
    }
}

// Pins the thread to each processor it may use, reads that processor's initial APIC id and sorts it into
// its package and core.
void ReadTopology(ProcessorRecord& r, uint32_t maxLeaf) {
    // Bits 16 to 23 of ebx; a field of 0 counts as one logical processor.
    r.logicalPerPackage = std::max<uint32_t>(1, (r.leaf1Ebx >> 16) & 0xFF);
    // Leaf 4 stores the core count less one in bits 26 to 31, hence the + 1, which also keeps the
    // divisor on the next line from being 0.
    r.coresPerPackage = maxLeaf >= 4 ? ((RunCpuid(4, 0).eax >> 26) & 0x3F) + 1 : 1;
    r.logicalPerCore = std::max<uint32_t>(1, r.logicalPerPackage / r.coresPerPackage);
    // The APIC id is read as package, core and logical fields from high to low. With 16 logical
    // processors and 8 cores per package there are 2 per core, so 1 logical bit and 3 core bits:
    // id 27 (binary 11011) gives package 27 >> 4 = 1 and core id 27 >> 1 = 13, which is package 1
    // and core 5 together.
    const uint32_t logicalBits = BitsFor(r.logicalPerCore);
    const uint32_t coreBits = BitsFor(r.coresPerPackage);

    // Read before the loop changes it, since this is the mask the thread gets back afterwards.
    const uint64_t allowed = ThreadAffinity();
    std::vector<uint32_t> packageIds;
    std::vector<uint32_t> coreIds;  // package and core field together
    uint32_t logicalPerCoreSeen = 1;
    std::vector<uint32_t> logicalOnCore;
    for (int cpu = 0; cpu < 64; ++cpu) {
        const uint64_t bit = uint64_t{1} << cpu;
        // A processor that is not allowed or cannot be pinned is left out of the counts and masks.
        if ((allowed & bit) == 0 || !PinThread(bit)) continue;
        // Lets the scheduler move the thread before the next line, because CPUID reports the APIC
        // id of whichever processor executes it.
        Platform::YieldProcessor();
        const uint32_t apicId = RunCpuid(1).ebx >> 24;
        ++r.logicalEnumerated;
        const uint32_t packageId = apicId >> (logicalBits + coreBits);
        const uint32_t coreId = apicId >> logicalBits;
        const auto package = std::find(packageIds.begin(), packageIds.end(), packageId);
        if (package == packageIds.end()) {
            packageIds.push_back(packageId);
            // packageIds and packageMasks grow together, so an index found in one is valid in the
            // other. This relies on the record's lists being empty at the start.
            r.packageMasks.push_back(bit);
        } else {
            r.packageMasks[static_cast<size_t>(package - packageIds.begin())] |= bit;
        }
        const auto core = std::find(coreIds.begin(), coreIds.end(), coreId);
        if (core == coreIds.end()) {
            coreIds.push_back(coreId);
            r.coreMasks.push_back(bit);
            // coreIds, coreMasks, coreApicIds and logicalOnCore share one index per core. The APIC
            // id kept is that of the first logical processor met on the core; later ones add only
            // their mask bit and count.
            r.coreApicIds.push_back(apicId);
            logicalOnCore.push_back(1);
        } else {
            const size_t index = static_cast<size_t>(core - coreIds.begin());
            r.coreMasks[index] |= bit;
            logicalPerCoreSeen = std::max(logicalPerCoreSeen, ++logicalOnCore[index]);
        }
    }
    // Undoes the pinning; without it the thread would stay on the last processor visited.
    if (allowed != 0) PinThread(allowed);
    Platform::YieldProcessor();
    // At least one package is reported even when no processor could be pinned; distinctCores is 0
    // in that case.
    r.packages = static_cast<uint32_t>(std::max<size_t>(1, packageIds.size()));
    r.distinctCores = static_cast<uint32_t>(coreIds.size());
    // Packages seen times the cores leaf 4 claims, so cores the thread may not use are included.
    // It can therefore exceed distinctCores.
    r.packagesTimesCores = r.packages * r.coresPerPackage;

    // Hyper-threading: reported by leaf 1's bit 28, usable with more than one logical processor per core,
    // enabled when two logical processors were seen on one core.
    if (!r.hyperThreadingReported) {
        r.hyperThreadingStatus = 1;
    } else if (r.logicalPerCore <= 1) {
        r.hyperThreadingStatus = 2;
    } else {
        r.hyperThreadingUsable = true;
        // Relies on what the loop saw: two logical processors whose APIC ids share one core id.
        r.hyperThreadingEnabled = logicalPerCoreSeen > 1;
        r.hyperThreadingStatus = r.hyperThreadingEnabled ? 4 : 3;
    }
    // Comes last because it overrides the status chosen above: when the thread's mask differs from
    // the active processors, the loop did not look at exactly the active set. The usable and
    // enabled flags keep their values.
    if (allowed != ActiveProcessors()) r.hyperThreadingStatus = 5;
}

}  // namespace

// Builds a fresh record and moves it over the caller's at the end, so nothing of the old contents
// remains, a measured clock included. Only a null pointer gives false; a processor without CPUID
// still counts as identified, with hasCpuid left unset.
bool IdentifyProcessor(ProcessorRecord* record) {
    if (record == nullptr) return false;
    ProcessorRecord r;
    r.identified = true;
    if (HasCpuidInstruction() == 0) {
        r.oldOrOtherVendor = true;
        *record = std::move(r);
        return true;
    }
    r.hasCpuid = true;
    // 2. Vendor.
    const CpuidResult leaf0 = RunCpuid(0);
    // CPUID spreads the vendor text over ebx, edx, ecx, in that order. The thirteenth byte stays 0
    // and ends the text for strcmp.
    char vendor[13] = {};
    std::memcpy(vendor, &leaf0.ebx, 4);
    std::memcpy(vendor + 4, &leaf0.edx, 4);
    std::memcpy(vendor + 8, &leaf0.ecx, 4);
    if (std::strcmp(vendor, "GenuineIntel") == 0) {
        r.vendor = ProcessorVendor::Intel;
    } else {
        r.vendor = std::strcmp(vendor, "AuthenticAMD") == 0 ? ProcessorVendor::Amd : ProcessorVendor::Other;
        // Set for AMD too, not just for unknown vendors.
        r.oldOrOtherVendor = true;
    }
    // 3. Signature and the standard feature words.
    const uint32_t maxLeaf = leaf0.eax;
    const CpuidResult leaf1 = RunCpuid(1);
    // The signature fields are kept raw; the extended model and family are not folded in. For eax
    // 0x906EA this gives stepping 10, model 14, family 6, type 0, extended model 9 and extended
    // family 0.
    r.stepping = leaf1.eax & 0xF;
    r.model = (leaf1.eax >> 4) & 0xF;
    r.family = (leaf1.eax >> 8) & 0xF;
    r.type = (leaf1.eax >> 12) & 0x3;
    r.extendedModel = (leaf1.eax >> 16) & 0xF;
    r.extendedFamily = (leaf1.eax >> 20) & 0xFF;
    r.leaf1Ebx = leaf1.ebx;
    r.brandIndex = leaf1.ebx & 0xFF;
    r.cacheLineField = (leaf1.ebx >> 8) & 0xFF;
    r.featureEcx = leaf1.ecx;
    r.featureEdx = leaf1.edx;
    r.familyAbove5 = r.family > 5;
    // Bit 28 of edx; ReadTopology bases its hyper-threading status on it, so it has to be set
    // before that call.
    r.hyperThreadingReported = (leaf1.edx & 0x10000000u) != 0;
    // 4.-5. Features, checked by running them; the extended leaves.
    ReadFeatures(r, leaf1);
    ReadExtendedLeaves(r);
    // 6. Denormals-are-zero needs the saved state, which needs FXSAVE and SSE.
    if ((leaf1.edx & 0x1000000u) != 0 && (r.sse || r.sse2)) r.denormalsAreZero = DenormalsAreZeroSupported();
    // 7.-8. Topology and hyper-threading.
    ReadTopology(r, maxLeaf);
    // 9. Caches, for processors that describe them.
    if (r.family >= 6 || r.vendor == ProcessorVendor::Amd) ReadCacheDescriptors(r, maxLeaf);
    *record = std::move(r);
    return true;
}

// The clock is measured after identification, since IdentifyProcessor replaces the whole record. A
// measureMs of 0 skips the measurement.
void DetectProcessor(uint32_t measureMs, ProcessorRecord& record) {
    IdentifyProcessor(&record);
    if (record.hasTimestampCounter && measureMs != 0) record.clockKHz = MeasureClockKHz(measureMs);
}

// The first call identifies the processor and, where there is a time-stamp counter, spins for 500
// ms; later calls reuse the kept record. The result answers the compatibility layer question and
// says nothing about whether detection succeeded.
bool DetectPlatform() {
    if (!g_platformDetected) {
        DetectProcessor(500, g_processor);
        g_platformDetected = true;
    }
    return IsMacCompatibilityLayer();
}

// May cost the half second of DetectPlatform when it is the first to ask.
uint32_t GetProcessorCoreCount() {
    DetectPlatform();
    return g_processor.packagesTimesCores;
}

bool IsMacCompatibilityLayer() { return false; }

void PlatformStartFullScreen(bool fullScreen) { g_platformFullScreen = fullScreen; }
void PlatformSetFullScreen(bool fullScreen) { g_platformFullScreen = fullScreen; }
bool PlatformIsFullScreen() { return g_platformFullScreen; }

uint32_t GetTotalPhysicalMemoryMB() {
    constexpr uint64_t kMiB = 1024 * 1024;
    // Whole mebibytes, rounded down, and capped at the 32-bit maximum instead of wrapping.
    return static_cast<uint32_t>(std::min<uint64_t>(Platform::PhysicalMemoryBytes() / kMiB, UINT32_MAX));
}

// Snaps a measured clock to the nearest multiple of 50 MHz or 66.67 MHz. For 2660000 the
// candidates are 2700000, 2650000, 2666666.4 and 2599999.74; the third is closest, so the result
// is 2666666. A value of 0 stays 0.
uint32_t RoundClockKHz(uint32_t measuredKHz) {
    const double f = measuredKHz;
    constexpr double kStep50 = 50000.0;
    constexpr double kStep66 = 66666.66;
    const double up50 = std::ceil(f / kStep50) * kStep50;
    // The first candidate's distance is the value itself, so that a value below half a step still rounds up.
    double best = up50;
    double bestDistance = f;
    const double candidates[4] = {up50, std::floor(f / kStep50) * kStep50, std::ceil(f / kStep66) * kStep66,
                                  std::floor(f / kStep66) * kStep66};
    for (double candidate : candidates) {
        const double distance = std::fabs(candidate - f);
        // Strictly less, so on equal distances the earlier candidate wins.
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return static_cast<uint32_t>(best);
}

// Cycles per millisecond are kilohertz: 1330000000 cycles in 500 ms are 2660000 kHz, which
// RoundClockKHz turns into 2666666.
uint32_t MeasureClockKHz(uint32_t ms) {
    if (ms == 0) return 0;
    const uint32_t start = Platform::TickMs();
    const uint64_t startCount = ReadTimestamp();
    // Spins instead of sleeping, so the calling thread is busy for the whole interval.
    while (Platform::TickMs() - start < ms) {
    }
    const uint64_t cycles = ReadTimestamp() - startCount;
    return RoundClockKHz(static_cast<uint32_t>(std::min<uint64_t>(cycles / ms, UINT32_MAX)));
}

// ---- The second clock family ----

namespace {

// The performance counter of these methods: microseconds of the monotonic clock.
constexpr uint64_t kCounterFrequency = 1000000;

// The steady clock does not go backwards, so the difference of a later and an earlier reading is
// not negative.
uint64_t ReadCounter() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// Multiplies and divides by a tenth of the usual factors, which leaves more room before the
// product overflows. At this frequency a count is a microsecond, so 1000 gives 1000.
uint64_t CountsToMicroseconds(uint64_t counts) { return counts * 100000 / (kCounterFrequency / 10); }

// Adds half a divisor in doubled units to stay in integers: 7 / 2 becomes (14 + 2) / 4 = 4. A
// divisor of 0 gives 0.
uint32_t DivideHalfUp(uint64_t value, uint64_t divisor) {
    if (divisor == 0) return 0;
    return static_cast<uint32_t>((value * 2 + divisor) / (divisor * 2));
}

// Bit-scan cycles per instruction of each processor type (386, 486, Pentium and later), for processors
// without a time-stamp counter.
constexpr uint32_t kBitScanCycles[] = {0, 0, 0, 10, 6, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};

// 4000 bit scans; the operand changes so that none can be left out.
uint32_t BitScanLoop(uint32_t seed) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < 4000; ++i) {
        // The top bit keeps the operand from being 0, for which neither BSF nor __builtin_ctz has
        // a defined result.
        uint32_t value = (seed + i) | 0x80000000u;
#if KZ_HAS_X86
        uint32_t index = 0;
        asm volatile("bsf %1, %0" : "=r"(index) : "r"(value));
        sum += index;
#else
        sum += static_cast<uint32_t>(__builtin_ctz(value));
#endif
    }
    return sum;
}

}  // namespace

// Rounds by the first two decimals, not at one half: a hundredths digit of 6 or more lifts the
// tenths, and tenths of 6 or more lift the whole. 2659560 cycles in 1000 microseconds are 2659.56,
// so the tenths go from 5 to 6 and the result is 2660; 2659.55 stays 2659.
uint32_t RoundTimestampMHz(uint64_t cycles, uint64_t microseconds) {
    if (microseconds == 0) return 0;
    const uint64_t whole = cycles / microseconds;
    uint64_t tenths = cycles * 10 / microseconds % 10;
    const uint64_t hundredths = cycles * 100 / microseconds % 10;
    if (hundredths >= 6) ++tenths;
    return static_cast<uint32_t>(tenths >= 6 ? whole + 1 : whole);
}

// The cycles are the caller's assumption of what one BitScanLoop takes, not a measurement; only
// the time is measured. With 16000 cycles and a shortest run of 6 microseconds, mhzTruncated is
// 2666 and mhzRounded 2667.
ClockMeasurement CalibrateWithLoop(uint32_t cycles) {
    ClockMeasurement result;
    uint64_t shortest = UINT64_MAX;
    // Volatile, so the sums count as used and the timed loop cannot be dropped.
    volatile uint32_t sink = 0;
    for (int run = 0; run < 10; ++run) {
        const uint64_t start = ReadCounter();
        sink = sink + BitScanLoop(static_cast<uint32_t>(run));
        // The shortest of ten runs is kept, because an interruption can only lengthen a run.
        shortest = std::min(shortest, ReadCounter() - start);
    }
    result.cycles = cycles;
    result.microseconds = static_cast<uint32_t>(CountsToMicroseconds(shortest));
    // A run too short for the counter reads as 0 microseconds; the clock fields then keep their
    // initial values.
    if (result.microseconds != 0) {
        result.mhzTruncated = cycles / result.microseconds;
        result.mhzRounded = DivideHalfUp(cycles, result.microseconds);
    }
    return result;
}

// Runs up to 20 rounds of about a millisecond each and stops early once three in a row agree. The
// result comes from the sums over all rounds run, not just the agreeing ones.
ClockMeasurement CalibrateWithTimestamp() {
    uint64_t cyclesSum = 0;
    uint64_t microsecondsSum = 0;
    uint32_t clocks[20] = {};
    for (int round = 0; round < 20; ++round) {
        const uint64_t begin = ReadCounter();
        int savedPriority = 0;
        const bool raised = Platform::RaiseThreadPriority(savedPriority);
        // Two spins: to the next 50 counts (a fresh tick), then 1000 counts on from there.
        uint64_t counter1 = begin;
        uint64_t stamp1 = 0;
        do {
            // Both spins read the counter first and the stamp second, so the delay between the two
            // reads largely cancels out in the differences.
            counter1 = ReadCounter();
            stamp1 = ReadTimestamp();
        } while (counter1 - begin < 50);
        uint64_t counter2 = counter1;
        uint64_t stamp2 = 0;
        do {
            counter2 = ReadCounter();
            stamp2 = ReadTimestamp();
        } while (counter2 - counter1 < 1000);
        // Restored only if raising worked, as savedPriority is otherwise not known to hold the old
        // value.
        if (raised) Platform::RestoreThreadPriority(savedPriority);
        const uint64_t microseconds = CountsToMicroseconds(counter2 - counter1);
        cyclesSum += stamp2 - stamp1;
        microsecondsSum += microseconds;
        clocks[round] = DivideHalfUp(stamp2 - stamp1, microseconds);
        // From the third round on: stop once the last three lie within 1 of their mean.
        if (round >= 2) {
            // Comparing three times a clock with the sum avoids a fractional mean. For 2659, 2660
            // and 2660 the sum is 7979 and the differences are -2, 1 and 1, so they agree; for
            // 2658, 2660 and 2661 the first is -5 and another round follows.
            const int64_t sum = int64_t{clocks[round]} + clocks[round - 1] + clocks[round - 2];
            bool agree = true;
            for (int i = round - 2; i <= round; ++i)
                if (std::llabs(3 * int64_t{clocks[i]} - sum) > 3) agree = false;
            if (agree) break;
        }
    }
    ClockMeasurement result;
    result.cycles = static_cast<uint32_t>(cyclesSum);
    result.microseconds = static_cast<uint32_t>(microsecondsSum);
    if (microsecondsSum != 0) {
        // Divides the 64-bit sums rather than the narrowed fields of the result.
        result.mhzTruncated = static_cast<uint32_t>(cyclesSum / microsecondsSum);
        result.mhzRounded = RoundTimestampMHz(cyclesSum, microsecondsSum);
    }
    return result;
}

// A count from 1 to 150 is taken as the cycles per bit scan: 10 means 40000 cycles for the 4000
// scans. 0 chooses the method, preferring the time-stamp counter. Other counts give an empty
// measurement.
ClockMeasurement MeasureProcessorClock(int count) {
    const uint16_t type = GetCpuType();
    if ((type & 0x8000) != 0) return {};
    // Four bits, so the value stays within the table kBitScanCycles; families below 3 are turned
    // away before the table's zeros could be used.
    const uint32_t family = type & 0xF;
    const bool hasTimestamp = (GetCpuFeatureFlags() & 0x10) != 0;
    if (count >= 1 && count <= 150) {
        if (family < 3) return {};
        return CalibrateWithLoop(static_cast<uint32_t>(count) * 4000);
    }
    if (count == 0) {
        if (hasTimestamp) return CalibrateWithTimestamp();
        if (family < 3) return {};
        return CalibrateWithLoop(kBitScanCycles[family] * 4000);
    }
    // The real-time clock's ports are out of a process's reach here.
    return {};
}

// Takes the first processor's maximum frequency from sysfs, which is in kilohertz: "3600000" gives
// 3600. This is the highest clock, not the current one. A missing or unreadable value gives 0.
uint32_t ReadRegistryMHz() {
    std::FILE* file = std::fopen("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "r");
    if (file == nullptr) return 0;
    char text[32] = {};
    // Leaves one byte free for the terminator, since fread does not add one.
    const size_t got = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[got] = '\0';
    unsigned long kiloHertz = 0;
    if (std::sscanf(text, "%lu", &kiloHertz) != 1) return 0;
    return static_cast<uint32_t>(kiloHertz / 1000);
}

// The system's own figure comes first and costs no waiting. Otherwise a measurement of about 100
// ms follows, if the caller allows it and the time-stamp counter exists; 0 means the clock is
// unknown.
uint32_t GetCpuClockMHz(bool mayMeasure) {
    if (const uint32_t told = ReadRegistryMHz(); told != 0) return told;
    if (!mayMeasure || (GetCpuFeatureFlags() & 0x10) == 0) return 0;
    Platform::YieldProcessor();
    const uint64_t counter0 = ReadCounter();
    const uint64_t stamp0 = ReadTimestamp();
    // The sleep need not be exact, because the division uses the time the counter really shows.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const uint64_t counter1 = ReadCounter();
    const uint64_t stamp1 = ReadTimestamp();
    const uint64_t microseconds = (counter1 - counter0) * 1000000 / kCounterFrequency;
    // Cycles per microsecond are megahertz, rounded down: 266000000 cycles in 100000 microseconds
    // give 2660.
    return microseconds != 0 ? static_cast<uint32_t>((stamp1 - stamp0) / microseconds) : 0;
}

// Counts the processors this thread may run on, which can be fewer than the machine has.
uint32_t CountAffinityProcessors() { return static_cast<uint32_t>(__builtin_popcountll(ThreadAffinity())); }

namespace ProcessorTesting {
// Keeps the pointer itself; null returns to the platform's calls. A record already detected is not
// refreshed by this.
void SetAffinitySource(const AffinitySource* source) { g_affinitySource = source; }
// Clears the flag and the record together, so the next DetectPlatform identifies and measures
// again, with whatever affinity source is then set.
void ResetDetectedPlatform() {
    g_platformDetected = false;
    g_processor = ProcessorRecord();
}
}  // namespace ProcessorTesting
