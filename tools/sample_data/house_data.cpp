// The sample install's custom house art and texts.
#include "house_data.h"
#include "house_design_data.h"

#include <cstdlib>

#include "assets/legacy/data_file_table.h"
#include "support/interface_writers.h"

namespace SampleData {

void AddHouseItemArt(std::vector<TestSupport::KzpEntry>& art) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kArtRow, 0x4000 + kHouseFloorGraphic, name);
    art.push_back({name, TestSupport::BuildItemArt(44, 44, [](int x, int y) {
                       if (std::abs(x - 21) + std::abs(y - 21) > 22) return -1;
                       // Planks running north-east, a dark seam every eighth diagonal.
                       return (x + y) % 8 == 0 ? (10 << 10 | 6 << 5 | 2) : (24 << 10 | 15 << 5 | 6);
                   })});
    BuildPackedRecordName(kArtRow, 0x4000 + kHouseWallGraphic, name);
    art.push_back({name, TestSupport::BuildItemArt(44, 80, [](int x, int y) {
                       // The west face of a block: rows of stones, a shaded top.
                       if (y < 22 - x / 2 || y > 79 - x / 2) return -1;
                       if (y < 26 - x / 2) return 26 << 10 | 26 << 5 | 24;
                       return ((y + x / 2) % 12 == 0 || (x + (y / 12) * 7) % 16 == 0) ? (8 << 10 | 8 << 5 | 8)
                                                                                     : (18 << 10 | 17 << 5 | 15);
                   })});
    BuildPackedRecordName(kArtRow, 0x4000 + kBlankFloorGraphic, name);
    art.push_back({name, TestSupport::BuildItemArt(44, 44, [](int x, int y) {
                       if (std::abs(x - 21) + std::abs(y - 21) > 22) return -1;
                       // Bare light boards with a thin dark rim, so an erased floor reads as an empty cell.
                       return std::abs(x - 21) + std::abs(y - 21) > 20 ? (12 << 10 | 11 << 5 | 9)
                                                                       : (27 << 10 | 25 << 5 | 20);
                   })});
    BuildPackedRecordName(kArtRow, 0x4000 + kPlaceholderFloorGraphic, name);
    art.push_back({name, TestSupport::BuildItemArt(44, 44, [](int x, int y) {
                       if (std::abs(x - 21) + std::abs(y - 21) > 22) return -1;
                       // A pale grey diamond with a lighter rim, so a grid of them shows its cells.
                       return std::abs(x - 21) + std::abs(y - 21) > 19 ? (30 << 10 | 30 << 5 | 30)
                                                                       : (25 << 10 | 25 << 5 | 26);
                   })});
}

std::vector<TestSupport::ClilocRecord> HouseTexts() {
    std::vector<TestSupport::ClilocRecord> texts = {
        {kClilocTransferMoved, "~1_ITEM~ moved to your new shard"},
        {kClilocTraderLabel, "~1_NAME~'s stall"},
    };
    for (const TestSupport::ClilocRecord& text : HouseDesignTexts()) texts.push_back(text);
    return texts;
}

}  // namespace SampleData
