// Pending: empty bodies for audio and video.
#include "audio/pending_audio.h"

#include "base/pending_calls.h"

// Placeholder bodies for audio and video calls: most do nothing, the music request and play calls
// pass their arguments to ReportPendingCall, and the two queries answer false unless a test sets
// the movie flag.
void ShutdownMusic() {}
void InitMidiMusic() {}
void CloseMovie() {}
void UpdateMusicFade() {}
namespace {
// Keeps its value until SetMoviePlaying changes it, so a test that sets it must clear it again.
bool g_moviePlayingForTests = false;
}
bool IsMoviePlaying() { return g_moviePlayingForTests; }
namespace PendingAudioTesting {
void SetMoviePlaying(bool playing) { g_moviePlayingForTests = playing; }
}  // namespace PendingAudioTesting
bool IsMusicOn() { return false; }
void PlayMusicTrack(int) {}
void SetMusicRequest(int32_t track, int32_t mode) { ReportPendingCall("SetMusicRequest", {track, mode}); }
void PlayMusic(int track, int first, int second) { ReportPendingCall("PlayMusic", {track, first, second}); }
void CreateMovieGump(const char*, int, int) {}
void CreateIntroMovieGump(int, int) {}
void EnableMusic(bool) {}
void SetMusicVolume(int32_t) {}

void PlaySoundAtMobile(int32_t, const CMobile*) {}
