// Fuzz target: the transfer log, the labels, the settings file, the ignored and the development packets,
// on a direct or an encrypted link.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "house_minor_harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::atexit(Fuzz::LeaveHouseMinor);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::RunMinorPackets(data, size);
    return 0;
}
