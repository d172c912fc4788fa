// The movie player: the one open movie, its frames copied into the back buffer, and whether one plays.
#pragma once

#include <cstdint>

namespace Platform {
class AudioDevice;
}

/// Answers of `OpenMovie`.
inline constexpr int kMovieOpened = 0;
inline constexpr int kMovieRefused = -1;     ///< no sound system given, or a movie already open
inline constexpr int kMovieOpenFailed = -2;  ///< the file is not a movie the backend plays
inline constexpr int kMovieOpenThrew = -4;   ///< the backend failed with an exception
/// Answers of `DrawMovieFrame`.
inline constexpr int kMovieFrameNone = 0;
inline constexpr int kMovieFrameDrawn = 1;
inline constexpr int kMovieFrameFinished = 3;

// One movie at a time, on the main thread. The backend (audio/movie_backend.h) decodes and paces it.

bool IsMoviePlaying();
/// Hands the audio device to the movie backend; opening needs this first.
void SetMovieSoundSystem(Platform::AudioDevice* device);
int OpenMovie(const char* path, int width, int height, bool doubled, bool direct);
/// Copies the movie's current frame into a 16-bit buffer (`pitch` bytes a row, `rows` rows) at (x, y),
/// taking the next frame first when it is due.
int DrawMovieFrame(uint16_t* destination, int pitch, int rows, int x, int y);
/// The open movie's current frame number; 0 without one.
uint32_t GetMovieFrameNumber();
void CloseMovie();

/// The flags every frame copy of the open movie uses. Serves tests: the player hands them on itself.
uint32_t GetMovieCopyFlags();

namespace MoviePlayerTesting {
/// Closes any movie and forgets the sound system, as at program start.
void Reset();
}  // namespace MoviePlayerTesting
