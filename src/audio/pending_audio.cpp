// Pending: empty bodies for audio and video.
#include "audio/pending_audio.h"

void CloseMovie() {}
namespace {
bool g_moviePlayingForTests = false;
}
bool IsMoviePlaying() { return g_moviePlayingForTests; }
namespace PendingAudioTesting {
void SetMoviePlaying(bool playing) { g_moviePlayingForTests = playing; }
}  // namespace PendingAudioTesting
void CreateMovieGump(const char*, int, int) {}
void CreateIntroMovieGump(int, int) {}
