// Tests of the music control over a null MIDI player and a fake digital manager, on an injected clock:
// the guard, the fade before a waiting MIDI file, the volumes, the server's requests and the request
// stack, combat music, the rotation, the MIDI file's places and the switch.
#include "audio/music_control.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "audio/audio_options.h"
#include "audio/music_manager.h"
#include "audio/music_request_stack.h"
#include "base/files/data_paths.h"
#include "base/files/file_manager.h"
#include "base/log.h"
#include "base/time_source.h"
#include "net/client_state.h"
#include "net/facet_table.h"
#include "net/game_connection.h"
#include "platform/clock.h"
#include "platform/audio_device.h"
#include "platform/midi_player.h"
#include "platform/settings_store.h"
#include "support/index_file_writer.h"
#include "support/music_writers.h"
#include "world/player.h"

namespace {

namespace fs = std::filesystem;

uint32_t g_now = 0;
int64_t g_unixNow = 1000003;  // 1000003 mod 9 = 4
int32_t g_randomAnswer = 0;

uint32_t TestClock() { return g_now; }
int64_t TestUnixTime() { return g_unixNow; }
int32_t TestRandom(int32_t) { return g_randomAnswer; }

/// A digital manager whose tracks and playing state the test sets, and which logs what it was asked.
class FakeDigital : public DigitalMusic {
public:
    bool StartTrack(int32_t trackId) override {
        log.push_back("start " + std::to_string(trackId));
        if (tracks.count(trackId) == 0) return false;
        playing = true;
        return true;
    }
    void StopAll() override {
        log.push_back("stop");
        playing = false;
    }
    bool IsPlaying() override { return playing; }
    void SetVolume(int32_t v) override { volumes.push_back(v); }

    std::set<int32_t> tracks;
    bool playing = false;
    std::vector<std::string> log;
    std::vector<int32_t> volumes;
};

class MusicControl : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Every track's MIDI file in the data folder (the test's working folder).
        for (int track = 0; track < kMusicTrackCount; ++track) {
            const fs::path path = fs::current_path() / "music" / MusicTrackName(track);
            fs::create_directories(path.parent_path());
            std::FILE* file = std::fopen(path.c_str(), "wb");
            ASSERT_NE(file, nullptr);
            std::fputs("MThd", file);
            std::fclose(file);
        }
    }

    void SetUp() override {
        FileManager::shutdown();
        FileManager::init();
        savedClock_ = g_timeSource;
        g_timeSource = TestClock;
        clocks_.unixTime = TestUnixTime;
        Platform::SetClockOverride(&clocks_);
        SetRandomBelowSource(TestRandom);
        g_now = 100000;
        g_randomAnswer = 0;
        Music = true;
        MusicVol = 255;
        CombatMusic = true;
        auto player = std::make_unique<Platform::NullMidiPlayer>();
        midi_ = player.get();
        MusicControlTesting::Install(&digital_, std::move(player));
        midi_->SetNotify([this] { ++notifications_; });
        CreatePlayerObject(1);
        g_worldEntered = false;
        StoreCurrentFacet(0);
    }

    void TearDown() override {
        MusicControlTesting::Uninstall();
        DeletePlayerObject();
        g_worldEntered = false;
        StoreCurrentFacet(0);
        SetRandomBelowSource(nullptr);
        Platform::SetClockOverride(nullptr);
        g_timeSource = savedClock_;
    }

    // What the player opened last ("" when nothing), as a track name.
    std::string MidiFile() const {
        return midi_->IsPlaying() ? fs::path(midi_->OpenPath()).filename().string() : std::string();
    }

    void EnterWorld(bool war) {
        g_worldEntered = true;
        g_player->warMode = war ? 1 : 0;
    }

    void RunWarCheck() {
        for (int i = 0; i < kWarCheckTicks; ++i) UpdateMusicFade();
    }

    FakeDigital digital_;
    Platform::NullMidiPlayer* midi_ = nullptr;
    int notifications_ = 0;
    TimeSourceFn savedClock_ = nullptr;
    Platform::ClockOverride clocks_;
};

