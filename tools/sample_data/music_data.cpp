// The sample install's music: sound font, MIDI tunes, and the digital folder with MP3s from the encoder.
#include "music_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/music_control.h"
#include "support/index_file_writer.h"
#include "support/mpeg_test_streams.h"
#include "support/music_writers.h"

namespace SampleData {

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kMp3Rate = 22050;
constexpr double kTuneSeconds = 16.0;

struct MidiTrack {
    int track;
    uint8_t program;
};
constexpr MidiTrack kMidiTracks[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0},
                                     {38, 1}, {39, 1}, {40, 1}, {42, 2}};

/// A melody at 22050 Hz stereo: notes of the given frequencies, each `noteSeconds` long with a soft attack
/// and decay, the right side an octave above the left.
TestSupport::PcmStream Melody(const std::vector<double>& notes, double noteSeconds) {
    TestSupport::PcmStream pcm;
    pcm.rate = static_cast<int>(kMp3Rate);
    pcm.channels = 2;
    const auto noteFrames = static_cast<uint32_t>(noteSeconds * kMp3Rate);
    const auto frames = static_cast<uint32_t>(notes.size()) * noteFrames;
    for (uint32_t i = 0; i < frames; ++i) {
        const double frequency = notes[i / noteFrames];
        const double t = static_cast<double>(i % noteFrames) / kMp3Rate;
        const double envelope = std::min(1.0, t * 40.0) * std::exp(-2.0 * t);
        const double time = static_cast<double>(i) / kMp3Rate;
        pcm.samples.push_back(static_cast<int16_t>(12000.0 * envelope * std::sin(2.0 * M_PI * frequency * time)));
        pcm.samples.push_back(static_cast<int16_t>(12000.0 * envelope * std::sin(4.0 * M_PI * frequency * time)));
    }
    return pcm;
}

/// The MP3 through the encoder (started with an argument vector); said so and left out when it fails.
bool WriteMp3(const fs::path& digital, const char* name, const std::vector<double>& notes, double noteSeconds) {
    const fs::path work = digital / "encoding";
    std::error_code ec;
    fs::create_directories(work, ec);
    const std::vector<uint8_t> mp3 = TestSupport::EncodeWithLame(Melody(notes, noteSeconds), {"-b", "96"}, work);
    fs::remove_all(work, ec);
    if (mp3.empty()) {
        std::fprintf(stderr, "sample_data_writer: no %s.mp3 (could not run lame); MIDI plays instead\n", name);
        return true;
    }
    return TestSupport::WriteBytesToFile(digital / (std::string(name) + ".mp3"), std::string(mp3.begin(), mp3.end()));
}

}  // namespace

bool WriteMusicData(const fs::path& folder) {
    const fs::path music = folder / "music";
    std::error_code ec;
    fs::create_directories(music / "digital", ec);
    if (ec) return false;
    if (!TestSupport::WriteBytesToFile(music / "soundfont.sf2", TestSupport::BuildSoundFont())) return false;
    for (const MidiTrack& tune : kMidiTracks) {
        const std::string bytes = TestSupport::BuildMidiFile(
            TestSupport::SampleTune(static_cast<uint32_t>(tune.track), kTuneSeconds, tune.program));
        if (!TestSupport::WriteBytesToFile(music / MusicTrackName(tune.track), bytes)) return false;
    }
    const fs::path digital = music / "digital";
    if (!TestSupport::WriteBytesToFile(digital / "config.txt", "# track file[,loop] ...\n8 menu,loop\n78 fanfare\n"))
        return false;
    // The menu tune: a slow rising and falling line; the fanfare: three rising notes and a long one.
    const std::vector<double> menu = {262, 330, 392, 523, 392, 330, 294, 349, 440, 349, 294, 262};
    const std::vector<double> fanfare = {392, 523, 659, 784, 784};
    return WriteMp3(digital, "menu", menu, 0.6) && WriteMp3(digital, "fanfare", fanfare, 0.5);
}

}  // namespace SampleData
