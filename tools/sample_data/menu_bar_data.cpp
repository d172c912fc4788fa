// The sample install's menu bar buttons, drawn by code.
#include "menu_bar_data.h"

#include <utility>

#include "assets/legacy/data_file_table.h"
#include "paperdoll_data.h"
#include "support/interface_writers.h"

namespace SampleData {

void AddMenuBarGumpArt(std::vector<TestSupport::KzpEntry>& gumps) {
    // A dark face with a light rim; 2443 is also the text fields' background.
    constexpr uint16_t fill = PaperdollRgb(10, 8, 4);
    constexpr uint16_t rim = PaperdollRgb(22, 18, 8);
    const std::pair<int, int> faces[] = {{2443, kMenuBarNarrowWidth}, {2445, kMenuBarWideWidth}};
    for (const std::pair<int, int>& face : faces) {
        char name[kPackedNameSize];
        BuildPackedRecordName(kGumpArtRow, face.first, name);
        const int w = face.second;
        constexpr int h = kMenuBarButtonHeight;
        gumps.push_back({name, TestSupport::BuildGumpArt(w, h, [w](int x, int y) {
                             return x == 0 || y == 0 || x == w - 1 || y == h - 1 ? rim : fill;
                         })});
    }
}

}  // namespace SampleData
