// A stand-in movie backend for tests.
#include "support/fake_movie_backend.h"

#include <algorithm>

namespace TestSupport {
namespace {

// Gives movie code a backend that decodes nothing: `BinkOpen` hands out a `FakeMovie`, copying
// paints it in one colour, and `BinkClose` deletes it. Handles are cast back unchecked, so they
// must come from this backend and be closed once.
struct FakeMovie final : BinkMovie {
    int32_t width = 0;
    int32_t height = 0;
};

}  // namespace

BinkMovie* FakeMovieBackend::BinkOpen(const BinkOpenRequest& request) {
    // Recorded before the outcome is chosen, so failed and throwing opens count too.
    opens.push_back(request);
    openedPaths.emplace_back(request.path != nullptr ? request.path : "");
    if (openResult == OpenResult::Throws) throw std::runtime_error("movie library failure");
    if (openResult == OpenResult::Fails) return nullptr;
    auto* movie = new FakeMovie;
    movie->Frames = frames;
    const int scale = request.doubled ? 2 : 1;
    // A set copy size is taken as it is, without doubling.
    movie->width = copyWidth > 0 ? copyWidth : request.width * scale;
    movie->height = copyHeight > 0 ? copyHeight : request.height * scale;
    ++openMovies;
    return movie;
}

int FakeMovieBackend::BinkCopyToBuffer(BinkMovie* handle, uint16_t* destination, int pitch, int rows, int x,
                                       int y, uint32_t flags) {
    copyFlags.push_back(flags);
    const auto* movie = static_cast<FakeMovie*>(handle);
    // The pitch is in bytes, two per pixel.
    const int width = pitch / 2;
    // Clipped to the buffer: y = -2 with height 10 fills rows 0 to 7.
    for (int row = std::max(0, y); row < std::min(rows, y + movie->height); ++row)
        for (int col = std::max(0, x); col < std::min(width, x + movie->width); ++col)
            destination[static_cast<size_t>(row) * width + col] = pixel;
    return 0;
}

void FakeMovieBackend::BinkClose(BinkMovie* movie) {
    ++closes;
    --openMovies;
    delete static_cast<FakeMovie*>(movie);
}

}  // namespace TestSupport
