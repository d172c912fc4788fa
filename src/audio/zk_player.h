// The Zk movie player: the descriptor a caller fills in, the chunk reader with its two queues, the playback
// loop paced by the audio, and the calls that start, pause, stop and destroy a playback.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "audio/zk_audio_decoder.h"
#include "audio/zk_surfaces.h"

namespace Platform {
class AudioDevice;
class AudioBuffer;
}  // namespace Platform
class CStringTable;

namespace Zk {

// Descriptor flags of the player; the placement and drawing flags (0x1-0x100, 0x800, 0x100000) are the
// video code's (audio/zk_frame_decoder.h).
inline constexpr uint32_t kFlagDecodeThread = 0x10000;
inline constexpr uint32_t kFlagThreadPriority = 0x20000;
inline constexpr uint32_t kFlagFrameCallback = 0x40000;
inline constexpr uint32_t kFlagCallerFile = 0x80000;
inline constexpr uint32_t kFlagCallerSoundBuffer = 0x400000;
inline constexpr uint32_t kFlagPlayAudio = 0x800000;

/// Playback states; the word changes only by atomic exchange.
enum ZkState : uint32_t {
    kStateCreated = 0,
    kStateStarting = 1,
    kStateRunning = 2,
    kStatePaused = 3,
    kStateStopAsked = 4,
    kStateEnded = 5,
    kStateDestroyed = 6,
};

// Reader sizes: the two rings, the queues, how far the reader runs ahead.
inline constexpr size_t kVideoRingBytes = 700000;
inline constexpr size_t kAudioRingBytes = 300000;
inline constexpr int32_t kQueueEntries = 24;
inline constexpr int32_t kPreReadAudioEntries = 21;
inline constexpr int32_t kPreReadVideoEntries = 20;
inline constexpr int32_t kFillLimitEntries = 22;
inline constexpr uint32_t kDefaultStreamBytes = 32768;
inline constexpr uint32_t kAudioTickMs = 15;
inline constexpr int32_t kMaxRate = 100000;

/// Read results of one chunk.
enum ZkReadResult : int32_t {
    kReadEnd = -1,
    kReadError = -2,  ///< a short header, or an unrecognised or refused chunk (skipped by its size)
    kReadAudioHeader = 0,
    kReadVideo = 1,
    kReadAudio = 2,
    kReadAudioCount = 4,
    kReadWait = 5,  ///< the piece has no room in its ring yet; the chunk is read again later
};

/// Milliseconds and sleeping for one player. The default is the real clock with a real audio thread; a
/// test clock that answers `RunsAudioInline` gets no audio thread: each of the player's sleeps runs one
/// audio step instead, so a whole playback can run on one thread without waiting.
class ZkClock {
public:
    virtual ~ZkClock() = default;
    virtual uint32_t NowMs() = 0;
    virtual void SleepMs(uint32_t ms) = 0;
    virtual bool RunsAudioInline() const { return false; }
};
/// The real clock (the platform's millisecond tick and the thread's sleep).
ZkClock& RealClock();

struct ZkPlayer;
struct ZkMovieDescriptor;

/// Called after every frame with flag 0x40000, on the thread that plays; a non-zero answer ends playback.
using ZkFrameCallback = std::function<int(ZkMovieDescriptor&)>;

/// Filled in by the caller and shared with the player for the playback's life. The caller keeps it
/// alive until the state is 6 (or `ZkDestroyPlayer` returned).
struct ZkMovieDescriptor {
    uint32_t flags = 0;
    ZkPlayer* player = nullptr;
    ZkSurface* destination = nullptr;  ///< where frames are presented (the caller's, kept alive)
    ZkSurface* callerBuffers[2] = {nullptr, nullptr};  ///< with flag 0x800
    ZkPixelFormat callerFormat;
    Platform::AudioDevice* audioDevice = nullptr;
    Platform::AudioBuffer* callerSoundBuffer = nullptr;
    int32_t frameHeight = 0;
    int32_t frameWidth = 0;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    int32_t targetWidth = 0;
    int32_t targetHeight = 0;
    int32_t brightness = 100;
    bool audioOn = false;
    bool audioLed = false;
    uint32_t playingTime = 0;
    std::atomic<uint32_t> framesShown{0};
    int32_t framesBehind = 0;
    std::atomic<uint32_t> state{kStateCreated};
    std::atomic<bool> selfDestroying{false};  ///< the player frees itself when playback ends
    std::FILE* file = nullptr;  ///< with flag 0x80000 the caller's open file, read from its position
    int32_t threadPriority = 0;  ///< with flags 0x10000 and 0x20000: the decode thread's priority step
    ZkFrameCallback frameCallback;
    ZkClock* clock = nullptr;  ///< null: the real clock
};

// ---- Playback ----

/// Creates the player, marks it to destroy itself when playback ends, and plays. The descriptor when a
/// decode thread plays the movie; null when the playback already finished on this thread, or on failure.
/// The client never calls it: its movie backend creates, plays and destroys a player in steps of its own.
ZkMovieDescriptor* ZkOpenAndPlay(const char* path, void* window, ZkMovieDescriptor& descriptor);
/// Creates a player on an open reader; false (nothing allocated) when the file cannot be opened or the
/// reader's buffers cannot be had. The state is then 0.
bool ZkCreatePlayer(const char* path, void* window, ZkMovieDescriptor& descriptor);
/// Plays: with flag 0x10000 on a decode thread (-1 when it cannot start; 0 once it runs or has ended),
/// otherwise on this thread (1 once finished). With 0x20000 too the decode thread asks for the
/// descriptor's priority; when the system refuses, one warning is logged and it plays at the default.
int ZkPlay(ZkMovieDescriptor& descriptor);
bool ZkIsPlaying(const ZkMovieDescriptor& descriptor);
/// The client never calls these three: its movies are never waited for, stopped short of their
/// destruction, or paused. Waiting sleeps while the playback runs or is paused.
void ZkWaitWhilePlaying(ZkMovieDescriptor& descriptor);
/// Asks the playback to stop; for a self-destroying player returns once it is destroyed (state 6).
void ZkStop(ZkMovieDescriptor& descriptor);
/// 1 when it paused a running playback, 0 when it resumed.
int ZkTogglePause(ZkMovieDescriptor& descriptor);
/// Frees the player (waiting for a decode thread first) and sets the state to 6.
void ZkDestroyPlayer(ZkMovieDescriptor& descriptor);

// ---- Subtitles, for every player ----

// The client never calls these: its movie gump draws the intro's subtitles itself.
using ZkSubtitleMeasure = std::function<int(const char16_t* text)>;
using ZkSubtitleDraw =
    std::function<void(ZkSurface& surface, const char16_t* text, int x, int y, uint16_t colour, int clipLeft,
                       int clipTop, int clipRight, int clipBottom)>;
void ZkSetSubtitleTable(const CStringTable* table);
void ZkSetSubtitleMeasure(ZkSubtitleMeasure measure);
void ZkSetSubtitleDraw(ZkSubtitleDraw draw);

// ---- Reading, exposed for tests and fuzzing ----

/// Walks a file's chunk headers from its start: the number of video chunks, or -1 when the file does not
/// start with a Zk chunk tag. The walk stops at the end, a short header or a size below 8. A file cut short
/// (a chunk or its head that runs past the end, whose playback then ends there) is described in `cutShort`
/// when given; it is left alone for a whole file.
int32_t ZkCountVideoFrames(const char* path, std::string* cutShort = nullptr);

/// Reads one chunk into the queues.
int32_t ZkReadChunk(ZkMovieDescriptor& descriptor);
/// One fill of the queues, as each playback pass does.
void ZkFillQueues(ZkMovieDescriptor& descriptor);

// Serves tests: the counts, the format, the position, the stream buffer and the passes below are what the
// playback keeps to itself.
/// Queue counts (0-24).
int32_t ZkVideoQueueCount(const ZkMovieDescriptor& descriptor);
int32_t ZkAudioQueueCount(const ZkMovieDescriptor& descriptor);
/// The audio format in use and the audio position counter.
AudioFormat ZkGetAudioFormat(const ZkMovieDescriptor& descriptor);
int32_t ZkAudioPosition(const ZkMovieDescriptor& descriptor);
/// The stream buffer on the device; null before it exists or when the output is simulated.
Platform::AudioBuffer* ZkStreamBuffer(const ZkMovieDescriptor& descriptor);
/// Playback passes so far.
uint64_t ZkPasses(const ZkMovieDescriptor& descriptor);

}  // namespace Zk
