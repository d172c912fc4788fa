// Music control: PlayMusic and its guards, MIDI through the platform's player, the volume, its fade, the
// rotation after a MIDI piece, the server's requests and the combat-music check.
#include "audio/music_control.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>
#include <string>

#include "audio/audio_options.h"
#include "audio/music_manager.h"
#include "audio/music_request_stack.h"
#include "audio/sound_effects.h"
#include "base/exit_list.h"
#include "base/files/data_paths.h"
#include "base/files/file_damage.h"
#include "base/files/path_resolver.h"
#include "base/log.h"
#include "base/std_random.h"
#include "base/time_source.h"
#include "net/client_state.h"
#include "net/facet_table.h"
#include "net/game_connection.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/midi_player.h"
#include "world/player.h"

namespace {

constexpr int kRegularTracks = 9;  // the world's rotation: tracks 0..8
constexpr uint16_t kCombatFirst = 38;
constexpr uint16_t kCombatLast = 40;
constexpr uint16_t kSpecialAreaTrack = 51;
constexpr uint16_t kFacetFiveTrack = 75;
constexpr int kSpecialAreaFacet = 4;
constexpr int kSpecialAreaPartFacet = 3;
constexpr int kFacetFive = 5;
constexpr int32_t kMciErrorNoFile = 275;    // what a failed open reports
constexpr int32_t kMciErrorDeviceOpen = -1;  // a device is open and the caller asked to fail then

// The MIDI file of each track. Tracks 0-8 are the world's rotation, 8 also the main menu's; 38-40 combat;
// 42 death; 51 the arena's combat; 75 the fifth facet's combat; 78 a fanfare.
const std::array<std::string, kMusicTrackCount>& TrackNames() {
    static const std::array<std::string, kMusicTrackCount> names = [] {
        std::array<std::string, kMusicTrackCount> table;
        static const char* const kWorld[kRegularTracks] = {"meadow",  "lakeside", "village", "harbour", "hills",
                                                           "market",  "twilight", "forest",  "mainmenu"};
        for (int i = 0; i < kMusicTrackCount; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "tune%03d", i);
            table[static_cast<size_t>(i)] = std::string(i < kRegularTracks ? kWorld[i] : name) + ".mid";
        }
        table[38] = "battle1.mid";
        table[39] = "battle2.mid";
        table[40] = "battle3.mid";
        table[42] = "lament.mid";
        table[kSpecialAreaTrack] = "arena.mid";
        table[kFacetFiveTrack] = "siege.mid";
        table[78] = "fanfare.mid";
        return table;
    }();
    return names;
}

// Program lifetime: from InitMidiMusic to ShutdownMusic (or a test's Install to Uninstall).
MusicState g_music;
MusicRequestStack g_requests;
std::unique_ptr<Platform::MidiPlayer> g_midi;
DigitalMusic* g_digital = nullptr;  // the manager, or a test's fake
bool g_shutDown = false;

// What PlayMusic did, as the rotation needs to tell it apart.
enum class PlayOutcome { Refused, Guarded, Nothing, Played, OutOfRange, Failed };

int ResultOf(PlayOutcome outcome) {
    return outcome == PlayOutcome::Refused || outcome == PlayOutcome::OutOfRange || outcome == PlayOutcome::Failed
               ? 0
               : 1;
}

void CloseMidiDevice() {
    if (g_midi != nullptr && g_midi->IsOpen()) g_midi->Close();
}

bool IsPlayerInTheWorld() { return g_player != nullptr && g_worldEntered; }

bool IsInSpecialCombatArea() {
    const int facet = GetCurrentFacet();
    if (facet == kSpecialAreaFacet) return true;
    if (facet != kSpecialAreaPartFacet || g_player == nullptr) return false;
    const int x = g_player->x;
    const int y = g_player->y;
    return (x >= 0 && x < 280 && y >= 0 && y < 712) || (x >= 263 && x < 460 && y >= 623 && y < 1176);
}

uint16_t ChooseCombatTrack() {
    if (IsInSpecialCombatArea()) return kSpecialAreaTrack;
    if (GetCurrentFacet() == kFacetFive) return kFacetFiveTrack;
    return static_cast<uint16_t>(kCombatFirst + RandomBelow(3));
}

