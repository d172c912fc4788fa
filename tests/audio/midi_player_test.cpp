// Tests of the MIDI player over the synthesiser with the test sound font, on a manual output: the pitch
// in the tap, the one notification after the last sample or on a close while playing, and the refusals.
#include "platform/midi_player.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "support/index_file_writer.h"
#include "support/music_writers.h"

namespace {

namespace fs = std::filesystem;
using Platform::AudioDevice;

constexpr uint32_t kStepFrames = Platform::kAudioOutputRate / 100;

class MidiPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        font_ = fs::current_path() / "waves.sf2";
        ASSERT_TRUE(TestSupport::WriteBytesToFile(font_, TestSupport::BuildSoundFont()));
        TestSupport::MidiTune tune;
        tune.notes.push_back({0, 480, 69, 110});  // A4 for half a second
        note_ = fs::current_path() / "a4.mid";
        ASSERT_TRUE(TestSupport::WriteBytesToFile(note_, TestSupport::BuildMidiFile(tune)));
        device_ = AudioDevice::Open(AudioDevice::Mode::Manual);
        ASSERT_NE(device_, nullptr);
        device_->PlayPrimary();
        player_ = Platform::CreateSynthMidiPlayer(device_.get(), font_.string());
        ASSERT_NE(player_, nullptr);
        player_->SetNotify([this] {
            ++notifications_;
            notifiedAtFrame_ = device_->TapFrames();
        });
    }

    // Services and mixes 10 ms at a time for up to `ms`.
    void Run(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 10) {
            player_->Service();
            device_->Advance(kStepFrames);
        }
    }

    fs::path font_;
    fs::path note_;
    std::unique_ptr<AudioDevice> device_;
    std::unique_ptr<Platform::MidiPlayer> player_;
    int notifications_ = 0;
    uint32_t notifiedAtFrame_ = 0;
};

TEST_F(MidiPlayerTest, OneA4NoteSoundsAt440HzAndNotifiesOnceAfterItsLastSample) {
    device_->StartTap(Platform::kAudioOutputRate * 5);
    ASSERT_TRUE(player_->Open(note_.string()));
    ASSERT_TRUE(player_->Play());
    EXPECT_TRUE(player_->IsPlaying());
    Run(4000);
    EXPECT_EQ(notifications_, 1);
    EXPECT_FALSE(player_->IsPlaying());
    const std::vector<int16_t> tap = device_->TapSamples();
    // The note's extent in the tap (left side).
    size_t first = tap.size();
    size_t last = 0;
    for (size_t i = 0; i < tap.size(); i += 2) {
        if (tap[i] == 0) continue;
        first = std::min(first, i / 2);
        last = i / 2;
    }
    ASSERT_LT(first, last);
    EXPECT_GT(last - first, Platform::kAudioOutputRate * 4 / 10);  // about half a second with its release
    EXPECT_LT(last - first, Platform::kAudioOutputRate);
    // The notification came after the last sample; not long after (the sequencer itself reports its end
    // about a second after the last event, and the ring holds 0.74 s).
    EXPECT_GE(notifiedAtFrame_, last);
    EXPECT_LT(notifiedAtFrame_ - last, Platform::kAudioOutputRate * 3);
    // The pitch from the upward zero crossings over the middle of the note.
    const size_t from = first + Platform::kAudioOutputRate / 10;
    const size_t to = first + Platform::kAudioOutputRate * 4 / 10;
    std::vector<size_t> crossings;
    for (size_t f = from; f < to; ++f) {
        if (tap[f * 2] < 0 && tap[(f + 1) * 2] >= 0) crossings.push_back(f);
    }
    ASSERT_GE(crossings.size(), 10u);
    const double seconds = static_cast<double>(crossings.back() - crossings.front()) / Platform::kAudioOutputRate;
    EXPECT_NEAR(static_cast<double>(crossings.size() - 1) / seconds, 440.0, 5.0);
    // Nothing more comes, and a close after the end says nothing.
    Run(500);
    player_->Close();
    EXPECT_EQ(notifications_, 1);
}

TEST_F(MidiPlayerTest, ACloseWhilePlayingNotifiesOnceAndSilencesTheRing) {
    ASSERT_TRUE(player_->Open(note_.string()));
    ASSERT_TRUE(player_->Play());
    Run(200);
    EXPECT_EQ(notifications_, 0);
    player_->Close();
    EXPECT_EQ(notifications_, 1);
    EXPECT_FALSE(player_->IsPlaying());
    player_->Close();
    device_->StartTap(Platform::kAudioOutputRate);
    Run(800);
    EXPECT_EQ(notifications_, 1);
    for (int16_t sample : device_->TapSamples()) ASSERT_EQ(sample, 0);
}

