// Fuzz target: arbitrary bytes as a sound record, played once, looped and as the looped background sound
// on a manual output, mixed and serviced in steps of several sizes (one of them longer than a ring): the
// cursors stay in the ring and every read of the sound stays in the record (the record is an exact-size
// copy, so a read past it is caught).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/audio_options.h"
#include "audio/audio_boundary.h"
#include "audio/sound_channel.h"
#include "audio/sound_effects.h"
#include "fuzz_folder.h"
#include "platform/audio_device.h"

namespace {

const std::vector<uint8_t>* g_record = nullptr;

const uint8_t* FuzzRecord(int32_t, int32_t* length) {
    *length = static_cast<int32_t>(g_record->size());
    return g_record->empty() ? nullptr : g_record->data();
}

void NoBox(const char*, const char*) {}

int32_t Byte(const std::vector<uint8_t>& record, size_t at) { return at < record.size() ? record[at] : 0; }

void Check(const std::vector<uint8_t>& record) {
    Platform::AudioDevice* device = GetAudioDevice();
    for (int i = 0; i < kSoundChannelCount; ++i) {
        const SoundChannel* channel = GetSoundChannel(i);
        if (channel == nullptr || channel->buffer == nullptr) std::abort();
        uint32_t play = 0, write = 0;
        if (!device->GetCursors(channel->buffer, &play, &write)) std::abort();
        if (play >= SoundChannel::kRingBytes || write >= SoundChannel::kRingBytes || play % 2 != 0) std::abort();
        if (channel->writePosition >= SoundChannel::kRingBytes) std::abort();
        if (channel->IsIdle()) {
            if (channel->data != nullptr || channel->length != 0) std::abort();
            continue;
        }
        if (channel->data == nullptr) continue;
        if (channel->data != record.data() + 40 || channel->length % 2 != 0 ||
            channel->length > record.size() - 40 || channel->readOffset > channel->length) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-sound-records");
    SetSoundRecordSource(FuzzRecord);
    GetAudioBoundary().showError.StandIn(NoBox);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> record(data, data + size);
    g_record = &record;
    Sound = true;
    SoundVol = 255;
    InitSoundState();
    InitDirectSoundOn(Platform::AudioDevice::Open(Platform::AudioDevice::Mode::Manual));
    Platform::AudioDevice* device = GetAudioDevice();

    // Levels, pan and spread from header bytes the playability test does not read (some out of range).
    const int32_t pan = (Byte(record, 8) - 128) * 100;
    const int32_t attenuation = -Byte(record, 9) * 50;
    const int32_t spread = Byte(record, 10) % 120;
    SetSoundVolume(Byte(record, 11));
    SetMasterVolume(Byte(record, 12));
    PlaySoundEffect(1, pan, attenuation, 0, spread, 0);
    PlaySoundEffect(2, -pan, attenuation, 1, 0, 0);
    PlaySoundEffect(1, 0, 0, 0, 0, 1);
    SetLoopedSound(3);
    Check(record);
    for (uint32_t frames : {1u, 700u, 5000u, 33000u}) {
        device->Advance(frames);
        UpdateSounds();
        Check(record);
    }
    SetLoopedSound(4);
    EnableSound(false);
    EnableSound(true);
    device->Advance(300);
    UpdateSounds();
    Check(record);
    ShutdownDirectSound();
    g_record = nullptr;
    return 0;
}