PlayOutcome PlayMusicSteps(int track, int notify, int force) {
    // 1. Nothing once the program has begun to exit.
    if (g_shutDown || IsExiting()) return PlayOutcome::Refused;
    // 2. The ten-second guard, on the clock's unsigned difference so that a wrap does not break it.
    const uint32_t now = g_timeSource();
    if (IsMusicPlaying() && force == 0 && ElapsedTicks(now, g_music.lastStartTime) < kMusicGuardMs)
        return PlayOutcome::Guarded;
    // 3.-4. Range, switch, the same piece.
    if ((track < 0 || track >= kMusicTrackCount) && track != kNoMusicTrack) return PlayOutcome::OutOfRange;
    if (!g_music.enabled || track == g_music.currentTrack) return PlayOutcome::Nothing;
    // 5. Whatever plays stops.
    AcquireSoundLock();
    StopMusic();
    if (track == kNoMusicTrack) {
        ReleaseSoundLock();
        return PlayOutcome::Nothing;
    }
    // 6.-7. Digital first, else the MIDI file; track 0 outside level 2 is a piece 0..8 by the clock.
    int result = 0;
    if (g_digital != nullptr && g_digital->StartTrack(track)) {
        SetMusicVolume(MusicVol);
        result = 1;
    } else {
        if (track == 0 && g_requests.TopLevel() != kMusicLevelOverride)
            track = static_cast<int>(Platform::UnixTime() % kRegularTracks);
        result = PlayMidiFile(TrackNames()[static_cast<size_t>(track)], notify);
    }
    ReleaseSoundLock();
    // 8. The configured volume the first time; the piece and its start time.
    if (result != 1) return PlayOutcome::Failed;
    if (!g_music.volumeApplied) {
        SetMusicVolume(MusicVol);
        g_music.volumeApplied = true;
    }
    g_music.currentTrack = static_cast<int16_t>(track);
    g_music.lastStartTime = now;
    return PlayOutcome::Played;
}

// The rotation's next track, kept inside the range of the place the player is in: a value left over from
// another range (leaving war mode at 39, say) starts that range again.
uint16_t NextAutoTrack(uint16_t track) {
    const int next = track + 1;
    if (!IsPlayerInTheWorld()) return static_cast<uint16_t>(next >= kMusicTrackCount ? 0 : next);
    if (IsPlayerInWarMode() && CombatMusic)
        return static_cast<uint16_t>(next >= kCombatFirst && next <= kCombatLast ? next : kCombatFirst);
    return static_cast<uint16_t>(next >= 0 && next < kRegularTracks ? next : 0);
}

void PostMidiNotification() {
    Platform::Message message;
    message.kind = Platform::MessageKind::MidiNotify;
    Platform::PostMessage(message);
}

std::string FindSoundFont() {
    const std::string clientPath = MakeDataFilePath(kMusicSoundFontName);
    if (PathResolver::Exists(clientPath)) return PathResolver::Resolve(clientPath);
    return Platform::FindSystemSoundFont();
}

// What went wrong with a MIDI piece or the sound font, each said once per run: the piece's name is in the
// text, so a file that fails at every rotation is one line, and a missing font one line for all pieces.
std::set<std::string> g_reportedMusicFailures;

void ReportMusicFailureOnce(const std::string& failure) {
    if (failure.empty() || !g_reportedMusicFailures.insert(failure).second) return;
    LogWarning("%s.", failure.c_str());
}

// A piece that opened but is cut short, named once per run with the file's path.
void ReportMusicDamageOnce(const std::string& nativePath, const std::string& damage) {
    if (damage.empty() || !g_reportedMusicFailures.insert(nativePath + "\n" + damage).second) return;
    LogDamagedFile("MIDI piece", nativePath, damage);
}

/// A MIDI piece found in neither of its places, each named by its full path.
std::string MissingPieceText(const std::string& name) {
    const std::string relative = "music\\" + name;
    std::string text = "\"" + FullPathOf(MakeDataFilePath(relative.c_str())) + "\" is missing";
    if (const char* onMedium = MakeInstCDFilePath(relative.c_str()))
        text += ", and so is \"" + FullPathOf(onMedium) + "\"";
    return text;
}

