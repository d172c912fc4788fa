// The movie player: the one open movie, its frames copied into the back buffer, and whether one plays.
#include "audio/movie_player.h"

#include "audio/movie_backend.h"
#include "render/back_buffer.h"

namespace {

// Holds the one open movie and passes its frames from the backend to the caller's pixels, with all
// state in g_movie. The order is SetMovieSoundSystem, OpenMovie, DrawMovieFrame once per pass,
// then CloseMovie. A finished movie stays open and counts as playing until it is closed.
struct MoviePlayerState {
    BinkMovie* handle = nullptr;
    bool playing = false;
    bool soundSystemSet = false;
    bool finished = false;
    bool doubled = false;
    bool frameDue = false;
    uint32_t copyFlags = 0;
};
MoviePlayerState g_movie;

}  // namespace

bool IsMoviePlaying() { return g_movie.playing; }

void SetMovieSoundSystem(Platform::AudioDevice* device) {
    GetMovieBackend().BinkSetSoundSystem(device);
    g_movie.soundSystemSet = true;
}

int OpenMovie(const char* path, int width, int height, bool doubled, bool /*direct*/) {
    if (!g_movie.soundSystemSet || g_movie.handle != nullptr) return kMovieRefused;
    BinkMovie* handle = nullptr;
    try {
        handle = GetMovieBackend().BinkOpen(BinkOpenRequest{path, 0, width, height, doubled});
    } catch (...) {
        g_movie.handle = nullptr;
        g_movie.playing = false;
        g_movie.finished = true;
        return kMovieOpenThrew;
    }
    // A null handle leaves the state as it was, so another open may follow at once.
    if (handle == nullptr) return kMovieOpenFailed;
    g_movie.handle = handle;
    g_movie.playing = true;
    g_movie.frameDue = true;  // the first frame is taken without waiting
    g_movie.finished = false;
    g_movie.doubled = doubled;
    // Worked out once per movie: doubled on a 565 display gives 0xC000000A.
    g_movie.copyFlags = (doubled ? kBinkCopyAll | kBinkCopyDoubled : kBinkCopyAll) |
                        (IsDisplay565() ? kBinkSurface565 : kBinkSurface555);
    return kMovieOpened;
}

int DrawMovieFrame(uint16_t* destination, int pitch, int rows, int x, int y) {
    // 1.
    if (g_movie.handle == nullptr) return kMovieFrameNone;
    if (g_movie.finished) return kMovieFrameFinished;
    MovieBackend& backend = GetMovieBackend();
    BinkMovie* movie = g_movie.handle;
    // 2. The next frame when it is due.
    if (!g_movie.frameDue) g_movie.frameDue = backend.BinkWait(movie) == 0;
    // frameDue stays set until BinkNextFrame below, so a frame is taken and passed exactly once
    // however often it is copied.
    if (g_movie.frameDue) backend.BinkDoFrame(movie);
    // 3. The current frame, again until the next is due.
    backend.BinkCopyToBuffer(movie, destination, pitch, rows, x, y, g_movie.copyFlags);
    // 4.
    if (g_movie.frameDue) {
        backend.BinkNextFrame(movie);
        g_movie.frameDue = false;
    }
    // 5. The last frame ends the movie.
    if (movie->FrameNum + 1 == movie->Frames || movie->Frames == 0) {
        // Latched, so later draws answer finished without calling the backend. A movie with no
        // frames ends here too.
        g_movie.finished = true;
        return kMovieFrameFinished;
    }
    return kMovieFrameDrawn;
}

uint32_t GetMovieFrameNumber() { return g_movie.handle != nullptr ? g_movie.handle->FrameNum : 0; }

void CloseMovie() {
    if (g_movie.handle == nullptr) return;
    BinkMovie* handle = g_movie.handle;
    // Cleared before BinkClose frees the movie, so g_movie never keeps a dangling pointer.
    // soundSystemSet stays, and the next movie can open without a new device call.
    g_movie.handle = nullptr;
    g_movie.playing = false;
    GetMovieBackend().BinkClose(handle);
}

uint32_t GetMovieCopyFlags() { return g_movie.copyFlags; }

namespace MoviePlayerTesting {
void Reset() {
    // Must come first: overwriting the state would lose the handle and leak the movie.
    CloseMovie();
    g_movie = MoviePlayerState{};
}
}  // namespace MoviePlayerTesting
