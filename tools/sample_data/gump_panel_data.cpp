// The sample install's window art, drawn by code.
#include "gump_panel_data.h"

#include <cstdlib>
#include <string>

#include "assets/legacy/data_file_table.h"
#include "front_end_data.h"
#include "support/interface_writers.h"

namespace SampleData {

namespace {

std::string Name(int32_t record) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, record, name);
    return name;
}

/// The piece sizes of a nine-piece set: corner, edge length and thickness, centre.
void PieceSize(int piece, int corner, int edge, int centre, int& w, int& h) {
    switch (piece) {
        case 1:
        case 7: w = edge; h = corner; break;
        case 3:
        case 5: w = corner; h = edge; break;
        case 4: w = h = centre; break;
        default: w = h = corner; break;
    }
}

/// "OK" in 2-pixel strokes, 10 rows high, with its top-left at (0, 0): an O 8 wide, a gap of 3, a K 7 wide.
bool OkLetters(int x, int y) {
    if (y < 0 || y >= 10) return false;
    if (x >= 0 && x < 8) return x < 2 || x >= 6 || y < 2 || y >= 8;
    const int k = x - 11;
    if (k < 0 || k >= 7) return false;
    if (k < 2) return true;
    const int reach = 2 + std::abs(2 * y - 9) / 2;  // the arms meet the stem in the middle rows
    return k >= reach - 1 && k <= reach;
}

}  // namespace

uint16_t StonePanelPixel(int piece, int x, int y) {
    // The border pieces are as thick as the corner, of which the outer band is stone and the rest the
    // parchment of the centre: windows that measure their margins by the corner get room, and the stone
    // stays a frame.
    const int fromOuter = [&] {
        switch (piece) {
            case 1: return y;                      // top edge
            case 7: return kStoneCorner - 1 - y;   // bottom edge
            case 3: return x;                      // left edge
            case 5: return kStoneCorner - 1 - x;   // right edge
            default: return 0;
        }
    }();
    const auto parchment = [&] { return x % 8 == 0 && y % 8 == 0 ? kParchmentDot : kParchment; };
    switch (piece) {
        case 1:
        case 7:  // top and bottom edges: a rim outside, stripes across the band
            if (fromOuter == 0 || fromOuter == kStoneBand - 1) return kPanelRim;
            if (fromOuter >= kStoneBand) return parchment();
            return x % 10 < 5 ? kPanelStoneLight : kPanelStone;
        case 3:
        case 5:  // left and right edges
            if (fromOuter == 0 || fromOuter == kStoneBand - 1) return kPanelRim;
            if (fromOuter >= kStoneBand) return parchment();
            return y % 10 < 5 ? kPanelStoneLight : kPanelStone;
        case 4:  // the parchment centre
            return parchment();
        default: {  // corners: the band's square with a rim and a gold stud where the bands meet
            const int fromX = piece % 3 == 0 ? x : kStoneCorner - 1 - x;
            const int fromY = piece / 3 == 0 ? y : kStoneCorner - 1 - y;
            if (fromX >= kStoneBand && fromY >= kStoneBand) return parchment();
            if (fromX == 0 || fromY == 0 || (fromX == kStoneBand - 1 && fromY >= kStoneBand - 1) ||
                (fromY == kStoneBand - 1 && fromX >= kStoneBand - 1))
                return kPanelRim;
            if (fromX >= 3 && fromX <= 8 && fromY >= 3 && fromY <= 8) return kPanelStud;
            return kPanelStone;
        }
    }
}

uint16_t GoldFramePixel(int piece, int x, int y) {
    switch (piece) {
        case 1:
        case 7: return y == 2 || y == 3 ? kFrameGoldDark : kFrameGold;
        case 3:
        case 5: return x == 2 || x == 3 ? kFrameGoldDark : kFrameGold;
        // The middle: the panel's parchment, so that a list framed alone (the shard list) reads as well as a
        // frame over a panel.
        case 4: return x % 8 == 0 && y % 8 == 0 ? kParchmentDot : kParchment;
        default: return kFrameGold;
    }
}

uint16_t MessageButtonPixel(int x, int y, int width, int height, uint16_t fill, bool cancel) {
    const bool left = x < 2;
    const bool right = x >= width - 2;
    const bool top = y < 2;
    const bool bottom = y >= height - 2;
    if ((left || right) && (top || bottom)) return 0;
    if (x == 0 || y == 0 || x == width - 1 || y == height - 1) return kButtonRim;
    if (cancel) {
        if (PatternTextPixel("Cancel", LabelLeft("Cancel", width), (height - 7) / 2, 1, x, y)) return kButtonLetters;
    } else if (OkLetters(x - (width - 18) / 2, y - (height - 10) / 2)) {
        return kButtonLetters;
    }
    return fill;
}

void AddPanelGumpArt(std::vector<TestSupport::KzpEntry>& gumps) {
    for (int piece = 0; piece < 9; ++piece) {
        int w = 0, h = 0;
        PieceSize(piece, kStoneCorner, kStoneEdge, kStoneCentre, w, h);
        gumps.push_back({Name(kStonePanelArt + piece),
                         TestSupport::BuildGumpArt(w, h, [piece](int x, int y) { return StonePanelPixel(piece, x, y); })});
        PieceSize(piece, kGoldCorner, kGoldEdge, kGoldEdge, w, h);
        gumps.push_back({Name(kGoldFrameArt + piece),
                         TestSupport::BuildGumpArt(w, h, [piece](int x, int y) { return GoldFramePixel(piece, x, y); })});
    }
    for (int face = 0; face < 6; ++face) {
        const bool blue = face >= 3;
        const int w = blue ? kBlueButtonWidth : kGreenButtonWidth;
        const int h = blue ? kBlueButtonHeight : kGreenButtonHeight;
        const uint16_t fill = kButtonFills[face];
        gumps.push_back({Name(kGreenButtonArt + face), TestSupport::BuildGumpArt(w, h, [=](int x, int y) {
                             return MessageButtonPixel(x, y, w, h, fill, !blue);
                         })});
    }
}

}  // namespace SampleData