bool CanOpenForReading(const char* path) {
    if (path == nullptr) return false;
    std::FILE* file = PathResolver::OpenFile(path, "rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

void ResetState() {
    g_music = MusicState{};
    g_music.enabled = Music;
    g_music.volume = std::clamp(MusicVol, 0, 255);
    g_requests.Reset();
    g_shutDown = false;
    g_reportedMusicFailures.clear();
}

}  // namespace

const MusicState& GetMusicState() { return g_music; }
MusicRequestStack& GetMusicRequestStack() { return g_requests; }

const char* MusicTrackName(int track) {
    if (track < 0 || track >= kMusicTrackCount) return nullptr;
    return TrackNames()[static_cast<size_t>(track)].c_str();
}

void InitMidiMusic() {
    ResetState();
    SeedStdRandom(static_cast<uint32_t>(Platform::UnixTime()));
    g_midi = Platform::CreateSynthMidiPlayer(GetAudioDevice(), FindSoundFont());
    if (g_midi != nullptr) {
        g_midi->SetNotify(PostMidiNotification);
        g_music.savedMidiVolume = g_midi->GetVolume();
    }
    CreateMusicManager(GetAudioDevice());
    g_digital = GetMusicManager();
}

void ShutdownMusic() {
    g_shutDown = true;
    g_digital = nullptr;
    DestroyMusicManager();
    if (g_midi != nullptr) {
        // The notification of a piece closed now has nowhere to go.
        g_midi->SetNotify(nullptr);
        CloseMidiDevice();
        if (g_music.savedMidiVolume >= 0) g_midi->SetVolume(static_cast<uint32_t>(g_music.savedMidiVolume));
        g_midi.reset();
    }
}

int PlayMusic(int track, int notify, int force) { return ResultOf(PlayMusicSteps(track, notify, force)); }

void PlayMusicTrack(int track) { PlayMusic(track, 1, 0); }

void StopMusic() {
    if (g_digital != nullptr) g_digital->StopAll();
    CloseMidiDevice();
    g_music.currentTrack = -1;
}

void EnableMusic(bool on) {
    g_music.enabled = on;
    if (on) return;
    CloseMidiDevice();
    if (g_digital != nullptr) g_digital->StopAll();
    // Nothing plays now. Switching on again starts nothing by itself, but the next request must play, also
    // for the piece that was stopped: neither the control nor the request stack may think it still sounds.
    g_music.currentTrack = -1;
    g_requests.ForgetApplied();
}

bool IsMusicOn() { return g_music.enabled; }

void SetMusicVolume(int32_t volume) {
    g_music.volume = volume;
    const int32_t applied = std::clamp(volume - g_music.fadeOffset, 0, 255);
    const auto half = static_cast<uint32_t>(applied) * 256u;
    if (g_midi != nullptr) g_midi->SetVolume(half | (half << 16));
    if (g_digital != nullptr) g_digital->SetVolume(applied);
}

bool IsMusicPlaying() {
    if (g_digital != nullptr && g_digital->IsPlaying()) return true;
    return g_midi != nullptr && g_midi->IsPlaying();
}

void OnMciNotify() {
    // 1. A level-2 piece holds the music; nothing follows during exit.
    if (g_requests.TopLevel() == kMusicLevelOverride || g_shutDown || IsExiting()) return;
    // 2. The next piece of the rotation; a refusal or a failure tries the same track next time.
    const PlayOutcome outcome = PlayMusicSteps(g_music.nextAutoTrack, 0, 0);
    if (outcome == PlayOutcome::OutOfRange || outcome == PlayOutcome::Failed || outcome == PlayOutcome::Refused)
        return;
    // 3. The rotation moves on.
    g_music.nextAutoTrack = NextAutoTrack(g_music.nextAutoTrack);
}

void UpdateMusicFade() {
    CheckWarMusic();
    if (!g_music.fading) {
        SetMusicVolume(g_music.volume);
        return;
    }
    g_music.fadeOffset += kMusicFadeStep;
    if (g_music.volume - g_music.fadeOffset < 0 || !IsMusicPlaying()) {
        // The music underneath has faded away: the waiting MIDI file starts at the full volume.
        g_music.fadeOffset = 0;
        SetMusicVolume(g_music.volume);
        g_music.fading = false;
        if (g_digital != nullptr) g_digital->StopAll();
        CloseMidiDevice();
        g_music.currentTrack = -1;
        const std::string file = g_music.pendingFile;
        g_music.pendingFile.clear();
        PlayMidiFile(file, 1);
        return;
    }
    SetMusicVolume(g_music.volume);
}

void CheckWarMusic() {
    // 1. About every 36 world ticks.
    if (--g_music.warCheckCountdown > 0) return;
    g_music.warCheckCountdown = kWarCheckTicks;
    // 2.-3. A level-2 piece that has ended gives the music underneath back.
    if (!g_music.enabled) return;
    if (!IsMusicPlaying() && g_requests.TopLevel() == kMusicLevelOverride) g_requests.PopTop();
    // 4.-5. Combat music follows war mode.
    if (!IsPlayerInTheWorld()) return;
    const bool inWar = IsPlayerInWarMode();
    if (g_requests.HasLevel(kMusicLevelCombat)) {
        if (!inWar) {
            g_requests.Erase(kMusicLevelCombat);
            g_requests.Apply();
        }
    } else if (inWar && CombatMusic) {
        g_requests.Set(kMusicLevelCombat, ChooseCombatTrack());
    }
}

void SetMusicRequest(int32_t track, int32_t status) {
    const auto request = static_cast<uint16_t>(track);
    if (status == 0) {
        g_requests.Set(kMusicLevelRegular, request);
    } else if (status == 1 && request == kNoMusicTrack) {
        if (g_requests.HasLevel(kMusicLevelOverride)) {
            g_requests.Erase(kMusicLevelOverride);
            g_requests.Apply();
        } else {
            g_requests.Set(kMusicLevelRegular, kNoMusicTrack);
        }
    } else if (status == 1) {
        // The piece on top again: stopped first, so that it starts from its beginning.
        if (request == g_requests.TopTrack()) g_requests.Push(kMusicLevelOverride, kNoMusicTrack);
        g_requests.Push(kMusicLevelOverride, request);
    }
}

void ForgetMusicRequests() { g_requests.Reset(); }

void ServiceMidiMusic() {
    if (g_midi != nullptr) g_midi->Service();
}

std::string ResolveMidiPath(const std::string& name) {
    const std::string relative = "music\\" + name;
    const char* inData = MakeDataFilePath(relative.c_str());
    if (CanOpenForReading(inData)) return inData;
    const char* onMedium = MakeInstCDFilePath(relative.c_str());
    if (CanOpenForReading(onMedium)) return onMedium;
    return {};
}

int OpenMidiDevice(const std::string& name, bool failIfOpen) {
    if (g_midi == nullptr) return kMciErrorNoFile;
    if (g_midi->IsOpen()) {
        if (failIfOpen) return kMciErrorDeviceOpen;
        g_midi->Close();
    }
    const std::string path = ResolveMidiPath(name);
    if (path.empty()) {
        ReportMusicFailureOnce(MissingPieceText(name));
        return kMciErrorNoFile;
    }
    const std::string nativePath = PathResolver::Resolve(path);
    if (!g_midi->Open(nativePath)) {
        ReportMusicFailureOnce(g_midi->Failure());
        return kMciErrorNoFile;
    }
    ReportMusicDamageOnce(nativePath, g_midi->Damage());
    return 0;
}

int PlayMidiFile(const std::string& name, int notify) {
    // 1. Music off: done; no name: failed.
    if (!g_music.enabled) return 1;
    if (name.empty()) return 0;
    // 2. Music still sounding (a digital track fading out) or a fade under way: the file waits.
    if (IsMusicPlaying() || g_music.fading) {
        g_music.fading = true;
        g_music.pendingFile = name;
        return 1;
    }
    // 3.-5. Open and play; the player notifies when the piece ends, whatever notify says.
    if (OpenMidiDevice(name, notify == 0) != 0) return 0;
    if (!g_midi->Play()) {
        ReportMusicFailureOnce(g_midi->Failure());
        g_midi->Close();
        return 0;
    }
    return 1;
}

namespace MusicControlTesting {

void Install(DigitalMusic* digital, std::unique_ptr<Platform::MidiPlayer> player) {
    ResetState();
    g_digital = digital;
    g_midi = std::move(player);
}

void Uninstall() {
    if (g_midi != nullptr) g_midi->SetNotify(nullptr);
    g_midi.reset();
    g_digital = nullptr;
    g_requests.Reset();
}

Platform::MidiPlayer* Player() { return g_midi.get(); }

void SetNextAutoTrack(uint16_t track) { g_music.nextAutoTrack = track; }

}  // namespace MusicControlTesting
