// Test fixture writers for music: standard MIDI files and a tiny sound font of three looped waves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

/// One note of a MIDI tune, in ticks of the file's division.
struct MidiNote {
    uint32_t start = 0;
    uint32_t length = 0;
    uint8_t key = 69;  ///< 69 is A4, 440 Hz
    uint8_t velocity = 100;
};

struct MidiTune {
    std::vector<MidiNote> notes;
    uint16_t ticksPerQuarter = 480;
    uint32_t microsPerQuarter = 500000;  ///< 120 beats a minute: a quarter is 0.5 s
    uint8_t program = 0;                 ///< the sound font's preset (0 sine, 1 square, 2 noise)
};

/// A format-0 standard MIDI file: the tempo, the program change, the notes on channel 0, the track's end.
std::string BuildMidiFile(const MidiTune& tune);

/// The sound font's presets, bank 0.
inline constexpr uint8_t kSinePreset = 0;
inline constexpr uint8_t kSquarePreset = 1;
inline constexpr uint8_t kNoisePreset = 2;

/// A sound font of three presets (sine, square, noise), each one looped sample over every key, sounding
/// at the played key's pitch (key 69 plays 440 Hz), with a short release.
std::string BuildSoundFont();

/// A short tune (about `seconds` long) of a few notes on a preset, made from the seed, for sample data.
MidiTune SampleTune(uint32_t seed, double seconds, uint8_t program);

}  // namespace TestSupport
