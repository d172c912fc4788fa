// Fuzz target: the speech, window and target packets in a world, with clicks that answer the cursors.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "speech_window_harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::atexit(Fuzz::LeaveSpeechWindowPackets);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::RunSpeechWindowPackets(data, size);
    return 0;
}
