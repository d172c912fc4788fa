// Fuzz target: Gump-art records of arbitrary bytes through size, drawers, rectangle copy and pixel test.
#include <cstddef>
#include <cstdint>

#include "fuzz_folder.h"
#include "interface_harness.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-gump-art");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::RunGumpArt(data, size);
    return 0;
}
