// Fuzz target: world packets received into a world entered by a scripted login confirmation.
#include <cstddef>
#include <cstdint>

#include "world_packets_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::RunWorldPackets(data, size);
    return 0;
}
