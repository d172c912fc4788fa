// The Zk movie player: creation, the playback loop paced by the audio, pause, stop and destruction, and the
// subtitle hooks shared by every player.
#include "audio/zk_player.h"

#include <algorithm>
#include <future>
#include <mutex>
#include <new>
#include <thread>

#include "assets/legacy/string_table.h"
#include "audio/zk_player_internal.h"
#include "base/thread_priority.h"
#include "platform/audio_device.h"
#include "platform/clock.h"

namespace Zk {
namespace {

constexpr uint32_t kStartWaitMs = 20;
constexpr uint32_t kPauseSleepMs = 20;
constexpr uint32_t kStopWaitMs = 10;
constexpr int32_t kPacingLead = 5;
constexpr int32_t kPacingTries = 102;
constexpr uint32_t kPacingSleepMs = 3;
// Subtitles: centred on a 640-wide frame at y 200 in colour 31, clipped to (0, 0)-(639, 469).
constexpr int kSubtitleFrameWidth = 640;
constexpr int kSubtitleY = 200;
constexpr uint16_t kSubtitleColour = 31;
constexpr int kSubtitleClip[4] = {0, 0, 639, 469};

class SystemClock final : public ZkClock {
public:
    uint32_t NowMs() override { return Platform::TickMs(); }
    void SleepMs(uint32_t ms) override {
        if (ms == 0)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};

// The subtitle hooks, for all players; players on other threads read them.
struct SubtitleHooks {
    std::mutex mutex;
    const CStringTable* table = nullptr;
    ZkSubtitleMeasure measure;
    ZkSubtitleDraw draw;
};
SubtitleHooks& Subtitles() {
    static SubtitleHooks hooks;
    return hooks;
}

void DrawSubtitle(ZkPlayer& player) {
    SubtitleHooks& hooks = Subtitles();
    std::lock_guard<std::mutex> lock(hooks.mutex);
    if (hooks.table == nullptr || !hooks.measure || !hooks.draw || !player.videoState) return;
    ZkSurface* surface = ZkCurrentWorkSurface(*player.videoState);
    if (surface == nullptr) return;
    int32_t index = -1;
    const CWideString* text = hooks.table->FindByTime(player.descriptor->framesShown.load(), index);
    if (text == nullptr) return;
    const int width = hooks.measure(text->c_str());
    hooks.draw(*surface, text->c_str(), (kSubtitleFrameWidth - width) / 2, kSubtitleY, kSubtitleColour,
               kSubtitleClip[0], kSubtitleClip[1], kSubtitleClip[2], kSubtitleClip[3]);
}

// 4.3: the frame at the read index, decoded and presented, decoded only, or skipped when behind.
// Answers false when the frame callback asks to end.
bool PlayQueuedFrame(ZkPlayer& player) {
    ZkMovieDescriptor& descriptor = *player.descriptor;
    const VideoEntry& entry = player.video[player.videoRead];
    const std::span<const uint8_t> body(player.videoRing.data() + entry.offset, entry.size);
    ZkVideoState* video = player.videoState.get();
    if (video != nullptr) {
        if (descriptor.framesBehind <= 1) {
            if (ZkDecodeFrame(*video, entry.kind, body)) {
                DrawSubtitle(player);
                ZkPresentFrame(*video);
            }
        } else if (entry.kind == 1 || entry.kind == 2) {
            // Later frames build on these, so they are decoded even when not shown.
            ZkDecodeFrame(*video, entry.kind, body);
        }
    }
    bool goOn = true;
    if ((descriptor.flags & kFlagFrameCallback) && descriptor.frameCallback)
        goOn = descriptor.frameCallback(descriptor) == 0;
    ZkFreeVideoEntry(player);
    if (video != nullptr) ZkSwapWorkSurfaces(*video);
    return goOn;
}

// 4.1: the state exchange at the top of each pass. Answers 1 to run the pass, 0 to start again, -1 to end.
int EnterPass(ZkPlayer& player) {
    std::atomic<uint32_t>& state = player.descriptor->state;
    const uint32_t previous = state.exchange(kStateRunning);
    if (previous == kStatePaused) {
        state.exchange(kStatePaused);
        for (;;) {
            ZkSleep(player, kPauseSleepMs);
            const uint32_t seen = state.exchange(kStatePaused);
            if (seen != kStatePaused) {
                state.exchange(seen);
                break;
            }
        }
        return 0;
    }
    if (previous == kStateStopAsked) return -1;
    return previous == kStateRunning ? 1 : 0;
}

// 4.6: the video waits for the audio; then the lag is what the pacing could not make up.
void PaceToAudio(ZkPlayer& player) {
    ZkMovieDescriptor& descriptor = *player.descriptor;
    auto aheadBy = [&]() {
        return static_cast<int64_t>(descriptor.framesShown.load()) -
               (static_cast<int64_t>(player.audioPosition.load()) - kPacingLead);
    };
    for (int32_t i = 0; i < kPacingTries && aheadBy() > 0; ++i) {
        ZkSleep(player, 0);
        ZkSleep(player, kPacingSleepMs);
    }
    descriptor.framesBehind = static_cast<int32_t>(std::clamp<int64_t>(-aheadBy(), 0, INT32_MAX));
}

void RunPlayback(ZkPlayer& player) {
    ZkMovieDescriptor& descriptor = *player.descriptor;
    // 1. A decode thread took its priority as it started (DecodeThreadMain).
    // 2. The audio thread; without it playback ends at once.
    if (ZkStartAudioThread(player)) {
        // 3.
        descriptor.framesBehind = 0;
        player.startTime = player.clock->NowMs();
        descriptor.state.exchange(kStateStarting);
        // 4. The passes.
        for (;;) {
            const int enter = EnterPass(player);
            if (enter < 0) break;
            if (enter == 0) continue;
            ++player.passes;
            ZkSleep(player, 0);
            ZkFillQueues(descriptor);
            if (descriptor.audioOn && !player.streamCreated.load()) {
                ZkCreateStreamBuffer(player);
                player.audioPosition.store(0);
            }
            if (player.videoCount.load() > 0 && !PlayQueuedFrame(player)) break;
            descriptor.framesShown.fetch_add(1);
            if (player.videoCount.load() == 0 && (!descriptor.audioOn || player.audioCount.load() == 0))
                break;
            if (descriptor.audioOn) PaceToAudio(player);
        }
        // 5.
        player.endTime = player.clock->NowMs();
        ZkStopAudioThread(player);
    }
    // 6.
    ZkReleaseStreamBuffer(player);
    descriptor.state.exchange(kStateEnded);
}

// With flag 0x20000 the thread first takes the descriptor's priority and tells its starter whether the
// system allowed it.
void DecodeThreadMain(ZkMovieDescriptor* descriptor, std::promise<bool> priorityTaken) {
    const bool took =
        !(descriptor->flags & kFlagThreadPriority) || TakeThreadPriority(descriptor->threadPriority);
    priorityTaken.set_value(took);
    ZkPlayer* player = descriptor->player;
    RunPlayback(*player);
    if (descriptor->selfDestroying.load()) ZkDestroyPlayer(*descriptor);
}

}  // namespace

ZkClock& RealClock() {
    static SystemClock clock;
    return clock;
}

bool ZkCreatePlayer(const char* path, void* window, ZkMovieDescriptor& descriptor) {
    ZkPlayer* player = new (std::nothrow) ZkPlayer;
    if (player == nullptr) return false;
    player->descriptor = &descriptor;
    player->clock = descriptor.clock != nullptr ? descriptor.clock : &RealClock();
    player->window = window;
    descriptor.framesShown.store(0);
    descriptor.selfDestroying.store(false);
    descriptor.player = player;
    // The stream size is known before the reader runs, since it bounds the queued audio pieces.
    ZkInitAudioOutput(*player);
    if (ZkOpenReader(*player, path) != 0) {
        ZkCloseReader(*player);
        delete player;
        descriptor.player = nullptr;
        return false;
    }
    if (!(descriptor.flags & kZkFlagKeepBrightness)) descriptor.brightness = 100;
    ZkVideoSetup setup;
    setup.flags = descriptor.flags;
    setup.destination = descriptor.destination;
    setup.callerBuffers[0] = descriptor.callerBuffers[0];
    setup.callerBuffers[1] = descriptor.callerBuffers[1];
    setup.callerFormat = descriptor.callerFormat;
    setup.placement = ZkPlacement{descriptor.flags, descriptor.xOffset, descriptor.yOffset,
                                  descriptor.targetWidth, descriptor.targetHeight};
    setup.brightness = descriptor.brightness;
    player->videoState = ZkInitVideo(setup);
    descriptor.state.exchange(kStateCreated);
    return true;
}

int ZkPlay(ZkMovieDescriptor& descriptor) {
    ZkPlayer* player = descriptor.player;
    if (player == nullptr) return -1;
    if (!(descriptor.flags & kFlagDecodeThread)) {
        RunPlayback(*player);
        if (descriptor.selfDestroying.load()) ZkDestroyPlayer(descriptor);
        return 1;
    }
    // A self-destroying player frees itself on its thread, so that thread runs detached and no thread
    // object is kept where it would be freed under its own feet.
    const int priority = descriptor.threadPriority;
    std::promise<bool> priorityTaken;
    std::future<bool> priorityAnswer = priorityTaken.get_future();
    try {
        std::thread thread(DecodeThreadMain, &descriptor, std::move(priorityTaken));
        if (descriptor.selfDestroying.load())
            thread.detach();
        else
            player->decodeThread = std::move(thread);
    } catch (const std::system_error&) {
        return -1;
    }
    // The log is this thread's: a refused priority is reported here, and the movie plays on regardless.
    if (!priorityAnswer.get()) LogRefusedThreadPriority("movie decode", priority);
    // Running, or already over: a playback whose audio thread could not start ends without running.
    ZkClock& clock = descriptor.clock != nullptr ? *descriptor.clock : RealClock();
    for (;;) {
        const uint32_t state = descriptor.state.load();
        if (state == kStateRunning || state >= kStateEnded) break;
        clock.SleepMs(kStartWaitMs);
    }
    return 0;
}

ZkMovieDescriptor* ZkOpenAndPlay(const char* path, void* window, ZkMovieDescriptor& descriptor) {
    if (!ZkCreatePlayer(path, window, descriptor)) return nullptr;
    descriptor.selfDestroying.store(true);
    const int result = ZkPlay(descriptor);
    if (result == -1) {
        ZkDestroyPlayer(descriptor);
        return nullptr;
    }
    return result == 0 ? &descriptor : nullptr;
}

bool ZkIsPlaying(const ZkMovieDescriptor& descriptor) {
    const uint32_t state = descriptor.state.load();
    return state == kStateRunning || state == kStatePaused;
}

void ZkWaitWhilePlaying(ZkMovieDescriptor& descriptor) {
    ZkClock& clock = descriptor.clock != nullptr ? *descriptor.clock : RealClock();
    while (ZkIsPlaying(descriptor))
        clock.SleepMs(kStopWaitMs);
}

void ZkStop(ZkMovieDescriptor& descriptor) {
    // A playback that has ended keeps its state, so a self-destroying one still reaches 6.
    uint32_t state = descriptor.state.load();
    while (state < kStateEnded && !descriptor.state.compare_exchange_weak(state, kStateStopAsked)) {
    }
    if (!descriptor.selfDestroying.load()) return;
    ZkClock& clock = descriptor.clock != nullptr ? *descriptor.clock : RealClock();
    while (descriptor.state.load() != kStateDestroyed)
        clock.SleepMs(kStopWaitMs);
}

int ZkTogglePause(ZkMovieDescriptor& descriptor) {
    // Only a running or paused playback changes: a stop asked for, or an ended playback, is kept.
    uint32_t expected = kStateRunning;
    ZkPlayer* player = descriptor.player;
    if (descriptor.state.compare_exchange_strong(expected, kStatePaused)) {
        if (player != nullptr) {
            player->paused.store(true);
            Platform::AudioBuffer* stream = player->stream.load();
            if (stream != nullptr) player->device->Stop(stream);
        }
        return 1;
    }
    expected = kStatePaused;
    if (descriptor.state.compare_exchange_strong(expected, kStateRunning) && player != nullptr) {
        Platform::AudioBuffer* stream = player->stream.load();
        if (stream != nullptr) player->device->Play(stream, true);
        player->paused.store(false);
    }
    return 0;
}

void ZkDestroyPlayer(ZkMovieDescriptor& descriptor) {
    ZkPlayer* player = descriptor.player;
    if (player == nullptr) return;
    // A decode thread still playing is asked to stop and waited for before anything is freed.
    if (player->decodeThread.joinable()) {
        if (player->decodeThread.get_id() == std::this_thread::get_id()) {
            player->decodeThread.detach();
        } else {
            uint32_t state = descriptor.state.load();
            while (state < kStateEnded && !descriptor.state.compare_exchange_weak(state, kStateStopAsked)) {
            }
            player->decodeThread.join();
        }
    }
    descriptor.playingTime = player->endTime - player->startTime;
    ZkCloseReader(*player);
    ZkStopAudioThread(*player);
    ZkReleaseAudioOutput(*player);
    ZkReleaseVideo(player->videoState);
    delete player;
    descriptor.player = nullptr;
    // Last: a caller waiting for 6 may free the descriptor at once.
    descriptor.state.exchange(kStateDestroyed);
}

void ZkSetSubtitleTable(const CStringTable* table) {
    std::lock_guard<std::mutex> lock(Subtitles().mutex);
    Subtitles().table = table;
}

void ZkSetSubtitleMeasure(ZkSubtitleMeasure measure) {
    std::lock_guard<std::mutex> lock(Subtitles().mutex);
    Subtitles().measure = std::move(measure);
}

void ZkSetSubtitleDraw(ZkSubtitleDraw draw) {
    std::lock_guard<std::mutex> lock(Subtitles().mutex);
    Subtitles().draw = std::move(draw);
}

int32_t ZkVideoQueueCount(const ZkMovieDescriptor& descriptor) {
    return descriptor.player != nullptr ? descriptor.player->videoCount.load() : 0;
}

int32_t ZkAudioQueueCount(const ZkMovieDescriptor& descriptor) {
    return descriptor.player != nullptr ? descriptor.player->audioCount.load() : 0;
}

AudioFormat ZkGetAudioFormat(const ZkMovieDescriptor& descriptor) {
    return descriptor.player != nullptr ? descriptor.player->format : AudioFormat{};
}

int32_t ZkAudioPosition(const ZkMovieDescriptor& descriptor) {
    return descriptor.player != nullptr ? descriptor.player->audioPosition.load() : 0;
}

Platform::AudioBuffer* ZkStreamBuffer(const ZkMovieDescriptor& descriptor) {
    return descriptor.player != nullptr ? descriptor.player->stream.load() : nullptr;
}

uint64_t ZkPasses(const ZkMovieDescriptor& descriptor) {
    return descriptor.player != nullptr ? descriptor.player->passes : 0;
}

}  // namespace Zk
