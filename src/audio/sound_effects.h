// Sound effects: the audio output's start and end, eight channels, positional sound, the looped background
// sound with its cross-fade, the effects volume and the on/off switch.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio_device.h"

class SoundChannel;

inline constexpr int kSoundChannelCount = 8;
inline constexpr int32_t kHighestSoundId = 1667;
inline constexpr int32_t kNoSound = 0xFFFF;
/// A world sound (footsteps among them) at a mobile's tile at full factor, or for a null mobile (the
/// player's own footstep) without a position at `kUnplacedSoundAttenuation`, through
/// `PlaySoundEffectIfEnabled`.
class CMobile;
inline constexpr int32_t kUnplacedSoundAttenuation = -1000;
void PlaySoundAtMobile(int32_t sound, const CMobile* at);
/// The looped background sound rises to this level and falls to `kLoopFadeFloor`, 20 per update.
inline constexpr int32_t kLoopSteadyLevel = -2200;
inline constexpr int32_t kLoopFadeFloor = -5000;
inline constexpr int32_t kLoopFadeStep = 20;

/// The module's state. Main thread only.
struct SoundState {
    bool enabled = true;
    uint8_t effectsVolume = 255;
    uint8_t masterVolume = 255;
    uint16_t currentLoopId = 0;
    int32_t currentLoopChannel = -1;
    int32_t currentLoopLevel = kLoopFadeFloor;
    uint16_t previousLoopId = 0;
    int32_t previousLoopChannel = -1;
    int32_t previousLoopLevel = -10000;
};
/// Serves tests: the module keeps its state to itself.
const SoundState& GetSoundState();

/// The shared audio lock and the error box are the program's (audio/audio_boundary.h).
void AcquireSoundLock();
void ReleaseSoundLock();
/// A failure box titled "DirectSound Error" with the message and a space.
void ShowSoundError(const char* message);

/// Settings into the state ("Sound", "SoundVol"); no output is opened.
void InitSoundState();
/// Opens the output (SDL), the eight channels, and starts the output when sound is on. No device: silent.
void InitDirectSound();
/// The same on a device made by the caller (a manual one in tests); null is the missing device.
void InitDirectSoundOn(std::unique_ptr<Platform::AudioDevice> device);
/// Releases the channels and the output (exit-time clean-up).
void ShutdownDirectSound();

/// The output in use (shared with music and movies); null when there is none.
Platform::AudioDevice* GetAudioDevice();
/// Channel 0-7, null when the slot is empty.
SoundChannel* GetSoundChannel(int index);

/// Plays a sound on a channel: the channel's index 0-7, or -1 when refused.
int32_t PlaySoundEffect(int32_t id, int32_t pan, int32_t attenuation, int32_t loop, int32_t spread,
                        int32_t force);
/// `PlaySoundEffect` (id, pan, attenuation, 0, 0, 0) when sound is on; with sound off the sound table is not
/// asked for an alias either.
void PlaySoundEffectIfEnabled(int32_t id, int32_t pan, int32_t attenuation);
/// Plays a sound for tile position (x, y): attenuation and pan from its place relative to the player.
int32_t PlaySoundAtObject(int32_t id, int16_t x, int16_t y, float volumeFactor, int32_t loop, int32_t spread,
                          int32_t force);
/// The looped background sound (0 or 0xFFFF: none), cross-fading from the one before.
void SetLoopedSound(int32_t id);
/// Refills the MIDI music's ring; with sound on, also every channel, and moves the two loop fades one step.
void UpdateSounds();
/// The sound effects switch. Off stops the eight channels and the primary, and refuses new effects; the
/// music plays on (it has its own switch).
void EnableSound(bool on);
bool IsSoundOn();
void SetSoundVolume(int32_t volume);
/// The client never calls these two: the one volume setting is the effects volume, and a sound is stopped
/// by the channel that plays it running dry. The master volume sets the output's own level (255 full, 0
/// at -5000); stopping a sound stops every channel that plays it (its data stays for the next refill).
void SetMasterVolume(int32_t volume);
void StopSoundEffectById(int32_t id);

/// The pan and attenuation that `PlaySoundAtObject` gives a sound at distance and screen offset from the
/// player with an update range (below 1 counts as 1).
struct PositionalLevel {
    int32_t attenuation = 0;
    int32_t pan = 0;
};
PositionalLevel ComputePositionalLevel(int32_t distance, int32_t screenOffset, int32_t range, float volumeFactor,
                                       bool reverseSpeakers);
/// The pitch of a spread (per cent), drawing its numbers through `RandomBelow`: 0 for no spread.
uint32_t SpreadFrequency(int32_t spread);
