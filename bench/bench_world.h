// The world the world model's benchmarks run in: flat land (facet 0 without map files) with the player at
// (1000, 1000) and the view centred there, the update range 18.
#pragma once

/// Empties the world's lists, grid and tile data, then makes the player and the view.
void StartBenchWorld();
/// Releases every object, the caches and the tile data; the world's boundary table and multi definitions
/// are reset.
void EndBenchWorld();
