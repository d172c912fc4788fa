// Tests of the digital music manager on a manual output with an injected clock: the configuration's
// entries, the fade levels as the tap hears them, a cross-fade, a stream's last samples, the feature
// flag's exceptions, (with the MPEG decoder) a mono MP3's length, the service thread's priority, and the
// tracks a server's flood of restarts leaves.
#include "audio/music_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_options.h"
#include "audio/music_control.h"
#include "base/log.h"
#include "net/feature_flags.h"
#include "net/handlers/effect_handlers.h"
#include "net/packet_codec.h"
#include "platform/audio_device.h"
#include "platform/midi_player.h"
#include "platform/processor.h"
#include "support/mpeg_test_streams.h"
#include "support/index_file_writer.h"
#include "support/priority_answer.h"
#include "support/sample_install.h"

namespace {

using Platform::AudioDevice;

/// Constant frames (left, right) at the output rate, `frames` of them (0: endless); the last ten frames
/// carry a marker on the right so that a test can see them arrive.
class FakeStream : public MusicStream {
public:
    FakeStream(int16_t left, int16_t right, uint32_t frames) : left_(left), right_(right), frames_(frames) {}
    bool Open(const std::string&) override { return true; }
    int Read(uint8_t* buffer, uint32_t byteCount) override {
        if (failing) return -1;
        uint32_t n = byteCount / 4;
        if (frames_ != 0) n = std::min(n, frames_ - position_);
        for (uint32_t i = 0; i < n; ++i, ++position_) {
            const int16_t right = frames_ != 0 && position_ + kMarkerFrames >= frames_ ? kMarker : right_;
            std::memcpy(buffer + i * 4, &left_, 2);
            std::memcpy(buffer + i * 4 + 2, &right, 2);
        }
        return static_cast<int>(n * 4);
    }
    void Rewind() override {
        position_ = 0;
        ++rewinds;
    }
    int32_t SampleRate() const override { return Platform::kAudioOutputRate; }

    static constexpr uint32_t kMarkerFrames = 10;
    static constexpr int16_t kMarker = 30000;
    bool failing = false;
    int rewinds = 0;

private:
    int16_t left_;
    int16_t right_;
    uint32_t frames_;
    uint32_t position_ = 0;
};

uint32_t g_now = 0;
bool g_featureOn = false;

class MusicManagerTest : public testing::Test {
protected:
    void SetUp() override {
        device_ = AudioDevice::Open(AudioDevice::Mode::Manual);
        ASSERT_NE(device_, nullptr);
        device_->PlayPrimary();
        g_now = 50000;
        g_featureOn = false;
    }

    using StreamOpener = std::function<std::unique_ptr<MusicStream>(const std::string& path)>;

    std::unique_ptr<CMusicManager> Make(MusicFileTable files, uint32_t streamFrames = 0, StreamOpener opener = {}) {
        MusicManagerSetup setup;
        setup.device = device_.get();
        setup.clock = [] { return g_now; };
        setup.digitalAllowed = [] { return g_featureOn; };
        setup.randomBelow = [](int32_t n) { return n - 1; };
        // "left.mp3" plays on the left only, anything else on the right only.
        setup.openStream = [streamFrames, this](const std::string& path) -> std::unique_ptr<MusicStream> {
            opened_.push_back(path);
            const bool left = path.find("left") != std::string::npos;
            return std::make_unique<FakeStream>(left ? 16000 : 0, left ? 0 : 16000, streamFrames);
        };
        if (opener) setup.openStream = std::move(opener);
        setup.folder = "root\\";
        setup.files = std::move(files);
        setup.startThread = false;
        auto manager = std::make_unique<CMusicManager>(std::move(setup));
        manager->SetVolume(255);
        return manager;
    }

