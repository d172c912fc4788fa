// Benchmarks of the audio mixer: eight busy channels into one callback's worth of output, against a plain
// copy of the source bytes they read; and of the MPEG audio decoder against libmpg123 on one lame file.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <mpg123.h>
#include <stdlib.h>

#include <filesystem>

#include "audio/mpeg_audio_decoder.h"
#include "audio/zk_frame_decoder.h"
#include "platform/audio_device.h"
#include "support/mpeg_test_streams.h"
#include "support/zk_frame_encoder.h"

namespace {

constexpr int kChannels = 8;
constexpr uint32_t kSourceBytes = 8192;
constexpr uint32_t kOutputFrames = 4096;

std::vector<uint8_t> Noise(size_t bytes, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> out(bytes);
    for (uint8_t& b : out) b = static_cast<uint8_t>(random());
    return out;
}

// Eight looping mono rings of 8192 bytes at different levels and pans, two of them pitch-shifted, mixed
// into 4096 output frames per iteration.
void BM_MixChannels(benchmark::State& state) {
    auto device = Platform::AudioDevice::Open(Platform::AudioDevice::Mode::Manual);
    for (int i = 0; i < kChannels; ++i) {
        Platform::AudioBuffer* buffer = device->CreateBuffer(kSourceBytes, 1, Platform::kAudioOutputRate);
        const std::vector<uint8_t> noise = Noise(kSourceBytes, static_cast<uint32_t>(i + 1));
        Platform::AudioLockRegions regions;
        device->Lock(buffer, 0, kSourceBytes, &regions);
        std::memcpy(regions.first, noise.data(), kSourceBytes);
        device->Unlock(buffer);
        device->SetAttenuation(buffer, -300 * i);
        device->SetPan(buffer, 1000 * (i - 4));
        if (i < 2) device->SetFrequency(buffer, i == 0 ? 24914 : 19182);
        device->Play(buffer, true);
    }
    device->PlayPrimary();
    for (auto _ : state) {
        std::vector<int16_t> out = device->Advance(kOutputFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(kOutputFrames), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MixChannels);

// The floor: copying the 8 × 8192 source bytes.
void BM_MixSourceMemcpy(benchmark::State& state) {
    const std::vector<uint8_t> source = Noise(kChannels * kSourceBytes, 99);
    std::vector<uint8_t> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.counters["bytes_per_second"] =
        benchmark::Counter(static_cast<double>(source.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MixSourceMemcpy);

}  // namespace

namespace {

constexpr size_t kRequestBytes = 4608;

// Ten seconds of stereo tones at 44100 Hz, encoded once at 128 kbit/s, held in memory.
const std::vector<uint8_t>& TenSecondFile() {
    static const std::vector<uint8_t> file = [] {
        char pattern[] = "/tmp/mpeg_bench_XXXXXX";
        const char* folder = mkdtemp(pattern);
        if (folder == nullptr) return std::vector<uint8_t>{};
        const TestSupport::PcmStream signal = TestSupport::TonesSignal(44100, 2, 10.0, 1);
        std::vector<uint8_t> bytes = TestSupport::EncodeWithLame(signal, {"-b", "128"}, folder);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        return bytes;
    }();
    return file;
}

// The whole file through our decoder per iteration, in 4608-byte requests until the position passes the end.
void BM_MpegDecodeLayer3(benchmark::State& state) {
    const std::vector<uint8_t>& file = TenSecondFile();
    if (file.empty()) {
        state.SkipWithError("lame failed");
        return;
    }
    std::vector<uint8_t> out(kRequestBytes);
    MpegAudioDecoder decoder;
    size_t bytes = 0;
    for (auto _ : state) {
        decoder.Init(file.data(), file.size());
        while (decoder.BitPosition() / 8 <= file.size()) {
            bytes += decoder.Decode(out.data(), out.size());
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["pcm_bytes_per_second"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MpegDecodeLayer3)->Unit(benchmark::kMillisecond);

// The same file through libmpg123, fed whole and read in 4608-byte requests.
void BM_Libmpg123DecodeLayer3(benchmark::State& state) {
    const std::vector<uint8_t>& file = TenSecondFile();
    if (file.empty()) {
        state.SkipWithError("lame failed");
        return;
    }
    std::vector<unsigned char> out(kRequestBytes);
    size_t bytes = 0;
    for (auto _ : state) {
        mpg123_handle* handle = mpg123_new(nullptr, nullptr);
        mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
        mpg123_format_none(handle);
        mpg123_format(handle, 44100, MPG123_STEREO, MPG123_ENC_SIGNED_16);
        mpg123_open_feed(handle);
        mpg123_feed(handle, file.data(), file.size());
        for (;;) {
            size_t done = 0;
            const int result = mpg123_read(handle, out.data(), out.size(), &done);
            bytes += done;
            benchmark::DoNotOptimize(out.data());
            if (result != MPG123_OK && result != MPG123_NEW_FORMAT) break;
        }
        mpg123_delete(handle);
    }
    state.counters["pcm_bytes_per_second"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Libmpg123DecodeLayer3)->Unit(benchmark::kMillisecond);

// Zk movie frames at the intro's size, 320 × 160, decoded onto a 565 surface one after another (the work
// surfaces swapped between frames, as the player does); a counter of frames decoded per second.
constexpr int kZkWidth = 320;
constexpr int kZkHeight = 160;
constexpr int kZkFrames = 16;

// A panning colour scene: gradients, a soft disc and texture, moved 3 pixels right and 1 down per frame.
ZkTest::RgbImage ZkScene(int t) {
    ZkTest::RgbImage image;
    image.width = kZkWidth;
    image.height = kZkHeight;
    for (int y = 0; y < kZkHeight; ++y) {
        for (int x = 0; x < kZkWidth; ++x) {
            const double u = x + 3 * t;
            const double v = y + t;
            const double disc = std::exp(-((u - 160) * (u - 160) + (v - 80) * (v - 80)) / 900.0);
            image.rgb.push_back(static_cast<uint8_t>(std::clamp(60 + 0.5 * u + 120 * disc + 12 * std::sin(u * 0.4), 0.0, 255.0)));
            image.rgb.push_back(static_cast<uint8_t>(std::clamp(40 + v + 60 * disc + 10 * std::cos(v * 0.3), 0.0, 255.0)));
            image.rgb.push_back(static_cast<uint8_t>(std::clamp(200 - 0.4 * u - 0.5 * v, 0.0, 255.0)));
        }
    }
    return image;
}

// A palette picture of bands and a moving square.
ZkTest::IndexedImage ZkPalettePicture(int t) {
    ZkTest::IndexedImage image;
    image.width = kZkWidth;
    image.height = kZkHeight;
    for (int i = 0; i < 256; ++i) image.palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7)};
    for (int y = 0; y < kZkHeight; ++y) {
        for (int x = 0; x < kZkWidth; ++x) {
            uint8_t v = static_cast<uint8_t>(((x + 2 * t) / 10 + y / 12) % 40);
            if (x >= 60 + 4 * t && x < 140 + 4 * t && y >= 30 && y < 110) v = static_cast<uint8_t>(40 + (x ^ y ^ t) % 60);
            image.pixels.push_back(v);
        }
    }
    return image;
}

void RunZkFrames(benchmark::State& state, int kind, const std::vector<uint8_t>& key,
                 const std::vector<std::vector<uint8_t>>& frames) {
    ZkSurface destination;
    destination.Create(kZkWidth, kZkHeight, ZkPixelFormat::Rgb565());
    ZkVideoSetup setup;
    setup.destination = &destination;
    ZkVideoPtr video = ZkInitVideo(setup);
    if (!key.empty() && !ZkDecodeFrame(*video, 1, key)) state.SkipWithError("key frame refused");
    size_t next = 0;
    for (auto _ : state) {
        if (!ZkDecodeFrame(*video, kind, frames[next])) state.SkipWithError("frame refused");
        ZkSwapWorkSurfaces(*video);
        next = (next + 1) % frames.size();
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Kind 4 with motion copies: the panning scene at quality 75.
void BM_ZkDecodeKind4(benchmark::State& state) {
    ZkTest::FrameEncoder encoder;
    std::vector<std::vector<uint8_t>> frames;
    for (int t = 0; t < kZkFrames; ++t) frames.push_back(encoder.MotionBlocksFrame(ZkScene(t), 75));
    RunZkFrames(state, 4, {}, frames);
}
BENCHMARK(BM_ZkDecodeKind4);

// Kind 2 delta frames, every pixel through the colour table into 565.
void BM_ZkDecodeKind2(benchmark::State& state) {
    ZkTest::FrameEncoder encoder;
    const std::vector<uint8_t> key = encoder.KeyFrame(ZkPalettePicture(0));
    std::vector<std::vector<uint8_t>> frames;
    for (int t = 1; t <= kZkFrames; ++t) frames.push_back(encoder.DeltaFrame(ZkPalettePicture(t)));
    RunZkFrames(state, 2, key, frames);
}
BENCHMARK(BM_ZkDecodeKind2);

}  // namespace