TEST_F(MusicControl, TenSecondGuardUsesTheClocksUnsignedDifference) {
    struct Case {
        const char* name;
        uint32_t startedAt;
        uint32_t askedAt;
        int force;
        bool plays;
    };
    const Case cases[] = {
        {"9999 ms later, unforced: skipped", 5000, 14999, 0, false},
        {"10000 ms later: plays", 5000, 15000, 0, true},
        {"9999 ms later, forced: plays", 5000, 14999, 1, true},
        {"256 ms later, just before the clock wraps: skipped", 0xFFFFF000u, 0xFFFFF100u, 0, false},
        {"across the wrap, 12 s later: plays", 0xFFFFE000u, 0x00001000u, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MusicControlTesting::Install(&digital_, std::make_unique<Platform::NullMidiPlayer>());
        midi_ = static_cast<Platform::NullMidiPlayer*>(MusicControlTesting::Player());
        g_now = c.startedAt;
        ASSERT_EQ(PlayMusic(1, 1, 0), 1);
        ASSERT_EQ(GetMusicState().currentTrack, 1);
        g_now = c.askedAt;
        EXPECT_EQ(PlayMusic(2, 1, c.force), 1);
        EXPECT_EQ(GetMusicState().currentTrack, c.plays ? 2 : 1);
        EXPECT_EQ(MidiFile(), c.plays ? MusicTrackName(2) : MusicTrackName(1));
    }
}

// A piece that fails is named once however often the rotation comes back to it, by the full path it was
// looked for at.
TEST_F(MusicControl, APieceThatFailsIsNamedOnce) {
    const std::string lakeside = (fs::current_path() / "music" / "lakeside.mid").string();
    midi_->SetFailOpen(true);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(PlayMidiFile("lakeside.mid", 1), 0);
        EXPECT_EQ(PlayMidiFile("nosuch.mid", 1), 0);
    }
    LogInternal::EndRepeatRun();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "warning: \"" + lakeside + "\" could not be opened.\n"
              "warning: \"" + (fs::current_path() / "music" / "nosuch.mid").string() + "\" is missing.\n");
}

// A MIDI piece cut short opens and ends at once (the synthesiser plays none of it), and is named once
// however often it is asked for.
TEST_F(MusicControl, AMidiPieceCutShortIsNamedOnce) {
    auto device = Platform::AudioDevice::Open(Platform::AudioDevice::Mode::Manual);
    ASSERT_NE(device, nullptr);
    const fs::path font = fs::current_path() / "waves.sf2";
    ASSERT_TRUE(TestSupport::WriteBytesToFile(font, TestSupport::BuildSoundFont()));
    TestSupport::MidiTune tune;
    tune.notes.push_back({0, 480, 69, 110});
    std::string bytes = TestSupport::BuildMidiFile(tune);
    bytes.resize(bytes.size() - 5);
    const fs::path piece = fs::current_path() / "music" / "cut-short.mid";
    ASSERT_TRUE(TestSupport::WriteBytesToFile(piece, bytes));
    MusicControlTesting::Install(&digital_, Platform::CreateSynthMidiPlayer(device.get(), font.string()));
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(PlayMidiFile("cut-short.mid", 1), 1);
        StopMusic();
    }
    LogInternal::EndRepeatRun();
    // 14 bytes of header and 8 of the track's head; the track claims 5 bytes more than are there.
    const std::string there =
        std::to_string(bytes.size() - 22) + " of its " + std::to_string(bytes.size() - 17);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "warning: The MIDI piece " + piece.string() + " is damaged: track 1 of 1 is cut short (" +
                  there + " bytes are there), so it plays nothing\n");
    // The player goes before the device it plays on.
    MusicControlTesting::Uninstall();
    fs::remove(piece);
}

