// The sound effects switch as the player leaves it: "Play sound effects" unticked in the options window, or
// "Sound=off" in kz.cfg at start-up. The shard's sounds (0x54) stay silent while its music (0x6D) plays:
// MIDI rendered into its ring, and MP3 from the digital music. What is heard is what the output mixes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "audio/audio_options.h"
#include "audio/music_control.h"
#include "audio/music_manager.h"
#include "audio/sound_channel.h"
#include "audio/sound_effects.h"
#include "frame/boundary_wiring.h"
#include "frame/client_config.h"
#include "frame/config_keys.h"
#include "frontend/option_items.h"
#include "frontend/options_gump.h"
#include "frontend_fixture.h"
#include "gumps/gump_boundary.h"
#include "gumps/standard_gumps.h"
#include "net/handlers/effect_handlers.h"
#include "net/handlers/sound_handlers.h"
#include "net/packet_codec.h"
#include "platform/audio_device.h"
#include "platform/messages.h"

namespace {

using namespace FrontEndTest;

// Louder than this is heard; the output of a stopped effect and of a closed MIDI piece is exactly 0.
constexpr int kHeard = 64;
constexpr uint32_t kStepFrames = Platform::kAudioOutputRate / 100;

class SoundSwitch : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Install::Open()); }
    static void TearDownTestSuite() { Install::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("sound switch"));
        // The options window on the frame's own store, which switches the sound.
        WireOptionStore();
        GetGumpBoundary().createOptionsGump.StandIn(CreateOptionsGump);
        saved_ = {Sound, SoundVol, Music, MusicVol};
        Music = true;
        MusicVol = 255;
        SoundVol = 255;
    }
    void TearDown() override {
        ShutdownMusic();
        ForgetMusicRequests();
        ShutdownDirectSound();
        Platform::ClearMessageQueue();
        Sound = saved_.sound;
        SoundVol = saved_.soundVol;
        Music = saved_.music;
        MusicVol = saved_.musicVol;
        screen_.Close();
    }

    /// Sound and music start as the client starts them, on a manual output.
    static void StartAudio() {
        InitSoundState();
        InitDirectSoundOn(Platform::AudioDevice::Open(Platform::AudioDevice::Mode::Manual));
        InitMidiMusic();
    }
    /// The shard plays sound 1 at tile (0, 0).
    static void ShardPlaysSound() {
        const uint8_t bytes[12] = {0x54, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
        HandleSoundPacket(PacketView{bytes, sizeof(bytes)});
    }
    /// The shard asks for music: the track in the low 12 bits, the status in the high four.
    static void ShardAsksForMusic(uint16_t value) {
        const uint8_t bytes[3] = {0x6D, static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
        HandleMusicPacket(PacketView{bytes, sizeof(bytes)});
    }
    /// Opens the options window, clicks "Play sound effects" on its first tab and presses OK.
    static void ClickPlaySoundEffectsAndOk() {
        OpenGumpByArtId(5000);
        OptionsGump* window = FindOptionsGump();
        ASSERT_NE(window, nullptr);
        for (const OptionsGump::ShownRow& row : window->ShownRows()) {
            if (row.item->key != u"Sound") continue;
            Click(window->x + 70 + 8, window->y + row.top + 8);
            window->OnCommand(OptionsGump::kOkCommand);
            return;
        }
        FAIL() << "no \"Play sound effects\" row on the first tab";
    }
    /// Mixes 10 ms at a time after the main loop's refill, for up to `ms` (in real time when `waitForThread`,
    /// so that the digital music's service thread keeps up); true once a sample is heard.
    static bool HeardWithin(uint32_t ms, bool waitForThread = false) {
        for (uint32_t t = 0; t < ms; t += 10) {
            UpdateSounds();
            for (int16_t sample : GetAudioDevice()->Advance(kStepFrames)) {
                if (std::abs(sample) > kHeard) return true;
            }
            if (waitForThread) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    /// True when a channel plays a sound. (A channel stopped by the switch keeps its sound for later; an
    /// idle one may play its silent ring.)
    static bool AnEffectPlays() {
        for (int i = 0; i < kSoundChannelCount; ++i) {
            const SoundChannel* channel = GetSoundChannel(i);
            if (!channel->IsIdle() && GetAudioDevice()->GetStatus(channel->buffer).playing) return true;
        }
        return false;
    }

    Screen screen_;
    struct {
        bool sound;
        int32_t soundVol;
        bool music;
        int32_t musicVol;
    } saved_{};
};

// With the effects off, the shard's sound is not heard and takes no channel, while its music sounds: the
// regular MIDI tune, then the MP3 fanfare over it. Ticked again, the effects play once more.
TEST_F(SoundSwitch, WithSoundEffectsOffTheShardsMusicIsHeardAndItsSoundsAreNot) {
    const struct {
        const char* name;
        bool atStartUp;
    } cases[] = {{"\"Play sound effects\" unticked in the options window", false},
                 {"\"Sound=off\" in kz.cfg at start-up", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.atStartUp) {
            std::ofstream("kz.cfg", std::ios::binary | std::ios::trunc) << "Sound=off\r\n";
            LoadConfigFile(kConfigFileName, true, ConfigKey::All);
            ASSERT_FALSE(Sound);
            StartAudio();
        } else {
            Sound = true;
            StartAudio();
            // Heard while the effects are on; unticking stops it at once.
            ShardPlaysSound();
            ASSERT_TRUE(AnEffectPlays());
            ASSERT_TRUE(HeardWithin(200)) << "the effect with the effects on";
            ClickPlaySoundEffectsAndOk();
        }
        ASSERT_FALSE(IsSoundOn());
        ASSERT_TRUE(IsMusicOn());

        ShardPlaysSound();
        EXPECT_FALSE(AnEffectPlays());
        EXPECT_FALSE(HeardWithin(500)) << "the effect with the effects off";

        ShardAsksForMusic(0x0001);
        EXPECT_EQ(GetMusicState().currentTrack, 1);
        EXPECT_TRUE(HeardWithin(3000)) << "the regular MIDI tune";
        ShardPlaysSound();
        EXPECT_FALSE(AnEffectPlays());

        ShardAsksForMusic(0x104E);
        EXPECT_EQ(GetMusicState().currentTrack, 78);
        ASSERT_NE(GetMusicManager(), nullptr);
        EXPECT_NE(GetMusicManager()->Current(), nullptr) << "the fanfare's MP3 plays";
        EXPECT_TRUE(HeardWithin(3000, true)) << "the MP3 fanfare";

        if (!c.atStartUp) {
            ClickPlaySoundEffectsAndOk();
            ASSERT_TRUE(IsSoundOn());
            ShardPlaysSound();
            UpdateSounds();
            EXPECT_TRUE(AnEffectPlays()) << "the effect with the effects on again";
        }
        ShutdownMusic();
        ShutdownDirectSound();
        Platform::ClearMessageQueue();
    }
}

}  // namespace
