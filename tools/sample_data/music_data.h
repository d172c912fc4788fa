// The sample install's music: a tiny sound font, MIDI tunes for the world's tracks (0-8), combat (38-40) and
// death (42), and the digital music folder with its configuration and two MP3s made by the encoder.
#pragma once

#include <filesystem>

namespace SampleData {

/// The digital tracks the configuration names: the main menu's tune (looping) and a fanfare.
inline constexpr int kDigitalMenuTrack = 8;
inline constexpr int kDigitalFanfareTrack = 78;

/// Writes "music\soundfont.sf2", the MIDI tunes, "MUSIC\DIGITAL\CONFIG.TXT" and its MP3s (when the encoder
/// "lame" can be run; without it the MP3s are left out and said so, and the MIDI tunes play instead).
/// False when a file cannot be written.
bool WriteMusicData(const std::filesystem::path& folder);

}  // namespace SampleData
