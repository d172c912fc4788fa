// Fuzz target: Cursor art of arbitrary bytes through the hot-spot scan and the picture's building.
#include <cstddef>
#include <cstdint>

#include "fuzz_folder.h"
#include "interface_harness.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-cursor-art");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::RunCursorArt(data, size);
    return 0;
}
