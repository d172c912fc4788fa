// The movie library behind the movie player: its calls as an interface, so the client's own Zk player and
// a test's fake backend can both serve them.
#pragma once

#include <cstdint>

namespace Platform {
class AudioDevice;
}

/// An open movie as the library hands it out. The player reads the two counters: `FrameNum`, the frame
/// the next `BinkCopyToBuffer` shows (from 0), and `Frames`, the movie's frame count.
struct BinkMovie {
    virtual ~BinkMovie() = default;
    uint32_t Frames = 0;
    uint32_t FrameNum = 0;
};

/// What the player asks to open: the file and the movie's size as the player will show it.
struct BinkOpenRequest {
    const char* path = nullptr;
    uint32_t flags = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool doubled = false;
};

/// Copy flags of `BinkCopyToBuffer`: the surface type in the low bits, and the two high bits.
inline constexpr uint32_t kBinkSurface555 = 9;
inline constexpr uint32_t kBinkSurface565 = 10;
inline constexpr uint32_t kBinkCopyAll = 0x80000000;
inline constexpr uint32_t kBinkCopyDoubled = 0x40000000;

/// The library's calls. Main thread only; a backend plays the movie's sound on the device it is given.
class MovieBackend {
public:
    virtual ~MovieBackend() = default;
    /// `BinkSetSoundSystem` with `BinkOpenDirectSound`: the audio device movies play on (null: none).
    virtual void BinkSetSoundSystem(Platform::AudioDevice* device) = 0;
    /// `BinkOpen`: null when the file is not a movie this backend plays or cannot be read. May throw.
    virtual BinkMovie* BinkOpen(const BinkOpenRequest& request) = 0;
    /// `BinkWait`: 0 when the next frame is due, 1 while it is not.
    virtual int BinkWait(BinkMovie* movie) = 0;
    /// `BinkDoFrame`: takes the due frame as the movie's current one.
    virtual int BinkDoFrame(BinkMovie* movie) = 0;
    /// `BinkCopyToBuffer`: the current frame into 16-bit pixels at (x, y), never past `pitch` bytes a row
    /// or `rows` rows.
    virtual int BinkCopyToBuffer(BinkMovie* movie, uint16_t* destination, int pitch, int rows, int x, int y,
                                 uint32_t flags) = 0;
    /// `BinkNextFrame`: moves `FrameNum` on.
    virtual void BinkNextFrame(BinkMovie* movie) = 0;
    /// `BinkClose`: ends the movie and frees it.
    virtual void BinkClose(BinkMovie* movie) = 0;
};

/// The backend in use: the client's Zk backend unless a test put another in.
MovieBackend& GetMovieBackend();
/// Puts a backend in (not owned; it must outlive its use); null puts the Zk backend back. Serves tests: the
/// client plays every movie through the Zk backend.
void SetMovieBackend(MovieBackend* backend);
