// The sample install's skills: the 58 skill records and the skills window's and skill icon's art.
#pragma once

#include <string>
#include <vector>

#include "support/kzp_writer.h"

namespace SampleData {

inline constexpr int kSampleSkillCount = 58;

/// Record n of "skills.mul": a flag byte (bit 0 usable) and the synthetic name.
std::string SkillRecord(int n);

/// The skills window's background family 8000-8003 (320 wide), its fold arrows 2086/2087, thumb 2088,
/// title 2100, header rule 2101, total label 2102, use button 2103/2104, minimised picture 2105, and the
/// skill icon's size art 2241 (arts the journal, paperdoll, status and plate families already give are
/// shared).
void AddSkillsGumpArt(std::vector<TestSupport::KzpEntry>& gumps);

}  // namespace SampleData
