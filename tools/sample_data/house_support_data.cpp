// The sample install's house support table.
#include "house_support_data.h"

#include <cstdio>

#include "house_data.h"
#include "house_design_data.h"
#include "support/house_text_writers.h"
#include "support/index_file_writer.h"

namespace SampleData {

bool WriteHouseSupportData(const std::filesystem::path& folder) {
    // The sample wall stands on a tile's west edge: it stands alone, carries the storey above, leans on
    // the cell east of it (so it may stand on the design's west column) and joins walls north and south.
    std::vector<TestSupport::SuppInfoLine> lines = {
        {.name = "sample_wall",
         .graphic = kHouseWallGraphic,
         .standsAlone = 1,
         .connectMinusY1 = 1,
         .connectPlusY1 = 1,
         .supportsAbove = 1,
         .leansPlusX = 1},
    };
    // The design window's wall pieces stand alone and carry the storey above: the west faces (even pieces)
    // lean east and join north and south, the north faces lean south and join east and west.
    for (const uint16_t first : {kDesignStoneWalls, kDesignTimberWalls, kDesignStoneAlternates}) {
        const int count = first == kDesignStoneAlternates ? 6 : 8;
        for (int piece = 0; piece < count; ++piece) {
            TestSupport::SuppInfoLine line{.name = "design_wall", .graphic = first + piece, .standsAlone = 1};
            line.supportsAbove = 1;
            if (piece % 2 == 0) {
                line.connectMinusY1 = line.connectPlusY1 = line.leansPlusX = 1;
            } else {
                line.connectMinusX1 = line.connectPlusX1 = line.leansPlusY = 1;
            }
            lines.push_back(line);
        }
    }
    const std::string text = TestSupport::SuppInfoText(lines);
    if (!TestSupport::WriteBytesToFile(folder / "suppinfo.txt", text)) {
        std::fprintf(stderr, "sample_data_writer: cannot write suppinfo.txt\n");
        return false;
    }
    return true;
}

}  // namespace SampleData
