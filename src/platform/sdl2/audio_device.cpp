// The audio output over SDL's audio callback (or driven by hand), with our own mixer.
#include "platform/audio_device.h"

#include <SDL.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Platform {

/// One ring of samples and the state the mixer keeps for it. Every field is read and written under the
/// device's mutex.
class AudioBuffer {
public:
    std::vector<int16_t> samples;  // frames × channels
    uint32_t frames = 0;
    uint16_t channels = 1;
    uint32_t ownFrequency = kAudioOutputRate;
    uint32_t frequency = 0;  // 0: the buffer's own
    uint32_t step = 65536;   // 16.16 frames per output frame
    // The upper bits are the frame, the lower 16 the fraction between two frames. The mixer brings
    // the value back below the end after each block, so PlayCursor stays inside the ring.
    uint64_t position = 0;   // 16.16 frame index, below frames << 16
    bool playing = false;
    bool looping = false;
    int32_t attenuation = 0;
    int32_t pan = 0;

    uint32_t BlockBytes() const { return 2u * channels; }
    uint32_t SizeBytes() const { return frames * BlockBytes(); }
    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(samples.data()); }
    uint32_t PlayCursor() const { return static_cast<uint32_t>(position >> 16) * BlockBytes(); }
    // Must run after each change of either frequency, since the mixer reads only the step. A
    // buffer at half the output rate gets 32768, so each of its frames is heard twice. The product
    // is taken in 64 bits because a rate of 65536 or more shifted by 16 overflows 32.
    void UpdateStep() {
        const uint32_t used = frequency == 0 ? ownFrequency : frequency;
        step = static_cast<uint32_t>((uint64_t{used} << 16) / kAudioOutputRate);
    }
};

namespace {

void SdlAudioCallback(void* userdata, Uint8* stream, int length) {
    auto* device = static_cast<AudioDevice*>(userdata);
    // SDL gives the length in bytes; a frame is one 16-bit sample for each output channel.
    const uint32_t frames = static_cast<uint32_t>(length) / (2 * kAudioOutputChannels);
    device->MixForCallback(reinterpret_cast<int16_t*>(stream), frames);
}

// Halves away from zero. A float plus or minus one half is exact in double, and the conversion truncates.
int16_t RoundAndSaturate(float value) {
    // The limits are tested before the conversion, so a sum of several loud buffers clips instead
    // of wrapping round to the opposite sign.
    if (value >= 32767.0f) return 32767;
    if (value <= -32768.0f) return -32768;
    const double v = value;
    return static_cast<int16_t>(static_cast<int32_t>(v < 0.0 ? v - 0.5 : v + 0.5));
}

// Adds `frames` output frames of one playing buffer into the sums, moving its position; a non-looping
// buffer that reaches its end stops there.
void MixBuffer(AudioBuffer& buffer, float* sums, uint32_t frames, int32_t primaryAttenuation) {
    const int32_t base = buffer.attenuation + primaryAttenuation;
    // Pan only ever lowers one side: a positive value takes from the left, a negative one from the
    // right. With a base of -600 and a pan of 1000 the left gets -1600 (gain about 0.16) and the
    // right stays at -600 (about 0.5).
    const float left = AttenuationGain(base - std::max(buffer.pan, 0));
    const float right = AttenuationGain(base + std::min(buffer.pan, 0));
    const uint64_t end = uint64_t{buffer.frames} << 16;
    const int16_t* samples = buffer.samples.data();
    const uint64_t step = buffer.step;
    const bool mono = buffer.channels == 1;
    uint64_t position = buffer.position;
    uint32_t i = 0;
    // Each pass mixes one run that ends at the block's end or the ring's, whichever comes first.
    // The division rounds up so that the last partial step still counts: at frame 97.5 of 100 with
    // a step of 1.0 the run is 3, reading frames 97, 98 and 99 and leaving the position at 100.5.
    while (i < frames) {
        if (position >= end) {
            if (!buffer.looping) {
                buffer.playing = false;
                position = 0;
                break;
            }
            // The remainder keeps the fraction, so a loop does not drift: 100.5 in a ring of 100
            // frames goes on at 0.5. It also holds when one step is longer than the whole ring.
            position %= end;
        }
        // The frames up to the ring's end go without a test each.
        const uint64_t run = std::min<uint64_t>(frames - i, (end - position + step - 1) / step);
        float* out = sums + 2 * size_t{i};
        if (mono) {
            for (uint64_t k = 0; k < run; ++k, position += step) {
                // Takes the frame at or below the position, without interpolating between
                // neighbours.
                const float sample = samples[position >> 16];
                out[2 * k] += sample * left;
                out[2 * k + 1] += sample * right;
            }
        } else {
            for (uint64_t k = 0; k < run; ++k, position += step) {
                const size_t frame = static_cast<size_t>(position >> 16);
                out[2 * k] += static_cast<float>(samples[2 * frame]) * left;
                out[2 * k + 1] += static_cast<float>(samples[2 * frame + 1]) * right;
            }
        }
        i += static_cast<uint32_t>(run);
    }
    // A run can reach the ring's end just as the block fills up, and the loop then leaves without
    // its own test. Settling it here keeps the stored position below the end and lets GetStatus
    // report the stop at once, not one block later.
    if (position >= end) {
        if (buffer.looping) {
            position %= end;
        } else {
            buffer.playing = false;
            position = 0;
        }
    }
    buffer.position = position;
}

}  // namespace

