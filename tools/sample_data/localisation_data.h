// The sample install's localisation data: localised texts in English and German, the language list, the ten
// IFF string tables, the speech keywords, and Unicode fonts whose glyphs are drawn by code.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>

#include "support/localisation_writers.h"

namespace SampleData {

/// Numbers of the sample texts that tests and screens show.
inline constexpr uint32_t kClilocIngot = 1044060;          ///< "ingot"
inline constexpr uint32_t kClilocGold = 1060000;           ///< "~1_AMOUNT~ gold"
inline constexpr uint32_t kClilocGreeting = 1060010;       ///< a sentence of plain ASCII
inline constexpr uint32_t kClilocIdeographs = 1060011;     ///< a paragraph of ideographs
inline constexpr uint32_t kClilocEnglishOnly = 1060012;    ///< the number "cliloc.deu" lacks
inline constexpr uint32_t kClilocGmNotice = 1074834;

/// The Unicode fonts written: 0 (5 x 7 glyphs), 1 (7 x 10), 2 (10 x 14) and 3 (as 1); ideographs are 12,
/// 14 and 16 pixels square.
inline constexpr int kSampleUnicodeFonts[] = {0, 1, 2, 3};
/// The glyphs of one sample Unicode font: ASCII 33-126 from a 5 x 7 pattern and a dozen ideographs.
std::map<char16_t, TestSupport::UnicodeGlyphSpec> SampleUnicodeGlyphs(int font);

/// Writes "cliloc.enu", "cliloc.deu", "language\langcode.iff", the ten string tables under "language\",
/// "speech.mul" and the Unicode font files; false when a file cannot be written.
bool WriteLocalisationData(const std::filesystem::path& folder);

}  // namespace SampleData