    // Moves the clock on by `ms` in steps of 10 ms, servicing and then mixing 10 ms at each step, and
    // returns the last frame mixed.
    std::pair<int16_t, int16_t> Run(CMusicManager& manager, uint32_t ms) {
        std::vector<int16_t> out;
        for (uint32_t t = 0; t < ms; t += 10) {
            g_now += 10;
            manager.ServiceTracks();
            out = device_->Advance(Platform::kAudioOutputRate / 100);
        }
        return out.empty() ? std::pair<int16_t, int16_t>{0, 0} : std::pair{out[out.size() - 2], out.back()};
    }

    static int16_t Heard(int32_t attenuation) {
        return static_cast<int16_t>(std::lround(16000.0f * Platform::AttenuationGain(attenuation)));
    }

    std::unique_ptr<AudioDevice> device_;
    std::vector<std::string> opened_;
};

TEST(MusicConfig, EntriesOptionsAndPaths) {
    const std::string text =
        "# comment\n"
        "12 forest01 forest02,loop\n"
        "\n"
        "7 song,LOOP\r\n"
        "9 theme.wav\n"
        "3 a.b\n"
        "5 caf\xE9\n"
        "4 one  two\tx three \n"
        "6 ..\\..\\outside sub\\inner\n";
    const MusicFileTable files = ParseMusicConfig(text);
    ASSERT_EQ(files.size(), 7u);
    EXPECT_EQ(files.at(12), (std::vector<std::string>{"forest01", "forest02,loop"}));
    EXPECT_EQ(files.at(7), (std::vector<std::string>{"song,LOOP"}));
    EXPECT_EQ(files.at(4), (std::vector<std::string>{"one", "two\tx", "three"}));

    struct Case {
        std::string entry;
        std::string path;
        std::string option;
        bool mp3;
    };
    const Case cases[] = {
        {"forest01", "C\\MUSIC\\DIGITAL\\forest01.mp3", "", true},
        {"forest02,loop", "C\\MUSIC\\DIGITAL\\forest02.mp3", "loop", true},
        {"song,LOOP", "C\\MUSIC\\DIGITAL\\song.mp3", "LOOP", true},
        {"theme.wav", "C\\MUSIC\\DIGITAL\\theme.wav", "", false},
        {"a.b", "C\\MUSIC\\DIGITAL\\a.b", "", false},
        {files.at(5).front(), "C\\MUSIC\\DIGITAL\\caf.mp3", "", true},
        {"tune.MP3", "C\\MUSIC\\DIGITAL\\tune.MP3", "", true},
        {"..\\..\\outside", "", "", false},
        {"sub\\inner", "C\\MUSIC\\DIGITAL\\sub\\inner.mp3", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        std::string option = "unset";
        const std::string path = MusicEntryPath("C\\", c.entry, &option);
        EXPECT_EQ(path, c.path);
        if (!path.empty()) {
            EXPECT_EQ(option, c.option);
        }
        EXPECT_EQ(!path.empty() && IsMp3Path(path), c.mp3);
    }
}

TEST(MusicConfig, ALineWithoutATrackNumberOrAFileIsSkippedAndTheFirstIsNamed) {
    const struct {
        const char* name;
        std::string text;
        size_t damagedLine;
        size_t tracks;
    } cases[] = {
        {"a whole file", "# c\n8 menu\n78 fanfare\n", 0, 2},
        {"a line of noise", "8 menu\n\x93\xA7q!x menu\n78 fanfare\nzz\n", 2, 2},
        {"a 0 byte", std::string("8 menu\r\n78 fan\0fare\r\n", 22), 2, 1},
        {"a line cut after its track number", "8 menu\n78", 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MusicConfigNotes notes;
        notes.damagedLine = 99;
        const MusicFileTable files = ParseMusicConfig(c.text, &notes);
        EXPECT_EQ(notes.damagedLine, c.damagedLine);
        EXPECT_EQ(files.size(), c.tracks);
        EXPECT_EQ(files.at(8), std::vector<std::string>{"menu"});
        EXPECT_EQ(files.count(0), 0u) << "noise is no track 0";
    }
}

TEST_F(MusicManagerTest, FadeLevelsAsTheTapHearsThem) {
    auto manager = Make({{8, {"left,loop"}}});
    MusicTrack* track = manager->PlayTrack(8);  // 8 needs no feature flag
    ASSERT_NE(track, nullptr);
    EXPECT_TRUE(track->stream->loop);
    EXPECT_EQ(device_->GetAttenuation(track->buffer), -10000);
    EXPECT_EQ(device_->GetFrequency(track->buffer), Platform::kAudioOutputRate);
    // The first refill begins the fade: baseLevel - 1000.
    const uint32_t start = g_now;
    device_->Advance(64);
    manager->ServiceTracks();
    EXPECT_EQ(device_->GetAttenuation(track->buffer), -1010);
    struct Step {
        uint32_t at;
        int32_t level;
    };
    // Fade-in; then, stopped at +3000, the fade-out and the removal.
    const Step steps[] = {{1000, -510}, {2000, -10}, {2010, -10}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        const auto heard = Run(*manager, step.at - (g_now - start));
        EXPECT_EQ(device_->GetAttenuation(track->buffer), step.level);
        EXPECT_EQ(heard.first, Heard(step.level));
    }
    EXPECT_EQ(track->state, MusicTrack::kSteady);
    EXPECT_TRUE(manager->IsPlaying());
    Run(*manager, 3000 - (g_now - start));
    const uint32_t stop = g_now;
    manager->StopAll();
    EXPECT_FALSE(manager->IsPlaying());  // although it is still heard
    Run(*manager, 1000);
    EXPECT_EQ(device_->GetAttenuation(track->buffer), -5010);
    EXPECT_NE(Run(*manager, 10).first, 0);
    Run(*manager, 1998 - (g_now - stop));
    EXPECT_EQ(device_->GetAttenuation(track->buffer), -10000);
    EXPECT_EQ(manager->TrackCount(), 1u);
    Run(*manager, 10);  // 2008 ms: past 2000
    EXPECT_EQ(manager->TrackCount(), 0u);
    EXPECT_EQ(Run(*manager, 10).first, 0);
}

TEST_F(MusicManagerTest, VolumeSetsTheBaseLevelOfSteadyTracks) {
    EXPECT_EQ(MusicBaseLevel(255), -10);
    EXPECT_EQ(MusicBaseLevel(128), -1250);
    EXPECT_EQ(MusicBaseLevel(0), -2500);
    auto manager = Make({{8, {"menu,loop"}}});
    manager->SetVolume(128);
    MusicTrack* track = manager->PlayTrack(8);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->baseLevel, -1250);
    manager->SetVolume(0);  // fading in: keeps its level
    EXPECT_EQ(track->baseLevel, -1250);
    Run(*manager, 2100);
    manager->SetVolume(0);
    Run(*manager, 10);
    EXPECT_EQ(device_->GetAttenuation(track->buffer), -2500);
}

TEST_F(MusicManagerTest, BothTracksAreHeardForTwoSecondsOfACrossFade) {
    auto manager = Make({{8, {"left,loop"}}, {78, {"right,loop"}}});
    ASSERT_NE(manager->PlayTrack(8), nullptr);
    Run(*manager, 2500);
    ASSERT_NE(manager->PlayTrack(78), nullptr);
    EXPECT_EQ(manager->TrackCount(), 2u);
    // Checked at 100, 1000 and 1600 ms into the cross-fade (near its end the fading track is quieter than
    // one step of the output).
    for (uint32_t step : {100u, 900u, 600u}) {
        const auto heard = Run(*manager, step);
        EXPECT_NE(heard.first, 0);
        EXPECT_NE(heard.second, 0);
    }
    Run(*manager, 500);
    EXPECT_EQ(manager->TrackCount(), 1u);
    const auto heard = Run(*manager, 100);
    EXPECT_EQ(heard.first, 0);
    EXPECT_NE(heard.second, 0);
}

TEST_F(MusicManagerTest, AStreamsLastSamplesReachTheTapBeforeTheTrackGoes) {
    // 30000 frames fit in the ring at once: the stream ends at the first refill.
    constexpr uint32_t kFrames = 30000;
    auto manager = Make({{8, {"left"}}}, kFrames);
    device_->StartTap(Platform::kAudioOutputRate * 4);
    ASSERT_NE(manager->PlayTrack(8), nullptr);
    Run(*manager, 3000);
    EXPECT_EQ(manager->TrackCount(), 0u);
    const std::vector<int16_t> tap = device_->TapSamples();
    uint32_t sounding = 0;
    uint32_t markers = 0;
    for (size_t i = 0; i < tap.size(); i += 2) {
        if (tap[i] != 0) ++sounding;
        if (tap[i + 1] != 0) ++markers;
    }
    EXPECT_EQ(sounding, kFrames);
    EXPECT_EQ(markers, FakeStream::kMarkerFrames);
}

TEST_F(MusicManagerTest, DigitalMusicNeedsTheFeatureFlagExceptTracks8And78) {
    auto manager = Make({{8, {"a"}}, {78, {"b"}}, {12, {"c", "d"}}, {9, {"theme.wav"}}});
    EXPECT_EQ(manager->PlayTrack(12), nullptr);
    EXPECT_EQ(manager->PlayTrack(5), nullptr);
    EXPECT_NE(manager->PlayTrack(8), nullptr);
    EXPECT_NE(manager->PlayTrack(78), nullptr);
    g_featureOn = true;
    opened_.clear();
    MusicTrack* track = manager->PlayTrack(12);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(opened_, (std::vector<std::string>{"root\\MUSIC\\DIGITAL\\d.mp3"}));  // the last of two
    EXPECT_EQ(manager->Current(), track);
    EXPECT_EQ(manager->PlayTrack(9), nullptr);  // not an MP3: never opened
    EXPECT_EQ(opened_.size(), 1u);
    // The tracks before fade out: one current, three in the set.
    EXPECT_EQ(manager->TrackCount(), 3u);
    EXPECT_TRUE(manager->IsPlaying());
}

TEST_F(MusicManagerTest, AMonoMp3PlaysForItsLengthOnBothSides) {
    // One second of a mono tone at 22050 Hz, encoded by lame and decoded by our decoder.
    const TestSupport::PcmStream tone = TestSupport::TonesSignal(22050, 1, 1.0, 7);
    const std::filesystem::path folder = std::filesystem::current_path() / "lame";
    std::filesystem::create_directories(folder);
    const std::vector<uint8_t> bytes = TestSupport::EncodeWithLame(tone, {"-m", "m", "-b", "64"}, folder);
    ASSERT_FALSE(bytes.empty());
    auto manager = Make({{8, {"mono"}}}, 0, [&bytes](const std::string&) -> std::unique_ptr<MusicStream> {
        auto stream = std::make_unique<Mp3Stream>();
        if (!stream->OpenBytes(bytes.data(), static_cast<uint32_t>(bytes.size()))) return nullptr;
        return stream;
    });
    device_->StartTap(Platform::kAudioOutputRate * 4);
    MusicTrack* track = manager->PlayTrack(8);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(device_->GetFrequency(track->buffer), 22050u);
    Run(*manager, 3000);
    EXPECT_EQ(manager->TrackCount(), 0u);
    const std::vector<int16_t> tap = device_->TapSamples();
    size_t first = tap.size();
    size_t last = 0;
    for (size_t i = 0; i < tap.size(); i += 2) {
        ASSERT_EQ(tap[i], tap[i + 1]) << "frame " << i / 2;
        if (tap[i] == 0) continue;
        first = std::min(first, i / 2);
        last = i / 2;
    }
    ASSERT_LT(first, last);
    // Its length, give or take the encoder's padding; copied in unchanged it would last half as long.
    const double seconds = static_cast<double>(last - first) / Platform::kAudioOutputRate;
    EXPECT_NEAR(seconds, 1.0, 0.15);
}

TEST(MusicManagerSetup, ReadsTheInstallsConfigurationAndPlaysItsMp3s) {
    TestSupport::SampleInstallSession install;
    ASSERT_TRUE(install.Open());
    auto device = AudioDevice::Open(AudioDevice::Mode::Manual);
    ASSERT_TRUE(CreateMusicManager(device.get()));
    ASSERT_NE(GetMusicManager(), nullptr);
    MusicTrack* fanfare = GetMusicManager()->PlayTrack(78);
    ASSERT_NE(fanfare, nullptr);
    EXPECT_EQ(device->GetFrequency(fanfare->buffer), 22050u);
    EXPECT_FALSE(fanfare->stream->loop);
    MusicTrack* menu = GetMusicManager()->PlayTrack(8);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->stream->loop);
    EXPECT_EQ(GetMusicManager()->PlayTrack(1), nullptr);  // MIDI only
    DestroyMusicManager();
}

// A damaged configuration, a damaged piece and a missing one are each named once; the rest plays.
TEST(MusicManagerSetup, DamagedAndMissingFilesAreNamedOnceAndTheRestPlays) {
    TestSupport::SampleInstallSession install;
    ASSERT_TRUE(install.Open([](const std::filesystem::path& folder) {
        const std::filesystem::path digital = folder / "music" / "digital";
        std::filesystem::remove(digital / "fanfare.mp3");
        return TestSupport::WriteBytesToFile(digital / "noise.mp3", std::string(4096, '\x11')) &&
               TestSupport::WriteBytesToFile(digital / "config.txt",
                                             "8 menu,loop\n\x01\x02 menu\n78 fanfare\n9 noise\n");
    }));
    const std::string digital = (install.Folder() / "music" / "digital").string();
    auto device = AudioDevice::Open(AudioDevice::Mode::Manual);
    testing::internal::CaptureStderr();
    const uint32_t savedFeatures = GetFeatureMask();
    SetFeatureMask(savedFeatures | 0x8);  // digital music allowed: track 9 is tried
    ASSERT_TRUE(CreateMusicManager(device.get()));
    EXPECT_NE(GetMusicManager()->PlayTrack(8), nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(GetMusicManager()->PlayTrack(78), nullptr);
        EXPECT_EQ(GetMusicManager()->PlayTrack(9), nullptr);
    }
    DestroyMusicManager();
    SetFeatureMask(savedFeatures);
    LogInternal::EndRepeatRun();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "warning: \"" + digital + "/config.txt\" is damaged: line 2 does not begin with a track number; "
              "its other lines were read.\n"
              "warning: \"" + digital + "/fanfare.mp3\" (named on line 3 of \"" + digital +
                  "/config.txt\") is missing; the music goes on without it.\n"
              "warning: \"" + digital + "/noise.mp3\" (named on line 4 of \"" + digital +
                  "/config.txt\") is damaged or not an MP3 piece; the music goes on without it.\n");
}

