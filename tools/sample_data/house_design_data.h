// The sample install's house design window: the seven category files and the pieces they offer (item art
// drawn as each piece, tile data, support lines), the window's gump art and every text it shows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/kzp_writer.h"
#include "support/localisation_writers.h"
#include "support/tiledata_writer.h"

namespace SampleData {

/// The pieces: two wall styles (stone, timber) of eight and the stone style's six alternates, sixteen
/// floors, a door row of eight, a stairs row (block piece, four directions, four more pieces), eight misc
/// pieces, sixteen teleporter pads and sixteen roof tiles.
inline constexpr uint16_t kDesignStoneWalls = 0x3000;
inline constexpr uint16_t kDesignStoneAlternates = 0x3008;
inline constexpr uint16_t kDesignTimberWalls = 0x3010;
inline constexpr uint16_t kDesignFloors = 0x3020;
inline constexpr uint16_t kDesignDoors = 0x3030;
inline constexpr uint16_t kDesignStairBlock = 0x3040;
inline constexpr uint16_t kDesignStairs = 0x3041;
inline constexpr uint16_t kDesignMisc = 0x3050;
inline constexpr uint16_t kDesignTeleporters = 0x3058;
inline constexpr uint16_t kDesignRoofs = 0x3068;
/// The whole staircase of the stairs row: four steps, one a tile, rising to the north (y 0..3).
inline constexpr uint32_t kDesignStaircaseMulti = 102;

void AddHouseDesignItemArt(std::vector<TestSupport::KzpEntry>& art);
void AddHouseDesignGumpArt(std::vector<TestSupport::KzpEntry>& gumps);
void AddHouseDesignTiles(TestSupport::TileDataWriter& tiles);
std::vector<TestSupport::ClilocRecord> HouseDesignTexts();
/// The staircase multi's definition bytes.
std::string DesignStaircaseMulti();
/// "walls.txt" .. "roof.txt" into the folder; false when one cannot be written.
bool WriteHouseCategoryFiles(const std::filesystem::path& folder);

}  // namespace SampleData
