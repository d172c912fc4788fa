// The sample install's pieces of the notice scene: the localised texts the shard's greeting and unnamed
// system lines use, the sign window's art, and the item art of the sign-post, the book, a figurine, the
// spellbook and the skull.
#pragma once

#include <cstdint>
#include <vector>

#include "support/kzp_writer.h"
#include "support/localisation_writers.h"

namespace SampleData {

/// "Hail, ~1_NAME~! The guard of ~2_PLACE~ keeps the road." and the unnamed system line's text.
inline constexpr uint32_t kClilocNoticeGreeting = 1060013;
inline constexpr uint32_t kClilocUnnamedLine = 3000265;
/// The sign window's art (220 x 140, a parchment with a dark rim).
inline constexpr int kSignArt = 2300;
inline constexpr int kSignWidth = 220;
inline constexpr int kSignHeight = 140;
/// Item graphics of the scene: the sign-post, the book, and the figurine of body 12.
inline constexpr uint16_t kSignPostGraphic = 0x0B98;
inline constexpr uint16_t kBookGraphic = 0x0FEF;
inline constexpr uint16_t kFigurineGraphic = 8406;
/// The spellbook and the skull the status topic lays beside the player (using the skull brings the death screen).
inline constexpr uint16_t kSpellbookGraphic = 3834;
inline constexpr uint16_t kSkullGraphic = 0x1AE2;

std::vector<TestSupport::ClilocRecord> NoticeTexts();
void AddNoticeGumpArt(std::vector<TestSupport::KzpEntry>& gumps);
void AddNoticeItemArt(std::vector<TestSupport::KzpEntry>& art);

}  // namespace SampleData
