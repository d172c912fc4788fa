// The sample install's mahjong table: the item a player uses to sit down at the game.
#pragma once

#include <cstdint>
#include <vector>

#include "support/kzp_writer.h"

namespace SampleData {

/// The test shard's mahjong table (a green cloth on a wooden frame with two rows of tiles on it).
inline constexpr uint16_t kMahjongTableGraphic = 0x0B3E;

/// Adds the table's item art to the art package's entries.
void AddMahjongTableItemArt(std::vector<TestSupport::KzpEntry>& art);

}  // namespace SampleData
