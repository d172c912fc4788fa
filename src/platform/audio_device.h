// The audio output: sound buffers that play in rings, mixed by us into one 22048 Hz 16-bit stereo stream.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Platform {

/// The output: 22048 frames per second (not 22050), 16-bit signed, two channels, left first.
inline constexpr uint32_t kAudioOutputRate = 22048;
inline constexpr uint32_t kAudioOutputChannels = 2;
/// Attenuations are hundredths of a decibel: 0 full level, -10000 (and below) silence.
inline constexpr int32_t kAttenuationMax = 0;
inline constexpr int32_t kAttenuationMin = -10000;
/// Pan: -10000 (right side silent) .. 10000 (left side silent).
inline constexpr int32_t kPanLeft = -10000;
inline constexpr int32_t kPanRight = 10000;
/// Frequencies a buffer may be set to; 0 asks for the buffer's own.
inline constexpr uint32_t kFrequencyMin = 100;
inline constexpr uint32_t kFrequencyMax = 100000;
/// How far the write cursor runs ahead of the play cursor, in frames of the buffer: the part of the ring
/// that the mixer may read before the next refill, which a writer must leave alone.
inline constexpr uint32_t kWriteLeadFrames = 512;
/// Frames the SDL callback asks for at a time.
inline constexpr uint32_t kCallbackFrames = 512;

/// The gain of an attenuation: 10^(attenuation / 2000), and exactly 0 at -10000 or below.
float AttenuationGain(int32_t attenuation);

/// A buffer's status: playing, and whether it plays as a ring (looping) or stops at its end.
struct AudioBufferStatus {
    bool playing = false;
    bool looping = false;
};

/// The one or two pieces of a ring that a lock hands out: the second is the part that wrapped to the
/// ring's start (null and 0 when none did).
struct AudioLockRegions {
    uint8_t* first = nullptr;
    uint32_t firstBytes = 0;
    uint8_t* second = nullptr;
    uint32_t secondBytes = 0;
};

/// One sound buffer: a ring of 16-bit samples, mono or stereo, owned by its device. Callers hold a pointer
/// from `CreateBuffer` until `ReleaseBuffer`; buffers are never lost (nothing takes their memory away).
class AudioBuffer;

/// The device. One exists while sound is open; every call may come from any thread and takes the device's
/// mutex. The SDL callback takes the same mutex and only mixes: it never waits on anything else (in
/// particular not on the program's audio lock, which sleeps).
///
/// Mixing (our own, the same in the callback and in `Advance`): for each output frame, each playing buffer
/// gives the sample at its position, a 16.16 fixed-point frame index that steps by
/// frequency × 65536 / 22048 (integer division) per output frame, without interpolation. A mono sample
/// goes to both sides, a stereo frame side by side. Each side is scaled by 10^(a / 2000) where a is the
/// buffer's attenuation plus the primary attenuation, less the pan on the side it turns from: a pan p > 0
/// lowers the left side by p, p < 0 the right side by -p; a side at -10000 or below is silent. The scaled
/// samples are summed (in single precision), rounded to the nearest integer (halves away from zero) and
/// saturated to -32768..32767. A looping buffer wraps to its start; a non-looping one stops at its end
/// and its position returns to 0.
///
/// The primary's playing state is kept and reported, but it is not a gate: a stopped primary silences no
/// buffer that still plays, and every playing buffer is mixed either way. What is to fall silent is
/// stopped buffer by buffer, so that one owner's switch (the sound effects') leaves another's buffers (the
/// music's) playing.
class AudioDevice {
public:
    enum class Mode {
        Sdl,     ///< SDL's audio device (the driver SDL_AUDIODRIVER names, or the default)
        Manual,  ///< no SDL: the output moves only when `Advance` is called (tests, benchmarks, fuzzing)
    };

    /// Opens the output; null when no device can be opened (then there is no sound at all), with the
    /// reason in `whyNot` when given. The sound libraries under SDL say nothing on standard error meanwhile.
    static std::unique_ptr<AudioDevice> Open(Mode mode, std::string* whyNot = nullptr);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    Mode GetMode() const { return mode_; }

