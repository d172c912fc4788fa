// Sound effects on eight channels over the audio output.
#include "audio/sound_effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "assets/legacy/def_tables.h"
#include "audio/audio_boundary.h"
#include "audio/audio_options.h"
#include "audio/music_control.h"
#include "audio/sound_channel.h"
#include "base/log.h"
#include "net/client_state.h"
#include "platform/message_box.h"
#include "world/facet_map.h"
#include "world/mobile.h"
#include "world/player.h"
#include "world/world_boundary.h"

namespace {

// Program lifetime: the output and the channels live from InitDirectSound to ShutdownDirectSound.
std::unique_ptr<Platform::AudioDevice> g_device;
std::array<std::unique_ptr<SoundChannel>, kSoundChannelCount> g_channels;
SoundState g_state;

constexpr float kPositionalFloor = -2500.0f;
constexpr double kPanScale = 2500.0;

bool IsNone(int32_t id) { return id == 0 || id == kNoSound; }

// Start-up step 6 and the switch: the effects volume applied, the primary output playing.
void StartOutput() {
    SetSoundVolume(g_state.effectsVolume);
    if (!g_device->PlayPrimary()) ShowSoundError("Failed to start playing primary buffer");
}

void StopOutput() {
    for (auto& channel : g_channels) {
        if (channel != nullptr && channel->buffer != nullptr) g_device->Stop(channel->buffer);
    }
    if (!g_device->StopPrimary()) ShowSoundError("Failed to stop playing primary buffer");
}

// A looped sound that is done with its channel: stopped, and the channel idle (with a silent ring) so that
// the next service does not play it again.
void ReleaseLoopChannel(int32_t index) {
    SoundChannel* channel = GetSoundChannel(index);
    if (channel == nullptr || channel->buffer == nullptr) return;
    g_device->Stop(channel->buffer);
    channel->Clear();
    channel->MakeIdle();
}

// Step 4 of PlaySoundEffect: the first idle channel, else the quietest one other than the looped sound's
// (ties to the later channel); channels without a buffer are skipped. -1 when none is left.
int32_t ChooseChannel() {
    for (int i = 0; i < kSoundChannelCount; ++i) {
        if (g_channels[i] != nullptr && g_channels[i]->buffer != nullptr && g_channels[i]->IsIdle()) return i;
    }
    int32_t chosen = -1;
    int32_t lowest = 0;
    for (int i = 0; i < kSoundChannelCount; ++i) {
        if (i == g_state.currentLoopChannel) continue;
        if (g_channels[i] == nullptr || g_channels[i]->buffer == nullptr) continue;
        const int32_t level = g_device->GetAttenuation(g_channels[i]->buffer);
        if (level <= lowest) {
            lowest = level;
            chosen = i;
        }
    }
    return chosen;
}

}  // namespace

const SoundState& GetSoundState() { return g_state; }


void AcquireSoundLock() {
    GetAudioBoundary().acquireLock();
}

void ReleaseSoundLock() {
    GetAudioBoundary().releaseLock();
}

void ShowSoundError(const char* message) {
    const std::string text = std::string(message) + " ";
    GetAudioBoundary().showError("DirectSound Error", text.c_str());
}

void ShowSoundErrorBox(const char* caption, const char* text) {
    Platform::MessageBox(caption, text, Platform::MessageBoxButtons::Ok);
}

AudioBoundary& GetAudioBoundary() {
    // Program lifetime, never destroyed: a clean-up at exit may still call up.
    static auto* table = new AudioBoundary();
    return *table;
}

void InitSoundState() {
    g_state = SoundState{};
    g_state.enabled = Sound;
    g_state.effectsVolume = static_cast<uint8_t>(std::clamp(SoundVol, 0, 255));
    g_state.masterVolume = g_state.effectsVolume;
    for (auto& channel : g_channels) channel.reset();
    g_device.reset();
}

void InitDirectSound() {
    std::string whyNot;
    std::unique_ptr<Platform::AudioDevice> device =
        Platform::AudioDevice::Open(Platform::AudioDevice::Mode::Sdl, &whyNot);
    // Without a device the client runs silent, and says so once.
    if (device == nullptr) LogWarning("no sound device could be opened (%s); the client runs silent", whyNot.c_str());
    InitDirectSoundOn(std::move(device));
}

void InitDirectSoundOn(std::unique_ptr<Platform::AudioDevice> device) {
    // 1. No device: every sound call does nothing. (2.-4. The primary output and its format come with the
    // device; there is no cooperative level to set.)
    if (device == nullptr) return;
    g_device = std::move(device);
    // 5. Each channel gets its looping buffer, silent, playing.
    for (auto& channel : g_channels) {
        channel = std::make_unique<SoundChannel>(g_device.get());
        if (channel->buffer == nullptr) {
            ShowSoundError("Failed to create sound buffer");
            continue;
        }
        channel->Clear();
        g_device->Play(channel->buffer, true);
    }
    // 6. Sound on: the output starts.
    if (g_state.enabled) StartOutput();
}

