// Fuzz target: arbitrary bytes as a Zk movie, played synchronously with simulated audio on a clock that
// moves only when the player sleeps. The playback must end (state 5) within a number of passes bounded by
// the input's size, and the queue counts must stay within 0-24 at every frame.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "audio/zk_frame_decoder.h"
#include "audio/zk_player.h"
#include "fuzz_folder.h"

namespace {

// Each sleep stands for a long stretch, so that even a movie at 1 Hz drains its audio in few steps.
class LeapingClock final : public Zk::ZkClock {
public:
    uint32_t NowMs() override { return now_; }
    void SleepMs(uint32_t ms) override { now_ += ms * 100000u; }
    bool RunsAudioInline() const override { return true; }

private:
    uint32_t now_ = 0;
};

bool CountsInRange(const Zk::ZkMovieDescriptor& descriptor) {
    const int32_t video = Zk::ZkVideoQueueCount(descriptor);
    const int32_t audio = Zk::ZkAudioQueueCount(descriptor);
    return video >= 0 && video <= Zk::kQueueEntries && audio >= 0 && audio <= Zk::kQueueEntries;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "fuzz_zk_movie");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* file = Fuzz::BytesAsFile(data, size);
    if (file == nullptr) return 0;
    ZkSurface destination;
    destination.Create(640, 480, ZkPixelFormat::Rgb555());
    LeapingClock clock;
    Zk::ZkMovieDescriptor descriptor;
    descriptor.flags = Zk::kFlagCallerFile | Zk::kFlagPlayAudio | Zk::kFlagFrameCallback;
    descriptor.file = file;
    descriptor.clock = &clock;
    descriptor.destination = &destination;
    descriptor.frameCallback = [](Zk::ZkMovieDescriptor& d) {
        if (!CountsInRange(d)) std::abort();
        return 0;
    };
    if (Zk::ZkCreatePlayer(nullptr, nullptr, descriptor)) {
        if (!CountsInRange(descriptor)) std::abort();
        if (Zk::ZkPlay(descriptor) != 1) std::abort();
        if (descriptor.state.load() != Zk::kStateEnded) std::abort();
        // Every chunk takes at least 8 bytes; each pass shows a frame or waits for queued audio.
        if (Zk::ZkPasses(descriptor) > 4 * size + 64) std::abort();
        if (!CountsInRange(descriptor)) std::abort();
        Zk::ZkDestroyPlayer(descriptor);
        if (descriptor.state.load() != Zk::kStateDestroyed) std::abort();
    }
    std::fclose(file);
    return 0;
}
