// The processor type test: whether the identification instruction exists, the feature word, and a type
// number that also says whether the vendor is other than "GenuineIntel". The second clock family of
// processor_info.h picks its method by it; nothing else in the client asks.
#pragma once

#include <cstdint>

/// One answer of the identification instruction.
struct CpuidResult {
    uint32_t eax = 0;
    uint32_t ebx = 0;
    uint32_t ecx = 0;
    uint32_t edx = 0;
};

/// Runs the identification instruction with a leaf and sub-leaf (all zeros where there is none, or
/// the test's own answers while a test source is set).
CpuidResult RunCpuid(uint32_t leaf, uint32_t subLeaf = 0);

/// 1 when the identification instruction exists (on x86-64 it always does), else 0.
uint16_t HasCpuidInstruction();
/// Leaf 1's fourth register (0 without the instruction); the vendor comparison may set the not-Intel flag.
uint32_t GetCpuFeatureFlags();
/// The base family from leaf 1 (bits 8-11, no extended family), or the classic flag-register answer without
/// the instruction (4 where those tests cannot run); 0x8000 added once the not-Intel flag is set.
uint16_t GetCpuType();

// The client never calls these: the processor test offers them beside the two answers the clock
// measurement reads, and no caller needs the signature or this form of the counter.
/// The low 16 bits of leaf 1's first register after the vendor comparison; without the instruction the
/// fallback type shifted left by 8.
uint16_t GetCpuSignature();
/// The time-stamp counter with its halves exchanged (high half in the low word); 0 without one.
uint64_t ReadTimestampSwapped();

/// The type number from the two leaves: leaf 0's vendor registers are compared with "GenuineIntel" (a
/// differing character sets `notIntel`, never clears it) and leaf 1's base family is the type.
uint16_t CpuTypeFromLeaves(const CpuidResult& leaf0, const CpuidResult& leaf1, uint32_t& notIntel);

// Serves tests: a processor of the test's choosing, and the not-Intel flag cleared between tests.
namespace ProcessorTesting {
/// Replaces the identification instruction (`hasCpuid` false: as a processor without it); null restores it.
struct CpuidSource {
    bool hasCpuid = true;
    CpuidResult (*cpuid)(uint32_t leaf, uint32_t subLeaf) = nullptr;
};
void SetCpuidSource(const CpuidSource* source);
/// Clears the process-wide not-Intel flag.
void ResetNotIntelFlag();
}  // namespace ProcessorTesting