void ShutdownDirectSound() {
    for (auto& channel : g_channels) channel.reset();
    g_device.reset();
}

Platform::AudioDevice* GetAudioDevice() { return g_device.get(); }

SoundChannel* GetSoundChannel(int index) {
    if (index < 0 || index >= kSoundChannelCount) return nullptr;
    return g_channels[static_cast<size_t>(index)].get();
}

uint32_t SpreadFrequency(int32_t spread) {
    if (spread <= 0) return 0;
    const int32_t r = RandomBelow(spread);
    const float fraction = static_cast<float>(r / 100.0);
    int32_t d = static_cast<int32_t>(fraction * 22048.0);
    if (RandomBelow(2) == 0) d = -d;
    return static_cast<uint32_t>(static_cast<int32_t>(Platform::kAudioOutputRate) + d);
}

int32_t PlaySoundEffect(int32_t id, int32_t pan, int32_t attenuation, int32_t loop, int32_t spread,
                        int32_t force) {
    // 1. The sound table may pick one of its aliases at random.
    if (DefTables.sound != nullptr && id >= 0 && id <= 0xFFFF)
        id = DefTables.sound->PickRandomAlias(static_cast<uint16_t>(id), 0);
    // 2. Nothing with sound off, without a device or for an id out of range.
    if (!g_state.enabled || id < 0 || id > kHighestSoundId || g_device == nullptr) return -1;
    // 3. Unless forced, a sound already playing keeps its channel.
    if (force == 0) {
        for (int i = 0; i < kSoundChannelCount; ++i) {
            if (g_channels[i] != nullptr && g_channels[i]->soundId == id) return i;
        }
    }
    // 4. A free channel, or the one to take over.
    const int32_t index = ChooseChannel();
    if (index < 0) return -1;
    // 5. Only a sound whose record can be played.
    if (ReadPlayableSound(id, nullptr) == nullptr) return -1;
    // 6. The playback frequency, spread at random when asked.
    const uint32_t frequency = SpreadFrequency(spread);
    // 7. A looped sound on that channel is forgotten.
    if (index == g_state.previousLoopChannel) g_state.previousLoopChannel = -1;
    if (index == g_state.currentLoopChannel) g_state.currentLoopChannel = -1;
    // 8. The channel starts the sound.
    g_channels[static_cast<size_t>(index)]->Start(id, pan, attenuation, loop, frequency);
    return index;
}

void PlaySoundEffectIfEnabled(int32_t id, int32_t pan, int32_t attenuation) {
    if (g_state.enabled) PlaySoundEffect(id, pan, attenuation, 0, 0, 0);
}

PositionalLevel ComputePositionalLevel(int32_t distance, int32_t screenOffset, int32_t range, float volumeFactor,
                                       bool reverseSpeakers) {
    // A range below 1 (a server may set 0) counts as 1, so that nothing divides by it.
    const double effectiveRange = std::max(range, 1);
    const double r = std::min(distance / effectiveRange, 1.0);
    PositionalLevel level;
    level.attenuation = static_cast<int32_t>(volumeFactor * kPositionalFloor * r);
    const double p = std::clamp(screenOffset * 0.5 / effectiveRange, -1.0, 1.0);
    level.pan = static_cast<int32_t>(p * kPanScale);
    if (reverseSpeakers) level.pan = -level.pan;
    return level;
}

int32_t PlaySoundAtObject(int32_t id, int16_t x, int16_t y, float volumeFactor, int32_t loop, int32_t spread,
                          int32_t force) {
    // With no player yet the sound plays as if at the player.
    int32_t distance = 0;
    int32_t offset = 0;
    if (g_player != nullptr) {
        distance = WorldTileDistance(TilePoint{x, y}, g_player->x, g_player->y);
        offset = (x - y) - (g_player->x - g_player->y);
    }
    const PositionalLevel level =
        ComputePositionalLevel(distance, offset, GetEffectiveUpdateRange(), volumeFactor, ReverseSpeakers);
    return PlaySoundEffect(id, level.pan, level.attenuation, loop, spread, force);
}

void PlaySoundAtMobile(int32_t sound, const CMobile* at) {
    if (at == nullptr) {
        // The player's own footstep: not asked for at all while sound is off.
        PlaySoundEffectIfEnabled(sound, 0, kUnplacedSoundAttenuation);
        return;
    }
    PlaySoundAtObject(sound, at->x, at->y, 1.0f, 0, 0, 0);
}

