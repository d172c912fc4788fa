// The Zk player's own state, shared by its reader, its audio output and its playback loop.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "audio/zk_audio_decoder.h"
#include "audio/zk_frame_decoder.h"
#include "audio/zk_player.h"

namespace Zk {

/// A compressed frame in the video ring; `used` is cleared once the frame has been decoded.
struct VideoEntry {
    size_t offset = 0;
    size_t size = 0;
    uint32_t chunkCounter = 0;
    int32_t kind = 0;
    bool used = false;
};

/// A decoded piece in the audio ring. The reader fills an entry and then publishes it by raising the
/// count; the audio thread copies it out and then clears `used` (release), which frees its bytes.
struct AudioEntry {
    size_t offset = 0;
    size_t size = 0;
    uint32_t chunkCounter = 0;
    uint32_t audioChunkCounter = 0;
    std::atomic<bool> used{false};
};

// Threads: the reader and the playback loop run on the decode thread (or the caller's); the audio thread
// takes audio entries and moves the audio position. The counts, the chunk counter and the audio position
// are atomics; each queue index is written by one thread only.
struct ZkPlayer {
    ZkMovieDescriptor* descriptor = nullptr;
    ZkClock* clock = nullptr;
    void* window = nullptr;

    // The reader.
    std::FILE* file = nullptr;
    bool ownsFile = false;
    std::vector<uint8_t> videoRing;
    std::vector<int16_t> audioRing;  // kAudioRingBytes / 2 samples
    size_t videoWritePos = 0;
    size_t audioWritePos = 0;
    VideoEntry video[kQueueEntries];
    AudioEntry audio[kQueueEntries];
    int32_t videoRead = 0;
    int32_t videoWrite = 0;
    std::atomic<int32_t> videoCount{0};
    int32_t audioRead = 0;  // the audio thread's
    int32_t audioWrite = 0;
    std::atomic<int32_t> audioCount{0};
    std::atomic<uint32_t> chunkCounter{0};
    uint32_t audioChunkCounter = 0;
    bool endOfFile = false;
    int32_t lastResult = kReadAudioCount;
    int32_t previousResult = kReadAudioCount;
    long afterFirstTag = 0;
    bool videoSetUp = false;
    std::vector<uint8_t> body;  // one chunk body at a time

    // Audio format and decoder state (decode thread).
    AudioFormat format;
    AudioDecoderState decoderState;
    std::vector<int16_t> decodeScratch;

    // Playback.
    uint32_t startTime = 0;
    uint32_t endTime = 0;
    std::atomic<int32_t> audioPosition{0};
    bool autoDestroy = false;
    uint64_t passes = 0;
    std::thread decodeThread;
    ZkVideoPtr videoState;

    // Audio output.
    Platform::AudioDevice* device = nullptr;
    uint32_t streamSize = kDefaultStreamBytes;
    std::atomic<Platform::AudioBuffer*> stream{nullptr};  // the caller pauses it from its own thread
    std::atomic<bool> streamCreated{false};               // published last, after the fields below
    uint32_t streamRate = 0;
    bool simulated = false;
    std::atomic<bool> paused{false};  // a paused simulated output does not drain
    uint32_t ringSize = 0;
    uint32_t writeCursor = 0;
    uint64_t simulatedUnplayed = 0;  // simulated output: bytes written and not yet played
    uint32_t simulatedLastMs = 0;
    std::atomic<int32_t> audioRunning{0};
    bool audioThreadStarted = false;
    std::thread audioThread;
    uint64_t audioTicks = 0;
};

// The reader (zk_reader.cpp).
int32_t ZkOpenReader(ZkPlayer& player, const char* path);
void ZkCloseReader(ZkPlayer& player);
void ZkFreeVideoEntry(ZkPlayer& player);

// The audio output (zk_audio_output.cpp).
void ZkInitAudioOutput(ZkPlayer& player);
void ZkCreateStreamBuffer(ZkPlayer& player);
void ZkReleaseStreamBuffer(ZkPlayer& player);
void ZkReleaseAudioOutput(ZkPlayer& player);
bool ZkStartAudioThread(ZkPlayer& player);
int ZkStopAudioThread(ZkPlayer& player);
/// One step of the audio thread's loop (after the running flag test).
void ZkAudioStep(ZkPlayer& player);
/// The player's sleep: with an inline-audio clock also one audio step.
void ZkSleep(ZkPlayer& player, uint32_t ms);
/// Largest queued audio piece: half the stream ring, so a piece always fits the room that opens.
uint32_t ZkMaxAudioPiece(const ZkPlayer& player);

}  // namespace Zk
