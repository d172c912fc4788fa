// The sample install's music: sound font, MIDI tunes, and the digital folder with MP3s from the encoder.
#include "music_data.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/music_control.h"
#include "support/index_file_writer.h"
#include "support/music_writers.h"

extern char** environ;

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

/// A stereo 16-bit WAV file of a melody: notes of the given frequencies, each `noteSeconds` long with a
/// soft attack and decay, the left and right sides an octave apart.
std::string MelodyWave(const std::vector<double>& notes, double noteSeconds) {
    const auto frames = static_cast<uint32_t>(notes.size() * noteSeconds * kMp3Rate);
    std::string wave = "RIFF";
    auto put32 = [&wave](uint32_t v) {
        for (int i = 0; i < 4; ++i) wave += static_cast<char>(v >> (8 * i));
    };
    auto put16 = [&wave](uint32_t v) {
        wave += static_cast<char>(v);
        wave += static_cast<char>(v >> 8);
    };
    put32(36 + frames * 4);
    wave += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(2);
    put32(kMp3Rate);
    put32(kMp3Rate * 4);
    put16(4);
    put16(16);
    wave += "data";
    put32(frames * 4);
    const auto noteFrames = static_cast<uint32_t>(noteSeconds * kMp3Rate);
    for (uint32_t i = 0; i < frames; ++i) {
        const double frequency = notes[i / noteFrames];
        const double t = static_cast<double>(i % noteFrames) / kMp3Rate;
        const double envelope = std::min(1.0, t * 40.0) * std::exp(-2.0 * t);
        const double time = static_cast<double>(i) / kMp3Rate;
        const double left = 12000.0 * envelope * std::sin(2.0 * M_PI * frequency * time);
        const double right = 12000.0 * envelope * std::sin(2.0 * M_PI * frequency * 2.0 * time);
        put16(static_cast<uint16_t>(static_cast<int16_t>(left)));
        put16(static_cast<uint16_t>(static_cast<int16_t>(right)));
    }
    return wave;
}

/// Runs the encoder on a WAV file with an argument vector (never a shell); true when it made the MP3.
bool Encode(const fs::path& wave, const fs::path& mp3) {
    std::vector<std::string> args = {"lame", "--quiet", "-b", "96", wave.string(), mp3.string()};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "lame", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    std::error_code ec;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && fs::file_size(mp3, ec) > 0;
}

bool WriteMp3(const fs::path& digital, const char* name, const std::vector<double>& notes, double noteSeconds) {
    const fs::path wave = digital / (std::string(name) + ".wav");
    if (!TestSupport::WriteBytesToFile(wave, MelodyWave(notes, noteSeconds))) return false;
    const bool made = Encode(wave, digital / (std::string(name) + ".mp3"));
    std::error_code ec;
    fs::remove(wave, ec);
    if (!made) std::fprintf(stderr, "sample_data_writer: no %s.mp3 (could not run lame); MIDI plays instead\n", name);
    return true;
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
