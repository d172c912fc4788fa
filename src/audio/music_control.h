// Music control: one piece at a time by track id (0-102), tried as digital music first and as MIDI after;
// the ten-second guard, the volume and its fade before a waiting MIDI file, the on/off switch, the MIDI
// rotation that follows a finished piece, the server's requests and the combat-music check.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/midi_player.h"

class DigitalMusic;
class MusicRequestStack;

inline constexpr int kMusicTrackCount = 103;
/// A new piece never cuts one that started less than this long ago, unless forced.
inline constexpr uint32_t kMusicGuardMs = 10000;
/// World ticks between combat-music checks.
inline constexpr int32_t kWarCheckTicks = 36;
/// The applied volume falls by this much per world tick while a MIDI file waits for the fade.
inline constexpr int32_t kMusicFadeStep = 10;
/// The sound font looked for in the data folder before the system's.
inline constexpr const char* kMusicSoundFontName = "music\\soundfont.sf2";

/// The music state (program lifetime, main thread only).
struct MusicState {
    int16_t currentTrack = -1;
    bool enabled = true;
    int32_t volume = 255;
    int32_t fadeOffset = 0;
    bool fading = false;
    std::string pendingFile;
    uint32_t lastStartTime = 0;
    uint16_t nextAutoTrack = 0;
    int64_t savedMidiVolume = -1;
    bool volumeApplied = false;
    int32_t warCheckCountdown = kWarCheckTicks;
};
/// The state and the request stack. Serves tests: the control keeps both to itself.
const MusicState& GetMusicState();
MusicRequestStack& GetMusicRequestStack();

/// The MIDI file of a track id (relative to the music folder); null outside 0..102.
const char* MusicTrackName(int track);

/// Start-up, after the sound output: settings, the MIDI player, the digital music manager.
void InitMidiMusic();
/// Exit: the manager goes, the MIDI player closes, the MIDI volume read at start-up comes back.
void ShutdownMusic();
/// Plays a track (0xFFFF: none). 1 when done or nothing to do, 0 when refused or failed.
int PlayMusic(int track, int notify, int force);
/// `PlayMusic`(track, 1, 0): the front end's slot.
void PlayMusicTrack(int track);
void StopMusic();
void EnableMusic(bool on);
bool IsMusicOn();
void SetMusicVolume(int32_t volume);
bool IsMusicPlaying();
/// A MIDI piece ended or was closed while playing: the rotation's next track. From the window
/// procedure's MIDI notification message.
void OnMciNotify();
/// Every world tick: the combat-music check and the fade before a waiting MIDI file.
void UpdateMusicFade();
void CheckWarMusic();
/// The server's music packet: track (0xFFFF none) and status (the value's high four bits).
void SetMusicRequest(int32_t track, int32_t status);
/// The world session ended: what it asked for is forgotten, so that the next session's first request
/// plays even when it names the track the last one applied.
void ForgetMusicRequests();
/// Renders MIDI into its ring; called with the sound channels' refill.
void ServiceMidiMusic();

/// "music\" and the name under the data folder, else under the install medium, when it can be opened
/// for reading; else empty.
std::string ResolveMidiPath(const std::string& name);
/// 0 when the file opened; -1 when one is open and `failIfOpen`; another non-zero value on error.
int OpenMidiDevice(const std::string& name, bool failIfOpen);
int PlayMidiFile(const std::string& name, int notify);

// Serves tests: they play music without the program's MIDI player or digital manager.
namespace MusicControlTesting {
/// Puts the state back to its start with these in place of the program's player and manager (either
/// may be null), without opening anything.
void Install(DigitalMusic* digital, std::unique_ptr<Platform::MidiPlayer> player);
/// Drops what `Install` put in place.
void Uninstall();
Platform::MidiPlayer* Player();
/// The track the next MIDI notification plays.
void SetNextAutoTrack(uint16_t track);
}  // namespace MusicControlTesting