float AttenuationGain(int32_t attenuation) {
    // The floor is true silence, not a very small gain; sums that fall below it in MixBuffer end
    // here too. Values above zero never amplify. Between the two the unit is a hundredth of a
    // decibel: -2000 gives 0.1.
    if (attenuation <= kAttenuationMin) return 0.0f;
    if (attenuation >= 0) return 1.0f;
    return static_cast<float>(std::pow(10.0, attenuation / 2000.0));
}

namespace {

// ALSA's library reports each step of a failed open on standard error (eight lines on a machine without a
// sound card) through a handler of its own; while SDL opens the output that handler says nothing. The
// library is the one SDL loads, loaded here first when SDL may choose it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format,
                                  ...);
using SetAlsaErrorHandlerFn = int (*)(AlsaErrorHandler);

void SayNothing(const char*, int, const char*, int, const char*, ...) {}

SetAlsaErrorHandlerFn AlsaHandlerSetter() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // The variable may list several drivers, hence the search for the name inside it. An empty
    // value counts as unset, and SDL may then pick ALSA by itself.
    if (driver != nullptr && driver[0] != '\0' && std::strstr(driver, "alsa") == nullptr) return nullptr;
    // The handle is never closed, so the setter's address stays valid for the destructor of
    // QuietAlsa.
    void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
    return library != nullptr ? reinterpret_cast<SetAlsaErrorHandlerFn>(dlsym(library, "snd_lib_error_set_handler"))
                              : nullptr;
}

class QuietAlsa {
public:
    QuietAlsa() : set_(AlsaHandlerSetter()) {
        if (set_ != nullptr) set_(SayNothing);
    }
    ~QuietAlsa() {
        if (set_ != nullptr) set_(nullptr);  // ALSA's own reports again from here on
    }
    // A copy's destructor would bring the reports back while the first object still wants silence.
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    SetAlsaErrorHandlerFn set_;
};

}  // namespace

// The scratch holds one block of stereo sums; MixLocked cuts longer requests into blocks of this
// size.
AudioDevice::AudioDevice(Mode mode) : mode_(mode), mixScratch_(2 * kCallbackFrames) {}

std::unique_ptr<AudioDevice> AudioDevice::Open(Mode mode, std::string* whyNot) {
    std::unique_ptr<AudioDevice> device(new AudioDevice(mode));
    // Manual mode never touches SDL: samples come out only through Advance, and the destructor
    // finds no device to close.
    if (mode == Mode::Manual) return device;
    // Lives until Open returns, so it covers both the subsystem's start and the opening of the
    // device.
    const QuietAlsa quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (whyNot != nullptr) *whyNot = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(kAudioOutputRate);
    want.format = AUDIO_S16SYS;
    want.channels = kAudioOutputChannels;
    want.samples = kCallbackFrames;
    want.callback = SdlAudioCallback;
    // SDL keeps this bare pointer for as long as the device is open, which is why the destructor
    // closes the device before the members go.
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes.
    device->sdlDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->sdlDevice_ == 0) {
        if (whyNot != nullptr) *whyNot = SDL_GetError();
        // Undoes the start above. The destructor will not do it a second time, because the device
        // id is still 0.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens a device paused; the callbacks start here.
    SDL_PauseAudioDevice(device->sdlDevice_, 0);
    return device;
}

