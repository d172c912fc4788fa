// Fuzz target: bytes as a script of the speech input line: characters, pastes, key-downs, prompts, body,
// party and shard chat changes, world leave and entry.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_folder.h"
#include "input_line_harness.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-input-line");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string broken = Fuzz::RunInputLine(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "input line rule broken: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