// The configuration cut short inside its last line: a name cut short names a piece that is not there, and
// the line that named it is said with it when the server asks for the piece; a line cut after its track
// number names no file, and the configuration says so when it is read. Each is said once.
TEST(MusicManagerSetup, AConfigurationCutShortIsNamedWithTheLineThatNamedThePiece) {
    const struct {
        const char* name;
        const char* config;
        const char* said;  ///< with <digital> for the folder of the configuration
    } cases[] = {
        {"cut inside the fanfare's name", "# track file[,loop] ...\n8 menu,loop\n78 f",
         "warning: \"<digital>/f.mp3\" (named on line 3 of \"<digital>/config.txt\") is missing; the music goes on "
         "without it.\n"},
        {"cut after the fanfare's track number", "# track file[,loop] ...\n8 menu,loop\n78",
         "warning: \"<digital>/config.txt\" is damaged: line 3 names no file after its track number; its other "
         "lines were read.\n"},
    };
    const bool savedMusic = Music;
    Music = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::SampleInstallSession install;
        ASSERT_TRUE(install.Open([&c](const std::filesystem::path& folder) {
            return TestSupport::WriteBytesToFile(folder / "music" / "digital" / "config.txt", c.config);
        }));
        const std::string digital = (install.Folder() / "music" / "digital").string();
        std::string said = c.said;
        for (size_t at = said.find("<digital>"); at != std::string::npos; at = said.find("<digital>"))
            said.replace(at, 9, digital);
        // The sample has no MIDI fanfare to fall back to: it is named by its full path, once too.
        said += "warning: \"" + (install.Folder() / "music" / "fanfare.mid").string() + "\" is missing.\n";
        auto device = AudioDevice::Open(AudioDevice::Mode::Manual);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(CreateMusicManager(device.get()));
        MusicControlTesting::Install(GetMusicManager(), std::make_unique<Platform::NullMidiPlayer>());
        // The server asks for the fanfare three times (status 1: each starts it again).
        for (int i = 0; i < 3; ++i) {
            const uint8_t bytes[3] = {0x6D, 0x10, 78};
            HandleMusicPacket(PacketView{bytes, sizeof(bytes)});
        }
        MusicControlTesting::Uninstall();
        DestroyMusicManager();
        LogInternal::EndRepeatRun();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), said);
    }
    Music = savedMusic;
}