TEST_F(MusicControl, PlayMusicResultsAndChoices) {
    // Out of range is refused; 0xFFFF stops.
    EXPECT_EQ(PlayMusic(103, 1, 0), 0);
    EXPECT_EQ(PlayMusic(-1, 1, 0), 0);
    EXPECT_EQ(PlayMusic(102, 1, 0), 1);
    EXPECT_EQ(MidiFile(), MusicTrackName(102));
    EXPECT_EQ(PlayMusic(0xFFFF, 1, 1), 1);
    EXPECT_EQ(GetMusicState().currentTrack, -1);
    EXPECT_FALSE(midi_->IsPlaying());
    // Track 0 outside level 2 is one of 0..8 by the calendar clock (1000003 s: track 4).
    EXPECT_EQ(PlayMusic(0, 1, 1), 1);
    EXPECT_EQ(MidiFile(), MusicTrackName(4));
    EXPECT_EQ(GetMusicState().currentTrack, 4);
    // A digital track wins over MIDI and gets the configured volume.
    digital_.tracks = {7};
    MusicVol = 128;
    EXPECT_EQ(PlayMusic(7, 1, 1), 1);
    EXPECT_FALSE(midi_->IsPlaying());
    EXPECT_EQ(digital_.log.back(), "start 7");
    EXPECT_EQ(digital_.volumes.back(), 128);
    // A missing MIDI file fails and leaves no piece.
    fs::rename("music/" + std::string(MusicTrackName(9)), "music/away.mid");
    EXPECT_EQ(PlayMusic(9, 1, 1), 0);
    EXPECT_EQ(GetMusicState().currentTrack, -1);
    fs::rename("music/away.mid", "music/" + std::string(MusicTrackName(9)));
}

TEST_F(MusicControl, MusicOffPlaysNothingAndSwitchingOnStartsNothing) {
    ASSERT_EQ(PlayMusic(3, 1, 0), 1);
    EnableMusic(false);
    EXPECT_FALSE(midi_->IsPlaying());
    EXPECT_EQ(digital_.log.back(), "stop");
    EXPECT_EQ(PlayMusic(4, 1, 1), 1);
    EXPECT_FALSE(midi_->IsPlaying());
    EnableMusic(true);
    EXPECT_FALSE(midi_->IsPlaying());
    EXPECT_TRUE(IsMusicOn());
    // After the music has shut down for the exit every request is refused.
    ShutdownMusic();
    EXPECT_EQ(PlayMusic(4, 1, 1), 0);
}

TEST_F(MusicControl, VolumeGoesToBothPlayersLessTheFade) {
    // The MIDI player gets the volume × 256 in each half; the digital manager the volume itself.
    for (int32_t volume : {255, 128, 1, 0}) {
        SCOPED_TRACE(volume);
        SetMusicVolume(volume);
        EXPECT_EQ(midi_->GetVolume(), static_cast<uint32_t>(volume * 256) * 0x10001u);
        EXPECT_EQ(digital_.volumes.back(), volume);
    }
    SetMusicVolume(300);
    EXPECT_EQ(digital_.volumes.back(), 255);
}

TEST_F(MusicControl, AWaitingMidiFileStartsWhenTheFadeHasRunOut) {
    // Music still sounds: the MIDI file waits while the applied volume falls 10 a world tick.
    digital_.playing = true;
    ASSERT_EQ(PlayMidiFile(MusicTrackName(1), 1), 1);
    EXPECT_TRUE(GetMusicState().fading);
    EXPECT_FALSE(midi_->IsPlaying());
    for (int tick = 1; tick <= 25; ++tick) {
        digital_.volumes.clear();
        UpdateMusicFade();
        ASSERT_EQ(digital_.volumes.back(), 255 - 10 * tick) << "tick " << tick;
        ASSERT_FALSE(midi_->IsPlaying());
    }
    // Tick 26 would go below 0: the fade ends, the volume is whole again and the file starts.
    digital_.volumes.clear();
    UpdateMusicFade();
    EXPECT_EQ(digital_.volumes.front(), 255);
    EXPECT_EQ(digital_.log.back(), "stop");
    EXPECT_FALSE(GetMusicState().fading);
    EXPECT_EQ(MidiFile(), MusicTrackName(1));
    // The fade also ends at once when nothing sounds any more.
    midi_->Close();
    digital_.playing = true;
    ASSERT_EQ(PlayMidiFile(MusicTrackName(2), 1), 1);
    digital_.playing = false;
    UpdateMusicFade();
    EXPECT_EQ(MidiFile(), MusicTrackName(2));
}