    // ---- Buffers ----
    /// A new buffer of `bytes` (a whole number of frames, at least one), 1 or 2 channels of 16-bit
    /// samples at `frequency` frames per second (its own frequency), filled with silence, stopped, at
    /// attenuation 0, pan 0. Null for a size or format it cannot take.
    AudioBuffer* CreateBuffer(uint32_t bytes, uint16_t channels, uint32_t frequency);
    /// Stops and frees a buffer; null does nothing.
    void ReleaseBuffer(AudioBuffer* buffer);

    /// Starts a buffer from its present position; `looping` keeps it going round its ring.
    bool Play(AudioBuffer* buffer, bool looping);
    /// Stops a buffer where it is.
    bool Stop(AudioBuffer* buffer);
    AudioBufferStatus GetStatus(const AudioBuffer* buffer) const;
    /// The play cursor (the byte the mixer reads next) and the write cursor, `kWriteLeadFrames` frames
    /// further round the ring (the first byte a writer may change).
    bool GetCursors(const AudioBuffer* buffer, uint32_t* play, uint32_t* write) const;
    /// Moves the play cursor (rounded down to a frame; must lie inside the ring).
    bool SetPlayCursor(AudioBuffer* buffer, uint32_t offset);
    uint32_t GetSize(const AudioBuffer* buffer) const;

    /// Hands out `bytes` of the ring from `offset` (both inside the ring; bytes at most the ring's size)
    /// as one or two regions. The device's mutex stays held until `Unlock`, so the mixer cannot read
    /// what is being written: keep the work between the two short, on the same thread.
    bool Lock(AudioBuffer* buffer, uint32_t offset, uint32_t bytes, AudioLockRegions* regions);
    void Unlock(AudioBuffer* buffer);

    /// Attenuation -10000..0; pan -10000..10000; frequency 100..100000 or 0 (the buffer's own). A value
    /// outside its range fails and changes nothing.
    bool SetAttenuation(AudioBuffer* buffer, int32_t attenuation);
    int32_t GetAttenuation(const AudioBuffer* buffer) const;
    bool SetPan(AudioBuffer* buffer, int32_t pan);
    bool SetFrequency(AudioBuffer* buffer, uint32_t frequency);
    // Serves tests: they read back the pan and the frequency a sound was started with.
    int32_t GetPan(const AudioBuffer* buffer) const;
    /// The frequency in use (the buffer's own when set to 0).
    uint32_t GetFrequency(const AudioBuffer* buffer) const;

    // ---- The primary output ----
    /// Start and stop the primary; neither starts nor stops a buffer (see above).
    bool PlayPrimary();
    bool StopPrimary();
    /// Scales the whole output (-10000..0).
    bool SetPrimaryAttenuation(int32_t attenuation);
    // Serves tests: they read back whether the output plays and how loud.
    bool IsPrimaryPlaying() const;
    int32_t GetPrimaryAttenuation() const;

    // ---- Driving and watching the output ----
    /// Mixes `frames` output frames as the callback would and returns them (2 samples a frame); the only
    /// way a manual device moves. On an SDL device it mixes too (a test may race the callback then).
    std::vector<int16_t> Advance(uint32_t frames);
    // Serves tests: the tap records what the device played, for a test to hear.
    /// Starts recording mixed output (up to `maxFrames` frames, later frames are dropped). Restarting
    /// clears what was recorded.
    void StartTap(uint32_t maxFrames);
    /// What the tap recorded so far (2 samples a frame); the tap goes on recording.
    std::vector<int16_t> TapSamples() const;
    /// Frames recorded so far.
    uint32_t TapFrames() const;

    /// The SDL callback's work: mixes into `out` (2 × frames samples). Public for the C callback only.
    void MixForCallback(int16_t* out, uint32_t frames);

private:
    explicit AudioDevice(Mode mode);
    void MixLocked(int16_t* out, uint32_t frames);
    bool Owns(const AudioBuffer* buffer) const;

    Mode mode_;
    uint32_t sdlDevice_ = 0;
    mutable std::recursive_mutex mutex_;
    std::vector<std::unique_ptr<AudioBuffer>> buffers_;
    bool primaryPlaying_ = false;
    int32_t primaryAttenuation_ = 0;
    std::vector<float> mixScratch_;  // 2 × kCallbackFrames sums, allocated once
    bool tapOn_ = false;
    uint32_t tapLimit_ = 0;
    std::vector<int16_t> tap_;
};

}  // namespace Platform
