// Fuzz target: scenes built from arbitrary bytes by the world-entry operations, drawn and picked.
#include <cstddef>
#include <cstdint>

#include "world_draw_harness.h"
#include "world_fuzz_harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::EnterOwnWorldFolder("kz-fuzz-world-draw");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::RunWorldDrawInput(data, size);
    return 0;
}
