// The sample install's container art, drawn by code.
#include "container_data.h"

#include <cstdlib>
#include <functional>
#include <string>

#include "assets/legacy/data_file_table.h"
#include "support/index_file_writer.h"
#include "support/interface_writers.h"

using TestSupport::KzpEntry;

namespace SampleData {

namespace {

// Draws the container windows' gumps and the item pictures from per-pixel functions and appends
// them to the caller's package entries. AddGump names a gump by its number and builds it from a
// callback that gives the colour at (x, y), with 0 for a transparent pixel. Item pictures follow
// another convention: AddContainerItemArt names them in the art row at 0x4000 plus the graphic,
// and their callbacks use -1 for transparent.
void AddGump(std::vector<KzpEntry>& gumps, int32_t art, int width, int height,
             const std::function<uint16_t(int, int)>& pixelAt) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, art, name);
    gumps.push_back({name, TestSupport::BuildGumpArt(width, height, pixelAt)});
}

uint16_t BackpackPixel(int x, int y) {
    // The corners are cut along a diagonal.
    const int fromLeft = x;
    const int fromRight = kBackpackWidth - 1 - x;
    const int fromTop = y;
    const int fromBottom = kBackpackHeight - 1 - y;
    // Adding the distance to the nearer side and to the nearer of top and bottom lets one test cut
    // all four corners: (10, 13) gives 23 and is clear, (10, 14) gives 24 and is drawn.
    if (std::min(fromLeft, fromRight) + std::min(fromTop, fromBottom) < kBackpackCut) return 0;
    if (y < 40) return (x / 6 + y / 6) % 2 == 0 ? kBackpackFlap : ContainerRgb(12, 7, 3);
    if (x == 30 || x == kBackpackWidth - 31) return kBackpackFlap;  // the seams
    return kBackpackLeather;
}

// The board width of 282 is not a multiple of 30, so the last column is only 12 pixels wide; with
// 230 rows the last row of squares is 20 high.
uint16_t BoardPixel(int x, int y) { return ((x / 30) + (y / 30)) % 2 == 0 ? kBoardLight : kBoardDark; }

}  // namespace

void AddContainerGumpArt(std::vector<KzpEntry>& gumps) {
    AddGump(gumps, kBackpackArt, kBackpackWidth, kBackpackHeight, BackpackPixel);
    AddGump(gumps, kBackpackMinimizedArt, kBackpackMinimizedSize, kBackpackMinimizedSize,
            [](int x, int y) -> uint16_t {
                const int dx = x - 20;
                const int dy = y - 22;
                return dx * dx + dy * dy <= 18 * 18 ? kBackpackLeather : 0;
            });
    AddGump(gumps, kPlainBoxArt, kPlainBoxWidth, kPlainBoxHeight, [](int x, int y) -> uint16_t {
        if (x < 4 || y < 4 || x >= kPlainBoxWidth - 4 || y >= kPlainBoxHeight - 4)
            return ContainerRgb(9, 6, 3);
        return y % 20 == 0 ? ContainerRgb(14, 10, 6) : kPlainBoxWood;
    });
    for (int frame = 0; frame < 2; ++frame) {
        AddGump(gumps, kFlameArt + frame, 12, 16, [frame](int x, int y) -> uint16_t {
            // The second frame is one pixel wider on each side, so the two frames differ in
            // outline as well as in colour.
            const int half = (16 - y) / 3 + frame;
            return std::abs(x - 6) <= half ? kFlameColours[frame] : 0;
        });
    }
    AddGump(gumps, kTradeViewArt, 110, 62, [](int x, int y) -> uint16_t {
        return x == 0 || y == 0 || x == 109 || y == 61 ? ContainerRgb(2, 3, 6) : kTradeCloth;
    });
    AddGump(gumps, kCheckerBoardArt, kBoardWidth, kCheckerBoardHeight, BoardPixel);
    AddGump(gumps, kBackgammonBoardArt, kBoardWidth, kBackgammonBoardHeight, [](int x, int /*y*/) -> uint16_t {
        // The bar is tested first because it covers the start of the strip at x 138 to 160,
        // leaving 17 of that strip's 23 pixels visible.
        if (x >= 138 && x < 144) return kBoardDark;  // the bar
        return (x / 23) % 2 == 0 ? kBoardLight : ContainerRgb(20, 12, 8);
    });
    AddGump(gumps, kBoardPieceArt, 20, 26, [](int x, int y) -> uint16_t {
        const int dx = x - 10;
        if (y < 10) return (dx * dx + (y - 5) * (y - 5) <= 20) ? kBoardPieceColour : 0;  // the head
        // The body widens downwards from 2 pixels each side of the middle at y 10 to 9 at y 25,
        // which still fits the width of 20.
        return std::abs(dx) <= (y - 6) / 2 ? kBoardPieceColour : 0;
    });
}

void AddContainerItemArt(std::vector<KzpEntry>& art) {
    char name[kPackedNameSize];
    // The other two coin kinds by amount (one, a few, a heap), as the gold ones of the world art.
    const struct {
        uint16_t graphic;
        // Colours are held as int so that the drawing lambda returns the same type for them as for
        // its -1.
        int light;
        int dark;
    } kinds[] = {{kCopperCoinGraphic, 28 << 10 | 14 << 5 | 6, 18 << 10 | 8 << 5 | 3},
                 {kSilverCoinGraphic, 26 << 10 | 26 << 5 | 28, 15 << 10 | 15 << 5 | 17}};
    for (const auto& kind : kinds) {
        const int counts[] = {1, 3, 6};
        for (int n = 0; n < 3; ++n) {
            const int count = counts[n];
            BuildPackedRecordName(kArtRow, 0x4000 + kind.graphic + n, name);
            art.push_back({name, TestSupport::BuildItemArt(12 + 4 * count, 16, [count, kind](int x, int y) {
                               // The first disc that covers the pixel wins, so a coin lies over
                               // those to its right.
                               for (int i = 0; i < count; ++i) {
                                   const int dx = x - (5 + 4 * i);
                                   // Doubling dy flattens the disc to about half its width, and i
                                   // % 3 puts successive centres on rows 12, 10 and 8 to make a
                                   // heap.
                                   const int dy = 2 * (y - (12 - 2 * (i % 3)));
                                   // Squared distances from 14 to 20 form the dark edge, smaller
                                   // ones the light face.
                                   if (dx * dx + dy * dy <= 20) return dx * dx + dy * dy >= 14 ? kind.dark : kind.light;
                               }
                               return -1;
                           })});
        }
    }
    BuildPackedRecordName(kArtRow, 0x4000 + kPouchGraphic, name);
    art.push_back({name, TestSupport::BuildItemArt(30, 24, [](int x, int y) {
                       const int dx = x - 15;
                       const int dy = y - 14;
                       if (y < 4) return std::abs(dx) <= 3 ? (12 << 10 | 12 << 5 | 12) : -1;  // the neck
                       if (dx * dx + dy * dy > 13 * 13) return -1;
                       // The level runs from 10 to 21 in diagonal bands; at (15, 14) it is 10 + 29
                       // % 12 = 15.
                       const int level = 10 + (x + y) % 12;
                       return level << 10 | level << 5 | level;  // grey: a hue colours all of it
                   })});
}

}  // namespace SampleData
