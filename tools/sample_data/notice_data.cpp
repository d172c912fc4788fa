// The sample install's pieces of the notice scene.
#include "notice_data.h"

#include <cstdlib>
#include <string>

#include "assets/legacy/data_file_table.h"
#include "support/interface_writers.h"

namespace SampleData {

namespace {

constexpr int Rgb(int r, int g, int b) { return r << 10 | g << 5 | b; }

std::string Name(int row, int record) {
    char name[kPackedNameSize];
    BuildPackedRecordName(row, record, name);
    return name;
}

}  // namespace

std::vector<TestSupport::ClilocRecord> NoticeTexts() {
    return {{kClilocNoticeGreeting, "Hail, ~1_NAME~! The guard of ~2_PLACE~ keeps the road."},
            {kClilocUnnamedLine, "~1_TEXT~"}};
}

void AddNoticeGumpArt(std::vector<TestSupport::KzpEntry>& gumps) {
    gumps.push_back({Name(kGumpArtRow, kSignArt), TestSupport::BuildGumpArt(kSignWidth, kSignHeight, [](int x, int y) {
                         const bool rim = x < 4 || y < 4 || x >= kSignWidth - 4 || y >= kSignHeight - 4;
                         return static_cast<uint16_t>(rim ? Rgb(10, 6, 2) : Rgb(28, 25, 18));
                     })});
}

void AddNoticeItemArt(std::vector<TestSupport::KzpEntry>& art) {
    // The sign-post: a pole with a board.
    art.push_back({Name(kArtRow, 0x4000 + kSignPostGraphic), TestSupport::BuildItemArt(30, 60, [](int x, int y) {
                       if (y >= 8 && y < 26) return Rgb(22, 14, 6);
                       return std::abs(x - 15) <= 2 ? Rgb(12, 8, 3) : -1;
                   })});
    // The book: a red cover with a light edge.
    art.push_back({Name(kArtRow, 0x4000 + kBookGraphic), TestSupport::BuildItemArt(20, 14, [](int x, int y) {
                       return x >= 17 || y >= 12 ? Rgb(28, 27, 22) : Rgb(20, 3, 3);
                   })});
    // The figurine: a small grey statue.
    art.push_back({Name(kArtRow, 0x4000 + kFigurineGraphic), TestSupport::BuildItemArt(16, 24, [](int x, int y) {
                       return std::abs(x - 8) <= (y < 8 ? 3 : 6) ? Rgb(16, 16, 17) : -1;
                   })});
    // The spellbook: a blue cover with a gold edge.
    art.push_back({Name(kArtRow, 0x4000 + kSpellbookGraphic), TestSupport::BuildItemArt(20, 14, [](int x, int y) {
                       return x >= 17 || y >= 12 ? Rgb(28, 22, 6) : Rgb(4, 6, 22);
                   })});
    // The skull: a pale round head with two dark eyes, on a jaw.
    art.push_back({Name(kArtRow, 0x4000 + kSkullGraphic), TestSupport::BuildItemArt(16, 16, [](int x, int y) {
                       const int dx = x - 8;
                       const int dy = y - 7;
                       if (y >= 12) return std::abs(dx) <= 4 ? Rgb(26, 25, 21) : -1;
                       if (dx * dx + dy * dy > 36) return -1;
                       const bool eye = y >= 5 && y <= 7 && (std::abs(dx + 3) <= 1 || std::abs(dx - 3) <= 1);
                       return eye ? Rgb(3, 3, 3) : Rgb(29, 28, 24);
                   })});
}

}  // namespace SampleData
