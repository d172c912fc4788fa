// Fuzz target: "tiledata.mul" from arbitrary bytes, loaded, read and updated group by group.
#include <cstddef>
#include <cstdint>

#include "world_fuzz_harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::EnterOwnWorldFolder("kz-fuzz-tile-data");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::RunTileDataInput(data, size);
    return 0;
}
