// Fuzz target: movement packets mixed with walk keys and world ticks on a fixture map.
#include <cstddef>
#include <cstdint>

#include "walk_packets_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::RunWalkPackets(data, size);
    return 0;
}
