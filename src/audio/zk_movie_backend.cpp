// The client's movie backend: plays Zk movies on a decode thread of the Zk player, which publishes every
// presented frame for the main thread to copy into the back buffer.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "audio/movie_backend.h"
#include "audio/zk_frame_decoder.h"
#include "audio/zk_player.h"
#include "base/files/file_damage.h"
#include "base/files/path_resolver.h"
#include "render/back_buffer.h"

namespace {

// The first frame is waited for at most this long, so the first draw shows a picture.
constexpr int kFirstFrameWaitMs = 1000;
constexpr int kFirstFrameSleepMs = 2;

// One open movie. The decode thread writes `published` under the mutex in the frame callback; the main
// thread takes it into `current` when it is due.
struct ZkBinkMovie final : BinkMovie {
    Zk::ZkMovieDescriptor descriptor;
    ZkSurface destination;
    std::mutex mutex;
    std::vector<uint16_t> published;
    uint64_t publishedCount = 0;
    uint32_t publishedIndex = 0;
    std::vector<uint16_t> current;
    uint64_t takenCount = 0;
    uint32_t currentIndex = 0;
    int width = 0;
    int height = 0;
};

int Publish(ZkBinkMovie& movie) {
    std::lock_guard<std::mutex> lock(movie.mutex);
    const ZkSurface& surface = movie.destination;
    for (int row = 0; row < movie.height; ++row)
        std::memcpy(movie.published.data() + static_cast<size_t>(row) * static_cast<size_t>(movie.width),
                    surface.Row(row), static_cast<size_t>(movie.width) * 2);
    movie.publishedIndex = movie.descriptor.framesShown.load();
    ++movie.publishedCount;
    return 0;
}

bool PlaybackOver(const ZkBinkMovie& movie) { return movie.descriptor.state.load() >= Zk::kStateEnded; }

// Movies cut short, each named once per run for each way it was cut (the intro may be played again).
std::set<std::string> g_reportedCutMovies;

/// A movie cut short still plays, up to where its file ends.
void ReportCutMovie(const char* path, const std::string& cut) {
    const std::string nativePath = PathResolver::Resolve(path);
    if (!g_reportedCutMovies.insert(nativePath + "\n" + cut).second) return;
    LogDamagedFile("movie", nativePath, cut + ", so the movie ends early");
}

class ZkMovieBackend final : public MovieBackend {
public:
    void BinkSetSoundSystem(Platform::AudioDevice* device) override { device_ = device; }

    BinkMovie* BinkOpen(const BinkOpenRequest& request) override {
        std::string cut;
        const int32_t frames = Zk::ZkCountVideoFrames(request.path, &cut);
        if (frames < 0) return nullptr;
        if (!cut.empty()) ReportCutMovie(request.path, cut);
        auto movie = std::make_unique<ZkBinkMovie>();
        const int scale = request.doubled ? 2 : 1;
        movie->width = std::max(1, request.width * scale);
        movie->height = std::max(1, request.height * scale);
        const ZkPixelFormat format = IsDisplay565() ? ZkPixelFormat::Rgb565() : ZkPixelFormat::Rgb555();
        if (!movie->destination.Create(movie->width, movie->height, format)) return nullptr;
        const size_t pixels = static_cast<size_t>(movie->width) * static_cast<size_t>(movie->height);
        movie->published.assign(pixels, 0);
        movie->current.assign(pixels, 0);
        movie->Frames = static_cast<uint32_t>(frames);
        Zk::ZkMovieDescriptor& d = movie->descriptor;
        d.flags = Zk::kFlagDecodeThread | Zk::kFlagFrameCallback | Zk::kFlagPlayAudio;
        if (request.doubled) d.flags |= kZkFlagDoubleWidth | kZkFlagRowsTwice;
        d.destination = &movie->destination;
        d.audioDevice = device_;
        ZkBinkMovie* raw = movie.get();
        d.frameCallback = [raw](Zk::ZkMovieDescriptor&) { return Publish(*raw); };
        if (!Zk::ZkCreatePlayer(request.path, nullptr, d)) return nullptr;
        if (Zk::ZkPlay(d) < 0) {
            Zk::ZkDestroyPlayer(d);
            return nullptr;
        }
        return movie.release();
    }

    int BinkWait(BinkMovie* handle) override {
        ZkBinkMovie& movie = static_cast<ZkBinkMovie&>(*handle);
        std::lock_guard<std::mutex> lock(movie.mutex);
        // Due: a newer frame was published, or the playback is over (the last step then ends the movie).
        return movie.publishedCount > movie.takenCount || PlaybackOver(movie) ? 0 : 1;
    }

    int BinkDoFrame(BinkMovie* handle) override {
        ZkBinkMovie& movie = static_cast<ZkBinkMovie&>(*handle);
        WaitForFirstFrame(movie);
        std::lock_guard<std::mutex> lock(movie.mutex);
        if (movie.publishedCount > movie.takenCount) {
            movie.current = movie.published;
            movie.currentIndex = movie.publishedIndex;
            movie.takenCount = movie.publishedCount;
        }
        return 0;
    }

    int BinkCopyToBuffer(BinkMovie* handle, uint16_t* destination, int pitch, int rows, int x, int y,
                         uint32_t /*flags*/) override {
        ZkBinkMovie& movie = static_cast<ZkBinkMovie&>(*handle);
        if (destination == nullptr || pitch <= 0 || rows <= 0) return -1;
        const int destinationWidth = pitch / 2;
        // Only what lies inside the destination's rows and pitch is copied.
        const int left = std::max(0, x);
        const int right = std::min(destinationWidth, x + movie.width);
        const int top = std::max(0, y);
        const int bottom = std::min(rows, y + movie.height);
        for (int row = top; row < bottom; ++row) {
            const uint16_t* source =
                movie.current.data() + static_cast<size_t>(row - y) * movie.width + (left - x);
            uint16_t* target = destination + static_cast<size_t>(row) * destinationWidth + left;
            if (right > left) std::memcpy(target, source, static_cast<size_t>(right - left) * 2);
        }
        return 0;
    }

    void BinkNextFrame(BinkMovie* handle) override {
        ZkBinkMovie& movie = static_cast<ZkBinkMovie&>(*handle);
        std::lock_guard<std::mutex> lock(movie.mutex);
        const uint32_t last = movie.Frames > 0 ? movie.Frames - 1 : 0;
        const bool nothingNewer = movie.publishedCount == movie.takenCount;
        if (PlaybackOver(movie) && nothingNewer)
            movie.FrameNum = last;
        else
            movie.FrameNum = std::min(last, std::max(movie.FrameNum + 1, movie.currentIndex + 1));
    }

    void BinkClose(BinkMovie* handle) override {
        ZkBinkMovie* movie = static_cast<ZkBinkMovie*>(handle);
        Zk::ZkDestroyPlayer(movie->descriptor);
        delete movie;
    }

private:
    static void WaitForFirstFrame(ZkBinkMovie& movie) {
        for (int waited = 0; waited < kFirstFrameWaitMs; waited += kFirstFrameSleepMs) {
            {
                std::lock_guard<std::mutex> lock(movie.mutex);
                if (movie.publishedCount > 0 || PlaybackOver(movie)) return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(kFirstFrameSleepMs));
        }
    }

    Platform::AudioDevice* device_ = nullptr;
};

ZkMovieBackend g_zkBackend;
MovieBackend* g_backend = &g_zkBackend;

}  // namespace

MovieBackend& GetMovieBackend() { return *g_backend; }

void SetMovieBackend(MovieBackend* backend) { g_backend = backend != nullptr ? backend : &g_zkBackend; }