void SetLoopedSound(int32_t id) {
    // 1. The looped sound already playing changes nothing.
    if (id == g_state.currentLoopId) return;
    // 2. The sound that fades out comes back from where it is; the current one fades out instead.
    if (id == g_state.previousLoopId && !IsNone(id) && g_state.previousLoopChannel != -1) {
        std::swap(g_state.currentLoopId, g_state.previousLoopId);
        std::swap(g_state.currentLoopChannel, g_state.previousLoopChannel);
        std::swap(g_state.currentLoopLevel, g_state.previousLoopLevel);
        return;
    }
    // 3. A sound still fading out is forgotten where it is.
    g_state.previousLoopId = g_state.currentLoopId;
    g_state.previousLoopChannel = g_state.currentLoopChannel;
    g_state.previousLoopLevel = g_state.currentLoopLevel;
    g_state.currentLoopId = static_cast<uint16_t>(id);
    g_state.currentLoopLevel = kLoopFadeFloor;
    if (IsNone(id)) {
        g_state.currentLoopChannel = -1;
        return;
    }
    g_state.currentLoopChannel = PlaySoundEffect(id, 0, kLoopFadeFloor, 1, 0, 0);
    if (g_state.currentLoopChannel != -1 && g_state.currentLoopChannel == g_state.previousLoopChannel) {
        g_state.previousLoopId = 0;
        g_state.previousLoopChannel = -1;
        g_state.previousLoopLevel = -10000;
    }
}

void UpdateSounds() {
    // The MIDI music's ring is refilled as often as the channels, but whatever the sound effects switch
    // says: that switch governs the effects, and the music has a switch of its own.
    ServiceMidiMusic();
    if (!g_state.enabled || g_device == nullptr) return;
    // 1. Every busy channel is serviced.
    for (auto& channel : g_channels) {
        if (channel != nullptr && !channel->IsIdle()) channel->Service();
    }
    // 2. A finished fade-out frees its channel, so that the next service does not start it again.
    if (g_state.previousLoopChannel != -1) {
        g_state.previousLoopLevel -= kLoopFadeStep;
        SoundChannel* channel = GetSoundChannel(g_state.previousLoopChannel);
        if (g_state.previousLoopLevel <= kLoopFadeFloor) {
            ReleaseLoopChannel(g_state.previousLoopChannel);
            g_state.previousLoopLevel = -10000;
            g_state.previousLoopId = 0;
            g_state.previousLoopChannel = -1;
        } else if (channel != nullptr && channel->buffer != nullptr) {
            g_device->SetAttenuation(channel->buffer,
                                     ScaleAttenuation(g_state.previousLoopLevel, channel->volumeScale));
        }
    }
    // 3. The current looped sound fades in up to its steady level.
    if (g_state.currentLoopChannel != -1) {
        g_state.currentLoopLevel = std::min(g_state.currentLoopLevel + kLoopFadeStep, kLoopSteadyLevel);
        SoundChannel* channel = GetSoundChannel(g_state.currentLoopChannel);
        if (channel != nullptr && channel->buffer != nullptr) {
            g_device->SetAttenuation(channel->buffer,
                                     ScaleAttenuation(g_state.currentLoopLevel, channel->volumeScale));
        }
    }
}

void EnableSound(bool on) {
    g_state.enabled = on;
    if (on) {
        if (g_device == nullptr) return;
        StartOutput();
        if (!IsNone(g_state.currentLoopId) && g_state.currentLoopChannel == -1) {
            g_state.currentLoopChannel = PlaySoundEffect(g_state.currentLoopId, 0, g_state.currentLoopLevel, 1, 0, 0);
        }
        return;
    }
    g_state.previousLoopId = 0;
    g_state.previousLoopLevel = -10000;
    if (g_device != nullptr && g_state.previousLoopChannel != -1) {
        // Freed as well as stopped: switching back on must not bring the faded sound back.
        ReleaseLoopChannel(g_state.previousLoopChannel);
        g_state.previousLoopChannel = -1;
    }
    g_state.currentLoopLevel = kLoopFadeFloor;
    if (g_device != nullptr) StopOutput();
}

bool IsSoundOn() { return g_state.enabled; }

void SetSoundVolume(int32_t volume) {
    g_state.effectsVolume = static_cast<uint8_t>(std::clamp(volume, 0, 255));
    if (g_device == nullptr) return;
    const float scale = static_cast<float>(g_state.effectsVolume) / 255.0f;
    for (auto& channel : g_channels) {
        if (channel == nullptr || channel->buffer == nullptr) continue;
        channel->SetVolumeScale(scale);
        g_device->SetAttenuation(channel->buffer, ScaleAttenuation(g_device->GetAttenuation(channel->buffer), scale));
    }
}

void SetMasterVolume(int32_t volume) {
    g_state.masterVolume = static_cast<uint8_t>(std::clamp(volume, 0, 255));
    // (volume - 255) × 5000 / 255, truncated: whole numbers come out whole (0 gives -5000).
    if (g_device != nullptr) g_device->SetPrimaryAttenuation((g_state.masterVolume - 255) * 5000 / 255);
}

void StopSoundEffectById(int32_t id) {
    if (g_device == nullptr) return;
    for (auto& channel : g_channels) {
        if (channel != nullptr && channel->buffer != nullptr && channel->soundId == id) g_device->Stop(channel->buffer);
    }
}
