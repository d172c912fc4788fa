// The sample install's art of the item and text pickers, the text query's buttons, and the overview map:
// its two backgrounds, its waypoint mark and its colour table "radarcol.mul".
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "support/kzp_writer.h"

namespace SampleData {

/// The item picker's background 2320 (296 x 130: a title band, the strip and its two arrows, the label
/// band); the text picker's panel 5100-5108 (8 x 8 pieces), its radio 5002/5003 (18 x 18) and its buttons
/// CANCEL 5200/5201 and OK 5042/5043 (60 x 22); the radar's backgrounds 5010 (100 x 100) and 5011
/// (200 x 200), a frame round a diamond window of colour 0x421; the waypoint 9754 (11 x 11).
void AddPickerRadarGumpArt(std::vector<TestSupport::KzpEntry>& gumps);

/// "radarcol.mul": the land colours of the sample ground (grass greens, water blue, the rocky slope grey)
/// and the static colours of its things (trees dark green, the wall and stones grey, the rest wood brown).
bool WriteRadarColours(const std::filesystem::path& folder);

}  // namespace SampleData
