// The processor type test over the identification instruction.
#include "base/processor_type.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define KZ_HAS_X86 1
#else
#define KZ_HAS_X86 0
#endif

namespace {

// Program lifetime: set by any vendor comparison that meets another vendor, never cleared by one.
uint32_t g_notIntel = 0;
const ProcessorTesting::CpuidSource* g_cpuidSource = nullptr;

constexpr char kIntelVendor[] = "GenuineIntel";
// Without the instruction the classic tests tell an 8086, 286, 386 and 486 apart; on a processor where
// they cannot run (every 64-bit one has the instruction) the answer is the last of them.
constexpr uint16_t kTypeWithoutCpuid = 4;

void CompareVendor(const CpuidResult& leaf0, uint32_t& notIntel) {
    char vendor[12];
    std::memcpy(vendor, &leaf0.ebx, 4);
    std::memcpy(vendor + 4, &leaf0.edx, 4);
    std::memcpy(vendor + 8, &leaf0.ecx, 4);
    for (int i = 0; i < 12; ++i)
        if (vendor[i] != kIntelVendor[i]) notIntel = 1;
}

uint16_t WithVendorBit(uint16_t type) { return g_notIntel != 0 ? static_cast<uint16_t>(type | 0x8000) : type; }

}  // namespace

CpuidResult RunCpuid(uint32_t leaf, uint32_t subLeaf) {
    if (g_cpuidSource != nullptr) {
        if (!g_cpuidSource->hasCpuid || g_cpuidSource->cpuid == nullptr) return {};
        return g_cpuidSource->cpuid(leaf, subLeaf);
    }
    CpuidResult result;
#if KZ_HAS_X86
    __cpuid_count(leaf, subLeaf, result.eax, result.ebx, result.ecx, result.edx);
#else
    (void)leaf;
    (void)subLeaf;
#endif
    return result;
}

uint16_t HasCpuidInstruction() {
    if (g_cpuidSource != nullptr) return g_cpuidSource->hasCpuid ? 1 : 0;
#if KZ_HAS_X86
    // On 32-bit processors this toggles bit 21 of the flags register; on 64-bit ones it always answers.
    return __get_cpuid_max(0, nullptr) != 0 ? 1 : 0;
#else
    return 0;
#endif
}

uint16_t CpuTypeFromLeaves(const CpuidResult& leaf0, const CpuidResult& leaf1, uint32_t& notIntel) {
    CompareVendor(leaf0, notIntel);
    return static_cast<uint16_t>((leaf1.eax >> 8) & 0xF);
}

uint32_t GetCpuFeatureFlags() {
    if (HasCpuidInstruction() == 0) return 0;
    const CpuidResult leaf0 = RunCpuid(0);
    CompareVendor(leaf0, g_notIntel);
    // Leaf 1 is asked whatever highest leaf leaf 0 named.
    return RunCpuid(1).edx;
}

uint16_t GetCpuType() {
    if (HasCpuidInstruction() == 0) {
        // The NexGen test and the flag-register tests need a processor without the instruction, which
        // this build never runs on: the NexGen test counts as failed.
        g_notIntel = 0;
        return WithVendorBit(kTypeWithoutCpuid);
    }
    const CpuidResult leaf0 = RunCpuid(0);
    const CpuidResult leaf1 = RunCpuid(1);
    return WithVendorBit(CpuTypeFromLeaves(leaf0, leaf1, g_notIntel));
}

uint16_t GetCpuSignature() {
    if (HasCpuidInstruction() == 0) return static_cast<uint16_t>(kTypeWithoutCpuid << 8);
    CompareVendor(RunCpuid(0), g_notIntel);
    return static_cast<uint16_t>(RunCpuid(1).eax & 0xFFFF);
}

uint64_t ReadTimestampSwapped() {
    if ((GetCpuFeatureFlags() & 0x10) == 0) return 0;
#if KZ_HAS_X86
    const uint64_t counter = __rdtsc();
    return (counter << 32) | (counter >> 32);
#else
    return 0;
#endif
}

namespace ProcessorTesting {
void SetCpuidSource(const CpuidSource* source) { g_cpuidSource = source; }
void ResetNotIntelFlag() { g_notIntel = 0; }
}  // namespace ProcessorTesting
