// Tests of the audio output: the mixer's numbers on a manual device and through SDL's dummy driver, the
// cursors, the two-region locks and the settings' ranges.
#include "platform/audio_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Platform::AudioBuffer;
using Platform::AudioDevice;

// Writes samples into a buffer from its start.
void Put(AudioDevice& device, AudioBuffer* buffer, const std::vector<int16_t>& samples) {
    Platform::AudioLockRegions regions;
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    ASSERT_TRUE(device.Lock(buffer, 0, bytes, &regions));
    ASSERT_EQ(regions.firstBytes, bytes);
    std::memcpy(regions.first, samples.data(), bytes);
    device.Unlock(buffer);
}

// The scene: a one-shot of four frames at full level; a two-frame loop panned 2500 to the right; a loop
// at double pitch panned hard left (it reads frames 0, 2, 0, 2 ...).
void BuildScene(AudioDevice& device) {
    AudioBuffer* once = device.CreateBuffer(8, 1, 22048);
    AudioBuffer* loop = device.CreateBuffer(4, 1, 22048);
    AudioBuffer* fast = device.CreateBuffer(8, 1, 22048);
    ASSERT_TRUE(once && loop && fast);
    Put(device, once, {1000, 2000, -3000, 4000});
    Put(device, loop, {100, -100});
    Put(device, fast, {0, 300, 600, 900});
    ASSERT_TRUE(device.SetPan(loop, 2500));
    ASSERT_TRUE(device.SetPan(fast, -10000));
    ASSERT_TRUE(device.SetFrequency(fast, 44096));
    ASSERT_TRUE(device.Play(once, false));
    ASSERT_TRUE(device.Play(loop, true));
    ASSERT_TRUE(device.Play(fast, true));
}

// By hand: the panned loop's left side is 100 × 10^(-2500 / 2000) = 5.623; sums rounded to the nearest.
const std::vector<int16_t> kSceneOutput = {
    1006, 1100,    // 1000 + 5.623 + 0         | 1000 + 100
    2594, 1900,    // 2000 - 5.623 + 600       | 2000 - 100
    -2994, -2900,  // -3000 + 5.623 + 0        | -3000 + 100
    4594, 3900,    // 4000 - 5.623 + 600       | 4000 - 100
    6, 100,        // the one-shot has ended
    594, -100,
};

TEST(AudioDevice, ManualSceneMixesToHandComputedSamples) {
    auto device = AudioDevice::Open(AudioDevice::Mode::Manual);
    ASSERT_NE(device, nullptr);
    BuildScene(*device);
    // A stopped primary silences nothing that plays: the scene's first frames sound and move on, and
    // starting the primary then changes nothing either.
    const std::vector<int16_t> firstHalf(kSceneOutput.begin(), kSceneOutput.begin() + 6);
    const std::vector<int16_t> secondHalf(kSceneOutput.begin() + 6, kSceneOutput.end());
    EXPECT_EQ(device->Advance(3), firstHalf);
    ASSERT_TRUE(device->PlayPrimary());
    EXPECT_EQ(device->Advance(3), secondHalf);
}

TEST(AudioDevice, DummyDriverCallbackHoldsTheSameSamplesInTheTap) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto device = AudioDevice::Open(AudioDevice::Mode::Sdl);
    ASSERT_NE(device, nullptr) << "the dummy driver opens a device";
    BuildScene(*device);
    device->StartTap(6);
    ASSERT_TRUE(device->PlayPrimary());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (device->TapFrames() < 6 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(device->TapSamples(), kSceneOutput);
}

