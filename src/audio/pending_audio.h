// Pending: calls into audio and video that are not built yet (empty bodies).
#pragma once

#include <cstdint>

void CloseMovie();
bool IsMoviePlaying();
void CreateMovieGump(const char* fileName, int mode, int flag);  // CGumpBinkMovie
/// The intro movie with its subtitles (`CGumpBinkIntroMovie`).
void CreateIntroMovieGump(int mode, int flag);

/// No movie plays until the movie player is built; tests stand a playing one in to run the frame's
/// movie branch.
namespace PendingAudioTesting {
void SetMoviePlaying(bool playing);
}
