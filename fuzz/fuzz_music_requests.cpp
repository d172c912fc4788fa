// Fuzz target: a run of music events from the input (the server's 0x6D values, war mode, facet, position,
// world ticks, MIDI notifications, the clock, the switch) on the music control with a null MIDI player and a
// fake digital manager. After every event the request stack holds at most one request per level, the track
// applied is the top's (0xFFFF when empty; also 0xFFFF once the switch has turned the music off, until the
// next change of the stack applies its top) and the current track is -1 or below 103.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "audio/audio_options.h"
#include "audio/music_control.h"
#include "audio/music_manager.h"
#include "audio/music_request_stack.h"
#include "base/files/file_manager.h"
#include "base/time_source.h"
#include "fuzz_folder.h"
#include "fuzz_input.h"
#include "net/facet_table.h"
#include "net/game_connection.h"
#include "platform/midi_player.h"
#include "world/player.h"

namespace {

uint32_t g_now = 0;
uint32_t FuzzClock() { return g_now; }

/// Tracks divisible by 3 are digital; whether one still sounds is up to the input.
class FuzzDigital : public DigitalMusic {
public:
    bool StartTrack(int32_t trackId) override {
        if (trackId % 3 != 0) return false;
        playing = true;
        return true;
    }
    void StopAll() override { playing = lingering; }
    bool IsPlaying() override { return playing; }
    void SetVolume(int32_t volume) override {
        if (volume < 0 || volume > 255) std::abort();
    }
    bool playing = false;
    bool lingering = false;
};

FuzzDigital g_digital;
// The music was switched off during this input: the stack then forgets the piece it applied.
bool g_switchedOff = false;

void Check() {
    const MusicRequestStack& stack = GetMusicRequestStack();
    bool seen[3] = {};
    for (const MusicRequest& request : stack.Requests()) {
        if (request.level < 0 || request.level > 2 || seen[request.level]) std::abort();
        seen[request.level] = true;
    }
    const uint16_t expected = stack.Requests().empty() ? kNoMusicTrack : stack.TopTrack();
    if (stack.AppliedTrack() != expected && !(g_switchedOff && stack.AppliedTrack() == kNoMusicTrack)) std::abort();
    const int16_t current = GetMusicState().currentTrack;
    if (current != -1 && (current < 0 || current >= kMusicTrackCount)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    namespace fs = std::filesystem;
    const fs::path folder = Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-music-requests");
    // Every track's MIDI file exists (odd tracks only, so that some fail to open).
    for (int track = 1; track < kMusicTrackCount; track += 2) {
        fs::create_directories(folder / "music");
        if (std::FILE* file = std::fopen((folder / "music" / MusicTrackName(track)).c_str(), "wb")) std::fclose(file);
    }
    FileManager::init();
    g_timeSource = FuzzClock;
    CreatePlayerObject(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    Music = true;
    MusicVol = 255;
    CombatMusic = true;
    g_digital = FuzzDigital{};
    auto owned = std::make_unique<Platform::NullMidiPlayer>();
    Platform::NullMidiPlayer* midi = owned.get();
    MusicControlTesting::Install(&g_digital, std::move(owned));
    g_now = in.U32();
    g_switchedOff = false;
    g_worldEntered = false;
    g_player->warMode = 0;
    StoreCurrentFacet(0);
    while (in.More()) {
        const uint8_t op = in.U8();
        switch (op % 10) {
            case 0:
            case 1: {
                const uint16_t value = in.U16BigEndian();
                const uint16_t low = value & 0x0FFF;
                SetMusicRequest(low == 0x0FFF ? 0xFFFF : low, value >> 12);
                break;
            }
            case 2:
                g_player->warMode = in.U8() & 1;
                break;
            case 3:
                StoreCurrentFacet(in.U8() % 6);
                g_player->x = static_cast<int16_t>(in.U16());
                g_player->y = static_cast<int16_t>(in.U16());
                break;
            case 4: {
                const uint8_t ticks = in.U8();
                for (int i = 0; i < ticks; ++i) UpdateMusicFade();
                break;
            }
            case 5:
                midi->Finish();
                OnMciNotify();
                break;
            case 6:
                g_now += in.U16() * 10u;
                break;
            case 7:
                g_worldEntered = (in.U8() & 1) != 0;
                break;
            case 8: {
                const bool on = (in.U8() & 1) != 0;
                if (!on) g_switchedOff = true;
                EnableMusic(on);
                break;
            }
            default: {
                g_digital.lingering = (in.U8() & 1) != 0;
                g_digital.playing = g_digital.playing && g_digital.lingering;
                const int track = in.U8();
                const int force = in.U8() & 1;
                PlayMusic(track, 1, force);
                break;
            }
        }
        Check();
    }
    MusicControlTesting::Uninstall();
    return 0;
}