TEST(AudioDevice, LevelsPanPrimaryAndSaturation) {
    const struct {
        const char* name;
        std::vector<int16_t> samples;  // one frame per buffer
        int32_t attenuation;
        int32_t pan;
        int32_t primary;
        int16_t left;
        int16_t right;
    } cases[] = {
        {"-2200 both sides", {1000}, -2200, 0, 0, 79, 79},
        {"pan 2500 lowers the left", {1000}, 0, 2500, 0, 56, 1000},
        {"pan -2500 lowers the right", {1000}, 0, -2500, 0, 1000, 56},
        {"primary adds to the buffer's", {1000}, -1100, 0, -1100, 79, 79},
        {"-10000 is silence", {32767}, -10000, 0, 0, 0, 0},
        {"a side below -10000 is silence", {32767}, -5000, -6000, 0, 104, 0},
        {"sums saturate high", {30000, 30000}, 0, 0, 0, 32767, 32767},
        {"sums saturate low", {-30000, -30000}, 0, 0, 0, -32768, -32768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto device = AudioDevice::Open(AudioDevice::Mode::Manual);
        for (int16_t sample : c.samples) {
            AudioBuffer* buffer = device->CreateBuffer(2, 1, 22048);
            Put(*device, buffer, {sample});
            ASSERT_TRUE(device->SetAttenuation(buffer, c.attenuation));
            ASSERT_TRUE(device->SetPan(buffer, c.pan));
            device->Play(buffer, true);
        }
        ASSERT_TRUE(device->SetPrimaryAttenuation(c.primary));
        device->PlayPrimary();
        EXPECT_EQ(device->Advance(1), (std::vector<int16_t>{c.left, c.right}));
    }
}

TEST(AudioDevice, StereoBufferKeepsItsSidesAndPitchStepsInSixteenSixteen) {
    auto device = AudioDevice::Open(AudioDevice::Mode::Manual);
    AudioBuffer* stereo = device->CreateBuffer(8, 2, 22048);
    Put(*device, stereo, {10, -20, 30, -40});
    // 11024 Hz: each frame is read twice.
    ASSERT_TRUE(device->SetFrequency(stereo, 11024));
    device->Play(stereo, true);
    device->PlayPrimary();
    EXPECT_EQ(device->Advance(5), (std::vector<int16_t>{10, -20, 10, -20, 30, -40, 30, -40, 10, -20}));
    EXPECT_EQ(device->GetFrequency(stereo), 11024u);
    ASSERT_TRUE(device->SetFrequency(stereo, 0));
    EXPECT_EQ(device->GetFrequency(stereo), 22048u);
}

TEST(AudioDevice, CursorsRunRoundTheRingWithTheWriteCursorALeadAhead) {
    auto device = AudioDevice::Open(AudioDevice::Mode::Manual);
    AudioBuffer* ring = device->CreateBuffer(4096, 1, 22048);  // 2048 frames
    uint32_t play = 1, write = 1;
    ASSERT_TRUE(device->GetCursors(ring, &play, &write));
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(write, Platform::kWriteLeadFrames * 2);
    device->Play(ring, true);
    device->PlayPrimary();
    device->Advance(2000);
    ASSERT_TRUE(device->GetCursors(ring, &play, &write));
    EXPECT_EQ(play, 4000u);
    EXPECT_EQ(write, (4000u + Platform::kWriteLeadFrames * 2) % 4096u);
    device->Advance(100);  // past the end: round to frame 52
    ASSERT_TRUE(device->GetCursors(ring, &play, nullptr));
    EXPECT_EQ(play, 104u);
    EXPECT_TRUE(device->GetStatus(ring).playing);
    EXPECT_TRUE(device->GetStatus(ring).looping);

    // A one-shot stops at its end and its cursor returns to the start.
    AudioBuffer* once = device->CreateBuffer(8, 1, 22048);
    device->Play(once, false);
    device->Advance(5);
    EXPECT_FALSE(device->GetStatus(once).playing);
    ASSERT_TRUE(device->GetCursors(once, &play, nullptr));
    EXPECT_EQ(play, 0u);
}

TEST(AudioDevice, LocksHandOutTwoRegionsWhenTheyWrapAndRefuseWhatDoesNotFit) {
    auto device = AudioDevice::Open(AudioDevice::Mode::Manual);
    AudioBuffer* ring = device->CreateBuffer(16, 1, 22048);
    Platform::AudioLockRegions regions;
    ASSERT_TRUE(device->Lock(ring, 12, 8, &regions));
    EXPECT_EQ(regions.firstBytes, 4u);
    EXPECT_EQ(regions.secondBytes, 4u);
    EXPECT_EQ(regions.second + 12, regions.first);
    device->Unlock(ring);
    ASSERT_TRUE(device->Lock(ring, 0, 16, &regions));
    EXPECT_EQ(regions.second, nullptr);
    device->Unlock(ring);
    EXPECT_FALSE(device->Lock(ring, 16, 1, &regions));
    EXPECT_FALSE(device->Lock(ring, 0, 17, &regions));
    // A failed lock leaves the device usable from another thread.
    std::thread other([&] { EXPECT_TRUE(device->PlayPrimary()); });
    other.join();
}

TEST(AudioDevice, SettingsOutsideTheirRangesFailAndChangeNothing) {
    auto device = AudioDevice::Open(AudioDevice::Mode::Manual);
    AudioBuffer* buffer = device->CreateBuffer(4, 1, 22048);
    ASSERT_TRUE(device->SetAttenuation(buffer, -300));
    EXPECT_FALSE(device->SetAttenuation(buffer, -10001));
    EXPECT_FALSE(device->SetAttenuation(buffer, 1));
    EXPECT_EQ(device->GetAttenuation(buffer), -300);
    EXPECT_FALSE(device->SetPan(buffer, 10001));
    EXPECT_FALSE(device->SetPan(buffer, -10001));
    EXPECT_EQ(device->GetPan(buffer), 0);
    EXPECT_FALSE(device->SetFrequency(buffer, 99));
    EXPECT_FALSE(device->SetFrequency(buffer, 100001));
    EXPECT_EQ(device->GetFrequency(buffer), 22048u);
    EXPECT_FALSE(device->SetPrimaryAttenuation(-10001));
    // Sizes that are not whole frames, and formats it does not take.
    EXPECT_EQ(device->CreateBuffer(3, 1, 22048), nullptr);
    EXPECT_EQ(device->CreateBuffer(6, 2, 22048), nullptr);
    EXPECT_EQ(device->CreateBuffer(4, 3, 22048), nullptr);
    EXPECT_EQ(device->CreateBuffer(0, 1, 22048), nullptr);
    // A released buffer is no longer the device's.
    device->ReleaseBuffer(buffer);
    EXPECT_FALSE(device->Play(buffer, true));
}

}  // namespace
