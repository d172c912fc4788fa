// Fuzz target: bytes as a script of overhead text labels, moves, scrolls, clock steps, clicks and frames.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_folder.h"
#include "overhead_text_harness.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-overhead-text");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string broken = Fuzz::RunOverheadText(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "overhead text rule broken: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
