// The sample install's paperdoll, target marker and pointer arrow art, drawn by code.
#pragma once

#include <cstdint>
#include <vector>

#include "support/kzp_writer.h"

namespace SampleData {

constexpr uint16_t PaperdollRgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

/// The paperdoll backgrounds 2000 (the player's) and 2001: 262 x 324 parchment with a darker rim.
inline constexpr int kPaperdollWidth = 262;
inline constexpr int kPaperdollHeight = 324;
/// The bodies 12 (male) and 13 (female): 160 x 240 grey figures that take a hue.
inline constexpr int kBodyWidth = 160;
inline constexpr int kBodyHeight = 240;
/// The pointer arrows 4500-4507: 32 x 32, each pointing its sector's screen direction.
inline constexpr int kArrowSize = 32;

/// Adds the art of the paperdoll, the target markers and the pointer arrow.
void AddPaperdollGumpArt(std::vector<TestSupport::KzpEntry>& gumps);

}  // namespace SampleData
