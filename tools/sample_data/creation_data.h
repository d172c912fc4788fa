// The sample install's character creation and race change art, drawn by code: bodies, clothes, hair,
// beards and horns in grey so that a hue shows, the sex and race buttons with their words, the markers,
// the columns' frame pieces and the preview's ornaments; and their tooltips and texts.
#pragma once

#include <string>
#include <vector>

#include "support/kzp_writer.h"
#include "support/localisation_writers.h"

namespace SampleData {

/// The bodies (1888/1889 human, 1893/1894 elf, 1898/1899 gargoyle; female first) and every layer drawn
/// over them share this size, so that all of them line up at the preview's corner.
inline constexpr int kCreationBodyWidth = 160;
inline constexpr int kCreationBodyHeight = 240;

/// The two columns' resizable frame: nine pieces from this number on (its middle, 3604, is the main menu's
/// ground tile); the race change window also frames itself with it.
inline constexpr int kCreationFrameArt = 3600;

/// The test shard's mirror (a standing glass in a wooden frame), whose use asks for a race change.
inline constexpr int kMirrorGraphic = 0x0B40;

/// Adds the mirror's item art to the art package's entries.
void AddCreationItemArt(std::vector<TestSupport::KzpEntry>& art);
/// Adds the creation and race change gump arts to the gump-art package's entries.
void AddCreationGumpArt(std::vector<TestSupport::KzpEntry>& gumps);
/// The creation windows' localised texts (the sex and race tooltips, the elf refusals).
std::vector<TestSupport::ClilocRecord> CreationTexts();
/// Writes the creation windows' rows (100035-100045) into the "tooltips" table, growing it as needed.
void AddCreationTooltips(std::vector<std::u16string>& rows);

}  // namespace SampleData