TEST_F(MusicControl, ServerRequestsGoOntoTheStack) {
    MusicRequestStack& stack = GetMusicRequestStack();
    auto requests = [&stack] {
        std::string text;
        for (const MusicRequest& r : stack.Requests()) text += std::to_string(r.level) + ":" + std::to_string(r.track) + " ";
        return text;
    };
    SetMusicRequest(5, 1);  // 0x6D 0x1005
    EXPECT_EQ(requests(), "2:5 ");
    EXPECT_EQ(MidiFile(), MusicTrackName(5));
    SetMusicRequest(0xFFFF, 0);  // 0x0FFF
    EXPECT_EQ(requests(), "2:5 0:65535 ");
    SetMusicRequest(0xFFFF, 1);  // 0x1FFF with a level-2 request: it goes, and the top is applied
    EXPECT_EQ(requests(), "0:65535 ");
    EXPECT_FALSE(midi_->IsPlaying());
    SetMusicRequest(0xFFFF, 1);  // without one: regular music off
    EXPECT_EQ(requests(), "0:65535 ");
    for (int status = 2; status <= 15; ++status) SetMusicRequest(3, status);
    EXPECT_EQ(requests(), "0:65535 ");
    // Status 1 for the track on top starts it again from its beginning.
    SetMusicRequest(6, 1);
    const int opens = midi_->OpenCount();
    g_now += 1000;
    SetMusicRequest(6, 1);
    EXPECT_EQ(requests(), "0:65535 2:6 ");
    EXPECT_EQ(midi_->OpenCount(), opens + 1);
    EXPECT_EQ(MidiFile(), MusicTrackName(6));
}

TEST_F(MusicControl, TheNextSessionsFirstRequestPlaysThoughItNamesTheTrackTheLastOneApplied) {
    // A session asks for track 1; its logout brings the main menu's digital track 8.
    digital_.tracks = {8};
    SetMusicRequest(1, 0);
    ASSERT_EQ(MidiFile(), MusicTrackName(1));
    ForgetMusicRequests();
    g_now += 20000;
    ASSERT_EQ(PlayMusic(8, 1, 0), 1);
    ASSERT_EQ(GetMusicState().currentTrack, 8);
    // The next session, more than ten seconds on, asks for track 1 again: the menu's track gives way.
    g_now += 20000;
    SetMusicRequest(1, 0);
    EXPECT_EQ(GetMusicState().currentTrack, 1);
    EXPECT_EQ(MidiFile(), MusicTrackName(1));
}

TEST_F(MusicControl, ALevelChangeBypassesTheGuardAndTheSameLevelDoesNot) {
    for (int applied = 0; applied < 3; ++applied) {
        for (int next = 0; next < 3; ++next) {
            EXPECT_EQ(MusicRequestStack::IsForced(applied, next), !(applied == next && applied < 2))
                << applied << " over " << next;
        }
    }
    MusicRequestStack& stack = GetMusicRequestStack();
    stack.Set(0, 1);
    g_now += 1000;
    stack.Set(0, 2);  // regular over regular: guarded
    EXPECT_EQ(GetMusicState().currentTrack, 1);
    stack.Set(1, 39);  // combat over regular: forced
    EXPECT_EQ(GetMusicState().currentTrack, 39);
    g_now += 1000;
    stack.Erase(1);
    stack.Apply();  // back to regular: forced
    EXPECT_EQ(GetMusicState().currentTrack, 2);
}

