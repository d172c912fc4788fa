// The sample install's mahjong table (see mahjong_table_data.h).
#include "mahjong_table_data.h"

#include <cstdlib>

#include "assets/legacy/data_file_table.h"
#include "support/interface_writers.h"

namespace SampleData {

namespace {

constexpr int Rgb(int r, int g, int b) { return r << 10 | g << 5 | b; }

}  // namespace

void AddMahjongTableItemArt(std::vector<TestSupport::KzpEntry>& art) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kArtRow, 0x4000 + kMahjongTableGraphic, name);
    // Seen from the front: a square table top (a green cloth in a wooden rim) on four legs, with two short
    // rows of pale tiles on the cloth, so that it reads as a game table and not as any other table.
    art.push_back({name, TestSupport::BuildItemArt(44, 36, [](int x, int y) -> int {
                       if (y >= 20) {
                           const bool leg = (x >= 3 && x <= 5) || (x >= 38 && x <= 40);
                           return leg ? Rgb(12, 7, 3) : -1;
                       }
                       if (x <= 1 || x >= 42 || y <= 1 || y >= 18) return Rgb(15, 9, 4);  // the rim
                       const bool tileRow = (y >= 5 && y <= 7) || (y >= 12 && y <= 14);
                       if (tileRow && x >= 6 && x <= 37 && x % 4 != 1) return Rgb(29, 28, 24);
                       return Rgb(3, 15, 6);  // the cloth
                   })});
}

}  // namespace SampleData
