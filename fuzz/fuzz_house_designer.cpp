// Fuzz target: the house designer over an entered world with a house (see house_designer_harness.h).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "house_designer_harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::atexit(Fuzz::LeaveHouseDesigner);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::RunHouseDesigner(data, size);
    return 0;
}