// Each refusal says which file was wrong and how, for the owner's log line.
TEST_F(MidiPlayerTest, RefusesWhatItCannotPlayAndSaysWhichFileWasWrong) {
    const std::string text = (fs::current_path() / "not-midi.mid").string();
    ASSERT_TRUE(TestSupport::WriteBytesToFile(text, "this is not a MIDI file at all"));
    const std::string missing = (fs::current_path() / "missing.mid").string();
    const std::string damagedFont = (fs::current_path() / "damaged.sf2").string();
    ASSERT_TRUE(TestSupport::WriteBytesToFile(damagedFont, "RIFF....sfbk not really"));
    const std::string noFont = (fs::current_path() / "none.sf2").string();
    const struct {
        const char* name;
        std::string font;
        std::string piece;
        std::string failure;
    } cases[] = {
        {"not a MIDI file", font_.string(), text, "\"" + text + "\" is damaged or not a MIDI file"},
        {"a missing piece", font_.string(), missing, "\"" + missing + "\" is missing"},
        {"a damaged sound font", damagedFont, note_.string(),
         "the sound font \"" + damagedFont + "\" is damaged or not a sound font: MIDI music stays silent"},
        {"a missing sound font", noFont, note_.string(),
         "the sound font \"" + noFont + "\" is missing: MIDI music stays silent"},
        {"no sound font", "", note_.string(), "no sound font was found: MIDI music stays silent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto player = Platform::CreateSynthMidiPlayer(device_.get(), c.font);
        ASSERT_NE(player, nullptr);
        EXPECT_FALSE(player->Open(c.piece));
        EXPECT_EQ(player->Failure(), c.failure);
        EXPECT_FALSE(player->Play());
    }
    ASSERT_TRUE(player_->Open(note_.string()));
    EXPECT_EQ(player_->Failure(), "");
    EXPECT_EQ(Platform::CreateSynthMidiPlayer(nullptr, font_.string()), nullptr);
}

// A piece cut short still opens (its end then comes at once) and says how it was cut, for the owner's log.
TEST_F(MidiPlayerTest, APieceCutShortOpensAndSaysHowItWasCut) {
    TestSupport::MidiTune tune;
    tune.notes.push_back({0, 480, 69, 110});
    const std::string whole = TestSupport::BuildMidiFile(tune);
    const size_t trackBytes = whole.size() - 22;  // after the 14-byte header and the track's 8-byte head
    const auto cut = [&whole](size_t size) { return whole.substr(0, size); };
    std::string twoTracks = whole;
    twoTracks[11] = 2;
    const struct {
        const char* name;
        std::string bytes;
        std::string damage;
    } cases[] = {
        {"whole", whole, ""},
        {"bytes after its last track", whole + "junk", ""},
        {"cut 5 bytes short", cut(whole.size() - 5),
         "track 1 of 1 is cut short (" + std::to_string(trackBytes - 5) + " of its " +
             std::to_string(trackBytes) + " bytes are there), so it plays nothing"},
        {"cut inside its track's head", cut(18),
         "the file ends inside the head of a chunk after track 0, so it plays nothing"},
        {"a second track it does not hold", twoTracks, "it holds 1 of its 2 tracks, so it plays nothing"},
    };
    const std::string path = (fs::current_path() / "piece.mid").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TestSupport::WriteBytesToFile(path, c.bytes));
        ASSERT_TRUE(player_->Open(path));
        EXPECT_EQ(player_->Damage(), c.damage);
        EXPECT_EQ(player_->Failure(), "");
        player_->Close();
        EXPECT_EQ(player_->Damage(), "");
    }
}

TEST(MidiVolume, MapperVolumeToRingAttenuation) {
    struct Case {
        uint32_t half;
        int32_t attenuation;
    };
    for (const Case& c : {Case{255 * 256, -3}, Case{128 * 256, -602}, Case{256, -4816}, Case{0, -10000},
                          Case{0xFFFF, 0}, Case{1, -9632}}) {
        EXPECT_EQ(Platform::MidiVolumeAttenuation(c.half), c.attenuation) << c.half;
    }
}

}  // namespace
