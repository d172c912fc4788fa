// The sample install's intro movie: a short Zk movie with sound, shown after the splash screen and from the
// main menu's intro button.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace SampleData {

/// The intro: 320 x 160, 240 frames at 15 a second, each followed by 1470 frames of IMA ADPCM stereo audio
/// at 22050 Hz; a labelled kind-1 key frame, kind-2 deltas (a sun crossing the sky), then kind 4 over a
/// panning landscape.
std::vector<uint8_t> BuildIntroMovie();
/// Writes "music\intro.bik". False when it cannot be written.
bool WriteMovieData(const std::filesystem::path& folder);

}  // namespace SampleData
