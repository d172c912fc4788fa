// Benchmarks of the audio mixer: eight busy channels into one callback's worth of output, against a plain
// copy of the source bytes they read.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/audio_device.h"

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
