// The Zk player: the reader's tags and audio header, the two queues, audio-led and video-first files, the
// pacing's simulated output, pause, stop and self-destruction, the decode thread's priority, and a movie
// heard through the audio device.
#include "audio/zk_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <thread>

#include "audio/zk_player_internal.h"
#include "platform/audio_device.h"
#include "support/priority_answer.h"
#include "support/test_support.h"
#include "support/zk_movie_writer.h"

namespace {

using Zk::ZkMovieDescriptor;

// Virtual time: each sleep moves the clock on (and yields, for the tests that run a decode thread), and
// the audio steps run inside the player's sleeps.
class StepClock final : public Zk::ZkClock {
public:
    explicit StepClock(uint32_t realSleepMs = 0) : realSleepMs_(realSleepMs) {}
    uint32_t NowMs() override { return now_.load(); }
    void SleepMs(uint32_t ms) override {
        now_ += ms;
        if (realSleepMs_ > 0 && ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(realSleepMs_));
        else
            std::this_thread::yield();
    }
    bool RunsAudioInline() const override { return true; }

private:
    std::atomic<uint32_t> now_{0};
    uint32_t realSleepMs_;
};

const Zk::AudioFormat kIma{2, 22050, Zk::kCodingImaAdpcm, 16};
const std::vector<uint8_t> kFrameBody = {1, 2, 3, 4};

// 1470 frames of a tone: one 15th of a second of IMA stereo.
std::vector<uint8_t> AudioBody(ZkTest::AudioEncoder& encoder, int index) {
    return encoder.Body(ZkTest::Tone(1470, 2, 22050, 440, 8000, index * 1470));
}

class ZkPlayerTest : public ::testing::Test {
protected:
    std::string Write(const ZkTest::MovieWriter& writer) {
        const std::filesystem::path path = dir_.Path() / "movie.zk";
        EXPECT_TRUE(writer.WriteFile(path));
        return path.string();
    }

    /// Plays synchronously on this thread with simulated audio.
    bool PlayHere(const std::string& path) {
        descriptor_.flags = Zk::kFlagPlayAudio;
        descriptor_.clock = &clock_;
        if (!Zk::ZkCreatePlayer(path.c_str(), nullptr, descriptor_)) return false;
        return Zk::ZkPlay(descriptor_) == 1;
    }

    void TearDown() override {
        if (descriptor_.player != nullptr) Zk::ZkDestroyPlayer(descriptor_);
    }

