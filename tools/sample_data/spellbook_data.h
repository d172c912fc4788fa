// The sample install's spellbook, combat ability book and racial ability book: their arts (the books, their
// small pictures, corners, circle buttons and ribbons, the spell, ability and racial ability icons, the
// paperdoll's two book buttons, the profile's small picture) and their texts.
#pragma once

#include <vector>

#include "support/kzp_writer.h"
#include "support/localisation_writers.h"

namespace SampleData {

/// The open spellbook (art 2220): 370 x 212, its pages' text from x 56 to 195 and from 223 to 352.
inline constexpr int kSpellbookWidth = 370;
inline constexpr int kSpellbookHeight = 212;

void AddSpellbookGumpArt(std::vector<TestSupport::KzpEntry>& gumps);
/// The localised texts the books show as tooltips: the sample book's spell names and descriptions, the
/// weapon abilities' names and descriptions and race 1's abilities.
std::vector<TestSupport::ClilocRecord> SpellbookTexts();

}  // namespace SampleData
