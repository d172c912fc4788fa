// The sound-effect channel: its ring, its start, its refill and its service.
#include "audio/sound_channel.h"

#include <algorithm>
#include <cstring>

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "audio/sound_effects.h"
#include "platform/audio_device.h"

namespace {

constexpr uint32_t kHeaderBytes = 40;

SoundRecordSource g_recordSource = nullptr;

}  // namespace

void SetSoundRecordSource(SoundRecordSource source) { g_recordSource = source; }

const uint8_t* ReadSoundRecord(int32_t id, int32_t* length) {
    int32_t n = 0;
    const uint8_t* record =
        g_recordSource != nullptr ? g_recordSource(id, &n) : ReadDataRecord(kSoundRow, id, &n);
    if (record == nullptr || n < 0) n = 0;
    if (length != nullptr) *length = n;
    return n > 0 ? record : nullptr;
}

bool IsPlayableSoundRecord(const uint8_t* record, int32_t length) {
    // The two header words are read only from a record that holds its whole header.
    if (record == nullptr || length < static_cast<int32_t>(kHeaderBytes)) return false;
    uint32_t first = 0;
    int32_t second = 0;
    std::memcpy(&first, record, 4);
    std::memcpy(&second, record + 4, 4);
    return first != 0xFFFFFFFFu && second > static_cast<int32_t>(kHeaderBytes);
}

const uint8_t* ReadPlayableSound(int32_t id, int32_t* length) {
    int32_t n = 0;
    const uint8_t* record = ReadSoundRecord(id, &n);
    if (length != nullptr) *length = n;
    return IsPlayableSoundRecord(record, n) ? record : nullptr;
}

int32_t ScaleAttenuation(int32_t attenuation, float scale) {
    const float level = -5000.0f * (1.0f - (1.0f + static_cast<float>(attenuation) / 5000.0f) * scale);
    return static_cast<int32_t>(level);
}

SoundChannel::SoundChannel(Platform::AudioDevice* audioDevice) : device(audioDevice) {
    if (device != nullptr) buffer = device->CreateBuffer(kRingBytes, 1, Platform::kAudioOutputRate);
}

SoundChannel::~SoundChannel() {
    if (device != nullptr && buffer != nullptr) device->ReleaseBuffer(buffer);
}

void SoundChannel::MakeIdle() {
    soundId = kIdle;
    data = nullptr;
    length = 0;
    readOffset = 0;
    silenceWritten = 0;
    loop = 0;
    if (buffer != nullptr) device->SetFrequency(buffer, 0);
}

void SoundChannel::Clear() {
    if (buffer == nullptr) return;
    Platform::AudioLockRegions regions;
    if (!device->Lock(buffer, 0, kRingBytes, &regions)) return;
    std::memset(regions.first, 0, regions.firstBytes);
    if (regions.second != nullptr) std::memset(regions.second, 0, regions.secondBytes);
    device->Unlock(buffer);
}

void SoundChannel::Start(int32_t id, int32_t pan, int32_t attenuation, int32_t loopFlag, uint32_t frequency) {
    // 1. Nothing without a buffer or for the idle id.
    if (buffer == nullptr || id == kIdle || id < 0) return;
    // 2. The samples are used in place in the record; an odd last byte is left out, so that a looping sound
    // keeps the ring on whole samples.
    int32_t recordLength = 0;
    const uint8_t* record = ReadSoundRecord(id, &recordLength);
    if (record == nullptr || recordLength < static_cast<int32_t>(kHeaderBytes)) return;
    data = record + kHeaderBytes;
    length = (static_cast<uint32_t>(recordLength) - kHeaderBytes) & ~1u;
    readOffset = 0;
    silenceWritten = 0;
    soundId = id;
    // 3. Buffers are never lost here: nothing to restore.
    AcquireSoundLock();
    const bool wasPlaying = device->GetStatus(buffer).playing;
    // 4. The loop flag, pan, attenuation and frequency; a refused setting is shown and the start ends.
    loop = loopFlag;
    if (!device->SetPan(buffer, pan)) {
        ReleaseSoundLock();
        ShowSoundError("DirectSound SetPan failed.");
        return;
    }
    if (!device->SetAttenuation(buffer, ScaleAttenuation(attenuation, volumeScale))) {
        ReleaseSoundLock();
        ShowSoundError("DirectSound SetVolume failed.");
        return;
    }
    if (!device->SetFrequency(buffer, frequency)) {
        ReleaseSoundLock();
        ShowSoundError("DirectSound SetFrequency failed.");
        return;
    }
    // 5. The new sound goes in from the write cursor round to the play cursor: it starts within the lead.
    device->GetCursors(buffer, nullptr, &writePosition);
    Fill();
    // 6. A buffer that was not playing starts.
    if (!wasPlaying) device->Play(buffer, true);
    ReleaseSoundLock();
}

void SoundChannel::CopyInto(uint8_t* region, uint32_t bytes) {
    if (data == nullptr || length == 0) return;
    while (bytes > 0) {
        if (readOffset >= length) {
            if (loop == 0) {
                std::memset(region, 0, bytes);
                silenceWritten += bytes;
                return;
            }
            readOffset = 0;
        }
        const uint32_t n = std::min(length - readOffset, bytes);
        std::memcpy(region, data + readOffset, n);
        readOffset += n;
        region += n;
        bytes -= n;
    }
}

void SoundChannel::Fill() {
    if (buffer == nullptr) return;
    uint32_t play = 0;
    if (!device->GetCursors(buffer, &play, nullptr)) return;
    writePosition %= kRingBytes;
    const uint32_t n = play >= writePosition ? play - writePosition : play + kRingBytes - writePosition;
    if (n == 0) return;
    Platform::AudioLockRegions regions;
    if (!device->Lock(buffer, writePosition, n, &regions)) return;
    CopyInto(regions.first, regions.firstBytes);
    if (regions.second != nullptr) CopyInto(regions.second, regions.secondBytes);
    writePosition = play;
    device->Unlock(buffer);
}

void SoundChannel::Service() {
    if (buffer == nullptr) return;
    // 1. Buffers are never lost: a stopped one plays again.
    AcquireSoundLock();
    if (!device->GetStatus(buffer).playing) device->Play(buffer, true);
    // 2. The ring is filled up to the play cursor.
    Fill();
    // 3. A channel that goes idle before a whole ring of silence was written (a sound without samples)
    // still holds older sound in its ring, which would go on looping: it is cleared.
    if (silenceWritten >= kRingBytes || data == nullptr || length == 0 || soundId == kIdle) {
        if (silenceWritten < kRingBytes) Clear();
        MakeIdle();
    }
    // 4. The lock is released.
    ReleaseSoundLock();
}
