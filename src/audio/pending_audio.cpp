// Pending: empty bodies for audio and video.
#include "audio/pending_audio.h"

void InitSoundState() {}
void ShutdownSound() {}
void ShutdownMusic() {}
void InitDirectSound() {}
void InitMidiMusic() {}
void CloseMovie() {}
void UpdateSounds() {}
void UpdateMusicFade() {}
bool IsMoviePlaying() { return false; }
bool IsMusicOn() { return false; }
bool IsSoundOn() { return false; }
void PlayMusicTrack(int) {}
void CreateMovieGump(const char*, int, int) {}
void EnableMusic(bool) {}
void EnableSound(bool) {}