// A piece cut short inside its last frame still plays, and is named once however often it starts; a
// whole one and one that ends with a tag are not named.
TEST(MusicManagerSetup, AnMp3CutShortIsNamedOnceAndPlays) {
    const struct {
        const char* name;
        std::function<void(std::string&)> damage;
        std::string said;  // after the path; empty: nothing
    } cases[] = {
        {"whole", [](std::string&) {}, ""},
        {"a tag after its last frame",
         [](std::string& bytes) { bytes += "TAG" + std::string(125, ' '); },
         ""},
        {"cut 100 bytes before its end",
         [](std::string& bytes) { bytes.resize(bytes.size() - 100); },
         " is damaged: it is cut short inside its last frame (100 bytes are missing), so the piece stops "
         "early\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::SampleInstallSession install;
        ASSERT_TRUE(install.Open([&c](const std::filesystem::path& folder) {
            const std::filesystem::path fanfare = folder / "music" / "digital" / "fanfare.mp3";
            std::ifstream in(fanfare, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            in.close();
            c.damage(bytes);
            // Track 9 plays the same file under another entry: a track of its own, so the file opens again.
            return !bytes.empty() && TestSupport::WriteBytesToFile(fanfare, bytes) &&
                   TestSupport::WriteBytesToFile(folder / "music" / "digital" / "config.txt",
                                                 "8 menu,loop\n78 fanfare\n9 fanfare,loop\n");
        }));
        const std::string fanfare = (install.Folder() / "music" / "digital" / "fanfare.mp3").string();
        auto device = AudioDevice::Open(AudioDevice::Mode::Manual);
        const uint32_t savedFeatures = GetFeatureMask();
        SetFeatureMask(savedFeatures | 0x8);  // digital music allowed: track 9 plays
        testing::internal::CaptureStderr();
        ASSERT_TRUE(CreateMusicManager(device.get()));
        for (int track : {78, 8, 9, 78}) EXPECT_NE(GetMusicManager()->PlayTrack(track), nullptr) << track;
        DestroyMusicManager();
        SetFeatureMask(savedFeatures);
        LogInternal::EndRepeatRun();
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  c.said.empty() ? std::string() : "warning: The MP3 piece " + fanfare + c.said);
    }
}

TEST(MusicManagerSetup, TheServiceThreadAsksForTheHighestPriorityAndRunsOnWhenRefused) {
    TestSupport::SampleInstallSession install;
    ASSERT_TRUE(install.Open());
    auto device = AudioDevice::Open(AudioDevice::Mode::Manual);
    ASSERT_NE(device, nullptr);
    device->PlayPrimary();
    for (const bool granted : {false, true}) {
        SCOPED_TRACE(granted ? "granted" : "refused");
        TestSupport::PriorityAnswer answer(granted);
        testing::internal::CaptureStderr();
        const bool made = CreateMusicManager(device.get());
        // The thread services its tracks either way: a track's fade-in begins at its first refill.
        MusicTrack* menu = made ? GetMusicManager()->PlayTrack(8) : nullptr;
        bool serviced = false;
        for (int i = 0; i < 2000 && menu != nullptr && !serviced; ++i) {
            device->Advance(512);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            serviced = menu->fadeStart.load() != MusicTrack::kFadeNotBegun;
        }
        DestroyMusicManager();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(made);
        EXPECT_TRUE(serviced);
        EXPECT_EQ(answer.LastAsked(), Platform::kThreadPriorityHighest);
        EXPECT_EQ(TestSupport::CountRefusalLines(err, "music service"), granted ? 0u : 1u) << err;
    }
}

TEST_F(MusicManagerTest, AStreamErrorRemovesTheTrack) {
    auto manager = Make({{8, {"a,loop"}}});
    MusicTrack* track = manager->PlayTrack(8);
    ASSERT_NE(track, nullptr);
    Run(*manager, 100);
    static_cast<FakeStream*>(track->stream.get())->failing = true;
    Run(*manager, 1000);
    EXPECT_EQ(manager->TrackCount(), 0u);
    EXPECT_EQ(manager->Current(), nullptr);
}

TEST_F(MusicManagerTest, AFloodOfRestartsRewindsTheLiveTracksInsteadOfBuildingMore) {
    struct Case {
        const char* name;
        std::vector<uint16_t> pieces;  // requested in turn, each as a restart (0x6D with the override bit)
    };
    const Case cases[] = {{"one piece", {5}}, {"two pieces in turn", {5, 6}}};
    const bool savedMusic = Music;
    const int32_t savedVolume = MusicVol;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_featureOn = true;
        Music = true;
        MusicVol = 255;
        opened_.clear();
        auto manager = Make({{5, {"right,loop"}}, {6, {"left,loop"}}});
        MusicControlTesting::Install(manager.get(), std::make_unique<Platform::NullMidiPlayer>());
        size_t mostTracks = 0;
        for (int i = 0; i < 10000; ++i) {
            const uint16_t value =
                static_cast<uint16_t>(0x1000 | c.pieces[static_cast<size_t>(i) % c.pieces.size()]);
            const uint8_t bytes[3] = {0x6D, static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
            HandleMusicPacket(PacketView{bytes, sizeof(bytes)});
            if (i % 100 == 0) Run(*manager, 10);
            mostTracks = std::max(mostTracks, manager->TrackCount());
        }
        EXPECT_EQ(opened_.size(), c.pieces.size()) << "one stream per piece";
        EXPECT_LE(mostTracks, c.pieces.size());
        // The last restart plays from its beginning; the others fade away.
        MusicTrack* last = manager->Current();
        ASSERT_NE(last, nullptr);
        EXPECT_GE(static_cast<FakeStream*>(last->stream.get())->rewinds,
                  10000 / static_cast<int>(c.pieces.size()) - 1);
        EXPECT_NE(Run(*manager, 2500), (std::pair<int16_t, int16_t>{0, 0}));
        EXPECT_EQ(manager->TrackCount(), 1u);
        MusicControlTesting::Uninstall();
    }
    Music = savedMusic;
    MusicVol = savedVolume;
}

TEST_F(MusicManagerTest, NewPiecesCutTheOldestFadingTrackShortAtTheBound) {
    g_featureOn = true;
    MusicFileTable files;
    for (int32_t id = 10; id < 20; ++id)
        files[id] = {"piece" + std::to_string(id) + ",loop"};
    auto manager = Make(files);
    for (int32_t id = 10; id < 20; ++id) {
        ASSERT_NE(manager->PlayTrack(id), nullptr);
        EXPECT_LE(manager->TrackCount(), kMostMusicTracks);
        Run(*manager, 50);
    }
    EXPECT_EQ(manager->Current()->trackId, 19);
    Run(*manager, 2500);
    EXPECT_EQ(manager->TrackCount(), 1u);
}

}  // namespace
