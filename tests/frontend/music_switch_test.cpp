// The music as the player leaves it and comes back: "Play music" unticked and ticked again in the options
// window, Log Out to the main menu, and the shard's next request for a tune (0x6D through its handler).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "audio/audio_options.h"
#include "audio/music_control.h"
#include "frontend/option_items.h"
#include "frame/boundary_wiring.h"
#include "frontend/frontend_registry.h"
#include "frontend/options_gump.h"
#include "frontend/quit_logout.h"
#include "frontend_fixture.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/standard_gumps.h"
#include "net/handlers/effect_handlers.h"
#include "net/packet_codec.h"
#include "platform/midi_player.h"

namespace {

using namespace FrontEndTest;

class MusicSwitch : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Install::Open()); }
    static void TearDownTestSuite() { Install::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("music switch"));
        // The options window on the frame's own store, which switches the music.
        WireOptionStore();
        GetGumpBoundary().createOptionsGump.StandIn(CreateOptionsGump);
        savedMusic_ = Music;
        Music = true;
        MusicControlTesting::Install(nullptr, std::make_unique<Platform::NullMidiPlayer>());
        midi_ = static_cast<Platform::NullMidiPlayer*>(MusicControlTesting::Player());
    }
    void TearDown() override {
        MusicControlTesting::Uninstall();
        Music = savedMusic_;
        screen_.Close();
    }

    /// The shard's regular music packet for a track.
    static void ShardAsksFor(uint8_t track) {
        const uint8_t bytes[3] = {0x6D, 0x00, track};
        HandleMusicPacket(PacketView{bytes, sizeof(bytes)});
    }
    /// The MIDI file that sounds, or empty.
    std::string Sounding() const {
        return midi_->IsPlaying() ? std::filesystem::path(midi_->OpenPath()).filename().string() : std::string();
    }
    /// Opens the options window, clicks "Play music" on its first tab and presses OK.
    static void ClickPlayMusicAndOk() {
        OpenGumpByArtId(5000);
        OptionsGump* window = FindOptionsGump();
        ASSERT_NE(window, nullptr);
        for (const OptionsGump::ShownRow& row : window->ShownRows()) {
            if (row.item->key != u"Music") continue;
            Click(window->x + 70 + 8, window->y + row.top + 8);
            window->OnCommand(OptionsGump::kOkCommand);
            return;
        }
        FAIL() << "no \"Play music\" row on the first tab";
    }

    Screen screen_;
    Platform::NullMidiPlayer* midi_ = nullptr;
    bool savedMusic_ = true;
};

// Switched off and on again, the music stays silent until the shard asks for a tune; then that tune plays,
// also when it is the one that was stopped, in the same session and in the next one after Log Out.
TEST_F(MusicSwitch, AfterTheSwitchIsTurnedOffAndOnTheNextRequestPlaysTheTuneThatWasStopped) {
    const struct {
        const char* name;
        bool logOut;
    } cases[] = {{"in the same session", false}, {"after Log Out, in the next session", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MusicControlTesting::Install(nullptr, std::make_unique<Platform::NullMidiPlayer>());
        midi_ = static_cast<Platform::NullMidiPlayer*>(MusicControlTesting::Player());
        ShardAsksFor(1);
        ASSERT_EQ(Sounding(), MusicTrackName(1));
        ClickPlayMusicAndOk();
        EXPECT_FALSE(IsMusicOn());
        EXPECT_EQ(Sounding(), "");
        ClickPlayMusicAndOk();
        EXPECT_TRUE(IsMusicOn());
        EXPECT_EQ(Sounding(), "") << "switching on starts nothing by itself";
        if (c.logOut) {
            LogoutToMainMenu();
            EXPECT_EQ(Sounding(), "");
        }
        ShardAsksFor(1);
        EXPECT_EQ(Sounding(), MusicTrackName(1));
        EXPECT_EQ(GetMusicState().currentTrack, 1);
    }
}

// Log Out leaves the music alone: the world's tune plays on over the main menu, and the next session's
// request for the same tune lets it play on rather than starting it again.
TEST_F(MusicSwitch, LogOutLeavesTheWorldsTunePlayingOverTheMenu) {
    ShardAsksFor(1);
    ASSERT_EQ(Sounding(), MusicTrackName(1));
    LogoutToMainMenu();
    ASSERT_NE(CurrentMainMenu, nullptr);
    EXPECT_EQ(Sounding(), MusicTrackName(1));
    ShardAsksFor(1);
    EXPECT_EQ(Sounding(), MusicTrackName(1));
    EXPECT_EQ(midi_->OpenCount(), 1);
}

}  // namespace
