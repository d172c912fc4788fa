// Fuzz target: arbitrary received bytes through the pad, Huffman decoding, framing and dispatch.
#include <cstddef>
#include <cstdint>

#include "receive_path_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::RunReceivePath(data, size);
    return 0;
}
