// Pending: calls into audio and video that are not built yet (empty bodies).
#pragma once

#include <cstdint>

void ShutdownMusic();
void InitMidiMusic();
void CloseMovie();
void UpdateMusicFade();
bool IsMoviePlaying();
bool IsMusicOn();
void PlayMusicTrack(int track);
/// `SetMusicRequest`: the server asks for a music track (0xFFFF: stop) in a mode (0-15).
void SetMusicRequest(int32_t track, int32_t mode);
/// `PlayMusic` (track, two flags).
void PlayMusic(int track, int first, int second);
void CreateMovieGump(const char* fileName, int mode, int flag);  // CGumpBinkMovie
/// The intro movie with its subtitles (`CGumpBinkIntroMovie`).
void CreateIntroMovieGump(int mode, int flag);
/// Switch music on or off (sound effects: audio/sound_effects.h).
void EnableMusic(bool on);
/// The music volume, 0-255.
void SetMusicVolume(int32_t volume);

/// No movie plays until the movie player is built; tests stand a playing one in to run the frame's
/// movie branch.
namespace PendingAudioTesting {
void SetMoviePlaying(bool playing);
}

// ---- What the world asks of audio and is not wired yet: claimed into the world's boundary table at
// start-up (frame/boundary_wiring.cpp). ----

class CMobile;
/// A world sound (footsteps, steps): at a mobile's position, or without position for a null mobile.
void PlaySoundAtMobile(int32_t sound, const CMobile* at);
