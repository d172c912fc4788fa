// The music manager's two threads under ThreadSanitizer: the main thread starts, stops and sets the volume
// of tracks while the service thread refills them and another thread drives the output. Built on its own
// with -fsanitize=thread (test_music_threads); a race makes the sanitizer fail the run.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "audio/music_manager.h"
#include "platform/audio_device.h"

namespace {

constexpr int kRounds = 10000;

std::atomic<uint32_t> g_clock{1000};
std::atomic<int> g_liveStreams{0};

/// An endless (or, for track 78, short) tone that counts its instances.
class CountedStream : public MusicStream {
public:
    explicit CountedStream(uint32_t frames) : frames_(frames) { ++g_liveStreams; }
    ~CountedStream() override { --g_liveStreams; }
    bool Open(const std::string&) override { return true; }
    int Read(uint8_t* buffer, uint32_t byteCount) override {
        uint32_t n = byteCount / 4;
        if (frames_ != 0) n = std::min(n, frames_ - position_);
        position_ += n;
        std::memset(buffer, 0x11, n * 4);
        return static_cast<int>(n * 4);
    }
    void Rewind() override { position_ = 0; }
    int32_t SampleRate() const override { return 22050; }

private:
    uint32_t frames_;
    uint32_t position_ = 0;
};

int Fail(const char* what) {
    std::fprintf(stderr, "test_music_threads: %s\n", what);
    return 1;
}

}  // namespace

int main() {
    std::unique_ptr<Platform::AudioDevice> device = Platform::AudioDevice::Open(Platform::AudioDevice::Mode::Manual);
    if (device == nullptr) return Fail("no manual device");
    device->PlayPrimary();

    MusicManagerSetup setup;
    setup.device = device.get();
    setup.clock = [] { return g_clock.load(); };
    setup.digitalAllowed = [] { return true; };
    setup.randomBelow = [](int32_t) { return 0; };
    setup.openStream = [](const std::string& path) -> std::unique_ptr<MusicStream> {
        auto stream = std::make_unique<CountedStream>(path.find("short") != std::string::npos ? 4000 : 0);
        stream->loop = path.find("short") == std::string::npos;
        return stream;
    };
    setup.folder = "root\\";
    setup.files = {{8, {"tone,loop"}}, {78, {"short"}}};
    auto manager = std::make_unique<CMusicManager>(std::move(setup));
    if (!manager->IsUsable()) return Fail("the service thread did not start");

    // The output moves and the clock runs 25 ms a step, so that fades end and tracks go while the rounds run.
    std::atomic<bool> stop{false};
    std::thread output([&] {
        while (!stop) {
            device->Advance(512);
            g_clock += 25;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    int playing = 0;
    for (int round = 0; round < kRounds; ++round) {
        // A new track every 20th round (alternately endless and short); the others ask for an id without
        // files, so that the tracks alive at once stay few and the run short.
        const int32_t track = round % 20 != 0 ? 5 : round % 40 == 0 ? 8 : 78;
        manager->PlayTrack(track);
        manager->SetVolume(round % 256);
        if (round % 60 == 30) manager->StopAll();
        if (manager->IsPlaying()) ++playing;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    stop = true;
    output.join();
    manager.reset();
    if (g_liveStreams != 0) return Fail("a track outlived the manager");
    if (playing == 0) return Fail("no track ever played");
    std::printf("test_music_threads: %d rounds, %d with music playing\n", kRounds, playing);
    return 0;
}
