// The world model driven by arbitrary bytes: shared by the world's fuzz targets and the test that replays
// their kept inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace Fuzz {

/// Tile data with a little of everything: textures on every third land graphic, and static graphics below
/// 1024 that are containers, maps, lights, foliage, animated, no-draw or surfaces by their number.
void FillTileData();
/// A graphic that `FillTileData` makes both a container and a map: while it is, the tables are as filled.
inline constexpr uint32_t kTileDataMarkerGraphic = 437;
bool IsTileDataFilled();
/// `FillTileData`, unless the tables still hold what it filled (a target that never changes tile data
/// fills them once per process).
void EnsureTileData();
/// A clean world: empty lists and grid, the facet, the player (serial 0xABC, update range 18 unless given)
/// in the world at a position with the view centred there.
void StartWorld(int facet, int32_t x, int32_t y, int32_t updateRange = 18);
/// Releases the whole world, the player with it, and empties the lists and the grid.
void EndWorld();
/// Releases every object, the player with it, and leaves the land in the grid; true when nothing else is
/// left there (no statics, no multi components).
bool ReleaseObjectsKeepingLand();
/// Ends an input's world but keeps its land for the next input at the same place (a world whose objects
/// do not all go is taken down whole).
void EndWorldKeepingLand();
/// `StartWorld`, or, when `EndWorldKeepingLand` left the land of the same place, only the player made and
/// placed again: loading the land around the view is most of the work of a new world.
void StartWorldAgain(int facet, int32_t x, int32_t y, int32_t updateRange = 18);

/// The player and the view a step further, as walking does it.
void Step(int32_t dx, int32_t dy);

/// Makes a fresh temporary folder the current folder (removed at exit) and starts the file manager there.
/// Every target and the replay test run in such a folder of their own.
void EnterOwnWorldFolder(const char* name);

/// "tiledata.mul" from arbitrary bytes. Input: u32 file length n, n bytes of the file, then group updates
/// of {u16 group, u16 length, that many bytes} to the end. The file is loaded, names and records of every
/// kind of graphic are read, and the updates are applied (with their write-back into the file).
void RunTileDataInput(const uint8_t* data, size_t size);

/// Writes a facet's map package entry 0, statics index and statics data (an empty one is made a file that
/// does not map) and the files of further data rows into the working folder, making the minimal install
/// and the data files the first time, and maps those rows again.
void LoadFacetFiles(int facet, const std::string& map, const std::string& index, const std::string& statics,
                    const std::map<int, std::string>& extraRows = {});

/// Map and statics blocks through the view. Input: byte 0 the facet (even: 4, odd: 0) and the region
/// (bit 1: near the wrap seam or in the strip), u16 x and u16 y offsets, a step count byte, u16 map
/// length and the map package entry's bytes, u16 index length and the statics index, the statics data to
/// the end. The view (update range 10) is centred there and walks, a step per byte of a direction taken
/// from the input. Aborts when the lists (checked after every step) or the grid (after the centring and the
/// walk) break.
void RunMapViewInput(const uint8_t* data, size_t size);

/// A sequence of world calls read from the bytes: object updates, container records, releases, ticks,
/// view moves, facet changes and range changes. After each call the lists and the grid are checked
/// against the registry of live objects; a fault aborts.
void RunWorldSequence(const uint8_t* data, size_t size);

}  // namespace Fuzz
