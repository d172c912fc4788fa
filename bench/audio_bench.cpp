// Benchmarks of the audio mixer: eight busy channels into one callback's worth of output, against a plain
// copy of the source bytes they read; and of the MPEG audio decoder against libmpg123 on one lame file.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <mpg123.h>
#include <stdlib.h>

#include <filesystem>

#include "audio/mpeg_audio_decoder.h"
#include "platform/audio_device.h"
#include "support/mpeg_test_streams.h"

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

}  // namespace
