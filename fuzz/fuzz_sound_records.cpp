// Fuzz target: arbitrary bytes as a sound record, played once, looped and as the looped background sound
// on a manual output, mixed and serviced in steps of several sizes (for a quarter of the inputs one of them
// longer than a ring): the cursors stay in the ring and every read of the sound stays in the record (the
// record is an exact-size copy, so a read past it is caught).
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

/// A step longer than a ring at the channels' own rate: the play cursor passes the write position.
constexpr uint32_t kRingLapFrames = 33000;

/// Mixes `frames` frames a piece at a time: the output is the same as in one call, without a fresh buffer
/// of the whole step's samples for every input.
void Advance(Platform::AudioDevice* device, uint32_t frames) {
    while (frames > 0) {
        const uint32_t piece = frames < 4096 ? frames : 4096;
        device->Advance(piece);
        frames -= piece;
    }
}

/// Sound as start-up leaves it: on, at full volume, no looped sound, eight idle channels with silent rings
/// playing from their start at their own rate and level. The device and its rings are made once per
/// process (an input leaves them to `StopSound`); a later input only puts their state back.
void StartSound() {
    Sound = true;
    SoundVol = 255;
    Platform::AudioDevice* device = GetAudioDevice();
    if (device == nullptr) {
        InitSoundState();
        InitDirectSoundOn(Platform::AudioDevice::Open(Platform::AudioDevice::Mode::Manual));
        return;
    }
    for (int i = 0; i < kSoundChannelCount; ++i) {
        SoundChannel* channel = GetSoundChannel(i);
        if (channel == nullptr || channel->buffer == nullptr) std::abort();
        device->Stop(channel->buffer);
        channel->MakeIdle();
        channel->Clear();
        channel->writePosition = 0;
        channel->volumeScale = 1.0f;
        if (!device->SetPlayCursor(channel->buffer, 0) || !device->SetAttenuation(channel->buffer, 0) ||
            !device->SetPan(channel->buffer, 0) || !device->Play(channel->buffer, true)) {
            std::abort();
        }
    }
    SetSoundVolume(255);
    SetMasterVolume(255);
    EnableSound(true);
    // The state must be a fresh start's, or inputs would see each other's sounds.
    const SoundState& state = GetSoundState();
    const SoundState fresh;
    if (!state.enabled || state.effectsVolume != 255 || state.masterVolume != 255 ||
        state.currentLoopId != fresh.currentLoopId || state.currentLoopChannel != fresh.currentLoopChannel ||
        state.currentLoopLevel != fresh.currentLoopLevel || state.previousLoopId != fresh.previousLoopId ||
        state.previousLoopChannel != fresh.previousLoopChannel ||
        state.previousLoopLevel != fresh.previousLoopLevel || !device->IsPrimaryPlaying() ||
        device->GetPrimaryAttenuation() != 0) {
        std::abort();
    }
}

/// The end of an input: no looped sound, sound off (which frees a fading one), nothing reading the record.
void StopSound() {
    SetLoopedSound(0);
    EnableSound(false);
    for (int i = 0; i < kSoundChannelCount; ++i) {
        SoundChannel* channel = GetSoundChannel(i);
        if (channel != nullptr) channel->MakeIdle();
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
    StartSound();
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
    // The step longer than a ring is most of the mixing: it comes when header byte 13 (which nothing else
    // reads) is a multiple of four, as it is in the seeds.
    const bool lap = Byte(record, 13) % 4 == 0;
    for (uint32_t frames : {1u, 700u, 5000u, kRingLapFrames}) {
        if (frames == kRingLapFrames && !lap) continue;
        Advance(device, frames);
        UpdateSounds();
        Check(record);
    }
    SetLoopedSound(4);
    EnableSound(false);
    EnableSound(true);
    Advance(device, 300);
    UpdateSounds();
    Check(record);
    StopSound();
    g_record = nullptr;
    return 0;
}
