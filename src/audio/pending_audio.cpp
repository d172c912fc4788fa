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
namespace {
bool g_moviePlayingForTests = false;
}
bool IsMoviePlaying() { return g_moviePlayingForTests; }
namespace PendingAudioTesting {
void SetMoviePlaying(bool playing) { g_moviePlayingForTests = playing; }
}  // namespace PendingAudioTesting
bool IsMusicOn() { return false; }
bool IsSoundOn() { return false; }
void PlayMusicTrack(int) {}
void CreateMovieGump(const char*, int, int) {}
void CreateIntroMovieGump(int, int) {}
void EnableMusic(bool) {}
void EnableSound(bool) {}