    TestSupport::TempDir dir_;
    StepClock clock_;
    ZkMovieDescriptor descriptor_;
};

TEST_F(ZkPlayerTest, AFileThatStartsWithVideoPlaysWithoutSound) {
    ZkTest::MovieWriter writer;
    ZkTest::AudioEncoder encoder(kIma);
    for (int i = 0; i < 6; ++i) {
        writer.Video(1, kFrameBody);
        writer.AudioData(AudioBody(encoder, i));
    }
    ASSERT_TRUE(PlayHere(Write(writer)));
    EXPECT_FALSE(descriptor_.audioOn);
    EXPECT_EQ(descriptor_.framesShown.load(), 6u);
    EXPECT_EQ(Zk::ZkAudioQueueCount(descriptor_), 0) << "audio chunks are skipped as unrecognised";
    EXPECT_EQ(descriptor_.state.load(), Zk::kStateEnded);
}

TEST_F(ZkPlayerTest, TwoVideoChunksInARowTurnTheAudioOff) {
    ZkTest::MovieWriter writer;
    writer.AudioHeader(kIma);
    ZkTest::AudioEncoder encoder(kIma);
    int frames = 0;
    // Past the pre-read (21 audio pieces), then two video chunks in a row.
    for (int i = 0; i < 26; ++i, ++frames) {
        writer.Video(2, kFrameBody);
        writer.AudioData(AudioBody(encoder, i));
    }
    writer.Video(2, kFrameBody);
    writer.Video(2, kFrameBody);
    frames += 2;
    for (int i = 0; i < 4; ++i, ++frames) {
        writer.Video(2, kFrameBody);
        writer.AudioData(AudioBody(encoder, i));
    }
    ASSERT_TRUE(PlayHere(Write(writer)));
    EXPECT_FALSE(descriptor_.audioOn);
    EXPECT_GE(descriptor_.framesShown.load(), static_cast<uint32_t>(frames));
    EXPECT_EQ(descriptor_.state.load(), Zk::kStateEnded);
}

TEST_F(ZkPlayerTest, AudioThatOutlastsTheVideoPlaysOutBeforeTheEnd) {
    ZkTest::MovieWriter writer;
    writer.AudioHeader(kIma);
    ZkTest::AudioEncoder encoder(kIma);
    for (int i = 0; i < 3; ++i) {
        writer.Video(1, kFrameBody);
        writer.AudioData(AudioBody(encoder, i));
    }
    // Forty more audio chunks: more than the pre-read and the fill queue at once.
    for (int i = 3; i < 43; ++i)
        writer.AudioData(AudioBody(encoder, i));
    writer.AudioEnd();
    ASSERT_TRUE(PlayHere(Write(writer)));
    EXPECT_TRUE(descriptor_.audioOn);
    EXPECT_TRUE(descriptor_.audioLed) << "audio chunks in a row lead";
    EXPECT_EQ(Zk::ZkAudioQueueCount(descriptor_), 0) << "every queued piece was written";
    EXPECT_GT(descriptor_.framesShown.load(), 3u);
    // Each audio chunk after the video advanced the chunk counter, up to the last piece's.
    EXPECT_GE(Zk::ZkAudioPosition(descriptor_), 40);
    // Simulated output drains at the movie's rate: 43 fifteenths of a second at least.
    EXPECT_GE(clock_.NowMs(), 43u * 1000u / 15u - 400u);
}

TEST_F(ZkPlayerTest, TheAudioHeaderSetsTheFormatOrTurnsTheAudioOff) {
    struct Case {
        const char* name;
        Zk::AudioFormat format;
        int rateBytes;
        bool audioOn;
        int32_t rate;
    };
    const Case cases[] = {
        {"44100 Hz in three bytes", {2, 44100, 10, 16}, 3, true, 44100},
        {"44100 Hz in two bytes sign-extends", {2, 44100, 10, 16}, 2, false, -21436},
        {"three channels", {3, 22050, 10, 16}, 3, false, 22050},
        {"a rate above 100000", {2, 100001, 10, 16}, 3, false, 100001},
        {"mono PCM at 11025", {1, 11025, 0, 16}, 2, true, 11025},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZkTest::MovieWriter writer;
        writer.AudioHeader(c.format, c.rateBytes);
        writer.Video(1, kFrameBody);
        ZkMovieDescriptor descriptor;
        descriptor.clock = &clock_;
        ASSERT_TRUE(Zk::ZkCreatePlayer(Write(writer).c_str(), nullptr, descriptor));
        EXPECT_EQ(descriptor.audioOn, c.audioOn);
        EXPECT_EQ(Zk::ZkGetAudioFormat(descriptor).sampleRate, c.rate);
        EXPECT_EQ(Zk::ZkGetAudioFormat(descriptor).channels, c.format.channels);
        Zk::ZkDestroyPlayer(descriptor);
        EXPECT_EQ(descriptor.state.load(), Zk::kStateDestroyed);
    }
}

TEST_F(ZkPlayerTest, TheReaderSkipsWhatItCannotTakeAndStopsAtABrokenHeader) {
    ZkTest::MovieWriter writer;
    writer.Chunk("SQXD", std::vector<uint8_t>(6, 0));      // stereo IMA at 22050
    writer.Chunk("ABCD", std::vector<uint8_t>(50, 0xEE));  // unknown: skipped by its size
    writer.Video(3, kFrameBody);
    writer.AudioData(std::vector<uint8_t>(32769, 0x11));  // over the work area: skipped
    writer.AudioData(std::vector<uint8_t>(10, 0x22));
    writer.Chunk("SCCl", std::vector<uint8_t>(4, 0));
    writer.Video(4, kFrameBody);
    std::vector<uint8_t> bytes = writer.Bytes();
    // A chunk whose size is below its own header ends the stream; what follows is never read.
    const uint8_t broken[] = {'k', 'N', 'L', 'H', 4, 0, 0, 0};
    bytes.insert(bytes.end(), broken, broken + 8);
    ZkTest::MovieWriter tail;
    tail.Video(1, kFrameBody);
    bytes.insert(bytes.end(), tail.Bytes().begin(), tail.Bytes().end());
    const std::filesystem::path path = dir_.Path() / "skips.zk";
    {
        std::FILE* f = std::fopen(path.string().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    EXPECT_EQ(Zk::ZkCountVideoFrames(path.string().c_str()), 2);
    ZkMovieDescriptor& d = descriptor_;
    d.clock = &clock_;
    ASSERT_TRUE(Zk::ZkCreatePlayer(path.string().c_str(), nullptr, d));
    EXPECT_TRUE(d.audioOn);
    EXPECT_EQ(Zk::ZkGetAudioFormat(d).coding, Zk::kCodingImaAdpcm);
    EXPECT_EQ(Zk::ZkVideoQueueCount(d), 2);
    EXPECT_EQ(Zk::ZkAudioQueueCount(d), 1) << "only the 10-byte body was queued";
    EXPECT_EQ(Zk::ZkReadChunk(d), Zk::kReadEnd);
}

TEST_F(ZkPlayerTest, AFileThatIsNotAMovieIsNotCounted) {
    const std::filesystem::path path = dir_.WriteFile("text.bik", "plain text, not a movie");
    EXPECT_EQ(Zk::ZkCountVideoFrames(path.string().c_str()), -1);
    EXPECT_EQ(Zk::ZkCountVideoFrames((dir_.Path() / "missing.bik").string().c_str()), -1);
    ZkMovieDescriptor d;
    EXPECT_FALSE(Zk::ZkCreatePlayer((dir_.Path() / "missing.bik").string().c_str(), nullptr, d));
    EXPECT_EQ(d.player, nullptr);
}

// A movie long enough to be caught while it runs on its decode thread.
std::string LongMovie(const std::filesystem::path& folder, int frames) {
    ZkTest::MovieWriter writer;
    writer.AudioHeader(kIma);
    ZkTest::AudioEncoder encoder(kIma);
    for (int i = 0; i < frames; ++i) {
        writer.Video(1, kFrameBody);
        writer.AudioData(AudioBody(encoder, i));
    }
    const std::filesystem::path path = folder / "long.zk";
    EXPECT_TRUE(writer.WriteFile(path));
    return path.string();
}

TEST_F(ZkPlayerTest, PauseStopsTheStreamBufferAndResumePlaysItAgain) {
    std::string whyNot;
    std::unique_ptr<Platform::AudioDevice> device =
        Platform::AudioDevice::Open(Platform::AudioDevice::Mode::Manual, &whyNot);
    ASSERT_NE(device, nullptr) << whyNot;
    StepClock slow(1);
    descriptor_.flags = Zk::kFlagPlayAudio | Zk::kFlagDecodeThread;
    descriptor_.clock = &slow;
    descriptor_.audioDevice = device.get();
    ASSERT_TRUE(Zk::ZkCreatePlayer(LongMovie(dir_.Path(), 200).c_str(), nullptr, descriptor_));
    ASSERT_EQ(Zk::ZkPlay(descriptor_), 0);
    ASSERT_TRUE(Zk::ZkIsPlaying(descriptor_));
    // The stream buffer appears in the first pass.
    Platform::AudioBuffer* stream = nullptr;
    for (int i = 0; i < 2000 && stream == nullptr; ++i) {
        stream = Zk::ZkStreamBuffer(descriptor_);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(device->GetStatus(stream).playing);
    EXPECT_TRUE(device->GetStatus(stream).looping);

    EXPECT_EQ(Zk::ZkTogglePause(descriptor_), 1);
    EXPECT_EQ(descriptor_.state.load(), Zk::kStatePaused);
    EXPECT_FALSE(device->GetStatus(stream).playing);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const uint32_t shown = descriptor_.framesShown.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(descriptor_.framesShown.load(), shown) << "no pass runs while paused";
    EXPECT_EQ(descriptor_.state.load(), Zk::kStatePaused);

    EXPECT_EQ(Zk::ZkTogglePause(descriptor_), 0);
    EXPECT_EQ(descriptor_.state.load(), Zk::kStateRunning);
    EXPECT_TRUE(device->GetStatus(stream).playing);
    EXPECT_TRUE(device->GetStatus(stream).looping);

    Zk::ZkStop(descriptor_);
    Zk::ZkDestroyPlayer(descriptor_);
    EXPECT_EQ(descriptor_.state.load(), Zk::kStateDestroyed);
}

TEST_F(ZkPlayerTest, StopOnASelfDestroyingPlayerReturnsOnceItIsDestroyed) {
    StepClock slow(1);
    descriptor_.flags = Zk::kFlagPlayAudio | Zk::kFlagDecodeThread;
    descriptor_.clock = &slow;
    const std::string path = LongMovie(dir_.Path(), 200);
    ASSERT_EQ(Zk::ZkOpenAndPlay(path.c_str(), nullptr, descriptor_), &descriptor_);
    EXPECT_TRUE(descriptor_.selfDestroying.load());
    Zk::ZkStop(descriptor_);
    EXPECT_EQ(descriptor_.state.load(), Zk::kStateDestroyed);
    EXPECT_EQ(descriptor_.player, nullptr);
}

TEST_F(ZkPlayerTest, TheDecodeThreadTakesTheDescriptorsPriorityOrPlaysOnAtTheDefault) {
    struct Case {
        const char* what;
        uint32_t flags;
        bool granted;
        int asked;
        size_t lines;
    };
    const Case cases[] = {
        {"refused", Zk::kFlagDecodeThread | Zk::kFlagThreadPriority, false, 2, 1},
        {"granted", Zk::kFlagDecodeThread | Zk::kFlagThreadPriority, true, 2, 0},
        {"not asked for", Zk::kFlagDecodeThread, false, TestSupport::PriorityAnswer::kNoneAsked, 0},
        {"on the caller's thread", Zk::kFlagThreadPriority, false, TestSupport::PriorityAnswer::kNoneAsked,
         0},
    };
    const std::string path = LongMovie(dir_.Path(), 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::PriorityAnswer answer(c.granted);
        StepClock clock;
        ZkMovieDescriptor descriptor;
        descriptor.flags = Zk::kFlagPlayAudio | c.flags;
        descriptor.threadPriority = 2;
        descriptor.clock = &clock;
        testing::internal::CaptureStderr();
        const bool created = Zk::ZkCreatePlayer(path.c_str(), nullptr, descriptor);
        const int played = created ? Zk::ZkPlay(descriptor) : -1;
        if (created) {
            Zk::ZkWaitWhilePlaying(descriptor);
            Zk::ZkDestroyPlayer(descriptor);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(created);
        EXPECT_EQ(played, (c.flags & Zk::kFlagDecodeThread) ? 0 : 1);
        EXPECT_EQ(descriptor.framesShown.load(), 5u) << "the whole movie plays";
        EXPECT_EQ(answer.LastAsked(), c.asked);
        EXPECT_EQ(TestSupport::CountRefusalLines(err, "movie decode"), c.lines) << err;
    }
}

TEST_F(ZkPlayerTest, SynchronousSelfDestroyingPlaybackEndsDestroyed) {
    const std::string path = LongMovie(dir_.Path(), 5);
    descriptor_.flags = Zk::kFlagPlayAudio;
    descriptor_.clock = &clock_;
    EXPECT_EQ(Zk::ZkOpenAndPlay(path.c_str(), nullptr, descriptor_), nullptr);
    EXPECT_EQ(descriptor_.state.load(), Zk::kStateDestroyed);
    EXPECT_EQ(descriptor_.player, nullptr);
    EXPECT_EQ(descriptor_.framesShown.load(), 5u);
}

TEST_F(ZkPlayerTest, TheFrameCallbackSeesEveryFrameAndCanEndThePlayback) {
    const std::string path = LongMovie(dir_.Path(), 12);
    int calls = 0;
    descriptor_.flags = Zk::kFlagPlayAudio | Zk::kFlagFrameCallback;
    descriptor_.clock = &clock_;
    descriptor_.frameCallback = [&calls](ZkMovieDescriptor&) { return ++calls == 7 ? 1 : 0; };
    ASSERT_TRUE(Zk::ZkCreatePlayer(path.c_str(), nullptr, descriptor_));
    EXPECT_EQ(Zk::ZkPlay(descriptor_), 1);
    EXPECT_EQ(calls, 7);
    EXPECT_EQ(descriptor_.state.load(), Zk::kStateEnded);
}

// A frame one behind the audio is still shown; only a video further behind has its frames decoded and
// not shown. Each frame's callback moves the audio position so that the pacing finds the next frame
// behind by the planned amount, and checks whether this frame reached the destination.
TEST_F(ZkPlayerTest, AFrameOneBehindTheAudioIsShownAndOnlyFurtherBehindIsSkipped) {
    struct Plan {
        int32_t behind;  // how far behind the audio the frame is played
        bool shown;
    };
    const Plan plans[] = {{0, true}, {1, true}, {2, false}, {1, true}, {0, true}, {5, false}, {1, true}};
    constexpr int kFrames = static_cast<int>(std::size(plans));
    ZkTest::MovieWriter writer;
    writer.AudioHeader(kIma);
    ZkTest::AudioEncoder audio(kIma);
    ZkTest::FrameEncoder video;
    for (int i = 0; i < kFrames; ++i) {
        writer.Video(1, video.KeyFrame(ZkTest::FlatImage(16, 16, static_cast<uint8_t>(40 + 20 * i))));
        writer.AudioData(AudioBody(audio, i));
    }
    ZkSurface destination;
    ASSERT_TRUE(destination.Create(16, 16, ZkPixelFormat::Rgb555()));
    std::vector<Plan> played;
    descriptor_.flags = Zk::kFlagPlayAudio | Zk::kFlagFrameCallback;
    descriptor_.clock = &clock_;
    descriptor_.destination = &destination;
    descriptor_.frameCallback = [&](ZkMovieDescriptor& d) {
        played.push_back({d.framesBehind, destination.Pixel(8, 8) != 0});
        destination.Fill(0);
        const size_t next = played.size();
        if (next == std::size(plans)) return 1;  // the audio is not played out: the test ends here
        // After this frame `framesShown` + 1 frames are shown; the pacing keeps 5 frames of audio lead.
        d.player->audioPosition.store(static_cast<int32_t>(d.framesShown.load()) + 1 + 5 + plans[next].behind);
        return 0;
    };
    ASSERT_TRUE(Zk::ZkCreatePlayer(Write(writer).c_str(), nullptr, descriptor_));
    ASSERT_EQ(Zk::ZkPlay(descriptor_), 1);
    ASSERT_EQ(played.size(), std::size(plans));
    for (size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(played[i].behind, plans[i].behind) << "frame " << i;
        EXPECT_EQ(played[i].shown, plans[i].shown) << "frame " << i << ", " << plans[i].behind << " behind";
    }
}

// Virtual time that drives a manual audio device: each sleep mixes as many output frames as the time it
// took, so the stream buffer's play cursor moves as it would on a sound card, and the audio steps run
// inside the player's sleeps.
class DeviceClock final : public Zk::ZkClock {
public:
    explicit DeviceClock(Platform::AudioDevice& device) : device_(device) {}
    uint32_t NowMs() override { return now_; }
    void SleepMs(uint32_t ms) override {
        now_ += ms;
        const uint64_t due = static_cast<uint64_t>(now_) * Platform::kAudioOutputRate / 1000;
        if (due > mixed_) device_.Advance(static_cast<uint32_t>(due - mixed_));
        mixed_ = due;
    }
    bool RunsAudioInline() const override { return true; }

private:
    Platform::AudioDevice& device_;
    uint32_t now_ = 0;
    uint64_t mixed_ = 0;
};

TEST_F(ZkPlayerTest, AToneMovieIsHeardAtItsPitchWithTheFramesKeptToTheAudio) {
    std::string whyNot;
    std::unique_ptr<Platform::AudioDevice> device =
        Platform::AudioDevice::Open(Platform::AudioDevice::Mode::Manual, &whyNot);
    ASSERT_NE(device, nullptr) << whyNot;
    ASSERT_TRUE(device->PlayPrimary());
    constexpr int kFrames = 90;  // six seconds at 15 frames a second
    device->StartTap(static_cast<uint32_t>(kFrames + 30) * Platform::kAudioOutputRate / 15);

    const std::string path = LongMovie(dir_.Path(), kFrames);
    DeviceClock clock(*device);
    struct Sample {
        uint32_t shown;
        int32_t position;
    };
    std::vector<Sample> samples;
    descriptor_.flags = Zk::kFlagPlayAudio | Zk::kFlagFrameCallback;
    descriptor_.clock = &clock;
    descriptor_.audioDevice = device.get();
    descriptor_.frameCallback = [&samples](ZkMovieDescriptor& d) {
        samples.push_back({d.framesShown.load(), Zk::ZkAudioPosition(d)});
        return 0;
    };
    ASSERT_TRUE(Zk::ZkCreatePlayer(path.c_str(), nullptr, descriptor_));
    ASSERT_EQ(Zk::ZkPlay(descriptor_), 1);
    EXPECT_EQ(descriptor_.state.load(), Zk::kStateEnded);
    ASSERT_EQ(samples.size(), static_cast<size_t>(kFrames));

    // Each frame is shown within 2 of the audio position less the 5-frame lead, once any audio is written.
    for (const Sample& s : samples) {
        if (s.position == 0) continue;  // the first frame: nothing written yet to pace to
        EXPECT_LE(std::abs(static_cast<int32_t>(s.shown) - (s.position - 5)), 2)
            << "frame " << s.shown << " at audio position " << s.position;
    }

    // The left channel of the mix, from the first to the last loud sample: the ring's first round is
    // silence, and the sound stops when the stream is released.
    const std::vector<int16_t> tap = device->TapSamples();
    std::vector<int16_t> left;
    for (size_t i = 0; i < tap.size(); i += 2)
        left.push_back(tap[i]);
    const auto loud = [](int16_t v) { return std::abs(v) > 1000; };
    const auto begin = std::find_if(left.begin(), left.end(), loud);
    const auto end = std::find_if(left.rbegin(), left.rend(), loud).base();
    ASSERT_LT(begin, end);
    const std::vector<int16_t> sound(begin, end);
    // Every piece was heard (all but the ring's worth still unplayed at the end), with no gap between.
    EXPECT_GE(sound.size(), static_cast<size_t>(kFrames - 6) * 1470);
    for (size_t at = 0; at + 512 <= sound.size(); at += 512) {
        const auto peak = std::max_element(sound.begin() + static_cast<long>(at),
                                           sound.begin() + static_cast<long>(at) + 512,
                                           [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
        ASSERT_GT(std::abs(*peak), 4000) << "a gap at output frame " << at;
    }
    int crossings = 0;
    for (size_t i = 1; i < sound.size(); ++i)
        if ((sound[i - 1] < 0) != (sound[i] < 0)) ++crossings;
    const double hertz = crossings / 2.0 * Platform::kAudioOutputRate / static_cast<double>(sound.size());
    EXPECT_NEAR(hertz, 440.0, 1.0);
}

}  // namespace
