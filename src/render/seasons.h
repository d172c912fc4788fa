// Seasons: the current season and the land and static graphics each season shows in place of others.
#pragma once

#include <cstdint>

// Seasons 0-4 (1 at start). Season 3 replaces some land graphics; seasons 0, 2 and 4 replace some static
// graphics, season 4 only west of x 6144, where it also reads as season 1 for drawing. Main thread only.

inline constexpr int32_t kSeasonCount = 5;
inline constexpr int32_t kSeasonFourWestLimit = 6144;

int32_t GetSeason();
/// Stores a season (0-4; any other value is ignored).
void SetSeason(int32_t season);
/// The stored season, except that season 4 reads as 1 while the player's x is 6144 or more.
int32_t GetEffectiveSeason();
/// The land graphic shown for a land graphic in the current season (seasons 0-3; ids of 65,500 and
/// above and season 4 pass unchanged).
uint32_t SeasonLandTile(uint32_t landId);
/// The static graphic shown for a static graphic in the current season.
uint32_t SeasonStaticTile(uint32_t graphic);

// Where the player stands east-west comes from the world (`RenderBoundary::playerX`, x 0 without one).
