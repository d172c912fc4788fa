// The sample install's house support table.
#include "house_support_data.h"

#include <cstdio>

#include "house_data.h"
#include "support/house_text_writers.h"
#include "support/index_file_writer.h"

namespace SampleData {

bool WriteHouseSupportData(const std::filesystem::path& folder) {
    // The sample wall stands on a tile's west edge: it stands alone, carries the storey above, leans on
    // the cell east of it (so it may stand on the design's west column) and joins walls north and south.
    const std::string text = TestSupport::SuppInfoText({
        {.name = "sample_wall",
         .graphic = kHouseWallGraphic,
         .standsAlone = 1,
         .connectMinusY1 = 1,
         .connectPlusY1 = 1,
         .supportsAbove = 1,
         .leansPlusX = 1},
    });
    if (!TestSupport::WriteBytesToFile(folder / "suppinfo.txt", text)) {
        std::fprintf(stderr, "sample_data_writer: cannot write suppinfo.txt\n");
        return false;
    }
    return true;
}

}  // namespace SampleData
