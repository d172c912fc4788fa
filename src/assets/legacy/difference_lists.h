// The per-facet lists of map and statics blocks that the server has patched, and the counts that bound them.
#pragma once

#include <cstdint>

/// Each facet 0-5 has a statics and a map difference list: block number to patch number, read from
/// "stadifl%d.mul" and "mapdifl%d.mul" (plain arrays of little-endian u32 block numbers whose position is
/// the patch number). Only the first `count` numbers of a file are taken, the count being what the
/// server last set for the facet (0 at start). Main thread only.

/// Store the server's counts of one facet; facets outside 0-5 are ignored.
void SetStaticsDiffCount(int facet, int32_t count);
void SetMapDiffCount(int facet, int32_t count);
/// Serves tests: the layer reads its counts itself.
int32_t GetStaticsDiffCount(int facet);
int32_t GetMapDiffCount(int facet);
/// Set all six counts to 0; the next `ReloadMapDiffs` reads the lists again. The client never calls them:
/// the server only ever sets new counts.
void ClearStaticsDiffCounts();
void ClearMapDiffCounts();

/// `LoadStaticsDiffList` then `LoadMapDiffList`, each only when a count differs from the ones its lists
/// were read with; run whenever the server sets the counts.
void ReloadMapDiffs();
/// Rebuild the six lists from the files; a missing file leaves its list empty, a block named twice keeps
/// the later patch number.
void LoadStaticsDiffList();
void LoadMapDiffList();

// The client never calls these: the world's map and statics readers read the main rows only, and the
// lists answer whoever asks for a block's patch number.
/// The facet's patch number for the block, or -1. A facet outside 0-5 (it may come from the server)
/// has no differences.
int32_t FindStaticsDiff(uint32_t block, int facet);
/// As `FindStaticsDiff` for the map lists, answered from a one-entry memo when the same facet and block
/// are asked again.
int32_t FindMapDiff(uint32_t block, int facet);
