// The sample install's custom house: the art of its designed floor and walls, and the texts of the
// transfer log and the trader's overview-map label.
#pragma once

#include <cstdint>
#include <vector>

#include "support/kzp_writer.h"
#include "support/localisation_writers.h"

namespace SampleData {

/// A plank floor tile (a 44 x 44 diamond) and a wall piece (a stone block standing on a tile's west edge);
/// their tile data: the floor flat and a surface (0x200), the wall 20 high and a wall (0x10).
inline constexpr uint16_t kHouseFloorGraphic = 0x0040;
inline constexpr uint16_t kHouseWallGraphic = 0x0041;
/// The blank floor the designer lays where a first-storey floor was erased (a plain light diamond), flat
/// and a surface like the plank floor.
inline constexpr uint16_t kBlankFloorGraphic = 12788;
/// The designer's placeholder floor on the storeys above (a pale diamond the client tints by storey).
inline constexpr uint16_t kPlaceholderFloorGraphic = 1174;
/// The custom house's multi: an 8 x 8 foundation, offsets -3..4.
inline constexpr uint32_t kFoundationMulti = 101;
inline constexpr uint32_t kFoundationMultiComponents = 64;
/// The foundation's own tile.
inline constexpr uint16_t kFoundationTileGraphic = 0x0010;
/// The transfer log's line of a moved item ("~1_ITEM~") and the trader's label ("~1_NAME~").
inline constexpr uint32_t kClilocTransferMoved = 1060001;
inline constexpr uint32_t kClilocTraderLabel = 1060002;

void AddHouseItemArt(std::vector<TestSupport::KzpEntry>& art);
std::vector<TestSupport::ClilocRecord> HouseTexts();

}  // namespace SampleData
