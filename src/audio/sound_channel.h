// One of the eight sound-effect channels: a looping ring buffer that the client keeps filling from a sound.
#pragma once

#include <cstdint>

namespace Platform {
class AudioDevice;
class AudioBuffer;
}  // namespace Platform

/// A channel carries one sound (a one-shot, a looping sound) or silence. Its buffer always plays as a ring
/// of `kRingBytes`; `Fill` copies from the sound into the part of the ring that the play cursor has passed
/// since the last fill. Main thread only; `Start` and `Service` run under the audio lock.
class SoundChannel {
public:
    static constexpr uint32_t kRingBytes = 65536;
    static constexpr int32_t kIdle = 0xFFFF;

    /// Creates the buffer (mono 16-bit at 22048 per second); `buffer` stays null when that fails, and the
    /// channel is then skipped by every operation.
    explicit SoundChannel(Platform::AudioDevice* device);
    ~SoundChannel();
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;

    /// Starts sound `id` with a pan, an attenuation (scaled by `volumeScale`), the loop flag and a
    /// frequency (0: the buffer's own). Nothing for an idle or negative id or a record without its header.
    void Start(int32_t id, int32_t pan, int32_t attenuation, int32_t loopFlag, uint32_t frequency);
    /// Keeps the buffer playing, refills the ring and makes the channel idle once its sound has ended.
    void Service();
    /// Copies the sound into the ring from `writePosition` up to the play cursor.
    void Fill();
    /// Zeroes the whole ring.
    void Clear();
    /// Sets the effects-volume factor (0.0 to 1.0) used by later starts.
    void SetVolumeScale(float scale) { volumeScale = scale; }
    /// Forgets the sound: idle, no data, loop off, the buffer's own frequency.
    void MakeIdle();

    bool IsIdle() const { return soundId == kIdle; }

    Platform::AudioDevice* device = nullptr;
    Platform::AudioBuffer* buffer = nullptr;
    const uint8_t* data = nullptr;  ///< the first sample byte of the sound (record + 40), in the record
    uint32_t length = 0;            ///< sample bytes (an even number)
    uint32_t readOffset = 0;
    int32_t soundId = kIdle;
    uint32_t silenceWritten = 0;
    uint32_t writePosition = 0;
    int32_t loop = 0;
    float volumeScale = 1.0f;

private:
    void CopyInto(uint8_t* region, uint32_t bytes);
};

/// Where sound records come from: data file 5 through `ReadDataRecord` (null), or another source. Setting
/// one serves tests and the fuzzer. The record's bytes must stay valid while a channel plays them.
using SoundRecordSource = const uint8_t* (*)(int32_t id, int32_t* length);
void SetSoundRecordSource(SoundRecordSource source);
/// The record of a sound id and its length (null and 0 when there is none).
const uint8_t* ReadSoundRecord(int32_t id, int32_t* length);
/// The record of a sound id (data file 5) when it passes the playability test: at least its 40-byte
/// header, the first word not 0xFFFFFFFF, the second (signed) above 40. Null otherwise.
const uint8_t* ReadPlayableSound(int32_t id, int32_t* length);
/// The playability test on a record's bytes.
bool IsPlayableSoundRecord(const uint8_t* record, int32_t length);
/// The scaled attenuation A(v, s) = -5000 × (1 - (1 + v / 5000) × s), in single precision, truncated.
int32_t ScaleAttenuation(int32_t attenuation, float scale);
