// Pending: calls into audio and video that are not built yet (empty bodies).
#pragma once

void InitSoundState();
void ShutdownSound();
void ShutdownMusic();
void InitDirectSound();
void InitMidiMusic();
void CloseMovie();
void UpdateSounds();
void UpdateMusicFade();
bool IsMoviePlaying();
bool IsMusicOn();
bool IsSoundOn();
void PlayMusicTrack(int track);
void CreateMovieGump(const char* fileName, int mode, int flag);  // CGumpBinkMovie
/// The intro movie with its subtitles (`CGumpBinkIntroMovie`).
void CreateIntroMovieGump(int mode, int flag);
/// Switch music and sound effects on or off.
void EnableMusic(bool on);
void EnableSound(bool on);

/// No movie plays until the movie player is built; tests stand a playing one in to run the frame's
/// movie branch.
namespace PendingAudioTesting {
void SetMoviePlaying(bool playing);
}
