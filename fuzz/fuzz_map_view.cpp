// Fuzz target: map and statics blocks from arbitrary bytes, loaded through the view as it walks.
#include <cstddef>
#include <cstdint>

#include "world_fuzz_harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::EnterOwnWorldFolder("kz-fuzz-map-view");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::RunMapViewInput(data, size);
    return 0;
}
