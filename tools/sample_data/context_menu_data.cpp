// The sample install's context menu art and texts, drawn by code.
#include "context_menu_data.h"

#include <string>

#include "assets/legacy/data_file_table.h"
#include "support/interface_writers.h"

namespace SampleData {

namespace {

// Builds the context menu's panel, the two faces of its "more" button and the texts for the menus
// and property lists. AddContextMenuGumpArt takes each panel piece's size from PieceSize and
// paints it with PanelPixel under the same piece number, so both must agree on the 3 x 3 reading
// order. ContextMenuTexts stands apart and returns its records by text number.
std::string Name(int32_t record) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, record, name);
    return name;
}

/// The size of panel piece n (0-8, corners, edges and centre in reading order).
void PieceSize(int piece, int& w, int& h) {
    // The middle column sets the width and the middle row the height: piece 1 is 8 x 4, piece 3 is
    // 4 x 8.
    const bool middleColumn = piece % 3 == 1;
    const bool middleRow = piece / 3 == 1;
    w = middleColumn ? kContextPanelEdge : kContextPanelCorner;
    h = middleRow ? kContextPanelEdge : kContextPanelCorner;
}

/// A rim on the panel's outer side of each border piece; the rest dark.
uint16_t PanelPixel(int piece, int x, int y, int w, int h) {
    const int column = piece % 3;
    const int row = piece / 3;
    // Inner sides get no rim, so the joined pieces show one unbroken border. Piece 2 has it at x 3
    // and y 0; the centre, piece 4, matches no case.
    const bool rim = (column == 0 && x == 0) || (column == 2 && x == w - 1) || (row == 0 && y == 0) ||
                     (row == 2 && y == h - 1);
    return rim ? kContextPanelRim : kContextPanelFill;
}

/// A small square with a right-pointing arrow.
uint16_t MoreButtonPixel(int x, int y, uint16_t face) {
    const int s = kMoreButtonSize;
    if (x == 0 || y == 0 || x == s - 1 || y == s - 1) return kContextPanelRim;
    const int dy = y - s / 2;
    // The arrow loses a row above and below with each column: at x 4 it spans y 2 to 12, at x 9
    // only y 7.
    if (x >= 4 && x <= 9 && dy >= -(9 - x) / 1 && dy <= (9 - x) && (x - 4) <= 5 - (dy < 0 ? -dy : dy))
        return kContextPanelRim;
    return face;
}

}  // namespace

void AddContextMenuGumpArt(std::vector<TestSupport::KzpEntry>& gumps) {
    for (int piece = 0; piece < 9; ++piece) {
        int w = 0;
        int h = 0;
        PieceSize(piece, w, h);
        gumps.push_back({Name(kContextPanelArt + piece), TestSupport::BuildGumpArt(w, h, [=](int x, int y) {
                             return PanelPixel(piece, x, y, w, h);
                         })});
    }
    gumps.push_back({Name(kMoreButtonArt), TestSupport::BuildGumpArt(kMoreButtonSize, kMoreButtonSize, [](int x, int y) {
                         return MoreButtonPixel(x, y, kMoreButtonFaces[0]);
                     })});
    gumps.push_back({Name(kMoreButtonPressedArt),
                     TestSupport::BuildGumpArt(kMoreButtonSize, kMoreButtonSize,
                                               [](int x, int y) { return MoreButtonPixel(x, y, kMoreButtonFaces[1]); })});
}

// Menu texts are numbered 3000000 plus their index, so "Buy" is 3006103. A part such as ~1_val~ is
// a slot for an argument: 40 and 50 give "durability 40 / 50".
std::vector<TestSupport::ClilocRecord> ContextMenuTexts() {
    return {
        {3000000u + kContextBuyIndex, "Buy"},
        {3000000u + kContextSellIndex, "Sell"},
        {3000000u + kContextTrainIndex, "Train Lumberjacking"},
        {kPropertyName, "~1_NAME~"},
        {kPropertyDurability, "durability ~1_val~ / ~2_val~"},
        {kPropertyWeight, "weight: ~1_WEIGHT~ stones"},
    };
}

}  // namespace SampleData
