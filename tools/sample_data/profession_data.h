// The sample install's pieces of the profession page: "prof.txt" (a category and four professions, one of
// them needing feature 0x10), the "professn" string table, the professions' texts and the slider arts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "support/kzp_writer.h"
#include "support/localisation_writers.h"

namespace SampleData {

/// The slider's track (ends 5 x 10, middle 30 x 10: 100 wide) and its 10 x 10 thumb.
inline constexpr int kSliderLeftArt = 213;
inline constexpr int kSliderThumbArt = 216;
/// The professions' button arts (each with its pressed look one above): 5510, 5512, 5514, 5516, 5518.
inline constexpr int kProfessionButtonArt = 5510;
/// The custom template's button and its pressed look.
inline constexpr int kCustomTemplateArt = 5504;
/// The page's banner (1419, 214 x 46, drawn opaque), the area a press on goes up one level (5545, 100 x 40,
/// only measured) and the arrow drawn inside it (5546, 24 x 16).
inline constexpr int kProfessionBannerArt = 1419;
inline constexpr int kProfessionUpArt = 5545;
/// The professions' names and descriptions: name 1077400 + 2n, description 1077401 + 2n.
inline constexpr uint32_t kClilocProfessionTexts = 1077400;

std::vector<TestSupport::ClilocRecord> ProfessionTexts();
void AddProfessionGumpArt(std::vector<TestSupport::KzpEntry>& gumps);
/// "prof.txt" and "language/professn.enu".
bool WriteProfessionData(const std::filesystem::path& folder);

}  // namespace SampleData
