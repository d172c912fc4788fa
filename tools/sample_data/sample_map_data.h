// The sample install's map as the sample-data writer makes it and the local test shard must know it: the
// land's extent and the place of the scene, with its statics, around the start.
#pragma once

#include <cstdint>

namespace SampleData {

/// The sample maps hold one package entry of blocks (0-4095) of facet 0, which is 512 blocks high: the
/// land runs over tiles 0-63 from west to east and 0-4095 from north to south. Past it the blocks are
/// missing, and nobody stands on missing land.
inline constexpr int kSampleMapBlocksHigh = 512;
inline constexpr int kSampleMapTilesWide = 64;
inline constexpr int kSampleMapTilesHigh = 4096;

/// The scene lies in the blocks from (kSceneBlockX, kSceneBlockY) on: the start of every character, the
/// statics beside it and the slope south of it, at least 18 tiles from every edge of the land (and away
/// from the first blocks, where tests draw the sample land).
inline constexpr int kSceneBlockX = 3;
inline constexpr int kSceneBlockY = 12;
inline constexpr uint16_t kStartX = kSceneBlockX * 8 + 4;
inline constexpr uint16_t kStartY = kSceneBlockY * 8 + 6;

/// The block index of the scene's block (dx, dy) blocks from its first.
constexpr int SceneBlock(int dx, int dy) { return (kSceneBlockX + dx) * kSampleMapBlocksHigh + kSceneBlockY + dy; }

/// True when a tile lies on the sample land.
constexpr bool IsOnSampleLand(int x, int y) {
    return x >= 0 && y >= 0 && x < kSampleMapTilesWide && y < kSampleMapTilesHigh;
}

}  // namespace SampleData
