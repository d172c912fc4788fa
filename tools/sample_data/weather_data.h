// The sample install's weather and effect data: the snow flake's gump arts, the effect pictures the test
// shard's effects show, and the short sounds of wind, thunder, lightning and the winter season.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/kzp_writer.h"

namespace SampleData {

/// Gump arts 6000 (the flake a snow particle is redrawn from) and 6001 (its presence lets snow fall): 3 x 3.
inline constexpr int kSnowFlakeArt = 6000;
inline constexpr int kSnowPresenceArt = 6001;
/// The effect graphic the shard's effects show (a sparkle), and the lightning's.
inline constexpr uint16_t kSparkleGraphic = 0x3728;
inline constexpr uint16_t kBoltGraphic = 0x36D4;
inline constexpr uint16_t kLightningGraphic = 0x3967;
/// Sounds of the weather and the seasons: wind 20-22, thunder 40, lightning 41, winter 581.
inline constexpr int kWeatherSounds[] = {20, 21, 22, 40, 41, 581};

void AddWeatherGumpArt(std::vector<TestSupport::KzpEntry>& gumps);
void AddEffectItemArt(std::vector<TestSupport::KzpEntry>& art);
/// The sounds, made by the writer's tone maker (a frequency in hertz to a sound record).
void AddWeatherSounds(std::vector<TestSupport::KzpEntry>& sounds, std::string (*tone)(double frequency));

}  // namespace SampleData
