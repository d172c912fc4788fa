// Fuzz target: the house design packet 0xD8 of every encoding for a custom house in an entered world.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "house_minor_harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::atexit(Fuzz::LeaveHouseMinor);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::RunHouseDesign(data, size);
    return 0;
}