AudioDevice::~AudioDevice() {
    if (sdlDevice_ != 0) {
        // Closing waits for a running callback; after it none comes.
        SDL_CloseAudioDevice(sdlDevice_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // SDL is shut down as a whole only when no other subsystem is still in use.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
}

// The caller must hold the mutex, as the list may change otherwise. The pointer is only compared,
// never followed, so the other methods test it here before they read a field.
bool AudioDevice::Owns(const AudioBuffer* buffer) const {
    if (buffer == nullptr) return false;
    return std::any_of(buffers_.begin(), buffers_.end(), [&](const auto& b) { return b.get() == buffer; });
}

AudioBuffer* AudioDevice::CreateBuffer(uint32_t bytes, uint16_t channels, uint32_t frequency) {
    if (channels != 1 && channels != 2) return nullptr;
    if (frequency < kFrequencyMin || frequency > kFrequencyMax) return nullptr;
    const uint32_t block = 2u * channels;
    // The size must be whole frames and not zero: MixBuffer and GetCursors take remainders by the
    // ring's length.
    if (bytes == 0 || bytes % block != 0 || bytes > (1u << 24)) return nullptr;
    auto buffer = std::make_unique<AudioBuffer>();
    buffer->channels = channels;
    buffer->frames = bytes / block;
    buffer->ownFrequency = frequency;
    buffer->samples.assign(static_cast<size_t>(buffer->frames) * channels, 0);
    buffer->UpdateStep();
    // The buffer is filled before the lock is taken, so the mixer waits only for the insertion. It
    // starts silent and stopped.
    std::lock_guard lock(mutex_);
    buffers_.push_back(std::move(buffer));
    return buffers_.back().get();
}

void AudioDevice::ReleaseBuffer(AudioBuffer* buffer) {
    std::lock_guard lock(mutex_);
    std::erase_if(buffers_, [&](const auto& b) { return b.get() == buffer; });
}

// Leaves the position alone: after Stop the sound resumes where it was, and after a natural end it
// starts at frame 0, where the mixer put it.
bool AudioDevice::Play(AudioBuffer* buffer, bool looping) {
    std::lock_guard lock(mutex_);
    if (!Owns(buffer)) return false;
    buffer->playing = true;
    buffer->looping = looping;
    return true;
}

bool AudioDevice::Stop(AudioBuffer* buffer) {
    std::lock_guard lock(mutex_);
    if (!Owns(buffer)) return false;
    buffer->playing = false;
    return true;
}

AudioBufferStatus AudioDevice::GetStatus(const AudioBuffer* buffer) const {
    std::lock_guard lock(mutex_);
    if (!Owns(buffer)) return {};
    return {buffer->playing, buffer->looping};
}

bool AudioDevice::GetCursors(const AudioBuffer* buffer, uint32_t* play, uint32_t* write) const {
    std::lock_guard lock(mutex_);
    if (!Owns(buffer)) return false;
    const uint32_t playCursor = buffer->PlayCursor();
    if (play != nullptr) *play = playCursor;
    if (write != nullptr) {
        // The lead is held to one frame less than the ring, so the write cursor never wraps onto
        // the play cursor. In a mono ring of 10 frames with a longer lead, a play cursor at byte 4
        // gives (4 + 18) % 20 = 2.
        const uint32_t lead = std::min(kWriteLeadFrames, buffer->frames - 1) * buffer->BlockBytes();
        *write = (playCursor + lead) % buffer->SizeBytes();
    }
    return true;
}

bool AudioDevice::SetPlayCursor(AudioBuffer* buffer, uint32_t offset) {
    std::lock_guard lock(mutex_);
    if (!Owns(buffer) || offset >= buffer->SizeBytes()) return false;
    // An offset inside a frame is rounded down to its start: byte 10 of a stereo buffer becomes
    // frame 2, byte 8.
    buffer->position = uint64_t{offset / buffer->BlockBytes()} << 16;
    return true;
}

uint32_t AudioDevice::GetSize(const AudioBuffer* buffer) const {
    std::lock_guard lock(mutex_);
    return Owns(buffer) ? buffer->SizeBytes() : 0;
}

// Hands out direct pointers into the ring, in two parts when the range wraps: 300 bytes at offset
// 900 of 1000 give 100 at the end and 200 from the start. On success the mixer is held off until
// Unlock, so keep the time between them short; on failure nothing stays locked.
bool AudioDevice::Lock(AudioBuffer* buffer, uint32_t offset, uint32_t bytes, AudioLockRegions* regions) {
    mutex_.lock();
    const uint32_t size = Owns(buffer) ? buffer->SizeBytes() : 0;
    if (regions == nullptr || size == 0 || offset >= size || bytes > size) {
        mutex_.unlock();
        return false;
    }
    *regions = {};
    regions->first = buffer->Bytes() + offset;
    regions->firstBytes = std::min(bytes, size - offset);
    if (regions->firstBytes < bytes) {
        regions->second = buffer->Bytes();
        regions->secondBytes = bytes - regions->firstBytes;
    }
    return true;  // the mutex stays held until Unlock
}

// Call it once for each Lock that returned true, and not after one that failed.
void AudioDevice::Unlock(AudioBuffer*) { mutex_.unlock(); }

bool AudioDevice::SetAttenuation(AudioBuffer* buffer, int32_t attenuation) {
    std::lock_guard lock(mutex_);
    if (!Owns(buffer) || attenuation < kAttenuationMin || attenuation > kAttenuationMax) return false;
    buffer->attenuation = attenuation;
    return true;
}

int32_t AudioDevice::GetAttenuation(const AudioBuffer* buffer) const {
    std::lock_guard lock(mutex_);
    return Owns(buffer) ? buffer->attenuation : kAttenuationMin;
}

bool AudioDevice::SetPan(AudioBuffer* buffer, int32_t pan) {
    std::lock_guard lock(mutex_);
    if (!Owns(buffer) || pan < kPanLeft || pan > kPanRight) return false;
    buffer->pan = pan;
    return true;
}

int32_t AudioDevice::GetPan(const AudioBuffer* buffer) const {
    std::lock_guard lock(mutex_);
    return Owns(buffer) ? buffer->pan : 0;
}

// Zero returns to the frequency given at creation. The position stays, so a playing sound changes
// pitch without a jump.
bool AudioDevice::SetFrequency(AudioBuffer* buffer, uint32_t frequency) {
    std::lock_guard lock(mutex_);
    if (!Owns(buffer)) return false;
    if (frequency != 0 && (frequency < kFrequencyMin || frequency > kFrequencyMax)) return false;
    buffer->frequency = frequency;
    buffer->UpdateStep();
    return true;
}

uint32_t AudioDevice::GetFrequency(const AudioBuffer* buffer) const {
    std::lock_guard lock(mutex_);
    if (!Owns(buffer)) return 0;
    return buffer->frequency == 0 ? buffer->ownFrequency : buffer->frequency;
}

// Only the flag changes; mixing goes on the same either way.
bool AudioDevice::PlayPrimary() {
    std::lock_guard lock(mutex_);
    primaryPlaying_ = true;
    return true;
}

bool AudioDevice::StopPrimary() {
    std::lock_guard lock(mutex_);
    primaryPlaying_ = false;
    return true;
}

bool AudioDevice::IsPrimaryPlaying() const {
    std::lock_guard lock(mutex_);
    return primaryPlaying_;
}

bool AudioDevice::SetPrimaryAttenuation(int32_t attenuation) {
    std::lock_guard lock(mutex_);
    if (attenuation < kAttenuationMin || attenuation > kAttenuationMax) return false;
    primaryAttenuation_ = attenuation;
    return true;
}

int32_t AudioDevice::GetPrimaryAttenuation() const {
    std::lock_guard lock(mutex_);
    return primaryAttenuation_;
}

// The caller holds the mutex. Both MixForCallback and Advance come through here, so they move the
// same buffer positions.
void AudioDevice::MixLocked(int16_t* out, uint32_t frames) {
    while (frames > 0) {
        const uint32_t n = std::min(frames, kCallbackFrames);
        // Every playing buffer, whether the primary plays or not: a stopped primary silences nothing.
        float* sums = mixScratch_.data();
        std::fill(sums, sums + 2 * n, 0.0f);
        for (auto& buffer : buffers_) {
            if (buffer->playing) MixBuffer(*buffer, sums, n, primaryAttenuation_);
        }
        // Rounding and clipping happen once, after all buffers are added, so a sum may pass the
        // 16-bit range on the way and come back.
        for (uint32_t i = 0; i < 2 * n; ++i) out[i] = RoundAndSaturate(sums[i]);
        if (tapOn_ && tap_.size() < 2 * size_t{tapLimit_}) {
            // The tap takes the finished samples and stops exactly at its limit: with a limit of
            // 1000 frames and 1900 samples held, only 100 more go in.
            const size_t room = 2 * size_t{tapLimit_} - tap_.size();
            tap_.insert(tap_.end(), out, out + std::min<size_t>(room, 2 * n));
        }
        out += 2 * n;
        frames -= n;
    }
}

void AudioDevice::MixForCallback(int16_t* out, uint32_t frames) {
    std::lock_guard lock(mutex_);
    MixLocked(out, frames);
}

std::vector<int16_t> AudioDevice::Advance(uint32_t frames) {
    std::vector<int16_t> out(2 * size_t{frames});
    std::lock_guard lock(mutex_);
    MixLocked(out.data(), frames);
    return out;
}

void AudioDevice::StartTap(uint32_t maxFrames) {
    std::lock_guard lock(mutex_);
    tap_.clear();
    // Reserved up front so that the mixer need not allocate while it adds to the tap.
    tap_.reserve(2 * size_t{maxFrames});
    tapLimit_ = maxFrames;
    tapOn_ = true;
}

std::vector<int16_t> AudioDevice::TapSamples() const {
    std::lock_guard lock(mutex_);
    return tap_;
}

uint32_t AudioDevice::TapFrames() const {
    std::lock_guard lock(mutex_);
    return static_cast<uint32_t>(tap_.size() / 2);
}

}  // namespace Platform
