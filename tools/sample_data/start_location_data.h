// The sample install's start-location page of character creation: the facet maps, their frame, the
// markers, and the start cities the local test shard lists with their descriptions.
#pragma once

#include <cstdint>
#include <vector>

#include "support/kzp_writer.h"
#include "support/localisation_writers.h"

namespace SampleData {

constexpr uint16_t StartMapRgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

/// The facet maps 5593-5598 (490 x 390, drawn inside the frame's 5-pixel rim), each land in a colour of its
/// own with the facet's number written on it; the frame 5599 (500 x 400, open inside); the markers 1209
/// (plain) and 1210 (chosen or under the pointer), 9 x 9 diamonds.
inline constexpr int kFirstStartMapArt = 5593;
inline constexpr int kStartMapWidth = 490;
inline constexpr int kStartMapHeight = 390;
inline constexpr int kStartMapFrameArt = 5599;
inline constexpr int kStartMapFrameWidth = 500;
inline constexpr int kStartMapFrameHeight = 400;
inline constexpr int kStartMapRim = 5;
inline constexpr int kStartMarkerSize = 9;
inline constexpr uint16_t kStartMapWater = StartMapRgb(4, 8, 18);
inline constexpr uint16_t kStartMapFrameColour = StartMapRgb(18, 12, 5);
inline constexpr uint16_t kStartMarkerColour = StartMapRgb(26, 4, 4);
inline constexpr uint16_t kStartMarkerChosenColour = StartMapRgb(31, 28, 6);

/// A start city the shard lists: {index byte, city, building, x, y, facet, description text}.
struct StartCity {
    uint8_t index;
    const char* city;
    const char* building;
    uint32_t x;
    uint32_t y;
    uint32_t facet;
    uint32_t description;
};
/// Two cities of facet 0 and one of facet 1; the second lies near the right shore of the southern island, so
/// that its label turns to the left of its marker and stays beside it.
inline constexpr StartCity kStartCities[] = {
    {0, "Orskavel", "The Old Well", 1500, 1600, 0, 1149560},
    {1, "Hollowmere", "The Stone Wall", 4530, 3250, 0, 1149561},
    {2, "Duskhaven", "The Lantern Gate", 2600, 1100, 1, 1149562},
};

/// The page's gump arts.
void AddStartLocationGumpArt(std::vector<TestSupport::KzpEntry>& gumps);
/// The cities' descriptions, and the text of the game login error with which the shard refuses a new
/// character (3000014).
std::vector<TestSupport::ClilocRecord> StartLocationTexts();

}  // namespace SampleData
