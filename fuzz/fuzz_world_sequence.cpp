// Fuzz target: arbitrary bytes read as world calls, the lists checked against the registry after each.
#include <cstddef>
#include <cstdint>

#include "world_fuzz_harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::EnterOwnWorldFolder("kz-fuzz-world-sequence");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::RunWorldSequence(data, size);
    return 0;
}
