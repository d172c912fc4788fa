// Fuzz target: Arbitrary bytes as fonts.mul through loading, drawing, measuring and wrapping.
#include <cstddef>
#include <cstdint>

#include "fuzz_folder.h"
#include "interface_harness.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-fonts");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::RunFonts(data, size);
    return 0;
}
