// A stand-in movie backend for tests: movies of a set frame count whose every frame is due at once, with
// each call recorded.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/movie_backend.h"

namespace TestSupport {

/// Put in with `SetMovieBackend(&fake)` (and taken out with `SetMovieBackend(nullptr)`). Each movie fills
/// what it copies with `pixel`, bounded like the real backend.
class FakeMovieBackend final : public MovieBackend {
public:
    enum class OpenResult { Opens, Fails, Throws };

    void BinkSetSoundSystem(Platform::AudioDevice* device) override { soundSystemCalls.push_back(device); }
    BinkMovie* BinkOpen(const BinkOpenRequest& request) override;
    int BinkWait(BinkMovie*) override { return frameDue ? 0 : 1; }
    int BinkDoFrame(BinkMovie*) override {
        ++doFrameCalls;
        return 0;
    }
    int BinkCopyToBuffer(BinkMovie* movie, uint16_t* destination, int pitch, int rows, int x, int y,
                         uint32_t flags) override;
    void BinkNextFrame(BinkMovie* movie) override { ++movie->FrameNum; }
    void BinkClose(BinkMovie* movie) override;

    OpenResult openResult = OpenResult::Opens;
    uint32_t frames = 200;
    bool frameDue = true;
    uint16_t pixel = 0x7C00;
    int32_t copyWidth = 0;  ///< the copied area; 0 takes the opened size
    int32_t copyHeight = 0;
    std::vector<Platform::AudioDevice*> soundSystemCalls;
    std::vector<BinkOpenRequest> opens;
    std::vector<std::string> openedPaths;
    std::vector<uint32_t> copyFlags;
    int doFrameCalls = 0;
    int closes = 0;
    int openMovies = 0;
    BinkOpenRequest lastRequest;
};

}  // namespace TestSupport
