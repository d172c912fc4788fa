// Fuzz target: arbitrary bytes as an MPEG audio stream, bound with their exact length (an exact-size copy,
// so a read past it is caught) and decoded in requests whose sizes come from the input until the position
// passes the end: each request is filled whole and the position never goes back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "audio/mpeg_audio_decoder.h"
#include "fuzz_folder.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "fuzz_mpeg_decoder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> stream(data, data + size);
    MpegAudioDecoder decoder;
    if (decoder.Init(stream.data(), stream.size()) != 0) {
        uint8_t out[64];
        if (decoder.Decode(out, sizeof out) != sizeof out) std::abort();
        return 0;
    }
    if (decoder.Channels() < 1 || decoder.Channels() > 2 || decoder.SampleRate() <= 0) std::abort();
    std::vector<uint8_t> out(5000);
    uint64_t last = decoder.BitPosition();
    for (size_t i = 0; decoder.BitPosition() / 8 <= size; ++i) {
        // Request sizes from 1 to 5000 bytes, taken from the input's bytes in turn.
        const size_t pick = size == 0 ? 0 : stream[i % size];
        const size_t request = 1 + (pick * 331 + i * 17) % out.size();
        if (decoder.Decode(out.data(), request) != request) std::abort();
        if (decoder.BitPosition() < last) std::abort();
        last = decoder.BitPosition();
    }
    return 0;
}
