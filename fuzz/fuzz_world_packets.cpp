// Fuzz target: world packets received into a world entered by a scripted login confirmation.
#include <cstddef>
#include <cstdint>

#include <cstdlib>

#include "world_packets_harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The world and the connection the inputs share are released at exit, before the leak check looks.
    std::atexit(Fuzz::LeaveWorldPackets);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::RunWorldPackets(data, size);
    return 0;
}
