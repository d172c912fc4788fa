// Fuzz target: arbitrary received bytes through the pad, Huffman decoding, framing and dispatch.
#include <cstddef>
#include <cstdint>

#include "fuzz_folder.h"
#include "receive_path_harness.h"

// Handlers write the client's files (the configuration, the feature flags) by their names: into a folder
// of this process's own.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-receive");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::RunReceivePath(data, size);
    return 0;
}
