// The sample install's book window art.
#include "book_data.h"

#include <cstdlib>
#include <string>

#include "assets/legacy/data_file_table.h"
#include "support/interface_writers.h"

namespace SampleData {

namespace {

constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

constexpr uint16_t kCover = Rgb(9, 4, 2);
constexpr uint16_t kParchment = Rgb(29, 26, 19);
constexpr uint16_t kPageEdge = Rgb(20, 16, 10);
constexpr uint16_t kCorner = Rgb(8, 6, 4);
constexpr uint16_t kArrow = Rgb(29, 26, 19);

std::string Name(int record) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, record, name);
    return name;
}

/// A folded corner: a dark triangle on the outer side, with an arrow pointing the way it turns.
std::string Corner(bool forward) {
    return TestSupport::BuildGumpArt(kBookCornerSize, kBookCornerSize, [forward](int x, int y) {
        const int fromEdge = forward ? kBookCornerSize - 1 - x : x;
        if (fromEdge + y >= kBookCornerSize) return uint16_t{0};
        // The arrow: a small chevron near the corner.
        const int tip = forward ? kBookCornerSize - 5 - x : x - 4;
        const bool arrow = y >= 4 && y <= 10 && std::abs(y - 7) == tip;
        return arrow ? kArrow : kCorner;
    });
}

}  // namespace

void AddBookGumpArt(std::vector<TestSupport::KzpEntry>& gumps) {
    gumps.push_back({Name(kBookArt), TestSupport::BuildGumpArt(kBookWidth, kBookHeight, [](int x, int y) {
                         const bool cover = x < 8 || y < 8 || x >= kBookWidth - 8 || y >= kBookHeight - 8;
                         if (cover) return kCover;
                         if (std::abs(x - kBookWidth / 2) <= 2) return kPageEdge;  // the spine
                         if (y == kBookHeight - 9 || x == 8 || x == kBookWidth - 9) return kPageEdge;
                         return kParchment;
                     })});
    gumps.push_back({Name(kBookBackCornerArt), Corner(false)});
    gumps.push_back({Name(kBookForwardCornerArt), Corner(true)});
}

}  // namespace SampleData
