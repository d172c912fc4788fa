// The sample install's edit list art, drawn by code.
#include "edit_list_data.h"

#include "assets/legacy/data_file_table.h"
#include "support/interface_writers.h"

namespace SampleData {

// Two gump arts of one size are added, differing only in number and fill: 2431 in the background
// colour and 2431 - 1 = 2430 in the rows' colour.
void AddEditListGumpArt(std::vector<TestSupport::KzpEntry>& gumps) {
    const struct {
        int32_t art;
        uint16_t fill;
    } arts[] = {{kUnicodeEditListArt, kUnicodeEditListBackground}, {kUnicodeEditListArt - 1, kUnicodeEditListRows}};
    for (const auto& piece : arts) {
        char name[kPackedNameSize];
        BuildPackedRecordName(kGumpArtRow, piece.art, name);
        const uint16_t fill = piece.fill;
        gumps.push_back({name, TestSupport::BuildGumpArt(kUnicodeEditListWidth, kUnicodeEditListHeight, [fill](int x, int y) {
                             const bool rim = x == 0 || y == 0 || x == kUnicodeEditListWidth - 1 || y == kUnicodeEditListHeight - 1;
                             // The outermost pixel on each side is rim: columns 0 and 169, rows 0
                             // and 159.
                             return rim ? EditListRgb(3, 2, 1) : fill;
                         })});
    }
}

}  // namespace SampleData