TEST_F(MusicControl, CombatMusicFollowsWarModeAndThePlace) {
    struct Case {
        const char* name;
        int facet;
        int16_t x;
        int16_t y;
        int32_t random;
        int track;
    };
    const Case cases[] = {
        {"facet 3, inside the first area", 3, 279, 711, 0, 51},
        {"facet 3, inside the second area", 3, 263, 623, 0, 51},
        {"facet 3, outside both", 3, 280, 622, 2, 40},
        {"facet 4 anywhere", 4, 2000, 2000, 0, 51},
        {"facet 5", 5, 10, 10, 0, 75},
        {"facet 0", 0, 10, 10, 1, 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MusicControlTesting::Install(&digital_, std::make_unique<Platform::NullMidiPlayer>());
        StoreCurrentFacet(c.facet);
        g_player->x = c.x;
        g_player->y = c.y;
        g_randomAnswer = c.random;
        EnterWorld(true);
        RunWarCheck();
        EXPECT_EQ(GetMusicState().currentTrack, c.track);
        EXPECT_EQ(GetMusicRequestStack().TopLevel(), 1);
    }
    // Peace gives the regular track back at the next check; the check runs every 36 ticks only.
    MusicControlTesting::Install(&digital_, std::make_unique<Platform::NullMidiPlayer>());
    GetMusicRequestStack().Set(0, 3);
    RunWarCheck();
    EXPECT_EQ(GetMusicState().currentTrack, 39);
    g_player->warMode = 0;
    for (int i = 0; i < kWarCheckTicks - 1; ++i) UpdateMusicFade();
    EXPECT_TRUE(GetMusicRequestStack().HasLevel(1));
    UpdateMusicFade();
    EXPECT_FALSE(GetMusicRequestStack().HasLevel(1));
    EXPECT_EQ(GetMusicState().currentTrack, 3);
}

TEST_F(MusicControl, AnEndedLevelTwoPieceGivesTheMusicUnderneathBack) {
    GetMusicRequestStack().Set(0, 2);
    g_now += 20000;
    SetMusicRequest(78, 1);
    ASSERT_EQ(GetMusicState().currentTrack, 78);
    EXPECT_EQ(notifications_, 1);  // track 2 closed while playing
    midi_->Finish();
    EXPECT_EQ(notifications_, 2);
    OnMciNotify();  // a level-2 piece holds the music: the rotation does nothing
    EXPECT_EQ(GetMusicState().nextAutoTrack, 0);
    RunWarCheck();
    EXPECT_EQ(GetMusicRequestStack().TopLevel(), 0);
    EXPECT_EQ(GetMusicState().currentTrack, 2);
}

TEST_F(MusicControl, TheRotationStaysInsideThePlayersRange) {
    struct Case {
        const char* name;
        bool inWorld;
        bool war;
        uint16_t next;
        int plays;
        uint16_t after;
    };
    const Case cases[] = {
        {"front end: the last track, then the first", false, false, 102, 102, 0},
        {"front end: every track in turn", false, false, 41, 41, 42},
        {"world: 8, then 0", true, false, 8, 8, 0},
        {"combat: 40, then 38", true, true, 40, 40, 38},
        {"war mode left at 39: back to the regular range", true, false, 39, 39, 0},
        {"war mode entered at 5: into the combat range", true, true, 5, 5, 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MusicControlTesting::Install(&digital_, std::make_unique<Platform::NullMidiPlayer>());
        if (c.inWorld) EnterWorld(c.war);
        MusicControlTesting::SetNextAutoTrack(c.next);
        OnMciNotify();
        EXPECT_EQ(GetMusicState().currentTrack, c.plays);
        EXPECT_EQ(GetMusicState().nextAutoTrack, c.after);
        g_worldEntered = false;
    }
    // A piece that fails to play keeps the rotation where it is; one skipped by the guard moves it on.
    MusicControlTesting::Install(&digital_, std::make_unique<Platform::NullMidiPlayer>());
    static_cast<Platform::NullMidiPlayer*>(MusicControlTesting::Player())->SetFailOpen(true);
    MusicControlTesting::SetNextAutoTrack(4);
    OnMciNotify();
    EXPECT_EQ(GetMusicState().nextAutoTrack, 4);
    static_cast<Platform::NullMidiPlayer*>(MusicControlTesting::Player())->SetFailOpen(false);
    ASSERT_EQ(PlayMusic(2, 1, 0), 1);
    OnMciNotify();
    EXPECT_EQ(GetMusicState().currentTrack, 2);
    EXPECT_EQ(GetMusicState().nextAutoTrack, 5);
}

TEST_F(MusicControl, MidiFilesComeFromTheDataFolderThenTheInstallMedium) {
    // Without an install medium that place is skipped, and a missing file gives an empty path.
    ASSERT_EQ(MakeInstCDFilePath("x"), nullptr);
    EXPECT_EQ(ResolveMidiPath("nowhere.mid"), "");
    EXPECT_NE(ResolveMidiPath(MusicTrackName(1)), "");
    const fs::path medium = fs::current_path() / "medium";
    fs::create_directories(medium / "music");
    std::FILE* file = std::fopen((medium / "music" / "only-there.mid").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    ASSERT_TRUE(Platform::SettingsWrite(Platform::SettingsHive::LocalMachine, FileManager::kInstallSettingsKey,
                                        "InstCDPath", medium.string()));
    EXPECT_EQ(ResolveMidiPath("only-there.mid"), medium.string() + "\\music\\only-there.mid");
    EXPECT_EQ(ResolveMidiPath("nowhere.mid"), "");
    ASSERT_TRUE(Platform::SettingsWrite(Platform::SettingsHive::LocalMachine, FileManager::kInstallSettingsKey,
                                        "InstCDPath", ""));
}

}  // namespace
